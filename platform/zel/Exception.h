// Exceptions the framework raises.
#pragma once
#include <stdexcept>
#include <string>

namespace Zel {

// Derives from std::runtime_error, so a handler for std::exception also catches it and reads the
// text through what().
class Exception : public std::runtime_error {
 public:
  explicit Exception(std::string const& what) : std::runtime_error(what) {}
};
class RangeException : public Exception {
 public:
  using Exception::Exception;
};
class NameInUseException : public Exception {
 public:
  using Exception::Exception;
};

// Does not return, so a caller needs no return statement after it.
[[noreturn]] void throwRangeException(std::string const& text);
[[noreturn]] void throwNameInUseException(std::string const& text);

}  // namespace Zel
