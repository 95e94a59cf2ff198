/*
 * Converts addresses and prefixes between text and values. Each parser leans on the narrower one,
 * generic prefix on prefix and prefix on address, and assigns its result only after the whole text
 * has passed, so a failed parse leaves the caller's object unchanged.
 */
#include "brelt/Brelt.h"
#include <cstdio>
#include <cstdlib>

namespace Brelt {

bool IpAddr::parse(std::string const& text, IpAddr& out) {
  U32 parts[4];
  size_t i = 0;
  for (int p = 0; p < 4; ++p) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    U32 v = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + U32(text[i] - '0');
      // Tested at each digit, so v cannot overflow: 256 fails at its third digit and 0001 at its
      // fourth.
      if (++digits > 3 || v > 255) return false;
      ++i;
    }
    parts[p] = v;
    if (p < 3) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
  }
  if (i != text.size()) return false;
  out = IpAddr((parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3]);
  return true;
}

std::string IpAddr::stringValue() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", v_ >> 24, (v_ >> 16) & 255, (v_ >> 8) & 255, v_ & 255);
  return buf;
}

bool Prefix::parse(std::string const& text, Prefix& out) {
  auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  IpAddr a;
  if (!IpAddr::parse(text.substr(0, slash), a)) return false;
  std::string l = text.substr(slash + 1);
  if (l.empty() || l.size() > 2 || l.find_first_not_of("0123456789") != std::string::npos) return false;
  U32 len = U32(std::atoi(l.c_str()));
  if (len > 32) return false;
  out = Prefix(a, len);
  return true;
}

std::string Prefix::stringValue() const { return addr_.stringValue() + "/" + std::to_string(len_); }

bool IpGenPrefix::parse(std::string const& text, IpGenPrefix& out) {
  Prefix p;
  if (!Prefix::parse(text, p)) return false;
  out = IpGenPrefix(p);
  return true;
}

}  // namespace Brelt
