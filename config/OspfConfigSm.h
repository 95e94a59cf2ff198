// The configuration state machine. (Being built out: this declares what the
// root relies on.)
#pragma once
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfConfigSm : public Zel::PtrInterface {
 public:
  static Zel::Ptr<OspfConfigSm> OspfConfigSmIs(
      Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Shutdown> const& shutdown,
      Zel::Ptr<Routing::Ospf::Config const> const& config, Zel::Ptr<Ip::Status const> const& ipStatus,
      Zel::Ptr<Routing::Config const> const& routingConfig,
      Zel::Ptr<Routing::Hardware::Status const> const& routingHwStatus,
      Zel::Ptr<Routing::VrfConfigDir const> const& routingVrfConfigDir,
      Zel::Ptr<TriskReady::VrfConfigDir> const& ribReadyVrfConfigDir,
      Zel::Ptr<Zel::Dir const> const& ribReadyVrfStatusDir,
      Zel::Ptr<Interface::IntfStatusIndexDir const> const& allKernelIntfDir,
      Zel::Ptr<Ip::AllVrfStatusLocal const> const& allVrfStatusLocal,
      Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal);

  virtual void hasNotificationActiveIs(bool on);
  virtual void zelDoZombieReactors(bool mark);

  // The entity each single-input reactor follows (null without a reactor),
  // and the directory held without one: what the root's keep rule compares.
  Zel::Ptr<Routing::Ospf::Status const> status() const;
  Zel::Ptr<Routing::Ospf::Shutdown const> shutdown() const;
  Zel::Ptr<Routing::Ospf::Config const> config() const;
  Zel::Ptr<Ip::Status const> ipStatus() const;
  Zel::Ptr<Routing::Config const> routingConfig() const;
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus() const;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir() const;
  Zel::Ptr<TriskReady::VrfConfigDir const> ribReadyVrfConfigDir() const;
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir() const;
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir() const;
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal() const;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal() const;

  // The LDP configuration collection, handed over by the root's start-up.
  void ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& coll);
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigColl() const;

  bool initialized() const;
};

}  // namespace Korvel
