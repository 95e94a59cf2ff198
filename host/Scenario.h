// Reading a scenario file into steps. Only the form is checked here; what
// the names mean is checked when a step runs.
#pragma once
#include <string>
#include <vector>
#include "LineForms.h"

namespace Host {

enum class StepKind {
  New, Set, Del, Mount, Call, Time, Engine, Show,
  ExpectJournal, ExpectJournalHas, ExpectEngine, ExpectEngineHas, ExpectEngineLacks, ExpectTrace, ExpectLog, ExpectException, ExpectValue,
};

struct Step {
  StepKind kind;
  int line = 0;
  std::vector<std::string> words;   // the words after the step's keyword(s)
  std::string text;                 // expect trace / exception: the text wanted
  // The lines up to end, each read in its block's form: expect journal
  // (and has), and the engine blocks.
  std::vector<JournalLine> journal;
  std::vector<EngineLine> engine;
  // show engine: whether it names a prefix, and its elements.
  bool hasPrefix = false;
  std::vector<Rib::VumPathElem> prefix;
};

// A scenario that cannot be read: file:line: what is wrong.
struct ScenarioError {
  int line;
  std::string what;
};

// Throws ScenarioError.
std::vector<Step> parseScenario(std::string const& text);

}  // namespace Host
