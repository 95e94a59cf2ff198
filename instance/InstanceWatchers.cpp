/*
 * Turns changes in the entities around an instance into calls of the instance's handlers, and
 * holds the setters that attach, re-point or drop the watchers. A watcher passes on no value: the
 * handler reads the current one back through the watcher's notifier(), so a late or repeated call
 * still acts on the latest state. Each callback first asks live() for the owner and does nothing
 * without one. A routing change runs handleEnable() directly, whereas a max-LSA change arms the
 * delayed-enable timer, whose expiry runs it. Shutdown times and the hardware's ECMP limit go on
 * to the engine, and LDP interface entries to the state machine.
 */
#include "instance/InstanceWatchers.h"
#include <cassert>
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

void Instance::ZelInstanceStatus::onMaxLsaIgnoring() {
  if (auto* o = live()) o->handleMaxLsaIgnoring();
}
void Instance::ZelInstanceStatus::replay() {
  if (auto* o = live()) o->handleMaxLsaIgnoring();
}

void Instance::ZelInstanceShutdown::onRuxMonoTime() {
  if (auto* o = live()) o->handleRuxMonoTime();
}
void Instance::ZelInstanceShutdown::onRuxGraceTime() {
  if (auto* o = live()) o->handleRuxGraceTime();
}
void Instance::ZelInstanceShutdown::replay() {
  if (auto* o = live()) o->handleRuxMonoTime();
  // Asks live() again instead of reusing the first result, so the second handler runs only if the
  // owner is still there after the first.
  if (auto* o = live()) o->handleRuxGraceTime();
}

void Instance::ZelRoutingConfig::onRouting() {
  if (auto* o = live()) o->handleEnable();
}
void Instance::ZelRoutingConfig::replay() {
  if (auto* o = live()) o->handleEnable();
}

void Instance::ZelRoutingHwStatus::onMaxEcmp() {
  if (auto* o = live()) o->handleHwMaxEcmp();
}
void Instance::ZelRoutingHwStatus::replay() {
  if (auto* o = live()) o->handleHwMaxEcmp();
}

// The notification names the interface but not whether its entry came or went; the handler finds
// out by looking it up.
void Instance::ZelLdpConfig::onIntfConfigColl(Zel::Name interface) {
  if (auto* o = live()) o->handleLdpIntfConfigColl(interface);
}

void Instance::ZelDelayedEnable::onTime() {
  if (auto* o = live()) o->handleEnable();
}
void Instance::ZelDelayedEnable::replay() {
  if (auto* o = live()) o->handleEnable();
}

// The owner's setters share one pattern: attach, re-point or drop.
namespace {
// W is the watcher type and E the entity it follows. The lambda builds a watcher for a slot that
// needs a new one.
template <class W, class E>
void watcherIs(Instance* owner, Zel::Ptr<W>& slot, Zel::Ptr<E> const& e) {
  followSlot(owner, slot, e, [&] {
    Zel::Ptr<W> w = new W(owner->zelFwkActivity(), e, owner);
    w->hasNotificationActiveIs(true);
    // The slot is filled before the next call, so a handler that looks through the slot would find
    // this watcher.
    slot = w;
    // The constructor has already bound e, so this call sees the same entity and returns without a
    // replay. Replays come from re-pointing an existing watcher to another entity.
    w->notifierIs(e);
    return w;
  });
}
}  // namespace

void Instance::instanceStatusIs(Zel::Ptr<Routing::Ospf::InstanceStatus> const& e) {
  watcherIs(this, instanceStatus_, Zel::Ptr<Routing::Ospf::InstanceStatus const>(e));
}
void Instance::instanceShutdownIs(Zel::Ptr<Routing::Ospf::InstanceShutdown> const& e) {
  watcherIs(this, instanceShutdown_, Zel::Ptr<Routing::Ospf::InstanceShutdown const>(e));
}
void Instance::routingConfigIs(Zel::Ptr<Routing::Config const> const& e) { watcherIs(this, routingConfig_, e); }
void Instance::routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& e) {
  watcherIs(this, routingHwStatus_, e);
}
void Instance::ldpConfigIs(Zel::Ptr<Ldp::Config const> const& e) { watcherIs(this, ldpConfig_, e); }
void Instance::delayedEnableIs(Zel::Ptr<Zel::Clock const> const& e) { watcherIs(this, delayedEnable_, e); }

// Null both when no watcher is attached and when the watcher follows nothing, so callers have one
// case to test.
Zel::Ptr<Routing::Config const> Instance::routingConfig() const {
  return routingConfig_ ? routingConfig_->notifier() : nullptr;
}

Zel::Ptr<Routing::Ospf::InstanceStatus> Instance::instanceStatusEntity() const {
  return instanceStatus_ ? instanceStatus_->notifier() : nullptr;
}
Zel::Ptr<Routing::Ospf::InstanceShutdown> Instance::instanceShutdownEntity() const {
  return instanceShutdown_ ? instanceShutdown_->notifier() : nullptr;
}
Zel::Ptr<Ldp::Config const> Instance::ldpConfigEntity() const { return ldpConfig_ ? ldpConfig_->notifier() : nullptr; }

// Does not decide anything itself: it makes the timer due now, and handleEnable() then reads the
// flag from the status. The decision thus runs from the timer and not inside the status's
// notification.
void Instance::handleMaxLsaIgnoring() {
  KORVEL_TRACE(8, kZelSignature << "handleMaxLsaIgnoring() for " << instance());
  if (!delayedEnable_) {
    KORVEL_TRACE(0, "handleMaxLsaIgnoring without a delayed-enable timer for " << instance());
    return;
  }
  delayedEnable_->timeMinIs(Zel::now());
}

namespace {
// Zero is passed as the default for both times, the same value the callers send when no shutdown
// entity is attached.
void sendRuxTime(Instance const& r, char const* op, U32 tag, U32 value) {
  auto o = Rib::VumOp::VumOpIs(Zel::Name(op), r.vumPath());
  o->doSetU32(tag, value, 0);
  o->doExecute();
  Rib::VumCommit::doCommit();
}
}  // namespace

// A missing shutdown entity still sends 0, so a time sent earlier is replaced; a missing
// configuration sends nothing.
void Instance::handleRuxMonoTime() {
  KORVEL_TRACE(8, kZelSignature << "handleRuxMonoTime()");
  if (!instanceConfig()) return;
  auto s = instanceShutdown_ ? instanceShutdown_->notifier() : nullptr;
  sendRuxTime(*this, "rux-monotonic-time", 0x47, s ? s->ruxMonoTime() : 0);
}

void Instance::handleRuxGraceTime() {
  KORVEL_TRACE(8, kZelSignature << "handleRuxGraceTime()");
  if (!instanceConfig()) return;
  auto s = instanceShutdown_ ? instanceShutdown_->notifier() : nullptr;
  sendRuxTime(*this, "rux-grace-start-time", 0x48, s ? s->ruxGraceTime() : 0);
}

// Must not be called before initialization; the assertion checks this only in builds that keep
// assertions. A limit of 0 means the hardware has reported none, and what was sent before then
// stays.
void Instance::handleHwMaxEcmp() {
  assert(initialized() && "initialized()");
  KORVEL_TRACE(8, kZelSignature << "handleHwMaxEcmp() for " << instance());
  auto hw = routingHwStatus_ ? routingHwStatus_->notifier() : nullptr;
  if (hw && hw->maxEcmp() != 0) handleMaxEcmp();
}

void Instance::handleLdpIntfConfigColl(Zel::Name interface) {
  KORVEL_TRACE(8, kZelSignature << "handleLdpIntfConfigColl(Zel::Name) for interface "
                      << interface);
  auto ldp = ldpConfig_ ? ldpConfig_->notifier() : nullptr;
  // Invoked by name on a reactor without an LDP configuration: nothing to
  // hand over, and nothing to remove on its behalf.
  if (!ldp || !ospfConfigSm()) {
    KORVEL_TRACE(7, "Skipping LDP hand-over for interface " << interface << ": no LDP configuration");
    return;
  }
  // Presence in the collection decides: an entry that is found is handed over, and a missing one
  // means it was removed, so the state machine drops its own.
  if (auto entry = ldp->intfConfigColl(interface))
    ospfConfigSm()->ldpIntfConfigIs(entry);
  else
    ospfConfigSm()->ldpIntfConfigDel(interface);
}

// Walks the entries that exist, so it hands over but does not remove entries that have vanished.
// Re-pointing the LDP watcher does not run it, because that watcher's replay is empty.
void Instance::handleLdpIntfConfigColl() {
  KORVEL_TRACE(8, kZelSignature << "handleLdpIntfConfigColl()");
  auto ldp = ldpConfig_ ? ldpConfig_->notifier() : nullptr;
  if (!ldp) return;
  for (auto it = ldp->intfConfigCollIteratorConst(); it; ++it) handleLdpIntfConfigColl(it.key());
}

}  // namespace Korvel
