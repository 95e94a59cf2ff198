#include "base/Trace.h"

namespace Korvel {

// Built by the first trace point and kept to process exit: teardown at
// unload still traces through it.
Zel::TraceHandle& _defaultTraceHandle() {
  static Zel::TraceHandle* handle = new Zel::TraceHandle("Korvel", false);
  return *handle;
}

}  // namespace Korvel
