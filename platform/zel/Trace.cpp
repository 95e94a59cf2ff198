/*
 * Owns the trace facilities and sinks of the process and hands trace records to the sinks. A
 * facility is made on the first request for its name, with the default levels of that moment;
 * changing the defaults later resets existing facilities too. traceHelper does not test the enable
 * flag but passes it on in the record.
 */
#include "zel/Trace.h"
#include <memory>

namespace Zel {

std::ostream* coverageStream_ = nullptr;

namespace {
unsigned& defaultLevels() {
  static unsigned m = 0;
  return m;
}
std::map<std::string, std::unique_ptr<TraceFacility>>& facilities() {
  static auto* m = new std::map<std::string, std::unique_ptr<TraceFacility>>();
  return *m;
}
std::map<int, TraceSink>& sinks() {
  static auto* m = new std::map<int, TraceSink>();
  return *m;
}
void applyLevels(TraceFacility& f, unsigned mask) {
  // Bit i drives level i: mask 5 turns on levels 0 and 2 and turns the rest off.
  for (int l = 0; l <= 8; ++l) f.levelIs(l, (mask >> l) & 1);
  f.isOnIs(mask != 0);
}
}  // namespace

TraceFacility::TraceFacility(std::string name) : name_(std::move(name)) {}

void TraceFacility::allLevelsIs(bool on) {
  for (bool& l : levels_) l = on;
  on_ = on;
}

TraceFacility* traceFacility(std::string const& name) {
  auto& m = facilities();
  auto it = m.find(name);
  // Facilities are never erased and sit behind unique_ptr, so a pointer the caller keeps stays
  // valid as the map grows.
  if (it != m.end()) return it->second.get();
  auto* f = new TraceFacility(name);
  applyLevels(*f, defaultLevels());
  m[name].reset(f);
  return f;
}

void traceDefaultLevelsIs(unsigned mask) {
  defaultLevels() = mask;
  for (auto& kv : facilities()) applyLevels(*kv.second, mask);
}

void traceHelper(TraceFacility* facility, char const*, std::string const& text, int level,
                 bool enabled, char const* file, int line, char const* function) {
  TraceRecord r{facility ? facility->name() : "", text, level, enabled, file ? file : "", line,
                function ? function : ""};
  if (coverageStream_) *coverageStream_ << r.file << ":" << line << " " << r.function << "\n";
  // The copy lets a sink install or remove sinks without disturbing this loop.
  auto snapshot = sinks();
  for (auto& kv : snapshot) kv.second(r);
}

int traceSinkAdd(TraceSink sink) {
  static int next = 0;
  sinks()[++next] = std::move(sink);
  return next;
}
void traceSinkDel(int id) { sinks().erase(id); }

}  // namespace Zel
