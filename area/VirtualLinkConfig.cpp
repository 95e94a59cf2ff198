#include "area/VirtualLinkConfig.h"
#include "root/Trace.h"

namespace Korvel {

using Link = OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig;
using LinkCfg = Routing::Ospf::VirtualLinkConfig;

namespace {

constexpr U32 kPathTagVirtualLink = 0x80a;

// The link's settings, one operation with one value each. The value tags
// are those of the virtual-link path; the area and interface paths number
// the same settings differently.
struct LinkSetting {
  char const* handler;
  char const* operation;
  U32 tag;
  bool flag;
  U32 dflt;
  U32 (*value)(LinkCfg const&);
};

enum LinkSettingId { kHelloInterval, kRouterDeadInterval, kPollInterval, kAdvertiseSubnet, kRxInt, kTransDelay,
                     kPriority };

LinkSetting const kLinkSettings[] = {
    {"handleHelloInterval", "HelloInterval", 5, false, 10, [](LinkCfg const& c) { return c.helloInterval(); }},
    {"handleRouterDeadInterval", "RouterDeadInterval", 6, false, 40, [](LinkCfg const& c) { return c.routerDeadInterval(); }},
    {"handlePollInterval", "PollInterval", 7, false, 120, [](LinkCfg const& c) { return c.pollInterval(); }},
    {"handleAdvertiseSubnet", "AdvertiseSubnet", 8, true, false, [](LinkCfg const& c) { return U32(c.advertiseSubnet()); }},
    {"handleRxInt", "RxInt", 9, false, 5, [](LinkCfg const& c) { return c.rxInt(); }},
    {"handleTransDelay", "TransDelay", 10, false, 1, [](LinkCfg const& c) { return c.transDelay(); }},
    {"handlePriority", "Priority", 11, false, 1, [](LinkCfg const& c) { return c.priority(); }},
};

void sendLinkSetting(Link const& link, LinkSettingId id) {
  LinkSetting const& s = kLinkSettings[id];
  KORVEL_TRACE_AS(s.handler, 8,
                  "void Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig::" << s.handler
                                                                                                         << "()");
  auto cfg = link.notifier();
  // Without a link or an area there is no path to send on.
  if (!cfg || !link.zelAreaConfig()) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name(s.operation), link.vumPath());
  if (s.flag) op->doSetFlag(s.tag, s.value(*cfg) != 0, s.dflt != 0);
  else op->doSetU32(s.tag, s.value(*cfg), s.dflt);
  op->doExecute();
  Rib::VumCommit::doCommit();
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

// Kept, and shared with the operations sent on it.
Rib::VumTagArray::Ptr Link::vumPath() const {
  auto area = zelAreaConfig_->vumPath();
  Brelt::IpAddr id = routerId();
  return path_.path(
      [&] {
        auto p = area->copy();
        p->doPushIpAddr(kPathTagVirtualLink, id);
        return p;
      },
      area, id);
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
