// How the root's start-up runs, told where a check fails under an object
// the start-up builds: because an input it needs is missing, or because it
// has not run since the last input came.
#pragma once
#include <string>
#include "Path.h"

namespace Host {

// Empty, unless the path ends at or goes through one of the root's objects
// that its start-up builds and the root holds none there: then a line (led
// by a line break) that names the inputs the start-up needs and that are
// not mounted, if any, and the inputs whose setting runs the start-up.
std::string startupHint(Context const& ctx, Place const& pl);

}  // namespace Host
