// The instance settings that each travel as one engine operation on the
// instance path: one row per setting, read by the instance reactor's
// setting handlers.
#pragma once
#include "base/SettingRow.h"
#include "types/Entities.h"

namespace Korvel {

using InstanceSetting = SettingRow<Routing::Ospf::InstanceConfig>;

enum InstanceSettingId {
  kAsePref, kInterPref, kDefaultMetric, kRfc1583Compat, kInternalPref, kSpfThrottleTimerConfig,
  kLsaArrivalTimerConfig, kLsaThrottleTimerConfig, kOutDelayTimerConfig, kLls, kMaxLsa,
  kMaxLsaThreshold, kMaxLsaWarningOnly, kSimultaneousBringUp, kAdjacencyLogging, kRefBw,
  kPointToPointRoutes, kFloodPacing, kPassiveByDefault, kBfdEnabledState, kMaxMetricConfig,
  kGracefulRestart, kGrGracePeriod, kGrHelper, kMplsLdpSync, kLsaRetransmissionThreshold,
  kAclConfigured, kInstanceSettingCount
};

InstanceSetting const& instanceSetting(InstanceSettingId id);

// The grace period as the engine takes it: truncated toward zero to a
// signed 64-bit number, of which the low 32 bits travel.
U32 gracePeriodValue(double seconds);

}  // namespace Korvel
