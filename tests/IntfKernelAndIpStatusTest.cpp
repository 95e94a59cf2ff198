// The kernel device maps and the IP interface statuses: what each change
// records and which decisions it runs, in which order.
#include "IntfWorld.h"
#include "intf/IpIntfStatus.h"

namespace korveltest {
namespace {

char const* const kKernel = "void Korvel::OspfConfigSm::handleKernelIntf(Zel::Name) for ";
char const* const kVrf = "void Korvel::OspfConfigSm::ZelIpIntfStatus::handleIpIntfStatusVrf() for ";
char const* const kDel = "void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel() for ";

class IntfKernelAndIpStatusTest : public IntfWorld {
 protected:
  int decisions() const {
    int n = 0;
    for (auto const& t : traces)
      if (t.text.rfind("void Korvel::OspfConfigSm::doUpdateIntfActiveConfig", 0) == 0) ++n;
    return n;
  }
};

TEST_F(IntfKernelAndIpStatusTest, ADeviceIsMappedBeforeItsInterfaceIsDecidedAndUnmappedAfter) {
  intfCfg("Ethernet1");
  build();
  device("et1", "Ethernet1");
  EXPECT_EQ(deviceOf("Ethernet1"), "et1");
  EXPECT_EQ(sm->deviceToIntf(Zel::String8("et1")), Brelt::IntfId("Ethernet1"));
  EXPECT_TRUE(tracedInOrder({std::string(kKernel) + "et1", decision("Ethernet1", "et1")}));
  EXPECT_TRUE(active("Ethernet1"));

  traces.clear();
  kernel->intfStatusDel(Zel::String8("et1"));
  EXPECT_TRUE(tracedInOrder({std::string(kKernel) + "et1", decision("Ethernet1", "")}));
  EXPECT_FALSE(active("Ethernet1"));
  EXPECT_EQ(deviceOf("Ethernet1"), "");
  EXPECT_EQ(sm->deviceToIntf(Zel::String8("et1")), Brelt::IntfId());
}

TEST_F(IntfKernelAndIpStatusTest, DevicesWithoutAnInterfaceNameDecideNothing) {
  build();
  traces.clear();
  sm->handleKernelIntf(Zel::Name("et9"));  // neither in the directory nor mapped
  sm->handleKernelIntf(Zel::Name(""));
  device("et5", "");
  EXPECT_EQ(decisions(), 0);
  EXPECT_EQ(sm->deviceToIntf(Zel::String8("et5")), Brelt::IntfId(""));
  EXPECT_EQ(deviceOf(""), "et5");
  // The whole directory reported changed: no sweep.
  intfCfg("Ethernet1");
  traces.clear();
  kernel->intfStatusDelAll();
  EXPECT_EQ(decisions(), 0);
  EXPECT_EQ(deviceOf(""), "et5");
}

TEST_F(IntfKernelAndIpStatusTest, AnIpStatusWithAVrfDecidesTwiceWhenBuiltAndOnceOnEachVrfChange) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  relay("red", true);
  relay("blue", true);
  build();
  traces.clear();
  auto l3 = ipIntf("Ethernet1", "red");
  EXPECT_EQ(traceCount(std::string(kVrf) + "Ethernet1 vrf: red"), 2);
  EXPECT_EQ(vrfOf("Ethernet1"), "red");
  EXPECT_TRUE(active("Ethernet1"));

  traces.clear();
  l3->vrfIs(L3::VrfName("blue"));
  EXPECT_EQ(traceCount(std::string(kVrf) + "Ethernet1 vrf: blue"), 1);
  EXPECT_EQ(decisions(), 1);
  EXPECT_EQ(vrfOf("Ethernet1"), "blue");
  EXPECT_TRUE(active("Ethernet1"));

  // Removing the status withdraws the interface from its VRF and decides it
  // again as without a status, in the default VRF, where a start without
  // the status puts it; bringing it back decides it again with its device.
  traces.clear();
  Rib::Engine::instance().reset();
  ipStatus->ipIntfStatusDel(Brelt::IntfId("Ethernet1"));
  EXPECT_TRUE(tracedInOrder({std::string(kDel) + "Ethernet1 vrf: blue", decision("Ethernet1", ""),
                             decision("Ethernet1", "et1")}));
  EXPECT_TRUE(active("Ethernet1"));
  EXPECT_EQ(vrfOf("Ethernet1"), "default");
  auto lines = interfaceLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "exec Interface [" + vrfPrefix("blue") + "0x800 0x814=\"et1\"] delete");
  EXPECT_EQ(lines[2], "exec Interface [0x800 0x814=\"et1\"] list 1=\"et1\"");
  ipIntf("Ethernet1", "red");
  EXPECT_TRUE(traced(decision("Ethernet1", "et1")));
  EXPECT_TRUE(active("Ethernet1"));
}

TEST_F(IntfKernelAndIpStatusTest, AnIpStatusWithoutL3StatusDecidesOnceAndTheSameEntryNothing) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  build();
  traces.clear();
  ipIntf("Ethernet1", "", false);
  EXPECT_EQ(traceCount(std::string(kVrf) + "Ethernet1 vrf: "), 1);
  EXPECT_EQ(vrfOf("Ethernet1"), "default");
  traces.clear();
  sm->ipIntfStatusIs(ipStatus->ipIntfStatus(Brelt::IntfId("Ethernet1")));
  EXPECT_TRUE(traces.empty());
  try {
    sm->ipIntfStatusIs(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (std::exception const& e) {
    EXPECT_EQ(std::string(e.what()),
              "null _ipIntfStatus parameter to mutator for Korvel::OspfConfigSm::ipIntfStatus not allowed\"");
  }
}

// Bound to an activity, the L3 reactor hears of a VRF change only when the
// activity runs; the state machine itself binds none.
TEST_F(IntfKernelAndIpStatusTest, AVrfChangeWaitsForTheActivityTheReactorIsBoundTo) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  relay("blue", true);
  auto l3 = ipIntf("Ethernet1", "red");
  build();
  auto activity = Zel::ActivityConfig::ActivityConfigIs();
  auto reactor = sm->zelIpIntfStatus(Brelt::IntfId("Ethernet1"));
  ASSERT_TRUE(reactor);
  reactor->zelFwkActivityIs(activity);
  ASSERT_TRUE(reactor->l3Status());
  EXPECT_TRUE(reactor->l3Status()->actsm());
  traces.clear();
  l3->vrfIs(L3::VrfName("blue"));
  EXPECT_EQ(decisions(), 0);
  EXPECT_EQ(vrfOf("Ethernet1"), "red");
  Zel::runActivities();
  EXPECT_EQ(traceCount(std::string(kVrf) + "Ethernet1 vrf: blue"), 1);
  EXPECT_EQ(vrfOf("Ethernet1"), "blue");
  EXPECT_TRUE(active("Ethernet1"));
}

// Releasing the state machine retires the IP interface reactors, and each
// withdraws its interface.
TEST_F(IntfKernelAndIpStatusTest, ReleasingTheStateMachineWithdrawsEachInterfaceOnce) {
  intfCfg("Ethernet1");
  device("et1", "Ethernet1");
  ipIntf("Ethernet1", "default");
  build();
  auto reactor = sm->zelIntfConfig(Zel::Name("Ethernet1"));
  ASSERT_TRUE(reactor);
  traces.clear();
  sm = nullptr;
  EXPECT_EQ(traceCount(std::string(kDel) + "Ethernet1 vrf: default"), 1);
  EXPECT_TRUE(reactor->zelMarkedForDeletion());
}

}  // namespace
}  // namespace korveltest
