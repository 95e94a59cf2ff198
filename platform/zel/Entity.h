// Entities and the notifiees that follow them.
#pragma once
#include <typeinfo>
#include <functional>
#include <string>
#include <vector>
#include "zel/Name.h"
#include "zel/Ptr.h"

namespace Zel {

typedef int AttributeId;
class ActivityConfig;
class Entity;
class NotifieeBase;
struct TypeInfo;

// The walk over a notifiee list that every generated setter uses: it runs on
// a snapshot, skips notifiees that left the list or switched delivery off,
// queues the call where the notifiee is bound to an activity, and contains a
// callback that throws.
void notifyAll(Entity const* e, AttributeId id, std::function<void(NotifieeBase*)> const& fn);

class Entity : public PtrInterface {
 public:
  explicit Entity(Name name = Name()) : name_(std::move(name)) {}
  ~Entity() override;
  Name name() const { return name_; }
  TypeInfo const* fwkType() const override { return nullptr; }
  // The name of the attribute with that id, or "" for an unknown id.
  virtual std::string attributeString(AttributeId id) const;
  U32 changeCount() const { return changeCount_; }
  void zeroReferencesIs(bool) override;

  // Notifiee bookkeeping.
  std::vector<NotifieeBase*> const& notifiees() const { return notifiees_; }
  void notifieeAdd(NotifieeBase* n) const;
  void notifieeDel(NotifieeBase* n) const;

 protected:
  void changeCountInc() { ++changeCount_; }
  void notify(AttributeId id, std::function<void(NotifieeBase*)> const& fn) const {
    if (!notifiees_.empty()) notifyAll(this, id, fn);
  }

 private:
  friend void notifyAll(Entity const*, AttributeId, std::function<void(NotifieeBase*)> const&);
  Name name_;
  U32 changeCount_ = 0;
  mutable std::vector<NotifieeBase*> notifiees_;
};

// Base of every reactor. Delivery is on by default; hasNotificationActiveIs
// switches it without touching the registration.
class NotifieeBase : public PtrInterface {
 public:
  NotifieeBase();
  NotifieeBase(NotifieeBase const&) = delete;
  NotifieeBase& operator=(NotifieeBase const&) = delete;
  ~NotifieeBase() override;

  // Binds to an entity (null unbinds), keeping the registration state.
  void notifierBaseIs(Ptr<Entity const> const& e);
  Ptr<Entity const> const& notifierBase() const { return notifier_; }
  Name name() const { return notifier_ ? notifier_->name() : Name(); }
  // The notifier as a T, or null when it is none. Reactors read their
  // notifier on every notification; the cast is made once per notifier.
  template <class T>
  Ptr<T const> notifierAs() const {
    if (castFor_ != notifier_.ptr() || castType_ != &typeid(T)) {
      castFor_ = notifier_.ptr();
      castType_ = &typeid(T);
      cast_ = dynamic_cast<T const*>(castFor_);
    }
    return Ptr<T const>(static_cast<T const*>(cast_));
  }

  virtual void isRegisteredNotifieeIs(bool r);
  bool isRegisteredNotifiee() const { return registered_; }
  virtual void hasNotificationActiveIs(bool a) { active_ = a; }
  bool hasNotificationActive() const { return active_; }

  virtual void zelFwkActivityIs(Ptr<ActivityConfig> const& a);
  Ptr<ActivityConfig> zelFwkActivity() const;

  // Framework hooks.
  virtual void onNotificationException(AttributeId id);
  virtual void onZeroReferences() {}
  virtual void handleNotification(ActivityConfig*) {}
  virtual void zelDoZombieReactors(bool mark) { zelMarkedForDeletionIs(mark); }

  static bool isLive(NotifieeBase const* n);

 private:
  Ptr<Entity const> notifier_;
  // The last notifierAs() cast; the notifier_ reference keeps its object
  // alive, so an equal pointer is the same object.
  mutable Entity const* castFor_ = nullptr;
  mutable std::type_info const* castType_ = nullptr;
  mutable void const* cast_ = nullptr;
  Ptr<ActivityConfig> activity_;
  bool registered_ = false;
  bool active_ = true;
};

// Text of the exception that the current onNotificationException call
// contains (empty outside such a call).
std::string const& currentNotificationException();

}  // namespace Zel
