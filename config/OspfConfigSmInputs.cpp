/*
 * Compares two sets of state machine inputs by entity identity, and collects the set that a given
 * state machine currently follows.
 */
#include "config/OspfConfigSmInputs.h"
#include "config/OspfConfigSm.h"

namespace Korvel {

// forEachInput names every member: a new input goes there too.
static_assert(sizeof(OspfConfigSmInputs) == 12 * sizeof(Zel::Ptr<Zel::Dir const>), "an input forEachInput misses");

bool OspfConfigSmInputs::operator==(OspfConfigSmInputs const& o) const {
  bool same = true;
  // After the first mismatch the remaining members are still visited, but no longer compared.
  forEachInput([&](char const*, char const*, auto member) { same = same && this->*member == o.*member; });
  return same;
}

OspfConfigSmInputs inputsOf(OspfConfigSm const& sm) {
  // Filled by position, so this order must match the order of the struct's members.
  return {sm.statusWritable(),       sm.shutdownWritable(),  sm.config(),
          sm.ipStatus(),             sm.routingConfig(),     sm.routingHwStatus(),
          sm.routingVrfConfigDir(),  sm.ribReadyVrfConfigDirWritable(), sm.ribReadyVrfStatusDir(),
          sm.allKernelIntfDir(),     sm.allVrfStatusLocal(), sm.allVrfVumStatusLocal()};
}

}  // namespace Korvel
