#include "Context.h"
#include <cstdio>
#include <set>
#include "rib/Engine.h"
#include "zel/Value.h"

namespace Host {

void Context::print(std::string const& line) const {
  if (opts_.quiet) return;
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

void Context::failure(int line, std::string const& text) {
  ++failures_;
  std::string l = file_ + ":" + std::to_string(line) + ": " + text + "\n";
  std::fputs(l.c_str(), stdout);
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

bool isSecretName(std::string const& n) {
  return n.find("Auth") != std::string::npos || n.find("auth") != std::string::npos ||
         n.find("key") != std::string::npos || n.find("Key") != std::string::npos;
}

bool namesKey(std::string const& written) {
  return written.find('{') != std::string::npos && isSecretName(written);
}

bool isSecretAttr(Zel::AttrInfo const& a) {
  static std::set<std::string> const textKinds = {"String", "Name", "string", "Zel::String8", "Zel::Name"};
  return isSecretName(a.name) && textKinds.count(a.valueType);
}

}  // namespace Host
