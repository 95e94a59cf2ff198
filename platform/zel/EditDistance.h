// How far apart two words are, for telling a slip of the keyboard from
// another word.
#pragma once
#include <cstddef>
#include <string_view>

namespace Zel {

// The fewest insertions, deletions, substitutions and swaps of two
// neighbouring characters that turn a into b ("Md5Atuh" is 1 from
// "Md5Auth"); each character is edited at most once.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace Zel
