// The per-interface reactor's lifecycle as the state machine drives it.
#include "area/IntfConfig.h"

namespace Korvel {

OspfConfigSm::ZelIntfConfig::ZelIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e, OspfConfigSm* owner)
    : SmReactor(owner) {
  notifierBaseIs(e);
  // The interface's engine entry and settings are pushed here once the
  // interface configuration is built.
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelIntfConfig::areaInitializedIs(bool v) {
  if (v == areaInitialized_) return;
  areaInitialized_ = v;
  handleAreaInitialized();
}

void OspfConfigSm::ZelIntfConfig::handleAreaInitialized() {
  // Attaching to and detaching from the area come with area membership.
}

void OspfConfigSm::ZelIntfConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleIntfConfig(this);
  zelMarkedForDeletionIs(mark);
}

void OspfConfigSm::ZelIntfConfig::handleDel() {
  // Deleting the engine interface and its area membership comes with the
  // interface configuration.
}

}  // namespace Korvel
