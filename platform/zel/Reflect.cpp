#include "zel/Reflect.h"
#include <algorithm>

namespace Zel {

namespace {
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
  for (auto*& x : typeList()) if (x->name == t->name) { x = t; return; }
  typeList().push_back(t);
}
void typeUnregister(TypeInfo const* t) {
  auto& v = typeList();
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
std::vector<StructInfo const*> structs() { return structList(); }

}  // namespace Zel
