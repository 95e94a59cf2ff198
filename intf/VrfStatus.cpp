// The per-VRF IP status and engine-relay tracking: which VRF engines are
// reachable, and the relay reactor that moves instances in and out of the
// engine-ready set.
#include "intf/VrfStatus.h"
#include "base/VrfEngine.h"
#include "base/RootAccess.h"

namespace Korvel {

namespace {
char const* const kEnable = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleEnable()";
char const* const kVrfIntf = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleVrfIntf()";
// The only state that makes handleVrfIntf keep the interface records of a VRF whose relay is
// disabled.
constexpr U32 vrfStateActive = 1;
}  // namespace

// ---- Directory reactors.

OspfConfigSm::ZelAllVrfStatusLocal::ZelAllVrfStatusLocal(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e,
                                                         OspfConfigSm* owner)
    : SmReactor(owner, e) {}
// A replacement directory is swept in full before the reactor registers. A null one sweeps
// nothing, so the statuses already held stay in the map.
void OspfConfigSm::ZelAllVrfStatusLocal::notifierIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && ospfConfigSm()) ospfConfigSm()->doSyncVrfStatusLocal();
  isRegisteredNotifieeIs(true);
}
// The notification carries just a name, so the lookup tells the cases apart: an entry found is
// added or replaces the held one, none found means the VRF is gone.
void OspfConfigSm::ZelAllVrfStatusLocal::onVrf(L3::VrfName vrf) {
  if (!notifier() || !ospfConfigSm()) return;
  if (auto entry = notifier()->vrf(vrf)) ospfConfigSm()->vrfStatusLocalIs(entry);
  else ospfConfigSm()->vrfStatusLocalDel(vrf);
}
void OspfConfigSm::ZelAllVrfStatusLocal::onVrfzelImmediate() {
  if (notifier() && ospfConfigSm()) ospfConfigSm()->doSyncVrfStatusLocal();
}

OspfConfigSm::ZelAllVrfVumStatusLocal::ZelAllVrfVumStatusLocal(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e,
                                                               OspfConfigSm* owner)
    : SmReactor(owner, e) {}
// The sweep can create relay reactors, and each of those decides its VRF while being constructed,
// so re-pointing this directory can activate instances before it returns.
void OspfConfigSm::ZelAllVrfVumStatusLocal::notifierIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && ospfConfigSm()) ospfConfigSm()->doSyncVrfVumStatusLocal();
  isRegisteredNotifieeIs(true);
}
void OspfConfigSm::ZelAllVrfVumStatusLocal::onVrf(L3::VrfName vrf) {
  if (!notifier() || !ospfConfigSm()) return;
  if (auto entry = notifier()->vrf(vrf)) ospfConfigSm()->vrfVumStatusLocalIs(entry);
  else ospfConfigSm()->vrfVumStatusLocalDel(vrf);
}
void OspfConfigSm::ZelAllVrfVumStatusLocal::onVrfzelImmediate() {
  if (notifier() && ospfConfigSm()) ospfConfigSm()->doSyncVrfVumStatusLocal();
}

// ---- The VRF status map.

void OspfConfigSm::vrfStatusLocalIs(Zel::Ptr<Ip::VrfStatusLocal const> const& e) {
  // The key is read from the entry itself, so null has to be refused first.
  if (!e) Zel::throwRangeException(nullMutatorText("vrfStatusLocal"));
  // Storing a status decides nothing by itself; handleVrfIntf looks up its state when it runs for
  // a disabled relay.
  if (vrfStatusLocal_.at(e->vrfName()) == e) return;
  vrfStatusLocal_.insert(e->vrfName(), e);
}
Zel::Ptr<Ip::VrfStatusLocal const> OspfConfigSm::vrfStatusLocalDel(L3::VrfName const& vrf) {
  return vrfStatusLocal_.erase(vrf);
}
void OspfConfigSm::vrfStatusLocalDelAll() { vrfStatusLocal_.clear(); }
void OspfConfigSm::doSyncVrfStatusLocal() {
  auto dir = allVrfStatusLocal();
  if (!dir) return;
  for (auto it = dir->vrfIteratorConst(); it; ++it) vrfStatusLocalIs(it.value());
  // The first pass only adds and replaces; this one drops the names the directory no longer holds.
  for (auto it = vrfStatusLocal_.iterator(); it; ++it)
    if (!dir->vrf(it.key())) vrfStatusLocalDel(it.key());
}

// ---- Relay reactors.

Zel::Ptr<OspfConfigSm::ZelVrfVumStatusLocal> OspfConfigSm::newVrfVumStatusLocal(
    Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e) {
  // The constructor has already run handleEnable by the time the reactor enters the collection.
  return vrfVumStatusLocal_.added(new ZelVrfVumStatusLocal(e, this), true);
}

void OspfConfigSm::vrfVumStatusLocalIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("vrfVumStatusLocal"));
  vrfVumStatusLocal_.follow(this, e->vrfName(), e, [&] { return newVrfVumStatusLocal(e); });
}

// No handler runs: the VRF's instance stays reachable until something
// re-evaluates it.
Zel::Ptr<Ip::VrfVumRelayStatusLocal const> OspfConfigSm::vrfVumStatusLocalDel(L3::VrfName const& vrf) {
  return vrfVumStatusLocal_.retire(vrf);
}

void OspfConfigSm::vrfVumStatusLocalDelAll() { vrfVumStatusLocal_.retireAll(); }

Zel::Ptr<Ip::VrfVumRelayStatusLocal const> OspfConfigSm::vrfVumStatusLocal(L3::VrfName const& vrf) const {
  return vrfVumStatusLocal_.followed(vrf);
}

void OspfConfigSm::doSyncVrfVumStatusLocal() {
  auto dir = allVrfVumStatusLocal();
  if (!dir) return;
  for (auto it = dir->vrfIteratorConst(); it; ++it) vrfVumStatusLocalIs(it.value());
  vrfVumStatusLocal_.retireWhere([&](L3::VrfName const& k) { return !dir->vrf(k); });
}

bool OspfConfigSm::vrfReady(L3::VrfName const& vrf) const {
  // An empty name is not ready here, although the interface path builder treats it like the
  // default VRF.
  if (vrf.stringValue().empty()) return false;
  return vrfEngineReachable(this, vrf);
}

OspfConfigSm::ZelVrfVumStatusLocal::ZelVrfVumStatusLocal(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e,
                                                         OspfConfigSm* owner)
    : SmReactor(owner) {
  // The relay must be set before handleEnable, which reads it without a null test. Registration
  // comes last, after the first decision.
  notifierBaseIs(e);
  if (e) handleEnable();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelVrfVumStatusLocal::notifierIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  // Another relay object under the same VRF is decided afresh even when its enabled flag has not
  // changed, so an instance already ready is rebuilt.
  if (e && !zelMarkedForDeletion()) handleEnable();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelVrfVumStatusLocal::onEnabled() {
  if (!zelMarkedForDeletion()) handleEnable();
}

// An enabled relay whose instance is already reachable rebuilds that
// instance's reactor: it is removed, then added again.
void OspfConfigSm::ZelVrfVumStatusLocal::handleEnable() {
  auto relay = notifier();
  OspfConfigSm* sm = ospfConfigSm();
  KORVEL_TRACE(8, kEnable << " change to " << (relay->enabled() ? 1 : 0) << " for " << vrfName());
  // The default VRF ends here: neither its instance nor its interface records depend on the relay.
  if (relay->vrfName().isDefault()) {
    KORVEL_TRACE(7, kEnable << " default VRF");
    return;
  }
  if (!sm) return;
  bool enabled = relay->enabled();
  // Without an instance for the VRF there is nothing to move, but its interfaces are still handled
  // below. With instance 7, an enabled relay gives delete then add if 7 is ready and a plain add
  // if not; a disabled one deletes 7 only if it is ready.
  if (auto instance = sm->vrfNameToInstance(relay->vrfName())) {
    U32 id = instance->instance();
    bool ready = bool(sm->vreEngineReady(id));
    if (!enabled) {
      if (ready) {
        KORVEL_TRACE(7, kEnable << " deactivating instance " << id);
        sm->vreEngineReadyDel(id);
      }
    } else {
      if (ready) {
        KORVEL_TRACE(7, kEnable << " deactivating instance " << id);
        sm->vreEngineReadyDel(id);
        KORVEL_TRACE(7, kEnable << " reactivating instance " << id);
      } else {
        KORVEL_TRACE(7, kEnable << " activating instance " << id);
      }
      sm->vreEngineReadyIs(instance);
    }
  }
  // This follows the instance change, so interfaces are withdrawn with the instance already out of
  // the ready set, or decided again with it already in.
  handleVrfIntf();
}

void OspfConfigSm::ZelVrfVumStatusLocal::handleVrfIntf() {
  KORVEL_TRACE(8, kVrfIntf << " for " << vrfName());
  OspfConfigSm* sm = ospfConfigSm();
  auto relay = notifier();
  if (!sm || !relay) return;
  L3::VrfName vrf = vrfName();
  if (!relay->enabled()) {
    auto local = sm->vrfStatusLocal(vrf);
    // A missing status counts as not active, so the records are then dropped.
    bool active = local && local->state() == vrfStateActive;
    // An interface that is still active here is withdrawn at once, while
    // its record still names this VRF: its reactor then skips the
    // unreachable engine instead of taking the default VRF's path.
    for (auto it = sm->intfToVrfIteratorConst(); it; ++it) {
      if (it.value() != vrf || active) continue;
      KORVEL_TRACE(8, kVrfIntf << " deleting intfToVrf mapping: " << it.key());
      Zel::Name intf(it.key().stringValue());
      if (sm->activeConfig(intf)) {
        // The name is kept because the VRF record is erased below; it is how the enabled branch
        // finds the interface again. Interfaces that were not active are not remembered.
        withdrawn_.push_back(intf);
        sm->activeConfigDel(intf);
      }
      sm->intfToVrfDel(it.key());
    }
  } else {
    std::vector<Zel::Name> again;
    // The list is emptied before the walk, so an interface withdrawn again during these decisions
    // would join a fresh list, not the one being iterated.
    again.swap(withdrawn_);
    for (auto const& intf : again) sm->handleIntf(intf);
    sm->ldpIntfFollowAll();
  }
  auto config = sm->config();
  if (!config) return;
  // The root may have lost its IP configuration since it built us: then no
  // interface can be placed in this VRF.
  auto ipConfig = rootIpConfig();
  // This part runs for enabled and disabled relays alike. Membership comes from the IP
  // configuration, since the disabled branch may have just erased the records. For a relay of VRF
  // "red", an interface configured in "red" goes on, while one in "blue" or without IP
  // configuration is skipped.
  for (auto it = config->intfConfigIteratorConst(); it; ++it) {
    Zel::Name name = it.key();
    Brelt::IntfId id(name);
    auto ipIntf = ipConfig ? ipConfig->ipIntfConfig(id) : nullptr;
    L3::VrfName ipVrf = ipIntf && ipIntf->vrfConfig() ? ipIntf->vrfConfig()->vrfName() : L3::VrfName();
    if (!ipIntf || ipVrf.isDefault() || ipVrf != vrf) {
      KORVEL_TRACE(8, kVrfIntf << " skipping " << name);
      continue;
    }
    // Going through the device re-reads its current status entry and renews both device maps
    // before the interface it names is updated.
    sm->handleKernelIntf(Zel::Name(sm->intfToDevice(id).stringValue()));
  }
}

}  // namespace Korvel
