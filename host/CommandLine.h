// The host's command line.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace Host {

struct Options {
  std::string plugin;          // empty: libkorvel.so beside the executable
  std::set<int> traceLevels;   // levels printed as trace lines
  bool quiet = false;
  bool types = false;
  std::vector<std::string> scenarios;
};

// Fills opts; on a bad command line returns false with the reason in error.
bool parseCommandLine(int argc, char** argv, Options& opts, std::string& error);
// "0-8", "0,1,7", "0-2,7"; false for anything else.
bool parseTraceLevels(std::string const& text, std::set<int>& levels);
std::string usage();

}  // namespace Host
