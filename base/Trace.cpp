#include "base/Trace.h"
#include <type_traits>

namespace Korvel {

// Built by the first trace point. Teardown at unload still traces through
// it, whenever it was built: the handle has nothing to destroy (the
// facility is the platform's), so it stays usable to the end.
Zel::TraceHandle& _defaultTraceHandle() {
  static_assert(std::is_trivially_destructible<Zel::TraceHandle>::value,
                "the trace handle must outlive every static of the library");
  static Zel::TraceHandle handle("Korvel", false);
  return handle;
}

}  // namespace Korvel
