// The instance registry's reactors: the one on the OSPF configuration and
// one mirror per configured instance.
#pragma once
#include "base/FiledVrf.h"
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelConfig : public SmReactor<Routing::Ospf::Config::NotifieeConst> {
 public:
  ZelConfig(Zel::Ptr<Routing::Ospf::Config const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Routing::Ospf::Config const> const& e) override;
  void onInstanceConfig(U32 instance) override;
  void onInstanceConfigzelImmediate() override;
  void onIntfConfig(Zel::Name intf) override;
  void onIntfConfigzelImmediate() override {}
};

// Acts only when it is made (the instance is registered) and when it is
// retired (the instance leaves the registry); nothing inside the instance
// configuration concerns it.
// Its vrf() is the VRF it filed the instance under; a replacement entity in
// the same VRF takes its own filing there.
class OspfConfigSm::ZelMirrorConfig : public SmReactor<Routing::Ospf::InstanceConfig::NotifieeConst>,
                                      public FiledVrfHolder {
 public:
  ZelMirrorConfig(InstanceConfigPtr const& e, OspfConfigSm* owner);
  U32 instance() const { return notifier() ? notifier()->instance() : 0; }
  U32 fwkKey() const { return instance(); }
  void zelDoZombieReactors(bool mark) override;
  void handleNew();
  void handleDel();
};

}  // namespace Korvel
