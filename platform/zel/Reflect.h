// Type registry: how the host creates entities of a named type, sets their
// attributes by name and invokes operations by name, all through text.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "zel/Entity.h"
#include "zel/Value.h"

namespace Zel {

enum class AttrKind { Scalar, Ref, Coll, Map, Op };

// An operation's argument: its text, and the object it names when the
// caller wrote a reference (@NAME).
struct OpArg {
  std::string text;
  Ptr<PtrInterface> ref;
};

struct AttrInfo {
  std::string name;
  AttrKind kind = AttrKind::Scalar;
  AttributeId id = 0;
  std::string valueType;  // value kind, or the entity type of a Ref/Coll
  std::string keyType;    // Coll/Map
  std::string keyField;   // Map: the value's field that repeats the key, if any
  bool anyType = false;   // a Coll whose entries may be of any entity type
  std::string defaultText;  // Scalar: the value a new entity starts with
  // Scalar and Map values as text.
  std::function<std::string(PtrInterface const&)> get;
  std::function<void(PtrInterface&, std::string const&)> set;
  std::function<void(PtrInterface&)> del;
  // Ref: the entity held, or put one (type-checked).
  std::function<Ptr<PtrInterface>(PtrInterface const&)> getRef;
  std::function<void(PtrInterface&, Ptr<PtrInterface> const&)> setRef;
  // Coll and Map, by key text.
  std::function<std::vector<std::string>(PtrInterface const&)> keys;
  std::function<Ptr<PtrInterface>(PtrInterface const&, std::string const&)> getEntry;
  std::function<void(PtrInterface&, std::string const&, Ptr<PtrInterface> const&)> putEntry;
  std::function<std::string(PtrInterface const&, std::string const&)> getValue;
  std::function<bool(PtrInterface const&, std::string const&)> hasValue;
  std::function<void(PtrInterface&, std::string const&, std::string const&)> setValue;
  std::function<void(PtrInterface&, std::string const&)> delEntry;
  // Op: returns the result as text ("" for none).
  std::vector<std::string> params;
  std::function<std::string(PtrInterface&, std::vector<OpArg> const&)> invoke;
  // Op: the entity's Ref attributes that the operation needs held, and
  // those it fills, only once all of the former are held. A program that
  // loads the plug-in tells from them why such an object is missing.
  std::vector<std::string> needs, builds;
  // Ref: the operation that setting the attribute runs, if any.
  std::string runs;
};

struct FieldInfo {
  std::string name;
  std::string kind;
  std::string defaultText;
};

struct TypeInfo {
  std::string name;
  std::vector<std::string> keyFields;
  std::vector<AttrInfo> attrs;
  // A new standalone entity; keyText is the key for keyed types.
  std::function<Ptr<PtrInterface>(std::string const& name, std::string const& keyText)> create;
  bool pluginType = false;

  AttrInfo const* attr(std::string const& n) const {
    for (auto const& a : attrs) if (a.name == n) return &a;
    return nullptr;
  }
  // Attributes without an id (0: extra operations of hand-written types)
  // are reached by name only.
  AttrInfo const* attrById(AttributeId id) const {
    if (id == 0) return nullptr;
    for (auto const& a : attrs) if (a.id == id) return &a;
    return nullptr;
  }
};

// Composite value types, for --types.
struct StructInfo {
  std::string name;
  std::vector<FieldInfo> fields;
};

// A named number kind (an alias of a number kind in the entity
// descriptions); an enumeration gives some of its values names. Text is
// read as a name or a number and always printed as the number.
struct EnumInfo {
  std::string name;
  std::string base;
  std::vector<std::pair<std::string, U32>> names;
};
void enumRegister(EnumInfo const* e);
EnumInfo const* enumLookup(std::string const& name);
std::vector<EnumInfo const*> enums();
// The number for a name of e, or the text read as a number of e's base.
// Throws ParseError for anything else, naming the names.
U32 enumParsed(EnumInfo const& e, std::string const& text);
// The names with their numbers, as errors list them: "a (1), b (2)".
std::string enumNamesText(EnumInfo const& e);

void typeRegister(TypeInfo const* t);
void typeUnregister(TypeInfo const* t);
TypeInfo const* typeLookup(std::string const& name);
std::vector<TypeInfo const*> types();
void structRegister(StructInfo const* s);
std::vector<StructInfo const*> structs();
// The first struct registered under the name, or null; copies no list.
StructInfo const* structLookup(std::string const& name);

// Read-only attributes of hand-written types: `get` takes the object as a T
// and gives a value (scalar) or a counted reference (ref).
template <class T, class F>
AttrInfo scalarAttr(std::string name, AttributeId id, std::string kind, F get) {
  AttrInfo a;
  a.name = std::move(name);
  a.kind = AttrKind::Scalar;
  a.id = id;
  a.valueType = std::move(kind);
  a.get = [get](PtrInterface const& e) { return valueText(get(static_cast<T const&>(e))); };
  return a;
}
template <class T, class F>
AttrInfo refAttr(std::string name, AttributeId id, std::string type, F get) {
  AttrInfo a;
  a.name = std::move(name);
  a.kind = AttrKind::Ref;
  a.id = id;
  a.valueType = std::move(type);
  a.getRef = [get](PtrInterface const& e) {
    auto p = get(static_cast<T const&>(e));
    return Ptr<PtrInterface>(const_cast<PtrInterface*>(static_cast<PtrInterface const*>(p.ptr())));
  };
  return a;
}

// Text helpers for generated and hand-written reflection.
template <class T>
std::vector<std::string> keyTexts(std::vector<T> const& ks) {
  std::vector<std::string> out;
  for (auto const& k : ks) out.push_back(valueText(k));
  return out;
}

}  // namespace Zel
