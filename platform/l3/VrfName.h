// VRF names. They travel to the engine relay as NUL-terminated strings, so
// an embedded NUL is refused like an over-long name.
#pragma once
#include <ostream>
#include <string>
#include "zel/Name.h"

namespace L3 {

class VrfName {
 public:
  VrfName() = default;
  VrfName(std::string const& s);
  VrfName(char const* s) : VrfName(std::string(s ? s : "")) {}
  VrfName(Zel::Name const& n) : VrfName(n.stringValue()) {}
  std::string const& stringValue() const { return s_; }
  char const* charPtr() const { return s_.c_str(); }
  Zel::Name name() const { return Zel::Name(s_); }
  operator Zel::Name() const { return Zel::Name(s_); }
  bool isDefault() const { return s_ == "default"; }
  bool operator==(VrfName const& o) const { return s_ == o.s_; }
  bool operator!=(VrfName const& o) const { return s_ != o.s_; }
  bool operator<(VrfName const& o) const { return s_ < o.s_; }

 private:
  std::string s_;
};

inline std::ostream& operator<<(std::ostream& os, VrfName const& v) { return os << v.stringValue(); }

}  // namespace L3
