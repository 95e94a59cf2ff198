/*
 * Keeps the process-wide lists of type, struct and enum descriptions that lookups scan by name,
 * and reads enum text into numbers. The lists hold bare pointers and own nothing, so a description
 * must outlive its entry.
 */
#include "zel/Reflect.h"
#include <algorithm>

namespace Zel {

namespace {
// Allocated once and not freed, so a typeUnregister during static destruction still finds a live
// list.
std::vector<TypeInfo const*>& typeList() {
  static auto* v = new std::vector<TypeInfo const*>();
  return *v;
}
std::vector<StructInfo const*>& structList() {
  static auto* v = new std::vector<StructInfo const*>();
  return *v;
}
}  // namespace

void typeRegister(TypeInfo const* t) {
  // The latest registration of a name takes over the old one's slot; structs and enums keep
  // duplicates, and their lookups return the first.
  for (auto*& x : typeList()) if (x->name == t->name) { x = t; return; }
  typeList().push_back(t);
}
void typeUnregister(TypeInfo const* t) {
  auto& v = typeList();
  // Matches the pointer, not the name: withdrawing a type that was already replaced leaves its
  // successor registered.
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
}
TypeInfo const* typeLookup(std::string const& name) {
  for (auto* t : typeList()) if (t->name == name) return t;
  return nullptr;
}
std::vector<TypeInfo const*> types() {
  auto v = typeList();
  std::sort(v.begin(), v.end(), [](TypeInfo const* a, TypeInfo const* b) { return a->name < b->name; });
  return v;
}
void structRegister(StructInfo const* s) { structList().push_back(s); }

static std::vector<EnumInfo const*>& enumList() {
  static std::vector<EnumInfo const*> l;
  return l;
}
void enumRegister(EnumInfo const* e) { enumList().push_back(e); }
EnumInfo const* enumLookup(std::string const& name) {
  for (auto const* e : enumList())
    if (e->name == name) return e;
  return nullptr;
}
std::vector<EnumInfo const*> enums() { return enumList(); }

std::string enumNamesText(EnumInfo const& e) {
  std::string list;
  for (auto const& nv : e.names) list += (list.empty() ? "" : ", ") + nv.first + " (" + std::to_string(nv.second) + ")";
  return list;
}

// Names win over numbers. With base U8 and a name a (1), "a" gives 1, "7" gives 7 and "300"
// throws.
U32 enumParsed(EnumInfo const& e, std::string const& text) {
  for (auto const& nv : e.names)
    if (nv.first == text) return nv.second;
  try {
    if (e.base == "U8") return parsed<U8>(text);
    if (e.base == "U16") return parsed<U16>(text);
    return parsed<U32>(text);
  } catch (ParseError const&) {
    // Without names to list, the number parser's own error says enough.
    if (e.names.empty()) throw;
    throw ParseError("not a name or number of " + e.name + ": " + text +
                     quotesHint(text, [&](std::string const& x) { enumParsed(e, x); }) + "; names: " + enumNamesText(e));
  }
}
std::vector<StructInfo const*> structs() { return structList(); }
StructInfo const* structLookup(std::string const& name) {
  for (auto const* s : structList())
    if (s->name == name) return s;
  return nullptr;
}

}  // namespace Zel
