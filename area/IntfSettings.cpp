/*
 * Maps passive modes 1 and 2 to engine values 0x1000 and 0x1001; others pass unchanged.
 */
#include "area/IntfSettings.h"

namespace Korvel {

U32 passiveEngineValue(U32 mode) {
  if (mode == 1) return 0x1000;
  if (mode == 2) return 0x1001;
  return mode;
}

}  // namespace Korvel
