// Simulated time. Nothing sleeps: the host or a test advances the clock and
// every timer that is due fires once, in time order.
#pragma once
#include <limits>
#include "zel/Entity.h"

namespace Zel {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

class Clock;

// A reactor on the clock: timeMinIs(t) arms it for the absolute time t,
// plus infinity disarms it; onTime() runs once when the clock reaches t.
class TimerNotifiee : public NotifieeBase {
 public:
  TimerNotifiee();
  ~TimerNotifiee() override;
  virtual void notifierIs(Ptr<Clock const> const& c);
  Ptr<Clock const> notifier() const;
  void timeMinIs(double t);
  double timeMin() const { return timeMin_; }
  virtual void onTime() {}

 private:
  friend class Clock;
  double timeMin_ = kInfinity;
  bool fired_ = false;
  U64 armSeq_ = 0;
};

class Clock : public Entity {
 public:
  Clock() : Entity(Name("clock")) {}
  double now() const { return now_; }
  // Advances to t (never backwards), firing the timers due on the way.
  void advanceTo(double t);
  // Fires timers already due without moving the clock.
  void fireDue() { advanceTo(now_); }
  double nextTimer() const;
  typedef TimerNotifiee NotifieeConst;

 private:
  friend class TimerNotifiee;
  std::vector<TimerNotifiee*> timers_;
  double now_ = 0;
  U64 seq_ = 0;
};

class ActivityManager {
 public:
  ActivityManager() : clock_(new Clock()) {}
  Clock* clock() { return clock_.ptr(); }
  Clock* operator->() { return clock_.ptr(); }

 private:
  Ptr<Clock> clock_;  // held for the process, so reactors may hold it too
};

ActivityManager* activityManager();
inline double now() { return activityManager()->clock()->now(); }

}  // namespace Zel
