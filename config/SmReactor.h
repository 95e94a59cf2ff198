// The configuration state machine's reactors: the shared reactor base with
// the state machine as owner. The owner keeps the name its reactors' handlers
// use for it.
#pragma once
#include "base/Reactor.h"
#include "base/Trace.h"
#include "config/OspfConfigSm.h"

namespace Korvel {

template <class Base>
class SmReactor : public Reactor<Base, OspfConfigSm> {
 public:
  OspfConfigSm* ospfConfigSm() const { return this->owner(); }
  void ospfConfigSmIs(OspfConfigSm* owner) { this->ownerIs(owner); }

 protected:
  using Reactor<Base, OspfConfigSm>::Reactor;
};

// The generated setter of a single input: the same entity changes nothing,
// another one re-points the reactor, null drops it; a missing reactor is
// built unbound, installed, and only then bound, so that its handlers run
// with the reactor in place.
template <class R, class E, class Make>
void singleInputIs(OspfConfigSm* owner, Zel::Ptr<R>& slot, Zel::Ptr<E> const& entity, Make const& make) {
  followSlot(owner, slot, entity, [&] {
    slot = make();
    slot->notifierIs(entity);
    return slot;
  });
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
