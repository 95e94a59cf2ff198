#include "area/VirtualLinkConfig.h"
#include "base/PathTags.h"
#include "base/SettingRow.h"
#include "base/Trace.h"

namespace Korvel {

using Link = OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig;
using LinkCfg = Routing::Ospf::VirtualLinkConfig;

namespace {

// The link's settings, one operation with one value each. The value tags
// are those of the virtual-link path; the area and interface paths number
// the same settings differently.
using Row = SettingRow<LinkCfg>;
using V = std::vector<U32>;
constexpr auto U = Row::U32Value;
constexpr auto F = Row::FlagValue;

enum LinkSettingId { kHelloInterval, kRouterDeadInterval, kPollInterval, kAdvertiseSubnet, kRxInt, kTransDelay,
                     kPriority };

Row const kLinkSettings[] = {
    {"handleHelloInterval", "HelloInterval", U, {5}, {10}, [](LinkCfg const& c) { return V{c.helloInterval()}; }, Row::Signature},
    {"handleRouterDeadInterval", "RouterDeadInterval", U, {6}, {40}, [](LinkCfg const& c) { return V{c.routerDeadInterval()}; }, Row::Signature},
    {"handlePollInterval", "PollInterval", U, {7}, {120}, [](LinkCfg const& c) { return V{c.pollInterval()}; }, Row::Signature},
    {"handleAdvertiseSubnet", "AdvertiseSubnet", F, {8}, {0}, [](LinkCfg const& c) { return V{c.advertiseSubnet()}; }, Row::Signature},
    {"handleRxInt", "RxInt", U, {9}, {5}, [](LinkCfg const& c) { return V{c.rxInt()}; }, Row::Signature},
    {"handleTransDelay", "TransDelay", U, {10}, {1}, [](LinkCfg const& c) { return V{c.transDelay()}; }, Row::Signature},
    {"handlePriority", "Priority", U, {11}, {1}, [](LinkCfg const& c) { return V{c.priority()}; }, Row::Signature},
};

void sendLinkSetting(Link const& link, LinkSettingId id) {
  Row const& s = kLinkSettings[id];
  auto cfg = link.notifier();
  traceSetting(s, "void Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig::", std::string(),
               cfg.ptr());
  // Without a link or an area there is no path to send on.
  if (!cfg || !link.zelAreaConfig()) return;
  sendSetting(s, *cfg, link.vumPath());
}

}  // namespace

Link::ZelVirtualLinkConfig(Zel::Ptr<Zel::ActivityConfig> const& activity, Zel::Ptr<LinkCfg const> const& config,
                           ZelAreaConfig* owner)
    : zelAreaConfig_(owner) {
  zelFwkActivityIs(activity);
  NotifieeConst::notifierIs(config);
  if (config) {
    handleNew();
    replaySettings();
  }
  isRegisteredNotifieeIs(true);
}

Link::~ZelVirtualLinkConfig() { zelDoZombieReactors(true); }

Brelt::IpAddr Link::routerId() const { return notifier() ? notifier()->routerId() : Brelt::IpAddr(); }

void Link::replaySettings() {
  using H = void (Link::*)();
  static H const order[] = {&Link::handleHelloInterval, &Link::handleRouterDeadInterval, &Link::handlePollInterval,
                            &Link::handleAdvertiseSubnet, &Link::handleRxInt,            &Link::handleTransDelay,
                            &Link::handlePriority};
  for (H h : order) {
    if (zelMarkedForDeletion()) return;
    (this->*h)();
  }
}

void Link::notifierIs(Zel::Ptr<LinkCfg const> const& p) {
  if (p == notifier()) return;
  NotifieeConst::notifierIs(p);
  if (p) replaySettings();
  isRegisteredNotifieeIs(true);
}

void Link::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (zelAreaConfig_) zelAreaConfig_->zel_handleVirtualLinkConfig(this);
  zelMarkedForDeletionIs(mark);
}

Rib::VumTagArray::Ptr Link::vumPath() const {
  auto p = zelAreaConfig_->vumPath();
  p->doPushIpAddr(pathTagVirtualLink, routerId());
  return p;
}

void Link::handleHelloInterval() { sendLinkSetting(*this, kHelloInterval); }
void Link::handleRouterDeadInterval() { sendLinkSetting(*this, kRouterDeadInterval); }
void Link::handlePollInterval() { sendLinkSetting(*this, kPollInterval); }
void Link::handleAdvertiseSubnet() { sendLinkSetting(*this, kAdvertiseSubnet); }
void Link::handleRxInt() { sendLinkSetting(*this, kRxInt); }
void Link::handleTransDelay() { sendLinkSetting(*this, kTransDelay); }
void Link::handlePriority() { sendLinkSetting(*this, kPriority); }

void Link::onHelloInterval() { if (live()) handleHelloInterval(); }
void Link::onRouterDeadInterval() { if (live()) handleRouterDeadInterval(); }
void Link::onPollInterval() { if (live()) handlePollInterval(); }
void Link::onAdvertiseSubnet() { if (live()) handleAdvertiseSubnet(); }
void Link::onRxInt() { if (live()) handleRxInt(); }
void Link::onTransDelay() { if (live()) handleTransDelay(); }
void Link::onPriority() { if (live()) handlePriority(); }

// The area's collection of link reactors, kept equal to the keys of its
// configuration's virtual links.

using Area = OspfConfigSm::ZelInstanceConfig::ZelAreaConfig;

Zel::Ptr<Link> Area::newVirtualLinkConfig(Zel::Ptr<LinkCfg const> const& config) {
  Zel::Ptr<Link> r = new Link(zelFwkActivity(), config, this);
  r->hasNotificationActiveIs(true);
  virtualLinkConfig_.insert(config->routerId(), r);
  return r;
}

void Area::virtualLinkConfigIs(Zel::Ptr<LinkCfg const> const& config) {
  if (!config)
    Zel::throwRangeException(
        "null _virtualLinkConfig parameter to mutator for "
        "Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::virtualLinkConfig not allowed\"");
  Zel::Ptr<Link> r = virtualLinkConfig_.at(config->routerId());
  if (r && r->notifier() == config) return;
  if (r) r->notifierIs(config);
  else r = newVirtualLinkConfig(config);
  r->zelDoZombieReactors(zelMarkedForDeletion());
}

Zel::Ptr<LinkCfg const> Area::virtualLinkConfigDel(Brelt::IpAddr id) {
  Zel::Ptr<Link> r = virtualLinkConfig_.erase(id);
  if (!r) return nullptr;
  auto followed = r->notifier();
  r->zelDoZombieReactors(true);
  r->zelAreaConfigIs(nullptr);
  r->hasNotificationActiveIs(false);
  return followed;
}

Zel::Ptr<LinkCfg const> Area::virtualLinkConfigDel(VirtualLinkConfigIterator const& it) {
  return it ? virtualLinkConfigDel(it.key()) : nullptr;
}

void Area::virtualLinkConfigDelAll() {
  for (auto it = virtualLinkConfig_.iterator(); it; ++it) virtualLinkConfigDel(it);
}

Zel::Ptr<LinkCfg const> Area::virtualLinkConfig(Brelt::IpAddr id) const {
  auto r = virtualLinkConfig_.at(id);
  return r ? r->notifier() : nullptr;
}

void Area::zel_handleVirtualLinkConfig(Link* reactor) {
  if (reactor) reactor->handleDel();
}

void Area::handleVirtualLinkConfigSync() {
  auto cfg = notifier();
  if (!cfg) return;
  for (auto it = cfg->virtualLinkIteratorConst(); it; ++it) virtualLinkConfigIs(it.value());
  for (auto it = virtualLinkConfig_.iterator(); it; ++it)
    if (!cfg->virtualLink(it.key())) virtualLinkConfigDel(it.key());
}

void Area::onVirtualLink(Brelt::IpAddr id) {
  auto cfg = notifier();
  if (!cfg) return;
  if (auto entry = cfg->virtualLink(id)) virtualLinkConfigIs(entry);
  else virtualLinkConfigDel(id);
}

void Area::onVirtualLinkzelImmediate() { handleVirtualLinkConfigSync(); }

}  // namespace Korvel
