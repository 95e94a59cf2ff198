// Paths: NAME, then .attribute and [KEY] steps, walked through the
// reflection (fwkType) of each object on the way.
#pragma once
#include <string>
#include <vector>
#include "Context.h"

namespace Host {

struct PathSeg {
  bool key;          // [KEY] rather than .attribute
  std::string text;  // the attribute name, or the key as written
};

// Throws ScenarioError for a path that is not well formed.
std::vector<PathSeg> parsePath(std::string const& text, int line);

// Where a path leads.
struct Place {
  std::string text;                      // the path as written
  Zel::Ptr<Zel::PtrInterface> owner;     // the object holding attr
  Zel::TypeInfo const* type = nullptr;   // owner's type
  Zel::AttrInfo const* attr = nullptr;   // null: the path is a NAME alone
  bool hasKey = false;
  std::string key;                       // the key, in the text its parser reads
  std::string keyWritten;                // the key as written ("red,4")
  Zel::Ptr<Zel::PtrInterface> object;    // the named object (NAME alone)
  bool missing = false;                  // an entity on the way is absent
  std::string missingAt;                 // the path up to the absent entity
  // Its declared type; null for a directory's entry, whose type is open.
  Zel::TypeInfo const* missingType = nullptr;
  // When missing: the attribute the path ends at, as declared by the types
  // on the way (null when a directory's entries leave it open), and whether
  // an attribute it names is named as a key attribute: where no type says
  // what it ends at, at or below one a value may be a key's text.
  Zel::AttrInfo const* declaredAttr = nullptr;
  bool keyNamed = false;
};

// Throws ScenarioError for an unknown name or attribute, a step that does
// not fit the attribute's kind, or an object that cannot be inspected.
Place resolve(Context& ctx, std::string const& path, int line);

// The entity a path or @path names (an entry, a held reference, a name);
// null when it is absent. Throws ScenarioError when it names no entity.
Zel::Ptr<Zel::PtrInterface> resolveObject(Context& ctx, std::string const& path, int line);

// The reflection of an object; throws "cannot be inspected" without one.
Zel::TypeInfo const* inspect(Zel::PtrInterface const* p, std::string const& where, int line);

// "bad key [KEY] of NAME: why"; a key written with a key's text (namesKey)
// is shown as {...}, and a key of a key attribute not at all, without the
// reason, which may quote it.
ScenarioError badKey(int line, std::string const& written, std::string const& of, std::string const& why);
// A key attribute's collection is keyed by the key id: anything else
// written there may be a key's text (an id and a key swapped), so it is
// refused before any parser can quote it, and without its text. The
// attribute is told by its name (of), as the key table names it: so also
// where the type on the way is open.
void checkKeyId(std::string const& of, std::string const& written, int line);
// A key as written ("red,4") in the form the collection's key parser reads
// ("{vrf=red routeType=4}" for a key of several fields).
std::string keyText(Zel::AttrInfo const& a, std::string const& written, int line);
// A key as reflection prints it, as a scenario would write it.
std::string keyShown(std::string const& reflected);

// "TYPE has no attribute NAME", with the nearest names it has.
std::string noAttributeText(Zel::TypeInfo const* t, std::string const& name, std::string const& where = "");

}  // namespace Host
