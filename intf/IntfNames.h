// Interface name tests used when choosing a router id.
#pragma once
#include "zel/Name.h"

namespace Korvel {

inline bool isLoopbackInterface(Zel::Name const& name) { return name.stringValue().rfind("Loopback", 0) == 0; }
inline bool isManagementOrInternalInterface(Zel::Name const& name) {
  return name.stringValue().rfind("Management", 0) == 0 || name.stringValue().rfind("Internal", 0) == 0;
}

}  // namespace Korvel
