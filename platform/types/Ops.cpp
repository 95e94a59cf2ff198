// Operations of sibling entity types that are more than a stored value.
#include "types/Entities.h"

namespace TriskReady {

// The readiness component keeps a record for every VRF it is asked about:
// the record is created on first use.
Zel::Ptr<RouteConfig> VrfConfigDir::routeConfig(Zel::Name vrf, RouteType type) {
  return routeConfigIs(RouteConfigKey{L3::VrfName(vrf), type});
}

}  // namespace TriskReady
