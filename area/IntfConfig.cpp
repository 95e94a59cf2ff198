// The per-interface reactor's lifecycle: construction, re-pointing, the
// engine entry and its deletion when retired.
#include "area/IntfConfig.h"
#include <cstdlib>
#include "area/LdpIntfConfig.h"

namespace Korvel {

using Intf = OspfConfigSm::ZelIntfConfig;
using IntfVumPlace = OspfConfigSm::IntfVumPlace;

// Everything is sent before the owner switches notifications on and files
// the reactor, so the settings reach the engine right after the interface.
Intf::ZelIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e, OspfConfigSm* owner) : SmReactor(owner) {
  notifierBaseIs(e);
  replaying_ = true;
  if (e) zelConstructionReplay();
  isRegisteredNotifieeIs(true);
  handleAreaInitialized();
  replaying_ = false;
}

// The interface already exists in the engine; only the settings of the new
// entity are sent.
void Intf::notifierIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) {
  if (e == notifier()) return;
  if (e) withdrawMd5KeysLackedBy(*e);
  notifierBaseIs(e);
  if (e) {
    bool outer = replaying_;
    replaying_ = true;
    zelRepointingReplay();
    replaying_ = outer;
  }
  isRegisteredNotifieeIs(true);
}

Intf::Records const& Intf::records() const {
  OspfConfigSm* sm = ospfConfigSm();
  Zel::Name intf = name();
  if (records_.sm != sm || records_.generation != sm->intfRecordsGeneration() || !(records_.name == intf)) {
    Brelt::IntfId id(intf.stringValue());
    records_ = Records{sm, sm->intfRecordsGeneration(), intf, sm->intfToVrf(id), sm->intfToDevice(id)};
  }
#ifndef NDEBUG
  // Debug builds check that no write to the records went by unseen.
  Brelt::IntfId id(intf.stringValue());
  if (!(records_.vrf == sm->intfToVrf(id)) || !(records_.device == sm->intfToDevice(id))) std::abort();
#endif
  return records_;
}

// Kept, and shared with the operations sent on it: callers never extend it.
Zel::Ptr<Rib::VumTagArray> Intf::vumPathFloatIntf() const {
  Records const& r = records();
  return ospfConfigSm()->intfVumPathKept(floatPath_, Zel::String8(r.name), r.vrf, r.device);
}

void Intf::handleNew() {
  OspfConfigSm* sm = ospfConfigSm();
  KORVEL_TRACE(8, kZelSignature << "handleNew()" << " " << name());
  if (!sm) return;
  Zel::String8 intfName(name());
  if (!sm->intfVumInPlace(intfName)) {
    // An interface a synchronisation reactor created elsewhere (in a VRF or
    // on a device the interface has left) moves here.
    sm->intfVumDel(intfName);
    sm->intfVumCreate(intfName);
    // A synchronisation mode sent before went with the engine interface.
    if (auto sync = sm->zelLdpIntfConfig(name())) sync->handleMplsLdpIgpSync();
  }
  auto ldp = sm->ldpConfigColl();
  if (!ldp) return;
  // An interface without a recorded VRF finds no LDP configuration.
  auto vrfLdp = ldp->config(sm->intfToVrf(intfId()));
  if (!vrfLdp) return;
  if (auto entry = vrfLdp->intfConfigColl(name())) sm->ldpIntfConfigIs(entry);
}

// The interface goes before its area membership. An unreachable engine gets
// no operation, but the creation record goes all the same: the engine has
// lost the interface with its VRF, and a later reactor must create it anew.
void Intf::handleDel() {
  OspfConfigSm* sm = ospfConfigSm();
  KORVEL_TRACE(8, kZelSignature << "handleDel()" << " for " << name());
  if (!sm) return;
  Brelt::IntfId id = intfId();
  Zel::String8 intfName(name());
  L3::VrfName vrf = sm->intfToVrf(id);
  if (!vrf.stringValue().empty() && !sm->vrfReady(vrf)) {
    KORVEL_TRACE(7, "Skipping intf " << name() << " vrf " << vrf << " not ready");
    sm->intfVumConfiguredDel(intfName);
    sm->intfToVrfDel(id);
    return;
  }
  // The membership goes where the interface was created: by now the
  // decision may have recorded the VRF of an IP status without L3 status.
  IntfVumPlace place = sm->intfVumPlaceOrRecorded(intfName);
  Zel::String8 device = place.device;
  sm->intfVumDel(intfName);
  auto cfg = notifier();
  if (cfg && cfg->areaIdPresent() && !device.stringValue().empty()) {
    auto path = areaInitialized_ ? vumPathAreaIntfIn(cfg->areaId(), place.vrf, device) : vumPathArea(cfg->areaId());
    if (path) {
      auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface Area"), path);
      op->deletionIs(true);
      op->doExecute();
      op->doCommit();
    }
  }
  sm->intfToVrfDel(id);
}

void Intf::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleIntfConfig(this);
  zelMarkedForDeletionIs(mark);
}

}  // namespace Korvel
