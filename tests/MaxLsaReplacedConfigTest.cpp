// The max-LSA protection follows an instance configuration that is replaced
// by another entity under the same id: the new entity's limits apply, the
// old entity is no longer heard, and a move to another VRF rebuilds the
// instance's protection there.
#include "MaxLsaWorld.h"

namespace korveltest {
namespace {

class MaxLsaReplacedConfigTest : public MaxLsaWorld {
 protected:
  // Another entity for the instance, as a new configuration entry is made
  // (complete before it enters the collection).
  Zel::Ptr<Routing::Ospf::InstanceConfig> replacement(U32 id, char const* vrf, U32 maxLsa) {
    auto ic = Routing::Ospf::InstanceConfig::InstanceConfigIs(id);
    ic->vrfNameIs(L3::VrfName(vrf));
    ic->enableIs(true);
    ic->maxLsaIs(maxLsa);
    ic->maxLsaIgnoreCountIs(3);
    ic->maxLsaIgnoreTimeIs(5);
    ic->maxLsaResetTimeIs(10);
    world.config->instanceConfigIs(ic);
    return ic;
  }
};

// Same VRF: the state machine stays, asks the count again and decides with
// the new limit; the status entry keeps its values.
TEST_F(MaxLsaReplacedConfigTest, ANewEntityInTheSameVrfBringsItsLimits) {
  auto old = instance(1);
  start();
  report(1, 60);
  auto machine = sm(1);
  auto status = entry(1);
  Rib::Engine::instance().numLsaIs(1, 60);
  mark();
  auto now = replacement(1, "default", 50);
  EXPECT_EQ(sm(1), machine);
  EXPECT_EQ(entry(1), status);
  EXPECT_EQ(machine->instanceConfig(), now);
  EXPECT_EQ(tracker().instanceConfig(1), now);
  EXPECT_EQ(tracker().vreEngineReady(1), now);
  EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName("default")), now);
  EXPECT_EQ(queries(), Lines{"numlsa 1"});
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSALIMIT 50 1 5 1 3"});
  EXPECT_TRUE(status->maxLsaIgnoring());

  // The old entity is heard no more; the new one is.
  old->maxLsaIs(1000);
  old->enableIs(false);
  EXPECT_TRUE(status->maxLsaIgnoring());
  EXPECT_EQ(queries(), Lines{"numlsa 1"});
  now->enableIs(false);
  EXPECT_FALSE(status->maxLsaIgnoring());
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSARECOVER 1"});
}

// A hold-down in force survives a replacement with the same limits: the
// hold-down lives in the status entry, which stays.
TEST_F(MaxLsaReplacedConfigTest, AHoldDownInForceStaysAcrossAReplacement) {
  instance(1);
  start();
  Rib::Engine::instance().numLsaIs(1, 100);
  report(1, 100);
  ASSERT_TRUE(entry(1)->maxLsaIgnoring());
  double end = entry(1)->maxLsaIgnoreTimeEnd();
  mark();
  replacement(1, "default", 100);
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 1u);
  EXPECT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), end);
  EXPECT_TRUE(logs.empty());
  advanceTo(5 * 60);
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSARECOVER 1"});
}

// Another VRF: the instance leaves red (its status entry and state machine
// go) and arrives in blue with a state machine on the new entity; red's
// relay generations no longer touch it.
TEST_F(MaxLsaReplacedConfigTest, ANewEntityInAnotherVrfMovesTheInstance) {
  vrf("red");
  vrf("blue");
  instance(2, "red");
  start();
  auto before = sm(2);
  ASSERT_TRUE(before);
  auto now = replacement(2, "blue", 70);
  ASSERT_TRUE(sm(2));
  EXPECT_NE(sm(2), before);
  EXPECT_EQ(sm(2)->instanceConfig(), now);
  EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName("red")), nullptr);
  EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName("blue")), now);
  auto moved = sm(2);
  world.allVrfVumStatusLocal->vrf(L3::VrfName("red"))->genCountIs(7);
  EXPECT_EQ(sm(2), moved);
}

// An edit of vrfName in place has no notification, so a replacement is
// compared with the VRF the instance was filed under: naming that VRF it
// keeps the instance there (state machine and status entry stay), naming
// any other it moves the instance, as the configuration state machine
// moves it.
TEST_F(MaxLsaReplacedConfigTest, AReplacementIsComparedWithTheVrfTheInstanceLivesIn) {
  struct Case {
    char const* replacementVrf;
    bool moves;
  } const cases[] = {{"default", false}, {"red", true}};
  vrf("red");
  start();
  for (auto const& c : cases) {
    SCOPED_TRACE(c.replacementVrf);
    auto old = instance(1);
    auto machine = sm(1);
    auto status = entry(1);
    ASSERT_TRUE(machine && status);
    old->vrfNameIs(L3::VrfName("red"));
    auto now = replacement(1, c.replacementVrf, 100);
    ASSERT_TRUE(sm(1));
    EXPECT_EQ(sm(1)->instanceConfig(), now);
    EXPECT_EQ(sm(1) != machine, c.moves);
    EXPECT_EQ(entry(1) != status, c.moves);
    EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName(c.replacementVrf)), now);
    EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName(c.moves ? "default" : "red")), nullptr);
    EXPECT_EQ(reactor(1)->vrf(), L3::VrfName(c.replacementVrf));
    world.config->instanceConfigDel(1);
    EXPECT_EQ(tracker().vrfNameToInstance(L3::VrfName(c.replacementVrf)), nullptr);
  }
}

}  // namespace
}  // namespace korveltest
