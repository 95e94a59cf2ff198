// The max-LSA tracker the root builds: which instances it counts as
// reachable, the status entries and state machines it keeps for them, and
// what its release leaves behind.
#include "RootWorld.h"
#include "config/OspfConfigSm.h"
#include "instance/InstanceConfig.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "maxlsa/OspfMaxLsaSmCreatorReactors.h"

using korveltest::RootFixture;
using korveltest::World;

namespace {

char const* const kEnable = "void Korvel::OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::handleEnable()";

// Records each change of the status collection together with whether the
// tracker held a state machine for that instance at that moment.
struct StatusOrder : Routing::Ospf::Status::NotifieeConst {
  std::vector<std::string> seen;
  Korvel::Root* root = nullptr;
  void onInstanceStatus(U32 id) override {
    auto t = root->ospfMaxLsaSmCreator();
    bool sm = t && t->maxLsaSm(id);
    seen.push_back(std::string(notifier()->instanceStatus(id) ? "add " : "del ") + std::to_string(id) +
                   (sm ? " sm" : " no-sm"));
  }
};

class RootTrackerTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    order = new StatusOrder();
    order->root = root.ptr();
    order->notifierIs(world.status);
    order->isRegisteredNotifieeIs(true);
  }
  void TearDown() override {
    order->isRegisteredNotifieeIs(false);
    order->notifierIs(nullptr);
    RootFixture::TearDown();
  }
  Korvel::OspfMaxLsaSmCreator& tracker() { return *root->ospfMaxLsaSmCreator(); }
  bool ready(U32 id) { return world.status->instanceStatus(id) && tracker().maxLsaSm(id); }
  Zel::Ptr<Ip::VrfVumRelayStatusLocal> relay(char const* vrf, bool enabled, U32 gen = 0) {
    auto r = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName(vrf));
    r->enabledIs(enabled);
    r->genCountIs(gen);
    world.allVrfVumStatusLocal->vrfIs(r);
    return r;
  }
  // The tracker's own level-7 decisions, in order (the configuration state
  // machine traces its default-VRF instances with the same words).
  std::vector<std::string> decisions() const {
    std::vector<std::string> out;
    for (auto const& r : traces)
      if (r.level == 7 &&
          (r.text.rfind(kEnable, 0) == 0 || (r.text.rfind("Instance ", 0) == 0 && fromTracker(r))))
        out.push_back(r.text);
    return out;
  }
  // The record follows the tracker's mirror entry trace.
  bool fromTracker(Zel::TraceRecord const& r) const {
    std::string const entry = "void Korvel::OspfMaxLsaSmCreator::ZelMirrorConfig::handleNew() for ";
    std::string last;
    for (auto const& t : traces) {
      if (&t == &r) break;
      if (t.level == 8 && t.text.find("::ZelMirrorConfig::handleNew() for ") != std::string::npos) last = t.text;
    }
    return last.rfind(entry, 0) == 0;
  }

  Zel::Ptr<StatusOrder> order;
};

TEST_F(RootTrackerTest, DefaultVrfInstanceGetsItsStatusEntryBeforeItsStateMachine) {
  world.mountAll(*root);
  traces.clear();
  World::instance(*world.config, 1);
  EXPECT_EQ(decisions(), std::vector<std::string>{"Instance 1 in default VRF "});
  EXPECT_EQ(order->seen, std::vector<std::string>{"add 1 no-sm"});
  ASSERT_TRUE(ready(1));
  // The state machine took the entry in its own start-up.
  EXPECT_TRUE(tracker().maxLsaSm(1)->initialized());
  EXPECT_EQ(tracker().maxLsaSm(1)->instanceStatus(), world.status->instanceStatus(1));

  // Deleting the configuration entry removes the status entry first.
  world.config->instanceConfigDel(1);
  EXPECT_EQ(order->seen, (std::vector<std::string>{"add 1 no-sm", "del 1 sm"}));
  EXPECT_FALSE(tracker().maxLsaSm(1));
}

// A relay is decided when its reactor is built and at every new generation;
// a change of enabled alone waits for the next generation.
TEST_F(RootTrackerTest, RelayGenerationsDecideANonDefaultInstance) {
  World::instance(*world.config, 2, "red");
  world.mountAll(*root);
  EXPECT_FALSE(ready(2));
  EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName("red")), world.config->instanceConfig(2));

  traces.clear();
  auto red = relay("red", true);
  EXPECT_EQ(decisions(), std::vector<std::string>{std::string(kEnable) + " activating instance 2"});
  EXPECT_EQ(count(std::string(kEnable) + " change to 1 for red"), 1);
  ASSERT_TRUE(ready(2));
  auto firstSm = tracker().maxLsaSm(2);

  // A new generation of an enabled relay rebuilds entry and state machine.
  traces.clear();
  order->seen.clear();
  world.status->instanceStatus(2)->numLsaIs(5);
  red->genCountIs(1);
  EXPECT_EQ(decisions(), (std::vector<std::string>{std::string(kEnable) + " deactivating instance 2",
                                                   std::string(kEnable) + " reactivating instance 2"}));
  EXPECT_EQ(order->seen, (std::vector<std::string>{"del 2 sm", "add 2 no-sm"}));
  ASSERT_TRUE(ready(2));
  EXPECT_NE(tracker().maxLsaSm(2), firstSm);
  EXPECT_EQ(world.status->instanceStatus(2)->numLsa(), 0u);

  // Disabled without a new generation: nothing.
  traces.clear();
  red->enabledIs(false);
  EXPECT_TRUE(decisions().empty());
  EXPECT_TRUE(ready(2));
  red->genCountIs(2);
  EXPECT_EQ(decisions(), std::vector<std::string>{std::string(kEnable) + " deactivating instance 2"});
  EXPECT_FALSE(world.status->instanceStatus(2));
  EXPECT_FALSE(tracker().maxLsaSm(2));

  // A replacement entity under the same name is decided like a generation.
  traces.clear();
  relay("red", true);
  EXPECT_EQ(decisions(), std::vector<std::string>{std::string(kEnable) + " activating instance 2"});
  EXPECT_TRUE(ready(2));

  // Removing the relay entry only retires its reactor.
  traces.clear();
  world.allVrfVumStatusLocal->vrfDel(L3::VrfName("red"));
  EXPECT_TRUE(decisions().empty());
  EXPECT_TRUE(ready(2));
}

TEST_F(RootTrackerTest, DefaultRelayIsOnlyTraced) {
  World::instance(*world.config, 1);
  world.mountAll(*root);
  traces.clear();
  order->seen.clear();
  auto def = relay("default", false);
  def->genCountIs(3);
  EXPECT_EQ(decisions(), (std::vector<std::string>{std::string(kEnable) + " default VRF",
                                                   std::string(kEnable) + " default VRF"}));
  EXPECT_TRUE(order->seen.empty());
  EXPECT_TRUE(ready(1));
}

TEST_F(RootTrackerTest, LaterInstanceOfAVrfHoldsItsMapEntryUntilEitherGoes) {
  World::instance(*world.config, 3, "blue");
  World::instance(*world.config, 4, "blue");
  world.mountAll(*root);
  ASSERT_EQ(tracker().vrfNameToInstance(L3::VrfName("blue")), world.config->instanceConfig(4));
  relay("blue", true);
  EXPECT_FALSE(ready(3));
  EXPECT_TRUE(ready(4));
  // Removing the earlier one still removes the VRF's map entry.
  world.config->instanceConfigDel(3);
  EXPECT_FALSE(tracker().vrfNameToInstance(L3::VrfName("blue")));
  traces.clear();
  world.allVrfVumStatusLocal->vrf(L3::VrfName("blue"))->genCountIs(1);
  EXPECT_TRUE(decisions().empty());
  EXPECT_TRUE(ready(4));
}

// An edit of vrfName in place has no notification: removing the instance
// takes out the map entry it was filed under, not the entry of the edited
// name, which another instance may hold.
TEST_F(RootTrackerTest, AnInstanceEditedInPlaceLeavesTheMapEntryItWasFiledUnder) {
  World::instance(*world.config, 3, "blue");
  World::instance(*world.config, 4, "green");
  relay("blue", true);
  relay("green", true);
  world.mountAll(*root);
  ASSERT_TRUE(ready(3));
  world.config->instanceConfig(3)->vrfNameIs(L3::VrfName("green"));
  world.config->instanceConfigDel(3);
  EXPECT_FALSE(tracker().vrfNameToInstance(L3::VrfName("blue")));
  EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName("green")), world.config->instanceConfig(4));
  // blue's generations bring nothing back; green's still rebuild instance 4.
  traces.clear();
  world.allVrfVumStatusLocal->vrf(L3::VrfName("blue"))->genCountIs(1);
  world.allVrfVumStatusLocal->vrf(L3::VrfName("green"))->genCountIs(1);
  EXPECT_EQ(decisions(), (std::vector<std::string>{std::string(kEnable) + " deactivating instance 4",
                                                   std::string(kEnable) + " reactivating instance 4"}));
  EXPECT_FALSE(world.status->instanceStatus(3));
  EXPECT_TRUE(ready(4));
}

TEST_F(RootTrackerTest, StatusEntriesReachTheStateMachineOfTheirInstanceOnly) {
  World::instance(*world.config, 1);
  world.mountAll(*root);
  auto sm = tracker().maxLsaSm(1);
  world.status->instanceStatusDel(1);
  EXPECT_FALSE(sm->initialized());
  EXPECT_FALSE(sm->instanceStatus());
  auto fresh = world.status->instanceStatusIs(1);
  EXPECT_TRUE(sm->initialized());
  EXPECT_EQ(sm->instanceStatus(), fresh);
  world.status->instanceStatusIs(8);  // no state machine for 8
  EXPECT_FALSE(tracker().maxLsaSm(8));
  EXPECT_EQ(sm->instanceStatus(), fresh);
}

TEST_F(RootTrackerTest, RequestHandlesWrapAfter65535) {
  world.mountAll(*root);
  EXPECT_EQ(tracker().nextRequestHandleInc(1), 1);
  EXPECT_EQ(tracker().nextRequestHandleInc(1), 2);
  tracker().nextRequestHandleIs(65535);
  EXPECT_EQ(tracker().nextRequestHandleInc(1), 0);
}

// Releasing the tracker takes the entries of its reachable instances with
// it; an entry it never made for a reachable instance stays.
TEST_F(RootTrackerTest, ReleasedTrackerLeavesNoEntryOfItsInstances) {
  World::instance(*world.config, 1);
  World::instance(*world.config, 2, "red");
  world.mountAll(*root);
  world.status->instanceStatusIs(9);
  ASSERT_TRUE(ready(1));
  Zel::Ptr<Korvel::OspfMaxLsaSmCreator> held = root->ospfMaxLsaSmCreatorDel();
  EXPECT_TRUE(world.status->instanceStatus(1));  // still held here: not released yet
  held = nullptr;
  EXPECT_FALSE(world.status->instanceStatus(1));
  EXPECT_TRUE(world.status->instanceStatus(9));
}

// A tracker the root let go of, still held elsewhere, hears nothing: a
// configuration state machine built again that files an instance under
// another VRF moves it in the root's tracker only, and letting go of the
// old one at last takes nothing from the root's.
TEST_F(RootTrackerTest, ATrackerTheRootLetGoOfDoesNotFollowARefiling) {
  relay("blue", true);
  auto ic = World::instance(*world.config, 1, "green");
  world.mountAll(*root);
  ASSERT_FALSE(ready(1));
  Zel::Ptr<Korvel::OspfMaxLsaSmCreator> held = root->ospfMaxLsaSmCreatorDel();
  root->handleInitialized();
  ic->vrfNameIs(L3::VrfName("blue"));
  root->routingHwStatusIs(Routing::Hardware::Status::StatusIs(Zel::Name("hw2")));
  ASSERT_TRUE(ready(1));
  EXPECT_FALSE(held->maxLsaSm(1));
  held = nullptr;
  EXPECT_TRUE(ready(1));
  EXPECT_EQ(tracker().maxLsaSm(1)->instanceStatus(), world.status->instanceStatus(1));
}

// Each root files in a book of its own: a second root built over the same
// inputs after an edit in place files the instance under the edited name
// for itself alone, and the first root's state machines, rebuilt or kept,
// go on running it where they filed it.
TEST_F(RootTrackerTest, TwoRootsNeverMoveEachOthersFilings) {
  relay("green", true);
  relay("blue", true);
  auto ic = World::instance(*world.config, 1, "green");
  world.mountAll(*root);
  auto vrfs = [](Korvel::Root& r) {
    auto c = r.ospfConfigSm()->instanceConfigReactor(1);
    auto t = r.ospfMaxLsaSmCreator()->instanceConfigReactor(1);
    return (c ? c->vrf().stringValue() : "none") + "/" + (t ? t->vrf().stringValue() : "none");
  };
  ASSERT_EQ(vrfs(*root), "green/green");
  ic->vrfNameIs(L3::VrfName("blue"));
  Zel::Ptr<Korvel::Root> other = Korvel::rootFactory(Zel::Name("other"));
  world.mountAll(*other);
  EXPECT_EQ(vrfs(*other), "blue/blue");
  EXPECT_EQ(vrfs(*root), "green/green");
  // The second root's tracker built again files where its own state machine
  // filed; the first root's, where the first root's did.
  other->ospfMaxLsaSmCreatorDel();
  other->handleInitialized();
  EXPECT_EQ(vrfs(*other), "blue/blue");
  EXPECT_EQ(vrfs(*root), "green/green");
  Korvel::ospfRoot = root;
  other = nullptr;
  root->ospfMaxLsaSmCreatorDel();
  root->handleInitialized();
  EXPECT_EQ(vrfs(*root), "green/green");
}

TEST_F(RootTrackerTest, NullArgumentsRaiseTheRangeException) {
  world.mountAll(*root);
  try {
    tracker().mirrorConfigIs(nullptr);
    FAIL() << "no exception";
  } catch (Zel::RangeException const& e) {
    EXPECT_STREQ(e.what(),
                 "null _mirrorConfig parameter to mutator for Korvel::OspfMaxLsaSmCreator::mirrorConfig not allowed\"");
  }
  EXPECT_THROW(tracker().vreEngineReadyIs(nullptr), Zel::RangeException);
  EXPECT_THROW(tracker().vrfNameToInstanceIs(nullptr), Zel::RangeException);
}

}  // namespace
