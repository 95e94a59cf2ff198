/*
 * Translates one area's configuration into engine operations. Handlers read the watched entity
 * through notifier(), build an operation on the path from vumPath() or on a copy extended by a
 * prefix, execute it and commit. Construction creates the area in the engine before any setting or
 * list goes below it, while switching to another entity replays settings and reconciles the lists
 * without creating the area again. Attachment of interfaces runs through the interface reactors:
 * handleNew() ends by flagging the matching ones, and handleDel() detaches them before it deletes
 * the area.
 */
#include "area/AreaConfig.h"
#include "area/IntfConfig.h"
#include "base/PathTags.h"
#include "base/Trace.h"

namespace Korvel {

using Area = OspfConfigSm::ZelInstanceConfig::ZelAreaConfig;
using AreaCfg = Routing::Ospf::AreaConfig;

namespace {

// The summary-filter range an area of type 4 (totally stubby) carries.
Brelt::Prefix defaultRange() { return Brelt::Prefix(Brelt::IpAddr(0u), 0); }

}  // namespace

// Order matters here: the area entry comes first because settings and lists live under its path,
// and the summary filter follows the settings so that a configured default range is sent after the
// one the area type may have pushed. With a null areaConfig nothing is sent and the reactor is
// merely registered.
Area::ZelAreaConfig(Zel::Ptr<Zel::ActivityConfig> const& activity, Zel::Ptr<AreaCfg const> const& areaConfig,
                    ZelInstanceConfig* instanceConfig)
    : zelInstanceConfig_(instanceConfig) {
  zelFwkActivityIs(activity);
  // The base version is called by name because this class's own notifierIs() would replay settings
  // and lists at once, before handleNew() has created the area they belong under.
  NotifieeConst::notifierIs(areaConfig);
  if (areaConfig) {
    handleNew();
    replaySettings();
    handleSummaryFilter();
    handleNetworkList();
    handleNssaNetwork();
    handleStub();
  }
  isRegisteredNotifieeIs(true);
  if (areaConfig) handleVirtualLinkConfigSync();
}

// Retires the reactor if that has not happened yet; on an area already marked the first call
// returns at once. The links lose their back pointer before the map lets go of them, so a link
// still referenced elsewhere is not left pointing at a destroyed area.
Area::~ZelAreaConfig() {
  zelDoZombieReactors(true);
  for (auto it = virtualLinkConfig_.iterator(); it; ++it) it.value()->zelAreaConfigIs(nullptr);
  virtualLinkConfig_.clear();
}

// Without a watched entity this yields a default-constructed address, so code that builds a path
// from it has to check notifier() first if the real area matters.
Brelt::IpAddr Area::area() const { return notifier() ? notifier()->areaId() : Brelt::IpAddr(); }

// Setting the same entity again does nothing. The old entity is held in a counted pointer across
// the switch because replaceLists() still has to read its keys afterwards. A null entity sends
// nothing: what the engine holds stays there until handleDel() or a later entity changes it.
void Area::notifierIs(Zel::Ptr<AreaCfg const> const& p) {
  if (p == notifier()) return;
  Zel::Ptr<AreaCfg const> old = notifier();
  NotifieeConst::notifierIs(p);
  if (p) {
    replaySettings();
    if (!zelMarkedForDeletion()) replaceLists(old);
    handleVirtualLinkConfigSync();
  }
  isRegisteredNotifieeIs(true);
}

void Area::hasNotificationActiveIs(bool on) {
  if (on == hasNotificationActive()) return;
  NotifieeConst::hasNotificationActiveIs(on);
  for (auto it = virtualLinkConfig_.iterator(); it; ++it) it.value()->hasNotificationActiveIs(on);
}

// Handles both retiring and reviving, and repeats are ignored. Notifications are switched first,
// then the instance is told, then the virtual links follow, and the mark changes last. During the
// instance's callback zelMarkedForDeletion() therefore still gives the old value, and moving the
// final line up would change what that callback sees.
void Area::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (zelInstanceConfig_) zelInstanceConfig_->zel_handleAreaConfig(this);
  for (auto it = virtualLinkConfig_.iterator(); it; ++it) it.value()->zelDoZombieReactors(mark);
  zelMarkedForDeletionIs(mark);
}

// Kept, and shared with the operations sent on it: a path below the area
// is a copy.
Rib::VumTagArray::Ptr Area::vumPath() const {
  // The trace runs on every call, whereas the lambda below runs only when the kept path no longer
  // matches the VRF, instance and area given after it. A new ingredient of the path must also
  // become one of those keys, or a stale path would be reused.
  zelInstanceConfig_->vumPathTrace();
  return path_.path(
      [&] {
        auto p = zelInstanceConfig_->vumPathBuilt();
        p->doPushIpAddr(pathTagArea, area());
        return p;
      },
      zelInstanceConfig_->vrf().stringValue(), zelInstanceConfig_->instance(), area());
}

void Area::handleNew() {
  KORVEL_TRACE(8, kZelSignature << "handleNew() for instance "
                      << zelInstanceConfig_->instance() << " area " << area());
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  list->doPushIpAddr(1, area());
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Area"), vumPath());
  op->valueIs(list);
  op->doExecute();
  Rib::VumCommit::doCommit();
  // Interfaces are flagged only after the area's own commit, since the flag makes them send their
  // membership below this area.
  updateAreaInitialized();
}

// Raises the initialized flag on interface reactors that belong to this area, which makes them
// attach through configureAreaParams(). A reactor whose flag is already up ignores the call, so
// running this again is harmless.
void Area::updateAreaInitialized() {
  KORVEL_TRACE(8, kZelSignature << "updateAreaInitialized()");
  OspfConfigSm* sm = zelInstanceConfig_ ? zelInstanceConfig_->ospfConfigSm() : nullptr;
  auto cfg = sm ? sm->config() : nullptr;
  auto inst = zelInstanceConfig_ ? zelInstanceConfig_->instanceConfig() : nullptr;
  if (!cfg || !inst) return;
  for (auto it = cfg->intfConfigIteratorConst(); it; ++it) {
    L3::VrfName vrf = sm->intfToVrf(Brelt::IntfId(it.key()));
    auto reactor = sm->intfConfigReactor(it.key());
    // The area the reactor's own configuration names: a management or
    // internal interface follows a local one, whatever its entry here says.
    auto intf = reactor ? reactor->notifier() : nullptr;
    if (!intf || intf->areaId() != area() || !intf->areaIdPresent()) continue;
    if (zelInstanceConfig_->vrf() != vrf) continue;
    reactor->areaInitializedIs(true);
  }
}

void Area::handleDel() {
  ZelInstanceConfig* owner = zelInstanceConfig_;
  KORVEL_TRACE(8, kZelSignature << "handleDel() for instance "
                      << (owner ? owner->instance() : 0) << " area " << area());
  auto inst = owner ? owner->instanceConfig() : nullptr;
  // Without an entity area() would give the default address, and the deletion below would be
  // addressed to that area instead.
  if (!inst || !notifier()) return;
  L3::VrfName const& vrf = owner->vrf();
  // An unreachable engine gets neither the interface detachments nor the area's deletion.
  if (!vrfEngineReachable(owner->ospfConfigSm(), vrf)) {
    KORVEL_TRACE(7, "Skipping instance " << owner->instance() << " vrf " << vrf << " not ready");
    return;
  }
  // Interfaces attached here leave first; when the instance goes, its
  // deletion has already detached them.
  if (OspfConfigSm* sm = owner->ospfConfigSm()) {
    if (auto cfg = sm->config()) {
      for (auto it = cfg->intfConfigIteratorConst(); it; ++it) {
        auto reactor = sm->intfConfigReactor(it.key());
        // Only the VRF is compared here, because handleAreaGone() itself ignores an interface
        // whose standing attachment is to a different area.
        if (reactor && sm->intfToVrf(Brelt::IntfId(it.key())) == vrf) reactor->handleAreaGone(area());
      }
    }
  }
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Area"), vumPath());
  op->deletionIs(true);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// Settings.

void Area::zelSendSetting(ZelSettingRow const& row) {
  auto cfg = notifier();
  traceSetting(row, kZelSignature, std::string(), cfg.ptr());
  if (!cfg) return;
  sendSetting(row, *cfg, vumPath());
}

void Area::handleNssaTranslateAlways() {
  auto cfg = notifier();
  KORVEL_TRACE(8, kZelSignature << "handleNssaTranslateAlways() translate= "
                      << (cfg && cfg->nssaTranslateAlways() ? 1 : 0));
  if (!cfg) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name("NssaTranslateAlways"), vumPath());
  op->doSetFlag(11, cfg->nssaTranslateAlways(), false);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Area::handleNssaOnly() {
  auto cfg = notifier();
  KORVEL_TRACE(8, kZelSignature << "handleNssaOnly() p-bit  "
                      << (cfg && cfg->nssaOnly() ? 1 : 0));
  if (!cfg) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name("NssaOnly"), vumPath());
  op->doSetFlag(13, cfg->nssaOnly(), false);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Area::handleNssaDefInfoOrigin() {
  KORVEL_TRACE(8, kZelSignature << "handleNssaDefInfoOrigin()");
  auto cfg = notifier();
  if (!cfg) return;
  // The four values travel in one operation, so a change to one of them resends the others with
  // it.
  auto op = Rib::VumOp::VumOpIs(Zel::Name("NssaDefInfoOrigin"), vumPath());
  op->doSetU32(14, cfg->nssaDefInfoOrigin(), 0);
  op->doSetU32(15, cfg->nssaDefInfoMetric(), 1);
  op->doSetU32(16, cfg->nssaDefInfoMetricType(), 2);
  op->doSetFlag(17, cfg->nssaDefInfoNssaOnly(), false);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// Types 4 and 5 exist only on the configuration side and are sent as 2 and 3 plus extra state.
// Type 4 with default metric 20 goes out as type 2, metric 20, flag 18 false and a default
// summary-filter range; type 5 with the same metric goes out as type 3, metric 20 and flag 18
// true. Type 1 stays 1 and gets metric 10.
void Area::handleAreaType() {
  KORVEL_TRACE(8, kZelSignature << "handleAreaType()");
  auto cfg = notifier();
  if (!cfg) return;
  U32 type = cfg->areaType();
  U32 engineType = type == 4 ? 2 : type == 5 ? 3 : type;
  auto areaType = Rib::VumOp::VumOpIs(Zel::Name("AreaType"), vumPath());
  areaType->doSetU32(2, engineType, 1);
  areaType->doExecute();
  auto metric = Rib::VumOp::VumOpIs(Zel::Name("DefaultMetric"), vumPath());
  KORVEL_TRACE(8, "Area type: " << type << " default " << (cfg->originateDefaultSummary() ? 1 : 0) << " metric "
                                << cfg->defaultMetric());
  // The test mixes both numberings on purpose: engineType 2 covers configured types 2 and 4, while
  // type 5 is tested by its configured number because a plain type 3 also maps to 3 but takes the
  // fixed 10.
  if (type == 5 || engineType == 2) metric->doSetU32(12, cfg->defaultMetric(), 0);
  else metric->doSetU32(12, 10, 10);
  metric->doSetFlag(18, type == 5, false);
  // This call commits by itself, which also covers the area type operation executed above. The
  // metric operation is executed afterwards and needs the final commit.
  setStubNoSummary(type == 4);
  metric->doExecute();
  Rib::VumCommit::doCommit();
}

// Prefix lists and network statements.

void Area::doAddDelNetwork(U32 tag, Brelt::Prefix prefix, bool restrict, bool add, bool exact, U32 cost) {
  // Sends one prefix entry to the list that tag selects, but does not commit; callers do that. For
  // a removal only tag and prefix shape the operation, while restrict, exact and cost go unused in
  // it.
  U32 id = zelInstanceConfig_ ? zelInstanceConfig_->instance() : 0;
  KORVEL_TRACE(8, kZelSignature << "doAddDelNetwork(U32, Brelt::Prefix, bool, bool, bool, U32)"
                      << " for instance " << id << " area " << area() << " network " << prefix << " add "
                      << (add ? 1 : 0) << " restrict " << (restrict ? 1 : 0) << " tag " << tag);
  // The area path is kept and shared, so pushing the prefix onto it directly would corrupt later
  // operations on the area.
  auto path = vumPath()->copy();
  path->doPushPrefix(tag, prefix);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Network"), path);
  if (!add) {
    op->deletionIs(true);
  } else {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    op->valueIs(list);
    if (exact) list->doPushPrefix(1, 2, prefix); else list->doPushPrefixMask(1, 2, prefix);
    list->doPushFlag(4, restrict);
    KORVEL_TRACE(8, kZelSignature << "doAddDelNetwork(U32, Brelt::Prefix, bool, bool, bool, U32)"
                        << "Pushing cost value: " << cost);
    list->doPushU32(8, cost);
  }
  op->doExecute();
}

#define KORVEL_AREA_TRACE_KEYED(sig, prefix)                                                               \
  KORVEL_TRACE(8, kZelSignature << sig " for instance "     \
                      << (zelInstanceConfig_ ? zelInstanceConfig_->instance() : 0) << " area " << area()  \
                      << " network " << prefix)

// Whether the prefix is added comes from the caller, not from a lookup in the area's entity,
// because these network statements belong to the instance.
void Area::handleNetMatch(Brelt::Prefix prefix, bool add) {
  KORVEL_AREA_TRACE_KEYED("handleNetMatch(Brelt::Prefix, bool)", prefix);
  doAddDelNetwork(pathTagAreaNetwork, prefix, false, add, true, 0);
  Rib::VumCommit::doCommit();
}

// Serves additions, changes and removals alike: the entity's present state decides, so a prefix no
// longer listed turns into a deletion.
void Area::handleNetworkList(Brelt::Prefix const& prefix) {
  KORVEL_AREA_TRACE_KEYED("handleNetworkList(const Brelt::Prefix&)", prefix);
  auto cfg = notifier();
  if (!cfg) return;
  auto e = cfg->networkList(prefix);
  doAddDelNetwork(pathTagAreaNetworkList, prefix, e.restrict, cfg->networkListHas(prefix), false, e.cost);
  Rib::VumCommit::doCommit();
}

void Area::handleSummaryFilter(Brelt::Prefix const& prefix) {
  KORVEL_AREA_TRACE_KEYED("handleSummaryFilter(const Brelt::Prefix&)", prefix);
  auto cfg = notifier();
  if (!cfg) return;
  // A totally stubby area falls back to its own range (restrict false) when
  // the configured entry for the default range goes; deleting it would leave
  // the area without one until the area type is next handled.
  bool add = cfg->summaryFilterHas(prefix) || (prefix == defaultRange() && cfg->areaType() == 4);
  doAddDelNetwork(pathTagAreaSummaryFilter, prefix, cfg->summaryFilter(prefix), add, false, 0);
  Rib::VumCommit::doCommit();
}

void Area::handleNssaNetwork(Brelt::Prefix const& prefix) {
  KORVEL_AREA_TRACE_KEYED("handleNssaNetwork(const Brelt::Prefix&)", prefix);
  auto cfg = notifier();
  if (!cfg) return;
  doAddDelNetwork(pathTagAreaNssaNetwork, prefix, cfg->nssaNetwork(prefix), cfg->nssaNetworkHas(prefix), false, 0);
  Rib::VumCommit::doCommit();
}

// Builds its own operation instead of using doAddDelNetwork() because a stub entry carries a
// number under tag 3 and neither a restrict flag nor a cost.
void Area::handleStub(Brelt::Prefix const& prefix) {
  KORVEL_AREA_TRACE_KEYED("handleStub(const Brelt::Prefix&)", prefix);
  auto cfg = notifier();
  if (!cfg) return;
  auto path = vumPath()->copy();
  path->doPushPrefix(pathTagAreaStub, prefix);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Stub"), path);
  if (cfg->stubHas(prefix)) {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    op->valueIs(list);
    list->doPushPrefixMask(1, 2, prefix);
    list->doPushU32(3, cfg->stub(prefix));
  } else {
    op->deletionIs(true);
  }
  op->doExecute();
  Rib::VumCommit::doCommit();
}

#undef KORVEL_AREA_TRACE_KEYED

// Generates the overload without arguments, which pushes the entity's present keys one by one,
// each with its own commit. It withdraws nothing, so entries left from an earlier entity are the
// business of replaceLists().
#define KORVEL_AREA_REPLAY(Name, name, sig)                                                                     \
  void Area::handle##Name() {                                                                           \
    KORVEL_TRACE(8, kZelSignature << sig " for instance " \
                        << (zelInstanceConfig_ ? zelInstanceConfig_->instance() : 0) << " area " << area()); \
    auto cfg = notifier();                                                                              \
    if (!cfg) return;                                                                                   \
    for (auto k : cfg->name##Keys()) handle##Name(k);                                                   \
  }
KORVEL_AREA_REPLAY(NetworkList, networkList, "handleNetworkList()")
KORVEL_AREA_REPLAY(SummaryFilter, summaryFilter, "handleSummaryFilter()")
KORVEL_AREA_REPLAY(NssaNetwork, nssaNetwork, "handleNssaNetwork()")
KORVEL_AREA_REPLAY(Stub, stub, "handleStub()")
#undef KORVEL_AREA_REPLAY

namespace {
// The four prefix lists, in the order creation replays them.
struct AreaList {
  std::vector<Brelt::Prefix> (*keys)(AreaCfg const&);
  bool (*has)(AreaCfg const&, Brelt::Prefix const&);
  // The handler names are overloaded, and the type of the field picks the version: this one takes
  // a prefix, the next takes no argument. That is why the table names the same function twice per
  // row.
  void (Area::*entry)(Brelt::Prefix const&);
  void (Area::*replay)();
};
AreaList const kAreaLists[] = {
    {[](AreaCfg const& c) { return c.summaryFilterKeys(); },
     [](AreaCfg const& c, Brelt::Prefix const& k) { return c.summaryFilterHas(k); }, &Area::handleSummaryFilter,
     &Area::handleSummaryFilter},
    {[](AreaCfg const& c) { return c.networkListKeys(); },
     [](AreaCfg const& c, Brelt::Prefix const& k) { return c.networkListHas(k); }, &Area::handleNetworkList,
     &Area::handleNetworkList},
    {[](AreaCfg const& c) { return c.nssaNetworkKeys(); },
     [](AreaCfg const& c, Brelt::Prefix const& k) { return c.nssaNetworkHas(k); }, &Area::handleNssaNetwork,
     &Area::handleNssaNetwork},
    {[](AreaCfg const& c) { return c.stubKeys(); },
     [](AreaCfg const& c, Brelt::Prefix const& k) { return c.stubHas(k); }, &Area::handleStub, &Area::handleStub},
};
}  // namespace

// The engine holds the old entity's lists: entries only the old one had are
// withdrawn (through the keyed handlers, which read them as removed), then
// the new entity's lists are pushed as at creation.
void Area::replaceLists(Zel::Ptr<AreaCfg const> const& old) {
  auto cfg = notifier();
  for (AreaList const& l : kAreaLists) {
    // The mark is tested again before each list, so a retirement that happens while one list is
    // being sent stops the remaining ones.
    if (zelMarkedForDeletion() || !cfg) return;
    if (old)
      for (auto const& k : l.keys(*old))
        if (!l.has(*cfg, k)) (this->*l.entry)(k);
    (this->*l.replay)();
  }
}

void Area::setStubNoSummary(bool on) {
  KORVEL_TRACE(8, kZelSignature << "setStubNoSummary(bool)");
  Brelt::Prefix all = defaultRange();
  auto cfg = notifier();
  // A configured entry for the default range is the one the engine keeps,
  // whatever the area type: a totally stubby area sends it as configured (a
  // fresh start ends with it, its replay following the area type), and
  // the area type's own range (restrict false) only while none is configured.
  bool configured = cfg && cfg->summaryFilterHas(all);
  // Switching off with a configured entry sends nothing, because that entry must survive a change
  // of area type; without one, the range left by type 4 is deleted.
  if (on) doAddDelNetwork(pathTagAreaSummaryFilter, all, configured && cfg->summaryFilter(all), true, false, 0);
  else if (!configured) doAddDelNetwork(pathTagAreaSummaryFilter, all, false, false, false, 0);
  Rib::VumCommit::doCommit();
}


}  // namespace Korvel
