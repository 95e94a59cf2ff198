// The reactor on the optional LDP configuration collection.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelLdpConfigColl : public SmReactor<Ldp::LdpConfigColl::NotifieeConst> {
 public:
  ZelLdpConfigColl(Zel::Ptr<Ldp::LdpConfigColl const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Ldp::LdpConfigColl const> const& e) override;
  void onConfig(L3::VrfName vrf) override;
  void onConfigzelImmediate() override;
};

}  // namespace Korvel
