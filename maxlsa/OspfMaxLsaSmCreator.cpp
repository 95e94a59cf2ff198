#include "maxlsa/OspfMaxLsaSmCreator.h"
#include <set>
#include <sstream>
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreatorReactors.h"
#include "base/Trace.h"

namespace Korvel {

namespace {
// Throws instead of returning, so the mutators below may dereference their argument right after
// the check. For "mirrorConfig" the text begins with "null _mirrorConfig parameter to mutator".
[[noreturn]] void nullParameter(char const* member) {
  Zel::throwRangeException(std::string("null _") + member + " parameter to mutator for Korvel::OspfMaxLsaSmCreator::" +
                           member + " not allowed\"");
}
// Text for the error in maxLsaSmIs: null prints as "null", an entity with id 5 as
// "Routing::Ospf::InstanceConfig(5)". That error compares pointers, so two different entities of
// one instance print alike.
std::string printed(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  std::ostringstream os;
  if (c) os << "Routing::Ospf::InstanceConfig(" << c->instance() << ")"; else os << "null";
  return os.str();
}
}  // namespace

Zel::Ptr<OspfMaxLsaSmCreator> OspfMaxLsaSmCreator::OspfMaxLsaSmCreatorIs(
    Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal, Zel::Ptr<Filings> const& filings) {
  Zel::Ptr<OspfMaxLsaSmCreator> t = new OspfMaxLsaSmCreator(status, config, allVrfVumStatusLocal, filings);
  t->hasNotificationActiveIs(true);
  return t;
}

OspfMaxLsaSmCreator::OspfMaxLsaSmCreator(Zel::Ptr<Routing::Ospf::Status> const& status,
                                         Zel::Ptr<Routing::Ospf::Config const> const& config,
                                         Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal,
                                         Zel::Ptr<Filings> const& filings)
    : filings_(filings ? filings : Zel::Ptr<Filings>(new Filings)) {
  if (status) status_ = new ZelStatus(status, this);
  if (config) config_ = new ZelConfig(config, this);
  if (allVrfVumStatusLocal) allVrfVumStatusLocal_ = new ZelAllVrfVumStatusLocal(allVrfVumStatusLocal, this);
  handleStatus();
  resyncVrfVumStatusLocal();
  resyncMirrorConfig();
}

// Retiring first lets every reactor's deletion run (status entries and state
// machines of the reachable instances go) while the collections still hold
// what they delete.
OspfMaxLsaSmCreator::~OspfMaxLsaSmCreator() {
  zelDoZombieReactors(true);
  // A reactor that is still referenced elsewhere may outlive the tracker. Its handlers test
  // owner() for null, so clearing it keeps them from calling into a destroyed object.
  if (status_) status_->ownerIs(nullptr);
  if (config_) config_->ownerIs(nullptr);
  if (allVrfVumStatusLocal_) allVrfVumStatusLocal_->ownerIs(nullptr);
  for (auto i = vrfVumStatusLocal_.iterator(); i; ++i) i.value()->ownerIs(nullptr);
  for (auto i = mirrorConfig_.iterator(); i; ++i) i.value()->ownerIs(nullptr);
  for (auto i = instanceConfig_.iterator(); i; ++i) i.value()->ownerIs(nullptr);
  // Retired instance reactors have removed their own state machines by now; this drops what is
  // left, such as one added directly through maxLsaSmIs.
  maxLsaSmDelAll();
}

Zel::Ptr<Routing::Ospf::Status> OspfMaxLsaSmCreator::status() const {
  return status_ ? status_->notifier() : nullptr;
}
Zel::Ptr<Routing::Ospf::Config const> OspfMaxLsaSmCreator::config() const {
  return config_ ? config_->notifier() : nullptr;
}
Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> OspfMaxLsaSmCreator::allVrfVumStatusLocal() const {
  return allVrfVumStatusLocal_ ? allVrfVumStatusLocal_->notifier() : nullptr;
}

void OspfMaxLsaSmCreator::hasNotificationActiveIs(bool on) {
  if (on == notificationActive_) return;
  notificationActive_ = on;
  if (status_) status_->hasNotificationActiveIs(on);
  if (config_) config_->hasNotificationActiveIs(on);
  for (auto i = maxLsaSm_.iterator(); i; ++i) i.value()->hasNotificationActiveIs(on);
  if (allVrfVumStatusLocal_) allVrfVumStatusLocal_->hasNotificationActiveIs(on);
  for (auto i = vrfVumStatusLocal_.iterator(); i; ++i) i.value()->hasNotificationActiveIs(on);
  for (auto i = mirrorConfig_.iterator(); i; ++i) i.value()->hasNotificationActiveIs(on);
  for (auto i = instanceConfig_.iterator(); i; ++i) i.value()->hasNotificationActiveIs(on);
}

// The status reactor goes first, so the tracker does not hear its own
// deletions of status entries.
void OspfMaxLsaSmCreator::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (status_) status_->zelDoZombieReactors(mark);
  if (config_) config_->zelDoZombieReactors(mark);
  if (allVrfVumStatusLocal_) allVrfVumStatusLocal_->zelDoZombieReactors(mark);
  for (auto i = vrfVumStatusLocal_.iterator(); i; ++i) i.value()->zelDoZombieReactors(mark);
  for (auto i = mirrorConfig_.iterator(); i; ++i) i.value()->zelDoZombieReactors(mark);
  // When retiring, the mirrors' handleDel has already withdrawn their engine-ready instances, so
  // this loop normally finds little left to do.
  for (auto i = instanceConfig_.iterator(); i; ++i) i.value()->zelDoZombieReactors(mark);
  zelMarkedForDeletionIs(mark);
}

// ---------------------------------------------------------------- registry

void OspfMaxLsaSmCreator::resyncVrfVumStatusLocal() {
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> all = allVrfVumStatusLocal();
  // Without an input to compare with, the held entries stay as they are.
  if (!all) return;
  for (auto i = all->vrfIteratorConst(); i; ++i) vrfVumStatusLocalIs(i.value());
  // Held keys are tested against the input itself, so the entries just followed survive and only
  // vanished ones are retired.
  vrfVumStatusLocal_.retireWhere([&](L3::VrfName const& k) { return !all->vrf(k); });
}

void OspfMaxLsaSmCreator::resyncMirrorConfig() {
  Zel::Ptr<Routing::Ospf::Config const> cfg = config();
  if (!cfg) return;
  for (auto i = cfg->instanceConfigIteratorConst(); i; ++i) mirrorConfigIs(i.value());
  mirrorConfig_.retireWhere([&](U32 const& k) { return !cfg->instanceConfig(k); });
}

void OspfMaxLsaSmCreator::mirrorConfigIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  if (!c) nullParameter("mirrorConfig");
  Zel::Ptr<ZelMirrorConfig> r = mirrorConfig_.at(c->instance());
  Zel::Ptr<FiledVrf> filed = filings_->filing(c);
  if (r && r->notifier() && r->vrf() != filed->vrf()) {
    // The instance is filed under another VRF than the one it lives in here
    // (a replacement entity naming another VRF, or the same entity filed
    // again): it leaves that one entirely and arrives in the new one, as
    // the configuration state machine moves it.
    mirrorConfigDel(c->instance());
    mirrorConfigIs(c);
    return;
  }
  if (r && r->notifier() == c) return;
  if (r) {
    // A replacement entity in the same VRF: the registry follows it, and an
    // engine-ready instance's state machine with it.
    r->NotifieeConst::notifierIs(c);
    r->filedIs(filed);
    vrfNameToInstanceIs(c);
    if (vreEngineReady(c->instance())) vreEngineReadyIs(c);
  } else {
    r = mirrorConfig_.added(new ZelMirrorConfig(c, this), notificationActive_);
  }
  r->zelDoZombieReactors(zelMarkedForDeletion());
}
// A tracker the root let go of (switched off while somebody still holds it)
// files nothing: it would make status entries that its release takes from
// the root's tracker.
void OspfMaxLsaSmCreator::filingsFollow(OspfConfigSm const& sm) {
  if (zelMarkedForDeletion() || !notificationActive_) return;
  std::vector<Zel::Ptr<Routing::Ospf::InstanceConfig const>> moving;
  std::set<L3::VrfName> touched;
  for (auto i = mirrorConfig_.iterator(); i; ++i) {
    Zel::Ptr<Routing::Ospf::InstanceConfig const> c = i.value()->notifier();
    if (!c) continue;
    L3::VrfName const filed = filings_->filing(c)->vrf();
    if (i.value()->vrf() == filed) continue;
    moving.push_back(c);
    touched.insert(i.value()->vrf());
    touched.insert(filed);
  }
  // Each moves as a replacement entity naming another VRF moves: it leaves
  // its VRF entirely and arrives in the new one (mirrorConfigIs).
  for (auto const& c : moving) mirrorConfigIs(c);
  // A move's own index work takes the left VRF's entry whichever instance it
  // names, and gives the reached VRF's to the mover. Each VRF a move left or
  // reached takes the state machine's entry instead, the instance a fresh
  // start indexes there; the others stay as they are.
  for (L3::VrfName const& vrf : touched) {
    Zel::Ptr<Routing::Ospf::InstanceConfig const> c = sm.vrfNameToInstance(vrf);
    Zel::Ptr<ZelMirrorConfig> r = c ? mirrorConfig_.at(c->instance()) : nullptr;
    if (r && r->notifier() == c && r->vrf() == vrf) vrfNameToInstanceIs(c);
    else vrfNameToInstanceDel(vrf);
  }
}
Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::mirrorConfigDel(U32 instance) {
  return mirrorConfig_.retire(instance);
}
void OspfMaxLsaSmCreator::mirrorConfigDelAll() { mirrorConfig_.retireAll(); }

Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::instanceConfig(U32 instance) const {
  return instanceConfig_.followed(instance);
}
Zel::Ptr<OspfMaxLsaSmCreator::ZelInstanceConfig> OspfMaxLsaSmCreator::instanceConfigReactor(U32 instance) const {
  return instanceConfig_.at(instance);
}
void OspfMaxLsaSmCreator::instanceConfigIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  if (!c) nullParameter("instanceConfig");
  Zel::Ptr<ZelInstanceConfig> r = instanceConfig_.at(c->instance());
  if (r && r->notifier() == c) return;
  if (r) {
    r->NotifieeConst::notifierIs(c);
    r->filedIs(filings_->filing(c));
    // The state machine keeps its status entry, and with it a hold-down in
    // force; re-pointed, it asks the count again and decides with the new
    // entity's limits.
    if (Zel::Ptr<OspfMaxLsaSm> sm = maxLsaSm_.at(c->instance())) sm->instanceConfigIs(c);
  } else {
    r = instanceConfig_.added(new ZelInstanceConfig(c, this), notificationActive_);
  }
  r->zelDoZombieReactors(zelMarkedForDeletion());
}
Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::instanceConfigDel(U32 instance) {
  return instanceConfig_.retire(instance);
}
void OspfMaxLsaSmCreator::instanceConfigDelAll() { instanceConfig_.retireAll(); }

void OspfMaxLsaSmCreator::vrfVumStatusLocalIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& relay) {
  if (!relay) nullParameter("vrfVumStatusLocal");
  vrfVumStatusLocal_.follow(this, relay->vrfName(), relay, [&] {
    return vrfVumStatusLocal_.added(new ZelVrfVumStatusLocal(relay, this), notificationActive_);
  });
}
Zel::Ptr<Ip::VrfVumRelayStatusLocal const> OspfMaxLsaSmCreator::vrfVumStatusLocalDel(L3::VrfName const& vrf) {
  return vrfVumStatusLocal_.retire(vrf);
}
void OspfMaxLsaSmCreator::vrfVumStatusLocalDelAll() { vrfVumStatusLocal_.retireAll(); }

Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::vreEngineReady(U32 instance) const {
  Zel::Ptr<ZelVreEngineReady> e = vreEngineReady_.at(instance);
  return e ? e->config() : nullptr;
}
void OspfMaxLsaSmCreator::vreEngineReadyIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  if (!c) nullParameter("vreEngineReady");
  Zel::Ptr<ZelVreEngineReady> e = vreEngineReady_.at(c->instance());
  // Passing the same entity again does not restart the instance; a restart needs vreEngineReadyDel
  // first, as the relay reactor's handleEnable does it.
  if (e && e->config() == c) return;
  if (e) e->configIs(c); else vreEngineReady_.insert(c->instance(), new ZelVreEngineReady(c));
  instanceConfigIs(c);
}
Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::vreEngineReadyDel(U32 instance) {
  Zel::Ptr<ZelVreEngineReady> e = vreEngineReady_.erase(instance);
  // An instance that was not ready ends here, so a mirror's handleDel can call this without
  // checking readiness.
  if (!e) return nullptr;
  instanceConfigDel(instance);
  return e->config();
}
// Deletes one by one so that the instance reactors are retired too; clearing the map alone would
// leave status entries and state machines behind.
void OspfMaxLsaSmCreator::vreEngineReadyDelAll() {
  for (auto i = vreEngineReady_.iterator(); i; ++i) vreEngineReadyDel(i.key());
}

Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::vrfNameToInstance(L3::VrfName const& vrf) const {
  Zel::Ptr<ZelVrfNameToInstance> e = vrfNameToInstance_.at(vrf);
  return e ? e->config() : nullptr;
}
// Indexed under the VRF the instance was filed under.
void OspfMaxLsaSmCreator::vrfNameToInstanceIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  if (!c) nullParameter("vrfNameToInstance");
  L3::VrfName const vrf = filings_->filing(c)->vrf();
  Zel::Ptr<ZelVrfNameToInstance> e = vrfNameToInstance_.at(vrf);
  if (e) e->configIs(c); else vrfNameToInstance_.insert(vrf, new ZelVrfNameToInstance(c));
}
Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSmCreator::vrfNameToInstanceDel(L3::VrfName const& vrf) {
  Zel::Ptr<ZelVrfNameToInstance> e = vrfNameToInstance_.erase(vrf);
  return e ? e->config() : nullptr;
}
void OspfMaxLsaSmCreator::vrfNameToInstanceDelAll() {
  for (auto i = vrfNameToInstance_.iterator(); i; ++i) vrfNameToInstanceDel(i.key());
}

// Asking again with the same configuration entity returns the held state machine; a different
// entity throws. To move a live state machine to a new entity, use instanceConfigIs, which
// re-points it in place.
Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSmCreator::maxLsaSmIs(U32 instance,
                                                       Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) {
  if (Zel::Ptr<OspfMaxLsaSm> held = maxLsaSm_.at(instance)) {
    if (held->instanceConfig() == c) return held;
    Zel::throwNameInUseException(
        "Reinstantiating the pointer interface where constructor parameter attribute _instanceConfig has a "
        "different value of " +
        printed(c) + " than the current value of " + printed(held->instanceConfig()) + " not allowed");
  }
  Zel::Ptr<OspfMaxLsaSm> sm = OspfMaxLsaSm::OspfMaxLsaSmIs(instance, c, this);
  maxLsaSm_.insert(instance, sm);
  // Switched on whatever the tracker's own switch says, so a state machine built during the
  // tracker's construction is active before the factory switches on the rest. It is already
  // registered by then, so a lookup by instance finds it.
  sm->hasNotificationActiveIs(true);
  return sm;
}
Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSmCreator::maxLsaSmDel(U32 instance) { return maxLsaSm_.erase(instance); }
void OspfMaxLsaSmCreator::maxLsaSmDelAll() {
  for (auto i = maxLsaSm_.iterator(); i; ++i) maxLsaSmDel(i.key());
}

// Hands the state machine the current entry, or null to detach it when the entry or the status
// entity is gone. Nothing happens for an instance without a state machine.
void OspfMaxLsaSmCreator::handleStatus(U32 instance) {
  Zel::Ptr<OspfMaxLsaSm> sm = maxLsaSm_.at(instance);
  if (!sm) return;
  Zel::Ptr<Routing::Ospf::Status> s = status();
  sm->instanceStatusIs(s ? s->instanceStatus(instance) : nullptr);
}

// Runs before the reactor's mark changes and so sees the old one. Going from unmarked to marked
// runs handleDel; going back finds the mark still set and skips it.
void OspfMaxLsaSmCreator::zel_handleMirrorConfig(ZelMirrorConfig* r) {
  if (!r->zelMarkedForDeletion()) r->handleDel();
}
void OspfMaxLsaSmCreator::zel_handleInstanceConfig(ZelInstanceConfig* r) {
  if (!r->zelMarkedForDeletion()) r->handleDel();
}

}  // namespace Korvel
