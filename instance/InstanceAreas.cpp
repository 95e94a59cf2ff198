// The instance's area reactors and its record of network statements.
#include "area/AreaConfig.h"
#include "instance/InstanceConfig.h"
#include <algorithm>
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;
using AreaCfg = Routing::Ospf::AreaConfig;

// Keeps the area reactors in areaConfig_ and the prefix record in networkArea_ in step with the
// instance's configuration. handleNetworkArea(prefix) compares the recorded area with the
// configured one and reports changes to area reactors through handleNetMatch. A statement is
// recorded only while its area has a reactor, so areas must be handled before statements.
// networkAreaIs and networkAreaDel call handleNetworkArea again after changing the record, so
// these methods are mutually recursive.
void Instance::forgetNetworkStatementsOf(Brelt::IpAddr id) {
  // Erases directly, because networkAreaDel would run handleNetworkArea for the prefix again.
  for (auto it = networkArea_.iterator(); it; ++it)
    if (it.value()->areaConfig() && it.value()->areaConfig()->areaId() == id) networkArea_.erase(it.key());
}

// An area created at run time takes the configured statements that name it:
// otherwise they would wait for their own next change. Construction and
// re-binding handle every statement after their area pass anyway.
void Instance::onAreaConfig(Brelt::IpAddr id) {
  auto cfg = instanceConfig();
  if (!cfg) return;
  if (auto entry = cfg->areaConfig(id)) {
    // Read before areaConfigIs, which may add the reactor; only a newly added area needs its
    // statements replayed.
    bool had = areaConfig_.contains(id);
    areaConfigIs(entry);
    if (!had && areaConfig_.contains(id) && !zelMarkedForDeletion()) addNetworkStatementsOf(id);
  } else {
    areaConfigDel(id);
  }
}

void Instance::onAreaConfigzelImmediate() {
  if (!instanceConfig()) return;
  std::vector<Brelt::IpAddr> before = areaConfig_.keys();
  handleAreaConfigSync();
  if (zelMarkedForDeletion()) return;
  for (auto id : areaConfig_.keys())
    if (std::find(before.begin(), before.end(), id) == before.end()) addNetworkStatementsOf(id);
}

void Instance::addNetworkStatementsOf(Brelt::IpAddr id) {
  KORVEL_TRACE(8, kZelSignature << "addNetworkStatementsOf(Brelt::IpAddr) for instance "
                      << instance() << " area " << id);
  auto cfg = instanceConfig();
  if (!cfg) return;
  // Statements already recorded under this area return early from handleNetworkArea, so running
  // this again is harmless to them.
  for (auto it = cfg->networkAreaIteratorConst(); it; ++it)
    if (it.value() && it.value()->areaId() == id) handleNetworkArea(it.key());
}

namespace {
// A statement's area configuration is current while the configuration holds
// that very entity under its area id.
bool current(Routing::Ospf::InstanceConfig const& cfg, Zel::Ptr<AreaCfg const> const& area) {
  return area && cfg.areaConfig(area->areaId()) == area;
}
}  // namespace

void Instance::handleNetworkArea(Brelt::Prefix const& prefix) {
  KORVEL_TRACE(8, kZelSignature << "handleNetworkArea(const Brelt::Prefix&) for instance "
                      << instance() << " network " << prefix);
  auto cfg = instanceConfig();
  if (!cfg) return;
  Zel::Ptr<AreaCfg const> old = networkArea(prefix);
  Zel::Ptr<AreaCfg const> now = cfg->networkArea(prefix);
  bool nowCurrent = current(*cfg, now);
  // Areas are compared by id, not by entity. The reactor must exist too: without it the old record
  // is dropped below and the statement waits for the area to be created.
  if (old && nowCurrent && old->areaId() == now->areaId() && areaConfig_.at(now->areaId())) return;
  if (old) {
    if (auto r = areaConfig_.at(old->areaId())) r->handleNetMatch(prefix, false);
    networkAreaDel(prefix);
  }
  if (nowCurrent) {
    if (auto r = areaConfig_.at(now->areaId())) {
      networkAreaIs(prefix, now);
      r->handleNetMatch(prefix, true);
    }
  } else {
    KORVEL_TRACE(8, "Deleting " << prefix << " from Korvel network->area map.");
    networkAreaDel(prefix);
  }
}

void Instance::handleNetworkArea() {
  KORVEL_TRACE(8, kZelSignature << "handleNetworkArea() for instance " << instance());
  auto cfg = instanceConfig();
  if (!cfg) return;
  for (auto it = cfg->networkAreaIteratorConst(); it; ++it) handleNetworkArea(it.key());
}


void Instance::networkAreaIs(Brelt::Prefix const& prefix, Zel::Ptr<AreaCfg const> const& area) {
  Zel::Ptr<ZelNetworkArea> e = networkArea_.at(prefix);
  if (e && e->areaConfig() == area) return;
  if (e && !area) networkArea_.erase(prefix);
  else if (e) e->areaConfigIs(area);
  else if (!area) return;
  else newNetworkArea(prefix, area);
  // The record is already in place, so the nested call normally finds both sides equal and
  // returns.
  handleNetworkArea(prefix);
}

Zel::Ptr<AreaCfg const> Instance::networkAreaDel(Brelt::Prefix const& prefix) {
  Zel::Ptr<ZelNetworkArea> e = networkArea_.erase(prefix);
  // Ends the recursion: the nested call for an unconfigured prefix comes back here with nothing
  // left to erase.
  if (!e) return nullptr;
  handleNetworkArea(prefix);
  return e->areaConfig();
}

Zel::Ptr<AreaCfg const> Instance::networkArea(Brelt::Prefix const& prefix) const {
  auto e = networkArea_.at(prefix);
  return e ? e->areaConfig() : nullptr;
}

// Only stores the record; the area reactor hears of it through the caller.
Zel::Ptr<Instance::ZelNetworkArea> Instance::newNetworkArea(Brelt::Prefix const& prefix,
                                                           Zel::Ptr<AreaCfg const> const& area) {
  Zel::Ptr<ZelNetworkArea> e = new ZelNetworkArea(prefix, area);
  networkArea_.insert(prefix, e);
  return e;
}

}  // namespace Korvel
