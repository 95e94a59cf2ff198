/*
 * Turns one written line of an engine block into a path and typed tag/value pairs, and decides
 * which scenario words a message may repeat. The path is cut off and read first, then the rest is
 * split into words that are checked in order; the first fault ends the reading and is returned as
 * the reason.
 */
#include "LineForms.h"
#include "rib/Keys.h"
#include "zel/Value.h"

namespace Host {

using Sv = std::string_view;

// The caller's out.line is left alone, and after a refusal out may hold a partly read line.
std::string readEngineLine(std::string const& line, EngineBlock block, EngineLine& out) {
  char const* form = block == EngineBlock::Lacks ? "[PATH]" : "[PATH] TAG=VALUE ...";
  Sv s = line;
  size_t end = Rib::pathEnd(s);
  if (end == Sv::npos) return std::string("not in the form \"") + form + "\": the line starts with a path in brackets";
  out.path.clear();
  out.values.clear();
  out.partial = false;
  std::string fault = Rib::readPath(s.substr(0, end), &out.path);
  if (!fault.empty()) return fault;
  // Without this, [PATH]5=1 would pass as if a blank stood before 5=1.
  if (end < s.size() && s[end] != ' ' && s[end] != '\t') return std::string("not in the form \"") + form + "\": a blank follows the path";
  Rib::LineWords w = Rib::lineWords(s.substr(end), false);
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
    if (!Rib::tagValue(w.words[i], false, tag, value) || !Rib::valueForm(value))
      return std::string("not in the form \"") + form + "\": value " + std::to_string(i + 1) +
             " is not TAG=VALUE (TAG a decimal number of 32 bits, VALUE one value)";
    // Pairs keep their written order, and a repeated tag is kept twice.
    out.values.emplace_back(tag, Rib::readValue(value));
  }
  return "";
}

bool namesKey(std::string const& written) {
  return written.find('{') != std::string::npos && Rib::namesKeyAttribute(written);
}

// The whole word is replaced, not just the key's field.
std::string echoed(std::string const& written) { return namesKey(written) ? "{...}" : written; }

}  // namespace Host
