// The per-instance reactor: one per instance whose VRF engine is reachable.
// Building it creates the instance in the engine, re-pointing it replays the
// instance's settings, retiring it deletes the instance.
#pragma once
#include <vector>
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelInstanceConfig : public Routing::Ospf::InstanceConfig::NotifieeConst {
 public:
  typedef void (ZelInstanceConfig::*Handler)();

  ZelInstanceConfig(Zel::Ptr<Zel::ActivityConfig> const& activity, InstanceConfigPtr const& config,
                    OspfConfigSm* owner);
  ~ZelInstanceConfig() override;

  OspfConfigSm* ospfConfigSm() const { return ospfConfigSm_; }
  void ospfConfigSmIs(OspfConfigSm* owner) { ospfConfigSm_ = owner; }
  U32 instance() const { return notifier() ? notifier()->instance() : 0; }
  U32 fwkKey() const { return instance(); }
  bool initialized() const { return initialized_; }
  void initializedIs(bool v) { initialized_ = v; }
  bool localEnable() const { return localEnable_; }

  void notifierIs(InstanceConfigPtr const& config) override;
  void zelDoZombieReactors(bool mark) override;
  Zel::Ptr<Rib::VumTagArray> vumPath() const;

  void handleNew();
  void handleDel();
  void handleEnable();

  // The watched entries handed over by the state machine.
  void instanceStatusIs(Zel::Ptr<Routing::Ospf::InstanceStatus> const& e) { instanceStatusEntity_ = e; }
  Zel::Ptr<Routing::Ospf::InstanceStatus> instanceStatus() const { return instanceStatusEntity_; }
  void instanceShutdownIs(Zel::Ptr<Routing::Ospf::InstanceShutdown> const& e) { instanceShutdownEntity_ = e; }
  Zel::Ptr<Routing::Ospf::InstanceShutdown> instanceShutdown() const { return instanceShutdownEntity_; }
  // The VRF's LDP configuration, from the LDP hand-over and from handleNew.
  void ldpConfigIs(Zel::Ptr<Ldp::Config const> const& e);
  Zel::Ptr<Ldp::Config const> ldpConfig() const { return ldpConfigEntity_; }
  void handleLdpIntfConfigColl();

 private:
  // The instance settings, one handler each, in the two orders in which
  // construction and re-pointing replay them.
  static std::vector<Handler> const& constructionHandlers();
  static std::vector<Handler> const& reboundHandlers();

  Zel::Ptr<Zel::ActivityConfig> zelFwkActivity_;
  // Held entities stand in for the nested watchers until those exist.
  Zel::Ptr<Routing::Ospf::InstanceStatus> instanceStatusEntity_;
  Zel::Ptr<Routing::Ospf::InstanceShutdown> instanceShutdownEntity_;
  Zel::Ptr<Ldp::Config const> ldpConfigEntity_;
  bool initialized_ = false;
  bool localEnable_ = false;
  OspfConfigSm* ospfConfigSm_;
};

enum : U32 {
  pathTagInstance = 0x801,
  valueTagInstanceId = 15,
};

}  // namespace Korvel
