// The max-LSA decision on an instance of the default VRF: threshold
// warnings, timed and permanent hold-downs seen by the engine, recovery,
// the reset of the hold-down count, warning-only mode and disabling.
#include "MaxLsaWorld.h"

namespace korveltest {
namespace {

char const* const kEnableOn = "exec Enable [0x800 0x801=1] set 14=true/true";
char const* const kEnableOff = "exec Enable [0x800 0x801=1] set 14=false/true";

// Each write that reaches the entry's watchers, in order.
struct WriteLog : Routing::Ospf::InstanceStatus::NotifieeConst {
  Lines seen;
  void onMaxLsaIgnoreCount() override { seen.push_back("count=" + std::to_string(notifier()->maxLsaIgnoreCount())); }
  void onMaxLsaIgnoring() override { seen.push_back(std::string("ignoring=") + (notifier()->maxLsaIgnoring() ? "1" : "0")); }
  void onMaxLsaIgnoreTimeEnd() override { seen.push_back("end"); }
};

class MaxLsaDecisionTest : public MaxLsaWorld {
 protected:
  void watchWrites() {
    writes = new WriteLog();
    writes->notifierIs(entry(1));
    writes->isRegisteredNotifieeIs(true);
  }
  void TearDown() override {
    if (writes) writes->isRegisteredNotifieeIs(false);
    MaxLsaWorld::TearDown();
  }
  // Holds instance 1 down by a report at the limit and ends the hold-down
  // early by a report below it; returns the log of the hold-down.
  std::string holdDownAndEndEarly() {
    report(1, 100);
    Lines held = takeLogs();
    report(1, 10);
    settle();
    EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSARECOVER 1"});
    EXPECT_FALSE(entry(1)->maxLsaIgnoring());
    return held.size() == 1 ? held[0] : "?";
  }
  Zel::Ptr<WriteLog> writes;
};

TEST_F(MaxLsaDecisionTest, ThresholdWarningBand) {
  auto ic = instance(1);
  start();
  struct Case {
    U32 max, threshold, count;
    char const* log;  // "" for none
  };
  for (Case c : std::vector<Case>{
           {1000, 75, 749, ""},
           {1000, 75, 750, "OSPF_MAXLSAWARNING 750 1000 1"},
           {1000, 75, 999, "OSPF_MAXLSAWARNING 999 1000 1"},
           {1000, 0, 999, ""},
           {1000, 100, 999, ""},
           // 50000000 x 100 wraps to 705032704 before the division.
           {50000000, 100, 7050327, "OSPF_MAXLSAWARNING 7050327 50000000 1"},
           {50000000, 100, 7050326, ""},
           {0, 75, 5000, ""},
       }) {
    SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.threshold) + " " + std::to_string(c.count));
    ic->maxLsaThresholdIs(c.threshold);
    ic->maxLsaIs(c.max);
    entry(1)->numLsaIs(0);
    mark();
    U32 changes = entry(1)->changeCount();
    report(1, c.count);
    EXPECT_EQ(logs, c.log[0] ? Lines{c.log} : Lines{});
    EXPECT_EQ(entry(1)->changeCount(), changes + 1);  // the count only
    EXPECT_FALSE(entry(1)->maxLsaIgnoring());
    if (c.log[0]) {
      EXPECT_EQ(logTexts, Lines{"Current LSA count " + std::to_string(c.count) + " is approaching configured limit " +
                                std::to_string(c.max) + " in OSPF instance 1"});
    }
  }
}

// The count at the limit holds the instance down in the engine; the
// hold-down timer ends it, and the reset time later clears the count.
TEST_F(MaxLsaDecisionTest, TimedHoldDownEndsAndTheCountIsResetLater) {
  instance(1);
  start();
  watchWrites();
  advanceTo(10);
  report(1, 100);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSALIMIT 100 1 5 1 3"});
  EXPECT_EQ(logTexts,
            Lines{"The max-lsa limit of 100 has been reached for OSPF instance 1, shutting down for 5 minutes (1 of 3)"});
  EXPECT_EQ(writes->seen, (Lines{"count=1", "ignoring=1", "end"}));
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), t0 + 10 + 300);
  EXPECT_EQ(sm(1)->ignoreTimeMin(), t0 + 310);
  settle();  // the instance reactor's delayed enable
  EXPECT_EQ(enables(), Lines{kEnableOff});

  // Still at the limit: no second hold-down, no second increment.
  mark();
  report(1, 100);
  report(1, 150);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 1u);

  advanceTo(309);
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  advanceTo(310);
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_EQ(logTexts,
            Lines{"OSPF instance 1 has been re-enabled after it was shut down due to reaching the max-lsa limit"});
  EXPECT_EQ(enables(), Lines{kEnableOn});
  EXPECT_EQ(sm(1)->ignoreTimeMin(), Zel::kInfinity);
  EXPECT_EQ(sm(1)->ignoreResetMin(), t0 + 310 + 600);

  advanceTo(909);
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 1u);
  advanceTo(910);
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 0u);
}

// With 3 allowed, hold-downs 1 to 3 are timed and the fourth is permanent;
// with 0 allowed the first one is.
TEST_F(MaxLsaDecisionTest, HoldDownsBeyondTheAllowedCountArePermanent) {
  struct Case {
    U32 allowed;
    Lines logs;
  };
  for (Case const& c : std::vector<Case>{
           {0, {"OSPF_MAXLSASHUTDOWN 100 1 1"}},
           {3,
            {"OSPF_MAXLSALIMIT 100 1 5 1 3", "OSPF_MAXLSALIMIT 100 1 5 2 3", "OSPF_MAXLSALIMIT 100 1 5 3 3",
             "OSPF_MAXLSASHUTDOWN 100 1 4"}},
       }) {
    SCOPED_TRACE(c.allowed);
    TearDown();
    SetUp();
    instance(1)->maxLsaIgnoreCountIs(c.allowed);
    start();
    Lines got;
    for (size_t i = 0; i + 1 < c.logs.size(); ++i) got.push_back(holdDownAndEndEarly());
    report(1, 100);
    got.push_back(logs.empty() ? "?" : logs.back());
    EXPECT_EQ(got, c.logs);
    EXPECT_EQ(logTexts.back(), "The max-lsa limit of 100 has been reached for OSPF instance 1 " +
                                   std::to_string(c.logs.size()) + " times, shutting down until reconfigured");
    EXPECT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), Zel::kInfinity);
    advanceTo(at() + 1e7);
    EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  }
}

// A permanent hold-down ends only below the warning threshold; inside the
// band the decision only warns.
TEST_F(MaxLsaDecisionTest, PermanentHoldDownEndsBelowTheThresholdOnly) {
  instance(1)->maxLsaIgnoreCountIs(0);
  world.config->instanceConfig(1)->maxLsaThresholdIs(50);
  start();
  report(1, 120);
  ASSERT_EQ(takeLogs(), Lines{"OSPF_MAXLSASHUTDOWN 100 1 1"});
  report(1, 60);
  settle();
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSAWARNING 60 100 1"});
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  advanceTo(at() + 5);
  report(1, 49);
  EXPECT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), Zel::now());
  settle();
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(sm(1)->ignoreResetMin(), Zel::now() + 600);
}

TEST_F(MaxLsaDecisionTest, WarningOnlyLogsAtEveryDecisionAndHoldsNothing) {
  instance(1)->maxLsaWarningOnlyIs(true);
  start();
  watchWrites();
  report(1, 100);
  report(1, 100);  // equal: the decision runs again
  EXPECT_EQ(logs, (Lines{"OSPF_MAXLSALIMIT_WARNING 100 1", "OSPF_MAXLSALIMIT_WARNING 100 1"}));
  EXPECT_EQ(logTexts[0], "The max-lsa limit of 100 has been reached for OSPF instance 1, ");
  EXPECT_TRUE(writes->seen.empty());
  // Below the limit, each decision moves the end time to now.
  advanceTo(at() + 7);
  report(1, 10);
  EXPECT_EQ(writes->seen, Lines{"end"});
  EXPECT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), Zel::now());
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
  settle();
  EXPECT_EQ(takeLogs(), (Lines{"OSPF_MAXLSALIMIT_WARNING 100 1", "OSPF_MAXLSALIMIT_WARNING 100 1"}));
}

// The change itself asks the engine for the count, and that decision ends
// the hold-down.
TEST_F(MaxLsaDecisionTest, WarningOnlySwitchedOnEndsAHoldDown) {
  auto ic = instance(1);
  start();
  report(1, 100);
  ASSERT_TRUE(entry(1)->maxLsaIgnoring());
  mark();
  Rib::Engine::instance().numLsaIs(1, 100);
  ic->maxLsaWarningOnlyIs(true);
  EXPECT_EQ(queries(), Lines{"numlsa 1"});
  settle();
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(entry(1)->maxLsaIgnoreCount(), 1u);
  EXPECT_EQ(sm(1)->ignoreResetMin(), Zel::now() + 600);
}

TEST_F(MaxLsaDecisionTest, DisablingClearsTheCountAndEndsAHoldDown) {
  auto ic = instance(1);
  start();
  report(1, 100);
  takeLogs();
  watchWrites();
  ic->enableIs(false);
  EXPECT_EQ(writes->seen, (Lines{"count=0", "ignoring=0"}));
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_EQ(sm(1)->ignoreTimeMin(), Zel::kInfinity);

  // Outside a hold-down only the count goes.
  ic->enableIs(true);
  holdDownAndEndEarly();
  ASSERT_EQ(entry(1)->maxLsaIgnoreCount(), 1u);
  writes->seen.clear();
  ic->enableIs(false);
  EXPECT_EQ(writes->seen, Lines{"count=0"});
  EXPECT_TRUE(logs.empty());
}

// Only the maximum, warning-only mode and enable start anything; the other
// settings take effect at the next decision. Without a maximum a decision
// does nothing, but a timed hold-down in force still ends on time.
TEST_F(MaxLsaDecisionTest, OtherSettingsWaitForTheNextDecision) {
  auto ic = instance(1);
  start();
  report(1, 100);
  ASSERT_TRUE(entry(1)->maxLsaIgnoring());
  mark();
  ic->maxLsaThresholdIs(10);
  ic->maxLsaIgnoreCountIs(0);
  ic->maxLsaIgnoreTimeIs(1);
  ic->maxLsaResetTimeIs(1);
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleNumLsa() for 1"), 0);
  EXPECT_TRUE(queries().empty());

  ic->maxLsaIs(0);
  EXPECT_EQ(queries(), Lines{"numlsa 1"});  // the engine says 0
  report(1, 500);
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  EXPECT_TRUE(logs.empty());
  advanceTo(300);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSARECOVER 1"});
  EXPECT_EQ(sm(1)->ignoreResetMin(), t0 + 300 + 60);  // the reset time read now
}

// A hold-down whose end time equals the stored one (no ignore time, at the
// moment an earlier decision stored) still ends.
TEST_F(MaxLsaDecisionTest, HoldDownWithoutIgnoreTimeEndsAtOnce) {
  auto ic = instance(1);
  ic->maxLsaIgnoreTimeIs(0);
  ic->maxLsaWarningOnlyIs(true);
  start();
  report(1, 10);  // warning-only: the end time becomes now
  ASSERT_EQ(entry(1)->maxLsaIgnoreTimeEnd(), Zel::now());
  Rib::Engine::instance().numLsaIs(1, 100);
  ic->maxLsaWarningOnlyIs(false);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSALIMIT 100 1 0 1 3"});
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
  settle();
  EXPECT_FALSE(entry(1)->maxLsaIgnoring());
  EXPECT_EQ(takeLogs(), (Lines{"OSPF_MAXLSALIMIT 100 1 0 1 3", "OSPF_MAXLSARECOVER 1"}));
}

TEST_F(MaxLsaDecisionTest, HoldDownTimerAfterTheHoldDownEndedDoesNothing) {
  auto ic = instance(1);
  start();
  report(1, 100);
  ic->enableIs(false);
  mark();
  U32 changes = entry(1)->changeCount();
  sm(1)->handleIgnoreTime();
  EXPECT_EQ(entry(1)->changeCount(), changes);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(sm(1)->ignoreResetMin(), Zel::kInfinity);
}

}  // namespace
}  // namespace korveltest
