#include "rib/LineForms.h"
#include <cstring>
#include "rib/Engine.h"
#include "rib/Keys.h"
#include "zel/Value.h"

namespace Rib {

using Sv = std::string_view;

size_t quoteEnd(Sv s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') ++i;
    else if (s[i] == '"') return i + 1;
  }
  return Sv::npos;
}

namespace {

bool control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool wholeQuoted(Sv s) { return !s.empty() && s[0] == '"' && quoteEnd(s, 0) == s.size(); }

// A word that is one value and nothing else: no blank, quote, =, bracket,
// brace or backslash, so no second value can hide in it.
bool bareWord(Sv s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c == ' ' || control(c) || std::strchr("\"=[]{}\\", c)) return false;
  return true;
}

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

}  // namespace

bool valueForm(Sv s) { return wholeQuoted(s) || bareWord(s); }

Engine::Value readValue(Sv v) {
  Engine::Value out;
  std::string t(v);
  Brelt::IpAddr ip;
  bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X') &&
             v.find_first_not_of("0123456789abcdefABCDEF", 2) == Sv::npos;
  if (wholeQuoted(v)) {
    out.kind = Engine::Value::Str;
    out.str = Zel::unquoted(t);
  } else if (v == "true" || v == "false") {
    out.kind = Engine::Value::Flag;
    out.word = v == "true";
  } else if ((digits(v) || hex) && number32(v, out.word)) {
    out.kind = Engine::Value::Word;
  } else if (Brelt::IpAddr::parse(t, ip)) {
    out.kind = Engine::Value::Ip;
    out.word = ip.value();
  } else {
    out.kind = Engine::Value::Text;
    out.str = t;
  }
  return out;
}

bool plainValue(Engine::Value const& v) {
  if (v.kind == Engine::Value::Str) return false;
  if (v.kind != Engine::Value::Text) return true;
  return !v.str.empty() && v.str.find_first_not_of("0123456789./:-") == std::string::npos;
}

namespace {

// A decimal number of 32 bits.
bool decimal32(Sv s, U32& out) { return digits(s) && number32(s, out); }


}  // namespace

LineWords lineWords(Sv s, bool single) {
  LineWords out;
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


namespace {

std::string tagText(U32 tag) {
  VumPathElem e;
  e.tag = tag;
  return e.text();
}

char const* const kElementForm =
    "a 32-bit hex tag with an optional =KEY, such as 0x800, 0x801=7, 0x803=0.0.0.1, 0x80d=10.0.0.0/8 or 0x814=\"et1\"";

// One element of a path, as the engine holds it.
bool pathElement(Sv s, VumPathElem& e) {
  size_t eq = s.find('=');
  Sv tag = s.substr(0, eq);
  if (tag.size() < 3 || tag[0] != '0' || (tag[1] != 'x' && tag[1] != 'X')) return false;
  if (tag.find_first_not_of("0123456789abcdefABCDEF", 2) != Sv::npos || !number32(tag, e.tag)) return false;
  if (eq == Sv::npos) {
    e.kind = VumPathElem::Bare;
    return true;
  }
  Sv key = s.substr(eq + 1);
  std::string k(key);
  if (wholeQuoted(key)) {
    e.kind = VumPathElem::StringKey;
    e.str = Zel::unquoted(k);
  } else if (decimal32(key, e.u32)) {
    e.kind = VumPathElem::U32Key;
  } else if (Brelt::Prefix::parse(k, e.prefix)) {
    e.kind = VumPathElem::PrefixKey;
  } else if (Brelt::IpAddr::parse(k, e.ip)) {
    e.kind = VumPathElem::IpKey;
  } else {
    return false;
  }
  return true;
}

}  // namespace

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

std::string readPath(Sv text, std::vector<VumPathElem>* path) {
  if (text.size() < 2 || pathEnd(text) != text.size())
    return "a path is [ELEMENT ...] in brackets, each element " + std::string(kElementForm);
  LineWords w = lineWords(text.substr(1, text.size() - 2), false);
  if (!w.fault.empty()) return "bad path: " + w.fault;
  for (size_t i = 0; i < w.words.size(); ++i) {
    VumPathElem e;
    std::string at = "element " + std::to_string(i + 1) + " of the path";
    if (!pathElement(w.words[i], e)) return at + " is not " + kElementForm;
    // What stands where a key id goes may be a key's text: it is not read
    // as a name of any kind, nor shown.
    if (keyObjectTag(e.tag) && e.kind != VumPathElem::U32Key)
      return at + ": " + tagText(e.tag) + " is a key's object, keyed by the key id, a decimal number such as " +
             tagText(e.tag) + "=1 (what is written there is not shown)";
    if (path) path->push_back(std::move(e));
  }
  return "";
}

std::string shownPath(std::vector<VumPathElem> const& path) {
  std::string out = "[";
  bool underKey = false;
  for (size_t i = 0; i < path.size(); ++i) {
    bool masked = underKey && path[i].kind == VumPathElem::StringKey;
    out += (i ? " " : "") + (masked ? tagText(path[i].tag) + "=\"***\"" : path[i].text());
    underKey = underKey || keyObjectTag(path[i].tag);
  }
  return out + "]";
}

bool tagValue(Sv w, bool pair, U32& tag, U32& tag2, Sv& value) {
  size_t eq = w.find('=');
  if (eq == Sv::npos) return false;
  Sv tags = w.substr(0, eq);
  size_t plus = pair ? tags.find('+') : Sv::npos;
  if (!decimal32(tags.substr(0, plus), tag)) return false;
  tag2 = tag;
  if (plus != Sv::npos && !decimal32(tags.substr(plus + 1), tag2)) return false;
  value = w.substr(eq + 1);
  return true;
}

bool tagValue(Sv w, bool pair, U32& tag, Sv& value) {
  U32 tag2;
  return tagValue(w, pair, tag, tag2, value);
}

namespace {

// TAG=VALUE with one value after the =.
bool tagAndValue(Sv w, bool pair, U32& tag) {
  Sv value;
  return tagValue(w, pair, tag, value) && valueForm(value);
}

// VALUE/DEFAULT, as the journal shows a set value, split at its slash;
// false without one.
bool setParts(Sv v, Sv& value, Sv& dflt) {
  if (v.empty()) return false;
  size_t slash = v[0] == '"' ? quoteEnd(v, 0) : v.find('/');
  if (slash == Sv::npos || slash >= v.size() || v[slash] != '/') return false;
  value = v.substr(0, slash);
  dflt = v.substr(slash + 1);
  return true;
}

bool plainText(Sv v) { return plainValue(readValue(v)); }

// The value of a set (VALUE/DEFAULT) or list entry (VALUE) written after
// the = of its word: whether it is in form, and whether it is plain (the
// value and the default), so that masking needs no second reading.
bool execValue(Sv written, bool set, bool& plain) {
  Sv value = written, dflt;
  if (set && !(setParts(written, value, dflt) && valueForm(dflt))) return false;
  if (!valueForm(value)) return false;
  plain = plainText(value) && (!set || plainText(dflt));
  return true;
}

// {TAG=VALUE ...}, a plain value list as the journal shows it.
bool plainList(Sv w) {
  if (w.size() < 2 || w.front() != '{' || w.back() != '}') return false;
  LineWords in = lineWords(w.substr(1, w.size() - 2), false);
  if (!in.fault.empty()) return false;
  for (Sv e : in.words) {
    U32 tag;
    if (!tagAndValue(e, false, tag)) return false;
  }
  return true;
}

bool operationName(Sv w) { return valueForm(w); }

char const* const kExecForm = "exec OPERATION PATH [set TAG=VALUE/DEFAULT ...] [list TAG=VALUE ...] [delete]";

// "" when the words are an exec line; out gets its path and values.
std::string execFault(std::vector<Sv> const& w, JournalLine& out) {
  auto at = [&](size_t i, std::string const& what) {
    return std::string("not in the form \"") + kExecForm + "\": word " + std::to_string(i + 1) + " is not " + what;
  };
  if (w.size() < 2 || !operationName(w[1])) return at(1, "an operation name");
  if (w.size() < 3) return at(2, "a path");
  std::string pathWrong = readPath(w[2], &out.path);
  if (!pathWrong.empty()) return std::string("not in the form \"") + kExecForm + "\": " + pathWrong;
  size_t i = 3;
  for (char const* part : {"set", "list"}) {
    if (i == w.size() || w[i] != part) continue;
    bool set = part[0] == 's';
    size_t first = ++i;
    for (; i < w.size() && w[i] != "list" && w[i] != "delete"; ++i) {
      JournalLine::Value v{i, 0, 0, set, false, 0};
      Sv value;
      if (!tagValue(w[i], !set, v.tag, v.tag2, value) || !execValue(value, set, v.plain))
        return at(i, set ? "TAG=VALUE/DEFAULT (TAG a decimal number of 32 bits)"
                         : "TAG=VALUE or TAG+TAG=VALUE (TAG a decimal number of 32 bits)");
      v.at = size_t(value.data() - w[i].data());
      out.values.push_back(v);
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

// The route-map calls, by RouteMapCall: the printer writes them and the
// reader tells them by these.
struct RouteMapCallForm {
  char const* name;
  size_t numbers;  // after the quoted route-map name, or 0 and no name
  bool named;
};
RouteMapCallForm const kRouteMapCalls[] = {
    {"addMapSequence", 2, true}, {"setIntValue", 3, true}, {"deleteRouteMap", 0, true}, {"commit", 0, false}};

// routemap VRF CALL ARG...: the VRF may hold blanks, so the call is found
// by the number of arguments that follow it.
bool routemap(std::vector<Sv> const& w) {
  for (size_t k = 2; k < w.size(); ++k)
    for (auto const& c : kRouteMapCalls) {
      if (w[k] != c.name || w.size() - k - 1 != c.numbers + (c.named ? 1 : 0)) continue;
      bool ok = !c.named || wholeQuoted(w[k + 1]);
      for (size_t a = k + (c.named ? 2 : 1); a < w.size(); ++a) ok = ok && digits(w[a]);
      if (ok) return true;
    }
  return false;
}

// The journal's forms other than exec, by their first word; the printers
// below start their lines with these words.
enum Form { Commit, OpCommit, Routemap, Tracing, Dget, DgetRelay, RegisterCallback, RegisterNotifiee, NumLsa };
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

// "" when line is a journal line; out gets what an exec line holds.
std::string journalFault(Sv line, LineWords& w, JournalLine& out) {
  w = lineWords(line, true);
  if (!w.fault.empty()) return "not a journal line: " + w.fault;
  if (w.words.empty()) return "not a journal line";
  if (w.words[0] == "exec") {
    out.exec = true;
    return execFault(w.words, out);
  }
  std::string firsts = "exec";
  for (auto const& f : kJournalForms) {
    if (w.words[0] == f.word) return f.holds(w.words) ? "" : std::string("not in the form \"") + f.form + "\"";
    firsts += std::string(", ") + f.word;
  }
  return "not a journal line: one starts with " + firsts;
}


// An operation's name as the journal writes it: in quotes when it holds a
// blank, as a value would be.
std::string operationText(std::string const& n) {
  return n.find(' ') != std::string::npos || n.empty() ? Zel::quoted(n) : n;
}

std::string pathOf(VumTagArray const* path) { return path ? path->text() : "[]"; }

std::string word(Form f) { return kJournalForms[f].word; }

}  // namespace

std::string readJournalLine(std::string const& line, JournalLine& out) {
  LineWords w;
  out.exec = false;
  out.operation.clear();
  out.path.clear();
  out.values.clear();
  std::string fault = journalFault(line, w, out);
  if (!fault.empty()) return fault;
  out.text = line;
  out.words.assign(w.words.begin(), w.words.end());
  if (out.exec || out.words[0] == word(OpCommit)) out.operation = Zel::unquoted(out.words[1]);
  if (out.words[0] == word(OpCommit) || out.words[0] == word(Tracing)) readPath(out.words[2], &out.path);
  return "";
}

namespace {

// Whether the line writes for keys, and whether a value of it is written
// at a key's text tag.
bool keyLine(JournalLine const& l) { return keyOperation(l.operation) || keyPath(l.path); }
bool atKeyText(JournalLine::Value const& v) { return v.tag == kKeyTextTag || v.tag2 == kKeyTextTag; }

}  // namespace

std::string JournalLine::masked() const {
  if (!keyLine(*this)) return text;
  std::vector<std::string> out = words;
  std::string path = shownPath(this->path);
  if (path != pathText(this->path)) out[2] = path;
  for (auto const& v : values) {
    // Any text at a key's tag is key text, quoted or not; and a line that
    // carries keys may hold one in any string it is written with.
    std::string& x = out[v.word];
    if (atKeyText(v) || !v.plain) x = x.substr(0, v.at) + "\"***\"" + (v.set ? "/\"***\"" : "");
  }
  // So does any other string after the path (a tracing line's name).
  for (size_t i = 3; i < out.size(); ++i)
    if (wholeQuoted(out[i])) out[i] = "\"***\"";
  std::string t;
  for (size_t i = 0; i < out.size(); ++i) t += (i ? " " : "") + out[i];
  return t;
}

std::vector<std::string> JournalLine::keyTexts() const {
  std::vector<std::string> out;
  if (!keyLine(*this)) return out;
  for (auto const& v : values) {
    if (!atKeyText(v)) continue;
    Sv written = Sv(words[v.word]).substr(v.at), value = written, dflt;
    if (v.set) setParts(written, value, dflt);
    for (Sv t : {value, dflt})
      if (!t.empty()) out.emplace_back(t);
  }
  return out;
}

std::string execLine(VumOp const& op) {
  std::string name = op.name().stringValue();
  std::string line = "exec " + operationText(name) + " " + pathOf(op.path().ptr());
  VumPathElem const* path = op.path() ? op.path()->elements().data() : nullptr;
  size_t size = op.path() ? op.path()->elements().size() : 0;
  // A paired entry is a key's text when either of its tags is.
  auto keyText = [&](VumValue const& v) { return keyTextAt(name, path, size, v.tag) || keyTextAt(name, path, size, v.tag2); };
  if (!op.sets().empty()) {
    line += " set";
    for (auto const& s : op.sets()) {
      bool secret = keyText(s.value);
      std::string v = s.value.text(secret), d = s.dflt.text(secret);
      line += " " + v + "/" + d.substr(d.find('=') + 1);
    }
  }
  if (op.value() && !op.value()->values().empty()) {
    line += " list";
    for (auto const& v : op.value()->values()) line += " " + v.text(keyText(v));
  }
  if (op.deletion()) line += " delete";
  return line;
}

std::string commitLine() { return word(Commit); }

std::string opCommitLine(VumOp const& op) {
  return word(OpCommit) + " " + operationText(op.name().stringValue()) + " " + pathOf(op.path().ptr());
}

std::string routemapLine(std::string const& vrf, RouteMapCall call, std::string const& name,
                         std::vector<U32> const& numbers) {
  RouteMapCallForm const& c = kRouteMapCalls[size_t(call)];
  std::string line = word(Routemap) + " " + vrf + " " + c.name;
  if (c.named) line += " " + Zel::quoted(name);
  for (size_t i = 0; i < c.numbers && i < numbers.size(); ++i) line += " " + std::to_string(numbers[i]);
  return line;
}

std::string tracingLine(bool instantiate, VumTagArray const* path, std::string const& name) {
  return word(Tracing) + (instantiate ? " instantiate " : " delete ") + pathOf(path) + " " + Zel::quoted(name);
}

std::string dgetLine(std::string const* vrf, U32 id, U16 handle, vum_value_tag_array_t const* request, bool refused) {
  std::string line = vrf ? word(DgetRelay) + " " + *vrf : word(Dget);
  line += " " + std::to_string(id) + " handle=" + std::to_string(handle) + " " + vumValueTagArrayText(request);
  return refused ? line + " refused" : line;
}

std::string registerCallbackLine(U32 id) { return word(RegisterCallback) + " " + std::to_string(id); }
std::string registerNotifieeLine() { return word(RegisterNotifiee); }
std::string numLsaLine(U32 instance) { return word(NumLsa) + " " + std::to_string(instance); }

}  // namespace Rib
