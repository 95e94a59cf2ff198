#include "LineForms.h"
#include <cstring>
#include <string_view>
#include <vector>
#include "rib/Vum.h"
#include "zel/Value.h"

namespace Host {

namespace {

using Sv = std::string_view;

bool control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Just past the closing quote of the string that starts at i, or npos.
size_t quoteEnd(Sv s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') ++i;
    else if (s[i] == '"') return i + 1;
  }
  return Sv::npos;
}

bool wholeQuoted(Sv s) { return !s.empty() && s[0] == '"' && quoteEnd(s, 0) == s.size(); }

// A word that is one value and nothing else: no blank, quote, =, bracket,
// brace or backslash, so no second value can hide in it.
bool bareWord(Sv s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c == ' ' || control(c) || std::strchr("\"=[]{}\\", c)) return false;
  return true;
}

bool valueForm(Sv s) { return wholeQuoted(s) || bareWord(s); }

bool digits(Sv s) { return !s.empty() && s.find_first_not_of("0123456789") == Sv::npos; }

// Text that reads as a number of 32 bits (decimal, or hex after 0x).
bool number32(Sv s, U32& out) {
  try {
    out = Zel::parsed<U32>(std::string(s));
  } catch (Zel::ParseError const&) {
    return false;
  }
  return true;
}

// A decimal number of 32 bits.
bool decimal32(Sv s, U32& out) { return digits(s) && number32(s, out); }

struct Words {
  std::vector<Sv> words;
  std::string fault;
};

// The words of a line, split at blanks outside quotes, [...] and {...}.
// With single, each blank ends a word, as the journal writes its lines (two
// in a row make an empty word), and a tab is no separator but a fault;
// otherwise runs of blanks and tabs separate the words.
Words split(Sv s, bool single) {
  Words out;
  std::string open;  // the brackets and braces not yet closed
  auto sep = [&](char c) { return c == ' ' || (!single && c == '\t'); };
  size_t i = 0, start = 0;
  if (!single)
    while (i < s.size() && sep(s[i])) ++i;
  start = i;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      i = quoteEnd(s, i);
      if (i == Sv::npos) { out.fault = "a string lacks its closing quote"; return out; }
      continue;
    }
    if (open.empty() && sep(c)) {
      out.words.push_back(s.substr(start, i - start));
      ++i;
      if (!single)
        while (i < s.size() && sep(s[i])) ++i;
      start = i;
      continue;
    }
    if (control(c) && !sep(c)) {
      out.fault = single ? "a tab or control character stands outside quotes (the journal separates words with one blank)"
                         : "a control character stands outside quotes";
      return out;
    }
    if (c == '[' || c == '{') open += c;
    if (c == ']' || c == '}') {
      if (open.empty() || open.back() != (c == ']' ? '[' : '{')) { out.fault = std::string("unbalanced ") + c; return out; }
      open.pop_back();
    }
    ++i;
  }
  if (!open.empty()) { out.fault = std::string("unbalanced ") + open.back(); return out; }
  if (start < s.size() || (single && !s.empty())) out.words.push_back(s.substr(start));
  return out;
}

char const* const kElementForm =
    "a 32-bit hex tag with an optional =KEY, such as 0x800, 0x801=7, 0x803=0.0.0.1, 0x80d=10.0.0.0/8 or 0x814=\"et1\"";

// One element of a path, as the engine holds it.
bool pathElement(Sv s, Rib::VumPathElem& e) {
  size_t eq = s.find('=');
  Sv tag = s.substr(0, eq);
  if (tag.size() < 3 || tag[0] != '0' || (tag[1] != 'x' && tag[1] != 'X')) return false;
  if (tag.find_first_not_of("0123456789abcdefABCDEF", 2) != Sv::npos || !number32(tag, e.tag)) return false;
  if (eq == Sv::npos) {
    e.kind = Rib::VumPathElem::Bare;
    return true;
  }
  Sv key = s.substr(eq + 1);
  std::string k(key);
  if (wholeQuoted(key)) {
    e.kind = Rib::VumPathElem::StringKey;
    e.str = Zel::unquoted(k);
  } else if (decimal32(key, e.u32)) {
    e.kind = Rib::VumPathElem::U32Key;
  } else if (Brelt::Prefix::parse(k, e.prefix)) {
    e.kind = Rib::VumPathElem::PrefixKey;
  } else if (Brelt::IpAddr::parse(k, e.ip)) {
    e.kind = Rib::VumPathElem::IpKey;
  } else {
    return false;
  }
  return true;
}

// The end of the path that starts a line: just past its ], or npos.
size_t pathEnd(Sv s) {
  if (s.empty() || s[0] != '[') return Sv::npos;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      i = quoteEnd(s, i);
      if (i == Sv::npos) return i;
      --i;
    } else if (s[i] == ']') {
      return i + 1;
    }
  }
  return Sv::npos;
}

std::string readPath(Sv text, std::vector<Rib::VumPathElem>* path) {
  if (text.size() < 2 || pathEnd(text) != text.size())
    return "a path is [ELEMENT ...] in brackets, each element " + std::string(kElementForm);
  Words w = split(text.substr(1, text.size() - 2), false);
  if (!w.fault.empty()) return "bad path: " + w.fault;
  for (size_t i = 0; i < w.words.size(); ++i) {
    Rib::VumPathElem e;
    if (!pathElement(w.words[i], e))
      return "element " + std::to_string(i + 1) + " of the path is not " + kElementForm;
    if (path) path->push_back(std::move(e));
  }
  return "";
}

// TAG=VALUE, TAG a decimal number of 32 bits (or TAG+TAG where pair);
// value gets the text after the =, which the caller checks.
bool tagValue(Sv w, bool pair, U32& tag, Sv& value) {
  size_t eq = w.find('=');
  if (eq == Sv::npos) return false;
  Sv tags = w.substr(0, eq);
  size_t plus = pair ? tags.find('+') : Sv::npos;
  U32 second;
  if (plus != Sv::npos && !decimal32(tags.substr(plus + 1), second)) return false;
  if (!decimal32(tags.substr(0, plus), tag)) return false;
  value = w.substr(eq + 1);
  return true;
}

// TAG=VALUE with one value after the =.
bool tagAndValue(Sv w, bool pair, U32& tag) {
  Sv value;
  return tagValue(w, pair, tag, value) && valueForm(value);
}

// VALUE/DEFAULT, as the journal shows a set value.
bool valueAndDefault(Sv v) {
  if (v.empty()) return false;
  size_t slash = v[0] == '"' ? quoteEnd(v, 0) : v.find('/');
  if (slash == Sv::npos || slash >= v.size() || v[slash] != '/') return false;
  return valueForm(v.substr(0, slash)) && valueForm(v.substr(slash + 1));
}

// {TAG=VALUE ...}, a plain value list as the journal shows it.
bool plainList(Sv w) {
  if (w.size() < 2 || w.front() != '{' || w.back() != '}') return false;
  Words in = split(w.substr(1, w.size() - 2), false);
  if (!in.fault.empty()) return false;
  for (Sv e : in.words) {
    U32 tag;
    if (!tagAndValue(e, false, tag)) return false;
  }
  return true;
}

bool operationName(Sv w) { return valueForm(w); }

// An exec line's values: the word each is, its tag, and whether it is a
// set value (VALUE/DEFAULT).
struct ExecValue {
  size_t word;
  U32 tag;
  bool set;
};

char const* const kExecForm = "exec OPERATION PATH [set TAG=VALUE/DEFAULT ...] [list TAG=VALUE ...] [delete]";

// "" when the words are an exec line; values gets its values.
std::string execFault(std::vector<Sv> const& w, std::vector<ExecValue>& values) {
  auto at = [&](size_t i, std::string const& what) {
    return std::string("not in the form \"") + kExecForm + "\": word " + std::to_string(i + 1) + " is not " + what;
  };
  if (w.size() < 2 || !operationName(w[1])) return at(1, "an operation name");
  if (w.size() < 3) return at(2, "a path");
  std::string pathWrong = readPath(w[2], nullptr);
  if (!pathWrong.empty()) return std::string("not in the form \"") + kExecForm + "\": " + pathWrong;
  size_t i = 3;
  for (char const* part : {"set", "list"}) {
    if (i == w.size() || w[i] != part) continue;
    bool set = part[0] == 's';
    size_t first = ++i;
    for (; i < w.size() && w[i] != "list" && w[i] != "delete"; ++i) {
      U32 tag;
      Sv value;
      if (!tagValue(w[i], !set, tag, value) || !(set ? valueAndDefault(value) : valueForm(value)))
        return at(i, set ? "TAG=VALUE/DEFAULT (TAG a decimal number of 32 bits)"
                         : "TAG=VALUE or TAG+TAG=VALUE (TAG a decimal number of 32 bits)");
      values.push_back(ExecValue{i, tag, set});
    }
    if (i == first) return at(i, set ? "a set value" : "a list entry");
  }
  if (i < w.size() && w[i] == "delete") ++i;
  if (i < w.size()) return at(i, "set, list or delete in that order, or the end of the line");
  return "";
}

struct JournalForm {
  char const* word;
  char const* form;
  bool (*holds)(std::vector<Sv> const& w);
};

bool isPath(Sv w) { return readPath(w, nullptr).empty(); }
bool handle(Sv w) { return w.substr(0, 7) == "handle=" && digits(w.substr(7)); }

// The words of a request after its VRF: ID handle=H {...} [refused].
bool request(std::vector<Sv> const& w, size_t from) {
  size_t n = w.size() - from;
  if (n == 4 && w.back() == "refused") --n;
  return n == 3 && digits(w[from]) && handle(w[from + 1]) && plainList(w[from + 2]);
}

// routemap VRF CALL ARG...: the VRF may hold blanks, so the call is found
// by the number of arguments that follow it.
bool routemap(std::vector<Sv> const& w) {
  struct Call {
    char const* name;
    size_t numbers;  // after the quoted route-map name, or 0 and no name
    bool named;
  };
  static Call const calls[] = {{"addMapSequence", 2, true}, {"setIntValue", 3, true}, {"deleteRouteMap", 0, true}, {"commit", 0, false}};
  for (size_t k = 2; k < w.size(); ++k)
    for (auto const& c : calls) {
      if (w[k] != c.name || w.size() - k - 1 != c.numbers + (c.named ? 1 : 0)) continue;
      bool ok = !c.named || wholeQuoted(w[k + 1]);
      for (size_t a = k + (c.named ? 2 : 1); a < w.size(); ++a) ok = ok && digits(w[a]);
      if (ok) return true;
    }
  return false;
}

JournalForm const kJournalForms[] = {
    {"commit", "commit", [](std::vector<Sv> const& w) { return w.size() == 1; }},
    {"op-commit", "op-commit OPERATION PATH",
     [](std::vector<Sv> const& w) { return w.size() == 3 && operationName(w[1]) && isPath(w[2]); }},
    {"routemap", "routemap VRF CALL ARG...", routemap},
    {"tracing", "tracing instantiate|delete PATH \"NAME\"",
     [](std::vector<Sv> const& w) {
       return w.size() == 4 && (w[1] == "instantiate" || w[1] == "delete") && isPath(w[2]) && wholeQuoted(w[3]);
     }},
    {"dget", "dget ID handle=H {TAG=VALUE ...}", [](std::vector<Sv> const& w) { return request(w, 1); }},
    // The VRF may be empty or hold blanks: it is what stands before the request.
    {"dget-relay", "dget-relay VRF ID handle=H {TAG=VALUE ...}",
     [](std::vector<Sv> const& w) {
       for (size_t from = 2; from < w.size(); ++from)
         if (request(w, from)) return true;
       return false;
     }},
    {"register-callback", "register-callback ID", [](std::vector<Sv> const& w) { return w.size() == 2 && digits(w[1]); }},
    {"register-notifiee", "register-notifiee", [](std::vector<Sv> const& w) { return w.size() == 1; }},
    {"numlsa", "numlsa INSTANCE", [](std::vector<Sv> const& w) { return w.size() == 2 && digits(w[1]); }},
};

// "" when line is a journal line; exec and values get what an exec line holds.
std::string journalFault(Sv line, Words& w, bool& exec, std::vector<ExecValue>& values) {
  w = split(line, true);
  exec = false;
  if (!w.fault.empty()) return "not a journal line: " + w.fault;
  if (w.words.empty()) return "not a journal line";
  if (w.words[0] == "exec") {
    exec = true;
    return execFault(w.words, values);
  }
  std::string firsts = "exec";
  for (auto const& f : kJournalForms) {
    if (w.words[0] == f.word) return f.holds(w.words) ? "" : std::string("not in the form \"") + f.form + "\"";
    firsts += std::string(", ") + f.word;
  }
  return "not a journal line: one starts with " + firsts;
}

// The value after TAG=, read as its kind: a quoted string, a flag, a number
// (decimal, or hex after 0x), an address, or else a bare word.
LineValue lineValue(Sv v) {
  LineValue out;
  std::string t(v);
  Brelt::IpAddr ip;
  if (wholeQuoted(v)) {
    out.kind = LineValue::Str;
    out.str = Zel::unquoted(t);
  } else if (v == "true" || v == "false") {
    out.kind = LineValue::Flag;
    out.word = v == "true";
  } else if ((digits(v) || (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X') &&
                            v.find_first_not_of("0123456789abcdefABCDEF", 2) == Sv::npos)) &&
             number32(v, out.word)) {
    out.kind = LineValue::Word;
  } else if (Brelt::IpAddr::parse(t, ip)) {
    out.kind = LineValue::Ip;
    out.word = ip.value();
  } else {
    out.kind = LineValue::Bare;
    out.str = t;
  }
  return out;
}

}  // namespace

std::string LineValue::text() const {
  switch (kind) {
    case Word: return std::to_string(word);
    case Flag: return word ? "true" : "false";
    case Ip: return Brelt::IpAddr(word).stringValue();
    case Str: return Zel::quoted(str);
    case Bare: return str;
  }
  return str;
}

bool LineValue::plain() const {
  if (kind == Str) return false;
  if (kind != Bare) return true;
  return !str.empty() && str.find_first_not_of("0123456789./:-") == std::string::npos;
}

std::string readEnginePath(std::string const& text, std::vector<Rib::VumPathElem>& path) {
  path.clear();
  return readPath(text, &path);
}

std::string readEngineLine(std::string const& line, EngineBlock block, EngineLine& out) {
  char const* form = block == EngineBlock::Lacks ? "[PATH]" : "[PATH] TAG=VALUE ...";
  Sv s = line;
  size_t end = pathEnd(s);
  if (end == Sv::npos) return std::string("not in the form \"") + form + "\": the line starts with a path in brackets";
  out.path.clear();
  out.values.clear();
  out.partial = false;
  std::string fault = readPath(s.substr(0, end), &out.path);
  if (!fault.empty()) return fault;
  if (end < s.size() && s[end] != ' ' && s[end] != '\t') return std::string("not in the form \"") + form + "\": a blank follows the path";
  Words w = split(s.substr(end), false);
  if (!w.fault.empty()) return std::string("not in the form \"") + form + "\": " + w.fault;
  if (block == EngineBlock::Lacks && !w.words.empty())
    return "expect engine lacks takes a path alone on each line, the path of the objects the engine lacks";
  for (size_t i = 0; i < w.words.size(); ++i) {
    if (w.words[i] == "...") {
      if (block != EngineBlock::Has) return "... (any other values) ends a line of expect engine has only";
      if (i + 1 != w.words.size()) return "... (any other values) ends the line";
      out.partial = true;
      continue;
    }
    U32 tag;
    Sv value;
    if (!tagValue(w.words[i], false, tag, value) || !valueForm(value))
      return std::string("not in the form \"") + form + "\": value " + std::to_string(i + 1) +
             " is not TAG=VALUE (TAG a decimal number of 32 bits, VALUE one value)";
    out.values.emplace_back(tag, lineValue(value));
  }
  return "";
}

std::string readJournalLine(std::string const& line, JournalLine& out) {
  Words w;
  std::vector<ExecValue> values;
  std::string fault = journalFault(line, w, out.exec, values);
  if (!fault.empty()) return fault;
  out.text = line;
  out.words.assign(w.words.begin(), w.words.end());
  out.values.clear();
  if (out.exec) {
    out.operation = Zel::unquoted(out.words[1]);
    for (auto const& v : values) out.values.push_back(JournalLine::Value{v.word, v.tag, v.set});
  }
  return "";
}

std::string JournalLine::masked(std::function<bool(std::string const&, U32)> const& secret) const {
  if (!exec) return text;
  std::vector<std::string> out = words;
  for (auto const& v : values) {
    if (!secret(operation, v.tag)) continue;
    std::string& x = out[v.word];
    // Any text at a key's tag is key text, quoted or not.
    x = x.substr(0, x.find('=') + 1) + "\"***\"" + (v.set ? "/\"***\"" : "");
  }
  std::string t;
  for (size_t i = 0; i < out.size(); ++i) t += (i ? " " : "") + out[i];
  return t;
}

}  // namespace Host
