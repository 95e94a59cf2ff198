// What one scenario run holds: its names, the root, the records the
// plug-in emitted, the cursors of the expectations, and the output.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "CommandLine.h"
#include "LineForms.h"
#include "Scenario.h"
#include "zel/Zel.h"

namespace Host {

struct TraceLine {
  int level;
  std::string function;
  std::string text;
};

class Context {
 public:
  Context(std::string file, Options const& opts) : file_(std::move(file)), opts_(opts) {}
  std::string const& file() const { return file_; }
  Options const& options() const { return opts_; }

  // Output: normal lines are dropped in quiet mode; failures never are.
  void print(std::string const& line) const;
  void failure(int line, std::string const& text);
  // A refusal that stops the run: file:line: what is wrong.
  void stop(int line, std::string const& text) const;
  int failures() const { return failures_; }

  // Key texts the scenario has given: a value stored at a key attribute,
  // or written where a key goes in an expectation (and the fields of a
  // {field=VALUE ...} list that name a key attribute). As CI logs mask the
  // secrets registered with them, each such text is replaced by *** in
  // everything the host prints, whatever the masking by place missed.
  // Texts shorter than four characters are left to that masking: they
  // would hide ordinary words. written is as the scenario gives it
  // (quoted or not); atKey says the whole of it is a key's text.
  void keyTextsGiven(std::string const& written, bool atKey);
  // The text with every key text given so far as ***.
  std::string masked(std::string text) const;

  // Records an expectation can still match (traces since the last match,
  // as long as an expectation of the kind is still ahead), and where the
  // last log expectation matched; the journal keeps its own lines.
  std::vector<TraceLine> traces;
  std::vector<Zel::LogRecord> logs;
  size_t logCursor = 0;

  // Scenario names; "root" is the plug-in's root.
  std::map<std::string, Zel::Ptr<Zel::PtrInterface>> names;
  Zel::Ptr<Zel::PtrInterface> root;
  // Types registered before the plug-in was loaded (the platform's).
  std::set<std::string> platformTypes;
  bool isPluginType(Zel::TypeInfo const* t) const {
    return t && (t->pluginType || !platformTypes.count(t->name));
  }

  // The root, or a ScenarioError when the plug-in has none.
  Zel::Ptr<Zel::PtrInterface> rootObject(int line) const;
  // The scenario name bound to an object, or "".
  std::string nameOf(Zel::PtrInterface const* p) const;

  // Installs the journal listener and the log and trace sinks.
  void installSinks();
  void removeSinks();
  // Whether an expectation on the journal or on traces is still ahead: the
  // journal lines and trace records are kept only then, and every trace
  // level is on only while a trace expectation is ahead (otherwise only the
  // levels that --trace prints).
  void expectationsAheadIs(bool journal, bool traces);

 private:
  std::string file_;
  Options const& opts_;
  int failures_ = 0;
  // Longest first, so that a key holding another is masked whole.
  std::vector<std::string> keyTexts_;
  void keyTextIs(std::string const& text);
  // A text written where a key goes, in each form it may be printed in.
  void keyTextReadings(std::string_view written);
  int logSink_ = 0;
  int traceSink_ = 0;
  bool keepTraces_ = false;
  unsigned traceMask_ = ~0u;
};

// Authentication keys never appear in the host's output: the values of the
// attributes that the key table (rib/Keys.h) names.
bool isSecretAttr(Zel::AttrInfo const& a);
// The name alone, where no declaration says what a path ends at (an entry
// of a directory of any type).
bool isSecretName(std::string const& attributeName);
char const* const kMasked = "\"***\"";

}  // namespace Host
