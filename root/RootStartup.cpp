// Start-up of the configuration state machine and the max-LSA tracker, and
// the clear bridge that follows the two clear nodes.
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/Root.h"
#include "base/Trace.h"

namespace Korvel {

void Root::handleInitialized() {
  KORVEL_TRACE(8, "void Korvel::Root::handleInitialized()");
  ospfRoot = this;
  // Every input the state machines need, in the order they are tested.
  bool const present[] = {
      bool(config_),           bool(ipConfig_),          bool(ipStatus_),
      bool(status_),           bool(routingConfig_),     bool(routingHwStatus_),
      bool(allKernelIntfDir_), bool(allVrfStatusLocal_), bool(allVrfVumStatusLocal_),
      bool(routingVrfConfigDir_), bool(ribReadyVrfConfigDir_), bool(ribReadyVrfStatusDir_),
      bool(shutdown_),
  };
  for (bool p : present) {
    if (!p) {
      KORVEL_TRACE(0, "Config and MaxLsa state machines not created");
      return;
    }
  }
  Zel::Ptr<OspfConfigSm> sm =
      ospfConfigSmIs({status_, shutdown_, config_, ipStatus_, routingConfig_, routingHwStatus_, routingVrfConfigDir_,
                      ribReadyVrfConfigDir_, ribReadyVrfStatusDir_, allKernelIntfDir_, allVrfStatusLocal_,
                      allVrfVumStatusLocal_});
  if (ldpConfigColl_) {
    KORVEL_TRACE(0, "void Korvel::Root::handleInitialized() set ospfConfigSm ldpConfigColl");
    sm->ldpConfigCollIs(ldpConfigColl_);
  }
  ospfMaxLsaSmCreatorIs(status_, config_, allVrfVumStatusLocal_);
  KORVEL_TRACE(0, "Created Config and MaxLsa state machines");
}

void Root::handleClearSm() {
  KORVEL_TRACE(8, "void Korvel::Root::handleClearSm()");
  if (clearRequestNode_ && clearResponseNode_) {
    clearSmIs(Zel::Ptr<Zel::ActivityConfig>(), clearRequestNode_, clearResponseNode_);
  } else {
    clearSmDel();
  }
  ospfRoot = this;
}

}  // namespace Korvel
