// The per-interface LDP-IGP synchronisation reactor: what the state
// machine's collection and teardown rely on. Its engine operations are added
// with the interface configuration.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelLdpIntfConfig : public SmReactor<Ldp::LdpIntfConfig::NotifieeConst> {
 public:
  ZelLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e, OspfConfigSm* owner);
  Zel::Name fwkKey() const { return notifier() ? notifier()->name() : Zel::Name(); }
  void notifierIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) override;
  void zelDoZombieReactors(bool mark) override;
  void handleNew();
  void handleDel();
};

}  // namespace Korvel
