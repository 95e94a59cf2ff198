#include "rib/Keys.h"
#include <cctype>
#include <string>
#include "zel/EditDistance.h"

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

// A name as a slip of the keyboard leaves it readable: lower case, its
// letters and digits only ("MD5-Auth", "Md5 Auth" read as "md5auth").
std::string folded(std::string_view name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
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
  // Folded first, so that the distance counts only the slips that folding
  // leaves; a name this near may still be written for a key.
  std::string const op = folded(kKeyOperation), n = folded(name);
  size_t apart = n.size() > op.size() ? n.size() - op.size() : op.size() - n.size();
  return apart <= kKeyOperationSlips && Zel::editDistance(n, op) <= kKeyOperationSlips;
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
