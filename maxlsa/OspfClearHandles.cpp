#include "maxlsa/OspfClearHandles.h"

namespace Korvel {

namespace {
U64 const kAll = ~U64(0);
U32 lowestBit(U64 bits) { return U32(__builtin_ctzll(bits)); }
}  // namespace

void OspfClearHandles::is(U16 h) {
  U32 w = h >> 6;
  word_[w] |= U64(1) << (h & 63);
  if (word_[w] == kAll) fullWord_[w >> 6] |= U64(1) << (w & 63);
}

void OspfClearHandles::del(U16 h) {
  U32 w = h >> 6;
  word_[w] &= ~(U64(1) << (h & 63));
  fullWord_[w >> 6] &= ~(U64(1) << (w & 63));
}

std::optional<U16> OspfClearHandles::nextFreeAfter(U16 h) const {
  U32 start = (U32(h) + 1) & 0xffff;
  if (std::optional<U16> found = firstFreeFrom(start)) return found;
  // Nothing free from start up: the lowest free one, if any, lies below it.
  return start ? firstFreeFrom(0) : std::nullopt;
}

std::optional<U16> OspfClearHandles::firstFreeFrom(U32 from) const {
  U32 w = from >> 6;
  if (U64 free = ~word_[w] & (kAll << (from & 63))) return U16(w * 64 + lowestBit(free));
  // The next word not marked throughout, one group of 64 words at a time.
  for (U32 next = w + 1; next < kWords; next = (next | 63) + 1) {
    if (U64 open = ~fullWord_[next >> 6] & (kAll << (next & 63))) {
      U32 v = (next & ~63u) + lowestBit(open);
      return U16(v * 64 + lowestBit(~word_[v]));
    }
  }
  return std::nullopt;
}

}  // namespace Korvel
