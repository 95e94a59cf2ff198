// The kernel interface directory: the device maps and the decisions they
// trigger.
#include "intf/KernelIntfDir.h"

namespace Korvel {

OspfConfigSm::ZelAllKernelIntfDir::ZelAllKernelIntfDir(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e,
                                                       OspfConfigSm* owner)
    : SmReactor(owner, e) {}

void OspfConfigSm::ZelAllKernelIntfDir::notifierIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelAllKernelIntfDir::onIntfStatus(Zel::String8 device) {
  if (zelMarkedForDeletion() || !ospfConfigSm()) return;
  ospfConfigSm()->handleKernelIntf(Zel::Name(device.stringValue()));
}

void OspfConfigSm::deviceToIntfIs(Zel::String8 const& device, Brelt::IntfId const& id) {
  if (deviceToIntf_.contains(device)) deviceToIntf_.insert(device, id);
  else newDeviceToIntf(device, id);
}

void OspfConfigSm::intfToDeviceIs(Brelt::IntfId const& id, Zel::String8 const& device) {
  if (intfToDevice_.contains(id)) intfToDevice_.insert(id, device);
  else newIntfToDevice(id, device);
}

void OspfConfigSm::handleKernelIntf() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf()");
  auto dir = allKernelIntfDir();
  if (!dir) return;
  for (auto it = dir->intfStatusIteratorConst(); it; ++it) handleKernelIntf(Zel::Name(it.key().stringValue()));
}

// An appearing device is mapped before its interface is decided, and a
// disappearing one unmapped only after the interface has left the engine,
// so that every engine path the decision causes names the right device.
void OspfConfigSm::handleKernelIntf(Zel::Name device) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf(Zel::Name)" << " for " << device);
  Zel::String8 dev(device.stringValue());
  auto dir = allKernelIntfDir();
  auto entry = dir ? dir->intfStatus(dev) : nullptr;
  if (entry) {
    // A device that comes to name another interface leaves its previous
    // owner first: withdrawn while still mapped, so that its engine deletion
    // names the device, then unmapped, so that nothing more reaches it.
    Brelt::IntfId prev = deviceToIntf(dev);
    if (!prev.stringValue().empty() && !(prev == entry->intfId())) {
      doUpdateIntfActiveConfig(Zel::Name(prev.stringValue()), Zel::String8());
      if (intfToDevice(prev) == dev) intfToDeviceDel(prev);
    }
    deviceToIntfIs(dev, entry->intfId());
    intfToDeviceIs(entry->intfId(), dev);
  }
  Zel::Name intf(deviceToIntf(dev).stringValue());
  if (entry) {
    if (!intf.empty()) doUpdateIntfActiveConfig(intf, intfToDevice(Brelt::IntfId(intf)));
    return;
  }
  if (!intf.empty()) doUpdateIntfActiveConfig(intf, Zel::String8());
  intfToDeviceDel(deviceToIntf(dev));
  deviceToIntfDel(dev);
}

}  // namespace Korvel
