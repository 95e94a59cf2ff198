// Interface activation: which OSPF interface configuration is active.
#include "config/OspfConfigSm.h"
#include "root/Trace.h"

namespace Korvel {

void OspfConfigSm::handleIntf() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleIntf()");
  // The sweep over the configured interfaces comes with interface activation.
}

void OspfConfigSm::handleIntf(Zel::Name intf) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleIntf(Zel::Name)" << " for " << intf);
  // The decision for one interface comes with interface activation.
}

}  // namespace Korvel
