/*
 * Passes changes of the configuration, the status entry and the two timers' clocks to the state
 * machine's handlers. The reactors decide nothing themselves: each notification goes through
 * live() to a handler, which reads the current values. Binding to another non-null entity or clock
 * replays the handlers as if everything had changed, while binding to null or to the same one
 * calls none.
 */
#include "maxlsa/OspfMaxLsaSmReactors.h"

namespace Korvel {

// Every constructor binds and registers without replaying: the state
// machine decides itself when its handlers first run.

OspfMaxLsaSm::ZelInstanceConfig::ZelInstanceConfig(InstanceConfigPtr const& config, OspfMaxLsaSm* sm) {
  ownerIs(sm);
  // The qualified call reaches the base class and not the override below, which is what keeps
  // construction free of a replay.
  NotifieeConst::notifierIs(config);
  isRegisteredNotifieeIs(true);
}
// A replay tests the retire mark again before each step, since a handler may
// retire the reactor.
void OspfMaxLsaSm::ZelInstanceConfig::notifierIs(InstanceConfigPtr const& config) {
  bool other = config != notifier();
  NotifieeConst::notifierIs(config);
  if (!other || !config) return;
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsa();
  if (OspfMaxLsaSm* sm = live()) sm->handleEnable();
}
void OspfMaxLsaSm::ZelInstanceConfig::onEnable() {
  if (OspfMaxLsaSm* sm = live()) sm->handleEnable();
}
void OspfMaxLsaSm::ZelInstanceConfig::onMaxLsa() {
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsa();
}
void OspfMaxLsaSm::ZelInstanceConfig::onMaxLsaWarningOnly() {
  // The warning-only flag shares the limit's handler, so changing either one has the same effect.
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsa();
}

OspfMaxLsaSm::ZelInstanceStatus::ZelInstanceStatus(InstanceStatusPtr const& entry, OspfMaxLsaSm* sm) {
  ownerIs(sm);
  NotifieeConst::notifierIs(entry);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSm::ZelInstanceStatus::notifierIs(Zel::Ptr<Routing::Ospf::InstanceStatus const> const& entry) {
  // The base is named because the comparison needs the const view of the entry.
  bool other = entry != NotifieeConst::notifier();
  NotifieeConst::notifierIs(entry);
  if (!other || !entry) return;
  if (OspfMaxLsaSm* sm = live()) sm->handleNumLsa();
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsaIgnoring();
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsaIgnoreTimeEnd();
}
void OspfMaxLsaSm::ZelInstanceStatus::onNumLsa() {
  if (OspfMaxLsaSm* sm = live()) sm->handleNumLsa();
}
void OspfMaxLsaSm::ZelInstanceStatus::onMaxLsaIgnoring() {
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsaIgnoring();
}
void OspfMaxLsaSm::ZelInstanceStatus::onMaxLsaIgnoreTimeEnd() {
  if (OspfMaxLsaSm* sm = live()) sm->handleMaxLsaIgnoreTimeEnd();
}

OspfMaxLsaSm::ZelIgnoreTime::ZelIgnoreTime(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm) {
  ownerIs(sm);
  TimerNotifiee::notifierIs(clock);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSm::ZelIgnoreTime::notifierIs(Zel::Ptr<Zel::Clock const> const& clock) {
  bool other = clock != notifier();
  TimerNotifiee::notifierIs(clock);
  if (!other || !clock) return;
  // Runs on a change of clock too, not only on an expiry, so handleIgnoreTime must not take its
  // call as proof that the timer fired.
  if (OspfMaxLsaSm* sm = live()) sm->handleIgnoreTime();
}
void OspfMaxLsaSm::ZelIgnoreTime::onTime() {
  if (OspfMaxLsaSm* sm = live()) sm->handleIgnoreTime();
}

OspfMaxLsaSm::ZelIgnoreReset::ZelIgnoreReset(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm) {
  ownerIs(sm);
  TimerNotifiee::notifierIs(clock);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSm::ZelIgnoreReset::notifierIs(Zel::Ptr<Zel::Clock const> const& clock) {
  bool other = clock != notifier();
  TimerNotifiee::notifierIs(clock);
  if (!other || !clock) return;
  // As with the hold-down timer, a new clock alone already calls the handler.
  if (OspfMaxLsaSm* sm = live()) sm->handleIgnoreReset();
}
void OspfMaxLsaSm::ZelIgnoreReset::onTime() {
  if (OspfMaxLsaSm* sm = live()) sm->handleIgnoreReset();
}

}  // namespace Korvel
