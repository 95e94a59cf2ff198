// Reads the type names that a library file lists in its `.zel.type`
// section, straight from the ELF64 headers, without loading the library.
#pragma once
#include <string>
#include <vector>

namespace Host {

struct ElfTypeNames {
  bool ok = false;
  std::string error;               // why the file cannot be read, when !ok
  std::vector<std::string> names;  // the section's NUL-terminated strings
};

ElfTypeNames readZelTypeSection(std::string const& path);

}  // namespace Host
