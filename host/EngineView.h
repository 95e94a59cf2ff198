// The engine's committed configuration as the host compares and prints
// it. Key text is compared in clear but only ever shown as "***".
#pragma once
#include <string>
#include <vector>

namespace Host {

// One object line, "PATH TAG=VALUE ...", split up.
struct StateLine {
  std::string path;                                         // "[0x800 0x814=\"et1\"]"
  std::vector<std::pair<std::string, std::string>> values;  // tag text, value text
};
// Splits a line in the expect engine form; the path is the leading
// [ ... ] (quotes respected), the values the blank-separated TAG=VALUE
// words after it.
StateLine splitStateLine(std::string const& line);

struct EngineObject {
  std::string shown;       // the line with secret values as "***"
  StateLine masked, real;  // the same object, masked and in clear
  bool secret(size_t i) const { return masked.values[i].second != real.values[i].second || masked.values[i].second == "\"***\""; }
};

// The engine's committed objects now, in path-text order.
std::vector<EngineObject> engineObjects();

// Whether an expected line is this object: the same path and the same
// values in the same order (or, for a line ending with "...", the values
// at the tags it writes), a secret value matching the real text or "***"
// (a key present, text unchecked).
bool matches(std::string const& expected, EngineObject const& o);
// The same for an expected line as shown (shownExpected) and the object
// as shown: where it holds and matches() does not, a key's text differs.
bool matchesShown(std::string const& shown, EngineObject const& o);

// An expected line as it may be printed: values at the object's secret
// tags as "***", whatever their form; at a tag or path the engine lacks,
// every value but numbers, flags and addresses, since nothing then says
// which of them is a key.
std::string shownExpected(std::string const& expected, std::vector<EngineObject> const& objects);

// Whether an object's path starts with the elements of prefix
// ("[0x800 0x814=\"et1\"]"; "[]" for every object).
bool underPrefix(EngineObject const& o, std::string const& prefix);

}  // namespace Host
