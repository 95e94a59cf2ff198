#include "Runner.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include "Context.h"
#include "Expect.h"
#include "Plugin.h"
#include "Steps.h"

namespace Host {

namespace {

// An exception not yet judged, with the line of the step it is charged to.
struct Raised {
  int line;
  std::string text;
};

void dispatch(Context& ctx, Step const& s) {
  switch (s.kind) {
    case StepKind::New: runNew(ctx, s); break;
    case StepKind::Set: runSet(ctx, s); break;
    case StepKind::Del: runDel(ctx, s); break;
    case StepKind::Mount: runMount(ctx, s); break;
    case StepKind::Call: runCall(ctx, s); break;
    case StepKind::Time: runTime(ctx, s); break;
    case StepKind::Engine: runEngine(ctx, s); break;
    case StepKind::Show: runShow(ctx, s); break;
    case StepKind::ExpectJournal: expectJournal(ctx, s); break;
    case StepKind::ExpectJournalHas: expectJournalHas(ctx, s); break;
    case StepKind::ExpectEngine: expectEngine(ctx, s); break;
    case StepKind::ExpectEngineHas: expectEngineHas(ctx, s); break;
    case StepKind::ExpectEngineLacks: expectEngineLacks(ctx, s); break;
    case StepKind::ExpectTrace: expectTrace(ctx, s); break;
    case StepKind::ExpectLog: expectLog(ctx, s); break;
    case StepKind::ExpectValue: expectValue(ctx, s); break;
    case StepKind::ExpectException: break;  // the loop's own
  }
}

// Deferred deliveries run after every step; what they throw counts as
// raised by that step.
void settle(std::optional<Raised>& raised, int line) {
  try {
    Zel::runActivities();
  } catch (std::exception const& e) {
    // The step's own exception came first and is kept; one from a delivery is recorded only if
    // there was none.
    if (!raised) raised = Raised{line, e.what()};
  } catch (...) {
    if (!raised) raised = Raised{line, "unknown exception"};
  }
}

// The text of a scenario file, or "" with the reason it cannot be read.
// Only a regular file is a scenario: a directory opens and reads as empty
// (a scenario with no steps, which would pass), and a FIFO or a device
// could block the run. The file is opened without blocking and checked
// as opened.
std::string readScenario(std::string const& file, std::string& text) {
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st;
  if (fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  text.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return "";
    if (n > 0) text.append(buf, size_t(n));
    else if (errno != EINTR) return std::strerror(errno);
  }
}

}  // namespace

int runScenarioFile(std::string const& file, Options const& opts, std::string const& plugin) {
  Context ctx(file, opts);
  // The sinks write into this run's context; whatever the plug-in does once
  // the run is over (its teardown, when the process releases it) must not
  // reach them.
  struct SinkRemoval {
    Context& ctx;
    ~SinkRemoval() { ctx.removeSinks(); }
  } sinkRemoval{ctx};
  std::string text;
  std::string unreadable = readScenario(file, text);
  if (!unreadable.empty()) {
    std::fprintf(stdout, "%s: cannot read the scenario: %s\n", file.c_str(), unreadable.c_str());
    return 2;
  }
  std::vector<Step> steps;
  try {
    steps = parseScenario(text);
  } catch (ScenarioError const& e) {
    ctx.stop(e.line, e.what);
    return 2;
  }

  // The last step of each kind that reads kept journal lines or trace records.
  size_t lastJournal = 0, lastTrace = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    StepKind k = steps[i].kind;
    if (k == StepKind::ExpectJournal || k == StepKind::ExpectJournalHas) lastJournal = i + 1;
    if (k == StepKind::ExpectTrace) lastTrace = i + 1;
  }

  ctx.platformTypes = registeredTypeNames();
  ctx.installSinks();
  ctx.expectationsAheadIs(lastJournal > 0, lastTrace > 0);
  std::string why = loadPlugin(plugin);
  if (!why.empty()) {
    std::fprintf(stdout, "%s: cannot load the plug-in %s: %s\n", file.c_str(), plugin.c_str(), why.c_str());
    return 2;
  }
  if (Zel::TypeInfo const* t = Zel::typeLookup("Korvel::Root")) {
    try {
      if (t->create) ctx.root = t->create("root", "");
      Zel::runActivities();
    } catch (std::exception const& e) {
      std::fprintf(stdout, "%s: the plug-in's root could not be created: %s\n", file.c_str(), e.what());
      return 2;
    }
  }

  std::optional<Raised> raised;
  for (size_t i = 0; i < steps.size(); ++i) {
    Step const& s = steps[i];
    ctx.expectationsAheadIs(i < lastJournal, i < lastTrace);
    if (s.kind == StepKind::ExpectException) {
      if (!raised) ctx.failure(s.line, "expected exception " + Zel::quoted(s.text) + ", none was raised");
      else if (raised->text != s.text)
        ctx.failure(s.line, "expected exception " + Zel::quoted(s.text) + ", got " + Zel::quoted(raised->text));
      raised.reset();
      continue;
    }
    if (raised) {
      ctx.failure(raised->line, "unexpected exception: " + raised->text);
      raised.reset();
    }
    try {
      dispatch(ctx, s);
    } catch (ScenarioError const& e) {
      ctx.stop(e.line, e.what);
      return 2;
    } catch (Zel::ParseError const& e) {
      ctx.stop(s.line, e.what());
      return 2;
    } catch (std::exception const& e) {
      raised = Raised{s.line, e.what()};
    } catch (...) {
      raised = Raised{s.line, "unknown exception"};
    }
    settle(raised, s.line);
  }
  if (raised) ctx.failure(raised->line, "unexpected exception: " + raised->text);
  return ctx.failures() ? 1 : 0;
}

}  // namespace Host
