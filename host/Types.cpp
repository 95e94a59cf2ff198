/*
 * Writes the reflection registry out as plain text: entity types in the order the registry gives
 * them, then structs and enumerations, each sorted by name. The sections append to one string, a
 * header line at the margin and its members indented by two spaces. The registry is read again on
 * each call, so the listing follows whatever is registered at that moment.
 */
#include "Types.h"
#include <algorithm>
#include "zel/Reflect.h"

namespace Host {

static std::string commaList(std::vector<std::string> const& names) {
  std::string out;
  for (auto const& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// An operation without a result leaves the arrow off: params U32 and Bool with valueType "void" or
// "" read "op(U32, Bool)".
static std::string attrKind(Zel::AttrInfo const& a) {
  switch (a.kind) {
    case Zel::AttrKind::Scalar: return a.valueType;
    case Zel::AttrKind::Ref: return "ref " + a.valueType;
    case Zel::AttrKind::Coll: return "coll " + a.keyType + " -> " + (a.anyType ? std::string("any entity type") : a.valueType);
    case Zel::AttrKind::Map: return "map " + a.keyType + " -> " + a.valueType;
    case Zel::AttrKind::Op: {
      return "op(" + commaList(a.params) + ")" + (a.valueType.empty() || a.valueType == "void" ? "" : " -> " + a.valueType);
    }
  }
  return "";
}

std::string typesListing() {
  std::string out;
  for (auto const* t : Zel::types()) {
    out += "type " + t->name;
    if (!t->keyFields.empty()) {
      std::string k;
      for (auto const& f : t->keyFields) k += (k.empty() ? "" : ",") + f;
      out += " key " + k;
    }
    out += "\n";
    for (auto const& a : t->attrs) {
      out += "  " + a.name + " " + attrKind(a);
      // A scalar shows a default only when it has text for one, while a reference gets "none", the
      // word objectText uses for null.
      if (a.kind == Zel::AttrKind::Scalar && !a.defaultText.empty()) out += " default " + a.defaultText;
      else if (a.kind == Zel::AttrKind::Ref) out += " default none";
      // What the start-up needs, builds and is run by, where the plug-in
      // says so.
      if (!a.needs.empty()) out += " needs " + commaList(a.needs);
      if (!a.builds.empty()) out += " builds " + commaList(a.builds);
      if (!a.runs.empty()) out += " runs " + a.runs;
      out += "\n";
    }
  }
  // auto takes a copy of the pointer list, so sorting it leaves the registry's own order alone.
  auto structs = Zel::structs();
  std::sort(structs.begin(), structs.end(),
            [](Zel::StructInfo const* a, Zel::StructInfo const* b) { return a->name < b->name; });
  for (auto const* s : structs) {
    out += "struct " + s->name + "\n";
    for (auto const& f : s->fields)
      out += "  " + f.name + " " + f.kind + (f.defaultText.empty() ? "" : " default " + f.defaultText) + "\n";
  }
  // Named values: a scenario may write the name or the number.
  auto enums = Zel::enums();
  std::sort(enums.begin(), enums.end(), [](Zel::EnumInfo const* a, Zel::EnumInfo const* b) { return a->name < b->name; });
  for (auto const* e : enums) {
    out += "kind " + e->name + " " + e->base + "\n";
    for (auto const& nv : e->names) out += "  " + nv.first + " " + std::to_string(nv.second) + "\n";
  }
  return out;
}

}  // namespace Host
