// The per-area reactor: creates its area in the engine, pushes the area's
// settings and prefix lists, places the instance's network statements into
// the area, keeps one reactor per virtual link, and deletes the area again.
#pragma once
#include "instance/InstanceConfig.h"

namespace Korvel {

class OspfConfigSm::ZelInstanceConfig::ZelAreaConfig : public Routing::Ospf::AreaConfig::NotifieeConst {
 public:
  class ZelVirtualLinkConfig;  // area/VirtualLinkConfig.h
  using VirtualLinkConfigIterator = Zel::HashMap<Brelt::IpAddr, Zel::Ptr<ZelVirtualLinkConfig>>::IteratorConst;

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

  // Settings, one operation each; the area type also sets the default metric.
  void handleExtMetricDefaultType();
  void handleRxInt();
  void handleInfTransDelay();
  void handlePriority();
  void handleHelloInterval();
  void handleRouterDeadInterval();
  void handlePollInterval();
  void handleAdvertiseSubnet();
  void handleNssaTranslateAlways();
  void handleNssaOnly();
  void handleNssaDefInfoOrigin();
  void handleAreaType();

  // Prefix lists and network statements.
  void doAddDelNetwork(U32 tag, Brelt::Prefix prefix, bool restrict, bool add, bool exact, U32 cost);
  void handleNetMatch(Brelt::Prefix prefix, bool add);
  void handleNetworkList(Brelt::Prefix const& prefix);
  void handleSummaryFilter(Brelt::Prefix const& prefix);
  void handleNssaNetwork(Brelt::Prefix const& prefix);
  void handleStub(Brelt::Prefix const& prefix);
  void handleNetworkList();
  void handleSummaryFilter();
  void handleNssaNetwork();
  void handleStub();
  void setStubNoSummary(bool on);

  // Virtual-link reactors, one per entry of the configuration's virtualLink
  // (area/VirtualLinkConfig.cpp).
  Zel::Ptr<ZelVirtualLinkConfig> newVirtualLinkConfig(Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> const& config);
  void virtualLinkConfigIs(Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> const& config);
  Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> virtualLinkConfigDel(Brelt::IpAddr id);
  Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> virtualLinkConfigDel(VirtualLinkConfigIterator const& it);
  void virtualLinkConfigDelAll();
  void virtualLinkConfigNotify(Brelt::IpAddr) {}
  Zel::Ptr<Routing::Ospf::VirtualLinkConfig const> virtualLinkConfig(Brelt::IpAddr id) const;
  Zel::Ptr<ZelVirtualLinkConfig> virtualLinkConfigReactor(Brelt::IpAddr id) const { return virtualLinkConfig_.at(id); }
  size_t virtualLinkConfigCount() const { return virtualLinkConfig_.size(); }
  void zel_handleVirtualLinkConfig(ZelVirtualLinkConfig* reactor);
  void handleVirtualLinkConfigSync();

  void onAreaType() override;
  void onOriginateDefaultSummary() override;
  void onNssaDefInfoOrigin() override;
  void onNssaDefInfoMetric() override;
  void onNssaDefInfoMetricType() override;
  void onNssaDefInfoNssaOnly() override;
  void onExtMetricDefaultType() override;
  void onRxInt() override;
  void onInfTransDelay() override;
  void onPriority() override;
  void onHelloInterval() override;
  void onRouterDeadInterval() override;
  void onPollInterval() override;
  void onAdvertiseSubnet() override;
  void onDefaultMetric() override;
  void onNssaTranslateAlways() override;
  void onNssaOnly() override;
  void onStub(Brelt::Prefix prefix) override;
  void onSummaryFilter(Brelt::Prefix prefix) override;
  void onNetworkList(Brelt::Prefix prefix) override;
  void onNssaNetwork(Brelt::Prefix prefix) override;
  void onVirtualLink(Brelt::IpAddr id) override;
  void onVirtualLinkzelImmediate() override;

 private:
  void replaySettings();
  void replaceLists(Zel::Ptr<Routing::Ospf::AreaConfig const> const& old);
  bool live() const { return !zelMarkedForDeletion() && notifier() && zelInstanceConfig_; }
  ZelInstanceConfig* zelInstanceConfig_;
  Zel::HashMap<Brelt::IpAddr, Zel::Ptr<ZelVirtualLinkConfig>> virtualLinkConfig_;
  // The area's engine path, kept until the instance's VRF, the instance or
  // the area change (config/KeptPath.h).
  mutable KeptPath<std::string, U32, Brelt::IpAddr> path_;
};

}  // namespace Korvel

#include "area/VirtualLinkConfig.h"
