// Enabling an instance and choosing its router id.
#include "instance/InstanceConfig.h"
#include "instance/InstanceWatchers.h"
#include "intf/IntfNames.h"
#include "base/RootAccess.h"
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

namespace {
constexpr U32 kVrfStateActive = 1;
constexpr TriskReady::RouteType kRouteTypeOspf = 4;
constexpr char kEnableSig[] = "void Korvel::OspfConfigSm::ZelInstanceConfig::handleEnable()";
}  // namespace

// Works the decision out afresh from current state, so it can be called after a change to any of
// its inputs. The early returns leave localEnable_ and the readiness record as they were.
void Instance::handleEnable() {
  if (!initialized()) {
    KORVEL_TRACE(8, kEnableSig << "Initialized is False!");
    return;
  }
  auto cfg = instanceConfig();
  OspfConfigSm* sm = ospfConfigSm_;
  if (!cfg || !sm) {
    KORVEL_TRACE(0, kEnableSig << " without a configuration or owner");
    return;
  }
  KORVEL_TRACE(8, kEnableSig << " for " << instance() << " vrf " << vrf());
  if (!sm->isRibReadyInitialized(vrf().name())) {
    KORVEL_TRACE(8, kEnableSig << " Not everything is available to enable " << vrf());
    return;
  }
  // Enabling needs the configuration's enable, routing turned on and, outside the default VRF, a
  // local VRF status that is active. With enable and routing on, a VRF that has no local status
  // still gives false.
  bool decision = false;
  auto routing = routingConfig();
  if (cfg->enable() && routing && routing->routing()) {
    if (vrf().isDefault()) {
      decision = true;
    } else {
      auto local = sm->vrfStatusLocal(vrf());
      decision = local && local->state() == kVrfStateActive;
    }
    // An instance ignoring LSAs after its maximum stays disabled; a missing status does not hold
    // it back.
    auto status = instanceStatus_ ? instanceStatus_->notifier() : nullptr;
    if (decision && status) decision = !status->maxLsaIgnoring();
  }
  // The router id is committed before the enable flag, so the engine has it when the instance
  // starts.
  if (decision) handleRouterId();
  auto dir = sm->ribReadyVrfConfigDirWritable();
  auto record = dir ? dir->routeConfig(vrf().name(), kRouteTypeOspf) : nullptr;
  if (!record) KORVEL_TRACE(0, kEnableSig << " no readiness record for vrf " << vrf());
  KORVEL_TRACE(8, kEnableSig << "RibReady Configured set to " << (decision ? 1 : 0) << " for vrf " << vrf());
  // The decision is stored before pending is cleared, so whoever sees pending false finds the
  // decision in place.
  if (record) record->configuredIs(decision);
  KORVEL_TRACE(8, kEnableSig << "RibReady ConfigPending set to False for vrf " << vrf());
  if (record) record->configPendingIs(false);
  KORVEL_TRACE(8, kEnableSig << "Local enable is " << (decision ? 1 : 0));
  localEnableIs(decision);
}

void Instance::localEnableIs(bool b) {
  if (b == localEnable_) return;
  // Stored before the call because handleLocalEnable() sends the field, not an argument.
  localEnable_ = b;
  handleLocalEnable();
}

void Instance::handleLocalEnable() {
  KORVEL_TRACE(8, kZelSignature << "handleLocalEnable() for " << instance());
  if (!instanceConfig()) {
    KORVEL_TRACE(0, kZelSignature << "handleLocalEnable() without a configuration");
    return;
  }
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Enable"), vumPath());
  op->doSetFlag(0x0e, localEnable_, true);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

namespace {

// The highest address of the instance's VRF, loopbacks first; management
// and internal interfaces never give the router id.
Brelt::IpAddr automaticRouterId(L3::VrfName const& vrf) {
  Brelt::IpAddr loopback, other;
  bool haveLoopback = false, haveOther = false;
  auto ip = rootIpConfig();
  if (!ip) return Brelt::IpAddr();
  for (auto it = ip->ipIntfConfigIteratorConst(); it; ++it) {
    auto const& entry = it.value();
    Zel::Name name(it.key().stringValue());
    if (isManagementOrInternalInterface(name)) continue;
    if (entry->addr().isZero()) continue;
    // An entry without a VRF configuration is compared under a default-constructed VRF name.
    auto vc = entry->vrfConfig();
    L3::VrfName entryVrf = vc ? vc->vrfName() : L3::VrfName();
    if (entryVrf != vrf) continue;
    bool& have = isLoopbackInterface(name) ? haveLoopback : haveOther;
    Brelt::IpAddr& best = isLoopbackInterface(name) ? loopback : other;
    if (!have || best.value() < entry->addr().value()) best = entry->addr();
    have = true;
  }
  return haveLoopback ? loopback : haveOther ? other : Brelt::IpAddr();
}

}  // namespace

void Instance::handleRouterId() {
  KORVEL_TRACE(8, kZelSignature << "handleRouterId() for " << instance());
  auto cfg = instanceConfig();
  if (!cfg) {
    KORVEL_TRACE(0, kZelSignature << "handleRouterId() without a configuration");
    return;
  }
  auto op = Rib::VumOp::VumOpIs(Zel::Name("RouterId"), vumPath());
  Brelt::IpAddr id = cfg->routerId();
  // A configured id wins; zero stands for none and starts the automatic choice, which may itself
  // come back zero.
  if (id.isZero()) {
    if (!rootIpConfig()) KORVEL_TRACE(1, "no IP configuration for the router id of instance " << instance());
    id = automaticRouterId(vrf());
    KORVEL_TRACE(1, "instance " << instance() << " setting routerId to " << id);
  }
  op->doSetIpAddr(0x1c, id, Brelt::IpAddr());
  op->doExecute();
  Rib::VumCommit::doCommit();
  // The status records the id that was sent, chosen or configured; without a status watcher only
  // the engine learns it.
  if (auto status = instanceStatus_ ? instanceStatus_->notifier() : nullptr)
    Zel::constCast<Routing::Ospf::InstanceStatus>(status)->routerIdIs(id);
}

}  // namespace Korvel
