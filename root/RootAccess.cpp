// What the subsystems below reach of the root, always through `ospfRoot` as
// it is at the moment of asking.
#include "base/RootAccess.h"
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/Root.h"

namespace Korvel {

bool rootPresent() { return bool(ospfRoot); }
Zel::Ptr<Ip::Config const> rootIpConfig() { return ospfRoot ? ospfRoot->ipConfig() : nullptr; }
Zel::Ptr<Ldp::LdpConfigColl const> rootLdpConfigColl() { return ospfRoot ? ospfRoot->ldpConfigColl() : nullptr; }
Zel::Ptr<OspfConfigSm> rootOspfConfigSm() { return ospfRoot ? ospfRoot->ospfConfigSm() : nullptr; }
Zel::Ptr<OspfMaxLsaSmCreator> rootOspfMaxLsaSmCreator() {
  return ospfRoot ? ospfRoot->ospfMaxLsaSmCreator() : nullptr;
}
Zel::Ptr<OspfClearSm> rootClearSm() { return ospfRoot ? ospfRoot->clearSm() : nullptr; }

}  // namespace Korvel
