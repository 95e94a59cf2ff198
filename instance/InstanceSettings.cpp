#include "instance/InstanceSettings.h"
#include <cmath>
#include <limits>

namespace Korvel {

namespace {

using Cfg = Routing::Ospf::InstanceConfig;
using V = std::vector<U32>;
constexpr auto U = InstanceSetting::U32Value;
constexpr auto F = InstanceSetting::FlagValue;

V throttle(Routing::Ospf::ThrottleTimer const& t) { return {t.first, t.second, t.third}; }

// Rows in the order of InstanceSettingId.
std::vector<InstanceSetting> const& rows() {
  static std::vector<InstanceSetting> const table = {
      {"handleAsePref", "AsePref", U, {0x01}, {110}, [](Cfg const& c) { return V{c.asePref()}; }, InstanceSetting::ForKey},
      {"handleInterPref", "InterPref", U, {0x35}, {110}, [](Cfg const& c) { return V{c.interPref()}; }, InstanceSetting::ForKey},
      {"handleDefaultMetric", "DefaultMetric", U, {0x02}, {10}, [](Cfg const& c) { return V{c.defaultMetric()}; }, InstanceSetting::ForKey},
      {"handleRfc1583Compat", "Rfc1583Compatibility", F, {0x0a}, {false}, [](Cfg const& c) { return V{c.rfc1583Compat()}; }, InstanceSetting::Signature},
      {"handleInternalPref", "InternalPref", U, {0x1a}, {110}, [](Cfg const& c) { return V{c.internalPref()}; }, InstanceSetting::ForKey},
      {"handleSpfThrottleTimerConfig", "SpfStartTime", U, {0x32, 0x33, 0x34}, {0, 5000, 5000},
       [](Cfg const& c) { return throttle(c.spfThrottleTimerConfig()); }, InstanceSetting::Signature},
      {"handleLsaArrivalTimerConfig", "LsaArrivalTime", U, {0x3e}, {1000}, [](Cfg const& c) { return V{c.lsaArrivalInt()}; }, InstanceSetting::Signature},
      {"handleLsaThrottleTimerConfig", "LsaStartTime", U, {0x3f, 0x40, 0x41}, {1000, 5000, 5000},
       [](Cfg const& c) { return throttle(c.lsaThrottleTimerConfig()); }, InstanceSetting::Signature},
      {"handleOutDelayTimerConfig", "OutDelayTimer", U, {0x44}, {0}, [](Cfg const& c) { return V{c.lsaOutDelayTimerConfig()}; }, InstanceSetting::Signature},
      {"handleLls", "Lls", F, {0x26}, {true}, [](Cfg const& c) { return V{c.lls()}; }, InstanceSetting::Signature},
      {"handleMaxLsa", "MaxLsa", U, {0x27}, {12000}, [](Cfg const& c) { return V{c.maxLsa()}; }, InstanceSetting::Signature},
      {"handleMaxLsaThreshold", "MaxLsaThreshold", U, {0x42}, {75}, [](Cfg const& c) { return V{c.maxLsaThreshold()}; }, InstanceSetting::Signature},
      {"handleMaxLsaWarningOnly", "MaxLsaWarningOnly", F, {0x43}, {false}, [](Cfg const& c) { return V{c.maxLsaWarningOnly()}; }, InstanceSetting::Signature},
      {"handleSimultaneousBringUp", "SimultaneousBringUp", U, {0x3d}, {20}, [](Cfg const& c) { return V{c.simultaneousBringUp()}; }, InstanceSetting::Signature},
      {"handleAdjacencyLogging", "AdjacencyLogging", U, {0x28}, {0}, [](Cfg const& c) { return V{c.adjacencyLogging()}; }, InstanceSetting::Signature},
      {"handleRefBw", "RefBw", U, {0x2b}, {0}, [](Cfg const& c) { return V{c.refBw()}; }, InstanceSetting::Signature},
      {"handlePointToPointRoutes", "PointToPointRoutes", F, {0x2a}, {true}, [](Cfg const& c) { return V{c.pointToPointRoutes()}; }, InstanceSetting::Signature},
      {"handleFloodPacing", "FloodPacing", U, {0x45}, {0}, [](Cfg const& c) { return V{c.floodPacing()}; }, InstanceSetting::Signature},
      {"handlePassiveByDefault", "PassiveByDefault", F, {0x2c}, {false}, [](Cfg const& c) { return V{c.passiveByDefault()}; }, InstanceSetting::Signature},
      {"handleBfdEnabledState", "bfd-enable", F, {0x36}, {false}, [](Cfg const& c) { return V{c.bfdEnabledState()}; }, InstanceSetting::Signature},
      // The engine takes the second pair's value last.
      {"handleMaxMetricConfig", "MaxMetric", U, {0x37, 0x38, 0x39, 0x3b, 0x3c, 0x3a}, {0, 0, 0, 0, 0, 0},
       [](Cfg const& c) {
         auto m = c.maxMetricConfig();
         return V{m.flag1, m.value1, m.flag2, m.flag3, m.value3, m.value2};
       }, InstanceSetting::Signature},
      {"handleGracefulRestart", "graceful-restart", F, {0x1f}, {false}, [](Cfg const& c) { return V{c.gracefulRestart()}; }, InstanceSetting::Signature},
      {"handleGrGracePeriod", "restart-grace-period", U, {0x20}, {120}, [](Cfg const& c) { return V{gracePeriodValue(c.grGracePeriod())}; }, InstanceSetting::Signature},
      {"handleGrHelper", "graceful-restart-helper", F, {0x46}, {true}, [](Cfg const& c) { return V{c.grHelper()}; }, InstanceSetting::Signature},
      {"handleMplsLdpSync", "mpls-ldp-sync", F, {0x4b}, {false}, [](Cfg const& c) { return V{c.mplsLdpSync()}; }, InstanceSetting::Signature},
      {"handleLsaRetransmissionThreshold", "lsa-retransmission-threshold", U, {0x4a}, {10},
       [](Cfg const& c) { return V{c.lsaRetransmissionThreshold()}; }, InstanceSetting::Signature},
      {"handleAclConfigured", "AclConfigured", F, {0x4c}, {false}, [](Cfg const& c) { return V{c.aclConfigured()}; },
       InstanceSetting::ForKeyAndValue},
  };
  return table;
}

}  // namespace

InstanceSetting const& instanceSetting(InstanceSettingId id) { return rows().at(id); }

// A negative or not-a-number period has no meaningful truncation: it sends 0.
// Beyond the signed 64-bit range the conversion would be undefined, so it
// saturates there before the low 32 bits are taken.
U32 gracePeriodValue(double seconds) {
  if (std::isnan(seconds) || seconds <= 0) return 0;
  if (seconds >= 9223372036854775807.0) return U32(std::numeric_limits<S64>::max() & 0xffffffffu);
  return U32(S64(seconds) & 0xffffffff);
}

}  // namespace Korvel
