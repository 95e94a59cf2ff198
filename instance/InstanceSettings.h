// The instance settings that each travel as one engine operation on the
// instance path: one row per setting, read by the instance reactor's
// setting handlers.
#pragma once
#include <vector>
#include "rib/Vum.h"
#include "types/Entities.h"

namespace Korvel {

struct InstanceSetting {
  enum Kind { U32Value, FlagValue };
  char const* handler;    // short handler name, as traces name the function
  char const* operation;  // engine operation name
  Kind kind;
  std::vector<U32> tags;
  std::vector<U32> defaults;  // engine default per tag
  // The values to send, one per tag, read from the configuration.
  std::vector<U32> (*values)(Routing::Ospf::InstanceConfig const&);
  // What the entry trace adds to the signature: nothing, " for " and the
  // instance id, or that and the row's first value as 1 or 0.
  enum Trace { Signature, ForInstance, ForInstanceAndValue } trace;
};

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

// The handler's entry trace for the row. It comes before the instance path
// is built, whose own trace follows it.
void traceInstanceSetting(InstanceSetting const& row, Routing::Ospf::InstanceConfig const& config);

// Builds, executes and commits the row's operation on the path.
void sendInstanceSetting(InstanceSetting const& row, Routing::Ospf::InstanceConfig const& config,
                         Zel::Ptr<Rib::VumTagArray> const& path);

}  // namespace Korvel
