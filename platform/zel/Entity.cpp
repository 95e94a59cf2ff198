/*
 * Delivers entity changes to notifiees, either directly inside the setter or through an activity's
 * queue. A setter's notification walks the entity's notifiee list; unbound notifiees are called at
 * once, bound ones have the call queued until runActivities() drains it. Both routes end in the
 * same delivery step, which contains exceptions. Entities and queues hold plain notifiee pointers,
 * so each route checks a pointer before using it.
 */
#include "zel/Entity.h"
#include <algorithm>
#include <unordered_set>
#include "zel/Activity.h"
#include "zel/Exception.h"
#include "zel/Reflect.h"
#include "zel/Trace.h"

namespace Zel {

bool VFPtrInterface::enableThreadSafePointers = false;

[[noreturn]] void throwRangeException(std::string const& text) { throw RangeException(text); }
[[noreturn]] void throwNameInUseException(std::string const& text) { throw NameInUseException(text); }

namespace {
// Lets a queued delivery find out whether its notifiee still exists without touching it.
std::unordered_set<NotifieeBase const*>& liveNotifiees() {
  static std::unordered_set<NotifieeBase const*> s;
  return s;
}
std::string& exceptionText() {
  static std::string s;
  return s;
}
}  // namespace

std::string const& currentNotificationException() { return exceptionText(); }

static void deliver(NotifieeBase* n, AttributeId id, std::function<void(NotifieeBase*)> const& fn) {
  try {
    fn(n);
  } catch (std::exception const& e) {
    // The text is set only around the handler call, so handlers must read or copy it before they
    // return.
    exceptionText() = e.what();
    n->onNotificationException(id);
    exceptionText().clear();
  } catch (...) {
    exceptionText() = "unknown exception";
    n->onNotificationException(id);
    exceptionText().clear();
  }
}

void notifyAll(Entity const* e, AttributeId id, std::function<void(NotifieeBase*)> const& fn) {
  // Hold the entity while its notifiees run: a callback may drop the last
  // reference to it.
  Ptr<Entity const> hold(e);
  // With A, B and C listed, if A's callback removes B and adds D, then B is skipped, C is called,
  // and D waits for the next change.
  std::vector<NotifieeBase*> snapshot = e->notifiees_;
  for (NotifieeBase* n : snapshot) {
    auto const& now = e->notifiees_;
    // Must come before any use of n: a notifiee destroyed by an earlier callback has left the
    // list, and its pointer is dead.
    if (std::find(now.begin(), now.end(), n) == now.end()) continue;
    if (!n->hasNotificationActive()) continue;
    if (Ptr<ActivityConfig> a = n->zelFwkActivity()) {
      a->enqueue(n, id, fn);
      continue;
    }
    // Keeps a counted notifiee alive if its own callback drops the last outside reference; one
    // without references is not owned this way and gets no hold.
    Ptr<NotifieeBase> keep(n->references() ? n : nullptr);
    deliver(n, id, fn);
  }
}

Entity::~Entity() = default;

std::string Entity::attributeString(AttributeId id) const {
  if (TypeInfo const* t = fwkType())
    if (AttrInfo const* a = t->attrById(id)) return a->name;
  return "";
}

void Entity::zeroReferencesIs(bool z) {
  if (!z || notifiees_.empty()) return;
  notifyAll(this, -1, [](NotifieeBase* n) { n->onZeroReferences(); });
}

void Entity::notifieeAdd(NotifieeBase* n) const {
  // Adding twice keeps one entry, so a notifiee gets one call per change.
  if (std::find(notifiees_.begin(), notifiees_.end(), n) == notifiees_.end()) notifiees_.push_back(n);
}
void Entity::notifieeDel(NotifieeBase* n) const {
  notifiees_.erase(std::remove(notifiees_.begin(), notifiees_.end(), n), notifiees_.end());
}

NotifieeBase::NotifieeBase() { liveNotifiees().insert(this); }
NotifieeBase::~NotifieeBase() {
  liveNotifiees().erase(this);
  if (notifier_ && registered_) notifier_->notifieeDel(this);
}
bool NotifieeBase::isLive(NotifieeBase const* n) { return liveNotifiees().count(n) != 0; }

void NotifieeBase::notifierBaseIs(Ptr<Entity const> const& e) {
  if (e == notifier_) return;
  // Leaves the old entity before the assignment below, which may release the last reference to it.
  if (notifier_ && registered_) notifier_->notifieeDel(this);
  notifier_ = e;
  // The cached cast must go with the old reference: once released, its address could be reused by
  // another entity and pass for the same object.
  castFor_ = nullptr;
  castType_ = nullptr;
  cast_ = nullptr;
  if (notifier_ && registered_) notifier_->notifieeAdd(this);
}

void NotifieeBase::isRegisteredNotifieeIs(bool r) {
  // Switching registration keeps the binding; without an entity the flag is just remembered until
  // one is bound.
  if (r == registered_) return;
  registered_ = r;
  if (!notifier_) return;
  if (r) notifier_->notifieeAdd(this); else notifier_->notifieeDel(this);
}

void NotifieeBase::zelFwkActivityIs(Ptr<ActivityConfig> const& a) { activity_ = a; }
Ptr<ActivityConfig> NotifieeBase::zelFwkActivity() const { return activity_; }

void NotifieeBase::onNotificationException(AttributeId id) {
  // As at every trace point, the text is built only when someone reads it.
  static TraceFacility* const f = traceFacility("Zel");
  bool enabled = f->enabled(0);
  if (!enabled && !coverageStream_) return;
  traceHelper(f, "<unknown>",
              "exception in notification for attribute " + std::to_string(id) + ": " +
                  currentNotificationException(),
              0, enabled, "Zel", 0, "onNotificationException");
}

// Activities.

namespace {
std::vector<Ptr<ActivityConfig>>& busyActivities() {
  static std::vector<Ptr<ActivityConfig>> v;
  return v;
}
}  // namespace

void ActivityConfig::enqueue(NotifieeBase* n, AttributeId id, std::function<void(NotifieeBase*)> fn) {
  // Listed only when the queue goes from empty to filled. A callback may list its activity again
  // while it is draining; the running loop still delivers the new item, and the later visit finds
  // nothing and adds 0.
  if (queue_.empty()) busyActivities().push_back(this);
  queue_.push_back(Item{n, id, std::move(fn)});
}

size_t runActivities() {
  size_t done = 0;
  while (!busyActivities().empty()) {
    Ptr<ActivityConfig> a = busyActivities().front();
    busyActivities().erase(busyActivities().begin());
    done += a->runPending();
  }
  return done;
}

size_t ActivityConfig::runPending() {
  Ptr<ActivityConfig> hold(this);
  size_t done = 0;
  while (!queue_.empty()) {
    // Taken out of the queue before the call, because the callback may queue more.
    Item it = std::move(queue_.front());
    queue_.pop_front();
    // Liveness is tested first, since the pointer may be dead. Dropped deliveries are not counted.
    if (!NotifieeBase::isLive(it.n) || !it.n->hasNotificationActive()) continue;
    Ptr<NotifieeBase> keep(it.n->references() ? it.n : nullptr);
    it.n->handleNotification(this);
    deliver(it.n, it.id, it.fn);
    ++done;
  }
  return done;
}

Ptr<ActivitySm> zelActivitySmFor(Ptr<ActivityConfig> const& a) {
  if (!a) return nullptr;
  return new ActivitySm(a);
}

}  // namespace Zel
