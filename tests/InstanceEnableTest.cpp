// Enabling decisions, the readiness record, the delayed re-run after a
// max-LSA hold-down change, and the automatic router id.
#include "InstanceWorld.h"

namespace korveltest {
namespace {

// Drives handleEnable() and the inputs it depends on, then reads the outcome in three places: the
// reactor's localEnable(), the VRF's readiness record and the engine journal. enabledInstance()
// prepares the inputs so that a test can spoil one of them before or after build().
// InstanceRouterIdTest reuses these helpers for the router id, which handleEnable() also settles
// when the decision is true.
class InstanceEnableTest : public InstanceWorld {
 protected:
  // Built once per fixture object, so it survives a TearDown() and SetUp() called inside a test
  // and keeps the routing value last set.
  Zel::Ptr<Routing::Config> redRouting = Routing::Config::ConfigIs(L3::VrfName("red"));

  // A built instance of the VRF, ready, routed and relayed.
  Zel::Ptr<Routing::Ospf::InstanceConfig> enabledInstance(U32 id, std::string const& vrf) {
    // build() is left to the caller, so changes made to the returned entity before it are part of
    // the construction.
    auto e = instance(id, vrf);
    e->enableIs(true);
    if (vrf != "default") {
      redRouting->routingIs(true);
      routingVrfs->vrfConfigIs(redRouting);
      relay(vrf, true);
      readyConfig(vrf);
      readyStatus(vrf);
    }
    return e;
  }
  void vrfState(std::string const& vrf, U32 state) {
    auto v = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName(vrf));
    v->stateIs(state);
    vrfs->vrfIs(v);
  }
  std::vector<std::string> enables() const {
    std::vector<std::string> out;
    for (auto const& l : journal())
      if (l.find("exec Enable ") == 0) out.push_back(l);
    return out;
  }
};

TEST_F(InstanceEnableTest, TheDecisionFollowsEnableRoutingAndTheVrfState) {
  struct Case {
    char const* name;
    char const* vrf;
    bool enable;
    bool routing;
    int vrfState;  // -1: no entry
    bool decision;
  };
  for (Case c : std::vector<Case>{
           {"default VRF, whatever its state", "default", true, true, 0, true},
           {"default VRF without a state entry", "default", true, true, -1, true},
           {"enable off", "default", false, true, 1, false},
           {"routing off", "default", true, false, 1, false},
           {"red active", "red", true, true, 1, true},
           {"red inactive", "red", true, true, 0, false},
           {"red in another state", "red", true, true, 2, false},
           {"red without a state entry", "red", true, true, -1, false},
           {"red active but enable off", "red", false, true, 1, false},
       }) {
    SCOPED_TRACE(c.name);
    // Gives each row a new world within one test; rows would otherwise see the VRF entries and the
    // record of the row before.
    TearDown();
    SetUp();
    auto e = enabledInstance(1, c.vrf);
    e->enableIs(c.enable);
    routingConfig->routingIs(c.routing);
    // Overrides the true that enabledInstance() gave redRouting for a red row, which must happen
    // before build().
    redRouting->routingIs(c.routing);
    if (c.vrfState >= 0) vrfState(c.vrf, U32(c.vrfState));
    build();
    EXPECT_EQ(reactor(1)->localEnable(), c.decision);
    EXPECT_EQ(record(c.vrf)->configured(), c.decision);
    // Pending is cleared for a false decision too: it tells that a decision was made, not that it
    // was yes.
    EXPECT_FALSE(record(c.vrf)->configPending());
    EXPECT_TRUE(traced(sig("handleEnable") + "RibReady Configured set to " + (c.decision ? "1" : "0") + " for vrf " + c.vrf, 8));
    // A further run settles the router id only when the decision is true.
    mark();
    reactor(1)->handleEnable();
    // The two lines are the RouterId operation and its commit; there is no Enable, since the
    // decision is unchanged.
    EXPECT_EQ(journal().size(), c.decision ? 2u : 0u);
    if (c.decision) {
      EXPECT_EQ(journal().front().find("exec RouterId ["), 0u);
    }
  }
}

TEST_F(InstanceEnableTest, ConfiguredIsWrittenBeforeConfigPendingOnEveryRun) {
  enabledInstance(1, "default");
  build();
  auto rec = record("default");
  // Set to true before the watch is registered, so that the first run's clearing is a change that
  // is seen, but this write is not.
  rec->configPendingIs(true);
  std::vector<std::string> seen;
  struct Watch : TriskReady::RouteConfig::NotifieeConst {
    std::vector<std::string>* seen;
    void onConfigured() override { seen->push_back("configured"); }
    void onConfigPending() override { seen->push_back("configPending"); }
  };
  Zel::Ptr<Watch> w = new Watch();
  w->seen = &seen;
  w->notifierIs(rec);
  w->isRegisteredNotifieeIs(true);
  // The enable decision flips to false and back.
  mark();
  config->instanceConfig(1)->enableIs(false);
  rec->configPendingIs(true);
  config->instanceConfig(1)->enableIs(true);
  // Five events: the first run flips configured and clears pending, the test sets pending again,
  // and the second run does both writes once more.
  EXPECT_EQ(seen, (std::vector<std::string>{"configured", "configPending", "configPending", "configured",
                                            "configPending"}));
  EXPECT_EQ(enables(), (std::vector<std::string>{"exec Enable [0x800 0x801=1] set 14=false/true",
                                                 "exec Enable [0x800 0x801=1] set 14=true/true"}));
  // Stops the callbacks before the local vector that they write to goes out of scope.
  w->isRegisteredNotifieeIs(false);
}

TEST_F(InstanceEnableTest, TwoRunsWithTheSameInputsSendEnableOnceButWriteTheRecordTwice) {
  enabledInstance(1, "default");
  build();
  mark();
  auto r = reactor(1);
  // Raised again before each run, since only a flag that is true can show that the run cleared it.
  record("default")->configPendingIs(true);
  r->handleEnable();
  EXPECT_FALSE(record("default")->configPending());
  record("default")->configPendingIs(true);
  r->handleEnable();
  EXPECT_FALSE(record("default")->configPending());
  EXPECT_TRUE(enables().empty());
  EXPECT_EQ(traceCount(sig("handleEnable") + "RibReady ConfigPending set to False for vrf default"), 2);
}

TEST_F(InstanceEnableTest, AFailedReadinessTestChangesNothing) {
  enabledInstance(1, "default");
  auto st = readyStatus("default");
  build();
  ASSERT_TRUE(reactor(1)->localEnable());
  // This one input fails the readiness test; the run then stops before it reaches the decision,
  // and enable off is not acted on.
  st->grestartReadyIs(false);
  mark();
  record("default")->configPendingIs(true);
  config->instanceConfig(1)->enableIs(false);
  EXPECT_TRUE(traced(sig("handleEnable") + " Not everything is available to enable default", 8));
  EXPECT_TRUE(reactor(1)->localEnable());
  EXPECT_TRUE(record("default")->configured());
  EXPECT_TRUE(record("default")->configPending());
  EXPECT_TRUE(enables().empty());
}

TEST_F(InstanceEnableTest, AHoldDownDisablesOnlyWhenTheDelayedEnableFires) {
  auto st = status->instanceStatusIs(1);
  enabledInstance(1, "default");
  build();
  ASSERT_TRUE(reactor(1)->localEnable());
  mark();
  st->maxLsaIgnoringIs(true);
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(traced(sig("handleMaxLsaIgnoring") + " for 1", 8));
  auto clock = Zel::activityManager()->clock();
  // One time unit is enough to fire the delayed run; until then the flag change left only a trace.
  clock->advanceTo(clock->now() + 1);
  EXPECT_EQ(enables(), (std::vector<std::string>{"exec Enable [0x800 0x801=1] set 14=false/true"}));
  EXPECT_FALSE(record("default")->configured());
  // A second run with the decision still false sends nothing.
  mark();
  reactor(1)->handleEnable();
  EXPECT_TRUE(enables().empty());
  st->maxLsaIgnoringIs(false);
  clock->advanceTo(clock->now() + 1);
  EXPECT_EQ(enables(), (std::vector<std::string>{"exec Enable [0x800 0x801=1] set 14=true/true"}));
}

TEST_F(InstanceEnableTest, WithoutTheRoutingSwitchTheRouterIdIsNotSettledByEnabling) {
  routingConfig->routingIs(false);
  enabledInstance(1, "default");
  build();
  mark();
  // The decision is false with routing off, so the handler ends without the router id that a true
  // decision would send.
  reactor(1)->handleEnable();
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(traced(sig("handleRouterId") + " for 1"));
}

// Builds an instance on a given set of interface addresses and reads back which one became its
// router id. Addresses are added first, since chosen() does the building itself.
class InstanceRouterIdTest : public InstanceEnableTest {
 protected:
  // The router id the instance sends and records, chosen from the addresses.
  std::string chosen(std::string const& vrf, Brelt::IpAddr configured = Brelt::IpAddr()) {
    auto st = status->instanceStatusIs(1);
    auto e = enabledInstance(1, vrf);
    e->routerIdIs(configured);
    build();
    mark();
    reactor(1)->handleRouterId();
    auto lines = journal();
    EXPECT_EQ(lines.size(), 2u);
    std::string id = st->routerId().stringValue();
    // The recorded id is used to form the expected line, so the sent and the recorded value must
    // agree.
    EXPECT_EQ(lines.front(), "exec RouterId [" + vrfPrefix(vrf) + "0x800 0x801=1] set 28=" + id + "/0.0.0.0");
    return id;
  }
};

TEST_F(InstanceRouterIdTest, TheHighestLoopbackWinsOverAHigherEthernetAddress) {
  address("Ethernet1", "10.0.0.9", "default");
  address("Loopback0", "1.1.1.1", "default");
  address("Loopback1", "2.2.2.2", "default");
  address("Management1", "192.168.0.1", "default");
  EXPECT_EQ(chosen("default"), "2.2.2.2");
  EXPECT_TRUE(traced("instance 1 setting routerId to 2.2.2.2", 1));
}

TEST_F(InstanceRouterIdTest, WithoutLoopbacksTheHighestOtherAddressOfTheVrfWins) {
  address("Ethernet1", "9.255.255.255", "default");
  address("Ethernet2", "10.0.0.2", "default");
  address("Ethernet3", "10.0.0.1", "default");
  address("Ethernet4", "11.0.0.1", "red");
  address("Ethernet5", "0.0.0.0", "default");
  address("Internal1", "12.0.0.1", "default");
  address("InternalLoopback1", "13.0.0.1", "default");
  address("Management0", "14.0.0.1", "default");
  EXPECT_EQ(chosen("default"), "10.0.0.2");
}

TEST_F(InstanceRouterIdTest, NoCandidateGivesZeroAndStillTraces) {
  address("Loopback0", "1.1.1.1", "red");
  EXPECT_EQ(chosen("default"), "0.0.0.0");
  EXPECT_TRUE(traced("instance 1 setting routerId to 0.0.0.0", 1));
}

TEST_F(InstanceRouterIdTest, AConfiguredRouterIdIsSentUnchangedWithoutASelection) {
  address("Loopback0", "1.1.1.1", "default");
  EXPECT_EQ(chosen("default", Brelt::IpAddr("203.0.113.5")), "203.0.113.5");
  // Level 1 is where a selection reports its result; none may appear.
  for (auto const& t : traces) EXPECT_NE(t.level, 1) << t.text;
}

TEST_F(InstanceRouterIdTest, ANonDefaultVrfTakesOnlyItsOwnAddresses) {
  address("Loopback0", "1.1.1.1", nullptr);  // no VRF sub-entity
  address("Ethernet1", "10.0.0.1", "default");
  address("Ethernet2", "10.0.0.3", "red");
  address("Loopback5", "5.5.5.5", "red");
  EXPECT_EQ(chosen("red"), "5.5.5.5");
}

TEST_F(InstanceRouterIdTest, AnEntryWithoutAVrfIsNoCandidateForTheDefaultVrfEither) {
  address("Loopback0", "1.1.1.1", nullptr);
  EXPECT_EQ(chosen("default"), "0.0.0.0");
}

TEST_F(InstanceRouterIdTest, WithoutAStatusEntryTheRouterIdIsSentButNotRecorded) {
  address("Loopback0", "1.1.1.1", "default");
  // chosen() cannot be used here, because it creates the status entry.
  enabledInstance(1, "default");
  build();
  mark();
  reactor(1)->handleRouterId();
  EXPECT_EQ(journal().front(), "exec RouterId [0x800 0x801=1] set 28=1.1.1.1/0.0.0.0");
  EXPECT_EQ(status->instanceStatus(1), nullptr);
}

}  // namespace
}  // namespace korveltest
