// The setting handlers that differ from their table row: ECMP against the
// hardware maximum, the inverted restart-allow-changes flag, the
// distribute list, and the summaries that a new preference re-sends.
#include "InstanceWorld.h"

namespace korveltest {
namespace {

class InstanceSettingHandlersTest : public InstanceWorld {
 protected:
  // Marks the journal after the build, so a test sees only what its own changes send. The instance
  // must be configured and built before any handler can be exercised.
  Zel::Ptr<Routing::Ospf::InstanceConfig> built(U32 id = 1, std::string const& vrf = "default") {
    auto e = instance(id, vrf);
    build();
    mark();
    return e;
  }
};

TEST_F(InstanceSettingHandlersTest, EcmpIsBoundedByTheHardwareMaximum) {
  // The hardware maximum in this fixture is 16. A configured 8 is sent as 8, 32 is cut to 16, and
  // 0 counts as no limit of its own and also gives 16.
  struct Case { U32 configured; U32 sent; };
  auto e = built();
  for (Case c : std::vector<Case>{{0, 16}, {8, 8}, {16, 16}, {32, 16}}) {
    SCOPED_TRACE(c.configured);
    mark();
    e->maxEcmpIs(c.configured);
    reactor(1)->handleMaxEcmp();  // also for 0, which the setter does not announce
    EXPECT_EQ(journal().back(), "commit");
    // Only the last two lines are checked. For a non-zero value both the setter and the direct
    // call may send, so the journal's length is not the same in every case.
    EXPECT_EQ(journal()[journal().size() - 2], "exec OspfMaxEcmp [0x800 0x801=1] set 41=" + std::to_string(c.sent) + "/0");
  }
}

TEST_F(InstanceSettingHandlersTest, WithoutAHardwareMaximumNoEcmpOperationIsSentUntilOneArrives) {
  // Cleared before the build, so the instance starts without a known maximum.
  hwStatus->maxEcmpIs(0);
  auto e = built();
  e->maxEcmpIs(4);
  EXPECT_TRUE(journal().empty());
  // The value 4, held back until now, is sent as soon as a maximum arrives, bounded to 2.
  hwStatus->maxEcmpIs(2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec OspfMaxEcmp [0x800 0x801=1] set 41=2/0", "commit"}));
  mark();
  hwStatus->maxEcmpIs(0);  // back to none: the hardware watcher sends nothing
  EXPECT_TRUE(journal().empty());
}

TEST_F(InstanceSettingHandlersTest, RestartAllowChangesAlwaysSendsTrueWithTheFlagAsDefault) {
  auto e = built();
  e->grHelperLooseLsaChkIs(true);
  e->grHelperLooseLsaChkIs(false);
  // The configured flag shows only after the slash, in the default's place: true gives true/true
  // and false gives true/false.
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec restart-allow-changes [0x800 0x801=1] set 33=true/true", "commit",
                                                 "exec restart-allow-changes [0x800 0x801=1] set 33=true/false",
                                                 "commit"}));
}

TEST_F(InstanceSettingHandlersTest, TheGracePeriodIsTruncated) {
  struct Case { double period; char const* sent; };
  auto e = built();
  // Fractions are dropped, so 120.9 becomes 120 and 0.5 becomes 0. Values outside the unsigned
  // 32-bit range are clamped: -7 gives 0 and 1e30 gives 4294967295.
  for (Case c : std::vector<Case>{{120.9, "120"}, {0.5, "0"}, {-7, "0"}, {1e30, "4294967295"}}) {
    SCOPED_TRACE(c.period);
    mark();
    e->grGracePeriodIs(c.period);
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             std::string("exec restart-grace-period [0x800 0x801=1] set 32=") + c.sent + "/120", "commit"}));
  }
}

TEST_F(InstanceSettingHandlersTest, TheDistributeListSendsItsNameOrADeletion) {
  struct Case { U32 type; char const* line; };
  // Instance id 4 differs from the types under test, so the id in the key, where it appears twice,
  // cannot be confused with a type.
  auto e = built(4);
  // Types 1 and 2 write the name to the attribute of the same number and reset the other one.
  // Types 0 and 3 delete the object even though a name is still configured.
  for (Case c : std::vector<Case>{{1, "exec DistListIn [0x800 0x801=4 0x81a=4] list 1=\"RM\" 2=reset"},
                                  {2, "exec DistListIn [0x800 0x801=4 0x81a=4] list 2=\"RM\" 1=reset"},
                                  {0, "exec DistListIn [0x800 0x801=4 0x81a=4] delete"},
                                  {3, "exec DistListIn [0x800 0x801=4 0x81a=4] delete"}}) {
    SCOPED_TRACE(c.type);
    mark();
    e->distListInIs(Routing::Ospf::DistListIn{c.type, Zel::String8("RM")});
    EXPECT_EQ(journal(), (std::vector<std::string>{c.line, "commit"}));
    // The trace reports the type and name as configured, including those that lead to a deletion.
    EXPECT_TRUE(traced(sig("handleDistListIn") + " dist type " + std::to_string(c.type) + " name RM", 8));
  }
}

// The engine object holds only the current type's name, however often the
// type switches.
TEST_F(InstanceSettingHandlersTest, ASwitchedDistributeListTypeLeavesOnlyTheCurrentName) {
  // `object` is the complete engine line expected after the step, or null when no object may be
  // left.
  struct Step { U32 type; char const* name; char const* object; };
  auto e = built(4);
  for (Step s : std::vector<Step>{{1, "A", "[0x800 0x801=4 0x81a=4] 1=\"A\""},
                                  {2, "B", "[0x800 0x801=4 0x81a=4] 2=\"B\""},
                                  {1, "C", "[0x800 0x801=4 0x81a=4] 1=\"C\""},
                                  {0, "", nullptr}}) {
    SCOPED_TRACE(s.type);
    e->distListInIs(Routing::Ospf::DistListIn{s.type, Zel::String8(s.name)});
    std::vector<std::string> objects;
    // Reads the resulting engine state, not the journal, because a leftover name from an earlier
    // type would be visible only there.
    for (auto const& l : Rib::Engine::instance().stateLines())
      if (l.find("0x81a=") != std::string::npos) objects.push_back(l);
    EXPECT_EQ(objects, s.object ? std::vector<std::string>{s.object} : std::vector<std::string>{});
  }
}

TEST_F(InstanceSettingHandlersTest, MaxMetricSendsTheSecondValueLast) {
  auto e = built();
  // Only the third field is set, and it arrives as 57=1. The second push, from a default
  // configuration, must send all six attributes again to bring 57 back to 0.
  e->maxMetricConfigIs(Routing::Ospf::MaxMetricConfig{false, 0, true, 0, false, 0});
  e->maxMetricConfigIs(Routing::Ospf::MaxMetricConfig{});
  // Attribute 58 comes after 60, out of numeric order, in both pushes.
  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "exec MaxMetric [0x800 0x801=1] set 55=0/0 56=0/0 57=1/0 59=0/0 60=0/0 58=0/0", "commit",
                           "exec MaxMetric [0x800 0x801=1] set 55=0/0 56=0/0 57=0/0 59=0/0 60=0/0 58=0/0", "commit"}));
}

TEST_F(InstanceSettingHandlersTest, ANewPreferenceResendsTheSummariesFirst) {
  auto e = instance(1, "default");
  e->summaryAddrConfigIs(Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8), Routing::Ospf::SummaryAddress{});
  build();
  mark();
  e->asePrefIs(115);
  auto ops = execs();
  // Guards the `back()` call and ensures that at least one operation precedes the preference.
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops.back(), "exec AsePref [0x800 0x801=1] set 1=115/110");
  // Everything before "AsePref" belongs to the summary.
  ops.pop_back();
  EXPECT_TRUE(std::any_of(ops.begin(), ops.end(),
                          [](std::string const& l) { return l.find("0x21d=\"10.0.0.0/8\"") != std::string::npos; }));
  EXPECT_TRUE(std::none_of(ops.begin(), ops.end(),
                           [](std::string const& l) { return l.find("AsePref") != std::string::npos; }));
  // The traces run opposite to the operations: the preference handler is entered first and calls
  // for the summaries, yet its own operation is sent last.
  EXPECT_TRUE(tracedInOrder({sig("handleAsePref") + " for 1", sig("handleSummaryAddrConfig")}));
}

TEST_F(InstanceSettingHandlersTest, AnInstanceOfAnotherVrfUsesItsOwnPath) {
  // The VRF's configuration and relay are set up before `built`, so they exist when the instance
  // is constructed.
  auto red = Routing::Config::ConfigIs(L3::VrfName("red"));
  routingVrfs->vrfConfigIs(red);
  relay("red", true);
  auto e = built(2, "red");
  e->llsIs(true);
  e->interPrefIs(90);
  // The operations look like those of the default VRF except for the VRF prefix in front of the
  // instance key. `execs()` leaves out the commits.
  EXPECT_EQ(execs(), (std::vector<std::string>{
                         "exec Lls [" + vrfPrefix("red") + "0x800 0x801=2] set 38=true/true",
                         "exec InterPref [" + vrfPrefix("red") + "0x800 0x801=2] set 53=90/110"}));
  EXPECT_TRUE(traced("Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelInstanceConfig::vumPath() const red", 8));
}

}  // namespace
}  // namespace korveltest
