// The engine's committed configuration as the host compares and prints
// it, against engine-block lines read into their parts. Key text is
// compared in clear but only ever shown as "***".
#pragma once
#include <string>
#include <vector>
#include "LineForms.h"
#include "rib/Engine.h"

namespace Host {

// The engine's committed objects now, in path-text order.
std::vector<Rib::Engine::Object> engineObjects();

// Refuses (ScenarioError at line, after where) a path element whose key is of another
// kind than the engine's objects have at its tag, such as a number where
// the engine keys areas by address: such a path could name no object, and
// "lacks" would hold by its spelling.
void checkKeyKinds(std::vector<Rib::VumPathElem> const& path, int line, std::string const& where = "");

// How an expected line compares with an object at the same path.
struct Comparison {
  bool same = false;        // the line is the object
  bool keyDiffers = false;  // it would be, but for a key's text
  std::vector<U32> differ;  // tags written whose values differ
  std::vector<U32> absent;  // tags written that the object lacks
  std::vector<U32> unwritten;  // a whole line: the object's tags it lacks
  bool otherTags = false;   // a whole line whose tags are not the object's
};
// Only for an object at the line's path: the same values in the same order
// (or, for a line ending with "...", the values at the tags it writes), a
// secret value matching the real text or "***" (a key present, text
// unchecked).
Comparison compare(EngineLine const& e, Rib::Engine::Object const& o);
bool samePath(std::vector<Rib::VumPathElem> const& a, std::vector<Rib::VumPathElem> const& b);
// The object at the line's path, or null.
Rib::Engine::Object const* objectAt(EngineLine const& e, std::vector<Rib::Engine::Object> const& objects);

// An expected line as it may be printed: a value at a key's text tag of a
// key object (rib/Keys.h), or held secret by the object, as "***",
// whatever its form, and at a key object every string; at a tag or path
// the engine lacks, every value but numbers, flags and addresses, since
// nothing then says which is a key.
std::string shownLine(EngineLine const& e, Rib::Engine::Object const* same);

// Whether an object's path starts with the elements of prefix.
bool underPrefix(Rib::Engine::Object const& o, std::vector<Rib::VumPathElem> const& prefix);

}  // namespace Host
