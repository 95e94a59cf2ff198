// Text form of attribute values, as scenarios write them and the host
// prints them: the same grammar in both directions.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "brelt/Brelt.h"
#include "l3/VrfName.h"
#include "zel/Exception.h"
#include "zel/Name.h"

namespace Zel {

class ParseError : public Exception {
 public:
  using Exception::Exception;
};

std::string quoted(std::string const& s);
// Removes the quotes and escapes of a double-quoted word; a bare word is
// returned as it stands.
std::string unquoted(std::string const& s);
// Splits "{a=1 b="x y" c={...}}" into its fields; throws ParseError.
std::vector<std::pair<std::string, std::string>> parseFields(std::string const& text);
// Splits a line into words, keeping quoted strings and {...} groups whole.
std::vector<std::string> splitWords(std::string const& line);
// Splits a composite key "red,4" at its top-level commas.
std::vector<std::string> splitKey(std::string const& key);

std::string valueText(bool v);
std::string valueText(U8 v);
std::string valueText(U16 v);
std::string valueText(U32 v);
std::string valueText(U64 v);
std::string valueText(S32 v);
std::string valueText(S64 v);
std::string valueText(double v);
std::string valueText(Name const& v);
std::string valueText(String8 const& v);
std::string valueText(Brelt::IpAddr const& v);
std::string valueText(Brelt::Prefix const& v);
std::string valueText(Brelt::IpGenPrefix const& v);
std::string valueText(Brelt::IntfId const& v);
std::string valueText(L3::VrfName const& v);

void parseValue(std::string const& t, bool& v);
void parseValue(std::string const& t, U8& v);
void parseValue(std::string const& t, U16& v);
void parseValue(std::string const& t, U32& v);
void parseValue(std::string const& t, U64& v);
void parseValue(std::string const& t, S32& v);
void parseValue(std::string const& t, S64& v);
void parseValue(std::string const& t, double& v);
void parseValue(std::string const& t, Name& v);
void parseValue(std::string const& t, String8& v);
void parseValue(std::string const& t, Brelt::IpAddr& v);
void parseValue(std::string const& t, Brelt::Prefix& v);
void parseValue(std::string const& t, Brelt::IpGenPrefix& v);
void parseValue(std::string const& t, Brelt::IntfId& v);
void parseValue(std::string const& t, L3::VrfName& v);

template <class T>
T parsed(std::string const& t) { T v{}; parseValue(t, v); return v; }

// What a refusal adds for a value written in double quotes that reads
// without them (a number, an enumeration's name): " (drop the quotes)",
// else "". read throws ParseError for text it refuses.
template <class Read>
std::string quotesHint(std::string const& t, Read const& read) {
  if (t.size() < 3 || t.front() != '"' || t.back() != '"') return "";
  try {
    read(t.substr(1, t.size() - 2));
  } catch (ParseError const&) {
    return "";
  }
  return " (drop the quotes)";
}

}  // namespace Zel
