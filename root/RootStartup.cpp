// Start-up of the configuration state machine and the max-LSA tracker, and
// the clear bridge that follows the two clear nodes.
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/Root.h"
#include "root/StartupInputs.h"
#include "base/Trace.h"
#include "zel/Reflect.h"

namespace Korvel {

void Root::handleInitialized() {
  KORVEL_TRACE(8, "void Korvel::Root::handleInitialized()");
  ospfRoot = this;
  // Every input the state machines need, read through its attribute: the
  // root's reflection gives the same table to the host, which names the
  // missing ones.
  Zel::TypeInfo const* t = fwkType();
  for (auto const& in : startupInputs) {
    Zel::AttrInfo const* a = t->attrById(in.id);
    if (!a || !a->getRef || !a->getRef(*this)) {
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
