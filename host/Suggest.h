// Words for a reader: suggestions for a misspelt word (the nearest of the
// names that would have been understood), and lists written out.
#pragma once
#include <string>
#include <vector>

namespace Host {

// "; nearest: a, b" with up to three candidates close to word (by edit
// distance, ignoring case, or holding it), or "" when none is close.
std::string nearestOf(std::string const& word, std::vector<std::string> const& candidates);
// "a", "a LAST b", "a, b LAST c" (LAST "and" or "or").
std::string spokenList(std::vector<std::string> const& words, char const* last);

}  // namespace Host
