// The interface reactor's setting handlers: most are a row of the settings
// table; the passive setting and the re-send order are written out here.
#include "area/IntfConfig.h"
#include "area/IntfSettings.h"
#include "base/Trace.h"

namespace Korvel {

using Intf = OspfConfigSm::ZelIntfConfig;

namespace {
constexpr char const* kSig = "void Korvel::OspfConfigSm::ZelIntfConfig::";
Rib::VumOp::Ptr areaIntfOp(Intf const& r, Zel::String8 const& osStr);
}

// Sends one table row on the interface's own path first, then, when an area id is configured,
// again on its path under the area. Each send executes and commits on its own, so the first stands
// even when areaIntfOp returns null and the second is left out.
void Intf::sendSetting(IntfSetting const& row) {
  auto cfg = notifier();
  if (!cfg) return;
  traceSetting(row, kSig, name().stringValue(), cfg.ptr());
  Korvel::sendSetting(row, *cfg, vumPathFloatIntf());
  if (!cfg->areaIdPresent()) return;
  if (auto op = areaIntfOp(*this, Zel::String8(row.operation))) Korvel::sendSetting(row, *cfg, op);
}

// Each use defines a pair: for Cost, handleCost() sends without looking at the retire mark, so
// replays can call it directly, and onCost() is the notification entry that drops the change once
// the reactor is retired. The k-prefixed constant selects the table row.
#define KORVEL_INTF_SETTING(Handler)                             \
  void Intf::handle##Handler() { sendSetting(intfSetting(k##Handler)); } \
  void Intf::on##Handler() {                                     \
    if (!zelMarkedForDeletion()) handle##Handler();              \
  }

KORVEL_INTF_SETTING(Cost)
KORVEL_INTF_SETTING(IntfType)
KORVEL_INTF_SETTING(RxInt)
KORVEL_INTF_SETTING(TransDelay)
KORVEL_INTF_SETTING(Priority)
KORVEL_INTF_SETTING(HelloInterval)
KORVEL_INTF_SETTING(RouterDeadInterval)
KORVEL_INTF_SETTING(PollInterval)
KORVEL_INTF_SETTING(AdvertiseSubnet)
KORVEL_INTF_SETTING(NoMulti)
KORVEL_INTF_SETTING(Enable)
KORVEL_INTF_SETTING(StrictRouter)
KORVEL_INTF_SETTING(DemandCircuit)
KORVEL_INTF_SETTING(BfdIntfState)
KORVEL_INTF_SETTING(MtuIgnore)

#undef KORVEL_INTF_SETTING

namespace {
// The setting's operation on the interface's path under its area, or null
// while the interface is not attached there.
Rib::VumOp::Ptr areaIntfOp(Intf const& r, Zel::String8 const& osStr) {
  auto cfg = r.notifier();
  if (!cfg || !r.ospfConfigSm()) return nullptr;
  auto path = r.vumPathAreaIntf(cfg->areaId());
  if (!path) return nullptr;
  return Rib::VumOp::VumOpIs(Zel::Name(osStr.stringValue()), path);
}
}  // namespace

// Reaches only the path under the area. While the interface is not attached there it returns
// before anything is executed or committed, so callers need no check of their own.
void Intf::doSetU32(U32 sidId, Zel::String8 osStr, U32 value, U32 defValue) {
  auto op = areaIntfOp(*this, osStr);
  if (!op) return;
  op->doSetU32(sidId, value, defValue);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Intf::doSetFlag(U32 sidId, Zel::String8 osStr, bool value, bool defValue) {
  auto op = areaIntfOp(*this, osStr);
  if (!op) return;
  op->doSetFlag(sidId, value, defValue);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// Only the instance of the interface's own VRF takes its passive mode; a
// removed entry sends 0.
void Intf::handlePassiveInstances(U32 instance) {
  auto cfg = notifier();
  OspfConfigSm* sm = ospfConfigSm();
  if (!cfg || !sm) return;
  L3::VrfName vrf = sm->intfToVrf(intfId());
  // An empty VRF name stands for the default VRF, and the instance lookup below needs the name
  // spelled out.
  if (vrf.stringValue().empty()) vrf = L3::VrfName("default");
  constexpr char const* sig = "void Korvel::OspfConfigSm::ZelIntfConfig::handlePassiveInstances(U32)";
  KORVEL_TRACE(8, sig << " " << name() << " vrf " << vrf);
  auto inst = sm->vrfNameToInstance(vrf);
  if (!inst) {
    KORVEL_TRACE(8, sig << name() << " instance " << instance << " not found. skipping");
    return;
  }
  // With the VRF's instance at 7, a change to the entry for instance 5 stops here and leaves the
  // engine's passive value alone.
  if (inst->instance() != instance) {
    KORVEL_TRACE(8, sig << " " << name() << " doesn't belong to instance " << inst->instance() << " skipping");
    return;
  }
  // An entry with mode 1 goes out as 0x1000, while an entry no longer in the collection gives 0,
  // which is also the default sendPassive passes.
  sendPassive(cfg->passiveInstancesHas(instance) ? passiveEngineValue(cfg->passiveInstances(instance)) : 0);
}

// Needs a followed configuration, since notifier() is dereferenced unchecked;
// handlePassiveInstances(U32) has returned on null before calling.
void Intf::sendPassive(U32 value) {
  auto op = Rib::VumOp::VumOpIs(Zel::Name(kPassiveOperation), vumPathFloatIntf());
  op->doSetU32(kPassiveTag, value, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
  if (notifier()->areaIdPresent()) doSetU32(kPassiveTag, Zel::String8(kPassiveOperation), value, 0);
}

void Intf::handlePassiveInstances() {
  auto cfg = notifier();
  if (!cfg) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelIntfConfig::handlePassiveInstances() for " << name());
  // Walks only entries that exist, so a replay sends no 0 for a missing one; that reset comes from
  // the notification for the removed instance.
  for (U32 instance : cfg->passiveInstancesKeys()) handlePassiveInstances(instance);
}

void Intf::onPassiveInstances(U32 instance) {
  if (!zelMarkedForDeletion()) handlePassiveInstances(instance);
}

// Authentication is sent again through its type alone, which sends the keys.
void Intf::applyIntfConfig() {
  // StrictRouter is absent from this list because it is sent separately. A setting added to the
  // macro uses above is not re-sent until its handler is called here too.
  handleCost();
  handleIntfType();
  handlePriority();
  handleHelloInterval();
  handleRouterDeadInterval();
  handleRxInt();
  handleTransDelay();
  handlePassiveInstances();
  handleEnable();
  handleBfdIntfState();
  handleAuthType();
  handleAdvertiseSubnet();
  handleNoMulti();
  handlePollInterval();
  handleDemandCircuit();
  handleMtuIgnore();
}

}  // namespace Korvel
