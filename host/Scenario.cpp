#include "Scenario.h"
#include <algorithm>
#include <cstring>
#include "LineForms.h"
#include "zel/Value.h"

namespace Host {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Where a line's comment starts, or its length when it has none.
size_t commentAt(char const* line, size_t len) {
  // Most lines hold no quoted string: their comment is their first #.
  if (!std::memchr(line, '"', len)) {
    void const* hash = std::memchr(line, '#', len);
    return hash ? size_t(static_cast<char const*>(hash) - line) : len;
  }
  bool inQuote = false;
  for (size_t i = 0; i < len; ++i) {
    char c = line[i];
    if (inQuote) {
      if (c == '\\') ++i;
      else if (c == '"') inQuote = false;
    } else if (c == '"') {
      inQuote = true;
    } else if (c == '#') {
      return i;
    }
  }
  return len;
}

// A line of a scenario's text: where it starts and how long it is.
struct LineAt {
  size_t pos;
  size_t len;
};

// Where the line without its comment (# outside a quoted string) and the
// blanks at its ends lies in the scenario's text; empty when nothing is
// left.
LineAt stepAt(std::string const& text, LineAt l) {
  char const* p = text.data() + l.pos;
  size_t end = commentAt(p, l.len);
  size_t b = 0;
  while (b < end && blank(p[b])) ++b;
  if (b == end) return LineAt{l.pos, 0};
  size_t e = end;
  while (blank(p[e - 1])) --e;
  return LineAt{l.pos + b, e - b};
}

std::string stepText(std::string const& text, LineAt l) {
  LineAt s = stepAt(text, l);
  return std::string(text, s.pos, s.len);
}

// Just past the closing quote of the string that starts at i, or past n.
size_t quoteEnd(char const* line, size_t n, size_t i) {
  size_t end = Rib::quoteEnd(std::string_view(line, n), i);
  return end == std::string_view::npos ? n + 1 : end;
}

// Reads a step's words one after another, so that a step whose rest is
// no words (the text of expect trace, the path of show engine) takes its
// rest as it stands. A word is a double-quoted string, a {...} group, or a
// run of other characters in which quotes, braces and = stand only inside
// the [KEY] of a path: a quote, brace or = that a word holds outside a key
// would make it two values read as one (an entity named
// Ethernet1{enable=true ...}). A word out of form is refused at its column,
// and its text is not repeated.
class WordReader {
 public:
  // n characters at line, which need not be a string of their own; column
  // is where they start in the scenario's line, for messages.
  WordReader(char const* line, size_t n, int lineNo, size_t column) : line_(line), n_(n), lineNo_(lineNo), column_(column) {}

  // The next word, or false at the end.
  bool next(std::string& word) {
    while (i_ < n_ && blank(line_[i_])) ++i_;
    if (i_ == n_) return false;
    size_t start = i_;
    if (line_[i_] == '"') {
      i_ = quoteEnd(line_, n_, i_);
      if (i_ > n_) throw ScenarioError{lineNo_, "unterminated string"};
      after("a quoted string");
    } else {
      plainOrGroup();
    }
    word.assign(line_ + start, i_ - start);
    return true;
  }

  // The text after the words read, without blanks at its ends.
  std::string rest() const {
    size_t b = i_, e = n_;
    while (b < e && blank(line_[b])) ++b;
    while (e > b && blank(line_[e - 1])) --e;
    return std::string(line_ + b, e - b);
  }

 private:
  std::string at(size_t i) const { return "column " + std::to_string(column_ + i + 1) + ": "; }

  ScenarioError glued(size_t i) const {
    char c = line_[i];
    if (c == '}') return ScenarioError{lineNo_, at(i) + "a } without its {"};
    if (c == '=') return ScenarioError{lineNo_, at(i) + "a word holds =; put a blank before the value, or quote the word"};
    if (c == '"')
      return ScenarioError{lineNo_, at(i) + "a word holds a quote; put a blank before the string, or quote the whole word"};
    return ScenarioError{lineNo_, at(i) + "a word holds {; put a blank before {, or quote the word"};
  }

  void after(char const* what) const {
    if (i_ < n_ && !blank(line_[i_]))
      throw ScenarioError{lineNo_, at(i_) + "more text follows " + what + "; put a blank after it, or quote the whole word"};
  }

  // A {...} group, or a word whose quotes and braces stand in its keys.
  void plainOrGroup() {
    bool group = line_[i_] == '{';
    int bracket = 0, brace = 0;
    for (; i_ < n_; ++i_) {
      char c = line_[i_];
      if (c == '"') {
        if (!bracket && !brace) throw glued(i_);
        i_ = quoteEnd(line_, n_, i_);
        if (i_ > n_) throw ScenarioError{lineNo_, "unterminated string"};
        --i_;
      } else if (c == '{') {
        if (!bracket && !brace && !group) throw glued(i_);
        ++brace;
      } else if (c == '}') {
        if (!brace) throw bracket ? ScenarioError{lineNo_, at(i_) + "a } without its {"} : glued(i_);
        if (--brace == 0 && group && !bracket) { ++i_; break; }
      } else if (c == '[' && !brace) {
        ++bracket;
      } else if (c == ']' && !brace && bracket) {
        --bracket;
      } else if (c == '=' && !bracket && !brace) {
        throw glued(i_);
      } else if (blank(c) && !brace) {
        break;
      }
    }
    if (brace > 0) throw ScenarioError{lineNo_, "unterminated {"};
    if (group) after("a {...} group");
  }

  char const* line_;
  size_t n_;
  size_t i_ = 0;
  int lineNo_;
  size_t column_;
};

struct Keyword {
  char const* word;
  StepKind kind;
};
Keyword const kKeywords[] = {
    {"new", StepKind::New},       {"set", StepKind::Set},     {"del", StepKind::Del},
    {"mount", StepKind::Mount},   {"call", StepKind::Call},   {"time", StepKind::Time},
    {"engine", StepKind::Engine}, {"show", StepKind::Show},
};

std::string stepList() {
  std::string out;
  for (auto const& k : kKeywords) out += std::string(out.empty() ? "" : ", ") + k.word;
  return out + ", expect (journal, journal has, engine, engine has, engine lacks, trace, log, exception, PATH VALUE)";
}

// The step word a line starts with, or "" when it starts with none.
std::string stepWordOf(std::string const& line) {
  std::string first = line.substr(0, line.find_first_of(" \t"));
  if (first == "expect") return first;
  for (auto const& k : kKeywords)
    if (first == k.word) return first;
  return "";
}

// Reads a line of a block into the step, in its block's form; a line out
// of form is refused without its text.
void blockLine(Step& s, std::string const& line, int lineNo) {
  std::string fault;
  auto engine = [&](EngineBlock b) {
    s.engine.emplace_back();
    s.engine.back().line = lineNo;
    return readEngineLine(line, b, s.engine.back());
  };
  switch (s.kind) {
    case StepKind::ExpectEngine: fault = engine(EngineBlock::Whole); break;
    case StepKind::ExpectEngineHas: fault = engine(EngineBlock::Has); break;
    case StepKind::ExpectEngineLacks: fault = engine(EngineBlock::Lacks); break;
    default:
      s.journal.emplace_back();
      s.journal.back().line = lineNo;
      fault = readJournalLine(line, s.journal.back());
      break;
  }
  if (!fault.empty()) throw ScenarioError{lineNo, fault};
}

// The text of expect trace or expect exception: a text wholly in double
// quotes loses them (that keeps leading or trailing blanks).
std::string wantedText(std::string const& rest) {
  if (rest.size() >= 2 && rest.front() == '"' && quoteEnd(rest.data(), rest.size(), 0) == rest.size())
    return Zel::unquoted(rest);
  return rest;
}

// show engine [PREFIX]: the prefix is an engine path, which holds blanks
// and quotes; it is read as one.
void showEngine(Step& s, std::string const& prefix, int lineNo) {
  if (prefix.empty()) return;
  if (prefix.front() != '[' || prefix.back() != ']')
    throw ScenarioError{lineNo, "expected \"show engine [PREFIX]\", PREFIX a path such as [0x800 0x814=\"et1\"]"};
  std::string fault = Rib::readPath(prefix, &s.prefix);
  if (!fault.empty()) throw ScenarioError{lineNo, "show engine PREFIX: " + fault};
  s.hasPrefix = true;
}

}  // namespace

std::vector<Step> parseScenario(std::string const& text) {
  // Lines as std::getline gives them: a last line without its newline
  // counts, an empty text after the last newline does not.
  std::vector<LineAt> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(LineAt{pos, nl - pos});
    pos = nl + 1;
  }
  // A NUL byte is refused at its line: a scenario is text, and a message
  // holding one would end there when printed. The line is not repeated (it
  // may hold a key); the byte's column is given instead.
  size_t nulAt = std::string::npos, nulLine = lines.size();
  if (void const* nul = std::memchr(text.data(), '\0', text.size())) {
    nulAt = size_t(static_cast<char const*>(nul) - text.data());
    nulLine = size_t(std::count(text.begin(), text.begin() + long(nulAt), '\n'));
  }
  auto refuseNul = [&](size_t i) {
    if (i != nulLine) return;
    throw ScenarioError{int(i) + 1, "a NUL byte (\\0) at column " + std::to_string(nulAt - lines[i].pos + 1) +
                                        "; a scenario is text"};
  };
  std::vector<Step> steps;
  steps.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    refuseNul(i);
    int lineNo = int(i) + 1;
    // The step's words are read in place; the line itself is copied only
    // for the steps that want its text.
    LineAt at = stepAt(text, lines[i]);
    if (at.len == 0) continue;
    Step s;
    s.line = lineNo;
    WordReader reader(text.data() + at.pos, at.len, lineNo, at.pos - lines[i].pos);
    std::vector<std::string> words;
    words.reserve(8);
    std::string w;
    bool restTaken = false;  // a step whose rest is no words
    while (!restTaken && reader.next(w)) {
      words.push_back(std::move(w));
      if (words.size() != 2) continue;
      if (words[0] == "show" && words[1] == "engine") {
        s.kind = StepKind::Show;
        s.words = {"engine"};
        showEngine(s, reader.rest(), lineNo);
        restTaken = true;
      }
      if (words[0] == "expect" && (words[1] == "trace" || words[1] == "exception")) {
        s.kind = words[1] == "trace" ? StepKind::ExpectTrace : StepKind::ExpectException;
        // The wanted text keeps its comment-free form from the raw line.
        s.text = wantedText(reader.rest());
        if (s.text.empty()) throw ScenarioError{lineNo, "expect " + words[1] + " needs the text"};
        restTaken = true;
      }
    }
    if (restTaken) {
      steps.push_back(std::move(s));
      continue;
    }
    std::string const& kw = words[0];
    bool known = false;
    for (auto const& k : kKeywords) {
      if (kw == k.word) {
        s.kind = k.kind;
        known = true;
        break;
      }
    }
    if (known) {
      // The keyword goes; the words after it move, not copied.
      words.erase(words.begin());
      s.words = std::move(words);
    }
    if (!known && kw == "expect") {
      known = true;
      if (words.size() < 2) throw ScenarioError{lineNo, "expect needs what to expect"};
      std::string const& what = words[1];
      bool block = false;
      if (what == "journal" && words.size() == 2) { s.kind = StepKind::ExpectJournal; block = true; }
      else if (what == "journal" && words.size() == 3 && words[2] == "has") { s.kind = StepKind::ExpectJournalHas; block = true; }
      else if (what == "journal") throw ScenarioError{lineNo, "expected \"expect journal\" or \"expect journal has\""};
      else if (what == "engine") {
        if (words.size() == 3 && words[2] == "has") s.kind = StepKind::ExpectEngineHas;
        else if (words.size() == 3 && words[2] == "lacks") s.kind = StepKind::ExpectEngineLacks;
        else if (words.size() == 2) s.kind = StepKind::ExpectEngine;
        else throw ScenarioError{lineNo, "expected \"expect engine\", \"expect engine has\" or \"expect engine lacks\""};
        block = true;
      } else if (what == "log") {
        s.kind = StepKind::ExpectLog;
        s.words.assign(words.begin() + 2, words.end());
        if (s.words.empty()) throw ScenarioError{lineNo, "expect log needs a message name"};
      } else {
        s.kind = StepKind::ExpectValue;
        s.words.assign(words.begin() + 1, words.end());
        if (s.words.size() != 2) throw ScenarioError{lineNo, "expected \"expect PATH VALUE\" or \"expect PATH absent\""};
      }
      if (block) {
        std::string const name = "expect " + what + (words.size() == 3 ? " " + words[2] : "");
        bool ended = false;
        for (++i; i < lines.size(); ++i) {
          refuseNul(i);
          std::string b = stepText(text, lines[i]);
          if (b.empty()) continue;
          if (b == "end") { ended = true; break; }
          try {
            blockLine(s, b, int(i) + 1);
          } catch (ScenarioError const&) {
            // No block line starts with a step's word: the block's end was
            // left out above this step.
            std::string step = stepWordOf(b);
            if (step.empty()) throw;
            throw ScenarioError{int(i) + 1, "the " + name + " block opened at line " + std::to_string(lineNo) +
                                                " has no end before this step (" + step + ")"};
          }
        }
        if (!ended) throw ScenarioError{lineNo, name + " without end"};
      }
    }
    if (!known) {
      if (kw == "end") throw ScenarioError{lineNo, "end without expect journal or expect engine"};
      throw ScenarioError{lineNo, "unknown step \"" + echoed(kw) + "\"; the steps are " + stepList()};
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace Host
