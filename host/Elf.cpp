/*
 * Opens a library as a plain file and collects the strings of its .zel.type sections.
 * readZelTypeSection checks the ELF header, finds the section name table, then compares each
 * section's name and splits the matching contents at NUL bytes. An error ends the read through
 * fail, whose fresh result drops names gathered so far.
 */
#include "Elf.h"
#include <elf.h>
#include <cstring>
#include <fstream>

namespace Host {

namespace {

// Every offset and size comes from the file itself, so each read is
// bounds-checked against the file's real length. Only the headers, the
// section name table and the wanted section are read: a library is mostly
// code the host never looks at.
struct File {
  std::ifstream in;
  uint64_t size = 0;
  // Subtracting instead of adding keeps a huge offset or length from wrapping: with size 100, off
  // 90 and len 20 the test is 20 <= 10, so it fails.
  bool has(uint64_t off, uint64_t len) const { return off <= size && len <= size - off; }
  bool read(uint64_t off, void* out, uint64_t len) {
    if (!has(off, len)) return false;
    if (!len) return true;
    // A failed read leaves the stream's error state set, and later reads would then fail too.
    in.clear();
    in.seekg(std::streamoff(off), std::ios::beg);
    return bool(in.read(static_cast<char*>(out), std::streamsize(len)));
  }
  template <class T>
  bool read(uint64_t off, T& out) {
    return read(off, &out, sizeof(T));
  }
};

ElfTypeNames fail(std::string const& why) {
  ElfTypeNames r;
  r.error = why;
  return r;
}

}  // namespace

ElfTypeNames readZelTypeSection(std::string const& path) {
  File f;
  f.in.open(path, std::ios::binary);
  if (!f.in) return fail("cannot open the file");
  f.in.seekg(0, std::ios::end);
  std::streamoff size = f.in.tellg();
  if (size < 0) return fail("cannot read the file");
  f.size = uint64_t(size);

  Elf64_Ehdr eh;
  if (!f.read(0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return fail("not an ELF file");
  if (eh.e_ident[EI_CLASS] != ELFCLASS64) return fail("not a 64-bit ELF file");
  if (eh.e_ident[EI_DATA] != ELFDATA2LSB) return fail("not a little-endian ELF file");
  if (eh.e_shoff == 0) return fail("the ELF file has no section headers");
  if (eh.e_shentsize != sizeof(Elf64_Shdr)) return fail("the ELF section headers have an unexpected size");

  // Read on its own first, because the count needed for the whole table may stand in it.
  Elf64_Shdr first;
  if (!f.read(eh.e_shoff, first)) return fail("the ELF section headers lie outside the file");
  // Large counts live in the first section header.
  uint64_t count = eh.e_shnum ? eh.e_shnum : first.sh_size;
  uint64_t strIndex = eh.e_shstrndx == SHN_XINDEX ? first.sh_link : eh.e_shstrndx;
  // The cap bounds the allocation below and keeps the product small: 1000000 headers of 64 bytes
  // are 64000000 bytes.
  if (count == 0 || count > 1000000 || !f.has(eh.e_shoff, count * sizeof(Elf64_Shdr)))
    return fail("the ELF section headers lie outside the file");
  if (strIndex >= count) return fail("the ELF file has no section name table");

  std::vector<Elf64_Shdr> headers(count);
  if (!f.read(eh.e_shoff, headers.data(), count * sizeof(Elf64_Shdr))) return fail("cannot read the file");
  Elf64_Shdr strs = headers[strIndex];
  if (strs.sh_type == SHT_NOBITS || !f.has(strs.sh_offset, strs.sh_size))
    return fail("the ELF section name table lies outside the file");
  std::vector<char> names(strs.sh_size);
  if (!f.read(strs.sh_offset, names.data(), strs.sh_size)) return fail("cannot read the file");

  ElfTypeNames r;
  bool found = false;
  static char const kName[] = ".zel.type";
  for (uint64_t i = 0; i < count; ++i) {
    Elf64_Shdr const& s = headers[i];
    if (s.sh_name >= strs.sh_size) continue;
    char const* name = names.data() + s.sh_name;
    size_t room = strs.sh_size - s.sh_name;
    // room stops strnlen at the table's end when a name has no terminator; the length must be
    // exactly 9, so ".zel.types" does not match.
    if (strnlen(name, room) != sizeof(kName) - 1 || std::memcmp(name, kName, sizeof(kName) - 1) != 0) continue;
    found = true;
    // Such a section has no bytes in the file; it counts as found but adds no names.
    if (s.sh_type == SHT_NOBITS) continue;
    if (!f.has(s.sh_offset, s.sh_size)) return fail("the .zel.type section lies outside the file");
    std::vector<char> section(s.sh_size);
    if (!f.read(s.sh_offset, section.data(), s.sh_size)) return fail("cannot read the file");
    char const* p = section.data();
    std::string cur;
    for (uint64_t k = 0; k < s.sh_size; ++k) {
      if (p[k] == '\0') {
        // Runs of NULs add no empty names: "A", NUL, NUL, "B" gives A and B.
        if (!cur.empty()) r.names.push_back(cur);
        cur.clear();
      } else {
        cur += p[k];
      }
    }
    if (!cur.empty()) r.names.push_back(cur);
  }
  if (!found) return fail("the file has no .zel.type section");
  r.ok = true;
  return r;
}

}  // namespace Host
