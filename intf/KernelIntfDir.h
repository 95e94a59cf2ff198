// The reactor on the kernel interface directory.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

// Only per-device notifications and the start-up sweep update the device
// maps; a whole-collection notification and a re-pointing do not sweep.
class OspfConfigSm::ZelAllKernelIntfDir : public SmReactor<Interface::IntfStatusIndexDir::NotifieeConst> {
 public:
  ZelAllKernelIntfDir(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e) override;
  void onIntfStatus(Zel::String8 device) override;
  void onIntfStatuszelImmediate() override {}
};

}  // namespace Korvel
