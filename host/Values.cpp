/*
 * Turns places in the entity graph into text and checks text meant for them. Reading dispatches on
 * the attribute's kind and calls its getter. Checking and normalising look the value type up in a
 * table of parsers; a type outside it is set on a throwaway entity and read back, unless it
 * belongs to a plug-in, and what neither route handles stays as written. Misusing a place throws
 * ScenarioError with the line, while a value the parser or setter refuses throws from there. The
 * remaining functions word what a value should look like.
 */
#include "Values.h"
#include <functional>
#include <map>
#include <unordered_map>

namespace Host {

std::string objectText(Context const& ctx, Zel::PtrInterface const* p) {
  if (!p) return "none";
  std::string n = ctx.nameOf(p);
  if (!n.empty()) return "@" + n;
  Zel::TypeInfo const* t = p->fwkType();
  return t ? t->name : "(object)";
}

// Something that is merely not there is an answer ("absent", or "none" for null) with present left
// false; asking in a way the attribute does not allow throws instead.
std::string valueAt(Context const& ctx, Place const& pl, int line, bool& present) {
  present = false;
  if (pl.missing) return "absent";
  // Without an attribute the place is the entity itself. Past this point pl.owner is dereferenced,
  // so a place with an attribute must carry its owner.
  if (!pl.attr) {
    present = pl.object != nullptr;
    return objectText(ctx, pl.object.ptr());
  }
  Zel::AttrInfo const& a = *pl.attr;
  Zel::PtrInterface& o = *pl.owner;
  switch (a.kind) {
    case Zel::AttrKind::Scalar:
      if (pl.hasKey) throw ScenarioError{line, pl.text + ": " + a.name + " takes no key"};
      if (!a.get) throw ScenarioError{line, pl.text + " cannot be read"};
      present = true;
      return a.get(o);
    case Zel::AttrKind::Ref: {
      if (!a.getRef) throw ScenarioError{line, pl.text + " cannot be read"};
      auto r = a.getRef(o);
      present = r != nullptr;
      return objectText(ctx, r.ptr());
    }
    case Zel::AttrKind::Map:
      if (!pl.hasKey) throw ScenarioError{line, pl.text + " is a collection: name an entry with [KEY]"};
      if (!a.hasValue || !a.getValue) throw ScenarioError{line, pl.text + " cannot be read"};
      // Asked first so that a key without an entry never reaches getValue.
      if (!a.hasValue(o, pl.key)) return "absent";
      present = true;
      return a.getValue(o, pl.key);
    case Zel::AttrKind::Coll: {
      if (!pl.hasKey) throw ScenarioError{line, pl.text + " is a collection: name an entry with [KEY]"};
      if (!a.getEntry) throw ScenarioError{line, pl.text + " cannot be read"};
      auto e = a.getEntry(o, pl.key);
      if (!e) return "absent";
      present = true;
      return objectText(ctx, e.ptr());
    }
    case Zel::AttrKind::Op:
      throw ScenarioError{line, pl.text + " is an operation"};
  }
  return "";
}

std::string keyFieldOf(Zel::AttrInfo const& a) { return a.keyField; }

std::string withKeyField(Zel::AttrInfo const& a, std::string const& key, std::string const& value) {
  if (value.empty() || value.front() != '{') return value;
  std::string field = keyFieldOf(a);
  if (field.empty()) return value;
  for (auto const& fv : Zel::parseFields(value))
    if (fv.first == field) return value;
  std::string inner = value.substr(1, value.size() - 2);
  return "{" + field + "=" + key + (Zel::splitWords(inner).empty() ? "" : " " + inner) + "}";
}

namespace {

// Parsing and printing again gives two spellings of the same value the same text, which is what
// makes a textual comparison meaningful.
template <class T>
std::string through(std::string const& t) { return Zel::valueText(Zel::parsed<T>(t)); }
template <class T>
void parses(std::string const& t) { Zel::parsed<T>(t); }

// A value kind: its normal text, and the check alone (a value is checked
// before every write, and its text is not wanted then).
struct Kind {
  std::string (*text)(std::string const&);
  void (*check)(std::string const&);
};
template <class T>
Kind kind() { return Kind{through<T>, parses<T>}; }

// The platform's value kinds, under the names reflection gives them.
// Looked up on every value written: hashed rather than ordered.
std::unordered_map<std::string, Kind> const& kinds() {
  // Built on the first call and only read afterwards. A type is entered under each spelling it may
  // be looked up by; a spelling that is not here goes the slower way through a scratch entity.
  static std::unordered_map<std::string, Kind> const m = {
      {"Bool", kind<bool>()},         {"bool", kind<bool>()},
      {"U8", kind<U8>()},             {"U16", kind<U16>()},
      {"U32", kind<U32>()},           {"U64", kind<U64>()},
      {"I32", kind<S32>()},           {"S32", kind<S32>()},
      {"I64", kind<S64>()},           {"S64", kind<S64>()},
      {"Double", kind<double>()},     {"double", kind<double>()},
      {"String", kind<Zel::String8>()}, {"Zel::String8", kind<Zel::String8>()},
      {"Name", kind<Zel::Name>()},    {"Zel::Name", kind<Zel::Name>()},
      {"IpAddr", kind<Brelt::IpAddr>()}, {"Brelt::IpAddr", kind<Brelt::IpAddr>()},
      {"Prefix", kind<Brelt::Prefix>()}, {"Brelt::Prefix", kind<Brelt::Prefix>()},
      {"IpGenPrefix", kind<Brelt::IpGenPrefix>()}, {"Brelt::IpGenPrefix", kind<Brelt::IpGenPrefix>()},
      {"IntfId", kind<Brelt::IntfId>()}, {"Brelt::IntfId", kind<Brelt::IntfId>()},
      {"VrfName", kind<L3::VrfName>()}, {"L3::VrfName", kind<L3::VrfName>()},
  };
  return m;
}

// A scratch entity of the owner's type (same key, no followers) parses the
// value with the attribute's own setter: that covers enumerations and
// composite values with their defaults.
std::string throughScratch(Place const& pl, std::string const& expected, bool& done) {
  // While done is false the returned text is just the input, and normalized() ignores it.
  done = false;
  Zel::TypeInfo const* t = pl.type;
  if (!t || !t->create) return expected;
  // A key field cannot be set, not even on a scratch entity.
  for (auto const& k : t->keyFields)
    if (k == pl.attr->name) return expected;
  // The scratch key is the owner's own key values joined by commas: fields reading 1 and 2 give
  // "1,2". A key field that cannot be read rules this route out.
  std::string key;
  for (auto const& k : t->keyFields) {
    Zel::AttrInfo const* ka = t->attr(k);
    if (!ka || !ka->get) return expected;
    key += (key.empty() ? "" : ",") + ka->get(*pl.owner);
  }
  Zel::Ptr<Zel::PtrInterface> scratch;
  // Only creation is guarded: a type that cannot be built this way is no fault of the value. The
  // setters below stay outside the try, so that their refusal of a bad value reaches the caller.
  try {
    scratch = t->create("scratch", key);
  } catch (std::exception const&) {
    return expected;
  }
  if (!scratch) return expected;
  // Looked up again on the created object, so that the setter and getter belong to the type they
  // are called on.
  Zel::AttrInfo const* a = scratch->fwkType() ? scratch->fwkType()->attr(pl.attr->name) : nullptr;
  if (!a) return expected;
  if (a->kind == Zel::AttrKind::Scalar && a->set && a->get) {
    a->set(*scratch, expected);
    done = true;
    return a->get(*scratch);
  }
  if (a->kind == Zel::AttrKind::Map && a->setValue && a->getValue) {
    a->setValue(*scratch, pl.key, expected);
    done = true;
    return a->getValue(*scratch, pl.key);
  }
  return expected;
}

}  // namespace

namespace {

// What a value of a base kind looks like, with an example.
std::string baseWanted(std::string const& k) {
  static std::map<std::string, std::string> const m = {
      {"Bool", "true or false"},
      {"U8", "an unsigned number up to 255, such as 10"},
      {"U16", "an unsigned number up to 65535, such as 10"},
      {"U32", "an unsigned number, such as 10 or 0x10"},
      {"U64", "an unsigned number, such as 10"},
      {"I32", "a number, such as -1"},
      {"I64", "a number, such as -1"},
      {"Double", "a decimal number, such as 120.5, or inf"},
      {"String", "a double-quoted string, such as \"text\""},
      {"Name", "a name, such as Ethernet1 or \"et 1\""},
      {"IpAddr", "an IPv4 address, such as 10.0.0.1"},
      {"Prefix", "a prefix, such as 10.0.0.0/8"},
      {"IpGenPrefix", "a prefix, such as 10.0.0.0/8"},
      {"IntfId", "an interface name, such as Ethernet1"},
      {"VrfName", "a VRF name of at most 100 bytes, such as red"},
  };
  // An unknown kind gives "", which kindWanted takes as the sign to try the composite types.
  auto it = m.find(k);
  return it == m.end() ? "" : it->second;
}

// The names are listed unless the text before already lists them.
std::string namedNumbers(Zel::EnumInfo const& e, std::string const& said) {
  std::string out = baseWanted(e.base);
  if (e.names.empty()) return out;
  std::string names = Zel::enumNamesText(e);
  return (said.find(names) == std::string::npos ? "one of " + names : "one of those names") + ", or " +
         (out.empty() ? "a number" : out);
}

}  // namespace

// Enumerations are tried first, then base kinds, then structs. A struct with fields a (U32,
// default 0) and b (Bool, default false) reads "{a=U32 b=Bool} (any fields may be left out), such
// as {a=0 b=false}".
std::string kindWanted(std::string const& kind, std::string const& said) {
  if (Zel::EnumInfo const* e = Zel::enumLookup(kind)) return namedNumbers(*e, said);
  std::string b = baseWanted(kind);
  if (!b.empty()) return b;
  if (Zel::StructInfo const* st = Zel::structLookup(kind)) {
    std::string form, example;
    for (auto const& f : st->fields) {
      form += (form.empty() ? "" : " ") + f.name + "=" + f.kind;
      example += (example.empty() ? "" : " ") + f.name + "=" + f.defaultText;
    }
    return "{" + form + "} (any fields may be left out), such as {" + example + "}";
  }
  return "a value of " + kind;
}

std::string kindWanted(Zel::AttrInfo const& a, std::string const& said) {
  if (a.kind == Zel::AttrKind::Ref || a.kind == Zel::AttrKind::Coll) return "@NAME or @PATH of a " + a.valueType;
  return kindWanted(a.valueType, said);
}

// For types outside the table normalized() is run only for what it throws, and its text is
// dropped. pl.attr must be set.
void valueChecked(Context const& ctx, Place const& pl, std::string const& value) {
  auto k = kinds().find(pl.attr->valueType);
  if (k != kinds().end()) k->second.check(value);
  else normalized(ctx, pl, value);
}

std::string normalized(Context const& ctx, Place const& pl, std::string const& expected) {
  Zel::AttrInfo const& a = *pl.attr;
  auto k = kinds().find(a.valueType);
  if (k != kinds().end()) return k->second.text(expected);
  // The key field is filled in before the scratch entity sees the value, so its setter gets the
  // complete composite.
  std::string wanted = a.kind == Zel::AttrKind::Map ? withKeyField(a, pl.key, expected) : expected;
  if (!ctx.isPluginType(pl.type)) {
    bool done = false;
    std::string n = throughScratch(pl, wanted, done);
    if (done) return n;
  }
  return wanted;
}

}  // namespace Host
