// Interfaces converge: after each sequence of changes to devices, IP
// statuses, relays, areas and interface configurations, the engine's
// committed state equals what a fresh start from the final inputs makes.
#include <functional>
#include "IntfWorld.h"
#include "area/LdpIntfConfig.h"

namespace korveltest {

namespace {
using Lines = std::vector<std::string>;

Lines withPrefix(Lines const& lines, std::string const& prefix) {
  Lines out;
  for (auto const& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}
}  // namespace

class IntfConvergenceTest : public IntfWorld {
 protected:
  Lines state() const { return Rib::Engine::instance().stateLines(); }
  // Journal lines since the last forget(); the committed state stays.
  void forget() {
    mark_ = journal().size();
    traces.clear();
  }
  Lines recent() const {
    Lines all = journal();
    return Lines(all.begin() + long(std::min(mark_, all.size())), all.end());
  }
  Lines recentInterfaceLines() const {
    Lines out;
    for (auto const& l : recent())
      if (l.find("Interface") != std::string::npos || l == "commit") out.push_back(l);
    return out;
  }
  size_t mark_ = 0;
  // The state the running machine made, then the state a new machine makes
  // from the same inputs; `handIn` repeats what the inputs cannot carry.
  void expectFreshStart(std::function<void()> const& handIn = {}) {
    Lines now = state();
    sm = nullptr;
    Rib::Engine::instance().reset();
    mark_ = 0;
    build();
    if (handIn) handIn();
    EXPECT_EQ(now, state());
  }
  Zel::Ptr<Routing::Ospf::IntfConfig> areaIntf(std::string const& name, std::string const& area, bool insert = true) {
    auto c = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name(name));
    c->areaIdIs(Brelt::IpAddr(area));
    c->areaIdPresentIs(true);
    c->strictRouterIs(true);
    if (insert) config->intfConfigIs(c);
    return c;
  }
  Zel::Ptr<Ip::IpIntfStatus> ipEntry(std::string const& intf) { return ipStatus->ipIntfStatus(Brelt::IntfId(intf)); }
  Zel::Ptr<L3::Intf::Status> l3(std::string const& intf, std::string const& vrf) {
    auto s = L3::Intf::Status::StatusIs(Zel::Name(intf));
    s->vrfIs(L3::VrfName(vrf));
    return s;
  }
  void vrfActive(std::string const& vrf, bool active) {
    auto v = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName(vrf));
    v->stateIs(active ? 1 : 0);
    vrfs->vrfIs(v);
  }
};

// An interface that loses its device and then its last holder leaves nothing
// for the old device, with or without a synchronisation reactor.
TEST_F(IntfConvergenceTest, ADeviceGoneBeforeTheLastHolderLeavesNothingForIt) {
  instance(1, "default");
  auto e1 = intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  // Ethernet2 has no OSPF configuration: only its synchronisation reactor
  // holds it in the engine.
  device("et2", "Ethernet2");
  for (char const* name : {"Ethernet1", "Ethernet2"}) {
    auto sync = Ldp::LdpIntfConfig::LdpIntfConfigIs(Zel::Name(name));
    sync->igpSyncIs(1);
    sm->ldpIntfConfigIs(sync);
  }
  ASSERT_EQ(withPrefix(state(), "[0x800 0x814=\"et2\"]").size(), 1u);
  kernel->intfStatusDel(Zel::String8("et1"));
  kernel->intfStatusDel(Zel::String8("et2"));
  EXPECT_TRUE(withPrefix(state(), "[0x800 0x814=").empty());
  config->intfConfigDel(Zel::Name("Ethernet1"));
  sm->ldpIntfConfigDel(Zel::Name("Ethernet1"));
  sm->ldpIntfConfigDel(Zel::Name("Ethernet2"));
  EXPECT_TRUE(withPrefix(state(), "[0x800 0x814=").empty());
  for (auto const& l : recent()) EXPECT_EQ(l.find("0x814=\"\""), std::string::npos) << l;
  expectFreshStart();
}

// Attaching, replacing and removing the L3 status of an existing IP
// interface status each move the interface: it is held only where the
// current L3 status puts it.
TEST_F(IntfConvergenceTest, TheL3StatusOfAnExistingIpStatusPlacesTheInterface) {
  instance(1, "default");
  instance(2, "red");
  instance(3, "blue");
  relay("red", true);
  relay("blue", true);
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "", false);
  build();
  std::string inRed = "[" + vrfPrefix("red") + "0x800 0x814=\"et1\"]";
  std::string inBlue = "[" + vrfPrefix("blue") + "0x800 0x814=\"et1\"]";
  std::string inDefault = "[0x800 0x814=\"et1\"]";
  ASSERT_EQ(withPrefix(state(), inDefault).size(), 1u);

  ipEntry("Ethernet1")->l3StatusIs(l3("Ethernet1", "red"));
  EXPECT_TRUE(withPrefix(state(), inDefault).empty());
  EXPECT_EQ(withPrefix(state(), inRed).size(), 1u);
  EXPECT_EQ(vrfOf("Ethernet1"), "red");
  expectFreshStart();

  ipEntry("Ethernet1")->l3StatusIs(l3("Ethernet1", "blue"));
  EXPECT_TRUE(withPrefix(state(), inRed).empty());
  EXPECT_EQ(withPrefix(state(), inBlue).size(), 1u);
  expectFreshStart();

  // Another entry under the same id, with another L3 status.
  ipIntf("Ethernet1", "red");
  EXPECT_TRUE(withPrefix(state(), inBlue).empty());
  EXPECT_EQ(withPrefix(state(), inRed).size(), 1u);
  expectFreshStart();

  ipEntry("Ethernet1")->l3StatusIs(nullptr);
  EXPECT_TRUE(withPrefix(state(), inRed).empty());
  EXPECT_EQ(withPrefix(state(), inDefault).size(), 1u);
  expectFreshStart();
}

// A device whose entry comes to name another interface: the previous owner
// is deleted on that device and unmapped; its later changes reach nothing.
TEST_F(IntfConvergenceTest, ADeviceTakenByAnotherInterfaceLeavesItsPreviousOwner) {
  instance(1, "default");
  auto e1 = intfCfg("Ethernet1");
  intfCfg("Ethernet2");
  device("et1", "Ethernet1");
  build();
  forget();
  device("et1", "Ethernet2");
  Lines lines = recentInterfaceLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "exec Interface [0x800 0x814=\"et1\"] delete");
  EXPECT_EQ(lines[2], "exec Interface [0x800 0x814=\"et1\"] list 1=\"et1\"");
  EXPECT_EQ(deviceOf("Ethernet1"), "");
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_TRUE(active("Ethernet2"));
  expectFreshStart();
  forget();
  e1->costIs(7);
  config->intfConfigDel(Zel::Name("Ethernet1"));
  EXPECT_TRUE(recent().empty());
  expectFreshStart();
}

// Several devices naming one interface: the interface is on the device a
// start-up sweep leaves it (the last in the directory's order), whichever
// was named first; its settings go there, and a device that stops naming it
// hands it to one that still does.
TEST_F(IntfConvergenceTest, AnInterfaceNamedByTwoDevicesIsOnTheOneAFreshStartGivesIt) {
  instance(1, "default")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  auto e3 = areaIntf("Ethernet3", "0.0.0.0");
  std::string on1 = "[0x800 0x814=\"et1\"]";
  std::string on3 = "[0x800 0x814=\"et3\"]";
  for (bool lastFirst : {false, true}) {
    SCOPED_TRACE(lastFirst ? "et3 first" : "et1 first");
    kernel->intfStatusDel(Zel::String8("et1"));
    kernel->intfStatusDel(Zel::String8("et3"));
    device(lastFirst ? "et3" : "et1", "Ethernet3");
    build();
    device(lastFirst ? "et1" : "et3", "Ethernet3");
    EXPECT_EQ(deviceOf("Ethernet3"), "et3");
    EXPECT_TRUE(withPrefix(state(), on1).empty());
    EXPECT_EQ(withPrefix(state(), on3).size(), 1u);
    forget();
    e3->costIs(9);
    for (auto const& l : recent()) EXPECT_EQ(l.find("\"et1\""), std::string::npos) << l;
    expectFreshStart();
    // The device it is on goes: the other one takes it.
    kernel->intfStatusDel(Zel::String8("et3"));
    EXPECT_EQ(deviceOf("Ethernet3"), "et1");
    EXPECT_EQ(withPrefix(state(), on1).size(), 1u);
    expectFreshStart();
    // Back, and then the other one names another interface.
    device("et3", "Ethernet3");
    device("et3", "Ethernet4");
    EXPECT_EQ(deviceOf("Ethernet3"), "et1");
    EXPECT_EQ(withPrefix(state(), on1).size(), 1u);
    expectFreshStart();
    // A device it is not on goes: it stays where it is.
    device("et3", "Ethernet3");
    kernel->intfStatusDel(Zel::String8("et1"));
    EXPECT_EQ(deviceOf("Ethernet3"), "et3");
    EXPECT_EQ(withPrefix(state(), on3).size(), 1u);
    expectFreshStart();
    sm = nullptr;
    Rib::Engine::instance().reset();
  }
}

// An IP interface status that goes leaves the interface as a start without
// it has it: out of its VRF, and in the default VRF (a management interface
// with its local configuration, an interface only its synchronisation
// reactor holds by that reactor).
TEST_F(IntfConvergenceTest, AnIpStatusThatGoesLeavesTheInterfaceAsAStartWithoutIt) {
  instance(1, "default")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  instance(2, "red")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  relay("red", true);
  areaIntf("Ethernet1", "0.0.0.0");
  areaIntf("Management1", "0.0.0.0");
  char const* const intfs[] = {"Ethernet1", "Ethernet2", "Management1"};
  char const* const devs[] = {"et1", "et2", "ma1"};
  for (int i = 0; i < 3; ++i) {
    device(devs[i], intfs[i]);
    ipIntf(intfs[i], "red");
  }
  build();
  auto sync = Ldp::LdpIntfConfig::LdpIntfConfigIs(Zel::Name("Ethernet2"));
  sync->igpSyncIs(1);
  sm->ldpIntfConfigIs(sync);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(intfs[i]);
    ASSERT_EQ(withPrefix(state(), "[" + vrfPrefix("red") + "0x800 0x814=\"" + devs[i] + "\"]").size(), 1u);
    ipStatus->ipIntfStatusDel(Brelt::IntfId(intfs[i]));
    EXPECT_TRUE(withPrefix(state(), "[" + vrfPrefix("red") + "0x800 0x814=\"" + devs[i] + "\"]").empty());
    EXPECT_EQ(withPrefix(state(), std::string("[0x800 0x814=\"") + devs[i] + "\"]").size(), 1u);
    expectFreshStart([&] { sm->ldpIntfConfigIs(sync); });
  }
  // An interface without a device keeps no VRF from a status that went: its
  // device, when it comes, puts it in the default VRF.
  ipIntf("Management2", "red");
  ipStatus->ipIntfStatusDel(Brelt::IntfId("Management2"));
  device("ma2", "Management2");
  EXPECT_EQ(withPrefix(state(), "[0x800 0x814=\"ma2\"]").size(), 1u);
  expectFreshStart([&] { sm->ldpIntfConfigIs(sync); });
}

// A relay that goes down while its VRF is not active withdraws the VRF's
// active interfaces at once, without touching the default VRF's engine;
// when it comes back they are decided again.
TEST_F(IntfConvergenceTest, ARelayGoingDownWithdrawsItsInterfacesAndComingBackDecidesThemAgain) {
  instance(1, "default");
  instance(2, "red");
  auto red = relay("red", true);
  vrfActive("red", false);
  auto e1 = areaIntf("Ethernet1", "0.0.0.0");
  config->instanceConfig(2)->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "red");
  build();
  ASSERT_TRUE(active("Ethernet1"));
  forget();
  red->enabledIs(false);
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_FALSE(vrfRecorded("Ethernet1"));
  for (auto const& l : recent()) EXPECT_EQ(l.find("[0x800 0x814="), std::string::npos) << l;
  EXPECT_TRUE(traced("Skipping intf Ethernet1 vrf red not ready", 7));
  forget();
  e1->costIs(9);
  EXPECT_TRUE(recent().empty());
  red->enabledIs(true);
  EXPECT_TRUE(active("Ethernet1"));
  EXPECT_EQ(vrfOf("Ethernet1"), "red");
  expectFreshStart();
}

// The interfaces a disabled relay withdrew, and those that came into its
// VRF meanwhile, are decided again when the VRF's relay is enabled again,
// also when the relay entry went and came back in between.
TEST_F(IntfConvergenceTest, InterfacesARelayWithdrewComeBackWithARelayEntryMadeAgain) {
  instance(1, "default");
  instance(2, "red")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  auto red = relay("red", true);
  vrfActive("red", false);
  auto e1 = areaIntf("Ethernet1", "0.0.0.0");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "red");
  build();
  ASSERT_TRUE(active("Ethernet1"));
  red->enabledIs(false);
  ASSERT_FALSE(active("Ethernet1"));
  // Ethernet2 comes into the VRF while its engine is unreachable.
  intfCfg("Ethernet2");
  device("et2", "Ethernet2");
  ipIntf("Ethernet2", "red");
  ASSERT_FALSE(active("Ethernet2"));
  relays->vrfDel(L3::VrfName("red"));
  relay("red", true);
  EXPECT_TRUE(active("Ethernet1"));
  EXPECT_EQ(vrfOf("Ethernet1"), "red");
  EXPECT_TRUE(active("Ethernet2"));
  EXPECT_EQ(vrfOf("Ethernet2"), "red");
  forget();
  e1->costIs(9);
  EXPECT_EQ(withPrefix(recent(), "exec Cost [" + vrfPrefix("red") + "0x800 0x814=\"et1\"]"),
            Lines{"exec Cost [" + vrfPrefix("red") + "0x800 0x814=\"et1\"] set 4=9/10"});
  expectFreshStart();
}

// An attached interface whose area goes, or moves to an area the instance
// does not list, leaves the old area; the area configured again attaches it
// as at start, StrictRouter included.
TEST_F(IntfConvergenceTest, AnAreaTheInterfaceCannotJoinDetachesItAndAReturningAreaAttachesItAsAtStart) {
  auto inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  auto e1 = areaIntf("Ethernet1", "0.0.0.1");
  device("et1", "Ethernet1");
  build();
  std::string under1 = "[0x800 0x801=1 0x803=0.0.0.1 0x805=\"et1\"]";
  ASSERT_EQ(withPrefix(state(), under1).size(), 1u);
  Lines atStart = state();

  forget();
  inst->areaConfigDel(Brelt::IpAddr("0.0.0.1"));
  EXPECT_EQ(recent().front(), "exec \"Interface Area\" " + under1 + " delete");
  EXPECT_TRUE(withPrefix(state(), "[0x800 0x801=1 0x803=").empty());
  forget();
  e1->costIs(5);
  for (auto const& l : recent()) EXPECT_EQ(l.find("0x803="), std::string::npos) << l;
  expectFreshStart();

  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  expectFreshStart();
  e1->costIs(0);
  EXPECT_EQ(state(), atStart);

  forget();
  e1->areaIdIs(Brelt::IpAddr("0.0.0.9"));
  EXPECT_EQ(recent().front(), "exec \"Interface Area\" " + under1 + " delete");
  EXPECT_TRUE(withPrefix(state(), under1).empty());
  expectFreshStart();
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.9"));
  expectFreshStart();
}

// Every later attachment sends StrictRouter under the area, as a fresh start
// does: an area added later, areaIdPresent set, areaId moved.
TEST_F(IntfConvergenceTest, EveryAttachmentSendsStrictRouterUnderTheArea) {
  auto inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  auto e1 = areaIntf("Ethernet1", "0.0.0.1");
  e1->areaIdPresentIs(false);
  device("et1", "Ethernet1");
  build();
  e1->areaIdPresentIs(true);  // the area is not listed yet
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  EXPECT_EQ(withPrefix(state(), "[0x800 0x801=1 0x803=0.0.0.1 0x805=\"et1\"]").front().find(" 18=true") !=
                std::string::npos,
            true);
  expectFreshStart();
  e1->areaIdPresentIs(false);
  expectFreshStart();
  e1->areaIdPresentIs(true);
  expectFreshStart();
  e1->areaIdIs(Brelt::IpAddr("0.0.0.2"));
  expectFreshStart();
}

// Re-pointing withdraws every MD5 key the new entity lacks, under the area
// first and then on the interface's own path, before its keys are sent.
TEST_F(IntfConvergenceTest, RePointingWithdrawsTheMd5KeysTheNewEntityLacks) {
  auto inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  auto e1 = areaIntf("Ethernet1", "0.0.0.1");
  e1->authTypeIs(2);
  e1->md5AuthIs(1, Zel::String8("one"));
  e1->md5AuthIs(2, Zel::String8("two"));
  e1->md5AuthIs(3, Zel::String8("three"));
  device("et1", "Ethernet1");
  build();
  auto e2 = areaIntf("Ethernet1", "0.0.0.1", false);
  e2->authTypeIs(2);
  e2->md5AuthIs(1, Zel::String8("uno"));
  e2->md5AuthIs(3, Zel::String8(""));
  forget();
  config->intfConfigIs(e2);
  Lines lines = recent();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "exec Md5Auth [0x800 0x801=1 0x803=0.0.0.1 0x805=\"et1\" 0x807=2] delete");
  EXPECT_EQ(lines[2], "exec Md5Auth [0x800 0x814=\"et1\" 0x816=2] delete");
  for (auto const& l : state()) {
    EXPECT_EQ(l.find("0x807=2"), std::string::npos) << l;
    EXPECT_EQ(l.find("0x816=2"), std::string::npos) << l;
    EXPECT_EQ(l.find("0x807=3"), std::string::npos) << l;
    EXPECT_EQ(l.find("0x816=3"), std::string::npos) << l;
  }
  expectFreshStart();
}

}  // namespace korveltest
