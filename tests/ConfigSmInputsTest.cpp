// The state machine's inputs as one value: what a state machine reports it
// follows, and that every input takes part in the comparison the root's keep
// rule makes.
#include <map>
#include "ConfigSmWorld.h"
#include "IntfWorld.h"
#include "config/OspfConfigSmInputs.h"

using korveltest::ConfigSmWorld;
using Korvel::OspfConfigSm;
using Korvel::OspfConfigSmInputs;

namespace {

class ConfigSmInputsTest : public ConfigSmWorld {
 protected:
  OspfConfigSmInputs given() const {
    return {status, shutdown, config, ipStatus, routingConfig, hwStatus, routingVrfs, rrc, rsd, kernel, vrfs, relays};
  }
};

TEST_F(ConfigSmInputsTest, AStateMachineReportsTheInputsItFollows) {
  build();
  EXPECT_TRUE(Korvel::inputsOf(*sm) == given());
  // A re-pointed input is what the state machine follows from then on.
  auto hw2 = Routing::Hardware::Status::StatusIs("hw2");
  sm->routingHwStatusIs(hw2);
  OspfConfigSmInputs now = given();
  now.routingHwStatus = hw2;
  EXPECT_TRUE(Korvel::inputsOf(*sm) == now);
  EXPECT_TRUE(Korvel::inputsOf(*sm) != given());
}

TEST_F(ConfigSmInputsTest, EachInputAloneMakesTwoValuesDiffer) {
  std::vector<std::string> names;
  OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto member) {
    SCOPED_TRACE(name);
    names.push_back(name);
    OspfConfigSmInputs other = given();
    EXPECT_TRUE(other == given());
    other.*member = nullptr;
    EXPECT_FALSE(other == given());
    EXPECT_TRUE(other != given());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"status", "shutdown", "config", "ipStatus", "routingConfig",
                                             "routingHwStatus", "routingVrfConfigDir", "ribReadyVrfConfigDir",
                                             "ribReadyVrfStatusDir", "allKernelIntfDir", "allVrfStatusLocal",
                                             "allVrfVumStatusLocal"}));
}

// The agent's tools can build a state machine with any input missing, and
// the C++ interface can drop any input later. Whatever is missing, the state
// machine is built, follows the others, and takes every change of them.
using korveltest::IntfWorld;

class ConfigSmAbsentInputTest : public IntfWorld {
 protected:
  // Instances in a VRF of its own and in the default VRF, an interface of
  // each, both VRFs ready.
  void SetUp() override {
    IntfWorld::SetUp();
    routingConfig->routingIs(true);
    instance(1, "default")->enableIs(true);
    instance(2, "red")->enableIs(true);
    auto rv = Routing::Config::ConfigIs(L3::VrfName("red"));
    rv->routingIs(true);
    routingVrfs->vrfConfigIs(rv);
    auto v = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName("red"));
    v->stateIs(1);
    vrfs->vrfIs(v);
    relay("red", true);
    for (char const* vrf : {"default", "red"}) {
      readyConfig(vrf);
      readyStatus(vrf);
    }
    intfCfg("Ethernet1")->enableIs(true);
    intfCfg("Ethernet2")->enableIs(true);
    device("et1", "Ethernet1");
    device("et2", "Ethernet2");
    ipIntf("Ethernet1", "default");
    ipIntf("Ethernet2", "red");
  }

  // A change of every kind, each undone, and the readiness operations the
  // agent's tools invoke by name.
  void drive() {
    for (char const* vrf : {"default", "red", "blue"}) {
      sm->isRibReadyInitialized(Zel::Name(vrf));
      sm->doSetOspfConfigRibReady(Zel::Name(vrf));
      sm->handleRibReadyVrfConfig(Zel::Name(vrf));
      sm->handleRibReadyVrfStatus(Zel::Name(vrf));
    }
    sm->handleRibReadyVrfConfig();
    sm->handleRibReadyVrfStatus();
    rrc->vrfConfig(Zel::Name("red"))->initializedIs(false);
    rrc->vrfConfig(Zel::Name("red"))->initializedIs(true);
    readyConfig("blue");
    readyStatus("blue");
    instance(3, "blue")->enableIs(true);
    relay("blue", true);
    config->instanceConfigDel(3);
    relays->vrfDel(L3::VrfName("blue"));
    rsd->entityRefDel(Zel::Name("blue"));
    rrc->vrfConfigDel(Zel::Name("blue"));
    relays->vrf(L3::VrfName("red"))->enabledIs(false);
    relays->vrf(L3::VrfName("red"))->enabledIs(true);
    routingConfig->routingIs(false);
    routingConfig->routingIs(true);
    hwStatus->maxEcmpIs(8);
    hwStatus->maxEcmpIs(0);
    status->instanceStatusIs(1);
    status->instanceStatusDel(1);
    intfCfg("Ethernet3")->enableIs(true);
    device("et3", "Ethernet3");
    ipIntf("Ethernet3", "default");
    kernel->intfStatusDel(Zel::String8("et3"));
    ipStatus->ipIntfStatusDel(Brelt::IntfId("Ethernet3"));
    config->intfConfigDel(Zel::Name("Ethernet3"));
    auto red = vrfs->vrf(L3::VrfName("red"));
    vrfs->vrfDel(L3::VrfName("red"));
    vrfs->vrfIs(red);
  }

  Korvel::OspfConfigSmInputs all() const {
    return {status, shutdown, config, ipStatus, routingConfig, hwStatus, routingVrfs, rrc, rsd, kernel, vrfs, relays};
  }
};

TEST_F(ConfigSmAbsentInputTest, AStateMachineBuiltWithoutAnyOneInputTakesEveryChange) {
  OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto member) {
    SCOPED_TRACE(name);
    OspfConfigSmInputs inputs = all();
    inputs.*member = nullptr;
    ASSERT_NO_THROW(sm = OspfConfigSm::OspfConfigSmIs(inputs));
    EXPECT_TRUE(sm->initialized());
    drive();
    sm = nullptr;
  });
}

// Without a readiness directory the sweeps have nothing to walk: they say so
// and the readiness test fails for want of a readiness configuration.
TEST_F(ConfigSmAbsentInputTest, ASweepWithoutItsDirectoryTracesAndDoesNothing) {
  OspfConfigSmInputs inputs = all();
  inputs.ribReadyVrfConfigDir = nullptr;
  inputs.ribReadyVrfStatusDir = nullptr;
  sm = OspfConfigSm::OspfConfigSmIs(inputs);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::handleRibReadyVrfConfig() without a readiness configuration directory",
                     0));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::handleRibReadyVrfStatus() without a readiness status directory", 0));
  EXPECT_FALSE(sm->isRibReadyInitialized(Zel::Name("default")));
  EXPECT_FALSE(sm->instanceConfigReactor(1)->localEnable());
  EXPECT_FALSE(record("default")->configured());
}

// Taken away after construction, an input is followed no more: the state
// machine reports it gone, and still takes the changes of the others to
// the engine and the readiness records: a new default-VRF instance is
// created unless the configuration was dropped, and a new VRF's readiness
// is answered unless one of the two readiness directories was.
TEST_F(ConfigSmAbsentInputTest, EveryInputDroppedAfterConstructionLeavesAWorkingStateMachine) {
  using Sm = OspfConfigSm;
  std::map<std::string, void (*)(Sm&)> const drops = {
      {"status", [](Sm& s) { s.statusDel(); }},
      {"shutdown", [](Sm& s) { s.shutdownDel(); }},
      {"config", [](Sm& s) { s.configDel(); }},
      {"ipStatus", [](Sm& s) { s.ipStatusDel(); }},
      {"routingConfig", [](Sm& s) { s.routingConfigDel(); }},
      {"routingHwStatus", [](Sm& s) { s.routingHwStatusDel(); }},
      {"ribReadyVrfConfigDir", [](Sm& s) { s.ribReadyVrfConfigDirDel(); }},
      {"ribReadyVrfStatusDir", [](Sm& s) { s.ribReadyVrfStatusDirDel(); }},
      {"allKernelIntfDir", [](Sm& s) { s.allKernelIntfDirDel(); }},
      {"allVrfStatusLocal", [](Sm& s) { s.allVrfStatusLocalDel(); }},
      {"allVrfVumStatusLocal", [](Sm& s) { s.allVrfVumStatusLocalDel(); }},
  };
  size_t dropped = 0;
  OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto member) {
    auto drop = drops.find(name);
    // The VRF configuration directory is held, not followed by a reactor.
    if (drop == drops.end()) return;
    SCOPED_TRACE(name);
    ++dropped;
    build();
    drop->second(*sm);
    OspfConfigSmInputs without = all();
    without.*member = nullptr;
    EXPECT_TRUE(Korvel::inputsOf(*sm) == without);
    drive();
    sm->handleInitialized();
    takeOps();
    instance(4, "default");
    bool const created = !takeOps().empty();
    EXPECT_EQ(created, std::string(name) != "config");
    record("green")->configPendingIs(true);
    readyConfig("green");
    readyStatus("green");
    bool const readinessKept = std::string(name) != "ribReadyVrfConfigDir" && std::string(name) != "ribReadyVrfStatusDir";
    EXPECT_EQ(!record("green")->configPending(), readinessKept);
    config->instanceConfigDel(4);
    rrc->vrfConfigDel(Zel::Name("green"));
    rsd->entityRefDel(Zel::Name("green"));
    sm = nullptr;
  });
  EXPECT_EQ(dropped, drops.size());
}

}  // namespace
