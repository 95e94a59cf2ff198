// One clear request on its way to the engine: its value list, its handle,
// and the engine of the instance's VRF it goes to.
#include "config/OspfConfigSm.h"
#include "instance/InstanceConfig.h"
#include "maxlsa/OspfClearSm.h"
#include "base/RootAccess.h"
#include "base/Trace.h"

namespace Korvel {

namespace {

char const* const kSignature = "void Korvel::OspfClearSm::handleRequest(Zel::String)";

U32 const dgetIdClear = 60;
U32 const valueTagInstance = 1;
U32 const valueTagAll = 2;
U32 const valueTagProcess = 3;
U32 const valueTagNeighbor = 4;
U32 const valueTagInterface = 5;

// What the engine is asked to clear, after the instance id. Target 3 asks
// nothing: it withdraws the key's response (the caller handles it).
void pushTarget(Rib::VumValueTagArray& values, Routing::Ospf::ClearRequest const& request) {
  switch (request.target) {
    case 0:
      values.doPushFlag(valueTagProcess, true);
      break;
    case 1:
      values.doPushFlag(valueTagAll, true);
      break;
    case 2:
      // One neighbourhood: an interface when named, else a neighbour, else
      // the whole process.
      if (!request.interface.empty()) values.doPushString(valueTagInterface, request.interface);
      else if (!request.neighbor.isZero()) values.doPushIpAddr(valueTagNeighbor, request.neighbor);
      else values.doPushFlag(valueTagProcess, true);
      break;
    default:
      break;
  }
}

}  // namespace

void OspfClearSm::handleRequest(Zel::String8 const& key) {
  KORVEL_TRACE(8, kSignature << " with key " << key);
  // A key whose entry is gone withdraws its response, like target 3.
  Routing::Ospf::ClearRequest request{0, 3, Zel::String8(), Brelt::IpAddr()};
  Zel::Ptr<Routing::Ospf::ClearRequestNode> node = requestNode();
  if (node && node->clearRequestHas(key)) request = node->clearRequest(key);

  // Taken while the key's earlier request still holds its handle: a late
  // answer to that one must not pass for the answer to this one.
  std::optional<U16> handle = dgetRequestIdNextFree();
  Zel::Ptr<Rib::VumValueTagArray> values = Rib::VumValueTagArray::VumValueTagArrayIs();
  values->doPushU32(valueTagInstance, request.instance);
  // What was asked under this key before is removed, cancelled or
  // superseded: a late answer to it must not write the key's response.
  requestIdDelKey(key);
  if (request.target == 3) {
    if (responseNode_) responseNode_->clearResponseDel(key);
    return;
  }
  // Every handle waits on an answer: the request cannot be told apart from
  // them, so it is not sent, as one the engine refuses.
  if (!handle) {
    KORVEL_TRACE(0, kSignature << " every request handle is waiting for an answer, request for key " << key
                               << " not sent");
    return;
  }
  pushTarget(*values, request);

  // Recorded before sending: the engine may answer from inside the call.
  requestIdIs(*handle, key);
  KORVEL_TRACE(8, kSignature << " vum_dget with subcmd '" << request.target << "', instance-id '" << request.instance
                             << "', neighbor '" << request.neighbor << "', interface '" << request.interface
                             << "', handle " << *handle);
  sendRequest(*handle, request, values);
}

// A request that cannot go out, or that the engine refuses, will get no
// answer: its handle is forgotten again and no response is written, so the
// client sees the same as for a request the engine never answers.
void OspfClearSm::sendRequest(U16 handle, Routing::Ospf::ClearRequest const& request,
                              Zel::Ptr<Rib::VumValueTagArray> const& values) {
  Zel::Ptr<OspfConfigSm> configSm = rootOspfConfigSm();
  Zel::Ptr<OspfConfigSm::ZelInstanceConfig> reactor =
      configSm ? configSm->instanceConfigReactor(request.instance) : nullptr;
  if (!reactor || !reactor->instanceConfig()) {
    KORVEL_TRACE(7, kSignature << " no reachable instance '" << request.instance << "', handle " << handle
                               << " not sent");
    requestIdDel(handle);
    return;
  }
  // The engine the instance runs in, which an edit of vrfName leaves.
  L3::VrfName vrf = reactor->vrf();
  bool refused;
  if (vrf.isDefault()) {
    refused = vum_dget(fwk_task, 1, handle, dgetIdClear, Rib::VumValueTagArrayAccessor::get(values),
                       ospfClearCallback, 0, 0) != nullptr;
  } else {
    KORVEL_TRACE(7, kSignature << " vum_dget_relay with subcmd '" << request.target << "'");
    refused = vum_dget_relay(0, 1, handle, dgetIdClear, Rib::VumValueTagArrayAccessor::get(values),
                             ospfClearCallback, vrf.charPtr()) != 0;
  }
  if (refused) {
    KORVEL_TRACE(0, kSignature << " engine refused the request for instance '" << request.instance << "' in VRF "
                               << vrf << ", handle " << handle);
    requestIdDel(handle);
  }
}

}  // namespace Korvel
