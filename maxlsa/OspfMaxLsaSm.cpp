// Construction, start-up, attaching the status entry, and the members that
// build, re-point and remove the state machine's reactors.
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "maxlsa/OspfMaxLsaSmReactors.h"
#include "base/Trace.h"

namespace Korvel {

Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSm::OspfMaxLsaSmIs(U32 instance, InstanceConfigPtr const& instanceConfig,
                                                    OspfMaxLsaSmCreator* parent) {
  Zel::Ptr<OspfMaxLsaSm> sm = new OspfMaxLsaSm(instance, instanceConfig, parent);
  sm->hasNotificationActiveIs(true);
  return sm;
}

OspfMaxLsaSm::OspfMaxLsaSm(U32 instance, InstanceConfigPtr const& instanceConfig, OspfMaxLsaSmCreator* parent)
    : instance_(instance), parent_(parent) {
  // Must exist before handleInitialized: attaching the status entry runs the LSA decision, which
  // returns without deciding when there is no configuration.
  if (instanceConfig) instanceConfig_ = new ZelInstanceConfig(instanceConfig, this);
  handleInitialized();
}

// Nothing runs and nothing is written: the status entry keeps what it holds.
OspfMaxLsaSm::~OspfMaxLsaSm() {
  // Marks the reactors first, then clears each owner pointer, since a reactor referenced elsewhere
  // may outlive this object.
  zelDoZombieReactors(true);
  if (instanceConfig_) instanceConfig_->ownerIs(nullptr);
  if (instanceStatus_) instanceStatus_->ownerIs(nullptr);
  if (ignoreTime_) ignoreTime_->ownerIs(nullptr);
  if (ignoreReset_) ignoreReset_->ownerIs(nullptr);
}

// The tracker creates the status entry before it builds the state machine,
// so the first decision normally runs here.
void OspfMaxLsaSm::handleInitialized() {
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleInitialized()");
  Zel::Ptr<Zel::Clock const> clock = Zel::activityManager()->clock();
  // Both clocks come before the status entry because arming a timer that has no reactor does
  // nothing, and a stored hold-down found on attaching would then never be re-armed.
  ignoreTimeIs(clock);
  ignoreResetIs(clock);
  // Disarmed before attaching, not after: the other order would wipe the end time that attaching
  // has just armed from the entry.
  ignoreTimeArm(Zel::kInfinity);
  ignoreResetArm(Zel::kInfinity);
  Zel::Ptr<Routing::Ospf::Status> status = parent_ ? parent_->status() : nullptr;
  // Without a parent or status this passes null, which returns at once as no entry is attached
  // yet; no decision runs.
  instanceStatusIs(status ? status->instanceStatus(instance_) : nullptr);
}

void OspfMaxLsaSm::hasNotificationActiveIs(bool on) {
  if (on == notificationActive_) return;
  notificationActive_ = on;
  if (instanceConfig_) instanceConfig_->hasNotificationActiveIs(on);
  if (instanceStatus_) instanceStatus_->hasNotificationActiveIs(on);
  if (ignoreTime_) ignoreTime_->hasNotificationActiveIs(on);
  if (ignoreReset_) ignoreReset_->hasNotificationActiveIs(on);
}

void OspfMaxLsaSm::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (instanceConfig_) instanceConfig_->zelDoZombieReactors(mark);
  if (instanceStatus_) instanceStatus_->zelDoZombieReactors(mark);
  if (ignoreTime_) ignoreTime_->zelDoZombieReactors(mark);
  if (ignoreReset_) ignoreReset_->zelDoZombieReactors(mark);
  // Written last, so while the reactors are being marked this object still reports its old state.
  zelMarkedForDeletionIs(mark);
}

// ---------------------------------------------------------------- configuration

OspfMaxLsaSm::InstanceConfigPtr OspfMaxLsaSm::instanceConfig() const {
  return instanceConfig_ ? instanceConfig_->notifier() : nullptr;
}
void OspfMaxLsaSm::instanceConfigIs(InstanceConfigPtr const& config) {
  followSlot(this, instanceConfig_, config, [&] { return newInstanceConfig(config); });
}
OspfMaxLsaSm::InstanceConfigPtr OspfMaxLsaSm::instanceConfigDel() {
  InstanceConfigPtr held = instanceConfig();
  instanceConfigIs(nullptr);
  return held;
}
Zel::Ptr<OspfMaxLsaSm::ZelInstanceConfig> OspfMaxLsaSm::newInstanceConfig(InstanceConfigPtr const& config) {
  instanceConfig_ = new ZelInstanceConfig(config, this);
  return instanceConfig_;
}

// ---------------------------------------------------------------- status entry

OspfMaxLsaSm::InstanceStatusPtr OspfMaxLsaSm::instanceStatus() const {
  return instanceStatus_ ? instanceStatus_->notifier() : nullptr;
}

// Re-pointing the reactor replays its handlers on the new entry before the
// attach handler runs; detaching runs the attach handler while the retired
// reactor still points back here.
void OspfMaxLsaSm::instanceStatusIs(InstanceStatusPtr const& entry) {
  // The slot is emptied before handleInstanceStatus, which tests it to choose between attaching
  // and detaching; on null it clears initialized_ and disarms both timers. The local pointer keeps
  // the retired reactor alive until its owner is cleared.
  if (!entry) {
    if (!instanceStatus_) return;
    Zel::Ptr<ZelInstanceStatus> r = instanceStatus_;
    instanceStatus_ = nullptr;
    r->zelDoZombieReactors(true);
    handleInstanceStatus();
    r->ownerIs(nullptr);
    return;
  }
  if (!instanceStatus_) {
    newInstanceStatus(entry);
  } else if (instanceStatus_->notifier() != entry) {
    instanceStatus_->notifierIs(entry);
  } else {
    // The same entry again must not rerun the decision: with a maximum of 100, a threshold of 75
    // and a count of 80, the warning would be logged a second time.
    return;
  }
  // A replayed handler may have detached the entry again.
  if (instanceStatus_) instanceStatus_->zelDoZombieReactors(zelMarkedForDeletion());
  // If a replayed handler did detach the entry, the slot is null here and this call takes the
  // detach path, leaving the timers disarmed.
  handleInstanceStatus();
}
OspfMaxLsaSm::InstanceStatusPtr OspfMaxLsaSm::instanceStatusDel() {
  // Fetched first, because the getter goes through the reactor that the next call removes.
  InstanceStatusPtr held = instanceStatus();
  instanceStatusIs(nullptr);
  return held;
}
Zel::Ptr<OspfMaxLsaSm::ZelInstanceStatus> OspfMaxLsaSm::newInstanceStatus(InstanceStatusPtr const& entry) {
  instanceStatus_ = new ZelInstanceStatus(entry, this);
  return instanceStatus_;
}

// ---------------------------------------------------------------- timers

Zel::Ptr<Zel::Clock const> OspfMaxLsaSm::ignoreTime() const { return ignoreTime_ ? ignoreTime_->notifier() : nullptr; }
void OspfMaxLsaSm::ignoreTimeIs(Zel::Ptr<Zel::Clock const> const& clock) {
  followSlot(this, ignoreTime_, clock, [&] { return newIgnoreTime(clock); });
}
Zel::Ptr<OspfMaxLsaSm::ZelIgnoreTime> OspfMaxLsaSm::newIgnoreTime(Zel::Ptr<Zel::Clock const> const& clock) {
  ignoreTime_ = new ZelIgnoreTime(clock, this);
  return ignoreTime_;
}

Zel::Ptr<Zel::Clock const> OspfMaxLsaSm::ignoreReset() const {
  return ignoreReset_ ? ignoreReset_->notifier() : nullptr;
}
void OspfMaxLsaSm::ignoreResetIs(Zel::Ptr<Zel::Clock const> const& clock) {
  followSlot(this, ignoreReset_, clock, [&] { return newIgnoreReset(clock); });
}
Zel::Ptr<OspfMaxLsaSm::ZelIgnoreReset> OspfMaxLsaSm::newIgnoreReset(Zel::Ptr<Zel::Clock const> const& clock) {
  ignoreReset_ = new ZelIgnoreReset(clock, this);
  return ignoreReset_;
}

// A missing reactor reads as infinity, the same as a disarmed timer, so callers need no separate
// check.
double OspfMaxLsaSm::ignoreTimeMin() const { return ignoreTime_ ? ignoreTime_->timeMin() : Zel::kInfinity; }
double OspfMaxLsaSm::ignoreResetMin() const { return ignoreReset_ ? ignoreReset_->timeMin() : Zel::kInfinity; }
// Takes a point in time, not a delay: a 5-minute hold-down starting at 1000 is armed at 1300.
// Infinity disarms, as for a permanent hold-down.
void OspfMaxLsaSm::ignoreTimeArm(double t) {
  if (ignoreTime_) ignoreTime_->timeMinIs(t);
}
// Armed when a hold-down ends and disarmed when the next one starts. With a reset time of 10
// minutes and an end at 1300 it is armed at 1900; a new hold-down before then keeps the count and
// adds to it.
void OspfMaxLsaSm::ignoreResetArm(double t) {
  if (ignoreReset_) ignoreReset_->timeMinIs(t);
}

}  // namespace Korvel
