// Reading a scenario file into steps. Only the form is checked here; what
// the names mean is checked when a step runs.
#pragma once
#include <string>
#include <vector>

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
  std::vector<std::string> block;   // expect journal / engine: the lines up to end, each in its
                                    // block's form (engine paths and tags as the engine prints them)
};

// A scenario that cannot be read: file:line: what is wrong.
struct ScenarioError {
  int line;
  std::string what;
};

// Throws ScenarioError.
std::vector<Step> parseScenario(std::string const& text);

// Splits a line into words: double-quoted strings (with \" and \\), {...}
// groups and runs of other non-blank characters; quotes and braces may
// stand inside a word (cfg.intfConfig["et 1"]). Throws ScenarioError with
// the given line; the message never repeats the line, which may hold a key.
std::vector<std::string> splitLine(std::string const& line, int lineNo);

// The line without its comment (# outside a quoted string).
std::string stripComment(std::string const& line);
std::string trim(std::string const& s);

}  // namespace Host
