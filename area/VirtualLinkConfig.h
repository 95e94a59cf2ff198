// The per-virtual-link reactor: pushes the settings of one virtual link of
// an area on the link's engine path. The engine makes the link itself, so
// nothing is created or deleted here.
#pragma once
#include "area/AreaConfig.h"
#include "base/SettingRow.h"

namespace Korvel {

class OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig
    : public Routing::Ospf::VirtualLinkConfig::NotifieeConst {
  // Settings, their dispatch and replay: area/VirtualLinkConfig.zel.
#include "area/VirtualLinkConfig.reactor.h"

 public:
  ZelVirtualLinkConfig(Zel::Ptr<Zel::ActivityConfig> const& activity,
                       Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> const& config, ZelAreaConfig* owner);
  ~ZelVirtualLinkConfig() override;

  // The neighbour router id, 0.0.0.0 while nothing is watched.
  Brelt::IpAddr routerId() const;
  Brelt::IpAddr fwkKey() const { return routerId(); }
  ZelAreaConfig* zelAreaConfig() const { return zelAreaConfig_; }
  void zelAreaConfigIs(ZelAreaConfig* p) { zelAreaConfig_ = p; }

  void notifierIs(Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> const& p) override;
  void zelDoZombieReactors(bool mark) override;

  Rib::VumTagArray::Ptr vumPath() const;
  // The engine owns the link's existence: both do nothing.
  void handleNew() {}
  void handleDel() {}

 private:
  bool live() const { return !zelMarkedForDeletion() && notifier() && zelAreaConfig_; }
  ZelAreaConfig* zelAreaConfig_;
  // The link's engine path, kept until the area's path or the neighbour
  // router id change (config/KeptPath.h).
  mutable KeptPath<Zel::Ptr<Rib::VumTagArray>, Brelt::IpAddr> path_;
};

}  // namespace Korvel
