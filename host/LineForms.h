// The lines an expectation block holds and the engine paths a scenario
// writes, read once into typed parts: path elements with their keys, value
// tags, values with their kind. A line out of form could never be checked,
// and nothing would then tell which of its words is a key: it is refused,
// with a reason that quotes none of its text.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "rib/Vum.h"
#include "zel/Name.h"

namespace Host {

// A value as an engine-block line writes it.
struct LineValue {
  enum Kind { Word, Flag, Ip, Str, Bare } kind = Bare;
  U32 word = 0;     // Word, Flag, Ip (the address's value)
  std::string str;  // Str: the string itself; Bare: the word as written
  // The value as the engine prints one of its kind.
  std::string text() const;
  // Whether it is a number, a flag, an address, or a bare word of digits,
  // dots, slashes, colons and dashes: nothing a key could be mistaken for.
  bool plain() const;
};

// The blocks of engine lines: a whole configuration, objects it has (whose
// lines may end with "..."), and paths it lacks.
enum class EngineBlock { Whole, Has, Lacks };

// One line of an engine block: PATH TAG=VALUE ... [...].
struct EngineLine {
  int line = 0;
  std::vector<Rib::VumPathElem> path;
  std::vector<std::pair<U32, LineValue>> values;
  bool partial = false;  // ends with "...": only the tags written count
};

// "" when text is an engine path, [] or [ELEMENT ...] with each element a
// 32-bit hex tag and an optional =KEY (a decimal number, an address, a
// prefix or a quoted string), read into path; else what is wrong.
std::string readEnginePath(std::string const& text, std::vector<Rib::VumPathElem>& path);

// "" when line is in the block's form (a path alone for Lacks), read into
// out; else what is wrong.
std::string readEngineLine(std::string const& line, EngineBlock block, EngineLine& out);

// One line of a journal block, in a form the recording engine prints.
struct JournalLine {
  int line = 0;
  std::string text;  // as written, which is as the engine prints it
  // An exec line: its operation and the words that hold its values, each
  // with its tag and whether it is a set value (VALUE/DEFAULT).
  bool exec = false;
  std::string operation;
  struct Value {
    size_t word;
    U32 tag;
    bool set;
  };
  std::vector<Value> values;
  std::vector<std::string> words;
  // The line with the values at the operation's secret tags as "***".
  std::string masked(std::function<bool(std::string const&, U32)> const& secret) const;
};

// "" when line has the form of a journal line, read into out; else what is
// wrong.
std::string readJournalLine(std::string const& line, JournalLine& out);

}  // namespace Host
