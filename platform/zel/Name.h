// Framework name and byte-string values.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int32_t S32;
typedef int64_t S64;
typedef unsigned int u_int;

namespace Zel {

// Self is the class that derives from this one, so comparison and + work on that type: adding two
// Names gives a Name, not a bare StringValue.
template <class Self>
class StringValue {
 public:
  StringValue() = default;
  // A null pointer gives the empty string, since building a std::string from null is undefined.
  StringValue(char const* s) : s_(s ? s : "") {}
  StringValue(std::string s) : s_(std::move(s)) {}
  std::string const& stringValue() const { return s_; }
  char const* charPtr() const { return s_.c_str(); }
  size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  // Position of a substring, or -1 when absent.
  int pos(std::string const& sub, size_t from = 0) const {
    auto p = s_.find(sub, from);
    return p == std::string::npos ? -1 : int(p);
  }
  bool operator==(Self const& o) const { return s_ == o.s_; }
  bool operator!=(Self const& o) const { return s_ != o.s_; }
  bool operator<(Self const& o) const { return s_ < o.s_; }
  Self operator+(Self const& o) const { return Self(s_ + o.s_); }
  size_t hash() const { return std::hash<std::string>()(s_); }

 protected:
  std::string s_;
};

class Name : public StringValue<Name> {
 public:
  using StringValue::StringValue;
  Name() = default;
};

class String8 : public StringValue<String8> {
 public:
  using StringValue::StringValue;
  // Declared because the constructor from Name below would otherwise suppress the implicit default
  // one.
  String8() = default;
  // Implicit, so a Name can be passed where a String8 is wanted; no constructor here goes the
  // other way.
  String8(Name const& n) : StringValue(n.stringValue()) {}
};

inline std::ostream& operator<<(std::ostream& os, Name const& n) { return os << n.stringValue(); }
inline std::ostream& operator<<(std::ostream& os, String8 const& n) { return os << n.stringValue(); }

}  // namespace Zel
