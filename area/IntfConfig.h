// The per-interface reactor: what the state machine's teardown and the
// instance reactor rely on. Its settings, area membership and engine entry
// are added with the interface configuration.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelIntfConfig : public SmReactor<Routing::Ospf::IntfConfig::NotifieeConst> {
 public:
  ZelIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e, OspfConfigSm* owner);
  Zel::Name fwkKey() const { return notifier() ? notifier()->name() : Zel::Name(); }
  bool areaInitialized() const { return areaInitialized_; }
  void areaInitializedIs(bool v);
  void handleAreaInitialized();
  void zelDoZombieReactors(bool mark) override;
  void handleDel();

 private:
  bool areaInitialized_ = false;
};

}  // namespace Korvel
