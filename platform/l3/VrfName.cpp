/*
 * Checks a VRF name's length and content before storing it; exactly 100 bytes still pass.
 */
#include "l3/VrfName.h"
#include "zel/Exception.h"

namespace L3 {

VrfName::VrfName(std::string const& s) {
  if (s.size() > 100) Zel::throwRangeException("VrfName::bytes > 100 not allowed");
  if (s.find('\0') != std::string::npos) Zel::throwRangeException("VrfName::bytes NUL not allowed");
  s_ = s;
}

}  // namespace L3
