// Reading engine reports and answers: every value names its kind, and a
// tag read here takes a 32-bit word.
#pragma once
#include "rib/Vum.h"

namespace Korvel {

// The 32-bit word of an entry of an engine report or answer. An entry
// without a value, or whose value is of another kind than the word every
// tag read here takes, is skipped: false, after a level-0 trace that starts
// with `signature`; the record carries `function`, the callback's name.
bool engineWord(vum_value_tag_t const& e, char const* function, char const* signature, U32& out);

}  // namespace Korvel
