// How the root's start-up runs, told where a check fails under an object
// the start-up builds because it has not run since the last input came.
#pragma once
#include <string>
#include "Path.h"

namespace Host {

// Empty, unless the path ends at or goes through one of the root's objects
// that its start-up builds, the root holds none there, and every input the
// start-up needs is mounted: then a line (led by a line break) that names
// the inputs whose setting runs the start-up.
std::string startupHint(Context const& ctx, Place const& pl);

}  // namespace Host
