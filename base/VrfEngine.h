// Whether a VRF's engine can be reached: the engine of "default" always,
// that of another VRF while its relay status entry exists and is enabled.
#pragma once
#include "types/Entities.h"

namespace Korvel {

inline bool vrfEngineReachable(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& relays, L3::VrfName const& vrf) {
  if (vrf.isDefault()) return true;
  auto relay = relays ? relays->vrf(vrf) : nullptr;
  return relay && relay->enabled();
}

// The same through anything that follows the relay statuses; without one,
// only "default" is reachable.
template <class Follower>
bool vrfEngineReachable(Follower const* follower, L3::VrfName const& vrf) {
  return vrfEngineReachable(follower ? follower->allVrfVumStatusLocal() : nullptr, vrf);
}

}  // namespace Korvel
