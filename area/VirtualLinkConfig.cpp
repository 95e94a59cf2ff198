/*
 * Sends a virtual link's settings on a path made of its area's path and the neighbour router id.
 * Construction and re-pointing bind the configuration first and then replay the settings, because
 * both values and path are read through the notifier. Retiring silences the reactor and tells the
 * owning area.
 */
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
  // A repeated mark ends here, so the destructor does not call the area again for a link already
  // retired.
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  // The area is called before the mark changes, so during that call the link still shows its
  // previous state.
  if (zelAreaConfig_) zelAreaConfig_->zel_handleVirtualLinkConfig(this);
  zelMarkedForDeletionIs(mark);
}

// Kept, and shared with the operations sent on it.
Rib::VumTagArray::Ptr Link::vumPath() const {
  auto area = zelAreaConfig_->vumPath();
  Brelt::IpAddr id = routerId();
  return path_.path(
      [&] {
        // The area's path is shared, so the link's element is pushed onto a copy; pushing onto the
        // original would alter the area's own path.
        auto p = area->copy();
        p->doPushIpAddr(pathTagVirtualLink, id);
        return p;
      },
      area, id);
}

void Link::zelSendSetting(ZelSettingRow const& row) {
  auto cfg = notifier();
  traceSetting(row, kZelSignature, std::string(), cfg.ptr());
  // Without a link or an area there is no path to send on.
  if (!cfg || !zelAreaConfig()) return;
  sendSetting(row, *cfg, vumPath());
}

}  // namespace Korvel
