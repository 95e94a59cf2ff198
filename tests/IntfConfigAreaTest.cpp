// The interface reactor's area membership: attachment when the area of its
// VRF's instance exists, the settings on both paths, moving between areas,
// detachment, and no in-area operation where the area or the engine is
// missing.
#include "IntfWorld.h"

namespace korveltest {

namespace {
std::string areaPath(std::string const& area, std::string const& vrf = "default", U32 inst = 1) {
  return vrfPrefix(vrf) + "0x800 0x801=" + std::to_string(inst) + " 0x803=" + area;
}
std::string underArea(std::string const& area, std::string const& dev, std::string const& vrf = "default") {
  return "[" + areaPath(area, vrf) + " 0x805=\"" + dev + "\"]";
}
// Joining takes two operations: this one lists the area on a path that ends at 0x803, then
// attachIntf() lists the device one level deeper. detach() undoes both with a single delete on the
// deeper path.
std::string attach(std::string const& area, std::string const& vrf = "default") {
  return "exec \"Interface Area\" [" + areaPath(area, vrf) + "] list 1=" + area;
}
std::string attachIntf(std::string const& area, std::string const& dev, std::string const& vrf = "default") {
  return "exec Interface " + underArea(area, dev, vrf) + " list 1=\"" + dev + "\"";
}
std::string detach(std::string const& area, std::string const& dev) {
  return "exec \"Interface Area\" " + underArea(area, dev) + " delete";
}
constexpr char const* kNoArea = "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelIntfConfig::vumPathArea(Brelt::IpAddr) const area id not initialized";
}  // namespace

class IntfConfigAreaTest : public IntfWorld {
 protected:
  Zel::Ptr<Routing::Ospf::InstanceConfig> inst;
  Zel::Ptr<Routing::Ospf::IntfConfig> intf;

  // Called before build(), so the machine starts from these values. Attachment needs the presence
  // flag as well as the id. An empty dev leaves the interface without a kernel device.
  void setUpIntf(std::string const& area, std::string const& dev = "et1") {
    intf = intfCfg("Ethernet1");
    intf->areaIdIs(Brelt::IpAddr(area));
    intf->areaIdPresentIs(true);
    if (!dev.empty()) device(dev, "Ethernet1");
  }
  // The interface's lines under an area (membership and settings), without
  // the area reactor's own.
  std::vector<std::string> areaOps() const {
    std::vector<std::string> out;
    // The second pattern is needed for attach(), whose path has no 0x805. Commit lines match
    // neither pattern, so indexes into the result count operations only.
    for (auto const& l : journal())
      if (l.find("0x805=") != std::string::npos || l.find("\"Interface Area\"") != std::string::npos)
        out.push_back(l);
    return out;
  }
  // Only the engine's record and the traces go. The reactors live on with their membership flags,
  // so what follows shows the effect of the next change alone.
  void forget() {
    Rib::Engine::instance().reset();
    traces.clear();
  }
  // Looked up afresh on each call and null while the interface has no active configuration.
  Zel::Ptr<OspfConfigSm::ZelIntfConfig> reactor() const { return sm->zelIntfConfig(Zel::Name("Ethernet1")); }
};

class IntfConfigAreaAppearsTest : public IntfConfigAreaTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(IntfConfigAreaAppearsTest, AnAreaThatAppearsAttachesTheInterfaceAndSettingsFollowUnderIt) {
  std::string vrf = GetParam();
  inst = instance(1, vrf);
  setUpIntf("0.0.0.1");
  // A VRF other than the default needs an enabled relay to reach its engine and an IP status that
  // places the interface in it.
  if (vrf != "default") {
    relay(vrf, true);
    ipIntf("Ethernet1", vrf);
  }
  build();
  ASSERT_TRUE(reactor());
  EXPECT_FALSE(reactor()->areaInitialized());
  forget();
  // The instance was there at build time without this area, so listing it is the only trigger for
  // the attachment.
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  auto ops = areaOps();
  // More settings follow the first three operations, so only a lower bound is checked.
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops[0], attach("0.0.0.1", vrf));
  EXPECT_EQ(ops[1], attachIntf("0.0.0.1", "et1", vrf));
  // The cost was never set, so 0 is sent. The order matters: a setting under the area comes only
  // after both attach operations.
  EXPECT_EQ(ops[2], "exec Cost " + underArea("0.0.0.1", "et1", vrf) + " set 4=0/10");
  EXPECT_TRUE(reactor()->prevAreaIdInitialized());
}

INSTANTIATE_TEST_SUITE_P(Vrfs, IntfConfigAreaAppearsTest, ::testing::Values("default", "red"));

TEST_F(IntfConfigAreaTest, AnAreaTheInstanceDoesNotListKeepsSettingsOnTheOwnPath) {
  inst = instance(1, "default");
  setUpIntf("0.0.0.9");
  build();
  forget();
  intf->helloIntervalIs(5);
  EXPECT_TRUE(areaOps().empty());
  // Comparing the whole journal proves that the change made one operation and one commit, with
  // nothing tried under the area.
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec HelloInterval [0x800 0x814=\"et1\"] set 11=5/10", "commit"}));
  // The skipped in-area operation leaves one trace for the one changed setting.
  EXPECT_EQ(traceCount(kNoArea), 1);
}

TEST_F(IntfConfigAreaTest, MovingBetweenListedAreasDetachesTheOldOneFirst) {
  inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  setUpIntf("0.0.0.1");
  build();
  forget();
  // Only the id changes and the presence flag stays set, so this is a move and not a fresh
  // attachment.
  intf->areaIdIs(Brelt::IpAddr("0.0.0.2"));
  auto ops = areaOps();
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[0], detach("0.0.0.1", "et1"));
  EXPECT_EQ(ops[1], attach("0.0.0.2"));
  EXPECT_EQ(ops[2], attachIntf("0.0.0.2", "et1"));
  EXPECT_EQ(ops[3], "exec Cost " + underArea("0.0.0.2", "et1") + " set 4=0/10");
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIntfConfig::configureAreaParams() for previous areaId 0.0.0.1", 8));
  EXPECT_EQ(reactor()->prevAreaId(), Brelt::IpAddr("0.0.0.2"));
}

TEST_F(IntfConfigAreaTest, ClearingAreaIdPresentDetachesAndResendsOnTheOwnPathOnly) {
  inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  setUpIntf("0.0.0.1");
  build();
  forget();
  intf->areaIdPresentIs(false);
  // An exact match: after the detachment no setting may go under the area.
  EXPECT_EQ(areaOps(), (std::vector<std::string>{detach("0.0.0.1", "et1")}));
  auto all = journal();
  ASSERT_GE(all.size(), 4u);
  // Entries 0 and 1 are the detach operation and its commit, so the resent settings start at index
  // 2.
  EXPECT_EQ(all[2], "exec Cost [0x800 0x814=\"et1\"] set 4=0/10");
  EXPECT_FALSE(reactor()->areaInitialized());
  EXPECT_FALSE(reactor()->prevAreaIdInitialized());
}

// The membership flags stay; only the operations under the area stop.
TEST_F(IntfConfigAreaTest, ADisabledRelayStopsTheInAreaOperationsOnly) {
  // The VRF is marked active, so the interface keeps its configuration when the relay goes down.
  auto active = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName("red"));
  active->stateIs(1);
  vrfs->vrfIs(active);
  auto r = relay("red", true);
  inst = instance(1, "red");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  setUpIntf("0.0.0.1");
  ipIntf("Ethernet1", "red");
  build();
  ASSERT_TRUE(reactor()->prevAreaIdInitialized());
  // Held from before the relay goes down, so the flags checked at the end are those of the same
  // reactor.
  auto keep = reactor();
  r->enabledIs(false);
  // Placed after the relay change so that lines caused by the change itself are not counted.
  forget();
  intf->costIs(3);
  EXPECT_TRUE(areaOps().empty());
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec Cost [" + vrfPrefix("red") + "0x800 0x814=\"et1\"] set 4=3/10",
                                                 "commit"}));
  // The area is still known here, so the operation is dropped without the trace that an unlisted
  // area leaves.
  EXPECT_FALSE(traced(kNoArea));
  EXPECT_TRUE(keep->areaInitialized());
}

TEST_F(IntfConfigAreaTest, AnInterfaceWithoutDeviceIsAttachedUnderTheEmptyName) {
  inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  setUpIntf("0.0.0.1", "");
  build();
  // Without a kernel device there is no active configuration; the reactor
  // is built by hand to see its path.
  ASSERT_FALSE(reactor());
  // The VRF is recorded by hand but no device is, which leaves the device name empty in the paths.
  sm->intfToVrfIs(Brelt::IntfId("Ethernet1"), L3::VrfName("default"));
  forget();
  sm->intfConfigIs(intf);
  auto ops = areaOps();
  ASSERT_GE(ops.size(), 2u);
  // Entry 0 is the area's own attach line. The empty name appears both as the 0x805 key and as the
  // list value.
  EXPECT_EQ(ops[1], attachIntf("0.0.0.1", ""));
}

TEST_F(IntfConfigAreaTest, AreaInitializedOnAnAttachedInterfaceChangesNothing) {
  inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  setUpIntf("0.0.0.1");
  build();
  forget();
  // The flag is already true, so setting it again must neither attach the interface a second time
  // nor resend its settings.
  reactor()->areaInitializedIs(true);
  EXPECT_TRUE(journal().empty());
}

}  // namespace korveltest

namespace korveltest {

// The records an interface's paths are made of may change under a reactor
// that hears nothing of it; its next operation goes where the records say,
// on its own path and under its area, and back again when they return.
TEST_F(IntfConfigAreaTest, EveryOperationGoesWhereTheRecordsSayAtThatMoment) {
  inst = instance(1, "default");
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  auto red = instance(2, "red");
  red->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  relay("red", true);
  setUpIntf("0.0.0.1");
  build();
  ASSERT_TRUE(reactor() && reactor()->areaInitialized());
  Brelt::IntfId id("Ethernet1");
  struct Case {
    char const* what;
    char const* vrf;
    char const* dev;
    U32 cost;
    std::string own;
    std::string area;
  };
  // Written out because underArea() builds paths for instance 1, while the instance in red is 2.
  std::string redArea = "[" + vrfPrefix("red") + "0x800 0x801=2 0x803=0.0.0.1 0x805=\"et1\"]";
  // Each row has its own cost, so each costIs() is a real change. In the "device record" row, cost
  // 12 must go to 0x814="et9" and then to 0x805="et9".
  std::vector<Case> cases{
      {"as built", "default", "et1", 11, "[0x800 0x814=\"et1\"]", underArea("0.0.0.1", "et1")},
      {"device record", "default", "et9", 12, "[0x800 0x814=\"et9\"]", underArea("0.0.0.1", "et9")},
      {"device back", "default", "et1", 13, "[0x800 0x814=\"et1\"]", underArea("0.0.0.1", "et1")},
      {"VRF record", "red", "et1", 14, "[" + vrfPrefix("red") + "0x800 0x814=\"et1\"]", redArea},
      {"VRF back", "default", "et1", 15, "[0x800 0x814=\"et1\"]", underArea("0.0.0.1", "et1")},
  };
  for (auto const& c : cases) {
    sm->intfToVrfIs(id, L3::VrfName(c.vrf));
    sm->intfToDeviceIs(id, Zel::String8(c.dev));
    // Cleared after both records are written, so only the operations of the cost change are
    // compared.
    forget();
    intf->costIs(c.cost);
    std::string set = " set 4=" + std::to_string(c.cost) + "/10";
    EXPECT_EQ(journal(), (std::vector<std::string>{"exec Cost " + c.own + set, "commit", "exec Cost " + c.area + set,
                                                   "commit"}))
        << c.what;
  }
}

}  // namespace korveltest
