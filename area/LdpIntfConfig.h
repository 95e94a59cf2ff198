// The per-interface LDP-IGP synchronisation reactor: carries the LDP
// configuration's synchronisation mode to the interface's engine path,
// creating the engine interface when nobody has yet, and resets the mode
// (and drops an engine interface no OSPF interface reactor holds) when the
// LDP configuration goes.
#pragma once
#include "config/SmReactor.h"
#include "rib/Vum.h"

namespace Korvel {

class OspfConfigSm::ZelLdpIntfConfig : public SmReactor<Ldp::LdpIntfConfig::NotifieeConst> {
 public:
  ZelLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e, OspfConfigSm* owner);
  ~ZelLdpIntfConfig() override { zelDoZombieReactors(true); }

  Zel::Name name() const { return notifier() ? notifier()->name() : Zel::Name(); }
  Zel::Name fwkKey() const { return name(); }
  void notifierIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) override;
  void onIgpSync() override;
  void zelDoZombieReactors(bool mark) override;

  void handleMplsLdpIgpSync();
  void handleDel();

 private:
  void sendIgpSync(U32 value, Zel::Ptr<Rib::VumTagArray> const& path);
  // The interface's engine path, kept until its VRF or device changes.
  IntfPathKept path_;
};

}  // namespace Korvel
