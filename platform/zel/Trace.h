// Trace records. A facility holds one enable flag per level 0..8; a record
// goes to the sinks the process installed (the host, a test).
#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>
#include "zel/Name.h"

namespace Zel {

class TraceFacility {
 public:
  explicit TraceFacility(std::string name);
  std::string const& name() const { return name_; }
  bool isOn() const { return on_; }
  void isOnIs(bool on) { on_ = on; }
  bool enabled(int level) const { return level >= 0 && level <= 8 && on_ && levels_[level]; }
  void levelIs(int level, bool on) { if (level >= 0 && level <= 8) levels_[level] = on; }
  void allLevelsIs(bool on);

 private:
  std::string name_;
  bool on_ = false;
  bool levels_[9] = {};
};

// The facility of a name, created on first use with the process defaults.
TraceFacility* traceFacility(std::string const& name);
// Levels (bit i = level i) that facilities take when they are created, and
// applied to every existing facility.
void traceDefaultLevelsIs(unsigned mask);

class TraceHandle {
 public:
  TraceHandle(std::string const& name, bool flag) : facility_(traceFacility(name)), flag_(flag) {}
  TraceFacility* facility() const { return facility_; }
  bool flag() const { return flag_; }

 private:
  TraceFacility* facility_;
  bool flag_;
};

struct TraceRecord {
  std::string facility;
  std::string text;
  int level;
  bool enabled;
  std::string file;
  int line;
  std::string function;
};

// When set, every trace point builds its record even with its level off.
extern std::ostream* coverageStream_;

void traceHelper(TraceFacility* facility, char const* unknown, std::string const& text, int level,
                 bool enabled, char const* file, int line, char const* function);

typedef std::function<void(TraceRecord const&)> TraceSink;
int traceSinkAdd(TraceSink sink);
void traceSinkDel(int id);

}  // namespace Zel
