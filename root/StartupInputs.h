// The root's inputs that its start-up needs, and which of them run the
// start-up when they are set, as the root's attribute ids: a name that is
// not the root's cannot be written here. The root's start-up and input
// setters work from this table alone, and the root's reflection hands it on
// (by the attributes' names) to a program that loads the plug-in.
#pragma once
#include "root/Root.h"

namespace Korvel {

struct StartupInput {
  Zel::AttributeId id;  // the root's attribute
  bool runsStartup;     // setting it runs the start-up
};

// In the order the start-up tests them.
inline constexpr StartupInput startupInputs[] = {
    {Root::idConfig, false},           {Root::idIpConfig, false},
    {Root::idIpStatus, false},         {Root::idStatus, false},
    {Root::idRoutingConfig, false},    {Root::idRoutingHwStatus, true},
    {Root::idAllKernelIntfDir, false}, {Root::idAllVrfStatusLocal, false},
    {Root::idAllVrfVumStatusLocal, false}, {Root::idRoutingVrfConfigDir, false},
    {Root::idRibReadyVrfConfigDir, true}, {Root::idRibReadyVrfStatusDir, true},
    {Root::idShutdown, false},
};

// The root's objects that the start-up builds, both at once, when every
// input above is set.
inline constexpr Zel::AttributeId startupBuilt[] = {Root::idOspfConfigSm, Root::idOspfMaxLsaSmCreator};

constexpr bool runsStartup(Zel::AttributeId id) {
  for (auto const& in : startupInputs)
    if (id == in.id) return in.runsStartup;
  return false;
}

}  // namespace Korvel
