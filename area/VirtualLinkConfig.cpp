#include "area/VirtualLinkConfig.h"
#include "base/PathTags.h"
#include "base/Trace.h"

namespace Korvel {

using Link = OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig;
using LinkCfg = Routing::Ospf::VirtualLinkConfig;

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
  p->doPushIpAddr(kPathTagVirtualLink, routerId());
  return p;
}

void Link::zelSendSetting(ZelSettingRow const& row) {
  auto cfg = notifier();
  traceSetting(row, kZelSignature, std::string(), cfg.ptr());
  // Without a link or an area there is no path to send on.
  if (!cfg || !zelAreaConfig()) return;
  sendSetting(row, *cfg, vumPath());
}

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
