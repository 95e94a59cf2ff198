// The start of every engine path: the VRF prefix and the OSPF root.
#include "config/OspfConfigSm.h"
#include "base/Trace.h"

namespace Korvel {

Zel::Ptr<Rib::VumTagArray> OspfConfigSm::vumPath() const {
  auto path = Rib::VumTagArray::VumTagArrayIs();
  path->doPushPath(pathTagOspf);
  return path;
}

// The VRF name appears twice; the prefix ends with 0x1f04, not 0x1f03.
Zel::Ptr<Rib::VumTagArray> vumVrePath(L3::VrfName vrf) {
  vumVrePathTrace(vrf);
  return vumVrePathBuilt(vrf);
}

// The record carries the name of the function that builds the prefix, also
// when a kept path stands in for the build.
void vumVrePathTrace(L3::VrfName const& vrf) {
  KORVEL_TRACE_AS("vumVrePath", 8, "Rib::VumTagArray::Ptr Korvel::vumVrePath(L3::VrfName) " << vrf);
}

Zel::Ptr<Rib::VumTagArray> vumVrePathBuilt(L3::VrfName const& vrf) {
  auto path = Rib::VumTagArray::VumTagArrayIs();
  if (vrf.isDefault()) return path;
  path->doPushPath(pathTagVrfPrefix);
  path->doPushString(pathTagVrfPrefixName1, Zel::String8(vrf.stringValue()));
  path->doPushString(pathTagVrfPrefixName2, Zel::String8(vrf.stringValue()));
  path->doPushPath(pathTagVrfPrefixEnd);
  return path;
}

}  // namespace Korvel
