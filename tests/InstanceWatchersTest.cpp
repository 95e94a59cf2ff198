// The instance reactor's watchers: status (hold-down), shutdown
// (graceful-restart times), routing, hardware ECMP maximum, LDP and the
// delayed-enable timer.
#include "InstanceJournalWorld.h"
#include "area/LdpIntfConfig.h"
#include "instance/InstanceWatchers.h"

namespace korveltest {
namespace {

using V = std::vector<std::string>;

class InstanceWatchersTest : public InstanceJournalWorld {
 protected:
  static std::string mono(U32 v) { return "exec rux-monotonic-time [0x800 0x801=1] set 71=" + std::to_string(v) + "/0"; }
  static std::string grace(U32 v) {
    return "exec rux-grace-start-time [0x800 0x801=1] set 72=" + std::to_string(v) + "/0";
  }
  static Zel::Ptr<Routing::Ospf::InstanceShutdown> shutdownEntry(U32 m, U32 g) {
    auto e = Routing::Ospf::InstanceShutdown::InstanceShutdownIs(1);
    e->ruxMonoTimeIs(m);
    e->ruxGraceTimeIs(g);
    return e;
  }
  // An instance that enabling turns on: a ready default VRF with routing on.
  void buildEnabledInstance() {
    readyStatus("default");
    readyConfig("default");
    routingConfig->routingIs(true);
    cfg = instance(1, "default");
    cfg->enableIs(true);
    build();
    ASSERT_TRUE(reactor()->localEnable());
    skip();
  }
  static std::string enable(bool on) {
    return std::string("exec Enable [0x800 0x801=1] set 14=") + (on ? "true" : "false") + "/true";
  }
};

TEST_F(InstanceWatchersTest, WithoutAShutdownEntryBothTimesAreSentAsZeroAtConstruction) {
  cfg = instance(1, "default");
  build();
  EXPECT_EQ(take("exec rux-"), (V{mono(0), grace(0)}));
}

TEST_F(InstanceWatchersTest, ShutdownTimesFollowTheirEntry) {
  buildInstance();
  // An entry that appears later gets a watcher but sends nothing yet.
  shutdown->instanceShutdownIs(shutdownEntry(1234, 56));
  ASSERT_NE(reactor()->instanceShutdown(), nullptr);
  EXPECT_TRUE(take().empty());
  // One time changed: only that time.
  shutdown->instanceShutdown(1)->ruxGraceTimeIs(57);
  EXPECT_EQ(take(), (V{grace(57), "commit"}));
  // A replaced entry re-points the watcher, which sends both.
  shutdown->instanceShutdownIs(shutdownEntry(1234, 56));
  EXPECT_EQ(take(), (V{mono(1234), "commit", grace(56), "commit"}));
  // Gone: the watcher is dropped, the engine keeps what it has.
  shutdown->instanceShutdownDel(1);
  EXPECT_EQ(reactor()->instanceShutdown(), nullptr);
  EXPECT_TRUE(take().empty());
  reactor()->handleRuxMonoTime();
  EXPECT_EQ(take(), (V{mono(0), "commit"}));
}

TEST_F(InstanceWatchersTest, TheHardwareMaximumRunsTheEcmpSettingOnlyWhenItIsSet) {
  hwStatus->maxEcmpIs(16);
  buildInstance();
  auto ecmp = [](U32 v) { return V{"exec OspfMaxEcmp [0x800 0x801=1] set 41=" + std::to_string(v) + "/0", "commit"}; };
  struct Step {
    U32 configured, hw;
    V sent;
  };
  // The configured maximum is bounded by the hardware's.
  for (Step const& s : {Step{0, 0, {}}, Step{0, 8, ecmp(8)}, Step{4, 32, ecmp(4)}, Step{64, 16, ecmp(16)}}) {
    SCOPED_TRACE(s.hw);
    cfg->maxEcmpIs(s.configured);
    skip();
    hwStatus->maxEcmpIs(s.hw);
    EXPECT_EQ(take(), s.sent);
  }
}

TEST_F(InstanceWatchersTest, AHoldDownArmsTheTimerAndDisablesTheInstanceWhenItFires) {
  auto entry = status->instanceStatusIs(1);
  buildEnabledInstance();
  entry->maxLsaIgnoringIs(true);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::handleMaxLsaIgnoring() for 1", 8));
  EXPECT_EQ(reactor()->delayedEnable()->timeMin(), Zel::now());
  EXPECT_TRUE(take().empty());
  Zel::activityManager()->clock()->advanceTo(Zel::now() + 1);
  EXPECT_EQ(take("exec Enable"), (V{enable(false)}));
  EXPECT_FALSE(reactor()->localEnable());

  // The hold-down ends: the next firing enables again.
  entry->maxLsaIgnoringIs(false);
  Zel::activityManager()->clock()->advanceTo(Zel::now() + 1);
  EXPECT_EQ(take("exec Enable"), (V{enable(true)}));
}

TEST_F(InstanceWatchersTest, ARemovedStatusEntryDropsItsWatcherAndIsNoLongerConsulted) {
  auto entry = status->instanceStatusIs(1);
  buildEnabledInstance();
  ASSERT_NE(reactor()->instanceStatus(), nullptr);
  status->instanceStatusDel(1);
  EXPECT_EQ(reactor()->instanceStatus(), nullptr);
  EXPECT_TRUE(take().empty());
  traces.clear();
  entry->maxLsaIgnoringIs(true);
  EXPECT_FALSE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::handleMaxLsaIgnoring() for 1"));
  EXPECT_EQ(reactor()->delayedEnable()->timeMin(), Zel::kInfinity);
  routingConfig->routingIs(false);
  routingConfig->routingIs(true);
  EXPECT_EQ(take("exec Enable"), (V{enable(false), enable(true)}));
}

TEST_F(InstanceWatchersTest, RoutingSwitchedOffDisablesAReadyInstanceAtOnce) {
  buildEnabledInstance();
  routingConfig->routingIs(false);
  EXPECT_EQ(take(), (V{enable(false), "commit"}));
  routingConfig->routingIs(true);
  EXPECT_EQ(take("exec Enable"), (V{enable(true)}));

  // Without readiness nothing changes.
  rsd->entityRefDel(Zel::Name("default"));
  skip();
  routingConfig->routingIs(false);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(reactor()->localEnable());
}

TEST_F(InstanceWatchersTest, LdpInterfaceConfigurationsCreateAndRemoveSynchronisationReactors) {
  auto coll = Ldp::LdpConfigColl::LdpConfigCollIs(Zel::Name("ldp"));
  auto ldp = coll->configIs(L3::VrfName("default"));
  ldp->intfConfigCollIs(Zel::Name("Ethernet1"));
  cfg = instance(1, "default");
  build();
  sm->ldpConfigCollIs(coll);
  // Handed over to the watcher; a new watcher hands nothing over itself.
  EXPECT_EQ(reactor()->ldpConfigEntity(), ldp);
  EXPECT_EQ(sm->ldpIntfConfigReactor(Zel::Name("Ethernet1")), nullptr);

  ldp->intfConfigCollIs(Zel::Name("Ethernet3"));
  EXPECT_NE(sm->ldpIntfConfigReactor(Zel::Name("Ethernet3")), nullptr);
  EXPECT_TRUE(traced(
      "void Korvel::OspfConfigSm::ZelInstanceConfig::handleLdpIntfConfigColl(Zel::Name) for interface Ethernet3", 8));
  ldp->intfConfigCollDel(Zel::Name("Ethernet3"));
  EXPECT_EQ(sm->ldpIntfConfigReactor(Zel::Name("Ethernet3")), nullptr);

  // The whole-collection hand-over adds every interface.
  reactor()->handleLdpIntfConfigColl();
  EXPECT_NE(sm->ldpIntfConfigReactor(Zel::Name("Ethernet1")), nullptr);

  // Another entity for the VRF re-points the watcher and hands nothing over.
  auto other = Ldp::Config::ConfigIs(L3::VrfName("default"));
  other->intfConfigCollIs(Zel::Name("Ethernet4"));
  coll->configIs(other);
  EXPECT_EQ(reactor()->ldpConfigEntity(), other);
  EXPECT_EQ(sm->ldpIntfConfigReactor(Zel::Name("Ethernet4")), nullptr);
  EXPECT_NE(sm->ldpIntfConfigReactor(Zel::Name("Ethernet1")), nullptr);
  // The entry removed: the watcher keeps the entity it has.
  coll->configDel(L3::VrfName("default"));
  EXPECT_EQ(reactor()->ldpConfigEntity(), other);
}

// The root's collection reaches a state machine that has none when its
// first instance is built, before that instance looks up its VRF's entry.
TEST_F(InstanceWatchersTest, AnInstanceBuiltWithLdpHandsItsInterfacesOver) {
  auto coll = Ldp::LdpConfigColl::LdpConfigCollIs(Zel::Name("ldp"));
  auto ldp = coll->configIs(L3::VrfName("default"));
  ldp->intfConfigCollIs(Zel::Name("Ethernet1"));
  Korvel::ospfRoot = new Korvel::Root(Zel::Name("root"));
  Korvel::ospfRoot->ldpConfigCollIs(coll);
  cfg = instance(1, "default");
  build();
  EXPECT_EQ(sm->ldpConfigColl(), coll);
  EXPECT_EQ(reactor()->ldpConfigEntity(), ldp);
  EXPECT_NE(sm->ldpIntfConfigReactor(Zel::Name("Ethernet1")), nullptr);
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew() create ldpConfig state machine",
                             "void Korvel::OspfConfigSm::ZelInstanceConfig::handleLdpIntfConfigColl()",
                             "void Korvel::OspfConfigSm::ZelInstanceConfig::handleLdpIntfConfigColl(Zel::Name) for "
                             "interface Ethernet1"}));
}

TEST_F(InstanceWatchersTest, AWatcherCarryingTheRetireMarkRunsNoHandler) {
  shutdown->instanceShutdownIs(shutdownEntry(1, 2));
  buildInstance();
  auto w = reactor()->instanceShutdown();
  w->zelDoZombieReactors(true);
  shutdown->instanceShutdown(1)->ruxGraceTimeIs(3);
  w->notifierIs(shutdownEntry(4, 5));
  EXPECT_TRUE(take().empty());
  // Cleared again, a re-pointing replays.
  w->zelDoZombieReactors(false);
  w->notifierIs(shutdownEntry(6, 7));
  EXPECT_EQ(take(), (V{mono(6), "commit", grace(7), "commit"}));
}

}  // namespace
}  // namespace korveltest
