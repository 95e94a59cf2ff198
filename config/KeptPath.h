// An engine path built once and handed out again for as long as the values
// it was built from stay the same.
#pragma once
#include <cstdlib>
#include <tuple>
#include "rib/Vum.h"

namespace Korvel {

// Every use names the values the path is made of (VRF, device, instance,
// area, or the kept path it extends), so a kept path never outlives a change
// of any of them, whichever notification brought the change. A parent path
// named as a value is held, so its address cannot come back for another
// path. Operations keep the path they were sent on, so a kept path is never
// extended in place: an extension is a kept path of its own. Debug builds
// check every reuse against a fresh build.
template <class... Key>
class KeptPath {
 public:
  template <class Build, class... Arg>
  Zel::Ptr<Rib::VumTagArray> const& path(Build const& build, Arg const&... key) {
    if (!path_ || !(key_ == std::tie(key...))) {
      path_ = build();
      key_ = std::tie(key...);
    }
#ifndef NDEBUG
    else if (!(build()->elements() == path_->elements())) {
      std::abort();
    }
#endif
    return path_;
  }

 private:
  std::tuple<Key...> key_;
  Zel::Ptr<Rib::VumTagArray> path_;
};

// A kept path that extends another kept path.
using KeptExtension = KeptPath<Zel::Ptr<Rib::VumTagArray>>;

}  // namespace Korvel
