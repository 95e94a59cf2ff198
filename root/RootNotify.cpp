// The root's attribute names and the walk that tells its notifiees.
#include "root/Root.h"

namespace Korvel {

// Maps an attribute id to its name and to the follower callback that announces it, through two
// tables laid out in the order of the id enum. notifyAttribute() picks the callback and lets the
// framework call it on each notifiee.
char const* const Root::attributeNames[idHandleClearSm + 1] = {
    "",
    "config", "status", "shutdown", "ospfConfigSm", "routingConfig", "routingHwStatus",
    "allVrfStatusLocal", "allVrfVumStatusLocal", "routingVrfConfigDir", "ribReadyVrfConfigDir",
    "ribReadyVrfStatusDir", "ldpConfigColl", "ospfMaxLsaSmCreator", "allKernelIntfDir", "ipConfig",
    "ipStatus", "handleInitialized", "ospfNotifiee", "handleOspfNotifiee", "clearRequestNode",
    "clearResponseNode", "clearSm", "handleClearSm",
};

namespace {
typedef void (Root::NotifieeConst::*Callback)();
// Nothing checks the order at compile time: all callbacks have the same type, so two swapped
// entries would compile and announce the wrong attribute.
Callback const callbacks[Root::idHandleClearSm + 1] = {
    nullptr,
    &Root::NotifieeConst::onConfig, &Root::NotifieeConst::onStatus, &Root::NotifieeConst::onShutdown,
    &Root::NotifieeConst::onOspfConfigSm, &Root::NotifieeConst::onRoutingConfig,
    &Root::NotifieeConst::onRoutingHwStatus, &Root::NotifieeConst::onAllVrfStatusLocal,
    &Root::NotifieeConst::onAllVrfVumStatusLocal, &Root::NotifieeConst::onRoutingVrfConfigDir,
    &Root::NotifieeConst::onRibReadyVrfConfigDir, &Root::NotifieeConst::onRibReadyVrfStatusDir,
    &Root::NotifieeConst::onLdpConfigColl, &Root::NotifieeConst::onOspfMaxLsaSmCreator,
    &Root::NotifieeConst::onAllKernelIntfDir, &Root::NotifieeConst::onIpConfig, &Root::NotifieeConst::onIpStatus,
    &Root::NotifieeConst::onHandleInitialized, &Root::NotifieeConst::onOspfNotifiee,
    &Root::NotifieeConst::onHandleOspfNotifiee, &Root::NotifieeConst::onClearRequestNode,
    &Root::NotifieeConst::onClearResponseNode, &Root::NotifieeConst::onClearSm,
    &Root::NotifieeConst::onHandleClearSm,
};
}  // namespace

std::string Root::attributeString(Zel::AttributeId id) const {
  // Ids outside 1 to 23, including 0, go to the base class instead of indexing the table.
  if (id >= idConfig && id <= idHandleClearSm) return attributeNames[id];
  return Zel::Entity::attributeString(id);
}

// The framework's walk runs on a snapshot of the list, drops notifiees that
// left it, and hands a throwing callback to onNotificationException(id).
void Root::notifyAttribute(Zel::AttributeId id) {
  Callback cb = callbacks[id];
  // The cast is unchecked, so whatever registers with a root has to derive from
  // Root::NotifieeConst.
  notify(id, [cb](Zel::NotifieeBase* n) { (static_cast<NotifieeConst*>(n)->*cb)(); });
}

void Root::zeroReferencesIs(bool z) {
  if (!z) return;
  // Id 0 belongs to no attribute, so an exception thrown by onZeroReferences() is reported under
  // 0.
  notify(0, [](Zel::NotifieeBase* n) { n->onZeroReferences(); });
}

}  // namespace Korvel
