// The instance registry's reactors: the one on the OSPF configuration and
// one mirror per configured instance.
#pragma once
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
class OspfConfigSm::ZelMirrorConfig : public SmReactor<Routing::Ospf::InstanceConfig::NotifieeConst> {
 public:
  ZelMirrorConfig(InstanceConfigPtr const& e, OspfConfigSm* owner);
  U32 instance() const { return notifier() ? notifier()->instance() : 0; }
  U32 fwkKey() const { return instance(); }
  // The VRF the instance was filed under when the mirror was made. The
  // entity's own name can be edited without a notification; the instance
  // stays in this VRF until it is removed.
  L3::VrfName const& vrf() const { return vrf_; }
  void zelDoZombieReactors(bool mark) override;
  void handleNew();
  void handleDel();

 private:
  L3::VrfName vrf_;
};

}  // namespace Korvel
