// The engine identity of an interface: its path under the VRF and device
// recorded for it, and its creation and deletion in the engine.
#include "config/OspfConfigSm.h"
#include "base/Trace.h"

namespace Korvel {

// Built element by element rather than through vumVrePath: an empty VRF
// name counts as the default VRF here and gets no prefix.
Zel::Ptr<Rib::VumTagArray> OspfConfigSm::intfVumPath(Zel::String8 intfName) const {
  Brelt::IntfId id(intfName.stringValue());
  return intfVumPathIn(intfName, intfToVrf(id), intfToDevice(id));
}

namespace {
// The record carries the name of the function that builds the path, also
// when a kept path stands in for the build.
void intfVumPathTrace(Zel::String8 const& intfName, L3::VrfName const& vrf) {
  KORVEL_TRACE_AS("intfVumPathIn", 8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::intfVumPath(Zel::String) const"
                                          << " " << intfName << " vrf " << vrf);
}

Zel::Ptr<Rib::VumTagArray> intfVumPathBuilt(L3::VrfName const& vrf, Zel::String8 const& device);
}  // namespace

Zel::Ptr<Rib::VumTagArray> OspfConfigSm::intfVumPathIn(Zel::String8 intfName, L3::VrfName const& vrf,
                                                       Zel::String8 const& device) const {
  intfVumPathTrace(intfName, vrf);
  return intfVumPathBuilt(vrf, device);
}

Zel::Ptr<Rib::VumTagArray> const& OspfConfigSm::intfVumPathKept(IntfPathKept& kept, Zel::String8 const& intfName,
                                                                L3::VrfName const& vrf,
                                                                Zel::String8 const& device) const {
  intfVumPathTrace(intfName, vrf);
  return kept.path([&] { return intfVumPathBuilt(vrf, device); }, vrf.stringValue(), device.stringValue());
}

namespace {
Zel::Ptr<Rib::VumTagArray> intfVumPathBuilt(L3::VrfName const& vrf, Zel::String8 const& device) {
  Zel::Ptr<Rib::VumTagArray> path;
  if (!vrf.stringValue().empty() && !vrf.isDefault()) {
    path = Rib::VumTagArray::VumTagArrayIs();
    path->doPushPath(pathTagVrfPrefix);
    path->doPushString(pathTagVrfPrefixName1, Zel::String8(vrf.stringValue()));
    path->doPushString(pathTagVrfPrefixName2, Zel::String8(vrf.stringValue()));
    path->doPushPath(pathTagVrfPrefixEnd);
    path->doPushPath(pathTagOspf);
  } else {
    path = Rib::VumTagArray::VumTagArrayIs();
    path->doPushPath(pathTagOspf);
  }
  path->doPushString(pathTagIntfDevice, device);
  return path;
}
}  // namespace

// Both the interface reactor and the LDP-IGP synchronisation reactor may ask
// for the same interface; the record makes the engine see one creation.
void OspfConfigSm::intfVumCreate(Zel::String8 intfName) {
  if (intfVumConfigured(intfName)) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::intfVumCreate(Zel::String)" << " " << intfName);
  auto path = intfVumPath(intfName);
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface"), path);
  op->valueIs(list);
  list->doPushString(1, intfToDevice(Brelt::IntfId(intfName.stringValue())));
  op->doExecute();
  Rib::VumCommit::doCommit();
  intfVumConfiguredIs(intfName, true);
  Brelt::IntfId id(intfName.stringValue());
  intfVumPlace_.insert(intfName, IntfVumPlace{intfToVrf(id), intfToDevice(id)});
}

// The deletion goes where the interface was created: by now its device may
// be gone or name another interface, and its VRF record may have moved. An
// interface created without a device has nothing the engine could delete.
void OspfConfigSm::intfVumDel(Zel::String8 intfName) {
  if (!intfVumConfigured(intfName)) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::intfVumDel(Zel::String)" << " " << intfName);
  Brelt::IntfId id(intfName.stringValue());
  IntfVumPlace place = intfVumPlace_.contains(intfName) ? intfVumPlace(intfName)
                                                        : IntfVumPlace{intfToVrf(id), intfToDevice(id)};
  intfVumConfiguredDel(intfName);
  if (place.device.stringValue().empty()) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface"), intfVumPathIn(intfName, place.vrf, place.device));
  op->deletionIs(true);
  op->doExecute();
  op->doCommit();
}

bool OspfConfigSm::intfVumInPlace(Zel::String8 const& intfName) const {
  if (!intfVumConfigured(intfName)) return false;
  // A record without a place (written by generic attribute access) is taken
  // as it stands.
  if (!intfVumPlace_.contains(intfName)) return true;
  auto engineVrf = [](L3::VrfName const& v) { return v.stringValue().empty() ? std::string("default") : v.stringValue(); };
  IntfVumPlace place = intfVumPlace(intfName);
  Brelt::IntfId id(intfName.stringValue());
  return engineVrf(place.vrf) == engineVrf(intfToVrf(id)) && place.device == intfToDevice(id);
}

bool OspfConfigSm::intfDeviceLive(Brelt::IntfId const& id) const {
  Zel::String8 device = intfToDevice(id);
  if (device.stringValue().empty()) return false;
  auto dir = allKernelIntfDir();
  auto entry = dir ? dir->intfStatus(device) : nullptr;
  return entry && entry->intfId() == id;
}

void OspfConfigSm::intfVumConfiguredIs(Zel::String8 const& intfName, bool v) {
  if (intfVumConfigured_.contains(intfName)) intfVumConfigured_.insert(intfName, v);
  else newIntfVumConfigured(intfName, v);
}

}  // namespace Korvel
