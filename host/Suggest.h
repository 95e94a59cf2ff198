// Suggestions for a misspelt word: the nearest of the names that would
// have been understood.
#pragma once
#include <string>
#include <vector>

namespace Host {

// "; nearest: a, b" with up to three candidates close to word (by edit
// distance, ignoring case, or holding it), or "" when none is close.
std::string nearestOf(std::string const& word, std::vector<std::string> const& candidates);

}  // namespace Host
