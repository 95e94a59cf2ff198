// The per-instance reactor: creates its OSPF instance in the engine, pushes
// every instance setting, enables it, follows its areas and network
// statements, and deletes it again.
#pragma once
#include "base/FiledVrf.h"
#include "base/SettingRow.h"
#include "base/VrfEngine.h"
#include "config/OspfConfigSm.h"
#include "rib/Vum.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

// Its vrf() is the VRF the instance lives in, for every engine operation of
// the reactor and of what hangs under it, until the instance is removed: the
// one it was filed under. The configuration's vrfName can be edited without
// a notification; the registry moves an instance to another VRF only by
// removing it and adding it again.
class OspfConfigSm::ZelInstanceConfig : public Routing::Ospf::InstanceConfig::NotifieeConst, public FiledVrfHolder {
  // Settings, handler declarations, their dispatch, the replay orders and the
  // handlers the agent's tools may run: instance/InstanceConfig.zel.
#include "instance/InstanceConfig.reactor.h"

 public:
  // Nested watchers (InstanceWatchers.h) and the network-statement record;
  // the area reactors (area/AreaConfig.h) are declared with their collection.
  class ZelInstanceStatus;
  class ZelInstanceShutdown;
  class ZelRoutingConfig;
  class ZelRoutingHwStatus;
  class ZelLdpConfig;
  class ZelDelayedEnable;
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
  void vumPathTrace() const;
  Rib::VumTagArray::Ptr vumPathBuilt() const;
  Rib::VumTagArray::Ptr vumOspfAggrPath() const;

  // Lifecycle.
  void handleNew();
  void handleDel();

  // Enabling.
  void handleLocalEnable();

  // Redistribution and summary addresses.
  void redistributeOspfAggregate(bool enable);
  void reconfigSummAddrForProto(Routing::Rib::RouteProto proto, bool del);
  void configOspfAggAddrForRedistProtos(Brelt::Prefix const& prefix, bool del);
  void configOspfAggAddrForProto(Brelt::Prefix const& prefix, Routing::Rib::RouteProto proto, bool del);
  void deleteOspfAggAddr(Brelt::Prefix const& prefix);
  Zel::String8 getSummAddrIntRmName(Brelt::Prefix const& prefix) const;
  void addSummAddrInternalRm(Brelt::Prefix const& prefix);
  void internalRouteMapSetTag(Brelt::Prefix const& prefix, U32 tag);
  void delSummAddrInternalRm(Brelt::Prefix const& prefix);

  // Default-information origination.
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
  Zel::HashMap<Brelt::IpAddr, Zel::Ptr<ZelAreaConfig>> const& areaConfigs() const { return areaConfig_; }
  // Adds the configured statements that name a newly created area.
  void addNetworkStatementsOf(Brelt::IpAddr id);
  void networkAreaIs(Brelt::Prefix const& prefix, Zel::Ptr<Routing::Ospf::AreaConfig const> const& area);
  Zel::Ptr<Routing::Ospf::AreaConfig const> networkAreaDel(Brelt::Prefix const& prefix);
  Zel::Ptr<Routing::Ospf::AreaConfig const> networkArea(Brelt::Prefix const& prefix) const;
  Zel::Ptr<ZelNetworkArea> newNetworkArea(Brelt::Prefix const& prefix,
                                          Zel::Ptr<Routing::Ospf::AreaConfig const> const& area);

 private:
  bool live() const { return !zelMarkedForDeletion(); }
  // Statements recorded under a removed area are forgotten with it, so that
  // the area coming back adds them again.
  void forgetNetworkStatementsOf(Brelt::IpAddr id);
  Zel::Ptr<Zel::ActivityConfig> zelFwkActivity_;
  Zel::Ptr<ZelInstanceStatus> instanceStatus_;
  Zel::Ptr<ZelInstanceShutdown> instanceShutdown_;
  Zel::Ptr<ZelRoutingConfig> routingConfig_;
  Zel::Ptr<ZelRoutingHwStatus> routingHwStatus_;
  Zel::Ptr<ZelLdpConfig> ldpConfig_;
  bool initialized_ = false;
  Zel::Ptr<ZelDelayedEnable> delayedEnable_;
  bool localEnable_ = false;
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

// Whether default-information origination keeps the default-route aggregate.
bool defInfoWantsAggregate(Routing::Ospf::InstanceConfig const& c);

}  // namespace Korvel

// The nested classes, complete for every user of the instance reactor.
#include "area/AreaConfig.h"
#include "instance/InstanceWatchers.h"
