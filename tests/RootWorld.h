// A world for root tests: the thirteen inputs the start-up needs, a trace
// recorder, and a clean engine, root reference and trace levels per test.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rib/Engine.h"
#include "root/OspfNotifiee.h"
#include "root/Root.h"
#include "base/Trace.h"
#include "types/Entities.h"

namespace korveltest {

// Building a World mounts nothing: the inputs reach a root through mountAll or a test's own
// mutator calls, so a test can fill them beforehand.
struct World {
  Zel::Ptr<Routing::Ospf::Config> config = Routing::Ospf::Config::ConfigIs(Zel::Name("config"));
  Zel::Ptr<Ip::Config> ipConfig = Ip::Config::ConfigIs(Zel::Name("ipConfig"));
  Zel::Ptr<Ip::Status> ipStatus = Ip::Status::StatusIs(Zel::Name("ipStatus"));
  Zel::Ptr<Routing::Ospf::Status> status = Routing::Ospf::Status::StatusIs(Zel::Name("status"));
  Zel::Ptr<Routing::Config> routingConfig = Routing::Config::ConfigIs(L3::VrfName("default"));
  Zel::Ptr<Routing::Hardware::Status> routingHwStatus = Routing::Hardware::Status::StatusIs(Zel::Name("hw"));
  Zel::Ptr<Interface::IntfStatusIndexDir> allKernelIntfDir =
      Interface::IntfStatusIndexDir::IntfStatusIndexDirIs(Zel::Name("kernel"));
  Zel::Ptr<Ip::AllVrfStatusLocal> allVrfStatusLocal = Ip::AllVrfStatusLocal::AllVrfStatusLocalIs(Zel::Name("vrfs"));
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal> allVrfVumStatusLocal =
      Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs(Zel::Name("relays"));
  Zel::Ptr<Routing::VrfConfigDir> routingVrfConfigDir = Routing::VrfConfigDir::VrfConfigDirIs(Zel::Name("rvcd"));
  Zel::Ptr<TriskReady::VrfConfigDir> ribReadyVrfConfigDir = TriskReady::VrfConfigDir::VrfConfigDirIs(Zel::Name("rrc"));
  Zel::Ptr<Zel::Dir> ribReadyVrfStatusDir = Zel::Dir::DirIs(Zel::Name("rsd"));
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown = Routing::Ospf::Shutdown::ShutdownIs(Zel::Name("shutdown"));

  // An instance of the default VRF, so the tracker has one to build for.
  static Zel::Ptr<Routing::Ospf::InstanceConfig> instance(Routing::Ospf::Config& cfg, U32 id,
                                                          char const* vrf = "default") {
    // The VRF name is set before the instance joins cfg, so whatever reacts to the new entry finds
    // it already named.
    auto ic = Routing::Ospf::InstanceConfig::InstanceConfigIs(id);
    ic->vrfNameIs(L3::VrfName(vrf));
    cfg.instanceConfigIs(ic);
    return ic;
  }

  // Mounts every input; ribReadyVrfStatusDir goes last.
  void mountAll(Korvel::Root& r) const {
    r.configIs(config);
    r.ipConfigIs(ipConfig);
    r.ipStatusIs(ipStatus);
    r.statusIs(status);
    r.routingConfigIs(routingConfig);
    r.routingHwStatusIs(routingHwStatus);
    r.allKernelIntfDirIs(allKernelIntfDir);
    r.allVrfStatusLocalIs(allVrfStatusLocal);
    r.allVrfVumStatusLocalIs(allVrfVumStatusLocal);
    r.routingVrfConfigDirIs(routingVrfConfigDir);
    r.ribReadyVrfConfigDirIs(ribReadyVrfConfigDir);
    r.shutdownIs(shutdown);
    // Twelve mutators have run by now, so a start-up that waits for all thirteen inputs can begin
    // only on this call.
    r.ribReadyVrfStatusDirIs(ribReadyVrfStatusDir);
  }
};

// The engine, Korvel::ospfRoot and the facility's levels outlive a test, so SetUp and TearDown
// both put them in a known state.
class RootFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Rib::Engine::instance().reset();
    Korvel::ospfRoot = nullptr;
    facility()->allLevelsIs(true);
    // The sink captures this fixture, so it must be removed before the fixture dies; TearDown does
    // that with the id kept in sink_.
    sink_ = Zel::traceSinkAdd([this](Zel::TraceRecord const& r) {
      if (r.facility == "Korvel") traces.push_back(r);
    });
    // Made after the levels and the sink are in place, so traces from the root's own construction
    // are recorded too.
    root = Korvel::rootFactory(Zel::Name("root"));
  }
  void TearDown() override {
    // Both root references go while the sink is still installed, so traces written as the root is
    // released still land in a living vector.
    root = nullptr;
    Korvel::ospfRoot = nullptr;
    Zel::traceSinkDel(sink_);
    facility()->allLevelsIs(false);
    // A test may have pointed this global at a stream of its own, which must not stay reachable
    // afterwards.
    Zel::coverageStream_ = nullptr;
    // Reset last, so anything the teardown above sent to the engine is cleared as well.
    Rib::Engine::instance().reset();
  }
  static Zel::TraceFacility* facility() { return Korvel::_defaultTraceHandle().facility(); }

  // Texts of the records at a level, in order.
  std::vector<std::string> texts(int level) const {
    std::vector<std::string> out;
    for (auto const& r : traces)
      if (r.level == level) out.push_back(r.text);
    return out;
  }
  int count(std::string const& text) const {
    int n = 0;
    // Each comparison adds 0 or 1. The whole text must match, at whatever level; a record that
    // merely contains the text does not count.
    for (auto const& r : traces) n += r.text == text;
    return n;
  }
  std::vector<std::string> journal() const { return Rib::Engine::instance().lines(); }

  World world;
  Zel::Ptr<Korvel::Root> root;
  std::vector<Zel::TraceRecord> traces;

 private:
  int sink_ = 0;
};

}  // namespace korveltest
