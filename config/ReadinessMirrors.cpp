// The readiness mirrors: one reactor per readiness configuration and per
// readiness status entity, kept in step with the two directories.
#include "config/ReadinessMirrors.h"

namespace Korvel {

namespace {
// A directory entry as a readiness status, or null with a trace: the
// directory may hold entities of any type, and one of another type must not
// stop the caller half-way.
Zel::Ptr<TriskReady::VrfStatus const> vrfStatusOf(Zel::Ptr<Zel::Entity const> const& e, Zel::Name const& name,
                                                  char const* where) {
  // A null entry gives null without a trace; only an entity that is present but has another type
  // is reported.
  auto status = Zel::ptrCast<TriskReady::VrfStatus const>(e);
  if (e && !status)
    KORVEL_TRACE(0, where << " skipping entry " << name << " that is not a TriskReady::VrfStatus");
  return status;
}
}  // namespace

// ---- Configuration directory.

OspfConfigSm::ZelRibReadyVrfConfigDir::ZelRibReadyVrfConfigDir(Zel::Ptr<TriskReady::VrfConfigDir> const& e,
                                                               OspfConfigSm* owner)
    : SmReactor(owner, e) {}

// Evaluation first, then the mirror: the test reads the directory itself.
void OspfConfigSm::ZelRibReadyVrfConfigDir::onVrfConfig(Zel::Name vrf) {
  // The deletion mark stops only the evaluation. The mirror below is still updated, so a reactor
  // can be retired while this one is being deleted.
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfConfig(vrf);
  if (!notifier() || !ospfConfigSm()) return;
  // The callback carries just a name, so the directory decides what happened: an entry found there
  // was added or replaced, and a missing one was removed.
  if (auto entry = notifier()->vrfConfig(vrf)) ospfConfigSm()->ribReadyVrfConfigIs(entry);
  else ospfConfigSm()->ribReadyVrfConfigDel(vrf);
}

void OspfConfigSm::ZelRibReadyVrfConfigDir::onVrfConfigzelImmediate() {
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfConfig();
  if (notifier() && ospfConfigSm()) ospfConfigSm()->doSyncRibReadyVrfConfig();
}

void OspfConfigSm::ZelRibReadyVrfConfigDir::notifierIs(Zel::Ptr<TriskReady::VrfConfigDir const> const& e) {
  // Setting the same directory again does nothing, so the sweep and the synchronisation are not
  // repeated.
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  // A new directory may already hold entries for which no callback will come, so all of them are
  // evaluated here. A null directory skips this sweep.
  if (e && !zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfConfig();
  if (notifier() && ospfConfigSm()) ospfConfigSm()->doSyncRibReadyVrfConfig();
  isRegisteredNotifieeIs(true);
}

// Works in two passes: follow what the directory holds, then retire what it no longer holds. With
// reactors for a and b and a directory of b and c, the first pass follows b and c and the second
// retires a. Reactors are keyed by the entity's own name, so that name has to equal its directory
// key, or the second pass would retire what the first one added.
void OspfConfigSm::doSyncRibReadyVrfConfig() {
  auto dir = ribReadyVrfConfigDir();
  // Without a directory the existing reactors are left as they are, not retired.
  if (!dir) return;
  for (auto it = dir->vrfConfigIteratorConst(); it; ++it) ribReadyVrfConfigIs(it.value());
  ribReadyVrfConfig_.retireWhere([&](Zel::Name const& k) { return !dir->vrfConfig(k); });
}

// ---- Status directory.

OspfConfigSm::ZelRibReadyVrfStatusDir::ZelRibReadyVrfStatusDir(Zel::Ptr<Zel::Dir const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}

// Updates the mirror only; evaluation of the same directory happens in onEntityPtr. An entry of
// another type counts as absent here, so a reactor kept under that name is retired.
void OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityRef(Zel::Name vrf) {
  if (!notifier() || !ospfConfigSm()) return;
  auto status = vrfStatusOf(notifier()->entityRef(vrf), vrf,
                            "void Korvel::OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityRef(Zel::Name)");
  if (status) ospfConfigSm()->ribReadyVrfStatusIs(status);
  else ospfConfigSm()->ribReadyVrfStatusDel(vrf);
}

void OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityRefzelImmediate() {
  if (!notifier() || !ospfConfigSm()) return;
  ospfConfigSm()->doSyncRibReadyVrfStatus("void Korvel::OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityRefzelImmediate()");
}

// The readiness test takes the status from the mirrored reactors, not from this directory. A VRF
// whose status has no reactor yet is therefore found not ready, and its record stays untouched.
void OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityPtr(Zel::Name vrf) {
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfStatus(vrf);
}

void OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityPtrzelImmediate() {
  if (!zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfStatus();
}

// The mirror is not re-synchronised here: it follows later entityRef callbacks.
void OspfConfigSm::ZelRibReadyVrfStatusDir::notifierIs(Zel::Ptr<Zel::Dir const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion() && ospfConfigSm()) ospfConfigSm()->handleRibReadyVrfStatus();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::doSyncRibReadyVrfStatus(char const* where) {
  auto dir = ribReadyVrfStatusDir();
  if (!dir) return;
  // An entry of another type is skipped and the loop goes on, so it doesn't keep later VRFs from
  // being mirrored.
  for (auto it = dir->entityRefIteratorConst(); it; ++it)
    if (auto status = vrfStatusOf(it.entityRef(), it.name(), where)) ribReadyVrfStatusIs(status);
  ribReadyVrfStatus_.retireWhere([&](Zel::Name const& k) { return !dir->entityRef(k); });
}

// ---- Per-VRF reactors.

OspfConfigSm::ZelRibReadyVrfConfig::ZelRibReadyVrfConfig(Zel::Ptr<TriskReady::VrfConfig const> const& e,
                                                         OspfConfigSm* owner)
    : SmReactor(owner, e) {}

void OspfConfigSm::ZelRibReadyVrfConfig::onInitialized() {
  if (!zelMarkedForDeletion()) handleInitialized();
}

void OspfConfigSm::ZelRibReadyVrfConfig::notifierIs(Zel::Ptr<TriskReady::VrfConfig const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  // The entity may have been initialized before it was followed, so its present state is evaluated
  // at once instead of waiting for the next change.
  if (e && !zelMarkedForDeletion()) handleInitialized();
  isRegisteredNotifieeIs(true);
}

// Doesn't look at the new value: doSetOspfConfigRibReady repeats the whole test, which also needs
// the status side. If the configuration is initialized first, this call ends without effect, and
// the later call from the status reactor completes the handshake.
void OspfConfigSm::ZelRibReadyVrfConfig::handleInitialized() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelRibReadyVrfConfig::handleInitialized()" << " Vrf " << name());
  if (ospfConfigSm()) ospfConfigSm()->doSetOspfConfigRibReady(name());
}

OspfConfigSm::ZelRibReadyVrfStatus::ZelRibReadyVrfStatus(Zel::Ptr<TriskReady::VrfStatus const> const& e,
                                                         OspfConfigSm* owner)
    : SmReactor(owner, e) {}

void OspfConfigSm::ZelRibReadyVrfStatus::onGrestartInit() {
  if (!zelMarkedForDeletion()) handleGrestartInit();
}

void OspfConfigSm::ZelRibReadyVrfStatus::notifierIs(Zel::Ptr<TriskReady::VrfStatus const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion()) handleGrestartInit();
  isRegisteredNotifieeIs(true);
}

// The counterpart of handleInitialized for the status side. Both end in the same action, so the
// two entities may become ready in either order.
void OspfConfigSm::ZelRibReadyVrfStatus::handleGrestartInit() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelRibReadyVrfStatus::handleGrestartInit()" << " Vrf " << name());
  if (ospfConfigSm()) ospfConfigSm()->doSetOspfConfigRibReady(name());
}

// ---- The two collections.

void OspfConfigSm::ribReadyVrfConfigIs(Zel::Ptr<TriskReady::VrfConfig const> const& e) {
  // Must come before the next line, which takes the key from e->name().
  if (!e) Zel::throwRangeException(nullMutatorText("ribReadyVrfConfig"));
  // Creation is passed as a lambda, so a new reactor is built only if follow calls it.
  ribReadyVrfConfig_.follow(this, e->name(), e, [&] { return newRibReadyVrfConfig(e); });
}
Zel::Ptr<OspfConfigSm::ZelRibReadyVrfConfig> OspfConfigSm::newRibReadyVrfConfig(
    Zel::Ptr<TriskReady::VrfConfig const> const& e) {
  return ribReadyVrfConfig_.added(new ZelRibReadyVrfConfig(e, this), true);
}
Zel::Ptr<TriskReady::VrfConfig const> OspfConfigSm::ribReadyVrfConfigDel(Zel::Name const& vrf) {
  return ribReadyVrfConfig_.retire(vrf);
}
void OspfConfigSm::ribReadyVrfConfigDelAll() { ribReadyVrfConfig_.retireAll(); }
Zel::Ptr<TriskReady::VrfConfig const> OspfConfigSm::ribReadyVrfConfig(Zel::Name const& vrf) const {
  return ribReadyVrfConfig_.followed(vrf);
}

void OspfConfigSm::ribReadyVrfStatusIs(Zel::Ptr<TriskReady::VrfStatus const> const& e) {
  // Both callers above drop null results of vrfStatusOf first, so this guards against callers that
  // don't.
  if (!e) Zel::throwRangeException(nullMutatorText("ribReadyVrfStatus"));
  ribReadyVrfStatus_.follow(this, e->name(), e, [&] { return newRibReadyVrfStatus(e); });
}
Zel::Ptr<OspfConfigSm::ZelRibReadyVrfStatus> OspfConfigSm::newRibReadyVrfStatus(
    Zel::Ptr<TriskReady::VrfStatus const> const& e) {
  return ribReadyVrfStatus_.added(new ZelRibReadyVrfStatus(e, this), true);
}
// onEntityRef also calls this for names that never had a reactor, such as an entry of another
// type, so an unknown name is an ordinary argument here.
Zel::Ptr<TriskReady::VrfStatus const> OspfConfigSm::ribReadyVrfStatusDel(Zel::Name const& vrf) {
  return ribReadyVrfStatus_.retire(vrf);
}
void OspfConfigSm::ribReadyVrfStatusDelAll() { ribReadyVrfStatus_.retireAll(); }
Zel::Ptr<TriskReady::VrfStatus const> OspfConfigSm::ribReadyVrfStatus(Zel::Name const& vrf) const {
  return ribReadyVrfStatus_.followed(vrf);
}

}  // namespace Korvel
