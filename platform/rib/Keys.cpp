#include "rib/Keys.h"
#include <cctype>

namespace Rib {

namespace {

bool sameLetters(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool containsFolded(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && sameLetters(text[i + k], word[k])) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

}  // namespace

bool keyAttribute(std::string_view name) {
  for (auto const& a : kKeyAttributes)
    if (name == a.name) return true;
  return false;
}

bool namesKeyAttribute(std::string_view text) {
  for (auto const& a : kKeyAttributes)
    if (containsFolded(text, a.name)) return true;
  return false;
}

bool keyOperation(std::string_view name) {
  std::string_view op = kKeyOperation;
  return name.size() == op.size() && containsFolded(name, op);
}

bool keyPath(VumPathElem const* path, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (keyObjectTag(path[i].tag)) return true;
  return false;
}

bool keyPath(std::vector<VumPathElem> const& path) { return keyPath(path.data(), path.size()); }

bool keyTextAt(std::string_view operation, VumPathElem const* path, size_t size, U32 tag) {
  return tag == kKeyTextTag && (keyOperation(operation) || keyPath(path, size));
}

}  // namespace Rib
