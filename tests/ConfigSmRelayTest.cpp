// The per-VRF relay reactor: which instances it moves in and out of the
// engine, and what it does to the interface records of its VRF.
#include "ConfigSmWorld.h"

namespace korveltest {
namespace {

// Drives the relay reactor of an OspfConfigSm through its relay entities and checks the outcome in
// three places: the trace texts, the instance operations in the engine journal, and the state
// machine's own records. Each test sets up a start state and clears the traces before the step it
// examines; tests that compare operations empty the journal with takeOps() as well. Expected texts
// are these signatures plus a suffix and are compared whole, so a renamed handler breaks the
// positive checks and lets the negative ones pass unnoticed.
char const* const kEnable = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleEnable()";
char const* const kVrfIntf = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleVrfIntf()";

class ConfigSmRelayTest : public ConfigSmWorld {
 protected:
  // The suffix brings its own leading space, as in enable(" default VRF").
  std::string enable(std::string const& rest) const { return kEnable + rest; }
  std::string vrfIntf(std::string const& rest) const { return kVrfIntf + rest; }
  // Three searches are needed because of the leading space: " activating instance " does not occur
  // inside " deactivating instance 2". Records of every level since the last traces.clear() count.
  bool anyActivation() const {
    for (auto const& t : traces)
      if (t.text.find(" activating instance ") != std::string::npos ||
          t.text.find(" deactivating instance ") != std::string::npos ||
          t.text.find(" reactivating instance ") != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(ConfigSmRelayTest, ADisabledRelayDropsTheInterfaceRecordsOfItsVrfUnlessTheVrfIsActive) {
  struct Case {
    char const* what;
    bool haveStatus;
    // Read only when haveStatus is set; without it the VRF gets no entry at all.
    U32 state;
    bool kept;
  };
  // Only state 1 saves the records; a missing status counts the same as an inactive one.
  std::vector<Case> cases{
      {"no local status", false, 0, false},
      {"active", true, 1, true},
      {"inactive", true, 2, false},
  };
  for (auto const& c : cases) {
    // Both directories outlive an iteration, so they are emptied here; otherwise a case without a
    // status could inherit the entry of an earlier one.
    vrfs->vrfDelAll();
    relays->vrfDelAll();
    if (c.haveStatus) vrfs->vrfIs(L3::VrfName("red"))->stateIs(c.state);
    // The relay starts enabled so that writing false further down is a real change.
    auto r = relay("red", true);
    build();
    sm->intfToVrfIs(Brelt::IntfId("Ethernet1"), L3::VrfName("red"));
    sm->intfToVrfIs(Brelt::IntfId("Ethernet2"), L3::VrfName("red"));
    sm->intfToVrfIs(Brelt::IntfId("Ethernet3"), L3::VrfName("blue"));
    traces.clear();
    r->enabledIs(false);
    // No instance is configured for the VRF: nothing is activated, yet its
    // interfaces are examined.
    EXPECT_FALSE(anyActivation()) << c.what;
    EXPECT_TRUE(traced(vrfIntf(" for red"), 8)) << c.what;
    EXPECT_EQ(sm->intfToVrfHas(Brelt::IntfId("Ethernet1")), c.kept) << c.what;
    // A second record in the same VRF shows that the walk goes on after its first deletion.
    EXPECT_EQ(sm->intfToVrfHas(Brelt::IntfId("Ethernet2")), c.kept) << c.what;
    EXPECT_TRUE(sm->intfToVrfHas(Brelt::IntfId("Ethernet3"))) << c.what;
    EXPECT_EQ(traced(vrfIntf(" deleting intfToVrf mapping: Ethernet1"), 8), !c.kept) << c.what;
    // An enabled relay keeps every record.
    sm->intfToVrfIs(Brelt::IntfId("Ethernet1"), L3::VrfName("red"));
    // Ethernet1 was put back just before, since two of the three cases have deleted it by now.
    r->enabledIs(true);
    EXPECT_TRUE(sm->intfToVrfHas(Brelt::IntfId("Ethernet1"))) << c.what;
  }
}

TEST_F(ConfigSmRelayTest, TheDefaultVrfsRelayIsOnlyTraced) {
  instance(1, "default");
  auto r = relay("default", true);
  build();
  takeOps();
  sm->intfToVrfIs(Brelt::IntfId("Ethernet1"), L3::VrfName("default"));
  traces.clear();
  r->enabledIs(false);
  EXPECT_TRUE(tracedInOrder({enable(" change to 0 for default"), enable(" default VRF")}));
  // The default VRF stops before the interface step, so Ethernet1 survives although no local
  // status marks the VRF active.
  EXPECT_FALSE(traced(vrfIntf(" for default")));
  EXPECT_FALSE(anyActivation());
  EXPECT_TRUE(takeOps().empty());
  EXPECT_NE(sm->instanceConfig(1), nullptr);
  EXPECT_TRUE(sm->intfToVrfHas(Brelt::IntfId("Ethernet1")));
}

TEST_F(ConfigSmRelayTest, AnInstanceOfAVrfWithoutRelayIsActivatedWhenAnEnabledRelayArrives) {
  instance(2, "red");
  build();
  // Without a relay the instance is known but not created in the engine; the creation must come
  // from the relay's arrival alone.
  EXPECT_TRUE(takeOps().empty());
  traces.clear();
  relay("red", true);
  EXPECT_TRUE(tracedInOrder({enable(" change to 1 for red"), enable(" activating instance 2"), vrfIntf(" for red")}));
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(2, "red")}));
}

TEST_F(ConfigSmRelayTest, ADisabledRelayOfAnUnreachableInstanceActivatesNothing) {
  instance(2, "red");
  auto r = relay("red", false);
  build();
  // Going up and down once leaves the instance unreachable again before the second disabled entity
  // arrives.
  r->enabledIs(true);
  r->enabledIs(false);
  takeOps();
  traces.clear();
  // A disabled relay seen again (another entity under the same name).
  relay("red", false);
  EXPECT_TRUE(traced(enable(" change to 0 for red"), 8));
  EXPECT_FALSE(anyActivation());
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmRelayTest, ARemovedRelayEntryRetiresItsReactorAndNothingElse) {
  instance(2, "red");
  relay("red", true);
  build();
  sm->intfToVrfIs(Brelt::IntfId("Ethernet1"), L3::VrfName("red"));
  takeOps();
  traces.clear();
  relays->vrfDel(L3::VrfName("red"));
  // Removal makes the VRF not ready, yet the instance and its interface record stay: losing the
  // entry is not handled like a disabled relay.
  EXPECT_EQ(sm->vrfVumStatusLocal(L3::VrfName("red")), nullptr);
  EXPECT_FALSE(sm->vrfReady(L3::VrfName("red")));
  EXPECT_NE(sm->vreEngineReady(2), nullptr);
  EXPECT_NE(sm->instanceConfig(2), nullptr);
  EXPECT_TRUE(sm->intfToVrfHas(Brelt::IntfId("Ethernet1")));
  EXPECT_FALSE(traced(enable(" change to 1 for red")));
  EXPECT_FALSE(traced(vrfIntf(" for red")));
  EXPECT_TRUE(takeOps().empty());
  // A relay for the VRF built again, disabled, takes the instance away.
  relay("red", false);
  EXPECT_TRUE(traced(enable(" deactivating instance 2"), 7));
  EXPECT_EQ(sm->vreEngineReady(2), nullptr);
  EXPECT_EQ(sm->instanceConfig(2), nullptr);
  // The deactivation leaves no deletion line in the journal, unlike the replacement of an enabled
  // relay, which journals a deletion and a creation.
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmRelayTest, AReplacedRelayEntityIsEvaluatedAndAnUnchangedOneIsNot) {
  instance(2, "red");
  auto r = relay("red", true);
  build();
  takeOps();
  traces.clear();
  // The same relay entities under another directory: nothing is new.
  auto same = Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs("same");
  same->vrfIs(r);
  // From here on the state machine follows this directory, so the new entity below goes into it
  // directly; relay() would write to the old one.
  sm->allVrfVumStatusLocalIs(same);
  EXPECT_FALSE(traced(enable(" change to 1 for red")));
  EXPECT_TRUE(takeOps().empty());
  // Another entity under the same name rebuilds the instance.
  auto fresh = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName("red"));
  fresh->enabledIs(true);
  same->vrfIs(fresh);
  EXPECT_EQ(sm->vrfVumStatusLocal(L3::VrfName("red")), fresh);
  EXPECT_TRUE(tracedInOrder({enable(" change to 1 for red"), enable(" deactivating instance 2"),
                             enable(" reactivating instance 2")}));
  // The order matters: the old instance is deleted before its successor with the same id is
  // created.
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(2, "red"), created(2, "red")}));
}

TEST_F(ConfigSmRelayTest, AGenerationChangeAloneRunsNothing) {
  instance(2, "red");
  auto r = relay("red", true);
  build();
  takeOps();
  traces.clear();
  r->genCountIs(7);
  EXPECT_FALSE(traced(enable(" change to 1 for red")));
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmRelayTest, OfTwoInstancesInOneVrfOnlyTheIndexedOneFollowsTheRelay) {
  auto r = relay("red", true);
  build();
  // Both instances are added after the build, so the order of these two calls decides which one is
  // indexed.
  instance(1, "red");
  instance(2, "red");  // indexed last: the VRF's instance
  takeOps();
  traces.clear();
  r->enabledIs(false);
  EXPECT_TRUE(traced(enable(" deactivating instance 2"), 7));
  EXPECT_FALSE(traced(enable(" deactivating instance 1")));
  // Instance 1 keeps its configuration even though its VRF's relay is now disabled.
  EXPECT_NE(sm->instanceConfig(1), nullptr);
  EXPECT_EQ(sm->instanceConfig(2), nullptr);
}

}  // namespace
}  // namespace korveltest
