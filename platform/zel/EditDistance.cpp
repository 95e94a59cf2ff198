/*
 * Fills the distance table row by row, so memory grows with b alone and time with the product of
 * both lengths.
 */
#include "zel/EditDistance.h"
#include <algorithm>
#include <vector>

namespace Zel {

size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: the swap looks two characters back.
  size_t const m = b.size();
  std::vector<size_t> before(m + 1), prev(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      size_t d = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
      row[j] = d;
    }
    // The finished row becomes prev and the oldest is reused; an empty a skips the loop and yields
    // m.
    std::swap(before, prev);
    std::swap(prev, row);
  }
  return prev[m];
}

}  // namespace Zel
