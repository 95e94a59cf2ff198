// What every plug-in reactor shares: the plain back reference to the object
// that owns it, the owner while a notification may still run a handler, and
// the retire hook of a reactor that has no deletion handler of its own.
#pragma once
#include <type_traits>
#include "zel/Zel.h"

namespace Korvel {

// Whether retiring switches the notifications of a reactor that follows
// nothing at the moment. The state machine's and the instance's reactors
// leave such a reactor's switch alone; the max-LSA side switches it anyway,
// so that a later re-pointing finds it already silenced.
enum class RetireSwitch { withNotifier, always };

template <class Base, class Owner, RetireSwitch kSwitch = RetireSwitch::withNotifier>
class Reactor : public Base {
 public:
  Owner* owner() const { return owner_; }
  void ownerIs(Owner* owner) { owner_ = owner; }

  // Retiring only silences the reactor; nothing of the system runs.
  void zelDoZombieReactors(bool mark) override {
    if (mark == this->zelMarkedForDeletion()) return;
    if (kSwitch == RetireSwitch::always || this->notifierBase()) this->hasNotificationActiveIs(!mark);
    this->zelMarkedForDeletionIs(mark);
  }

 protected:
  explicit Reactor(Owner* owner = nullptr) : owner_(owner) {}
  // The plain binding of a reactor that replays nothing when built.
  Reactor(Owner* owner, Zel::Ptr<Zel::Entity const> const& followed) : owner_(owner) {
    this->notifierBaseIs(followed);
    this->isRegisteredNotifieeIs(true);
  }
  ~Reactor() override { Reactor::zelDoZombieReactors(true); }

  // The owner, when a notification may run its handler: null while retired
  // or detached.
  Owner* live() const { return this->zelMarkedForDeletion() ? nullptr : owner_; }

 private:
  Owner* owner_;
};

// Cuts a removed reactor loose from its owner.
struct DetachOwner {
  template <class R>
  void operator()(R& r) const {
    r.ownerIs(nullptr);
  }
};

// Removes a reactor from its owner: retired, detached, silenced.
template <class R, class Detach = DetachOwner>
void retireReactor(Zel::Ptr<R> const& r, Detach const& detach = Detach()) {
  r->zelDoZombieReactors(true);
  detach(*r);
  r->hasNotificationActiveIs(false);
}

// The setter of an owner's single reactor: the same entity changes nothing;
// null drops the reactor, retired while it still reaches the owner, then cut
// loose; another entity re-points it; a missing one is built, installed in
// `slot` and bound by `make`, which returns it. The reactor then takes the
// owner's retire mark as it is once the handlers have run.
template <class O, class R, class E, class Make>
void followSlot(O const* owner, Zel::Ptr<R>& slot, E const& e, Make const& make) {
  if (slot && slot->notifier() == e) return;
  if (!e) {
    Zel::Ptr<R> old = slot;
    slot = nullptr;
    if (old) {
      old->zelDoZombieReactors(true);
      old->ownerIs(nullptr);
    }
    return;
  }
  if (slot) {
    slot->notifierIs(e);
    if (slot) slot->zelDoZombieReactors(owner->zelMarkedForDeletion());
    return;
  }
  Zel::Ptr<R> built = make();
  built->zelDoZombieReactors(owner->zelMarkedForDeletion());
}

// An owner's collection of child reactors by key, each following one entity;
// the owner's `xIs`/`newX`/`xDel`/`xDelAll`/`x` members are one call each.
template <class K, class R>
class ReactorColl : public Zel::HashMap<K, Zel::Ptr<R>> {
 public:
  // The entity the reactor under `key` follows, or null.
  auto followed(K const& key) const {
    Zel::Ptr<R> r = this->at(key);
    using Followed = std::decay_t<decltype(r->notifier())>;
    return r ? Followed(r->notifier()) : Followed();
  }

  // Puts a freshly built reactor in under its own key.
  Zel::Ptr<R> added(Zel::Ptr<R> const& r, bool active) {
    r->hasNotificationActiveIs(active);
    this->insert(r->fwkKey(), r);
    return r;
  }

  // A missing reactor is built by `make` (which puts it in); the same entity
  // changes nothing; another one re-points the reactor. The reactor then
  // takes the owner's retire mark as it is once the handlers have run.
  template <class O, class E, class Make>
  void follow(O const* owner, K const& key, E const& e, Make const& make) {
    Zel::Ptr<R> r = this->at(key);
    if (!r) r = make();
    else if (r->notifier() == e) return;
    else r->notifierIs(e);
    r->zelDoZombieReactors(owner->zelMarkedForDeletion());
  }

  // Takes the reactor out first, then retires it; returns what it followed.
  template <class Detach = DetachOwner>
  auto retire(K const& key, Detach const& detach = Detach()) {
    Zel::Ptr<R> r = this->erase(key);
    using Followed = std::decay_t<decltype(r->notifier())>;
    if (!r) return Followed();
    Followed followed = r->notifier();
    retireReactor(r, detach);
    return followed;
  }

  // The second half of a full re-synchronisation with the owner's input:
  // every held reactor whose key the input no longer has is retired.
  template <class Gone>
  void retireWhere(Gone const& gone) {
    for (auto it = this->iterator(); it; ++it)
      if (gone(it.key())) retire(it.key());
  }

  template <class Detach = DetachOwner>
  void retireAll(Detach const& detach = Detach()) {
    for (auto it = this->iterator(); it; ++it) retire(it.key(), detach);
  }
};

}  // namespace Korvel
