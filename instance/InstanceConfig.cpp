// The per-instance reactor's lifecycle: creation and deletion of the
// instance in the engine, re-pointing, and the retire hook.
#include "instance/InstanceConfig.h"
#include "config/LdpConfigColl.h"
#include "root/Root.h"

namespace Korvel {

// Each instance setting adds its handler to both tables, at its place in
// the order the engine expects.
std::vector<OspfConfigSm::ZelInstanceConfig::Handler> const& OspfConfigSm::ZelInstanceConfig::constructionHandlers() {
  static std::vector<Handler> const handlers{};
  return handlers;
}

std::vector<OspfConfigSm::ZelInstanceConfig::Handler> const& OspfConfigSm::ZelInstanceConfig::reboundHandlers() {
  static std::vector<Handler> const handlers{};
  return handlers;
}

OspfConfigSm::ZelInstanceConfig::ZelInstanceConfig(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                                   InstanceConfigPtr const& config, OspfConfigSm* owner)
    : zelFwkActivity_(activity), ospfConfigSm_(owner) {
  notifierBaseIs(config);
  if (config) {
    handleNew();
    for (Handler h : constructionHandlers()) (this->*h)();
  }
  isRegisteredNotifieeIs(true);
  // Enabling, the graceful-restart times, the LDP interfaces, the areas and
  // the network statements follow here with the instance configuration.
}

OspfConfigSm::ZelInstanceConfig::~ZelInstanceConfig() { zelDoZombieReactors(true); }

void OspfConfigSm::ZelInstanceConfig::notifierIs(InstanceConfigPtr const& config) {
  if (config == notifierBase()) return;
  notifierBaseIs(config);
  if (config) {
    for (Handler h : reboundHandlers()) {
      if (zelMarkedForDeletion()) break;
      (this->*h)();
    }
  }
  isRegisteredNotifieeIs(true);
}

Zel::Ptr<Rib::VumTagArray> OspfConfigSm::ZelInstanceConfig::vumPath() const {
  L3::VrfName vrf = notifier()->vrfName();
  KORVEL_TRACE(8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelInstanceConfig::vumPath() const " << vrf);
  auto path = vumVrePath(vrf);
  path->doPushPath(pathTagOspf);
  path->doPushU32(pathTagInstance, instance());
  return path;
}

void OspfConfigSm::ZelInstanceConfig::handleNew() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew() for " << instance());
  OspfConfigSm* sm = ospfConfigSm_;
  initializedIs(false);
  initializedIs(true);
  U32 id = instance();
  auto status = sm->statusWritable();
  instanceStatusIs(status ? status->instanceStatus(id) : nullptr);
  auto shutdown = sm->shutdownWritable();
  instanceShutdownIs(shutdown ? shutdown->instanceShutdown(id) : nullptr);

  auto values = Rib::VumValueTagArray::VumValueTagArrayIs();
  values->doPushU32(valueTagInstanceId, id);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), vumPath());
  op->valueIs(values);
  op->doExecute();
  Rib::VumCommit::doCommit();

  // The first instance that needs the LDP configuration fetches it from the
  // root when the state machine has none yet.
  if (!sm->ldpConfigColl() && ospfRoot && ospfRoot->ldpConfigColl()) sm->ldpConfigCollIs(ospfRoot->ldpConfigColl());
  if (auto coll = sm->ldpConfigColl()) {
    if (auto entry = coll->config(notifier()->vrfName())) {
      KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew()" << " create ldpConfig state machine");
      ldpConfigIs(entry);
      handleLdpIntfConfigColl();
    }
  }
}

void OspfConfigSm::ZelInstanceConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm_) ospfConfigSm_->zel_handleInstanceConfig(this);
  zelMarkedForDeletionIs(mark);
}

void OspfConfigSm::ZelInstanceConfig::handleDel() {
  U32 id = instance();
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleDel() for " << id);
  OspfConfigSm* sm = ospfConfigSm_;
  auto config = notifier();
  if (!sm || !config) return;
  // Still in the registry for this very configuration: not a removal.
  if (sm->instanceConfig(id) == config) {
    KORVEL_TRACE(7, "Skipping bogus deletion for " << id);
    return;
  }
  L3::VrfName vrf = config->vrfName();
  if (!vrf.isDefault()) {
    auto relays = sm->allVrfVumStatusLocal();
    auto relay = relays ? relays->vrf(vrf) : nullptr;
    if (!relay || !relay->enabled()) {
      KORVEL_TRACE(7, "Skipping instance " << id << " vrf " << vrf << " not ready");
      return;
    }
  }
  // The instance's aggregates, route maps and interface area flags are
  // withdrawn here, before the instance itself, with the instance settings.
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), vumPath());
  op->deletionIs(true);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void OspfConfigSm::ZelInstanceConfig::ldpConfigIs(Zel::Ptr<Ldp::Config const> const& e) {
  // The nested LDP watcher replaces this held entity with the instance
  // configuration.
  ldpConfigEntity_ = e;
}

void OspfConfigSm::ZelInstanceConfig::handleLdpIntfConfigColl() {
  // Handing each LDP interface configuration to the state machine comes with
  // the LDP watcher.
}

void OspfConfigSm::ZelInstanceConfig::handleEnable() {
  // The enable decision, and with it the VRF's readiness record, comes with
  // instance enabling.
}

}  // namespace Korvel
