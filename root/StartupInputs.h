// The root's inputs that its start-up needs, and which of them run the
// start-up when they are set. The root's start-up and input setters work
// from this table alone, and korvel-host reads it to say why a start-up has
// built nothing: names and flags only, so that a program that loads the
// plug-in can read it without linking it.
#pragma once
#include <string_view>

namespace Korvel {

struct StartupInput {
  char const* name;  // the root's attribute
  bool runsStartup;  // setting it runs the start-up
};

// In the order the start-up tests them.
inline constexpr StartupInput startupInputs[] = {
    {"config", false},           {"ipConfig", false},
    {"ipStatus", false},         {"status", false},
    {"routingConfig", false},    {"routingHwStatus", true},
    {"allKernelIntfDir", false}, {"allVrfStatusLocal", false},
    {"allVrfVumStatusLocal", false}, {"routingVrfConfigDir", false},
    {"ribReadyVrfConfigDir", true}, {"ribReadyVrfStatusDir", true},
    {"shutdown", false},
};

// The root's objects that the start-up builds, both at once, when every
// input above is set.
inline constexpr char const* startupBuilt[] = {"ospfConfigSm", "ospfMaxLsaSmCreator"};

constexpr bool runsStartup(std::string_view attribute) {
  for (auto const& in : startupInputs)
    if (attribute == in.name) return in.runsStartup;
  return false;
}

}  // namespace Korvel
