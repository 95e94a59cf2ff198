// The interface's passive setting: not a plain row of area/IntfConfig.zel,
// as its value depends on the interface's instance and is mapped for the
// engine.
#pragma once
#include "types/Entities.h"

namespace Korvel {

constexpr char const* kPassiveOperation = "Passive";
constexpr U32 kPassiveTag = 15;
U32 passiveEngineValue(U32 mode);

}  // namespace Korvel
