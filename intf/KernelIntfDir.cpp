// The kernel interface directory and its sweep.
#include "intf/KernelIntfDir.h"

namespace Korvel {

OspfConfigSm::ZelAllKernelIntfDir::ZelAllKernelIntfDir(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e,
                                                       OspfConfigSm* owner)
    : SmReactor(owner) {
  notifierBaseIs(e);
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::handleKernelIntf() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf()");
  auto dir = allKernelIntfDir();
  if (!dir) return;
  for (auto it = dir->intfStatusIteratorConst(); it; ++it) handleKernelIntf(Zel::Name(it.key().stringValue()));
}

void OspfConfigSm::handleKernelIntf(Zel::Name device) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf(Zel::Name)" << " for " << device);
  // Recording the device maps and deciding the interface's activation come
  // with interface tracking.
}

}  // namespace Korvel
