// Where authentication keys stand, fixed from the start: the entity
// attributes that hold key text, the engine operation that carries keys,
// the engine objects of keys and the value tag of a key's text. The
// recording engine's journal and the host's output are both masked by
// this table, so that what may be printed never depends on what the engine
// happens to have seen.
#pragma once
#include <string_view>
#include <vector>
#include "rib/Vum.h"

namespace Rib {

// The engine operation that sets and deletes keys, simple and MD5 alike.
constexpr char const* kKeyOperation = "Md5Auth";
// Its value tags: the key id, and the key's text.
constexpr U32 kKeyIdTag = 2;
constexpr U32 kKeyTextTag = 3;

// The path tags of the engine's key objects: an interface's MD5 and simple
// key in its area (0x807, 0x812) and on its own path (0x816, 0x817). Each
// is keyed by the key id, a number; there a text could only be a key's.
constexpr U32 kKeyObjectTags[] = {0x807, 0x812, 0x816, 0x817};
constexpr bool keyObjectTag(U32 tag) {
  for (U32 t : kKeyObjectTags)
    if (t == tag) return true;
  return false;
}

// The entity attributes whose values are key text, with the type that
// declares them. A collection among them is keyed by the key id.
struct KeyAttribute {
  char const* type;
  char const* name;
};
constexpr KeyAttribute kKeyAttributes[] = {
    {"Routing::Ospf::IntfConfig", "simpleAuth"},
    {"Routing::Ospf::IntfConfig", "md5Auth"},
};
bool keyAttribute(std::string_view name);
// Whether text names a key attribute anywhere in it, in any case: a
// {field=VALUE ...} list that does may give a key's text.
bool namesKeyAttribute(std::string_view text);

// Whether an operation carries keys: the key operation, also misspelt (a
// misspelt name still writes a key's text): in another case, with other
// characters than letters and digits ("MD5-Auth"), or within a few slips
// of the keyboard, each a letter more, less, other or swapped with the
// next ("Md5Atuh", "Md5Auths").
constexpr size_t kKeyOperationSlips = 2;
bool keyOperation(std::string_view name);
// Whether a path is at or below a key object: every value written for it
// may be a key's text.
bool keyPath(std::vector<VumPathElem> const& path);
bool keyPath(VumPathElem const* path, size_t size);
// Whether the value at tag of an operation at that path is a key's text.
bool keyTextAt(std::string_view operation, VumPathElem const* path, size_t size, U32 tag);

}  // namespace Rib
