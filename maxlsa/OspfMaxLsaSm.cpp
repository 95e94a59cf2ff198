#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/Trace.h"

namespace Korvel {

Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSm::OspfMaxLsaSmIs(U32 instance,
                                                    Zel::Ptr<Routing::Ospf::InstanceConfig const> const& instanceConfig,
                                                    OspfMaxLsaSmCreator* parent) {
  return new OspfMaxLsaSm(instance, instanceConfig, parent);
}

// The state machine takes its status entry from the tracker's status when
// it starts; later the tracker hands it every change of that entry.
OspfMaxLsaSm::OspfMaxLsaSm(U32 instance, Zel::Ptr<Routing::Ospf::InstanceConfig const> const& instanceConfig,
                           OspfMaxLsaSmCreator* parent)
    : instance_(instance), parent_(parent) {
  if (instanceConfig) instanceConfig_ = new ZelInstanceConfig(instanceConfig, this);
  Zel::Ptr<Routing::Ospf::Status> status = parent_ ? parent_->status() : nullptr;
  instanceStatusIs(status ? status->instanceStatus(instance_) : nullptr);
}

OspfMaxLsaSm::~OspfMaxLsaSm() {
  zelDoZombieReactors(true);
  if (instanceConfig_) instanceConfig_->ospfMaxLsaSmIs(nullptr);
  if (instanceStatus_) instanceStatus_->ospfMaxLsaSmIs(nullptr);
}

Zel::Ptr<Routing::Ospf::InstanceConfig const> OspfMaxLsaSm::instanceConfig() const {
  return instanceConfig_ ? instanceConfig_->notifier() : nullptr;
}
Zel::Ptr<Routing::Ospf::InstanceStatus> OspfMaxLsaSm::instanceStatus() const {
  return instanceStatus_ ? instanceStatus_->notifier() : nullptr;
}

void OspfMaxLsaSm::instanceStatusIs(Zel::Ptr<Routing::Ospf::InstanceStatus> const& entry) {
  if (!entry) {
    if (instanceStatus_) {
      instanceStatus_->zelDoZombieReactors(true);
      instanceStatus_->ospfMaxLsaSmIs(nullptr);
      instanceStatus_ = nullptr;
    }
  } else if (!instanceStatus_) {
    instanceStatus_ = new ZelInstanceStatus(entry, this);
    instanceStatus_->hasNotificationActiveIs(notificationActive_);
    instanceStatus_->zelDoZombieReactors(zelMarkedForDeletion());
  } else if (instanceStatus_->notifier() != entry) {
    instanceStatus_->NotifieeConst::notifierIs(entry);
  }
  initialized_ = bool(instanceStatus_);
}

void OspfMaxLsaSm::hasNotificationActiveIs(bool on) {
  if (on == notificationActive_) return;
  notificationActive_ = on;
  if (instanceConfig_) instanceConfig_->hasNotificationActiveIs(on);
  if (instanceStatus_) instanceStatus_->hasNotificationActiveIs(on);
}

void OspfMaxLsaSm::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (instanceConfig_) instanceConfig_->zelDoZombieReactors(mark);
  if (instanceStatus_) instanceStatus_->zelDoZombieReactors(mark);
  zelMarkedForDeletionIs(mark);
}

// The decision itself (warning, limit, hold-down, recovery) comes with the
// max-LSA protection; for now the entry point only reports that it ran.
void OspfMaxLsaSm::handleNumLsa() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleNumLsa() for " << instance_);
}

OspfMaxLsaSm::ZelInstanceConfig::ZelInstanceConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config,
                                                   OspfMaxLsaSm* sm)
    : ospfMaxLsaSm_(sm) {
  notifierIs(config);
  isRegisteredNotifieeIs(true);
}
OspfMaxLsaSm::ZelInstanceConfig::~ZelInstanceConfig() { zelDoZombieReactors(true); }
void OspfMaxLsaSm::ZelInstanceConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  hasNotificationActiveIs(!mark);
  zelMarkedForDeletionIs(mark);
}

OspfMaxLsaSm::ZelInstanceStatus::ZelInstanceStatus(Zel::Ptr<Routing::Ospf::InstanceStatus> const& entry,
                                                   OspfMaxLsaSm* sm)
    : ospfMaxLsaSm_(sm) {
  NotifieeConst::notifierIs(entry);
  isRegisteredNotifieeIs(true);
}
OspfMaxLsaSm::ZelInstanceStatus::~ZelInstanceStatus() { zelDoZombieReactors(true); }
void OspfMaxLsaSm::ZelInstanceStatus::onNumLsa() {
  if (!zelMarkedForDeletion() && ospfMaxLsaSm_) ospfMaxLsaSm_->handleNumLsa();
}
void OspfMaxLsaSm::ZelInstanceStatus::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  hasNotificationActiveIs(!mark);
  zelMarkedForDeletionIs(mark);
}

}  // namespace Korvel
