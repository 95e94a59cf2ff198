// The LDP-IGP synchronisation reactor: the mode on the interface's own path,
// the engine interface it creates when nobody has, the reset and the
// deletion it leaves to an OSPF interface reactor that still holds it.
#include "IntfWorld.h"
#include "area/LdpIntfConfig.h"

namespace korveltest {

namespace {
std::string own(std::string const& dev) { return "[0x800 0x814=\"" + dev + "\"]"; }
std::string sync(std::string const& dev, U32 v) {
  return "exec mpls-ldp-igp-sync " + own(dev) + " set 23=" + std::to_string(v) + "/3";
}
std::string create(std::string const& dev) { return "exec Interface " + own(dev) + " list 1=\"" + dev + "\""; }
std::string remove(std::string const& dev) { return "exec Interface " + own(dev) + " delete"; }
std::string removed(std::string const& dev) { return "op-commit Interface " + own(dev); }
using Lines = std::vector<std::string>;
}  // namespace

class LdpIntfConfigTest : public IntfWorld {
 protected:
  Zel::Ptr<Ldp::LdpIntfConfig> ldp(std::string const& name, U32 igpSync) {
    auto e = Ldp::LdpIntfConfig::LdpIntfConfigIs(Zel::Name(name));
    e->igpSyncIs(igpSync);
    return e;
  }
  bool created(std::string const& intf) const { return sm->intfVumConfigured(Zel::String8(intf)); }
  void forget() { Rib::Engine::instance().reset(); }
};

TEST_F(LdpIntfConfigTest, WithoutOspfConfigurationTheReactorCreatesAndDeletesTheEngineInterface) {
  build();
  device("et1", "Ethernet1");
  forget();
  auto e = ldp("Ethernet1", 1);
  sm->ldpIntfConfigIs(e);
  EXPECT_EQ(journal(), (Lines{create("et1"), "commit", sync("et1", 1), "commit"}));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelLdpIntfConfig::handleMplsLdpIgpSync() for Ethernet1", 8));

  forget();
  e->igpSyncIs(2);
  EXPECT_EQ(journal(), (Lines{sync("et1", 2), "commit"}));

  // Handing in the entity already watched changes nothing; another entity
  // of the same name sends its mode again.
  forget();
  sm->ldpIntfConfigIs(e);
  EXPECT_TRUE(journal().empty());
  auto other = ldp("Ethernet1", 0);
  sm->ldpIntfConfigIs(other);
  EXPECT_EQ(journal(), (Lines{sync("et1", 0), "commit"}));
  forget();
  e->igpSyncIs(5);
  EXPECT_TRUE(journal().empty());

  forget();
  EXPECT_EQ(sm->ldpIntfConfigDel(Zel::Name("Ethernet1")), other);
  EXPECT_EQ(journal(), (Lines{sync("et1", 3), "commit", remove("et1"), removed("et1")}));
  EXPECT_FALSE(created("Ethernet1"));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelLdpIntfConfig::handleDel() for Ethernet1", 8));
  forget();
  other->igpSyncIs(1);
  EXPECT_TRUE(journal().empty());
}

TEST_F(LdpIntfConfigTest, AnInterfaceHeldByAnOspfInterfaceReactorIsNeitherCreatedAgainNorDeleted) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  ASSERT_TRUE(created("Ethernet1"));
  forget();
  sm->ldpIntfConfigIs(ldp("Ethernet1", 1));
  EXPECT_EQ(journal(), (Lines{sync("et1", 1), "commit"}));
  forget();
  sm->ldpIntfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_EQ(journal(), (Lines{sync("et1", 3), "commit"}));
  EXPECT_TRUE(created("Ethernet1"));
}

// The interface reactor's own deletion takes the engine interface and the
// mode with it; while the device is known both come back at once, as a
// fresh start without the OSPF configuration makes them.
TEST_F(LdpIntfConfigTest, TheInterfaceReactorsDeletionCreatesTheInterfaceAgainWithItsMode) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  auto e = ldp("Ethernet1", 1);
  sm->ldpIntfConfigIs(e);
  forget();
  config->intfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_EQ(journal(), (Lines{remove("et1"), removed("et1"), create("et1"), "commit", sync("et1", 1), "commit"}));
  EXPECT_TRUE(created("Ethernet1"));
  EXPECT_EQ(Rib::Engine::instance().stateLines(), (Lines{own("et1") + " 1=\"et1\" 23=1"}));
  forget();
  e->igpSyncIs(2);
  EXPECT_EQ(journal(), (Lines{sync("et1", 2), "commit"}));
  forget();
  sm->ldpIntfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_EQ(journal(), (Lines{sync("et1", 3), "commit", remove("et1"), removed("et1")}));
}

// The mode goes out as soon as the device is known, creating the interface;
// an OSPF interface reactor built then sends it again after creating it.
TEST_F(LdpIntfConfigTest, ADeviceThatBecomesKnownBringsTheMode) {
  build();
  auto e = ldp("Ethernet1", 1);
  sm->ldpIntfConfigIs(e);
  EXPECT_TRUE(journal().empty());
  device("et1", "Ethernet1");
  EXPECT_EQ(journal(), (Lines{create("et1"), "commit", sync("et1", 1), "commit"}));
  EXPECT_TRUE(created("Ethernet1"));
  forget();
  e->igpSyncIs(2);
  EXPECT_EQ(journal(), (Lines{sync("et1", 2), "commit"}));
}

// The device goes first: the interface only the synchronisation reactor
// holds leaves the engine on its device's path; the later removal of the
// LDP configuration has nothing left to send.
TEST_F(LdpIntfConfigTest, ADeviceThatGoesTakesTheInterfaceOutOfTheEngine) {
  build();
  device("et1", "Ethernet1");
  sm->ldpIntfConfigIs(ldp("Ethernet1", 1));
  forget();
  kernel->intfStatusDel(Zel::String8("et1"));
  ASSERT_EQ(deviceOf("Ethernet1"), "");
  EXPECT_EQ(journal(), (Lines{remove("et1"), removed("et1")}));
  EXPECT_FALSE(created("Ethernet1"));
  EXPECT_TRUE(Rib::Engine::instance().stateLines().empty());
  forget();
  sm->ldpIntfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_TRUE(journal().empty());

  forget();
  sm->ldpIntfConfigIs(ldp("Ethernet2", 1));
  sm->ldpIntfConfigDel(Zel::Name("Ethernet2"));
  EXPECT_TRUE(journal().empty());
}

TEST_F(LdpIntfConfigTest, ReleasingTheStateMachineResetsTheModeAndDeletesTheInterface) {
  build();
  device("et1", "Ethernet1");
  sm->ldpIntfConfigIs(ldp("Ethernet1", 1));
  forget();
  sm = nullptr;
  EXPECT_EQ(journal(), (Lines{sync("et1", 3), "commit", remove("et1"), removed("et1")}));
}

// The instance's watcher of its VRF's LDP configuration builds and retires
// the reactor as the list of LDP interfaces changes.
TEST_F(LdpIntfConfigTest, TheInstancesLdpListBuildsAndRetiresTheReactor) {
  instance(1, "default");
  auto coll = Ldp::LdpConfigColl::LdpConfigCollIs("ldp");
  auto vrfLdp = Ldp::Config::ConfigIs(L3::VrfName("default"));
  coll->configIs(vrfLdp);
  build();
  device("et1", "Ethernet1");
  sm->ldpConfigCollIs(coll);
  forget();
  vrfLdp->intfConfigCollIs(Zel::Name("Ethernet1"))->igpSyncIs(1);
  ASSERT_TRUE(sm->zelLdpIntfConfig(Zel::Name("Ethernet1")));
  EXPECT_EQ(journal(), (Lines{create("et1"), "commit", sync("et1", 0), "commit", sync("et1", 1), "commit"}));
  forget();
  vrfLdp->intfConfigCollDel(Zel::Name("Ethernet1"));
  EXPECT_FALSE(sm->zelLdpIntfConfig(Zel::Name("Ethernet1")));
  EXPECT_EQ(journal(), (Lines{sync("et1", 3), "commit", remove("et1"), removed("et1")}));
}

}  // namespace korveltest
