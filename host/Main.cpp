// korvel-host: the agent stand-in. Each scenario file runs in a forked
// child of its own (fresh root, engine and clock); the parent counts them.
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "CommandLine.h"
#include "Plugin.h"
#include "Runner.h"
#include "Types.h"
#ifdef KORVEL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#ifdef KORVEL_LEAK_CHECK
// The sanitizer build's end of a scenario child: the plug-in is unloaded,
// which releases its root and everything the run built, and what is then
// still allocated and unreachable is a leak. The run's sinks are gone, so
// the teardown prints nothing.
int leakCheck(std::string const& file, int rc) {
  if (!Host::unloadPlugin()) {
    std::fprintf(stdout, "%s: the plug-in could not be unloaded for the leak check\n", file.c_str());
    rc = 2;
  } else if (__lsan_do_recoverable_leak_check()) {
    std::fprintf(stdout, "%s: the scenario run leaked memory (LeakSanitizer's report above)\n", file.c_str());
    rc = 2;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return rc;
}

// A run the sanitizers stop ends with this status (their exitcode below),
// so that it is told from a failed expectation (1) and refused like a leak.
constexpr int kSanitizerStop = 3;
#endif

int runInChild(std::string const& file, Host::Options const& opts, std::string const& plugin) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stdout, "%s: cannot start a process for the scenario: %s\n", file.c_str(), std::strerror(errno));
    return 2;
  }
  if (pid == 0) {
    int rc = 2;
    try {
      rc = Host::runScenarioFile(file, opts, plugin);
    } catch (...) {
      std::fprintf(stdout, "%s: the scenario run failed unexpectedly\n", file.c_str());
    }
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef KORVEL_LEAK_CHECK
    rc = leakCheck(file, rc);
#endif
    // The plug-in's state is left as it stands: unloading it is not part
    // of the scenario, and its teardown would write to the journal.
    _exit(rc);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 2;
  }
#ifdef KORVEL_LEAK_CHECK
  if (WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerStop) {
    std::fprintf(stdout, "%s: the sanitizers stopped the scenario run (their report above)\n", file.c_str());
    return 2;
  }
#endif
  if (WIFEXITED(status)) return WEXITSTATUS(status) > 2 ? 2 : WEXITSTATUS(status);
  std::fprintf(stdout, "%s: the scenario run ended by signal %d\n", file.c_str(),
               WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return 2;
}

}  // namespace

#ifdef KORVEL_LEAK_CHECK
// The sanitizers' exit status, kSanitizerStop, unless ASAN_OPTIONS or
// UBSAN_OPTIONS set another.
extern "C" char const* __asan_default_options() { return "exitcode=3"; }
extern "C" char const* __ubsan_default_options() { return "exitcode=3"; }
#endif

static int hostMain(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(Host::usage().c_str(), stdout);
    return 0;
  }
  Host::Options opts;
  std::string error;
  if (!Host::parseCommandLine(argc, argv, opts, error)) {
    std::fprintf(stderr, "korvel-host: %s\n%s", error.c_str(), Host::usage().c_str());
    return 2;
  }
  std::string plugin = opts.plugin.empty() ? Host::defaultPluginPath() : opts.plugin;
  std::string absolute;
  std::string why = Host::checkPlugin(plugin, absolute);
  if (!why.empty()) {
    std::fprintf(stderr, "korvel-host: plug-in %s refused: %s\n", plugin.c_str(), why.c_str());
    return 2;
  }
  if (opts.types) {
    std::string err = Host::loadPlugin(absolute);
    if (!err.empty()) {
      std::fprintf(stderr, "korvel-host: cannot load the plug-in %s: %s\n", absolute.c_str(), err.c_str());
      return 2;
    }
    std::fputs(Host::typesListing().c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  int passed = 0, failed = 0, worst = 0;
  for (auto const& f : opts.scenarios) {
    int rc = runInChild(f, opts, absolute);
    if (rc == 0) ++passed;
    else ++failed;
    if (rc > worst) worst = rc;
  }
  std::fprintf(stdout, "%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return worst;
}

int main(int argc, char** argv) {
  try {
    return hostMain(argc, argv);
  } catch (std::exception const& e) {
    std::fprintf(stderr, "korvel-host: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "korvel-host: unexpected failure\n");
  }
  return 2;
}
