// Which OSPF interface configuration is active, and the interface reactor
// that follows the choice.
#include "IntfWorld.h"
#include "intf/IntfNames.h"

namespace korveltest {
namespace {

class IntfActivationTest : public IntfWorld {};

TEST_F(IntfActivationTest, AConfiguredInterfaceIsActiveWhereItsVrfEngineIsReachable) {
  struct Case {
    char const* what;
    int ip;  // 0: no IP interface status, 1: without L3 status, 2: in VRF red
    int relay;  // 0: none, 1: enabled, 2: disabled
    bool active;
    char const* vrf;
  };
  std::vector<Case> cases{
      {"no IP status", 0, 0, true, "default"},
      {"no L3 status", 1, 0, true, "default"},
      {"red, relay enabled", 2, 1, true, "red"},
      {"red, relay disabled", 2, 2, false, "red"},
      {"red, no relay", 2, 0, false, "red"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    config->intfConfigDelAll();
    ipStatus->ipIntfStatusDelAll();
    relays->vrfDelAll();
    kernel->intfStatusDelAll();
    auto cfg = intfCfg("Ethernet1");
    device("et1", "Ethernet1");
    if (c.ip) ipIntf("Ethernet1", "red", c.ip == 2);
    if (c.relay) relay("red", c.relay == 1);
    build();
    EXPECT_EQ(active("Ethernet1") == cfg, c.active);
    EXPECT_EQ(bool(active("Ethernet1")), c.active);
    EXPECT_EQ(sm->intfConfig(Zel::Name("Ethernet1")) == cfg, c.active);
    EXPECT_EQ(vrfOf("Ethernet1"), c.vrf);
    sm = nullptr;
  }
}

TEST_F(IntfActivationTest, ManagementAndInternalInterfacesGetALocalConfigurationWithOspfOff) {
  auto own = intfCfg("Management1");
  device("ma1", "Management1");
  device("in1", "Internal1");
  ipIntf("Internal1", "blue");
  relay("blue", false);
  build();
  auto first = active("Management1");
  ASSERT_TRUE(first);
  EXPECT_NE(first, own);
  EXPECT_FALSE(first->enable());
  EXPECT_EQ(vrfOf("Management1"), "");  // only an IP interface status records a VRF for it
  EXPECT_FALSE(vrfRecorded("Management1"));
  EXPECT_FALSE(active("Internal1"));
  EXPECT_EQ(vrfOf("Internal1"), "blue");

  // Every decision builds it anew, so the same reactor is re-pointed.
  auto reactor = sm->zelIntfConfig(Zel::Name("Management1"));
  sm->handleIntf(Zel::Name("Management1"));
  auto second = active("Management1");
  EXPECT_NE(second, first);
  EXPECT_EQ(sm->zelIntfConfig(Zel::Name("Management1")), reactor);
  EXPECT_EQ(reactor->notifier(), second);

  // Its VRF is the L3 status's, even empty: not turned into "default".
  ipIntf("Management1", "", false);
  EXPECT_TRUE(vrfRecorded("Management1"));
  EXPECT_EQ(vrfOf("Management1"), "");
  EXPECT_TRUE(active("Management1"));
}

TEST_F(IntfActivationTest, AnUnchangedConfigurationIsNotTouchedAndARemovedOneIsWithdrawn) {
  auto cfg = intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  auto reactor = sm->zelIntfConfig(Zel::Name("Ethernet1"));
  ASSERT_TRUE(reactor);
  traces.clear();
  sm->handleIntf(Zel::Name("Ethernet1"));
  EXPECT_EQ(sm->zelIntfConfig(Zel::Name("Ethernet1")), reactor);
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::handleIntf(Zel::Name) for Ethernet1", decision("Ethernet1", "et1")}));

  // A new entity under the same name re-points the reactor.
  auto again = intfCfg("Ethernet1");
  EXPECT_EQ(sm->zelIntfConfig(Zel::Name("Ethernet1")), reactor);
  EXPECT_EQ(reactor->notifier(), again);

  // Telling only that the whole collection changed decides nothing.
  traces.clear();
  config->intfConfigDelAll();
  EXPECT_EQ(active("Ethernet1"), again);
  EXPECT_FALSE(traced(decision("Ethernet1", "et1")));

  intfCfg("Ethernet1");
  config->intfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_FALSE(sm->zelIntfConfig(Zel::Name("Ethernet1")));
  EXPECT_TRUE(reactor->zelMarkedForDeletion());
  EXPECT_EQ(reactor->ospfConfigSm(), nullptr);
}

TEST_F(IntfActivationTest, WithoutADeviceTheVrfIsRefreshedAndTheConfigurationWithdrawn) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "red");
  relay("red", true);
  build();
  ASSERT_TRUE(active("Ethernet1"));
  sm->intfToVrfDel(Brelt::IntfId("Ethernet1"));
  Rib::Engine::instance().reset();
  sm->doUpdateIntfActiveConfig(Zel::Name("Ethernet1"), Zel::String8());
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_FALSE(sm->zelIntfConfig(Zel::Name("Ethernet1")));
  // The refreshed VRF is where the retired reactor deletes the interface;
  // the reactor then forgets the record.
  ASSERT_FALSE(journal().empty());
  EXPECT_EQ(journal().front(), "exec Interface [" + vrfPrefix("red") + "0x800 0x814=\"et1\"] delete");
  EXPECT_FALSE(vrfRecorded("Ethernet1"));
}

// The sweep drops what has no configuration (loopbacks and management
// interfaces excepted) or no device in the kernel directory.
TEST_F(IntfActivationTest, TheSweepKeepsOnlyInterfacesWithAConfigurationAndADevice) {
  intfCfg("Ethernet1");
  intfCfg("Loopback0");
  device("et1", "Ethernet1");
  device("lo0", "Loopback0");
  device("ma1", "Management1");
  build();
  ASSERT_TRUE(active("Ethernet1"));
  ASSERT_TRUE(active("Loopback0"));
  ASSERT_TRUE(active("Management1"));
  // Changes the state machine does not hear of.
  sm->hasNotificationActiveIs(false);
  config->intfConfigDel(Zel::Name("Ethernet1"));
  config->intfConfigDel(Zel::Name("Loopback0"));
  kernel->intfStatusDel(Zel::String8("ma1"));
  sm->handleIntf();
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_TRUE(active("Loopback0"));
  EXPECT_FALSE(active("Management1"));
}

TEST_F(IntfActivationTest, NameTestsAreByteExactAtTheStart) {
  struct Case {
    char const* name;
    bool loopback;
    bool management;
  };
  std::vector<Case> cases{{"Loopback0", true, false},  {"loopback0", false, false}, {"MyLoopback", false, false},
                          {"Management1", false, true}, {"Internal1", false, true}, {"management1", false, false},
                          {"Ethernet1", false, false}};
  for (auto const& c : cases) {
    EXPECT_EQ(Korvel::isLoopbackInterface(Zel::Name(c.name)), c.loopback) << c.name;
    EXPECT_EQ(Korvel::isManagementOrInternalInterface(Zel::Name(c.name)), c.management) << c.name;
  }
}

TEST_F(IntfActivationTest, MutatorsRefuseNullAndDeletersOfAbsentNamesDoNothing) {
  build();
  auto text = [](auto const& f) {
    try {
      f();
    } catch (std::exception const& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(text([&] { sm->activeConfigIs(nullptr); }),
            "null _activeConfig parameter to mutator for Korvel::OspfConfigSm::activeConfig not allowed\"");
  EXPECT_EQ(text([&] { sm->intfConfigIs(nullptr); }),
            "null _intfConfig parameter to mutator for Korvel::OspfConfigSm::intfConfig not allowed\"");
  EXPECT_EQ(text([&] { sm->ldpIntfConfigIs(nullptr); }),
            "null _ldpIntfConfig parameter to mutator for Korvel::OspfConfigSm::ldpIntfConfig not allowed\"");
  traces.clear();
  EXPECT_FALSE(sm->activeConfigDel(Zel::Name("Ethernet1")));
  EXPECT_FALSE(sm->ldpIntfConfigDel(Zel::Name("Ethernet1")));
  EXPECT_TRUE(traces.empty());
}

}  // namespace
}  // namespace korveltest
