// The interface reactor's area membership: when the interface is attached
// to the area of its VRF's instance, the path under that area, and the
// attachment and detachment in the engine.
#include "area/IntfConfig.h"

namespace Korvel {

using Intf = OspfConfigSm::ZelIntfConfig;

namespace {
bool listsArea(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& inst, Brelt::IpAddr area) {
  return inst && inst->areaConfig(area) != nullptr;
}

Zel::Ptr<Rib::VumTagArray> withDevice(Zel::Ptr<Rib::VumTagArray> const& area, Zel::String8 const& device) {
  auto path = area->copy();
  path->doPushString(pathTagAreaIntfDevice, device);
  return path;
}
}  // namespace

// Kept, and shared with the operations sent on it: callers never extend it.
Zel::Ptr<Rib::VumTagArray> Intf::vumPathArea(Brelt::IpAddr areaId) const {
  if (!areaInitialized_) {
    KORVEL_TRACE(8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelIntfConfig::vumPathArea(Brelt::IpAddr) const"
                        << " area id not initialized");
    return nullptr;
  }
  OspfConfigSm* sm = ospfConfigSm();
  if (!sm) return nullptr;
  return vumPathAreaIn(areaId, sm->intfToVrf(intfId()));
}

Zel::Ptr<Rib::VumTagArray> Intf::vumPathAreaIn(Brelt::IpAddr areaId, L3::VrfName const& vrf) const {
  OspfConfigSm* sm = ospfConfigSm();
  if (!sm->vrfReady(vrf)) return nullptr;
  auto inst = sm->vrfNameToInstance(vrf);
  if (!inst) return nullptr;
  U32 instance = inst->instance();
  vumVrePathTrace(vrf);
  return areaPath_.path(
      [&] {
        auto path = vumVrePathBuilt(vrf);
        path->doPushPath(pathTagOspf);
        path->doPushU32(pathTagInstance, instance);
        path->doPushIpAddr(pathTagArea, areaId);
        return path;
      },
      vrf.stringValue(), instance, areaId);
}

// The records are read once for both the area's path and the device.
Zel::Ptr<Rib::VumTagArray> Intf::vumPathAreaIntf(Brelt::IpAddr areaId) const {
  OspfConfigSm* sm = ospfConfigSm();
  if (!areaInitialized_ || !sm) return vumPathArea(areaId);
  Records const& r = records();
  return vumPathAreaIntfIn(areaId, r.vrf, r.device);
}

Zel::Ptr<Rib::VumTagArray> Intf::vumPathAreaIntfIn(Brelt::IpAddr areaId, L3::VrfName const& vrf,
                                                   Zel::String8 const& device) const {
  auto area = vumPathAreaIn(areaId, vrf);
  if (!area) return nullptr;
  return areaIntfPath_.path([&] { return withDevice(area, device); }, area, device.stringValue());
}

void Intf::updateAreaInitializedForIntf() {
  OspfConfigSm* sm = ospfConfigSm();
  auto cfg = notifier();
  if (!sm || !cfg) return;
  L3::VrfName vrf = sm->intfToVrf(intfId());
  KORVEL_TRACE(8, kZelSignature << "updateAreaInitializedForIntf()"
                      << " for " << name() << ", in vrf " << vrf);
  auto inst = sm->vrfNameToInstance(vrf);
  auto watched = inst ? sm->instanceConfig(inst->instance()) : nullptr;
  if (!watched || !listsArea(watched, cfg->areaId()) || !cfg->areaIdPresent()) {
    // The membership goes while the flag still lets its path be built.
    if (prevAreaIdInitialized_) deleteIntfArea(prevAreaId_);
    areaInitializedIs(false);
    return;
  }
  if (areaInitialized_) configureAreaParams();
  else areaInitializedIs(true);
}

void Intf::handleAreaId() {
  auto cfg = notifier();
  if (cfg && cfg->areaIdPresent()) updateAreaInitializedForIntf();
}

// The detachment goes out while the interface still counts as attached, so
// that its path can be built.
void Intf::handleAreaIdPresent() {
  OspfConfigSm* sm = ospfConfigSm();
  auto cfg = notifier();
  if (!sm || !cfg) return;
  // An attachment stands: it goes where it was made, also when a new
  // entity names another area, listed or not.
  if (!cfg->areaIdPresent() && prevAreaIdInitialized_) {
    deleteIntfArea(prevAreaId_);
    applyIntfConfig();
    areaInitializedIs(false);
    return;
  }
  auto inst = sm->vrfNameToInstance(sm->intfToVrf(intfId()));
  if (!listsArea(inst, cfg->areaId())) {
    KORVEL_TRACE(8, kZelSignature << "handleAreaIdPresent()"
                        << "area " << cfg->areaId() << " not initialized ");
    return;
  }
  if (cfg->areaIdPresent()) {
    handleAreaId();
    return;
  }
  deleteIntfArea(cfg->areaId());
  applyIntfConfig();
  areaInitializedIs(false);
}

void Intf::areaInitializedIs(bool v) {
  if (v == areaInitialized_) return;
  areaInitialized_ = v;
  handleAreaInitialized();
}

// Giving up an attachment after the flag fell builds no path, so the engine
// sees nothing; the instance's deletion takes the membership with it.
void Intf::handleAreaInitialized() {
  if (areaInitialized_) {
    configureAreaParams();
    return;
  }
  if (prevAreaIdInitialized_) {
    deleteIntfArea(prevAreaId_);
    prevAreaIdInitialized_ = false;
  }
}

void Intf::configureAreaParams() {
  OspfConfigSm* sm = ospfConfigSm();
  auto cfg = notifier();
  if (!sm || !cfg) return;
  KORVEL_TRACE(8, kZelSignature << "configureAreaParams()" << " for " << name());
  if (prevAreaIdInitialized_ && prevAreaId_ != cfg->areaId()) {
    KORVEL_TRACE(8, kZelSignature << "configureAreaParams()"
                        << " for previous areaId " << prevAreaId_);
    deleteIntfArea(prevAreaId_);
    prevAreaIdInitialized_ = false;
  }
  L3::VrfName vrf = sm->intfToVrf(intfId());
  auto inst = sm->vrfNameToInstance(vrf);
  if (!listsArea(inst, cfg->areaId())) return;
  addAreaIntfToPath();
  prevAreaIdInitialized_ = true;
  prevAreaId_ = cfg->areaId();
  applyIntfConfig();
  if (!replaying_) handleStrictRouter();
}

void Intf::handleAreaGone(Brelt::IpAddr areaId) {
  if (!prevAreaIdInitialized_ || prevAreaId_ != areaId) return;
  KORVEL_TRACE(8, kZelSignature << "handleAreaGone(Brelt::IpAddr)" << " for " << name());
  deleteIntfArea(areaId);
  areaInitializedIs(false);
}

Zel::Ptr<Rib::VumTagArray> Intf::addAreaIntfToPath() const {
  auto cfg = notifier();
  auto areaPath = vumPathArea(cfg->areaId());
  if (!areaPath) return nullptr;
  auto area = Rib::VumOp::VumOpIs(Zel::Name("Interface Area"), areaPath);
  auto areaList = Rib::VumValueTagArray::VumValueTagArrayIs();
  areaList->doPushIpAddr(1, cfg->areaId());
  area->valueIs(areaList);
  area->doExecute();
  Rib::VumCommit::doCommit();
  Zel::String8 device = ospfConfigSm()->intfToDevice(intfId());
  auto path = areaIntfPath_.path([&] { return withDevice(areaPath, device); }, areaPath, device.stringValue());
  auto intf = Rib::VumOp::VumOpIs(Zel::Name("Interface"), path);
  auto intfList = Rib::VumValueTagArray::VumValueTagArrayIs();
  intfList->doPushString(1, device);
  intf->valueIs(intfList);
  intf->doExecute();
  Rib::VumCommit::doCommit();
  return path;
}

void Intf::deleteIntfArea(Brelt::IpAddr areaId) {
  KORVEL_TRACE(8, kZelSignature << "deleteIntfArea(Brelt::IpAddr)" << " for " << name());
  auto path = vumPathAreaIntf(areaId);
  if (!path) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface Area"), path);
  op->deletionIs(true);
  op->doExecute();
  prevAreaIdInitialized_ = false;
  Rib::VumCommit::doCommit();
}

}  // namespace Korvel
