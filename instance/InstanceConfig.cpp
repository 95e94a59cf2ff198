// The instance reactor's lifecycle: construction with its handler order,
// creation in the engine, re-binding, retirement and deletion.
#include "instance/InstanceConfig.h"
#include "area/AreaConfig.h"
#include "instance/InstanceWatchers.h"
#include "base/RootAccess.h"
#include "base/TraceTables.h"
#include "area/IntfConfig.h"
#include "base/PathTags.h"
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

Instance::ZelInstanceConfig(Zel::Ptr<Zel::ActivityConfig> const& activity,
                            Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config, OspfConfigSm* ospfConfigSm)
    : zelFwkActivity_(activity), ospfConfigSm_(ospfConfigSm) {
  // The filing comes first because vrf() is taken from it, and the notifier next because
  // instance() reads the number from it; handleNew() needs both to build the engine path.
  if (config) filedIs(ospfConfigSm->filings().filing(config));
  NotifieeConst::notifierIs(config);
  if (config) {
    // Creates the instance in the engine, so it has to run before the replay pushes settings to
    // it.
    handleNew();
    zelConstructionReplay();
  }
  isRegisteredNotifieeIs(true);
  if (instanceConfig()) {
    handleRuxMonoTime();
    handleRuxGraceTime();
  }
  handleLdpIntfConfigColl();
  if (instanceConfig()) handleEnable();
  // handleEnable() pushes the flag only when its decision differs from localEnable_, which starts
  // false. This call therefore sends the flag even when the instance stays disabled; when it was
  // just enabled, the flag is sent a second time.
  handleLocalEnable();
  if (instanceConfig()) handleAreaConfigSync();
  handleNetworkArea();
}

// The watchers and area reactors are reference counted and may outlive this object, so their back
// pointers are cleared before the references go. A child added to the class also has to be added
// here and in the three hooks below that pass state on to the children.
Instance::~ZelInstanceConfig() {
  zelDoZombieReactors(true);
  if (instanceStatus_) instanceStatus_->ownerIs(nullptr);
  if (instanceShutdown_) instanceShutdown_->ownerIs(nullptr);
  if (routingConfig_) routingConfig_->ownerIs(nullptr);
  if (routingHwStatus_) routingHwStatus_->ownerIs(nullptr);
  if (ldpConfig_) ldpConfig_->ownerIs(nullptr);
  if (delayedEnable_) delayedEnable_->ownerIs(nullptr);
  for (auto it = areaConfig_.iterator(); it; ++it) it.value()->zelInstanceConfigIs(nullptr);
  areaConfig_.clear();
  networkArea_.clear();
}

U32 Instance::instance() const { return instanceConfig() ? instanceConfig()->instance() : 0; }

Rib::VumTagArray::Ptr Instance::vumPath() const {
  vumPathTrace();
  return vumPathBuilt();
}

// The records carry the names of the functions that build the path, also
// when a kept path stands in for the build.
void Instance::vumPathTrace() const {
  KORVEL_TRACE_AS("vumPath", 8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelInstanceConfig::vumPath() const " << vrf());
  vumVrePathTrace(vrf());
}

// Callers push further tags onto the result, as handleNew() does for tracing, so the path must not
// be one that others still hold.
Rib::VumTagArray::Ptr Instance::vumPathBuilt() const {
  auto p = vumVrePathBuilt(vrf());
  p->doPushPath(pathTagOspf);
  p->doPushU32(pathTagInstance, instance());
  return p;
}

// Creation and deletion of the tracing must agree on this name; instance 10 gives "Ospf10".
static Zel::String8 tracingName(U32 instance) { return Zel::String8("Ospf" + std::to_string(instance)); }

void Instance::handleNew() {
  KORVEL_TRACE(8, kZelSignature << "handleNew() for " << instance());
  OspfConfigSm* sm = ospfConfigSm_;
  auto cfg = instanceConfig();
  if (!cfg) {
    // Only the agent's tools can get here: the registry always builds with one.
    KORVEL_TRACE(0, kZelSignature << "handleNew() without a configuration");
    return;
  }
  // handleEnable() returns at once while initialized is false, so nothing set off by attaching the
  // clock watcher can enable an instance the engine does not have yet. The infinite time keeps the
  // watcher idle until an earlier one is set.
  initializedIs(false);
  delayedEnableIs(Zel::Ptr<Zel::Clock const>(Zel::activityManager()->clock()));
  delayedEnable_->timeMinIs(Zel::kInfinity);
  initializedIs(true);

  auto status = sm ? sm->status() : nullptr;
  auto shutdown = sm ? sm->shutdown() : nullptr;
  instanceStatusIs(status ? Zel::constCast<Routing::Ospf::InstanceStatus>(status->instanceStatus(instance())) : nullptr);
  instanceShutdownIs(shutdown ? Zel::constCast<Routing::Ospf::InstanceShutdown>(shutdown->instanceShutdown(instance()))
                              : nullptr);

  // The instance is created and committed here, ahead of the watchers and handlers below that may
  // push settings under its path.
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  list->doPushU32(0x0f, instance());
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), vumPath());
  op->valueIs(list);
  op->doExecute();
  Rib::VumCommit::doCommit();

  // The default VRF uses the global routing configuration; another VRF uses its entry in the
  // per-VRF directory, and without one the watcher is cleared.
  if (vrf().isDefault()) {
    routingConfigIs(sm ? sm->routingConfig() : nullptr);
  } else {
    auto dir = sm ? sm->routingVrfConfigDir() : nullptr;
    routingConfigIs(dir ? Zel::Ptr<Routing::Config const>(dir->vrfConfig(vrf())) : nullptr);
  }
  routingHwStatusIs(sm ? sm->routingHwStatus() : nullptr);
  handleMaxMetricConfig();

  // The owner's LDP collection is filled in by the first instance that finds it unset and the root
  // collection available.
  if (sm && !sm->ldpConfigColl() && rootLdpConfigColl()) sm->ldpConfigCollIs(rootLdpConfigColl());
  if (auto coll = sm ? sm->ldpConfigColl() : nullptr) {
    if (auto entry = coll->config(vrf())) {
      KORVEL_TRACE(8, kZelSignature << "handleNew() create ldpConfig state machine");
      ldpConfigIs(entry);
      handleLdpIntfConfigColl();
    }
  }

  auto tracePath = vumPath();
  tracePath->doPushPath(pathTagTracing);
  Rib::tracingInstantiate(tracePath, tracingName(instance()), traceFacilityTable, pktTraceFacilityTable);
}

void Instance::notifierIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& p) {
  if (p == instanceConfig()) return;
  auto old = instanceConfig();
  // Copied before the switch, since afterwards instanceConfig() is already the new entity.
  std::vector<Routing::Rib::RouteProto> oldProtos = old ? old->redistributeConfigKeys() : std::vector<Routing::Rib::RouteProto>();
  NotifieeConst::notifierIs(p);
  // A new entity brings its own filing, which the registry keeps in the
  // instance's VRF.
  if (p && ospfConfigSm_) filedIs(ospfConfigSm_->filings().filing(p));
  if (p) {
    // The replay can end with this reactor marked for deletion, so the mark is tested again before
    // further work.
    zelRebindingReplay();
    if (!zelMarkedForDeletion()) {
      // A protocol that only the old entity had does not occur in the new one, so it is handled by
      // name. With old keys A and B and a new key B, A is handled here and the call below covers
      // the current set.
      for (auto proto : oldProtos)
        if (!p->redistributeConfigHas(proto)) handleRedistributeConfig(proto);
      handleRedistributeConfig();
    }
  }
  if (instanceConfig()) handleAreaConfigSync();
  if (p && !zelMarkedForDeletion()) {
    handleNetworkArea();
    if (!zelMarkedForDeletion()) handleDefInfoOrigin();
  }
  isRegisteredNotifieeIs(true);
}

// Passed on to the watchers and areas only on a change. The networkArea_ entries are plain records
// without notifications and are left out.
void Instance::hasNotificationActiveIs(bool on) {
  if (on == hasNotificationActive()) return;
  NotifieeConst::hasNotificationActiveIs(on);
  if (instanceStatus_) instanceStatus_->hasNotificationActiveIs(on);
  if (instanceShutdown_) instanceShutdown_->hasNotificationActiveIs(on);
  if (routingConfig_) routingConfig_->hasNotificationActiveIs(on);
  if (routingHwStatus_) routingHwStatus_->hasNotificationActiveIs(on);
  if (ldpConfig_) ldpConfig_->hasNotificationActiveIs(on);
  if (delayedEnable_) delayedEnable_->hasNotificationActiveIs(on);
  for (auto it = areaConfig_.iterator(); it; ++it) it.value()->hasNotificationActiveIs(on);
}

void Instance::zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) {
  if (a == zelFwkActivity_) return;
  zelFwkActivity_ = a;
  NotifieeConst::zelFwkActivityIs(a);
  if (instanceStatus_) instanceStatus_->zelFwkActivityIs(a);
  if (instanceShutdown_) instanceShutdown_->zelFwkActivityIs(a);
  if (routingConfig_) routingConfig_->zelFwkActivityIs(a);
  if (routingHwStatus_) routingHwStatus_->zelFwkActivityIs(a);
  if (ldpConfig_) ldpConfig_->zelFwkActivityIs(a);
  if (delayedEnable_) delayedEnable_->zelFwkActivityIs(a);
  for (auto it = areaConfig_.iterator(); it; ++it) it.value()->zelFwkActivityIs(a);
}

void Instance::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  // The owner's hook may drop its reference. From the destructor nothing
  // refers to the reactor any more, and a hold would delete it a second time.
  Zel::Ptr<Instance> hold(references() ? this : nullptr);
  // Marking silences notifications before the owner and children are told, and unmarking turns
  // them on again.
  if (instanceConfig()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm_) ospfConfigSm_->zel_handleInstanceConfig(this);
  if (instanceStatus_) instanceStatus_->zelDoZombieReactors(mark);
  if (instanceShutdown_) instanceShutdown_->zelDoZombieReactors(mark);
  if (routingConfig_) routingConfig_->zelDoZombieReactors(mark);
  if (routingHwStatus_) routingHwStatus_->zelDoZombieReactors(mark);
  if (ldpConfig_) ldpConfig_->zelDoZombieReactors(mark);
  if (delayedEnable_) delayedEnable_->zelDoZombieReactors(mark);
  for (auto it = areaConfig_.iterator(); it; ++it) it.value()->zelDoZombieReactors(mark);
  // Set last, so the owner's hook and the children run while this reactor still shows its previous
  // mark.
  zelMarkedForDeletionIs(mark);
}

void Instance::handleDel() {
  KORVEL_TRACE(8, kZelSignature << "handleDel() for " << instance());
  auto cfg = instanceConfig();
  OspfConfigSm* sm = ospfConfigSm_;
  if (!cfg || !sm) {
    KORVEL_TRACE(0, kZelSignature << "handleDel() without a configuration or owner for "
                        << instance());
    return;
  }
  // If the registry still holds this very entity under the number, it was not removed and must
  // stay in the engine. No entity, or a different one, lets the deletion go on.
  if (sm->instanceConfig(instance()) == cfg) {
    KORVEL_TRACE(7, "Skipping bogus deletion for " << instance());
    return;
  }
  auto tracePath = vumPath();
  tracePath->doPushPath(pathTagTracing);
  // Comes before the test of the VRF, so the tracing is removed even when the engine part is
  // skipped.
  Rib::tracingDelete(tracePath, tracingName(instance()), traceFacilityTable, pktTraceFacilityTable);

  if (!vrfEngineReachable(sm, vrf())) {
    KORVEL_TRACE(7, "Skipping instance " << instance() << " vrf " << vrf() << " not ready");
    return;
  }
  if (defInfoWantsAggregate(*cfg)) configureDefInfoAggr(false);
  // Summary addresses are undone prefix by prefix, while the instance still exists in the engine:
  // first the redistributed protocols' use of the aggregate, then the aggregate, then its internal
  // route map.
  for (auto it = cfg->summaryAddrConfigIteratorConst(); it; ++it) {
    configOspfAggAddrForRedistProtos(it.key(), true);
    deleteOspfAggAddr(it.key());
    delSummAddrInternalRm(it.key());
  }
  if (auto ospf = sm->config()) {
    // Interfaces of this VRF that have an area lose their initialized mark, as the engine instance
    // that held the area is about to go. Interfaces without a reactor, in another VRF or without
    // an area are passed over.
    for (auto it = ospf->intfConfigIteratorConst(); it; ++it) {
      auto reactor = sm->intfConfigReactor(it.key());
      if (!reactor) continue;
      if (sm->intfToVrf(Brelt::IntfId(it.key())) != vrf()) continue;
      if (!it.value()->areaIdPresent()) continue;
      reactor->areaInitializedIs(false);
    }
  }
  // The same operation name and path as in handleNew(), turned into a removal and committed at
  // once.
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), vumPath());
  op->deletionIs(true);
  op->doExecute();
  Rib::VumCommit::doCommit();
}


}  // namespace Korvel
