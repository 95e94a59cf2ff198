// The instance settings table against the engine's operation names, tags
// and defaults, and what a row sends.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "instance/InstanceConfig.h"
#include "instance/InstanceSettings.h"
#include "rib/Engine.h"

namespace {

using InstanceSetting = Korvel::OspfConfigSm::ZelInstanceConfig::ZelSettingRow;
using Instance = Korvel::OspfConfigSm::ZelInstanceConfig;

// One row the table must hold. The handler is the lookup key and the other four fields are
// compared; tags and defaults pair by index, so a row with three tags needs three defaults.
struct Expected {
  char const* handler;
  char const* operation;
  std::vector<U32> tags;
  std::vector<U32> defaults;
  InstanceSetting::Kind kind;
};

TEST(InstanceSettingsTest, TableMatchesTheEngine) {
  auto U = InstanceSetting::U32Value, F = InstanceSetting::FlagValue;
  std::vector<Expected> expected = {
      {"handleAsePref", "AsePref", {1}, {110}, U},
      {"handleInterPref", "InterPref", {53}, {110}, U},
      {"handleDefaultMetric", "DefaultMetric", {2}, {10}, U},
      {"handleRfc1583Compat", "Rfc1583Compatibility", {10}, {0}, F},
      {"handleInternalPref", "InternalPref", {26}, {110}, U},
      {"handleSpfThrottleTimerConfig", "SpfStartTime", {50, 51, 52}, {0, 5000, 5000}, U},
      {"handleLsaArrivalTimerConfig", "LsaArrivalTime", {62}, {1000}, U},
      {"handleLsaThrottleTimerConfig", "LsaStartTime", {63, 64, 65}, {1000, 5000, 5000}, U},
      {"handleOutDelayTimerConfig", "OutDelayTimer", {68}, {0}, U},
      {"handleLls", "Lls", {38}, {1}, F},
      {"handleMaxLsa", "MaxLsa", {39}, {12000}, U},
      {"handleMaxLsaThreshold", "MaxLsaThreshold", {66}, {75}, U},
      {"handleMaxLsaWarningOnly", "MaxLsaWarningOnly", {67}, {0}, F},
      {"handleSimultaneousBringUp", "SimultaneousBringUp", {61}, {20}, U},
      {"handleAdjacencyLogging", "AdjacencyLogging", {40}, {0}, U},
      {"handleRefBw", "RefBw", {43}, {0}, U},
      {"handlePointToPointRoutes", "PointToPointRoutes", {42}, {1}, F},
      {"handleFloodPacing", "FloodPacing", {69}, {0}, U},
      {"handlePassiveByDefault", "PassiveByDefault", {44}, {0}, F},
      {"handleBfdEnabledState", "bfd-enable", {54}, {0}, F},
      {"handleMaxMetricConfig", "MaxMetric", {55, 56, 57, 59, 60, 58}, {0, 0, 0, 0, 0, 0}, U},
      {"handleGracefulRestart", "graceful-restart", {31}, {0}, F},
      {"handleGrGracePeriod", "restart-grace-period", {32}, {120}, U},
      {"handleGrHelper", "graceful-restart-helper", {70}, {1}, F},
      {"handleMplsLdpSync", "mpls-ldp-sync", {75}, {0}, F},
      {"handleLsaRetransmissionThreshold", "lsa-retransmission-threshold", {74}, {10}, U},
      {"handleAclConfigured", "AclConfigured", {76}, {0}, F},
  };
  // Rows are looked up by handler below, so a surplus row in the table would go unnoticed without
  // this count.
  ASSERT_EQ(expected.size(), Instance::zelSettings().size());
  for (auto const& e : expected) {
    SCOPED_TRACE(e.handler);
    auto const& row = Instance::zelSetting(e.handler);
    // Compares the text; a plain equality on C strings would compare pointers.
    EXPECT_STREQ(row.operation, e.operation);
    // Vector equality makes the order part of the check: MaxMetric lists 58 after 60, and sorted
    // tags would fail here.
    EXPECT_EQ(row.tags, e.tags);
    EXPECT_EQ(row.defaults, e.defaults);
    EXPECT_EQ(row.kind, e.kind);
  }
}

// Converting a double outside the U32 range is undefined in C++, so the table covers values on
// both sides of that range as well as ordinary fractions.
TEST(InstanceSettingsTest, GracePeriodIsTruncatedAndNeverUndefined) {
  struct Case { double in; U32 out; };
  double nan = std::numeric_limits<double>::quiet_NaN();
  double inf = std::numeric_limits<double>::infinity();
  // Negative values and NaN give 0. 4294967296 is 2^32, so 2^32 + 7 keeps its low 32 bits and
  // gives 7, while infinity and 1e300 give all ones.
  for (Case c : std::vector<Case>{{120.9, 120}, {0.5, 0}, {0, 0}, {-3.5, 0}, {nan, 0}, {-inf, 0},
                                  {4294967296.0 + 7, 7}, {inf, 0xffffffffu}, {1e300, 0xffffffffu}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Korvel::gracePeriodValue(c.in), c.out);
  }
}

TEST(InstanceSettingsTest, RowSendsItsValuesWithDefaultsAndCommitsOnce) {
  // The engine is shared by the whole process, so lines left by an earlier test would otherwise
  // show up in the comparison below.
  Rib::Engine::instance().reset();
  auto cfg = Routing::Ospf::InstanceConfig::InstanceConfigIs(3);
  // The numbers 1, 2 and 3 differ so that a mix-up shows: 2 must arrive last under tag 58, after 3
  // under tag 60.
  cfg->maxMetricConfigIs(Routing::Ospf::MaxMetricConfig{true, 1, false, 2, true, 3});
  auto path = Rib::VumTagArray::VumTagArrayIs();
  // Renders as [0x800 0x801=3], the 3 being the instance created above. Both sends use the same
  // path object, so the second expected line also proves that sending leaves the path unchanged.
  path->doPushPath(0x800);
  path->doPushU32(0x801, 3);
  Korvel::sendSetting(Instance::zelSetting("handleMaxMetricConfig"), *cfg, path);
  Korvel::sendSetting(Instance::zelSetting("handleLls"), *cfg, path);
  // Each attribute reads tag=value/default. The kind decides the form: MaxMetric is a U32 row, so
  // its true goes out as 1, while the flag row Lls prints false/true. Six attributes still make
  // one exec and one commit.
  EXPECT_EQ(Rib::Engine::instance().lines(),
            (std::vector<std::string>{"exec MaxMetric [0x800 0x801=3] set 55=1/0 56=1/0 57=0/0 59=1/0 60=3/0 58=2/0",
                                      "commit", "exec Lls [0x800 0x801=3] set 38=false/true", "commit"}));
}

}  // namespace
