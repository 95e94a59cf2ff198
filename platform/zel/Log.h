// Operator log messages, declared once and emitted rate-limited.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "zel/Name.h"

namespace Zel {

extern char const* const NoActionRequired;

class LogHandle {
 public:
  // minInterval: seconds of simulated time that must pass between two
  // emissions of this message (0 allows every one); burst: emissions allowed
  // at once before the interval applies; the flag is kept for the agent.
  LogHandle(std::string name, int severity, std::string format, std::string explanation,
            std::string action, double minInterval, double burst, int flag);
  ~LogHandle();
  std::string const& name() const { return name_; }
  int severity() const { return severity_; }
  std::string const& format() const { return format_; }
  std::string const& explanation() const { return explanation_; }
  std::string const& action() const { return action_; }
  double minInterval() const { return minInterval_; }
  double burst() const { return burst_; }
  int flag() const { return flag_; }
  // Rate limit: true when an emission at time t may go out (and counts it).
  bool admit(double t);

 private:
  std::string name_;
  int severity_;
  std::string format_, explanation_, action_;
  double minInterval_, burst_;
  int flag_;
  double windowStart_ = -1;
  double inWindow_ = 0;
};

LogHandle* logHandle(std::string const& name);
std::vector<LogHandle*> logHandles();

struct LogRecord {
  std::string name;
  std::vector<U32> args;
  std::string text;  // the format with its arguments filled in
};
typedef std::function<void(LogRecord const&)> LogSink;
int logSinkAdd(LogSink sink);
void logSinkDel(int id);

void logArgs(LogHandle& h, std::vector<U32> const& args);
template <class... A>
void log(LogHandle& h, A... args) { logArgs(h, std::vector<U32>{static_cast<U32>(args)...}); }

}  // namespace Zel
