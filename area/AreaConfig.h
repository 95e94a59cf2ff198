// The per-area reactor: creates its area in the engine, pushes the area's
// settings and prefix lists, places the instance's network statements into
// the area, keeps one reactor per virtual link, and deletes the area again.
#pragma once
#include "base/SettingRow.h"
#include "instance/InstanceConfig.h"

namespace Korvel {

class OspfConfigSm::ZelInstanceConfig::ZelAreaConfig : public Routing::Ospf::AreaConfig::NotifieeConst {
  // Settings, handlers, their dispatch and replay, and the virtual-link
  // reactors: area/AreaConfig.zel.
#include "area/AreaConfig.reactor.h"

 public:
  ZelAreaConfig(Zel::Ptr<Zel::ActivityConfig> const& activity,
                Zel::Ptr<Routing::Ospf::AreaConfig const> const& areaConfig, ZelInstanceConfig* instanceConfig);
  ~ZelAreaConfig() override;

  Brelt::IpAddr area() const;
  Brelt::IpAddr fwkKey() const { return area(); }
  ZelInstanceConfig* zelInstanceConfig() const { return zelInstanceConfig_; }
  void zelInstanceConfigIs(ZelInstanceConfig* p) { zelInstanceConfig_ = p; }

  void hasNotificationActiveIs(bool on) override;
  void notifierIs(Zel::Ptr<Routing::Ospf::AreaConfig const> const& p) override;
  void zelDoZombieReactors(bool mark) override;

  Rib::VumTagArray::Ptr vumPath() const;
  void handleNew();
  void handleDel();
  void updateAreaInitialized();

  // Prefix lists and network statements.
  void doAddDelNetwork(U32 tag, Brelt::Prefix prefix, bool restrict, bool add, bool exact, U32 cost);
  void handleNetMatch(Brelt::Prefix prefix, bool add);
  void setStubNoSummary(bool on);

 private:
  void replaceLists(Zel::Ptr<Routing::Ospf::AreaConfig const> const& old);
  bool live() const { return !zelMarkedForDeletion() && notifier() && zelInstanceConfig_; }
  ZelInstanceConfig* zelInstanceConfig_;
  // The area's engine path, kept until the instance's VRF, the instance or
  // the area change (config/KeptPath.h).
  mutable KeptPath<std::string, U32, Brelt::IpAddr> path_;
};

}  // namespace Korvel

#include "area/VirtualLinkConfig.h"
