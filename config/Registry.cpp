// The instance registry: which configured instances exist for the engine.
#include "config/Registry.h"
#include "base/VrfEngine.h"
#include "instance/InstanceConfig.h"

namespace Korvel {

// ---- The reactor on the OSPF configuration.

OspfConfigSm::ZelConfig::ZelConfig(Zel::Ptr<Routing::Ospf::Config const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}

void OspfConfigSm::ZelConfig::notifierIs(Zel::Ptr<Routing::Ospf::Config const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  // The sync reads the entity back through config(), which goes by way of config_; the new entity
  // must therefore be bound first, and this reactor must already sit in its slot. A null entity
  // skips the sync and leaves the mirrors as they are.
  if (notifier() && ospfConfigSm()) ospfConfigSm()->doSyncMirrorConfig();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelConfig::onInstanceConfig(U32 instance) {
  if (!notifier() || !ospfConfigSm()) return;
  // The callback names only the key; the lookup tells an added or replaced instance from a deleted
  // one.
  if (auto entry = notifier()->instanceConfig(instance)) ospfConfigSm()->mirrorConfigIs(entry);
  else ospfConfigSm()->mirrorConfigDel(instance);
}

void OspfConfigSm::ZelConfig::onInstanceConfigzelImmediate() {
  if (!notifier() || !ospfConfigSm()) return;
  ospfConfigSm()->doSyncMirrorConfig();
}

void OspfConfigSm::ZelConfig::onIntfConfig(Zel::Name intf) {
  if (zelMarkedForDeletion() || !ospfConfigSm()) return;
  ospfConfigSm()->handleIntf(intf);
}

void OspfConfigSm::doSyncMirrorConfig() {
  auto cfg = config();
  if (!cfg) return;
  // With instances 1 and 3 configured and mirrors for 1 and 2, this passes 1 and 3 to
  // mirrorConfigIs(), where 1 returns early if its entity is unchanged, and the next line retires
  // 2, whose lookup finds nothing.
  for (auto it = cfg->instanceConfigIteratorConst(); it; ++it) mirrorConfigIs(it.value());
  mirrorConfig_.retireWhere([&](U32 const& k) { return !cfg->instanceConfig(k); });
}

// ---- Mirrors.

OspfConfigSm::ZelMirrorConfig::ZelMirrorConfig(InstanceConfigPtr const& e, OspfConfigSm* owner) : SmReactor(owner) {
  // handleNew() reads the entity through notifier(), so it is bound first. All this runs inside
  // the constructor, before newMirrorConfig() can add the reactor to mirrorConfig_, so
  // mirrorConfig() does not find a new instance yet.
  notifierBaseIs(e);
  if (e) handleNew();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelMirrorConfig::handleNew() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelMirrorConfig::handleNew() for " << instance());
  OspfConfigSm* sm = ospfConfigSm();
  auto e = notifier();
  // A state machine built again after an edit of vrfName files the instance
  // under the edited name; the root then has the max-LSA tracker follow.
  filedIs(sm->filings().fileIs(e));
  L3::VrfName const filedVrf = vrf();
  sm->vrfNameToInstanceIs(e);
  if (filedVrf.isDefault()) {
    KORVEL_TRACE(7, "Instance " << instance() << " in default VRF ");
    sm->vreEngineReadyIs(e);
    return;
  }
  // Without an enabled relay the relay reactor adds the instance later.
  if (vrfEngineReachable(sm, filedVrf)) sm->vreEngineReadyIs(e);
}

void OspfConfigSm::ZelMirrorConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleMirrorConfig(this);
  zelMarkedForDeletionIs(mark);
}

void OspfConfigSm::zel_handleMirrorConfig(ZelMirrorConfig* r) { r->handleDel(); }

void OspfConfigSm::ZelMirrorConfig::handleDel() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelMirrorConfig::handleDel() for " << instance());
  auto e = notifier();
  if (!e || !ospfConfigSm()) return;
  // The entry it was filed under: one under an edited name would leave the
  // old entry behind, for a relay to bring the removed instance back.
  ospfConfigSm()->vrfNameToInstanceDel(vrf());
  ospfConfigSm()->vreEngineReadyDel(e->instance());
}

Zel::Ptr<OspfConfigSm::ZelMirrorConfig> OspfConfigSm::newMirrorConfig(InstanceConfigPtr const& e) {
  return mirrorConfig_.added(new ZelMirrorConfig(e, this), true);
}

void OspfConfigSm::mirrorConfigIs(InstanceConfigPtr const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("mirrorConfig"));
  U32 id = e->instance();
  Zel::Ptr<ZelMirrorConfig> m = mirrorConfig_.at(id);
  if (!m) {
    m = newMirrorConfig(e);
  } else if (m->notifier() == e) {
    return;
  } else if (m->vrf() != e->vrfName()) {
    // The instance moved to another VRF than the one it lives in: it leaves
    // that VRF entirely and arrives in the new one, so the index and the
    // engine follow.
    mirrorConfigDel(id);
    mirrorConfigIs(e);
    return;
  } else {
    // A replacement entity in the same VRF: the whole registry follows it,
    // and a reachable instance's reactor replays its settings from it.
    m->notifierIs(e);
    m->filedIs(filings().fileIs(e));
    vrfNameToInstanceIs(e);
    if (vreEngineReady(id)) vreEngineReadyIs(e);
  }
  m->zelDoZombieReactors(zelMarkedForDeletion());
}

OspfConfigSm::InstanceConfigPtr OspfConfigSm::mirrorConfigDel(U32 instance) { return mirrorConfig_.retire(instance); }

void OspfConfigSm::mirrorConfigDelAll() { mirrorConfig_.retireAll(); }

OspfConfigSm::InstanceConfigPtr OspfConfigSm::mirrorConfig(U32 instance) const {
  return mirrorConfig_.followed(instance);
}

// ---- Instances whose VRF engine is reachable.

void OspfConfigSm::vreEngineReadyIs(InstanceConfigPtr const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("vreEngineReady"));
  U32 id = e->instance();
  // A repeated report of the same entity stops here and does not reach the instance reactor.
  if (vreEngineReady_.at(id) == e) return;
  vreEngineReady_.insert(id, e);
  instanceConfigIs(e);
}

OspfConfigSm::InstanceConfigPtr OspfConfigSm::vreEngineReadyDel(U32 instance) {
  InstanceConfigPtr e = vreEngineReady_.erase(instance);
  if (!e) return nullptr;
  instanceConfigDel(instance);
  return e;
}

void OspfConfigSm::vreEngineReadyDelAll() {
  // Each key goes through vreEngineReadyDel() because the instance reactor has to go along with
  // the entry; clearing the map would leave it behind. The loop counts on the iterator surviving
  // the removal of its current key.
  for (auto it = vreEngineReady_.iterator(); it; ++it) vreEngineReadyDel(it.key());
}

// ---- Per-instance reactors.

Zel::Ptr<OspfConfigSm::ZelInstanceConfig> OspfConfigSm::newInstanceConfig(InstanceConfigPtr const& e) {
  return instanceConfig_.added(new ZelInstanceConfig(nullptr, e, this), true);
}

void OspfConfigSm::instanceConfigIs(InstanceConfigPtr const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("instanceConfig"));
  instanceConfig_.follow(this, e->instance(), e, [&] { return newInstanceConfig(e); });
}

// The instance reactor keeps its own name for its owner.
namespace {
// Both ways of retiring instance reactors pass this, so that a reactor still referenced elsewhere
// no longer points at the state machine.
struct DetachInstance {
  void operator()(OspfConfigSm::ZelInstanceConfig& r) const { r.ospfConfigSmIs(nullptr); }
};
}  // namespace

OspfConfigSm::InstanceConfigPtr OspfConfigSm::instanceConfigDel(U32 instance) {
  return instanceConfig_.retire(instance, DetachInstance());
}

void OspfConfigSm::instanceConfigDelAll() { instanceConfig_.retireAll(DetachInstance()); }

OspfConfigSm::InstanceConfigPtr OspfConfigSm::instanceConfig(U32 instance) const {
  return instanceConfig_.followed(instance);
}

Zel::Ptr<OspfConfigSm::ZelInstanceConfig> OspfConfigSm::instanceConfigReactor(U32 instance) const {
  return instanceConfig_.at(instance);
}

void OspfConfigSm::zel_handleInstanceConfig(ZelInstanceConfig* r) { r->handleDel(); }

// ---- VRF index.

// Indexed under the VRF the instance was filed under.
void OspfConfigSm::vrfNameToInstanceIs(InstanceConfigPtr const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("vrfNameToInstance"));
  L3::VrfName const vrf = filings().filing(e)->vrf();
  if (vrfNameToInstance_.at(vrf) == e) return;
  vrfNameToInstance_.insert(vrf, e);
}

OspfConfigSm::InstanceConfigPtr OspfConfigSm::vrfNameToInstanceDel(L3::VrfName const& vrf) {
  return vrfNameToInstance_.erase(vrf);
}

void OspfConfigSm::vrfNameToInstanceDelAll() { vrfNameToInstance_.clear(); }

}  // namespace Korvel
