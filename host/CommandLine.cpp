/*
 * Turns the program's arguments into Options and holds the usage text. parseCommandLine walks argv
 * once from left to right and passes the value of --trace to parseTraceLevels, which reads each
 * number through level. Results go straight into the caller's objects, so after a false return
 * they may be partly filled.
 */
#include "CommandLine.h"
#include <cstdlib>

namespace Host {

std::string usage() {
  return "usage: korvel-host [--plugin PATH] [--trace LEVELS] [--quiet] [--types] SCENARIO...\n"
         "  --plugin PATH   the plug-in library (default: libkorvel.so beside korvel-host)\n"
         "  --trace LEVELS  also print trace records of these levels, such as 0-8 or 0,1,7\n"
         "  --quiet         print only failures and the summary\n"
         "  --types         list every registered type and exit\n";
}

static bool level(std::string const& t, int& out) {
  if (t.size() != 1 || t[0] < '0' || t[0] > '8') return false;
  out = t[0] - '0';
  return true;
}

bool parseTraceLevels(std::string const& text, std::set<int>& levels) {
  if (text.empty()) return false;
  size_t start = 0;
  // A trailing comma leaves start equal to text.size(), so the loop runs once more on an empty
  // part and level refuses it: "0," is bad.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t dash = part.find('-');
    int a = 0, b = 0;
    if (dash == std::string::npos) {
      if (!level(part, a)) return false;
      b = a;
    } else if (!level(part.substr(0, dash), a) || !level(part.substr(dash + 1), b) || a > b) {
      return false;
    }
    // A single level is the range a to a; "0-2,7" adds 0, 1, 2 and then 7.
    for (int l = a; l <= b; ++l) levels.insert(l);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool parseCommandLine(int argc, char** argv, Options& opts, std::string& error) {
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (!optionsDone && a == "--") { optionsDone = true; continue; }
    // A lone "-" and everything after "--" count as scenarios.
    if (!optionsDone && a.size() > 1 && a[0] == '-') {
      if (a == "--quiet") { opts.quiet = true; continue; }
      if (a == "--types") { opts.types = true; continue; }
      if (a == "--plugin" || a == "--trace") {
        if (i + 1 >= argc) { error = a + " needs a value"; return false; }
        // The next argument is taken as the value even if it starts with a dash.
        std::string v = argv[++i];
        if (a == "--plugin") {
          if (v.empty()) { error = "--plugin needs a path"; return false; }
          opts.plugin = v;
        } else if (!parseTraceLevels(v, opts.traceLevels)) {
          error = "bad trace levels \"" + v + "\" (levels 0 to 8, such as 0-8 or 0,1,7)";
          return false;
        }
        continue;
      }
      error = "unknown option " + a;
      return false;
    }
    opts.scenarios.push_back(a);
  }
  if (!opts.types && opts.scenarios.empty()) { error = "no scenario given"; return false; }
  return true;
}

}  // namespace Host
