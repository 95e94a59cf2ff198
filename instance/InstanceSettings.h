// How the instance settings' values are made for the engine where a row
// does not send the configured value as it is (instance/InstanceConfig.zel
// holds the rows).
#pragma once
#include "zel/Zel.h"

namespace Korvel {

// The grace period as the engine takes it: truncated toward zero to a
// signed 64-bit number, of which the low 32 bits travel.
U32 gracePeriodValue(double seconds);

}  // namespace Korvel
