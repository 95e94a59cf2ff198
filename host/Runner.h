// Runs one scenario file in the current process: loads the plug-in,
// creates the root and plays the steps. Returns the file's exit status:
// 0 every expectation held, 1 one failed, 2 the scenario could not run.
#pragma once
#include <string>
#include "CommandLine.h"

namespace Host {

int runScenarioFile(std::string const& file, Options const& opts, std::string const& plugin);

}  // namespace Host
