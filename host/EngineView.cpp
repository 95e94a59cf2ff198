#include "EngineView.h"
#include <cctype>
#include "Context.h"
#include "rib/Engine.h"

namespace Host {

namespace {

// The end of a word starting at i: a blank outside double quotes.
size_t wordEnd(std::string const& s, size_t i, char stop) {
  bool inQuote = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (inQuote) {
      if (c == '\\') ++i;
      else if (c == '"') inQuote = false;
    } else if (c == '"') {
      inQuote = true;
    } else if (c == stop) {
      return i;
    }
  }
  return s.size();
}

// Digits, dots, slashes, colons and the letters of hexadecimal numbers
// after "0x", or a flag: no text a key could be mistaken for.
bool plainValue(std::string const& v) {
  if (v == "true" || v == "false") return true;
  bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
  for (size_t i = hex ? 2 : 0; i < v.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(v[i]);
    if (!(std::isdigit(c) || c == '.' || c == '/' || c == ':' || c == '-' || (hex && std::isxdigit(c)))) return false;
  }
  return !v.empty();
}

std::string joinLine(StateLine const& l) {
  std::string out = l.path;
  for (auto const& tv : l.values) out += " " + tv.first + (tv.first == "..." ? "" : "=" + tv.second);
  return out;
}

}  // namespace

StateLine splitStateLine(std::string const& line) {
  StateLine out;
  size_t i = 0;
  if (!line.empty() && line[0] == '[') {
    i = wordEnd(line, 1, ']');
    if (i < line.size()) ++i;
    out.path = line.substr(0, i);
  }
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') { ++i; continue; }
    size_t e = wordEnd(line, i, ' ');
    std::string w = line.substr(i, e - i);
    size_t eq = w.find('=');
    if (eq == std::string::npos) out.values.emplace_back(w, "");
    else out.values.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    i = e;
  }
  return out;
}

std::vector<EngineObject> engineObjects() {
  auto masked = Rib::Engine::instance().stateLines(false);
  auto real = Rib::Engine::instance().stateLines(true);
  std::vector<EngineObject> out;
  for (size_t i = 0; i < masked.size() && i < real.size(); ++i) {
    EngineObject o;
    o.shown = masked[i];
    o.masked = splitStateLine(masked[i]);
    o.real = splitStateLine(real[i]);
    if (o.masked.values.size() != o.real.values.size()) o.real = o.masked;
    out.push_back(o);
  }
  return out;
}

namespace {

// For each value an expected line writes, the index of the object's value
// it is compared with; false when the line cannot be the object. A line
// ending with "..." names some of the object's tags, in any order; any
// other names all of them, in order.
bool pairUp(StateLine const& e, StateLine const& o, std::vector<size_t>& at) {
  if (e.path != o.path) return false;
  bool partial = !e.values.empty() && e.values.back().first == "..." && e.values.back().second.empty();
  size_t n = e.values.size() - (partial ? 1 : 0);
  if (!partial && n != o.values.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    size_t j = i;
    if (partial) {
      j = 0;
      while (j < o.values.size() && o.values[j].first != e.values[i].first) ++j;
    }
    if (j >= o.values.size() || o.values[j].first != e.values[i].first) return false;
    at.push_back(j);
  }
  return true;
}

}  // namespace

bool matches(std::string const& expected, EngineObject const& o) {
  StateLine e = splitStateLine(expected);
  std::vector<size_t> at;
  if (!pairUp(e, o.real, at)) return false;
  for (size_t i = 0; i < at.size(); ++i) {
    std::string const& want = e.values[i].second;
    if (want == o.real.values[at[i]].second) continue;
    if (o.secret(at[i]) && want == kMasked) continue;
    return false;
  }
  return true;
}

bool matchesShown(std::string const& shown, EngineObject const& o) {
  StateLine e = splitStateLine(shown);
  std::vector<size_t> at;
  if (!pairUp(e, o.masked, at)) return false;
  for (size_t i = 0; i < at.size(); ++i)
    if (e.values[i].second != o.masked.values[at[i]].second) return false;
  return true;
}

std::string shownExpected(std::string const& expected, std::vector<EngineObject> const& objects) {
  StateLine e = splitStateLine(expected);
  EngineObject const* same = nullptr;
  for (auto const& o : objects)
    if (o.real.path == e.path) same = &o;
  for (auto& tv : e.values) {
    if (tv.second.empty()) continue;
    // At a tag the object holds a key, whatever the line writes there is
    // key text, quoted or not. A tag the object lacks, or an object the
    // engine lacks, gives no say on whether a text is a key: only what
    // reads as a number, a flag or an address is shown.
    bool known = false, secret = false;
    if (same)
      for (size_t i = 0; i < same->real.values.size(); ++i)
        if (same->real.values[i].first == tv.first) {
          known = true;
          secret = same->secret(i);
        }
    if (known ? secret : !plainValue(tv.second)) tv.second = kMasked;
  }
  return joinLine(e);
}

bool underPrefix(EngineObject const& o, std::string const& prefix) {
  std::string p = prefix;
  if (p == "[]" || p.empty()) return true;
  if (p.back() == ']') p.pop_back();
  std::string const& path = o.real.path;
  return path == p + "]" || path.compare(0, p.size() + 1, p + " ") == 0;
}

}  // namespace Host
