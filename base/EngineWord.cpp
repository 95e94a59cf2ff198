/*
 * Checks for a missing value before the kind, and reads the word only after both pass. On false,
 * out keeps whatever the caller had in it.
 */
#include "base/EngineWord.h"
#include "base/Trace.h"

namespace Korvel {

bool engineWord(vum_value_tag_t const& e, char const* function, char const* signature, U32& out) {
  if (!e.value) {
    KORVEL_TRACE_AS(function, 0, signature << " no value for tag " << e.tag << ", entry skipped");
    return false;
  }
  if (e.reserved != vumValueKindWord) {
    KORVEL_TRACE_AS(function, 0, signature << " value of tag " << e.tag << " is not a 32-bit word, entry skipped");
    return false;
  }
  out = *static_cast<U32 const*>(e.value);
  return true;
}

}  // namespace Korvel
