// The interface settings that each travel as one engine operation, on the
// interface's own path and on its path under the area: one row per setting.
#pragma once
#include "base/SettingRow.h"
#include "types/Entities.h"

namespace Korvel {

using IntfSetting = SettingRow<Routing::Ospf::IntfConfig>;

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
