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
  if (deviceToIntf_.contains(device)) {
    devicesNamingDel(device, deviceToIntf_.at(device));
    deviceToIntf_.insert(device, id);
    devicesNaming_[id].insert(device);
  } else {
    newDeviceToIntf(device, id);
  }
}

void OspfConfigSm::intfToDeviceIs(Brelt::IntfId const& id, Zel::String8 const& device) {
  ++intfRecordsGeneration_;
  if (intfToDevice_.contains(id)) intfToDevice_.insert(id, device);
  else newIntfToDevice(id, device);
}

void OspfConfigSm::handleKernelIntf() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf()");
  auto dir = allKernelIntfDir();
  if (!dir) return;
  for (auto it = dir->intfStatusIteratorConst(); it; ++it) handleKernelIntf(Zel::Name(it.key().stringValue()));
}

// The interface goes to the device a fresh start would give it. On another
// device than the one mapped it is withdrawn first, while still mapped, so
// that its engine deletions name the device it was on; then it is mapped
// and decided on the new one, or left unmapped when no device names it.
void OspfConfigSm::intfDeviceFollow(Brelt::IntfId const& id) {
  Zel::String8 want = lastDeviceNaming(id);
  Zel::String8 held = intfToDevice(id);
  Zel::Name intf(id.stringValue());
  if (!held.empty() && !(held == want)) doUpdateIntfActiveConfig(intf, Zel::String8());
  if (want.empty()) {
    intfToDeviceDel(id);
    return;
  }
  intfToDeviceIs(id, want);
  doUpdateIntfActiveConfig(intf, want);
}

// An appearing device is mapped before its interface is decided, and a
// disappearing one unmapped only after the interface has left the engine,
// so that every engine path the decision causes names the right device.
// When several devices name one interface, it follows the one a start-up
// sweep would leave mapped; a device that stops naming an interface gives
// it back to another device that still names it.
void OspfConfigSm::handleKernelIntf(Zel::Name device) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleKernelIntf(Zel::Name)" << " for " << device);
  Zel::String8 dev(device.stringValue());
  auto dir = allKernelIntfDir();
  auto entry = dir ? dir->intfStatus(dev) : nullptr;
  Brelt::IntfId prev = deviceToIntf(dev);
  if (!entry) {
    deviceToIntfDel(dev);
    if (prev.stringValue().empty()) intfToDeviceDel(prev);
    else if (intfToDevice(prev) == dev || intfToDevice(prev).empty()) intfDeviceFollow(prev);
    return;
  }
  Brelt::IntfId id = entry->intfId();
  deviceToIntfIs(dev, id);
  // The device's previous owner leaves it.
  if (!prev.stringValue().empty() && !(prev == id) && intfToDevice(prev) == dev) intfDeviceFollow(prev);
  if (id.stringValue().empty()) {
    intfToDeviceIs(id, dev);
    return;
  }
  intfDeviceFollow(id);
}

}  // namespace Korvel
