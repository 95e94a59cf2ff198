// The interface reactor: the interface's creation in the engine, one
// operation per setting on its own path and under its area, re-pointing,
// and the deletion when the interface loses its active configuration.
#include "IntfWorld.h"
#include "area/LdpIntfConfig.h"

namespace korveltest {

namespace {
std::string own(std::string const& dev, std::string const& vrf = "default") {
  return "[" + vrfPrefix(vrf) + "0x800 0x814=\"" + dev + "\"]";
}
// For the default VRF only, as no VRF prefix is added.
std::string inArea(std::string const& dev, U32 inst, std::string const& area) {
  return "[0x800 0x801=" + std::to_string(inst) + " 0x803=" + area + " 0x805=\"" + dev + "\"]";
}
}  // namespace

class IntfConfigTest : public IntfWorld {
 protected:
  // The interface's engine lines (own path or under an area) with the
  // commits that follow them; the instance's own lines are left out.
  std::vector<std::string> intfOps() const {
    std::vector<std::string> out;
    // A plain "commit" names no path, so it can be assigned only by the line before it. This flag
    // remembers whether the last line that was not a commit belonged to the interface.
    bool kept = false;
    for (auto const& l : journal()) {
      // 0x803= also catches the area's attach line, which has no interface key.
      bool mine = l.find("0x814=") != std::string::npos || l.find("0x803=") != std::string::npos;
      bool commit = l == "commit" || l.rfind("op-commit ", 0) == 0;
      if (mine || (commit && kept)) out.push_back(l);
      // Commits leave the flag alone, so several in a row share the fate of the operation before
      // them. For a kept Cost line, its commit, an instance line and its commit, the first two are
      // returned.
      if (!commit) kept = mine;
    }
    return out;
  }
  // Traces are not cleared here, only what the engine recorded.
  void forget() { Rib::Engine::instance().reset(); }
};

TEST_F(IntfConfigTest, BuildingCreatesTheInterfaceThenSendsEverySettingOnItsOwnPath) {
  auto c = intfCfg("Ethernet1");
  c->costIs(7);
  c->helloIntervalIs(3);
  c->enableIs(true);
  c->bfdIntfStateIs(2);
  c->mtuIgnoreIs(true);
  device("et1", "Ethernet1");
  build();
  std::string p = own("et1");
  // The order is part of the check. Settings never touched are sent too, as 0 or false. The
  // passive mode (15) is missing because it is sent for an instance and this test has none.
  std::vector<std::string> expected = {
      "exec Interface " + p + " list 1=\"et1\"",         "exec Cost " + p + " set 4=7/10",
      "exec IntfType " + p + " set 5=0/1",               "exec RxInt " + p + " set 8=0/5",
      "exec TransDelay " + p + " set 9=0/1",             "exec Priority " + p + " set 10=0/1",
      "exec HelloInterval " + p + " set 11=3/10",        "exec RouterDeadInterval " + p + " set 12=0/40",
      "exec PollInterval " + p + " set 13=0/120",        "exec AdvertiseSubnet " + p + " set 14=false/false",
      "exec NoMulti " + p + " set 16=false/false",       "exec Enable " + p + " set 17=true/true",
      "exec StrictRouter " + p + " set 18=false/false",  "exec DemandCircuit " + p + " set 20=false/false",
      "exec bfd-state " + p + " set 21=2/0",             "exec mtu-ignore " + p + " set 22=true/false",
  };
  // Each operation has its own commit, so the 16 operations make 32 journal lines.
  std::vector<std::string> withCommits;
  for (auto const& l : expected) {
    withCommits.push_back(l);
    withCommits.push_back("commit");
  }
  EXPECT_EQ(journal(), withCommits);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::handleNew() Ethernet1", 8));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::handleMtuIgnore() for Ethernet1", 8));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::handleCost()", 8));

  forget();
  // Once the interface is built, a change sends just the setting concerned, not the whole list
  // again.
  c->routerDeadIntervalIs(120);
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec RouterDeadInterval " + p + " set 12=120/40", "commit"}));
}

// Only the instance of the interface's own VRF takes a passive mode, mapped
// for the engine; a removed entry sends 0.
TEST_F(IntfConfigTest, ThePassiveModeIsMappedAndSentOnlyForTheInstanceOfTheVrf) {
  struct Case {
    // Modes 1 and 2 become 4096 and 4097, while 3 and 0 pass unchanged. Each row differs from the
    // one before, so each is a real change.
    U32 mode;
    std::string sent;
  } cases[] = {{1, "4096"}, {2, "4097"}, {3, "3"}, {0, "0"}};
  instance(5, "default");
  auto c = intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  std::string p = own("et1");
  for (auto const& k : cases) {
    forget();
    c->passiveInstancesIs(5, k.mode);
    EXPECT_EQ(intfOps(), (std::vector<std::string>{"exec Passive " + p + " set 15=" + k.sent + "/0", "commit"}))
        << k.mode;
  }
  forget();
  // The entry still exists with mode 0 from the last row, and removing it sends 0 once more.
  c->passiveInstancesDel(5);
  EXPECT_EQ(intfOps(), (std::vector<std::string>{"exec Passive " + p + " set 15=0/0", "commit"}));
  forget();
  // Instance 7 is not the one of the default VRF, which is 5, so the entry must not reach the
  // engine.
  c->passiveInstancesIs(7, 1);
  EXPECT_TRUE(intfOps().empty());
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::handlePassiveInstances(U32) Ethernet1 "
                     "doesn't belong to instance 5 skipping",
                     8));
}

TEST_F(IntfConfigTest, AnInterfaceTheEngineAlreadyHasIsNotCreatedAgain) {
  device("et1", "Ethernet1");
  build();
  // Set before the configuration arrives, because the new reactor consults this record when
  // deciding whether to create the interface.
  sm->intfVumConfiguredIs(Zel::String8("Ethernet1"), true);
  forget();
  intfCfg("Ethernet1");
  ASSERT_TRUE(sm->zelIntfConfig(Zel::Name("Ethernet1")));
  auto ops = journal();
  ASSERT_FALSE(ops.empty());
  // With the creation left out, the first setting leads the journal.
  EXPECT_EQ(ops.front(), "exec Cost " + own("et1") + " set 4=0/10");
}

// Re-pointing keeps the engine interface and sends the new entity's
// settings, but not its passive modes.
TEST_F(IntfConfigTest, RePointingSendsTheSettingsOfTheNewEntityAgain) {
  // Gives the new entity's passive mode an instance it would apply to, so its absence below means
  // something.
  instance(1, "default");
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  forget();
  // Same name, but filled in before it enters the configuration, so its values can reach the
  // engine only through the re-pointing.
  auto other = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name("Ethernet1"));
  other->costIs(55);
  other->passiveInstancesIs(1, 1);
  config->intfConfigIs(other);
  auto ops = intfOps();
  // The 15 settings sent at creation, each with its commit. The create operation would have made
  // it 32.
  ASSERT_EQ(ops.size(), 30u);
  EXPECT_EQ(ops[0], "exec Cost " + own("et1") + " set 4=55/10");
  for (auto const& l : ops) {
    EXPECT_EQ(l.find("exec Interface "), std::string::npos) << l;
    EXPECT_EQ(l.find("exec Passive "), std::string::npos) << l;
  }
}

TEST_F(IntfConfigTest, RetirementDeletesTheInterfaceInItsVrfAndForgetsTheVrf) {
  relay("red", true);
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "red");
  build();
  // There is no instance in this test, so the interface's creation is the very first journal line
  // and the unfiltered journal can be used.
  ASSERT_EQ(journal().front(), "exec Interface " + own("et1", "red") + " list 1=\"et1\"");
  forget();
  config->intfConfigDel(Zel::Name("Ethernet1"));
  // A delete is followed by an op-commit that repeats the path, not by the plain commit of a
  // setting.
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec Interface " + own("et1", "red") + " delete",
                                                 "op-commit Interface " + own("et1", "red")}));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::handleDel() for Ethernet1", 8));
  // Both records must go. A stale VRF would misplace the interface next time, and a stale creation
  // record would suppress its creation.
  EXPECT_FALSE(vrfRecorded("Ethernet1"));
  EXPECT_FALSE(sm->intfVumConfigured(Zel::String8("Ethernet1")));
}

// With the relay gone the engine has lost the interface along with its VRF:
// nothing is sent, and the creation record goes so that the interface is
// created again once the relay is back.
TEST_F(IntfConfigTest, RetirementInAnUnreachableVrfSendsNothingAndTheInterfaceReturnsWithTheRelay) {
  // An active VRF keeps the interface configured when the relay drops, so its retirement happens
  // while the engine is out of reach.
  auto active = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName("red"));
  active->stateIs(1);
  vrfs->vrfIs(active);
  auto r = relay("red", true);
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "red");
  build();
  r->enabledIs(false);
  forget();
  config->intfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_FALSE(sm->zelIntfConfig(Zel::Name("Ethernet1")));
  EXPECT_TRUE(intfOps().empty());
  EXPECT_TRUE(traced("Skipping intf Ethernet1 vrf red not ready", 7));
  EXPECT_FALSE(vrfRecorded("Ethernet1"));
  // Cleared even though no delete was sent.
  EXPECT_FALSE(sm->intfVumConfigured(Zel::String8("Ethernet1")));
  r->enabledIs(true);
  forget();
  // The configuration was removed above, so the interface has to be configured again after the
  // relay returns.
  intfCfg("Ethernet1");
  ASSERT_TRUE(sm->zelIntfConfig(Zel::Name("Ethernet1")));
  auto ops = intfOps();
  ASSERT_FALSE(ops.empty());
  // Had the creation record survived, the first line would be a Cost operation on an interface the
  // engine no longer has.
  EXPECT_EQ(ops.front(), "exec Interface " + own("et1", "red") + " list 1=\"et1\"");
}

// An attached interface sends each setting twice, and its retirement takes
// the interface out before its area membership.
TEST_F(IntfConfigTest, AnAttachedInterfaceSendsEachSettingOnBothPaths) {
  auto inst = instance(1, "default");
  // Listed before build(), so the interface is already attached when the cost changes.
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  auto c = intfCfg("Ethernet1");
  c->areaIdIs(Brelt::IpAddr("0.0.0.0"));
  c->areaIdPresentIs(true);
  device("et1", "Ethernet1");
  build();
  forget();
  c->costIs(20);
  // The own path comes first and each path gets its own commit.
  EXPECT_EQ(intfOps(), (std::vector<std::string>{"exec Cost " + own("et1") + " set 4=20/10", "commit",
                                                 "exec Cost " + inArea("et1", 1, "0.0.0.0") + " set 4=20/10",
                                                 "commit"}));
  forget();
  config->intfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_EQ(intfOps(), (std::vector<std::string>{"exec Interface " + own("et1") + " delete",
                                                 "op-commit Interface " + own("et1"),
                                                 "exec \"Interface Area\" " + inArea("et1", 1, "0.0.0.0") + " delete",
                                                 "op-commit \"Interface Area\" " + inArea("et1", 1, "0.0.0.0")}));
}


// The LDP interface configuration of the interface's recorded VRF is handed
// over; an interface recorded without a VRF finds none.
TEST_F(IntfConfigTest, BuildingHandsTheLdpInterfaceConfigurationOfItsVrfOver) {
  struct Case {
    bool withL3;
    bool handed;
  } cases[] = {{true, true}, {false, false}};
  for (auto const& k : cases) {
    // Each round starts with an empty engine and fresh inputs, so nothing from the first case can
    // satisfy the second.
    Rib::Engine::instance().reset();
    auto ldp = Ldp::LdpConfigColl::LdpConfigCollIs("ldp");
    auto vrfLdp = Ldp::Config::ConfigIs(L3::VrfName("default"));
    vrfLdp->intfConfigCollIs(Zel::Name("Management1"));
    ldp->configIs(vrfLdp);
    config = Routing::Ospf::Config::ConfigIs(Zel::Name("config"));
    ipStatus = Ip::Status::StatusIs("ipStatus");
    kernel = Interface::IntfStatusIndexDir::IntfStatusIndexDirIs("kid");
    build();
    // Must come before the device, whose arrival completes the interface and builds the reactor
    // that hands the LDP configuration over.
    sm->ldpConfigCollIs(ldp);
    // Without an L3 status the IP entry names no VRF, so the lookup by VRF has nothing to match.
    ipIntf("Management1", "default", k.withL3);
    device("ma1", "Management1");
    // The reactor must exist in both cases, so a missing LDP reactor is not just a missing
    // interface. No OSPF configuration is added for Management1 here.
    ASSERT_TRUE(sm->zelIntfConfig(Zel::Name("Management1"))) << k.withL3;
    EXPECT_EQ(bool(sm->zelLdpIntfConfig(Zel::Name("Management1"))), k.handed) << k.withL3;
    // Drops the machine before the next round replaces the inputs it was built on.
    sm = nullptr;
  }
}

}  // namespace korveltest
