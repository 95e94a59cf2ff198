// The LDP-IGP synchronisation reactors of the state machine.
#include "area/LdpIntfConfig.h"
#include "area/IntfConfig.h"

namespace Korvel {

using IntfVumPlace = OspfConfigSm::IntfVumPlace;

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

namespace {
// What the engine assumes when no synchronisation mode is given.
constexpr U32 igpSyncEngineDefault = 3;
constexpr U32 igpSyncTag = 23;
}  // namespace

void OspfConfigSm::ZelLdpIntfConfig::sendIgpSync(U32 value, Zel::Ptr<Rib::VumTagArray> const& path) {
  auto op = Rib::VumOp::VumOpIs(Zel::Name("mpls-ldp-igp-sync"), path);
  op->doSetU32(igpSyncTag, value, igpSyncEngineDefault);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// Without a kernel device the interface has no engine path yet; the mode
// waits for the next change or re-pointing.
void OspfConfigSm::ZelLdpIntfConfig::handleMplsLdpIgpSync() {
  KORVEL_TRACE(8, kZelSignature << "handleMplsLdpIgpSync()" << " for " << name());
  OspfConfigSm* sm = ospfConfigSm();
  auto cfg = notifier();
  if (!sm || !cfg) return;
  Zel::String8 intfName(name());
  Brelt::IntfId id(intfName.stringValue());
  if (sm->intfToDevice(id).stringValue().empty()) return;
  if (!sm->intfVumConfigured(intfName)) {
    if (!sm->ldpIntfPlaceReady(id)) return;
    sm->intfVumCreate(intfName);
  }
  // The mode goes where the interface was created, which a relay that went
  // down may no longer record.
  auto place = sm->intfVumPlaceOrRecorded(intfName);
  sendIgpSync(cfg->igpSync(), sm->intfVumPathKept(path_, intfName, place.vrf, place.device));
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
  KORVEL_TRACE(8, kZelSignature << "handleDel()" << " for " << name());
  OspfConfigSm* sm = ospfConfigSm();
  if (!sm) return;
  Zel::String8 intfName(name());
  // Only an interface in the engine has a mode to reset, where it was created.
  if (!sm->intfToDevice(Brelt::IntfId(intfName.stringValue())).stringValue().empty() &&
      sm->intfVumConfigured(intfName)) {
    auto place = sm->intfVumPlace(intfName);
    if (!place.device.stringValue().empty())
      sendIgpSync(igpSyncEngineDefault, sm->intfVumPathKept(path_, intfName, place.vrf, place.device));
  }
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
  if (intfVumInPlace(intfName)) return;
  // An interface whose VRF or device has moved leaves its old place.
  intfVumDel(intfName);
  r->handleMplsLdpIgpSync();
}

void OspfConfigSm::ldpIntfFollowAll() {
  for (auto it = ldpIntfConfig_.iterator(); it; ++it) ldpIntfFollow(it.key());
}

// The decision recorded the interface's VRF and a retired interface reactor
// or a relay that went down may have forgotten it; a fresh start keeps it.
// An unreachable VRF gets no interface, and neither does the default VRF in
// its place.
bool OspfConfigSm::ldpIntfPlaceReady(Brelt::IntfId const& id) {
  auto ip = ipStatus();
  auto entry = ip ? ip->ipIntfStatus(id) : nullptr;
  if (entry) {
    auto l3 = entry->l3Status();
    L3::VrfName vrf = l3 ? l3->vrf() : L3::VrfName();
    if (!intfToVrfHas(id)) intfToVrfIs(id, vrf);
    if (!vrf.stringValue().empty() && !vrfReady(vrf)) return false;
  }
  L3::VrfName vrf = intfToVrf(id);
  return vrf.stringValue().empty() || vrfReady(vrf);
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::newLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  return ldpIntfConfig_.added(new ZelLdpIntfConfig(e, this), true);
}

void OspfConfigSm::ldpIntfConfigIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("ldpIntfConfig"));
  ldpIntfConfig_.follow(this, e->name(), e, [&] { return newLdpIntfConfig(e); });
}

Zel::Ptr<Ldp::LdpIntfConfig const> OspfConfigSm::ldpIntfConfigDel(Zel::Name const& intf) {
  return ldpIntfConfig_.retire(intf);
}

}  // namespace Korvel
