// The max-LSA state machine and its status entry: detaching, attaching an
// entry that holds a hold-down, replacing the entry, and the entry that a
// pushed report creates.
#include "MaxLsaWorld.h"

namespace korveltest {
namespace {

class MaxLsaStatusEntryTest : public MaxLsaWorld {
 protected:
  // A detached entry for instance 1 holding a timed hold-down.
  static Zel::Ptr<Routing::Ospf::InstanceStatus> heldEntry(double end) {
    auto e = Routing::Ospf::InstanceStatus::InstanceStatusIs(1);
    e->numLsaIs(100);
    e->maxLsaIgnoreCountIs(2);
    e->maxLsaIgnoringIs(true);
    e->maxLsaIgnoreTimeEndIs(end);
    return e;
  }
};

// Detaching disarms both timers and leaves the entry as it is; until an
// entry comes back nothing runs.
TEST_F(MaxLsaStatusEntryTest, DetachedStateMachineDoesNothing) {
  auto ic = instance(1);
  start();
  report(1, 100);
  auto old = entry(1);
  ASSERT_TRUE(old->maxLsaIgnoring());
  ASSERT_NE(sm(1)->ignoreTimeMin(), Zel::kInfinity);
  mark();
  world.status->instanceStatusDel(1);
  EXPECT_FALSE(sm(1)->initialized());
  EXPECT_FALSE(sm(1)->instanceStatus());
  EXPECT_EQ(sm(1)->ignoreTimeMin(), Zel::kInfinity);
  EXPECT_EQ(sm(1)->ignoreResetMin(), Zel::kInfinity);
  EXPECT_TRUE(old->maxLsaIgnoring());
  EXPECT_EQ(old->maxLsaIgnoreCount(), 1u);

  ic->maxLsaIs(50);
  ic->enableIs(false);
  advanceTo(1000);
  EXPECT_TRUE(queries().empty());
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleMaxLsa() for 1"), 0);
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleEnable() for 1"), 0);
  EXPECT_TRUE(old->maxLsaIgnoring());
}

// An attached entry resumes its hold-down: the timer is armed at the stored
// end, and no recovery is logged until it fires.
TEST_F(MaxLsaStatusEntryTest, AttachedEntryResumesItsHoldDown) {
  instance(1);
  start();
  world.status->instanceStatusDel(1);
  mark();
  world.status->instanceStatusIs(heldEntry(t0 + 50));
  EXPECT_TRUE(sm(1)->initialized());
  EXPECT_EQ(sm(1)->ignoreTimeMin(), t0 + 50);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 2u);  // no new hold-down
  advanceTo(50);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
}

// Replacing the entry replays the handlers on the new one before the
// attach runs; a new entry that is not held down logs the recovery.
TEST_F(MaxLsaStatusEntryTest, ReplacedEntryReplaysTheHandlers) {
  instance(1);
  start();
  world.status->instanceStatusIs(heldEntry(t0 + 50));
  ASSERT_EQ(sm(1)->ignoreTimeMin(), t0 + 50);
  mark();
  auto fresh = Routing::Ospf::InstanceStatus::InstanceStatusIs(1);
  fresh->numLsaIs(10);
  world.status->instanceStatusIs(fresh);
  EXPECT_EQ(sm(1)->instanceStatus(), fresh);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_EQ(sm(1)->ignoreTimeMin(), Zel::kInfinity);
  std::vector<std::string> handlers;
  for (auto const& t : texts(8))
    if (t.rfind("void Korvel::OspfMaxLsaSm::", 0) == 0) handlers.push_back(t.substr(27));
  EXPECT_EQ(handlers, (Lines{"handleNumLsa() for 1", "handleMaxLsaIgnoring() for 1",
                             "handleMaxLsaIgnoreTimeEnd() for 1", "handleNumLsa() for 1",
                             "handleMaxLsaIgnoreTimeEnd() for 1"}));
}

// A report for an instance without an entry creates one, which the tracker
// hands to the state machine; the count then decides.
TEST_F(MaxLsaStatusEntryTest, PushedReportCreatesTheEntryAndDecides) {
  instance(1);
  start();
  world.status->instanceStatusDel(1);
  ASSERT_FALSE(sm(1)->initialized());
  report(1, 100);
  ASSERT_TRUE(entry(1));
  EXPECT_EQ(sm(1)->instanceStatus(), entry(1));
  EXPECT_EQ(entry(1)->numLsa(), 100u);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSALIMIT 100 1 5 1 3"});
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
}

// The state machine's release writes nothing and logs nothing, even in a
// hold-down.
TEST_F(MaxLsaStatusEntryTest, ReleaseLeavesTheEntryAlone) {
  instance(1);
  start();
  report(1, 100);
  auto e = entry(1);
  Zel::Ptr<Korvel::OspfMaxLsaSm> held = sm(1);
  mark();
  U32 changes = e->changeCount();
  world.config->instanceConfigDel(1);
  EXPECT_FALSE(entry(1));
  EXPECT_FALSE(sm(1));
  held = nullptr;
  advanceTo(1000);
  EXPECT_EQ(e->changeCount(), changes);
  EXPECT_TRUE(logs.empty());
}

}  // namespace
}  // namespace korveltest
