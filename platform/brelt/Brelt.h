// Address and interface values, used as collection keys throughout.
#pragma once
#include <ostream>
#include <string>
#include "zel/Name.h"

namespace Brelt {

class IpAddr {
 public:
  IpAddr() = default;
  explicit IpAddr(U32 hostOrder) : v_(hostOrder) {}
  // Dotted text; anything else gives 0.0.0.0 (use parse() to tell).
  explicit IpAddr(std::string const& dotted) { parse(dotted, *this); }
  // Needs exactly four decimal parts with nothing before or after them; out is written only when
  // this returns true.
  static bool parse(std::string const& text, IpAddr& out);
  U32 value() const { return v_; }
  bool isZero() const { return v_ == 0; }
  std::string stringValue() const;
  bool operator==(IpAddr const& o) const { return v_ == o.v_; }
  bool operator!=(IpAddr const& o) const { return v_ != o.v_; }
  bool operator<(IpAddr const& o) const { return v_ < o.v_; }

 private:
  U32 v_ = 0;
};

class Prefix {
 public:
  Prefix() = default;
  // A length over 32 is cut to 32, which keeps the shift in mask() within range.
  Prefix(IpAddr a, U32 len) : addr_(a), len_(len > 32 ? 32 : len) {}
  static bool parse(std::string const& text, Prefix& out);
  IpAddr address() const { return addr_; }
  U32 len() const { return len_; }
  // Length 0 is handled apart because shifting a 32-bit word by 32 is undefined. Length 24 shifts
  // by 8 and gives 255.255.255.0.
  IpAddr mask() const { return IpAddr(len_ == 0 ? 0u : 0xffffffffu << (32 - len_)); }
  std::string stringValue() const;
  bool operator==(Prefix const& o) const { return addr_ == o.addr_ && len_ == o.len_; }
  bool operator!=(Prefix const& o) const { return !(*this == o); }
  bool operator<(Prefix const& o) const {
    return addr_ != o.addr_ ? addr_ < o.addr_ : len_ < o.len_;
  }

 private:
  IpAddr addr_;
  U32 len_ = 0;
};

// A prefix of either family; only IPv4 is used here, so it carries a Prefix.
class IpGenPrefix {
 public:
  IpGenPrefix() = default;
  IpGenPrefix(Prefix p) : p_(p) {}
  static bool parse(std::string const& text, IpGenPrefix& out);
  Prefix v4Prefix() const { return p_; }
  std::string stringValue() const { return p_.stringValue(); }
  bool operator==(IpGenPrefix const& o) const { return p_ == o.p_; }
  bool operator!=(IpGenPrefix const& o) const { return p_ != o.p_; }
  bool operator<(IpGenPrefix const& o) const { return p_ < o.p_; }

 private:
  Prefix p_;
};

// An interface identifier, made from the interface's name.
class IntfId {
 public:
  IntfId() = default;
  IntfId(Zel::Name const& n) : name_(n.stringValue()) {}
  IntfId(std::string const& n) : name_(n) {}
  // Null becomes the empty name, since a std::string must not be built from a null pointer.
  IntfId(char const* n) : name_(n ? n : "") {}
  std::string const& stringValue() const { return name_; }
  Zel::Name name() const { return Zel::Name(name_); }
  bool operator==(IntfId const& o) const { return name_ == o.name_; }
  bool operator!=(IntfId const& o) const { return name_ != o.name_; }
  bool operator<(IntfId const& o) const { return name_ < o.name_; }

 private:
  std::string name_;
};

inline std::ostream& operator<<(std::ostream& os, IpAddr const& a) { return os << a.stringValue(); }
inline std::ostream& operator<<(std::ostream& os, Prefix const& p) { return os << p.stringValue(); }
inline std::ostream& operator<<(std::ostream& os, IpGenPrefix const& p) { return os << p.stringValue(); }
inline std::ostream& operator<<(std::ostream& os, IntfId const& i) { return os << i.stringValue(); }

}  // namespace Brelt
