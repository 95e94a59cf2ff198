// The root's inputs and owned objects as the subsystems below the root reach
// them: through the root that last ran its start-up or clear handling, each
// null while there is none. The root defines them.
#pragma once
#include "types/Entities.h"

namespace Korvel {

class OspfConfigSm;
class OspfMaxLsaSmCreator;
class OspfClearSm;

bool rootPresent();
Zel::Ptr<Ip::Config const> rootIpConfig();
Zel::Ptr<Ldp::LdpConfigColl const> rootLdpConfigColl();
Zel::Ptr<OspfConfigSm> rootOspfConfigSm();
Zel::Ptr<OspfMaxLsaSmCreator> rootOspfMaxLsaSmCreator();
Zel::Ptr<OspfClearSm> rootClearSm();

}  // namespace Korvel
