// Construction order, notification switching and teardown of the
// configuration state machine, seen through the engine journal and traces.
#include "ConfigSmWorld.h"

namespace korveltest {
namespace {

class ConfigSmConstructionTest : public ConfigSmWorld {};

char const* const kEnable = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleEnable()";

TEST_F(ConfigSmConstructionTest, RelayInstanceIsCreatedDeletedAndCreatedAgainWhileDefaultOnesAreCreatedOnce) {
  instance(1, "default");
  instance(2, "red");
  instance(3, "blue");  // no relay entry: not reachable
  relay("red", true);
  build();
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(1, "default"), created(2, "red"), deleted(2, "red"),
                                                 created(2, "red")}));
  EXPECT_TRUE(traced("Instance 1 in default VRF ", 7));
  EXPECT_TRUE(tracedInOrder({std::string(kEnable) + " change to 1 for red", std::string(kEnable) + " deactivating instance 2",
                             std::string(kEnable) + " reactivating instance 2"}));
  EXPECT_TRUE(sm->initialized());
  EXPECT_EQ(sm->instanceConfigKeys(), (std::vector<U32>{1, 2}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("blue")), config->instanceConfig(3));
  EXPECT_EQ(sm->instanceConfig(3), nullptr);
}

TEST_F(ConfigSmConstructionTest, StepsRunInTheirOrderAndReadinessComesLast) {
  instance(1, "default");
  relay("red", false);
  readyConfig("red");
  readyStatus("red");
  build();
  EXPECT_TRUE(tracedInOrder({
      "void Korvel::OspfConfigSm::ZelMirrorConfig::handleNew() for 1",
      "void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew() for 1",
      "void Korvel::OspfConfigSm::handleKernelIntf()",
      std::string(kEnable) + " change to 0 for red",
      "void Korvel::OspfConfigSm::handleInitialized()",
      "void Korvel::OspfConfigSm::handleIntf()",
      "void Korvel::OspfConfigSm::handleRibReadyVrfConfig()",
      "void Korvel::OspfConfigSm::handleRibReadyVrfConfig(Zel::Name)red",
      "void Korvel::OspfConfigSm::handleRibReadyVrfStatus()",
      "void Korvel::OspfConfigSm::handleRibReadyVrfStatus(Zel::Name)red",
  }));
  // Nothing was evaluated before the mirrors were filled.
  int first = traceIndex("void Korvel::OspfConfigSm::doSetOspfConfigRibReady(Zel::Name)red");
  EXPECT_GT(first, traceIndex("void Korvel::OspfConfigSm::handleInitialized()"));
}

TEST_F(ConfigSmConstructionTest, ADefaultVrfInstanceIsEnabledOnlyByTheReadinessSweeps) {
  routingConfig->routingIs(true);
  auto e = instance(1, "default");
  e->enableIs(true);
  readyStatus("default");
  readyConfig("default");
  build();
  auto lines = journal();
  auto at = [&](std::string const& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
  };
  int create = at("exec Instance [0x800 0x801=1]");
  int enable = at("exec Enable [0x800 0x801=1]");
  ASSERT_GE(create, 0);
  ASSERT_GT(enable, create);
  EXPECT_EQ(sm->instanceConfigReactor(1)->localEnable(), true);
  // Its first enabling, at its construction, found the readiness mirrors empty.
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew() for 1",
                             "bool Korvel::OspfConfigSm::isRibReadyInitialized(Zel::Name)zelRibReadyVrfStatus not "
                             "available for vrf default",
                             "void Korvel::OspfConfigSm::handleInitialized()",
                             "bool Korvel::OspfConfigSm::isRibReadyInitialized(Zel::Name)RibReady initialized for vrf "
                             "default"}));
}

TEST_F(ConfigSmConstructionTest, ReleasingDeletesEveryEngineInstanceOnceAndOnlyReachableOnes) {
  instance(1, "default");
  instance(2, "red");
  instance(3, "blue");
  relay("red", true);
  build();
  takeOps();
  sm = nullptr;
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default"), deleted(2, "red")}));
}

TEST_F(ConfigSmConstructionTest, ARetiredStateMachineDeletesNothingAgainWhenReleased) {
  instance(1, "default");
  build();
  takeOps();
  sm->zelDoZombieReactors(true);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default")}));
  sm->zelDoZombieReactors(true);
  sm = nullptr;
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmConstructionTest, AnInstanceWhoseRelayWentDownAfterTheStartIsNotDeletedInItsEngine) {
  instance(2, "red");
  auto r = relay("red", true);
  build();
  // The relay entry leaves the directory: the instance stays registered, but
  // its engine is unreachable when the state machine goes.
  relays->vrfDel(L3::VrfName("red"));
  EXPECT_NE(sm->instanceConfig(2), nullptr);
  takeOps();
  sm = nullptr;
  EXPECT_TRUE(takeOps().empty());
  EXPECT_TRUE(traced("Skipping instance 2 vrf red not ready", 7));
}

TEST_F(ConfigSmConstructionTest, SwitchedOffStateMachineIgnoresChangesUntilSwitchedOn) {
  build();
  sm->hasNotificationActiveIs(false);
  instance(1, "default");
  EXPECT_TRUE(takeOps().empty());
  sm->hasNotificationActiveIs(true);
  instance(2, "default");
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(2, "default")}));
}

TEST_F(ConfigSmConstructionTest, AStatusDirectoryEntryOfAnotherTypeIsSkippedNotFatal) {
  instance(1, "default");
  readyStatus("red");
  rsd->entityRefIs(Zel::Name("odd"), TriskReady::VrfConfig::VrfConfigIs(Zel::Name("odd")));
  ASSERT_NO_THROW(build());
  EXPECT_TRUE(traced("Korvel::OspfConfigSm::OspfConfigSm() skipping entry odd that is not a TriskReady::VrfStatus", 0));
  EXPECT_NE(sm->ribReadyVrfStatus(Zel::Name("red")), nullptr);
  EXPECT_EQ(sm->ribReadyVrfStatus(Zel::Name("odd")), nullptr);
  EXPECT_TRUE(sm->initialized());
  // The instance made before the odd entry still has its owner.
  takeOps();
  sm = nullptr;
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default")}));
}

TEST_F(ConfigSmConstructionTest, AStatusEntryReplacedByAnotherTypeLeavesTheMirrorWithATrace) {
  readyStatus("red");
  build();
  ASSERT_NE(sm->ribReadyVrfStatus(Zel::Name("red")), nullptr);
  ASSERT_NO_THROW(rsd->entityRefIs(Zel::Name("red"), TriskReady::VrfConfig::VrfConfigIs(Zel::Name("red"))));
  EXPECT_EQ(sm->ribReadyVrfStatus(Zel::Name("red")), nullptr);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelRibReadyVrfStatusDir::onEntityRef(Zel::Name) skipping entry red "
                     "that is not a TriskReady::VrfStatus",
                     0));
  // The evaluation that follows finds no status reactor.
  EXPECT_TRUE(traced("bool Korvel::OspfConfigSm::isRibReadyInitialized(Zel::Name)zelRibReadyVrfStatus not available "
                     "for vrf red"));
}

// A readiness name longer than a VRF name may be: the readiness test refuses
// it with its range exception, in both start-up sweeps. Only that VRF is
// skipped; the VRF evaluated after it is answered and the instances stay.
TEST_F(ConfigSmConstructionTest, AnOverLongReadinessNameCostsOnlyItsOwnVrfAtConstruction) {
  std::string const longName(101, 'a');  // sorts before "blue"
  instance(2, "red")->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  relay("red", true);
  readyConfig(longName);
  readyStatus(longName);
  readyConfig("blue");
  readyStatus("blue");
  ASSERT_NO_THROW(build());
  EXPECT_TRUE(sm->initialized());
  for (char const* sweep : {"void Korvel::OspfConfigSm::handleRibReadyVrfConfig()",
                            "void Korvel::OspfConfigSm::handleRibReadyVrfStatus()"}) {
    std::string text = sweep + (" skipping vrf " + longName + ": VrfName::bytes > 100 not allowed");
    EXPECT_TRUE(traced(text, 0)) << sweep;
    EXPECT_EQ(traceCount(text), 1) << sweep;
  }
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::doSetOspfConfigRibReady(Zel::Name) Instance not found for vrf blue"),
            2);
  EXPECT_FALSE(record("blue")->configured());
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(2, "red"), deleted(2, "red"), created(2, "red")}));
  EXPECT_EQ(sm->instanceConfigKeys(), (std::vector<U32>{2}));
}

// Whatever makes the construction fail late (here a fault injected at its
// last step), the reactors built so far leave as at a release: retired while
// every member of the state machine is still there. The red instance's area
// reads the relay status on its way out, a member declared after the
// instances and so destroyed before them.
TEST_F(ConfigSmConstructionTest, AConstructionThatFailsLateTearsDownLikeARelease) {
  instance(2, "red")->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  relay("red", true);
  int fault = Zel::traceSinkAdd([](Zel::TraceRecord const& r) {
    if (r.text == "void Korvel::OspfConfigSm::handleInitialized()") throw std::runtime_error("injected");
  });
  EXPECT_THROW(build(), std::runtime_error);
  Zel::traceSinkDel(fault);
  EXPECT_EQ(sm, nullptr);
  EXPECT_EQ(takeOps(),
            (std::vector<std::string>{created(2, "red"), deleted(2, "red"), created(2, "red"), deleted(2, "red")}));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::handleDel() for instance 2 area "
                     "0.0.0.2"));
}

}  // namespace
}  // namespace korveltest
