// The engine trace tables that per-instance engine tracing is given; each
// ends with an empty row. They are defined with the library's load order
// (root/Load.cpp): the root's teardown at unload still hands them to the
// engine.
#pragma once
#include "rib/Vum.h"

namespace Korvel {

extern Rib::TraceFacilityEntry traceFacilityTable[7];
extern Rib::PktTraceFacilityEntry pktTraceFacilityTable[6];

}  // namespace Korvel
