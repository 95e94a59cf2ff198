// The text forms the recording engine prints: its paths, the values of its
// state lines and its journal lines. Each journal form is written here
// once, with its printer and with the reader that tells a line of that form
// (what a scenario expects) into its parts; the two cannot drift apart.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "rib/Engine.h"

namespace Rib {

// The words of a line, split at blanks outside quotes, [...] and {...}.
// With single, each blank ends a word, as the journal writes its lines (two
// in a row make an empty word), and a tab is no separator but a fault;
// otherwise runs of blanks and tabs separate the words. The words point
// into s.
struct LineWords {
  std::vector<std::string_view> words;
  std::string fault;  // "" when the line splits
};
LineWords lineWords(std::string_view s, bool single);

// Just past the closing quote of the string that starts at i, or npos.
size_t quoteEnd(std::string_view s, size_t i);
// One value and nothing else: a quoted string, or a word without blanks,
// quotes, =, brackets, braces or backslashes.
bool valueForm(std::string_view s);
// TAG=VALUE, TAG a decimal number of 32 bits (or TAG+TAG where pair, the
// second into tag2, which is tag where the word has one tag); value gets
// the text after the =, which the caller checks.
bool tagValue(std::string_view w, bool pair, U32& tag, std::string_view& value);
bool tagValue(std::string_view w, bool pair, U32& tag, U32& tag2, std::string_view& value);

// A value as Engine::Value::text prints it, read back by its form: a
// quoted string, a flag, a number (decimal, or hex after 0x), an address;
// any other word is a text (as a scalar prints, scalar(1,2)).
Engine::Value readValue(std::string_view text);

// Whether a value is a number, a flag, an address, or a text of digits,
// dots, slashes, colons and dashes: nothing a key could be mistaken for.
bool plainValue(Engine::Value const& v);

// The end of the path that starts s: just past its ], or npos.
size_t pathEnd(std::string_view s);
// "" when text is a path as pathText prints it, [] or [ELEMENT ...] with
// each element a 32-bit hex tag and an optional =KEY (a decimal number, an
// address, a prefix or a quoted string), read into path when given; else
// what is wrong, quoting none of the text. A key object's element
// (rib/Keys.h) takes the key id alone.
std::string readPath(std::string_view text, std::vector<VumPathElem>* path);
// A path read from a scenario as it may be printed: below a key object a
// string key may be a key's text, and shows as "***".
std::string shownPath(std::vector<VumPathElem> const& path);

// A journal line read into its parts.
struct JournalLine {
  std::string text;
  // An exec line: its operation, its path (an op-commit or a tracing
  // line's too), and the words that hold its values, each with its tag (and
  // the second tag of a paired entry, else the same), whether it is a set
  // value (VALUE/DEFAULT), whether what it writes is plain (plainValue),
  // and where in its word the value starts.
  bool exec = false;
  std::string operation;
  std::vector<VumPathElem> path;
  struct Value {
    size_t word;
    U32 tag;
    U32 tag2;
    bool set;
    bool plain;
    size_t at;
  };
  std::vector<Value> values;
  std::vector<std::string> words;
  // The line as it may be printed: for an operation that carries keys, or
  // one at or below a key object (rib/Keys.h), the values at a key's text
  // tag (either tag of a pair) as "***", and every other value but numbers,
  // flags and addresses too, and any other string after the path (a
  // tracing line's name); string keys below a key object as "***".
  std::string masked() const;
  // The values written at a key's text tag of a line masked above, as
  // written: key text the scenario gives.
  std::vector<std::string> keyTexts() const;
};
// "" when line has the form of a journal line, read into out; else what is
// wrong, quoting none of the line.
std::string readJournalLine(std::string const& line, JournalLine& out);

// The journal's lines, as the recording engine writes them.
std::string execLine(VumOp const& op);
std::string commitLine();
std::string opCommitLine(VumOp const& op);
enum class RouteMapCall { AddMapSequence, SetIntValue, DeleteRouteMap, Commit };
// name is used by the calls that name a route map.
std::string routemapLine(std::string const& vrf, RouteMapCall call, std::string const& name = "",
                         std::vector<U32> const& numbers = {});
std::string tracingLine(bool instantiate, VumTagArray const* path, std::string const& name);
// vrf null for a direct request (dget), else the relay's VRF (dget-relay).
std::string dgetLine(std::string const* vrf, U32 id, U16 handle, vum_value_tag_array_t const* request, bool refused);
std::string registerCallbackLine(U32 id);
std::string registerNotifieeLine();
std::string numLsaLine(U32 instance);

}  // namespace Rib
