// The agent's tools may run any declared handler of an instance reactor by
// name, also on one that follows no configuration or has left its owner.
#include "InstanceWorld.h"
#include <set>

namespace korveltest {
namespace {

// Finds the operations of an instance reactor through its type information and invokes them
// without arguments, then compares the engine journal and the traces with what is expected. The
// reactors are one that never had a configuration, one whose configuration was deleted, and one
// that still follows its configuration. A mark() before a run limits the checks to the output of
// that run.
class InstanceByNameTest : public InstanceWorld {
 protected:
  // Picks the Op entries out of the type's attribute table. The pointers refer to that table and
  // own nothing.
  std::vector<Zel::AttrInfo const*> operations(Instance const& r) const {
    std::vector<Zel::AttrInfo const*> out;
    for (auto const& a : r.fwkType()->attrs)
      if (a.kind == Zel::AttrKind::Op) out.push_back(&a);
    return out;
  }
};

// The handlers whose absent input is worth a level-0 record.
std::set<std::string> const kTracesWithoutConfiguration = {
    "handleNew", "handleDel", "handleRouterId", "handleLocalEnable", "handleAsePref", "handleInterPref",
    "handleDefaultMetric", "handleRfc1583Compat", "handleInternalPref", "handleSpfThrottleTimerConfig",
    "handleLsaArrivalTimerConfig", "handleLsaThrottleTimerConfig", "handleOutDelayTimerConfig", "handleLls",
    "handleMaxLsa", "handleMaxLsaThreshold", "handleMaxLsaWarningOnly", "handleSimultaneousBringUp",
    "handleAdjacencyLogging", "handleMaxEcmp", "handleRefBw", "handlePointToPointRoutes", "handleFloodPacing",
    "handlePassiveByDefault", "handleBfdEnabledState", "handleDistListIn", "handleMaxMetricConfig",
    "handleGracefulRestart", "handleGrGracePeriod", "handleGrHelper", "handleGrHelperLooseLsaChk",
    "handleMplsLdpSync", "handleLsaRetransmissionThreshold", "handleAclConfigured", "handleHwMaxEcmp",
};

TEST_F(InstanceByNameTest, EveryHandlerOfAReactorWithoutConfigurationReturnsWithoutSending) {
  build();
  for (OspfConfigSm* owner : {sm.ptr(), static_cast<OspfConfigSm*>(nullptr)}) {
    SCOPED_TRACE(owner ? "with its owner" : "without an owner");
    Zel::Ptr<Instance> r = new Instance(nullptr, nullptr, owner);
    EXPECT_FALSE(r->initialized());
    auto ops = operations(*r);
    // The count is exact: adding or removing an operation fails here, and
    // kTracesWithoutConfiguration may need the same change.
    EXPECT_EQ(ops.size(), 44u);
    for (auto const* op : ops) {
      SCOPED_TRACE(op->name);
      mark();
      EXPECT_EQ(op->invoke(*r, {}), "");
      EXPECT_TRUE(journal().empty());
      bool level0 = std::any_of(traces.begin(), traces.end(), [](Trace const& t) { return t.level == 0; });
      // Checked in one direction only: a handler missing from the set may still write a level-0
      // trace without failing.
      if (kTracesWithoutConfiguration.count(op->name)) {
        EXPECT_TRUE(level0);
      }
      if (op->name == "handleHwMaxEcmp") {
        EXPECT_TRUE(traced(sig("handleHwMaxEcmp") + " before initialization for 0", 0));
      }
      if (op->name == "handleEnable") {
        EXPECT_TRUE(traced(sig("handleEnable") + "Initialized is False!", 8));
      }
    }
    mark();
    r = nullptr;  // follows nothing: its end deletes nothing
    EXPECT_TRUE(journal().empty());
  }
}

TEST_F(InstanceByNameTest, AReactorThatLeftItsOwnerCanStillBeRunByName) {
  auto e = instance(3, "default");
  e->enableIs(true);
  build();
  Zel::Ptr<Instance> r = reactor(3);
  // r holds its own reference, so the reactor outlives its removal from the state machine and can
  // still be invoked.
  config->instanceConfigDel(3);  // retired, back reference cleared
  ASSERT_EQ(r->ospfConfigSm(), nullptr);
  for (auto const* op : operations(*r)) {
    SCOPED_TRACE(op->name);
    mark();
    op->invoke(*r, {});
  }
  // Enabling and deletion need the owner; they say so and stop.
  mark();
  r->handleEnable();
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(traced(sig("handleEnable") + " without a configuration or owner", 0));
  mark();
  r->handleDel();
  EXPECT_TRUE(journal().empty());
}

TEST_F(InstanceByNameTest, ASettingRunByNameSendsLikeItsCallback) {
  auto e = instance(3, "default");
  e->refBwIs(40);
  build();
  // Drops the construction's own RefBw push, which would otherwise appear before the one invoked
  // by name.
  mark();
  auto r = reactor(3);
  for (auto const* op : operations(*r))
    if (op->name == "handleRefBw") op->invoke(*r, {});
  // The configured 40 stands before the slash.
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec RefBw [0x800 0x801=3] set 43=40/0", "commit"}));
}

}  // namespace
}  // namespace korveltest
