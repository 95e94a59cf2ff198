/*
 * Keeps the process-wide lists of declared messages and of sinks, and carries an emission from its
 * handle to the sinks. A LogHandle is in the list from construction to destruction, which is how
 * logHandle finds it by name. logArgs asks admit first and formats the text only when the rate
 * limit lets the message out.
 */
#include "zel/Log.h"
#include <algorithm>
#include <cstdio>
#include <map>
#include "zel/Clock.h"

namespace Zel {

char const* const NoActionRequired = "No action is required.";

namespace {
std::vector<LogHandle*>& handles() {
  // Never freed, so a LogHandle destroyed during static destruction can still take itself off the
  // list.
  static auto* v = new std::vector<LogHandle*>();
  return *v;
}
std::map<int, LogSink>& sinks() {
  static auto* m = new std::map<int, LogSink>();
  return *m;
}

// Fills %d, %a and %s in turn with the arguments, as decimal numbers.
std::string formatted(std::string const& fmt, std::vector<U32> const& args) {
  std::string out;
  size_t ai = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && std::string("das").find(fmt[i + 1]) != std::string::npos) {
      // A directive with no argument left prints as a question mark: "%d of %s" with the one
      // argument 3 gives "3 of ?".
      out += ai < args.size() ? std::to_string(args[ai++]) : std::string("?");
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}
}  // namespace

LogHandle::LogHandle(std::string name, int severity, std::string format, std::string explanation,
                     std::string action, double minInterval, double burst, int flag)
    : name_(std::move(name)), severity_(severity), format_(std::move(format)),
      explanation_(std::move(explanation)), action_(std::move(action)), minInterval_(minInterval),
      burst_(burst), flag_(flag) {
  handles().push_back(this);
}

LogHandle::~LogHandle() {
  auto& v = handles();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogHandle::admit(double t) {
  if (minInterval_ <= 0) return true;
  // A negative windowStart_ means no window is open yet. With minInterval 10 and burst 2, calls at
  // 0 and 1 pass, 2 is refused, and 10 opens a new window.
  if (windowStart_ < 0 || t - windowStart_ >= minInterval_) {
    windowStart_ = t;
    inWindow_ = 0;
  }
  if (inWindow_ >= std::max(1.0, burst_)) return false;
  ++inWindow_;
  return true;
}

LogHandle* logHandle(std::string const& name) {
  for (LogHandle* h : handles()) if (h->name() == name) return h;
  return nullptr;
}
std::vector<LogHandle*> logHandles() { return handles(); }

int logSinkAdd(LogSink sink) {
  static int next = 0;
  sinks()[++next] = std::move(sink);
  return next;
}
void logSinkDel(int id) { sinks().erase(id); }

void logArgs(LogHandle& h, std::vector<U32> const& args) {
  if (!h.admit(now())) return;
  LogRecord r{h.name(), args, formatted(h.format(), args)};
  // Works on a copy, so a sink may add or remove sinks meanwhile; one removed during the loop
  // still gets this record.
  auto snapshot = sinks();
  for (auto& kv : snapshot) kv.second(r);
}

}  // namespace Zel
