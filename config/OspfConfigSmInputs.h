// The twelve entities the configuration state machine is built from, as one
// value: the root hands them to the factory and keeps a state machine whose
// inputs compare equal to the ones it is given.
#pragma once
#include "types/Entities.h"

namespace Korvel {

class OspfConfigSm;

struct OspfConfigSmInputs {
  Zel::Ptr<Routing::Ospf::Status> status;
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown;
  Zel::Ptr<Routing::Ospf::Config const> config;
  Zel::Ptr<Ip::Status const> ipStatus;
  Zel::Ptr<Routing::Config const> routingConfig;
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir;
  Zel::Ptr<TriskReady::VrfConfigDir> ribReadyVrfConfigDir;
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir;
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir;
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal;

  // Calls f(name, type name, member) for each input, in the order above,
  // which is the order of the factory's arguments by name.
  template <class F>
  static void forEachInput(F&& f) {
    using I = OspfConfigSmInputs;
    f("status", "Routing::Ospf::Status", &I::status);
    f("shutdown", "Routing::Ospf::Shutdown", &I::shutdown);
    f("config", "Routing::Ospf::Config", &I::config);
    f("ipStatus", "Ip::Status", &I::ipStatus);
    f("routingConfig", "Routing::Config", &I::routingConfig);
    f("routingHwStatus", "Routing::Hardware::Status", &I::routingHwStatus);
    f("routingVrfConfigDir", "Routing::VrfConfigDir", &I::routingVrfConfigDir);
    f("ribReadyVrfConfigDir", "TriskReady::VrfConfigDir", &I::ribReadyVrfConfigDir);
    f("ribReadyVrfStatusDir", "Zel::Dir", &I::ribReadyVrfStatusDir);
    f("allKernelIntfDir", "Interface::IntfStatusIndexDir", &I::allKernelIntfDir);
    f("allVrfStatusLocal", "Ip::AllVrfStatusLocal", &I::allVrfStatusLocal);
    f("allVrfVumStatusLocal", "Ip::AllVrfVumRelayStatusLocal", &I::allVrfVumStatusLocal);
  }

  // The very same entities, input by input.
  bool operator==(OspfConfigSmInputs const& o) const;
  bool operator!=(OspfConfigSmInputs const& o) const { return !(*this == o); }
};

// What a state machine follows now: for routingVrfConfigDir the directory it
// holds, for the others the entity its reactor for that input follows (null
// without one).
OspfConfigSmInputs inputsOf(OspfConfigSm const& sm);

}  // namespace Korvel
