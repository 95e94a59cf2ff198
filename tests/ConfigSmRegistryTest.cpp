// The instance registry across configuration changes and relays.
#include <functional>
#include "ConfigSmWorld.h"
#include "zel/Exception.h"

namespace korveltest {
namespace {

// Expectations here are built on takeOps(), which hands out the engine operations gathered since
// its previous call. A bare takeOps() discards what the setup produced, so the next expectation
// covers only the step under test.
class ConfigSmRegistryTest : public ConfigSmWorld {};

char const* const kEnable = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleEnable()";

TEST_F(ConfigSmRegistryTest, RelayEnablingAndDisablingMovesTheInstanceInAndOutOfTheEngine) {
  instance(2, "red");
  auto r = relay("red", false);
  build();
  EXPECT_TRUE(takeOps().empty());
  // Being unreachable keeps an instance out of the engine but not out of the VRF index. The relay
  // needs that index entry to find the instance when it comes up.
  EXPECT_NE(sm->vrfNameToInstance(L3::VrfName("red")), nullptr);

  r->enabledIs(true);
  EXPECT_TRUE(traced(std::string(kEnable) + " activating instance 2", 7));
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(2, "red")}));

  r->enabledIs(false);
  EXPECT_TRUE(traced(std::string(kEnable) + " deactivating instance 2", 7));
  // The relay is down, so its engine cannot be told.
  EXPECT_TRUE(takeOps().empty());
  EXPECT_TRUE(traced("Skipping instance 2 vrf red not ready", 7));
  // The instance leaves the ready registry and loses its reactor although no delete was sent, so
  // local state does not wait for the engine.
  EXPECT_EQ(sm->vreEngineReady(2), nullptr);
  EXPECT_EQ(sm->instanceConfigReactor(2), nullptr);

  // A relay for the default VRF is only traced.
  relay("default", false);
  EXPECT_TRUE(traced(std::string(kEnable) + " default VRF", 7));
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmRegistryTest, AddingAndRemovingInstancesFollowsReachability) {
  relay("red", true);
  build();
  instance(1, "default");
  instance(2, "red");
  // There is no relay for blue, so instance 3 is filed without an engine operation. Its removal
  // below must likewise send nothing, yet still clear the index.
  instance(3, "blue");
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(1, "default"), created(2, "red")}));
  config->instanceConfigDel(3);
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("blue")), nullptr);
  EXPECT_TRUE(takeOps().empty());
  // The relay for red is still up, so this removal does reach the engine, unlike the one caused by
  // disabling a relay.
  config->instanceConfigDel(2);
  config->instanceConfigDel(1);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(2, "red"), deleted(1, "default")}));
  EXPECT_EQ(sm->mirrorConfigCount(), 0u);
  EXPECT_EQ(sm->vreEngineReadyCount(), 0u);
  EXPECT_EQ(sm->instanceConfigCount(), 0u);
}

TEST_F(ConfigSmRegistryTest, AReplacedConfigurationInTheSameVrfIsFollowedByTheWholeRegistry) {
  auto old = instance(1, "default");
  build();
  takeOps();
  // A second entity with the same id and VRF replaces the first. The checks compare pointers, so a
  // registry still holding the old entity would be caught even though both carry the same values.
  auto fresh = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  fresh->vrfNameIs(L3::VrfName("default"));
  config->instanceConfigIs(fresh);
  EXPECT_EQ(sm->mirrorConfig(1), fresh);
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("default")), fresh);
  EXPECT_EQ(sm->vreEngineReady(1), fresh);
  // The same reactor now follows the new entity; the instance is not rebuilt.
  EXPECT_EQ(sm->instanceConfig(1), fresh);
  EXPECT_TRUE(takeOps().empty());
  config->instanceConfigDel(1);
  // A single delete shows that the replacement took the old entity's place and was not registered
  // beside it.
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default")}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("default")), nullptr);
}

TEST_F(ConfigSmRegistryTest, AReplacedConfigurationInAnotherVrfMovesTheInstance) {
  instance(1, "red");
  relay("red", true);
  relay("blue", true);
  build();
  takeOps();
  auto moved = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  moved->vrfNameIs(L3::VrfName("blue"));
  config->instanceConfigIs(moved);
  // The delete in the old VRF must come before the create in the new one, as both concern the same
  // instance id.
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "red"), created(1, "blue")}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("red")), nullptr);
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("blue")), moved);
  EXPECT_EQ(sm->instanceConfig(1), moved);
  // A later removal takes the new VRF's entry and deletes the instance there.
  config->instanceConfigDel(1);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "blue")}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("blue")), nullptr);
}

TEST_F(ConfigSmRegistryTest, AnUnreachableInstanceMovedToTheDefaultVrfBecomesReachable) {
  instance(1, "red");
  build();
  auto moved = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  moved->vrfNameIs(L3::VrfName("default"));
  config->instanceConfigIs(moved);
  // The instance never reached the engine while it was in red, so the move produces a create with
  // no delete before it.
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(1, "default")}));
}

// An edit of vrfName in place has no notification: the instance stays in
// the VRF it was filed under until it is removed.
TEST_F(ConfigSmRegistryTest, AnInstanceEditedInPlaceIsRemovedFromTheVrfItWasFiledUnder) {
  auto e = instance(1, "red");
  auto r = relay("red", true);
  build();
  takeOps();
  // From here the entity says blue while the registry has it under red. A removal that trusted the
  // entity would look under blue and leave red's index entry behind.
  e->vrfNameIs(L3::VrfName("blue"));
  config->instanceConfigDel(1);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "red")}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("red")), nullptr);
  // Nothing is left for red's relay to bring back.
  r->enabledIs(false);
  r->enabledIs(true);
  EXPECT_TRUE(takeOps().empty());
  EXPECT_EQ(sm->instanceConfigReactor(1), nullptr);
}

TEST_F(ConfigSmRegistryTest, AnInstanceEditedWhileUnreachableArrivesInTheVrfItWasFiledUnder) {
  auto e = instance(1, "red");
  auto r = relay("red", false);
  relay("blue", true);
  build();
  // Blue is ready and red is not, so an instance that followed its edited name could be created in
  // blue. It must wait for red's relay and arrive there.
  e->vrfNameIs(L3::VrfName("blue"));
  r->enabledIs(true);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(1, "red")}));
  r->enabledIs(false);
  EXPECT_TRUE(takeOps().empty());
  EXPECT_TRUE(traced("Skipping instance 1 vrf red not ready", 7));
}

// A replacement entity is compared with the VRF the instance lives in, not
// with the edited name of the entity it replaces.
TEST_F(ConfigSmRegistryTest, AReplacementNamingTheEditedVrfMovesTheInstance) {
  auto e = instance(1, "default");
  relay("red", true);
  build();
  takeOps();
  // After this edit the old and the new entity both name red. Comparing the two would show no
  // change and leave the instance in the default VRF; only the VRF it was filed under reveals the
  // move.
  e->vrfNameIs(L3::VrfName("red"));
  auto moved = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  moved->vrfNameIs(L3::VrfName("red"));
  config->instanceConfigIs(moved);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default"), created(1, "red")}));
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("default")), nullptr);
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("red")), moved);
}

TEST_F(ConfigSmRegistryTest, TwoInstancesInOneVrfShareItsIndexEntry) {
  build();
  instance(1, "default");
  // The index holds one entity per VRF, so the later instance takes over the entry.
  auto second = instance(2, "default");
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("default")), second);
  config->instanceConfigDel(1);
  EXPECT_EQ(sm->vrfNameToInstance(L3::VrfName("default")), nullptr);
  EXPECT_NE(sm->instanceConfig(2), nullptr);
}

TEST_F(ConfigSmRegistryTest, EngineReadyComparesEntityIdentity) {
  auto e = instance(1, "default");
  build();
  takeOps();
  // This entity is already registered as ready, so giving it again is not a change and nothing is
  // sent.
  sm->vreEngineReadyIs(e);
  EXPECT_TRUE(takeOps().empty());
  // Once the entry is removed, the same entity counts as new again, which gives one delete and one
  // create.
  sm->vreEngineReadyDel(1);
  sm->vreEngineReadyIs(e);
  EXPECT_EQ(takeOps(), (std::vector<std::string>{deleted(1, "default"), created(1, "default")}));
  // Removing an unknown id returns null and does not throw.
  EXPECT_EQ(sm->vreEngineReadyDel(9), nullptr);
  EXPECT_EQ(sm->mirrorConfigDel(9), nullptr);
}

TEST_F(ConfigSmRegistryTest, ReRetiringAReactorStillInTheRegistryIsABogusDeletion) {
  instance(1, "default");
  build();
  takeOps();
  auto reactor = sm->instanceConfigReactor(1);
  // The registry still holds this reactor, so both calls must be recognised as bogus, whichever
  // flag they pass. The count of two below is one per call, and the engine hears of neither.
  reactor->zelDoZombieReactors(true);
  reactor->zelDoZombieReactors(false);
  EXPECT_EQ(traceCount("Skipping bogus deletion for 1"), 2);
  EXPECT_TRUE(takeOps().empty());
}

TEST_F(ConfigSmRegistryTest, ReBindingTheConfigurationResynchronisesTheMirrors) {
  instance(1, "default");
  auto kept = instance(2, "default");
  build();
  takeOps();
  auto other = Routing::Ospf::Config::ConfigIs(Zel::Name("other"));
  // Instance 2 is the same entity in both configurations, so re-binding must leave it alone. Only
  // 3 is new and only 1 is missing.
  other->instanceConfigIs(kept);
  auto added = Routing::Ospf::InstanceConfig::InstanceConfigIs(3);
  added->vrfNameIs(L3::VrfName("default"));
  other->instanceConfigIs(added);
  sm->configIs(other);
  // New mirrors first, then the ones that are gone.
  EXPECT_EQ(takeOps(), (std::vector<std::string>{created(3, "default"), deleted(1, "default")}));
  // The single trace comes from build(); a second would mean that the re-binding had handled the
  // kept instance as new.
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::ZelMirrorConfig::handleNew() for 2"), 1);
}

TEST_F(ConfigSmRegistryTest, NullMutatorsRaiseTheRangeExceptionNamingTheAttribute) {
  build();
  struct Case {
    char const* attribute;
    std::function<void()> call;
  };
  // The calls are stored as lambdas so that each one runs inside the try block below.
  std::vector<Case> cases{
      {"mirrorConfig", [&] { sm->mirrorConfigIs(nullptr); }},
      {"vreEngineReady", [&] { sm->vreEngineReadyIs(nullptr); }},
      {"instanceConfig", [&] { sm->instanceConfigIs(nullptr); }},
      {"vrfNameToInstance", [&] { sm->vrfNameToInstanceIs(nullptr); }},
      {"ribReadyVrfConfig", [&] { sm->ribReadyVrfConfigIs(nullptr); }},
      {"ribReadyVrfStatus", [&] { sm->ribReadyVrfStatusIs(nullptr); }},
      {"vrfStatusLocal", [&] { sm->vrfStatusLocalIs(nullptr); }},
      {"vrfVumStatusLocal", [&] { sm->vrfVumStatusLocalIs(nullptr); }},
      {"ipIntfStatus", [&] { sm->ipIntfStatusIs(nullptr); }},
      {"ldpIntfConfig", [&] { sm->ldpIntfConfigIs(nullptr); }},
  };
  for (auto const& c : cases) {
    // For mirrorConfig the message starts with "null _mirrorConfig parameter to mutator". The
    // closing quotation mark at the end belongs to the expected text.
    std::string expected = std::string("null _") + c.attribute + " parameter to mutator for Korvel::OspfConfigSm::" +
                           c.attribute + " not allowed\"";
    try {
      c.call();
      // ADD_FAILURE does not end the test, so the remaining mutators are still tried after one
      // fails to throw.
      ADD_FAILURE() << c.attribute << ": no exception";
    } catch (Zel::RangeException const& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
}

}  // namespace
}  // namespace korveltest
