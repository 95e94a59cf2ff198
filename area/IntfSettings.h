// The interface settings that each travel as one engine operation, on the
// interface's own path and on its path under the area: one row per setting.
#pragma once
#include "types/Entities.h"

namespace Korvel {

struct IntfSetting {
  enum Kind { U32Value, FlagValue };
  char const* handler;    // short handler name, as traces name the function
  char const* operation;  // engine operation name
  U32 tag;
  Kind kind;
  U32 engineDefault;      // a flag's default as 0 or 1
  U32 (*value)(Routing::Ospf::IntfConfig const&);
  bool traceName;         // the entry trace adds " for " and the interface name
};

enum IntfSettingId {
  kCost, kIntfType, kRxInt, kTransDelay, kPriority, kHelloInterval, kRouterDeadInterval, kPollInterval,
  kAdvertiseSubnet, kNoMulti, kEnable, kStrictRouter, kDemandCircuit, kBfdIntfState, kMtuIgnore,
  kIntfSettingCount
};

IntfSetting const& intfSetting(IntfSettingId id);

// The passive setting is not a plain row: its value depends on the
// interface's instance and is mapped for the engine.
constexpr char const* kPassiveOperation = "Passive";
constexpr U32 kPassiveTag = 15;
U32 passiveEngineValue(U32 mode);

}  // namespace Korvel
