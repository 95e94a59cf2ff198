// A world for the instance reactor: the configuration state machine's world
// with the default VRF ready and routed, a hardware ECMP maximum, a root that
// carries the IP configuration, and helpers to read the journal in pieces.
#pragma once
#include "ConfigSmWorld.h"

namespace korveltest {

using Instance = Korvel::OspfConfigSm::ZelInstanceConfig;

class InstanceWorld : public ConfigSmWorld {
 protected:
  Zel::Ptr<Korvel::Root> root;
  Zel::Ptr<Ip::Config> ipConfig = Ip::Config::ConfigIs(Zel::Name("ipConfig"));

  void SetUp() override {
    ConfigSmWorld::SetUp();
    root = Korvel::rootFactory(Zel::Name("root"));
    root->ipConfigIs(ipConfig);
    Korvel::ospfRoot = root;
    routingConfig->routingIs(true);
    hwStatus->maxEcmpIs(16);
    readyConfig("default");
    readyStatus("default");
  }
  void TearDown() override {
    ConfigSmWorld::TearDown();
    root = nullptr;
  }

  Zel::Ptr<Instance> reactor(U32 id) const { return sm->instanceConfigReactor(id); }

  // The journal from here on: forgets what came before.
  void mark() { Rib::Engine::instance().reset(); traces.clear(); }
  std::vector<std::string> since() const { return journal(); }

  // Lines that name an operation, without the commits between them.
  std::vector<std::string> execs() const {
    std::vector<std::string> out;
    for (auto const& l : journal())
      if (l != "commit") out.push_back(l);
    return out;
  }

  void address(std::string const& intf, std::string const& addr, char const* vrf) {
    auto e = Ip::IpIntfConfig::IpIntfConfigIs(Brelt::IntfId(intf));
    e->addrIs(Brelt::IpAddr(addr));
    if (vrf) {
      auto v = Ip::IntfVrfConfig::IntfVrfConfigIs(Zel::Name(intf));
      v->vrfNameIs(L3::VrfName(vrf));
      e->vrfConfigIs(v);
    }
    ipConfig->ipIntfConfigIs(e);
  }

  // The level-8 signature trace of an instance handler.
  static std::string sig(std::string const& handler) {
    return "void Korvel::OspfConfigSm::ZelInstanceConfig::" + handler + "()";
  }
};

}  // namespace korveltest
