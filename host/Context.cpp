#include "Context.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "rib/Engine.h"
#include "rib/Keys.h"
#include "rib/LineForms.h"
#include "zel/Value.h"

namespace Host {

namespace {

// The words of a text that does not read as a {field=VALUE ...} list: the
// runs between blanks, =, { and } outside quotes (a string left open runs
// to the end).
std::vector<std::string_view> looseWords(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size();) {
    if (i < text.size() && text[i] == '"') {
      i = std::min(Rib::quoteEnd(text, i), text.size());
      continue;
    }
    if (i == text.size() || std::strchr(" \t={}", text[i])) {
      if (i > start) out.push_back(text.substr(start, i - start));
      start = ++i;
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace

void Context::print(std::string const& line) const {
  if (opts_.quiet) return;
  std::fputs(masked(line).c_str(), stdout);
  std::fputc('\n', stdout);
}

void Context::failure(int line, std::string const& text) {
  ++failures_;
  stop(line, text);
}

void Context::stop(int line, std::string const& text) const {
  std::string l = masked(file_ + ":" + std::to_string(line) + ": " + text) + "\n";
  std::fputs(l.c_str(), stdout);
}

void Context::keyTextIs(std::string const& text) {
  if (text.size() < 4 || text == "***") return;
  auto at = std::lower_bound(keyTexts_.begin(), keyTexts_.end(), text, [](std::string const& a, std::string const& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  if (at == keyTexts_.end() || *at != text) keyTexts_.insert(at, text);
}

void Context::keyTextReadings(std::string_view written) {
  bool quote = !written.empty() && written.front() == '"';
  size_t end = quote ? Rib::quoteEnd(written, 0) : std::string_view::npos;
  // The text a string gives; a string left open gives what follows its quote.
  std::string text(quote ? written.substr(end == std::string_view::npos ? 1 : 0, end) : written);
  if (end != std::string_view::npos) text = Zel::unquoted(text);
  // Written as no string at all ("K"x, ""K): also as written, and what
  // follows the string it starts with, read so again.
  bool whole = !quote || end == written.size();
  if (!whole) keyTextIs(std::string(written));
  keyTextIs(text);
  std::string quoted = Zel::quoted(text);
  keyTextIs(quoted.substr(1, quoted.size() - 2));
  if (quote && end != std::string_view::npos && end < written.size()) keyTextReadings(written.substr(end));
}

void Context::keyTextsGiven(std::string const& written, bool atKey) {
  if (atKey) keyTextReadings(written);
  if (!namesKey(written)) return;
  std::vector<std::pair<std::string, std::string>> fields;
  try {
    fields = Zel::parseFields(written);
  } catch (Zel::ParseError const&) {
    // A list that does not read is refused where it is used, unshown; which
    // of its words is the key's text cannot be told, so each of them counts.
    for (auto const& w : looseWords(written))
      if (!Rib::keyAttribute(w)) keyTextReadings(w);
    return;
  }
  for (auto const& fv : fields) keyTextsGiven(fv.second, isSecretName(fv.first));
}

std::string Context::masked(std::string text) const {
  if (keyTexts_.empty()) return text;
  // What to hide is marked first and replaced once, so that keys that
  // overlap or touch in the text leave nothing of either between them.
  std::vector<bool> hide(text.size(), false);
  bool any = false;
  auto hideSpan = [&](size_t from, size_t n) {
    std::fill(hide.begin() + long(from), hide.begin() + long(from + n), true);
    any = true;
  };
  for (auto const& k : keyTexts_)
    for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + 1)) hideSpan(at, k.size());
  // A string written with escapes a key does not need ("sword\fish" for
  // swordfish) reads as the key without holding its spelling: a string that
  // still reads as holding a key, what is hidden above left out, is hidden
  // between its quotes. Every quote is tried as an opening one, so that a
  // quote in the text before it cannot pair the string away.
  for (size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
    size_t end = Rib::quoteEnd(text, q);
    if (end == std::string::npos) continue;
    std::string left = text.substr(q, end - q);
    for (size_t i = 1; i + 1 < left.size(); ++i)
      if (hide[q + i]) left[i] = '\x01';
    std::string read = Zel::unquoted(left);
    for (auto const& k : keyTexts_)
      if (read.find(k) != std::string::npos) {
        hideSpan(q + 1, end - q - 2);
        break;
      }
  }
  if (!any) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!hide[i]) out += text[i];
    else if (i == 0 || !hide[i - 1]) out += "***";
  }
  return out;
}

Zel::Ptr<Zel::PtrInterface> Context::rootObject(int line) const {
  if (!root) throw ScenarioError{line, "the plug-in has no Korvel::Root type, so root is not available"};
  return root;
}

std::string Context::nameOf(Zel::PtrInterface const* p) const {
  if (!p) return "";
  if (p == root.ptr()) return "root";
  // An object bound to several names yields the first in map order.
  for (auto const& kv : names)
    if (kv.second.ptr() == p) return kv.first;
  return "";
}

void Context::installSinks() {
  // In quiet mode nobody reads the journal as it is written.
  if (!opts_.quiet) Rib::Engine::instance().listenerIs([this](std::string const& l) { print(l); });
  logSink_ = Zel::logSinkAdd([this](Zel::LogRecord const& r) {
    logs.push_back(r);
    std::string l = "log " + r.name;
    for (U32 a : r.args) l += " " + std::to_string(a);
    print(l);
  });
  traceSink_ = Zel::traceSinkAdd([this](Zel::TraceRecord const& r) {
    if (keepTraces_) traces.push_back(TraceLine{r.level, r.function, r.text});
    // A kept record is not always printed: a trace expectation turns on all levels, but only those
    // of --trace are shown.
    if (opts_.traceLevels.count(r.level))
      print("trace " + std::to_string(r.level) + " " + r.function + ": " + r.text);
  });
}

void Context::expectationsAheadIs(bool journal, bool traces) {
  auto& engine = Rib::Engine::instance();
  if (engine.keepLines() && !journal) engine.linesForget();
  engine.keepLinesIs(journal);
  if (keepTraces_ && !traces) this->traces.clear();
  keepTraces_ = traces;
  // Bit n stands for level n: 0x1ff covers 0 to 8, and levels 0, 1 and 7 give 0x83. traceMask_
  // starts as ~0u, which no such mask equals, so the first call sets the levels.
  unsigned mask = 0;
  if (traces) mask = 0x1ff;
  else
    for (int l : opts_.traceLevels) mask |= 1u << l;
  if (mask != traceMask_) Zel::traceDefaultLevelsIs(mask);
  traceMask_ = mask;
}

void Context::removeSinks() {
  Rib::Engine::instance().listenerIs(nullptr);
  Zel::logSinkDel(logSink_);
  Zel::traceSinkDel(traceSink_);
}

bool isSecretName(std::string const& n) { return Rib::keyAttribute(n); }

bool isSecretAttr(Zel::AttrInfo const& a) { return Rib::keyAttribute(a.name); }

}  // namespace Host
