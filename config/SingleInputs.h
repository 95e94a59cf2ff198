// The reactors on the state machine's single inputs that are not directories
// of a subsystem of their own: OSPF status and shutdown, IP status, and the
// two routing entities, which are only held.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelStatus : public SmReactor<Routing::Ospf::Status::Notifiee> {
 public:
  ZelStatus(Zel::Ptr<Routing::Ospf::Status> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Routing::Ospf::Status const> const& e) override;
  void onInstanceStatus(U32 instance) override;
  void onInstanceStatuszelImmediate() override {}
};

class OspfConfigSm::ZelShutdown : public SmReactor<Routing::Ospf::Shutdown::Notifiee> {
 public:
  ZelShutdown(Zel::Ptr<Routing::Ospf::Shutdown> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Routing::Ospf::Shutdown const> const& e) override;
  void onInstanceShutdown(U32 instance) override;
  void onInstanceShutdownzelImmediate() override {}
};

class OspfConfigSm::ZelIpStatus : public SmReactor<Ip::Status::NotifieeConst> {
 public:
  ZelIpStatus(Zel::Ptr<Ip::Status const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Ip::Status const> const& e) override;
  void onIpIntfStatus(Brelt::IntfId id) override;
  void onIpIntfStatuszelImmediate() override;
};

class OspfConfigSm::ZelRoutingConfig : public SmReactor<Routing::Config::NotifieeConst> {
 public:
  ZelRoutingConfig(Zel::Ptr<Routing::Config const> const& e, OspfConfigSm* owner);
};

class OspfConfigSm::ZelRoutingHwStatus : public SmReactor<Routing::Hardware::Status::NotifieeConst> {
 public:
  ZelRoutingHwStatus(Zel::Ptr<Routing::Hardware::Status const> const& e, OspfConfigSm* owner);
};

}  // namespace Korvel
