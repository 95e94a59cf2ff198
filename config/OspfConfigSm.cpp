// Stand-in for the configuration state machine, only so that the root links
// and can be tested: it keeps its inputs so the keep rule's lookups answer,
// and does no engine work.
#include "config/OspfConfigSm.h"

namespace Korvel {

namespace {
class OspfConfigSmInputs : public OspfConfigSm {
 public:
  Zel::Ptr<Routing::Ospf::Status const> status;
  Zel::Ptr<Routing::Ospf::Shutdown const> shutdown;
  Zel::Ptr<Routing::Ospf::Config const> config;
  Zel::Ptr<Ip::Status const> ipStatus;
  Zel::Ptr<Routing::Config const> routingConfig;
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir;
  Zel::Ptr<TriskReady::VrfConfigDir const> ribReadyVrfConfigDir;
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir;
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir;
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal;
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigColl;
};
OspfConfigSmInputs const& in(OspfConfigSm const* sm) { return *static_cast<OspfConfigSmInputs const*>(sm); }
}  // namespace

Zel::Ptr<OspfConfigSm> OspfConfigSm::OspfConfigSmIs(
    Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Shutdown> const& shutdown,
    Zel::Ptr<Routing::Ospf::Config const> const& config, Zel::Ptr<Ip::Status const> const& ipStatus,
    Zel::Ptr<Routing::Config const> const& routingConfig,
    Zel::Ptr<Routing::Hardware::Status const> const& routingHwStatus,
    Zel::Ptr<Routing::VrfConfigDir const> const& routingVrfConfigDir,
    Zel::Ptr<TriskReady::VrfConfigDir> const& ribReadyVrfConfigDir, Zel::Ptr<Zel::Dir const> const& ribReadyVrfStatusDir,
    Zel::Ptr<Interface::IntfStatusIndexDir const> const& allKernelIntfDir,
    Zel::Ptr<Ip::AllVrfStatusLocal const> const& allVrfStatusLocal,
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal) {
  auto* sm = new OspfConfigSmInputs();
  sm->status = status;
  sm->shutdown = shutdown;
  sm->config = config;
  sm->ipStatus = ipStatus;
  sm->routingConfig = routingConfig;
  sm->routingHwStatus = routingHwStatus;
  sm->routingVrfConfigDir = routingVrfConfigDir;
  sm->ribReadyVrfConfigDir = ribReadyVrfConfigDir;
  sm->ribReadyVrfStatusDir = ribReadyVrfStatusDir;
  sm->allKernelIntfDir = allKernelIntfDir;
  sm->allVrfStatusLocal = allVrfStatusLocal;
  sm->allVrfVumStatusLocal = allVrfVumStatusLocal;
  return sm;
}

void OspfConfigSm::hasNotificationActiveIs(bool) {}
void OspfConfigSm::zelDoZombieReactors(bool mark) { zelMarkedForDeletionIs(mark); }

Zel::Ptr<Routing::Ospf::Status const> OspfConfigSm::status() const { return in(this).status; }
Zel::Ptr<Routing::Ospf::Shutdown const> OspfConfigSm::shutdown() const { return in(this).shutdown; }
Zel::Ptr<Routing::Ospf::Config const> OspfConfigSm::config() const { return in(this).config; }
Zel::Ptr<Ip::Status const> OspfConfigSm::ipStatus() const { return in(this).ipStatus; }
Zel::Ptr<Routing::Config const> OspfConfigSm::routingConfig() const { return in(this).routingConfig; }
Zel::Ptr<Routing::Hardware::Status const> OspfConfigSm::routingHwStatus() const { return in(this).routingHwStatus; }
Zel::Ptr<Routing::VrfConfigDir const> OspfConfigSm::routingVrfConfigDir() const { return in(this).routingVrfConfigDir; }
Zel::Ptr<TriskReady::VrfConfigDir const> OspfConfigSm::ribReadyVrfConfigDir() const {
  return in(this).ribReadyVrfConfigDir;
}
Zel::Ptr<Zel::Dir const> OspfConfigSm::ribReadyVrfStatusDir() const { return in(this).ribReadyVrfStatusDir; }
Zel::Ptr<Interface::IntfStatusIndexDir const> OspfConfigSm::allKernelIntfDir() const {
  return in(this).allKernelIntfDir;
}
Zel::Ptr<Ip::AllVrfStatusLocal const> OspfConfigSm::allVrfStatusLocal() const { return in(this).allVrfStatusLocal; }
Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> OspfConfigSm::allVrfVumStatusLocal() const {
  return in(this).allVrfVumStatusLocal;
}
void OspfConfigSm::ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& coll) {
  static_cast<OspfConfigSmInputs*>(this)->ldpConfigColl = coll;
}
Zel::Ptr<Ldp::LdpConfigColl const> OspfConfigSm::ldpConfigColl() const { return in(this).ldpConfigColl; }
bool OspfConfigSm::initialized() const { return true; }

}  // namespace Korvel
