// Activities: a notifiee bound to one gets its notifications queued and
// delivered when the activity loop runs, instead of inside the setter.
#pragma once
#include <deque>
#include <functional>
#include "zel/Entity.h"

namespace Zel {

class ActivityConfig : public PtrInterface {
 public:
  static Ptr<ActivityConfig> ActivityConfigIs() { return new ActivityConfig(); }
  void enqueue(NotifieeBase* n, AttributeId id, std::function<void(NotifieeBase*)> fn);
  // Delivers what is queued (and what those deliveries queue); returns the count.
  size_t runPending();
  size_t pending() const { return queue_.size(); }

 private:
  struct Item { NotifieeBase* n; AttributeId id; std::function<void(NotifieeBase*)> fn; };
  std::deque<Item> queue_;
};

// State machine of an activity, as reactors bound to one hold it.
class ActivitySm : public PtrInterface {
 public:
  explicit ActivitySm(Ptr<ActivityConfig> a) : activity_(std::move(a)) {}
  Ptr<ActivityConfig> const& activity() const { return activity_; }

 private:
  Ptr<ActivityConfig> activity_;
};
Ptr<ActivitySm> zelActivitySmFor(Ptr<ActivityConfig> const& a);

// Runs every activity that has queued deliveries until none is left.
size_t runActivities();

}  // namespace Zel
