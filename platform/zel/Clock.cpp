/*
 * Keeps simulated time and fires timers against it. Each timer enters the process-wide clock's
 * list when constructed and leaves it when destroyed, so the clock can hold plain pointers. Arming
 * stamps a timer with a rising sequence number, which advancing uses to order timers due at the
 * same time.
 */
#include "zel/Clock.h"
#include <algorithm>

namespace Zel {

ActivityManager* activityManager() {
  static ActivityManager* m = new ActivityManager();
  return m;
}

TimerNotifiee::TimerNotifiee() { activityManager()->clock()->timers_.push_back(this); }
TimerNotifiee::~TimerNotifiee() {
  auto& v = activityManager()->clock()->timers_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TimerNotifiee::notifierIs(Ptr<Clock const> const& c) { notifierBaseIs(c); }
Ptr<Clock const> TimerNotifiee::notifier() const { return ptrCast<Clock const>(notifierBase()); }

void TimerNotifiee::timeMinIs(double t) {
  timeMin_ = t;
  fired_ = false;
  armSeq_ = ++activityManager()->clock()->seq_;
}

double Clock::nextTimer() const {
  double best = kInfinity;
  for (TimerNotifiee* t : timers_)
    if (!t->fired_ && t->timeMin_ < best && t->hasNotificationActive()) best = t->timeMin_;
  return best;
}

void Clock::advanceTo(double target) {
  if (target < now_) target = now_;
  for (;;) {
    // The earliest due timer; among equal times, the one armed first.
    TimerNotifiee* next = nullptr;
    // The list is scanned afresh for each firing, because a callback may arm, create or destroy
    // timers.
    for (TimerNotifiee* t : timers_) {
      if (t->fired_ || t->timeMin_ > target || t->timeMin_ == kInfinity) continue;
      if (!t->hasNotificationActive() || t->zelMarkedForDeletion()) continue;
      if (!next || t->timeMin_ < next->timeMin_ ||
          (t->timeMin_ == next->timeMin_ && t->armSeq_ < next->armSeq_))
        next = t;
    }
    if (!next) break;
    // Advancing from 4 to 10 with timers at 2 and 7 fires the first at 4, the second at 7, and
    // ends at 10.
    if (next->timeMin_ > now_) now_ = next->timeMin_;
    // Set before the callback, so that a timer which rearms itself in onTime() stays armed.
    next->fired_ = true;
    Ptr<NotifieeBase> keep(next->references() ? next : nullptr);
    next->onTime();
  }
  now_ = target;
}

}  // namespace Zel
