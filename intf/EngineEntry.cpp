// The engine identity of an interface: its path under the VRF and device
// recorded for it, and its creation and deletion in the engine.
#include "config/OspfConfigSm.h"
#include "base/Trace.h"

namespace Korvel {

// Built element by element rather than through vumVrePath: an empty VRF
// name counts as the default VRF here and gets no prefix.
Zel::Ptr<Rib::VumTagArray> OspfConfigSm::intfVumPath(Zel::String8 intfName) const {
  Brelt::IntfId id(intfName.stringValue());
  L3::VrfName vrf = intfToVrf(id);
  KORVEL_TRACE(8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::intfVumPath(Zel::String) const"
                      << " " << intfName << " vrf " << vrf);
  Zel::Ptr<Rib::VumTagArray> path;
  if (!vrf.stringValue().empty() && !vrf.isDefault()) {
    path = Rib::VumTagArray::VumTagArrayIs();
    path->doPushPath(pathTagVrfPrefix);
    path->doPushString(pathTagVrfPrefixName1, Zel::String8(vrf.stringValue()));
    path->doPushString(pathTagVrfPrefixName2, Zel::String8(vrf.stringValue()));
    path->doPushPath(pathTagVrfPrefixEnd);
    path->doPushPath(pathTagOspf);
  } else {
    path = vumPath();
  }
  path->doPushString(pathTagIntfDevice, intfToDevice(id));
  return path;
}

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
}

void OspfConfigSm::intfVumDel(Zel::String8 intfName) {
  if (!intfVumConfigured(intfName)) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::intfVumDel(Zel::String)" << " " << intfName);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface"), intfVumPath(intfName));
  op->deletionIs(true);
  op->doExecute();
  op->doCommit();
  intfVumConfiguredDel(intfName);
}

void OspfConfigSm::intfVumConfiguredIs(Zel::String8 const& intfName, bool v) {
  if (intfVumConfigured_.contains(intfName)) intfVumConfigured_.insert(intfName, v);
  else newIntfVumConfigured(intfName, v);
}

}  // namespace Korvel
