// What every reactor of the configuration state machine shares: the plain
// back reference to its owner and the retire hook of a reactor that has no
// deletion handler.
#pragma once
#include "config/OspfConfigSm.h"
#include "base/Trace.h"

namespace Korvel {

template <class Base>
class SmReactor : public Base {
 public:
  OspfConfigSm* ospfConfigSm() const { return ospfConfigSm_; }
  void ospfConfigSmIs(OspfConfigSm* owner) { ospfConfigSm_ = owner; }

  // Retiring only silences the reactor; nothing of the system runs.
  void zelDoZombieReactors(bool mark) override {
    if (mark == this->zelMarkedForDeletion()) return;
    if (this->notifierBase()) this->hasNotificationActiveIs(!mark);
    this->zelMarkedForDeletionIs(mark);
  }

 protected:
  explicit SmReactor(OspfConfigSm* owner) : ospfConfigSm_(owner) {}
  ~SmReactor() override { SmReactor::zelDoZombieReactors(true); }

 private:
  OspfConfigSm* ospfConfigSm_;
};

// Removes a reactor from its owner: retired, detached, silenced.
template <class R>
void retireReactor(Zel::Ptr<R> const& r) {
  r->zelDoZombieReactors(true);
  r->ospfConfigSmIs(nullptr);
  r->hasNotificationActiveIs(false);
}

// The generated setter of a single input: the same entity changes nothing,
// another one re-points the reactor, null drops it; a missing reactor is
// built unbound, installed, and only then bound, so that its handlers run
// with the reactor in place.
template <class R, class E, class Make>
void singleInputIs(OspfConfigSm* owner, Zel::Ptr<R>& slot, Zel::Ptr<E> const& entity, Make const& make) {
  if (slot) {
    if (slot->notifier() == entity) return;
    if (entity) {
      slot->notifierIs(entity);
      slot->zelDoZombieReactors(owner->zelMarkedForDeletion());
      return;
    }
    Zel::Ptr<R> old = slot;
    slot = nullptr;
    old->zelDoZombieReactors(true);
    old->ospfConfigSmIs(nullptr);
    return;
  }
  if (!entity) return;
  slot = make();
  slot->notifierIs(entity);
  slot->zelDoZombieReactors(owner->zelMarkedForDeletion());
}

template <class R>
auto singleInputDel(Zel::Ptr<R>& slot) -> decltype(slot->notifier()) {
  if (!slot) return nullptr;
  Zel::Ptr<R> old = slot;
  slot = nullptr;
  retireReactor(old);
  return old->notifier();
}

}  // namespace Korvel
