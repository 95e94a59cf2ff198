// The LDP-IGP synchronisation reactors of the state machine.
#include "area/LdpIntfConfig.h"
#include "area/IntfConfig.h"

namespace Korvel {

OspfConfigSm::ZelLdpIntfConfig::ZelLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e, OspfConfigSm* owner)
    : SmReactor(owner) {
  notifierBaseIs(e);
  if (e) handleMplsLdpIgpSync();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelLdpIntfConfig::notifierIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion()) handleMplsLdpIgpSync();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelLdpIntfConfig::onIgpSync() {
  if (!zelMarkedForDeletion()) handleMplsLdpIgpSync();
}

namespace {
// What the engine assumes when no synchronisation mode is given.
constexpr U32 igpSyncEngineDefault = 3;
constexpr U32 igpSyncTag = 23;
}  // namespace

void OspfConfigSm::ZelLdpIntfConfig::sendIgpSync(U32 value) {
  auto op = Rib::VumOp::VumOpIs(Zel::Name("mpls-ldp-igp-sync"), ospfConfigSm()->intfVumPath(Zel::String8(name())));
  op->doSetU32(igpSyncTag, value, igpSyncEngineDefault);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// Without a kernel device the interface has no engine path yet; the mode
// waits for the next change or re-pointing.
void OspfConfigSm::ZelLdpIntfConfig::handleMplsLdpIgpSync() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelLdpIntfConfig::handleMplsLdpIgpSync()" << " for " << name());
  OspfConfigSm* sm = ospfConfigSm();
  auto cfg = notifier();
  if (!sm || !cfg) return;
  Zel::String8 intfName(name());
  if (sm->intfToDevice(Brelt::IntfId(intfName.stringValue())).stringValue().empty()) return;
  if (!sm->intfVumConfigured(intfName)) sm->intfVumCreate(intfName);
  sendIgpSync(cfg->igpSync());
}

void OspfConfigSm::ZelLdpIntfConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleLdpIntfConfig(this);
  zelMarkedForDeletionIs(mark);
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::ldpIntfConfigReactor(Zel::Name const& intf) const {
  return ldpIntfConfig_.at(intf);
}

void OspfConfigSm::zel_handleLdpIntfConfig(ZelLdpIntfConfig* r) { r->handleDel(); }

// The reset goes before the interface; an interface an OSPF interface
// reactor holds is left to that reactor.
void OspfConfigSm::ZelLdpIntfConfig::handleDel() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelLdpIntfConfig::handleDel()" << " for " << name());
  OspfConfigSm* sm = ospfConfigSm();
  if (!sm) return;
  Zel::String8 intfName(name());
  if (!sm->intfToDevice(Brelt::IntfId(intfName.stringValue())).stringValue().empty())
    sendIgpSync(igpSyncEngineDefault);
  if (!sm->intfConfigReactor(name())) sm->intfVumDel(intfName);
}

// Whatever the decision did, a synchronisation mode whose interface has a
// live device reaches the engine as a fresh start would send it: an
// interface reactor that has just gone took the engine interface and the
// mode with it, and a device that has just become known had no path before.
// A device that is gone or names another interface takes the interface out
// of the engine, unless an OSPF interface reactor holds it.
void OspfConfigSm::ldpIntfFollow(Zel::Name intf) {
  Zel::Ptr<ZelLdpIntfConfig> r = ldpIntfConfig_.at(intf);
  if (!r || r->zelMarkedForDeletion() || intfConfig_.at(intf)) return;
  Zel::String8 intfName(intf);
  Brelt::IntfId id(intf);
  if (!intfDeviceLive(id)) {
    intfVumDel(intfName);
    return;
  }
  auto engineVrf = [](L3::VrfName const& v) {
    return v.stringValue().empty() ? std::string("default") : v.stringValue();
  };
  if (intfVumConfigured(intfName)) {
    // An interface whose VRF or device has moved leaves its old place.
    IntfVumPlace place = intfVumPlace(intfName);
    if (engineVrf(place.vrf) == engineVrf(intfToVrf(id)) && place.device == intfToDevice(id)) return;
    intfVumDel(intfName);
  }
  // The decision recorded the interface's VRF and the retired reactor forgot
  // it; a fresh start keeps it.
  auto ip = ipStatus();
  auto entry = ip ? ip->ipIntfStatus(id) : nullptr;
  if (entry && !intfToVrfHas(id)) {
    auto l3 = entry->l3Status();
    intfToVrfIs(id, l3 ? l3->vrf() : L3::VrfName());
  }
  L3::VrfName vrf = intfToVrf(id);
  if (!vrf.stringValue().empty() && !vrfReady(vrf)) return;
  r->handleMplsLdpIgpSync();
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::newLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  Zel::Ptr<ZelLdpIntfConfig> r = new ZelLdpIntfConfig(e, this);
  r->hasNotificationActiveIs(true);
  ldpIntfConfig_.insert(r->fwkKey(), r);
  return r;
}

void OspfConfigSm::ldpIntfConfigIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("ldpIntfConfig"));
  Zel::Ptr<ZelLdpIntfConfig> r = ldpIntfConfig_.at(e->name());
  if (!r) r = newLdpIntfConfig(e);
  else if (r->notifier() == e) return;
  else r->notifierIs(e);
  r->zelDoZombieReactors(zelMarkedForDeletion());
}

Zel::Ptr<Ldp::LdpIntfConfig const> OspfConfigSm::ldpIntfConfigDel(Zel::Name const& intf) {
  Zel::Ptr<ZelLdpIntfConfig> r = ldpIntfConfig_.erase(intf);
  if (!r) return nullptr;
  retireReactor(r);
  return r->notifier();
}

}  // namespace Korvel
