#include "instance/InstanceSettings.h"
#include <cmath>
#include <limits>

namespace Korvel {

// A negative or not-a-number period has no meaningful truncation: it sends 0.
// Beyond the signed 64-bit range the conversion would be undefined, so it
// saturates there before the low 32 bits are taken.
U32 gracePeriodValue(double seconds) {
  if (std::isnan(seconds) || seconds <= 0) return 0;
  if (seconds >= 9223372036854775807.0) return U32(std::numeric_limits<S64>::max() & 0xffffffffu);
  return U32(S64(seconds) & 0xffffffff);
}

}  // namespace Korvel
