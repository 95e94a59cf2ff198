// The per-instance reactor: creates its OSPF instance in the engine, pushes
// every instance setting, enables it, follows its areas and network
// statements, and deletes it again.
#pragma once
#include "config/OspfConfigSm.h"
#include "rib/Vum.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfConfigSm::ZelInstanceConfig : public Routing::Ospf::InstanceConfig::NotifieeConst {
 public:
  // Nested watchers (InstanceWatchers.h), area reactors (area/AreaConfig.h)
  // and the network-statement record.
  class ZelInstanceStatus;
  class ZelInstanceShutdown;
  class ZelRoutingConfig;
  class ZelRoutingHwStatus;
  class ZelLdpConfig;
  class ZelDelayedEnable;
  class ZelAreaConfig;
  class ZelNetworkArea;

  ZelInstanceConfig(Zel::Ptr<Zel::ActivityConfig> const& activity,
                    Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config, OspfConfigSm* ospfConfigSm);
  ~ZelInstanceConfig() override;
  Zel::TypeInfo const* fwkType() const override;

  // Framework hooks.
  void hasNotificationActiveIs(bool on) override;
  void notifierIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& p) override;
  void zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) override;
  void zelDoZombieReactors(bool mark) override;

  U32 instance() const;
  U32 fwkKey() const { return instance(); }
  Zel::Ptr<Routing::Ospf::InstanceConfig const> instanceConfig() const { return notifier(); }
  OspfConfigSm* ospfConfigSm() const { return ospfConfigSm_; }
  void ospfConfigSmIs(OspfConfigSm* sm) { ospfConfigSm_ = sm; }
  bool initialized() const { return initialized_; }
  void initializedIs(bool b) { initialized_ = b; }
  bool localEnable() const { return localEnable_; }
  void localEnableIs(bool b);

  // Engine paths: the instance, and the aggregation path of its VRF.
  Rib::VumTagArray::Ptr vumPath() const;
  // The instance path's traces, and the path without them, for a kept path
  // that starts with it.
  L3::VrfName vumPathVrf() const;
  void vumPathTrace(L3::VrfName const& vrf) const;
  Rib::VumTagArray::Ptr vumPathBuilt(L3::VrfName const& vrf) const;
  Rib::VumTagArray::Ptr vumOspfAggrPath() const;

  // Lifecycle.
  void handleNew();
  void handleDel();

  // Enabling and router id.
  void handleEnable();
  void handleRouterId();
  void handleLocalEnable();

  // Settings that travel as one operation each.
  void handleAsePref();
  void handleInterPref();
  void handleDefaultMetric();
  void handleRfc1583Compat();
  void handleInternalPref();
  void handleSpfThrottleTimerConfig();
  void handleLsaArrivalTimerConfig();
  void handleLsaThrottleTimerConfig();
  void handleOutDelayTimerConfig();
  void handleLls();
  void handleMaxLsa();
  void handleMaxLsaThreshold();
  void handleMaxLsaWarningOnly();
  void handleSimultaneousBringUp();
  void handleAdjacencyLogging();
  void handleMaxEcmp();
  void handleRefBw();
  void handlePointToPointRoutes();
  void handleFloodPacing();
  void handlePassiveByDefault();
  void handleBfdEnabledState();
  void handleDistListIn();
  void handleMaxMetricConfig();
  void handleGracefulRestart();
  void handleGrGracePeriod();
  void handleGrHelper();
  void handleGrHelperLooseLsaChk();
  void handleMplsLdpSync();
  void handleLsaRetransmissionThreshold();
  void handleAclConfigured();

  // Redistribution and summary addresses.
  void handleRedistributeConfig(Routing::Rib::RouteProto proto);
  void handleRedistributeConfig();
  void redistributeOspfAggregate(bool enable);
  void reconfigSummAddrForProto(Routing::Rib::RouteProto proto, bool del);
  void handleSummaryAddrConfig(Brelt::Prefix const& prefix);
  void handleSummaryAddrConfig();
  void configOspfAggAddrForRedistProtos(Brelt::Prefix const& prefix, bool del);
  void configOspfAggAddrForProto(Brelt::Prefix const& prefix, Routing::Rib::RouteProto proto, bool del);
  void deleteOspfAggAddr(Brelt::Prefix const& prefix);
  Zel::String8 getSummAddrIntRmName(Brelt::Prefix const& prefix) const;
  void addSummAddrInternalRm(Brelt::Prefix const& prefix);
  void internalRouteMapSetTag(Brelt::Prefix const& prefix, U32 tag);
  void delSummAddrInternalRm(Brelt::Prefix const& prefix);

  // Default-information origination.
  void handleDefInfoOrigin();
  void configureDefInfoAggr(bool add);

  // Watchers of the instance's status, shutdown, routing, hardware and LDP
  // entities and of the clock.
  Zel::Ptr<ZelInstanceStatus> instanceStatus() const { return instanceStatus_; }
  Zel::Ptr<ZelInstanceShutdown> instanceShutdown() const { return instanceShutdown_; }
  Zel::Ptr<ZelRoutingHwStatus> routingHwStatus() const { return routingHwStatus_; }
  Zel::Ptr<ZelLdpConfig> ldpConfig() const { return ldpConfig_; }
  Zel::Ptr<ZelDelayedEnable> delayedEnable() const { return delayedEnable_; }
  // The entities the watchers follow (null without a watcher).
  Zel::Ptr<Routing::Config const> routingConfig() const;
  Zel::Ptr<Routing::Ospf::InstanceStatus> instanceStatusEntity() const;
  Zel::Ptr<Routing::Ospf::InstanceShutdown> instanceShutdownEntity() const;
  Zel::Ptr<Ldp::Config const> ldpConfigEntity() const;
  void instanceStatusIs(Zel::Ptr<Routing::Ospf::InstanceStatus> const& e);
  void instanceShutdownIs(Zel::Ptr<Routing::Ospf::InstanceShutdown> const& e);
  void routingConfigIs(Zel::Ptr<Routing::Config const> const& e);
  void routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& e);
  void ldpConfigIs(Zel::Ptr<Ldp::Config const> const& e);
  void delayedEnableIs(Zel::Ptr<Zel::Clock const> const& e);
  void instanceStatusDel() { instanceStatusIs(nullptr); }
  void instanceShutdownDel() { instanceShutdownIs(nullptr); }
  void routingConfigDel() { routingConfigIs(nullptr); }
  void routingHwStatusDel() { routingHwStatusIs(nullptr); }
  void ldpConfigDel() { ldpConfigIs(nullptr); }
  void delayedEnableDel() { delayedEnableIs(nullptr); }
  void handleMaxLsaIgnoring();
  void handleRuxMonoTime();
  void handleRuxGraceTime();
  void handleHwMaxEcmp();
  void handleLdpIntfConfigColl(Zel::Name interface);
  void handleLdpIntfConfigColl();

  // Areas and network statements.
  Zel::Ptr<ZelAreaConfig> newAreaConfig(Zel::Ptr<Routing::Ospf::AreaConfig const> const& areaConfig);
  void areaConfigIs(Zel::Ptr<Routing::Ospf::AreaConfig const> const& areaConfig);
  Zel::Ptr<Routing::Ospf::AreaConfig const> areaConfigDel(Brelt::IpAddr id);
  // The configuration the area reactor of that id follows.
  Zel::Ptr<Routing::Ospf::AreaConfig const> areaConfig(Brelt::IpAddr id) const;
  Zel::Ptr<ZelAreaConfig> areaConfigReactor(Brelt::IpAddr id) const { return areaConfig_.at(id); }
  Zel::HashMap<Brelt::IpAddr, Zel::Ptr<ZelAreaConfig>> const& areaConfigs() const { return areaConfig_; }
  void zel_handleAreaConfig(ZelAreaConfig* reactor);
  void handleAreaConfigSync();
  // Adds the configured statements that name a newly created area.
  void addNetworkStatementsOf(Brelt::IpAddr id);
  void handleNetworkArea(Brelt::Prefix const& prefix);
  void handleNetworkArea();
  void networkAreaIs(Brelt::Prefix const& prefix, Zel::Ptr<Routing::Ospf::AreaConfig const> const& area);
  Zel::Ptr<Routing::Ospf::AreaConfig const> networkAreaDel(Brelt::Prefix const& prefix);
  Zel::Ptr<Routing::Ospf::AreaConfig const> networkArea(Brelt::Prefix const& prefix) const;
  Zel::Ptr<ZelNetworkArea> newNetworkArea(Brelt::Prefix const& prefix,
                                          Zel::Ptr<Routing::Ospf::AreaConfig const> const& area);

  // Callbacks of the followed configuration, in its attribute order.
  void onAsePref() override;
  void onInterPref() override;
  void onDefaultMetric() override;
  void onRfc1583Compat() override;
  void onEnable() override;
  void onInternalPref() override;
  void onSpfThrottleTimerConfig() override;
  void onLsaArrivalInt() override;
  void onLsaThrottleTimerConfig() override;
  void onLsaOutDelayTimerConfig() override;
  void onRouterId() override;
  void onLls() override;
  void onMaxLsa() override;
  void onMaxLsaThreshold() override;
  void onMaxLsaWarningOnly() override;
  void onSimultaneousBringUp() override;
  void onAdjacencyLogging() override;
  void onMaxEcmp() override;
  void onRefBw() override;
  void onPointToPointRoutes() override;
  void onFloodPacing() override;
  void onAreaConfig(Brelt::IpAddr id) override;
  void onAreaConfigzelImmediate() override;
  void onNetworkArea(Brelt::Prefix prefix) override;
  void onNetworkAreazelImmediate() override;
  void onRedistributeConfig(Routing::Rib::RouteProto proto) override;
  void onRedistributeConfigzelImmediate() override;
  void onPassiveByDefault() override;
  void onDefInfoOrigin() override;
  void onDefInfoOriginAlways() override;
  void onDefInfoMetric() override;
  void onDefInfoMetricType() override;
  void onDefInfoRouteMap() override;
  void onBfdEnabledState() override;
  void onDistListIn() override;
  void onSummaryAddrConfig(Brelt::Prefix prefix) override;
  void onSummaryAddrConfigzelImmediate() override;
  void onMaxMetricConfig() override;
  void onGracefulRestart() override;
  void onGrGracePeriod() override;
  void onGrHelper() override;
  void onGrHelperLooseLsaChk() override;
  void onMplsLdpSync() override;
  void onLsaRetransmissionThreshold() override;
  void onAclConfigured() override;

 private:
  Zel::Ptr<Zel::ActivityConfig> zelFwkActivity_;
  Zel::Ptr<ZelInstanceStatus> instanceStatus_;
  Zel::Ptr<ZelInstanceShutdown> instanceShutdown_;
  Zel::Ptr<ZelRoutingConfig> routingConfig_;
  Zel::Ptr<ZelRoutingHwStatus> routingHwStatus_;
  Zel::Ptr<ZelLdpConfig> ldpConfig_;
  bool initialized_ = false;
  Zel::Ptr<ZelDelayedEnable> delayedEnable_;
  bool localEnable_ = false;
  Zel::HashMap<Brelt::IpAddr, Zel::Ptr<ZelAreaConfig>> areaConfig_;
  Zel::HashMap<Brelt::Prefix, Zel::Ptr<ZelNetworkArea>> networkArea_;
  OspfConfigSm* ospfConfigSm_ = nullptr;
};

// The record of one network statement that reached an area reactor.
class OspfConfigSm::ZelInstanceConfig::ZelNetworkArea : public Zel::PtrInterface {
 public:
  ZelNetworkArea(Brelt::Prefix const& prefix, Zel::Ptr<Routing::Ospf::AreaConfig const> const& area)
      : prefix_(prefix), areaConfig_(area) {}
  Brelt::Prefix const& prefix() const { return prefix_; }
  Zel::Ptr<Routing::Ospf::AreaConfig const> const& areaConfig() const { return areaConfig_; }
  void areaConfigIs(Zel::Ptr<Routing::Ospf::AreaConfig const> const& a) { areaConfig_ = a; }

 private:
  Brelt::Prefix prefix_;
  Zel::Ptr<Routing::Ospf::AreaConfig const> areaConfig_;
};

// The instance reactor's type, for the agent's tools.
Zel::TypeInfo const* instanceConfigTypeInfo();

// Whether a VRF's engine can be reached: "default" always, another VRF while
// its relay status entry exists and is enabled.
bool vrfEngineReachable(OspfConfigSm const* sm, L3::VrfName const& vrf);

// Whether default-information origination keeps the default-route aggregate.
bool defInfoWantsAggregate(Routing::Ospf::InstanceConfig const& c);

}  // namespace Korvel

// The nested classes, complete for every user of the instance reactor.
#include "area/AreaConfig.h"
#include "instance/InstanceWatchers.h"
