// The root's input setters. The inputs the start-up table marks run the
// start-up and the clear nodes run the clear handling, before the root's
// notifiees hear of them.
#include "root/Root.h"
#include "root/StartupInputs.h"

namespace Korvel {

// Each setter below passes its own member and attribute id here. The order is store, count,
// handling, notify: a notifiee that hears of the input already finds the state machines or the
// clear bridge that came of it, and hears of those first, since they are announced while they are
// being built.
template <class T>
void Root::inputIs(Zel::Ptr<T>& slot, Zel::Ptr<T> const& v, Zel::AttributeId id) {
  // Setting the pointer already held does nothing, so it cannot serve to run the start-up again.
  if (slot == v) return;
  slot = v;
  changeCountInc();
  // The slot must be filled before this, as handleInitialized reads the members. It returns early
  // while an input of the table is null, so a config set last of all, whose row says false, builds
  // nothing until a marked input changes.
  if (runsStartup(id)) handleInitialized();
  else if (id == idClearRequestNode || id == idClearResponseNode) handleClearSm();
  notifyAttribute(id);
}

void Root::configIs(Zel::Ptr<Routing::Ospf::Config const> const& v) { inputIs(config_, v, idConfig); }
void Root::statusIs(Zel::Ptr<Routing::Ospf::Status> const& v) { inputIs(status_, v, idStatus); }
void Root::shutdownIs(Zel::Ptr<Routing::Ospf::Shutdown> const& v) { inputIs(shutdown_, v, idShutdown); }
void Root::routingConfigIs(Zel::Ptr<Routing::Config const> const& v) { inputIs(routingConfig_, v, idRoutingConfig); }
void Root::routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& v) {
  inputIs(routingHwStatus_, v, idRoutingHwStatus);
}
void Root::allVrfStatusLocalIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& v) {
  inputIs(allVrfStatusLocal_, v, idAllVrfStatusLocal);
}
void Root::allVrfVumStatusLocalIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& v) {
  inputIs(allVrfVumStatusLocal_, v, idAllVrfVumStatusLocal);
}
void Root::routingVrfConfigDirIs(Zel::Ptr<Routing::VrfConfigDir const> const& v) {
  inputIs(routingVrfConfigDir_, v, idRoutingVrfConfigDir);
}
void Root::ribReadyVrfConfigDirIs(Zel::Ptr<TriskReady::VrfConfigDir> const& v) {
  inputIs(ribReadyVrfConfigDir_, v, idRibReadyVrfConfigDir);
}
void Root::ribReadyVrfStatusDirIs(Zel::Ptr<Zel::Dir const> const& v) {
  inputIs(ribReadyVrfStatusDir_, v, idRibReadyVrfStatusDir);
}
// Absent from the start-up table: a start-up that finds it set hands it to the configuration state
// machine.
void Root::ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& v) { inputIs(ldpConfigColl_, v, idLdpConfigColl); }
void Root::allKernelIntfDirIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& v) {
  inputIs(allKernelIntfDir_, v, idAllKernelIntfDir);
}
void Root::ipConfigIs(Zel::Ptr<Ip::Config const> const& v) { inputIs(ipConfig_, v, idIpConfig); }
void Root::ipStatusIs(Zel::Ptr<Ip::Status const> const& v) { inputIs(ipStatus_, v, idIpStatus); }
void Root::clearRequestNodeIs(Zel::Ptr<Routing::Ospf::ClearRequestNode> const& v) {
  inputIs(clearRequestNode_, v, idClearRequestNode);
}
// A null node makes handleClearSm delete the bridge.
void Root::clearResponseNodeIs(Zel::Ptr<Routing::Ospf::ClearResponseNode> const& v) {
  inputIs(clearResponseNode_, v, idClearResponseNode);
}

}  // namespace Korvel
