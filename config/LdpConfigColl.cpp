// The LDP hand-over: each VRF's LDP configuration reaches the per-instance
// reactors of that VRF.
#include "config/LdpConfigColl.h"
#include "instance/InstanceConfig.h"

namespace Korvel {

OspfConfigSm::ZelLdpConfigColl::ZelLdpConfigColl(Zel::Ptr<Ldp::LdpConfigColl const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}

void OspfConfigSm::ZelLdpConfigColl::notifierIs(Zel::Ptr<Ldp::LdpConfigColl const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleVrfLdpConfig();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelLdpConfigColl::onConfig(L3::VrfName vrf) {
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleVrfLdpConfig(vrf);
}

void OspfConfigSm::ZelLdpConfigColl::onConfigzelImmediate() {
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleVrfLdpConfig();
}

// A VRF whose entry is gone hands nothing over: its reactors keep what they
// were given last.
void OspfConfigSm::handleVrfLdpConfig(L3::VrfName vrf) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleVrfLdpConfig(L3::VrfName)" << " Vrf " << vrf);
  auto coll = ldpConfigColl();
  if (!coll) return;
  for (auto it = instanceConfig_.iterator(); it; ++it) {
    auto reactor = it.value();
    if (!reactor->notifier() || reactor->vrf() != vrf) continue;
    if (auto entry = coll->config(vrf)) reactor->ldpConfigIs(entry);
  }
}

void OspfConfigSm::handleVrfLdpConfig() {
  auto coll = ldpConfigColl();
  if (!coll) return;
  for (auto it = coll->configIteratorConst(); it; ++it) handleVrfLdpConfig(it.key());
}

}  // namespace Korvel
