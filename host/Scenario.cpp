#include "Scenario.h"
#include <algorithm>
#include <cstring>
#include "LineForms.h"
#include "zel/Value.h"

namespace Host {

std::string trim(std::string const& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

namespace {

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

// Where trim(stripComment(line)) lies in the scenario's text; empty when
// nothing is left.
LineAt stepAt(std::string const& text, LineAt l) {
  char const* p = text.data() + l.pos;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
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

}  // namespace

std::string stripComment(std::string const& line) {
  size_t end = commentAt(line.data(), line.size());
  return end == line.size() ? line : line.substr(0, end);
}

namespace {

// The characters splitLine looks at outside a quoted string; every other
// one just belongs to the word.
struct WordBreaks {
  bool at[256] = {};
  WordBreaks() {
    for (unsigned char c : {'"', '{', '}', ' ', '\t', '\r'}) at[c] = true;
  }
  bool operator[](unsigned char c) const { return at[c]; }
};
WordBreaks const kWordBreak;

// splitLine on n characters at line, which need not be a string of their own.
std::vector<std::string> wordsAt(char const* line, size_t n, int lineNo) {
  std::vector<std::string> out;
  out.reserve(8);
  size_t i = 0;
  while (i < n) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
    size_t start = i;
    int depth = 0;
    bool inQuote = false;
    for (; i < n; ++i) {
      char c = line[i];
      if (inQuote) {
        if (c == '\\') ++i;
        else if (c == '"') inQuote = false;
        continue;
      }
      if (!kWordBreak[static_cast<unsigned char>(c)]) continue;
      if (c == '"') inQuote = true;
      else if (c == '{') ++depth;
      else if (c == '}') {
        if (--depth < 0) throw ScenarioError{lineNo, "unbalanced }"};
      } else if ((c == ' ' || c == '\t' || c == '\r') && depth == 0) {
        break;
      }
    }
    if (inQuote) throw ScenarioError{lineNo, "unterminated string"};
    if (depth > 0) throw ScenarioError{lineNo, "unterminated {"};
    out.emplace_back(line + start, std::min(i, n) - start);
  }
  return out;
}

}  // namespace

std::vector<std::string> splitLine(std::string const& line, int lineNo) {
  return wordsAt(line.data(), line.size(), lineNo);
}

namespace {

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

// A line of a block in its block's form (engine lines as the engine prints
// their paths and tags); a line out of form is refused without its text.
std::string blockLine(StepKind kind, std::string const& line, int lineNo) {
  std::string out = line, fault;
  switch (kind) {
    case StepKind::ExpectEngine: fault = engineLineFault(line, EngineBlock::Whole, &out); break;
    case StepKind::ExpectEngineHas: fault = engineLineFault(line, EngineBlock::Has, &out); break;
    case StepKind::ExpectEngineLacks: fault = engineLineFault(line, EngineBlock::Lacks, &out); break;
    default: fault = journalLineFault(line); break;
  }
  if (!fault.empty()) throw ScenarioError{lineNo, fault};
  return out;
}

// The rest of the line after its first n words, trimmed; a text wholly in
// double quotes loses them (that keeps leading or trailing blanks).
std::string restAfterWords(std::string const& line, size_t n) {
  size_t i = 0;
  for (size_t w = 0; w < n; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  return trim(line.substr(i));
}

std::string wantedText(std::string const& rest, int lineNo) {
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    auto words = splitLine(rest, lineNo);
    if (words.size() == 1) return Zel::unquoted(rest);
  }
  return rest;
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
    auto words = wordsAt(text.data() + at.pos, at.len, lineNo);
    Step s;
    s.line = lineNo;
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
      } else if (what == "trace" || what == "exception") {
        s.kind = what == "trace" ? StepKind::ExpectTrace : StepKind::ExpectException;
        // The wanted text keeps its comment-free form from the raw line.
        s.text = wantedText(restAfterWords(std::string(text, at.pos, at.len), 2), lineNo);
        if (s.text.empty()) throw ScenarioError{lineNo, "expect " + what + " needs the text"};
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
        bool ended = false;
        for (++i; i < lines.size(); ++i) {
          refuseNul(i);
          std::string b = stepText(text, lines[i]);
          if (b.empty()) continue;
          if (b == "end") { ended = true; break; }
          s.block.push_back(blockLine(s.kind, b, int(i) + 1));
        }
        if (!ended) throw ScenarioError{lineNo, "expect " + what + (words.size() == 3 ? " " + words[2] : "") + " without end"};
      }
    }
    if (!known) {
      if (kw == "end") throw ScenarioError{lineNo, "end without expect journal or expect engine"};
      throw ScenarioError{lineNo, "unknown step \"" + kw + "\"; the steps are " + stepList()};
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace Host
