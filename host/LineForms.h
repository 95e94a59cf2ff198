// The lines an expectation block holds, read once into typed parts: path
// elements with their keys, value tags, values with their kind, in the
// forms the recording engine prints (rib/LineForms.h). A line out of form could never be checked,
// and nothing would then tell which of its words is a key: it is refused,
// with a reason that quotes none of its text.
#pragma once
#include <string>
#include <vector>
#include "rib/LineForms.h"
#include "zel/Name.h"

namespace Host {

// The blocks of engine lines: a whole configuration, objects it has (whose
// lines may end with "..."), and paths it lacks.
enum class EngineBlock { Whole, Has, Lacks };

// One line of an engine block: PATH TAG=VALUE ... [...].
struct EngineLine {
  int line = 0;
  std::vector<Rib::VumPathElem> path;
  std::vector<std::pair<U32, Rib::Engine::Value>> values;  // read as the engine prints them
  bool partial = false;  // ends with "...": only the tags written count
};


// "" when line is in the block's form (a path alone for Lacks), read into
// out; else what is wrong.
std::string readEngineLine(std::string const& line, EngineBlock block, EngineLine& out);

// One line of a journal block, in a form the recording engine prints
// (rib/LineForms.h), and where it stands.
struct JournalLine : Rib::JournalLine {
  int line = 0;
};

// Whether a value or key written in a scenario may give text for a key by
// a field's name: it holds a {field=VALUE ...} list, and the name of a key
// attribute stands in it, in any case (read or not, the text tells no more).
bool namesKey(std::string const& written);
// A word the scenario wrote, as a refusal echoes it: {...} for one that
// names a key (namesKey), which is never echoed.
std::string echoed(std::string const& written);

}  // namespace Host
