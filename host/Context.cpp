#include "Context.h"
#include <algorithm>
#include <cstdio>
#include "rib/Engine.h"
#include "rib/Keys.h"
#include "zel/Value.h"

namespace Host {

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

void Context::keyTextsGiven(std::string const& written, bool atKey) {
  if (atKey) {
    // The text itself, and as a quoted string prints it (escapes and all).
    std::string text = !written.empty() && written.front() == '"' ? Zel::unquoted(written) : written;
    std::string quoted = Zel::quoted(text);
    keyTextIs(text);
    keyTextIs(quoted.substr(1, quoted.size() - 2));
  }
  if (!namesKey(written)) return;
  try {
    for (auto const& fv : Zel::parseFields(written))
      if (isSecretName(fv.first)) keyTextsGiven(fv.second, true);
  } catch (Zel::ParseError const&) {
    // A list that does not read is refused where it is used, unshown.
  }
}

std::string Context::masked(std::string text) const {
  for (auto const& k : keyTexts_)
    for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + 3)) text.replace(at, k.size(), "***");
  return text;
}

Zel::Ptr<Zel::PtrInterface> Context::rootObject(int line) const {
  if (!root) throw ScenarioError{line, "the plug-in has no Korvel::Root type, so root is not available"};
  return root;
}

std::string Context::nameOf(Zel::PtrInterface const* p) const {
  if (!p) return "";
  if (p == root.ptr()) return "root";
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

bool namesKey(std::string const& written) {
  return written.find('{') != std::string::npos && Rib::namesKeyAttribute(written);
}

bool isSecretAttr(Zel::AttrInfo const& a) { return Rib::keyAttribute(a.name); }

}  // namespace Host
