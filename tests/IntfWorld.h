// The configuration state machine's world with helpers for interfaces:
// kernel devices, IP interface statuses with their VRF, and OSPF interface
// configurations.
#pragma once
#include "area/IntfConfig.h"
#include "ConfigSmWorld.h"

namespace korveltest {

// The writers work before or after build(), while the readers go through sm and so need it built
// and not yet released.
class IntfWorld : public ConfigSmWorld {
 protected:
  Zel::Ptr<Interface::IntfStatus> device(std::string const& dev, std::string const& intf) {
    auto e = Interface::IntfStatus::IntfStatusIs(Zel::String8(dev));
    e->intfIdIs(Brelt::IntfId(intf));
    // The name is set before the entry joins the directory, so a state machine already built meets
    // the device with its interface.
    kernel->intfStatusIs(e);
    return e;
  }
  // An IP interface status; an empty `vrf` with `withL3` false has no L3 status.
  Zel::Ptr<L3::Intf::Status> ipIntf(std::string const& intf, std::string const& vrf, bool withL3 = true) {
    auto s = Ip::IpIntfStatus::IpIntfStatusIs(Brelt::IntfId(intf));
    Zel::Ptr<L3::Intf::Status> l3;
    // Without an L3 status `vrf` is ignored and the result is null.
    if (withL3) {
      l3 = L3::Intf::Status::StatusIs(Zel::Name(intf));
      l3->vrfIs(L3::VrfName(vrf));
      s->l3StatusIs(l3);
    }
    // Added last, with its VRF in place; a later vrfIs on the returned status is then a live
    // change.
    ipStatus->ipIntfStatusIs(s);
    return l3;
  }
  Zel::Ptr<Routing::Ospf::IntfConfig> intfCfg(std::string const& name) {
    auto c = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name(name));
    config->intfConfigIs(c);
    return c;
  }
  Zel::Ptr<Routing::Ospf::IntfConfig const> active(std::string const& name) const {
    return sm->activeConfig(Zel::Name(name));
  }
  std::string vrfOf(std::string const& intf) const { return sm->intfToVrf(Brelt::IntfId(intf)).stringValue(); }
  bool vrfRecorded(std::string const& intf) const { return sm->intfToVrfHas(Brelt::IntfId(intf)); }
  std::string deviceOf(std::string const& intf) const {
    return sm->intfToDevice(Brelt::IntfId(intf)).stringValue();
  }
  std::vector<std::string> interfaceLines() const {
    std::vector<std::string> out;
    for (auto const& l : journal())
      if (l.find("Interface") != std::string::npos || l == "commit") out.push_back(l);
    return out;
  }
  std::string decision(std::string const& intf, std::string const& dev) const {
    // With an empty `dev` the text still ends in the space after the interface name.
    return "void Korvel::OspfConfigSm::doUpdateIntfActiveConfig(Zel::Name, Zel::String) for " + intf + " " + dev;
  }
};

}  // namespace korveltest
