// The shared reactor base and the keyed collection of child reactors that
// every owner in the plug-in keeps: what a reactor hears while it is built,
// re-pointed, retired and removed.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "base/Reactor.h"
#include "types/Entities.h"

namespace {

using Routing::Ospf::InstanceConfig;

struct Owner {
  std::vector<std::string> log;
  bool marked = false;
  int built = 0;
  bool zelMarkedForDeletion() const { return marked; }
};

template <Korvel::RetireSwitch kSwitch>
struct Watch : Korvel::Reactor<InstanceConfig::NotifieeConst, Owner, kSwitch> {
  using Reactor = Korvel::Reactor<InstanceConfig::NotifieeConst, Owner, kSwitch>;
  Watch(Zel::Ptr<InstanceConfig const> const& e, Owner* o) : Reactor(o) {
    this->notifierIs(e);
    this->isRegisteredNotifieeIs(true);
  }
  using Reactor::live;
  U32 fwkKey() const { return this->notifier() ? this->notifier()->instance() : 0; }
  void onEnable() override {
    if (Owner* o = this->live()) o->log.push_back("enable " + std::to_string(this->notifier()->enable()));
  }
  // A deletion hook: it must still reach the owner when a removal retires it.
  void zelDoZombieReactors(bool mark) override {
    if (mark != this->zelMarkedForDeletion() && this->owner())
      this->owner()->log.push_back(mark ? "retired" : "revived");
    Reactor::zelDoZombieReactors(mark);
  }
};
using W = Watch<Korvel::RetireSwitch::withNotifier>;

struct Coll {
  Owner owner;
  Korvel::ReactorColl<U32, W> coll;
  void is(Zel::Ptr<InstanceConfig const> const& e) {
    coll.follow(&owner, e->instance(), e, [&] {
      ++owner.built;
      return coll.added(new W(e, &owner), true);
    });
  }
};

TEST(ReactorCollTest, FollowBuildsOnceRepointsAndTakesTheOwnersMark) {
  Coll c;
  auto first = InstanceConfig::InstanceConfigIs(7);
  c.is(first);
  c.is(first);  // the same entity: nothing
  EXPECT_EQ(c.owner.built, 1);
  EXPECT_EQ(c.coll.followed(7), first);
  EXPECT_EQ(c.coll.followed(8), nullptr);

  // Another entity under the same key re-points the one reactor.
  auto second = InstanceConfig::InstanceConfigIs(7);
  c.is(second);
  EXPECT_EQ(c.owner.built, 1);
  EXPECT_EQ(c.coll.followed(7), second);
  first->enableIs(true);
  second->enableIs(true);
  EXPECT_EQ(c.owner.log, (std::vector<std::string>{"enable 1"}));

  // A retired owner's re-pointing retires the reactor: it hears nothing more.
  c.owner.marked = true;
  c.is(InstanceConfig::InstanceConfigIs(7));
  EXPECT_EQ(c.owner.log, (std::vector<std::string>{"enable 1", "retired"}));
  EXPECT_FALSE(c.coll.at(7)->hasNotificationActive());
}

TEST(ReactorCollTest, RetireRunsTheHookWhileTheOwnerIsReachableThenDetachesAndSilences) {
  Coll c;
  auto a = InstanceConfig::InstanceConfigIs(1), b = InstanceConfig::InstanceConfigIs(2);
  c.is(a);
  c.is(b);
  Zel::Ptr<W> held = c.coll.at(1);
  EXPECT_EQ(c.coll.retire(1), a);
  EXPECT_EQ(c.coll.retire(1), nullptr);  // already gone
  EXPECT_EQ(c.owner.log, (std::vector<std::string>{"retired"}));
  EXPECT_EQ(held->owner(), nullptr);
  EXPECT_FALSE(held->hasNotificationActive());
  EXPECT_EQ(held->notifier(), a);  // what it followed stays readable

  // Re-synchronising retires exactly the reactors the input no longer has.
  c.is(InstanceConfig::InstanceConfigIs(3));
  c.coll.retireWhere([](U32 id) { return id == 3; });
  EXPECT_EQ(c.coll.keys(), (std::vector<U32>{2}));
  c.coll.retireAll();
  EXPECT_EQ(c.coll.size(), 0u);
  EXPECT_EQ(c.owner.log, (std::vector<std::string>{"retired", "retired", "retired"}));

  // A reactor that names its owner otherwise is detached by the caller's step.
  Korvel::ReactorColl<U32, W> other;
  int detached = 0;
  other.added(new W(a, nullptr), true);
  other.retireAll([&](W&) { ++detached; });
  EXPECT_EQ(detached, 1);
}

TEST(ReactorCollTest, SingleSlotBuildsRepointsAndDropsWhileTheOwnerIsReachable) {
  Owner o;
  Zel::Ptr<W> slot;
  auto is = [&](Zel::Ptr<InstanceConfig const> const& e) {
    Korvel::followSlot(&o, slot, e, [&] {
      ++o.built;
      slot = new W(e, &o);
      return slot;
    });
  };
  auto a = InstanceConfig::InstanceConfigIs(1), b = InstanceConfig::InstanceConfigIs(1);
  is(nullptr);  // nothing to drop
  is(a);
  is(a);
  EXPECT_EQ(o.built, 1);
  is(b);
  EXPECT_EQ(o.built, 1);
  EXPECT_EQ(slot->notifier(), b);

  Zel::Ptr<W> held = slot;
  is(nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(held->owner(), nullptr);
  EXPECT_EQ(o.log, (std::vector<std::string>{"retired"}));

  // Built while the owner is retired, the reactor starts retired.
  o.marked = true;
  is(a);
  EXPECT_TRUE(slot->zelMarkedForDeletion());
  a->enableIs(true);
  EXPECT_EQ(o.log, (std::vector<std::string>{"retired", "retired"}));
}

// The one difference the reactor bases keep: whether retiring a reactor that
// follows nothing switches its notifications.
TEST(ReactorCollTest, RetireSwitchOfAReactorThatFollowsNothing) {
  Owner o;
  Zel::Ptr<W> keeps = new W(nullptr, &o);
  Zel::Ptr<Watch<Korvel::RetireSwitch::always>> switches = new Watch<Korvel::RetireSwitch::always>(nullptr, &o);
  keeps->hasNotificationActiveIs(true);
  switches->hasNotificationActiveIs(true);
  keeps->zelDoZombieReactors(true);
  switches->zelDoZombieReactors(true);
  EXPECT_TRUE(keeps->hasNotificationActive());
  EXPECT_FALSE(switches->hasNotificationActive());
  EXPECT_EQ(keeps->live(), nullptr);

  // Followed, both switch with the mark.
  auto e = InstanceConfig::InstanceConfigIs(3);
  keeps->notifierIs(e);
  keeps->zelDoZombieReactors(false);
  EXPECT_TRUE(keeps->hasNotificationActive());
  keeps->zelDoZombieReactors(true);
  EXPECT_FALSE(keeps->hasNotificationActive());
}

}  // namespace
