#include "zel/Value.h"
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Zel {

std::string quoted(std::string const& s) {
  std::string out = "\"";
  for (char c : s) {
    // Quote and backslash are the only characters escaped; unquoted reverses this by dropping the
    // backslash.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string unquoted(std::string const& s) {
  if (s.size() < 2 || s.front() != '"') return s;
  if (s.back() != '"') throw ParseError("unterminated string " + s);
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == '\\' && i + 2 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// Where the word that starts at i ends, reading no further than end: at the
// first blank outside quotes and braces. A word is a quoted string, a {...}
// group, or a run of non-blank characters (which may itself contain quoted
// parts); errors name the text whole() gives.
template <class Whole>
static size_t wordEnd(std::string const& s, size_t i, size_t end, Whole const& whole) {
  int depth = 0;
  bool inQuote = false;
  for (; i < end; ++i) {
    char c = s[i];
    if (inQuote) {
      // An escape at the very end can move i past end, but inQuote is then still set, so the check
      // below throws and no such position is returned.
      if (c == '\\') { ++i; continue; }
      if (c == '"') inQuote = false;
      continue;
    }
    if (c == '"') { inQuote = true; continue; }
    // Braces count only outside quotes, and blanks within them do not end the word: a={b=1 c="}"}
    // d ends at the blank before d.
    if (c == '{') ++depth;
    else if (c == '}') { if (--depth < 0) throw ParseError("unbalanced } in " + whole()); }
    else if ((c == ' ' || c == '\t') && depth == 0) break;
  }
  if (inQuote) throw ParseError("unterminated string in " + whole());
  if (depth != 0) throw ParseError("unbalanced { in " + whole());
  return i;
}

// Scans one word starting at i into out; returns where it ends.
static size_t scanWord(std::string const& s, size_t i, std::string& out) {
  size_t e = wordEnd(s, i, s.size(), [&] { return s; });
  out = s.substr(i, e - i);
  return e;
}

std::vector<std::string> splitWords(std::string const& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') { ++i; continue; }
    std::string w;
    i = scanWord(line, i, w);
    out.push_back(std::move(w));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseFields(std::string const& text) {
  if (text.size() < 2 || text.front() != '{' || text.back() != '}')
    throw ParseError("expected {field=VALUE ...}, got " + text);
  // The words inside the braces as splitWords reads them, scanned in place:
  // only the names and values are copied. A word without its = is reported
  // once the scan is through, as when the words were split first.
  size_t const end = text.size() - 1;
  auto inner = [&] { return text.substr(1, end - 1); };
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(8);
  size_t badAt = std::string::npos, badLen = 0;
  size_t i = 1;
  while (i < end) {
    if (text[i] == ' ' || text[i] == '\t') { ++i; continue; }
    size_t start = i;
    i = wordEnd(text, i, end, inner);
    size_t eq = text.find('=', start);
    // The search may run on into a later word or find nothing; either way eq >= i marks this word
    // as lacking its =. Only the first = splits, so b={c=2} gives b and {c=2}.
    if (eq >= i || eq == start) {
      if (badAt == std::string::npos) { badAt = start; badLen = i - start; }
      continue;
    }
    out.emplace_back(text.substr(start, eq - start), text.substr(eq + 1, i - eq - 1));
  }
  if (badAt != std::string::npos) throw ParseError("expected field=VALUE, got " + text.substr(badAt, badLen));
  return out;
}

std::vector<std::string> splitKey(std::string const& key) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuote = false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (inQuote && c == '\\' && i + 1 < key.size()) { cur += c; cur += key[++i]; continue; }
    if (c == '"') inQuote = !inQuote;
    // A comma inside quotes belongs to the part, and the quotes stay: "a,b",c gives "a,b" and c.
    if (c == ',' && !inQuote) { out.push_back(cur); cur.clear(); continue; }
    cur += c;
  }
  // Pushed even when empty, so an empty key gives one empty part and "a," gives two parts.
  out.push_back(cur);
  return out;
}

std::string valueText(bool v) { return v ? "true" : "false"; }
std::string valueText(U8 v) { return std::to_string(v); }
std::string valueText(U16 v) { return std::to_string(v); }
std::string valueText(U32 v) { return std::to_string(v); }
std::string valueText(U64 v) { return std::to_string(v); }
std::string valueText(S32 v) { return std::to_string(v); }
std::string valueText(S64 v) { return std::to_string(v); }
// The shortest text of its notation that reads back as the very same
// number: two values that print alike are equal, and a value is never shown
// rounded to one it is not.
std::string valueText(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // Written out in full where that stays readable (100000000000, not
  // 1e+11); in exponent form only beyond.
  double const a = std::fabs(v);
  bool const plain = a == 0 || (a >= 1e-4 && a < 1e15);
  auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                 : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string valueText(Name const& v) { return quoted(v.stringValue()); }
std::string valueText(String8 const& v) { return quoted(v.stringValue()); }
std::string valueText(Brelt::IpAddr const& v) { return v.stringValue(); }
std::string valueText(Brelt::Prefix const& v) { return v.stringValue(); }
std::string valueText(Brelt::IpGenPrefix const& v) { return v.stringValue(); }
std::string valueText(Brelt::IntfId const& v) { return quoted(v.stringValue()); }
std::string valueText(L3::VrfName const& v) { return quoted(v.stringValue()); }

static std::string const& numberText(std::string const& t) {
  // strtoull and its kin read nothing from an empty text and leave end on its terminator, so
  // without this test it would pass as 0.
  if (t.empty()) throw ParseError("empty value");
  return t;
}

// Decimal, or hexadecimal after 0x. A leading zero is not octal: "010" is
// ten, as anyone writing a scenario reads it.
static int numberBase(std::string const& t) {
  size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // With the sign skipped, -0x10 is read in base 16 as -16. A bare 0x also selects 16, but the
  // conversion stops at the x and the caller refuses the rest.
  return t.size() > i + 1 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') ? 16 : 10;
}

// Text that is no number at all is refused as such; "in range" is for a
// number too large for its kind, and names the kind's bounds.
template <class T>
static ParseError notNumber(char const* what, std::string const& t) {
  return ParseError(what + (": " + t) + quotesHint(t, [](std::string const& x) { parsed<T>(x); }));
}

template <class T>
static ParseError outOfRange(char const* what, std::string const& t) {
  return ParseError(what + (": " + t) + " (the range is " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                    std::to_string(std::numeric_limits<T>::max()) + ")");
}

template <class T>
static void parseUnsigned(std::string const& t, T& v) {
  numberText(t);
  if (t[0] == '-' || t[0] == '+') throw notNumber<T>("not an unsigned number", t);
  char* end = nullptr;
  errno = 0;
  unsigned long long x = std::strtoull(t.c_str(), &end, numberBase(t));
  if (*end) throw notNumber<T>("not an unsigned number", t);
  if (errno == ERANGE || x > std::numeric_limits<T>::max())
    throw outOfRange<T>("not an unsigned number in range", t);
  v = static_cast<T>(x);
}
template <class T>
static void parseSigned(std::string const& t, T& v) {
  numberText(t);
  char* end = nullptr;
  errno = 0;
  long long x = std::strtoll(t.c_str(), &end, numberBase(t));
  if (*end) throw notNumber<T>("not a number", t);
  if (errno == ERANGE || x > std::numeric_limits<T>::max() || x < std::numeric_limits<T>::min())
    throw outOfRange<T>("not a number in range", t);
  v = static_cast<T>(x);
}

void parseValue(std::string const& t, bool& v) {
  if (t == "true") v = true;
  else if (t == "false") v = false;
  else throw ParseError("expected true or false, got " + t);
}
void parseValue(std::string const& t, U8& v) { parseUnsigned(t, v); }
void parseValue(std::string const& t, U16& v) { parseUnsigned(t, v); }
void parseValue(std::string const& t, U32& v) { parseUnsigned(t, v); }
void parseValue(std::string const& t, U64& v) { parseUnsigned(t, v); }
void parseValue(std::string const& t, S32& v) { parseSigned(t, v); }
void parseValue(std::string const& t, S64& v) { parseSigned(t, v); }
void parseValue(std::string const& t, double& v) {
  numberText(t);
  if (t == "inf" || t == "+inf") { v = std::numeric_limits<double>::infinity(); return; }
  if (t == "-inf") { v = -std::numeric_limits<double>::infinity(); return; }
  if (t == "nan") { v = std::numeric_limits<double>::quiet_NaN(); return; }
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  if (*end) throw notNumber<double>("not a number", t);
}
static std::string word(std::string const& t) {
  if (!t.empty() && t.front() == '{') throw ParseError("expected a name, got " + t);
  return unquoted(t);
}
void parseValue(std::string const& t, Name& v) { v = Name(word(t)); }
void parseValue(std::string const& t, String8& v) { v = String8(word(t)); }
void parseValue(std::string const& t, Brelt::IpAddr& v) {
  if (!Brelt::IpAddr::parse(t, v)) throw ParseError("not an IPv4 address: " + t);
}
void parseValue(std::string const& t, Brelt::Prefix& v) {
  if (!Brelt::Prefix::parse(t, v)) throw ParseError("not a prefix: " + t);
}
void parseValue(std::string const& t, Brelt::IpGenPrefix& v) {
  if (!Brelt::IpGenPrefix::parse(t, v)) throw ParseError("not a prefix: " + t);
}
void parseValue(std::string const& t, Brelt::IntfId& v) { v = Brelt::IntfId(word(t)); }
void parseValue(std::string const& t, L3::VrfName& v) { v = L3::VrfName(word(t)); }

}  // namespace Zel
