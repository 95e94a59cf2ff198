// The reactor on the kernel interface directory.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelAllKernelIntfDir : public SmReactor<Interface::IntfStatusIndexDir::NotifieeConst> {
 public:
  ZelAllKernelIntfDir(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e, OspfConfigSm* owner);
};

}  // namespace Korvel
