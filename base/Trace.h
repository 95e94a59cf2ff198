// The library's trace points. The text is built only when the facility has
// the level on or a coverage stream is attached.
#pragma once
#include <sstream>
#include "zel/Zel.h"

namespace Korvel {

Zel::TraceHandle& _defaultTraceHandle();

}  // namespace Korvel

// A trace point at a level; `function` is the name the record carries, which
// is the tracing function's own except where a table row stands in for a
// handler.
#define KORVEL_TRACE_AS(function, level, expr)                                             \
  do {                                                                                     \
    Zel::TraceFacility* korvelFacility_ = ::Korvel::_defaultTraceHandle().facility();     \
    bool korvelEnabled_ = korvelFacility_->enabled(level);                                 \
    if (korvelEnabled_ || Zel::coverageStream_) {                                          \
      std::ostringstream korvelText_;                                                      \
      korvelText_.precision(12);                                                           \
      korvelText_ << expr;                                                                 \
      Zel::traceHelper(korvelFacility_, "<unknown>", korvelText_.str(), level,             \
                       korvelEnabled_, "Korvel", __LINE__, function);                      \
    }                                                                                      \
  } while (0)

#define KORVEL_TRACE(level, expr) KORVEL_TRACE_AS(__func__, level, expr)
