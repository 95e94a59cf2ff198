// The 65,536 clear request handles, each marked while its request waits for
// an answer. Besides the marks it keeps which groups of 64 are all marked,
// so that the next unmarked handle is found in a few word reads however
// many are marked and wherever they lie.
#pragma once
#include <optional>
#include "zel/Zel.h"

namespace Korvel {

class OspfClearHandles {
 public:
  bool has(U16 h) const { return (word_[h >> 6] >> (h & 63)) & 1; }
  void is(U16 h);
  void del(U16 h);
  // The first handle after h, going round after 65535 to 0 and ending with
  // h itself, that is not marked; none when every one is.
  std::optional<U16> nextFreeAfter(U16 h) const;

 private:
  static constexpr U32 kWords = 65536 / 64;
  // The first unmarked handle at `from` or above.
  std::optional<U16> firstFreeFrom(U32 from) const;

  U64 word_[kWords] = {};
  // Bit w: word w is marked throughout.
  U64 fullWord_[kWords / 64] = {};
};

}  // namespace Korvel
