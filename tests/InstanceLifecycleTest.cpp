// The instance reactor's life seen through the engine journal: creation with
// every setting, a changed setting, re-binding, retirement in the default VRF
// and in a VRF whose relay is down, and the retire mark.
#include "InstanceWorld.h"

namespace korveltest {
namespace {

// Follows one instance reactor from construction to its end and compares the engine journal with
// the expected lines. fullInstance() supplies the configuration and kConstruction the journal that
// building it must give. build() creates the reactor, mark() separates the construction from the
// change under test, and execs() gives the journal without its commit lines. Retirement is reached
// by deleting the configuration, by taking the relay down or by destroying a reactor, and
// zelDoZombieReactors(true) sets only the mark.
class InstanceLifecycleTest : public InstanceWorld {
 protected:
  // An instance whose every setting differs from the engine default.
  Zel::Ptr<Routing::Ospf::InstanceConfig> fullInstance(U32 id, std::string const& vrf) {
    // The entity is filled completely before config gets it in the last step, so a new reactor
    // finds every value in place. With the state machine already built, the same last step makes
    // the reactor for this id follow the new entity.
    auto e = Routing::Ospf::InstanceConfig::InstanceConfigIs(id);
    e->vrfNameIs(L3::VrfName(vrf));
    e->enableIs(true);
    e->routerIdIs(Brelt::IpAddr("1.1.1.1"));
    e->asePrefIs(120);
    e->interPrefIs(121);
    e->defaultMetricIs(11);
    e->rfc1583CompatIs(true);
    e->internalPrefIs(122);
    // The three numbers go out in order as 50, 51 and 52.
    e->spfThrottleTimerConfigIs(Routing::Ospf::ThrottleTimer{1, 2, 3});
    e->lsaArrivalIntIs(4);
    e->lsaThrottleTimerConfigIs(Routing::Ospf::ThrottleTimer{5, 6, 7});
    e->lsaOutDelayTimerConfigIs(8);
    e->llsIs(false);
    e->maxLsaIs(9000);
    e->maxLsaThresholdIs(70);
    e->maxLsaWarningOnlyIs(true);
    e->simultaneousBringUpIs(21);
    e->adjacencyLoggingIs(2);
    e->maxEcmpIs(8);
    e->refBwIs(100);
    e->pointToPointRoutesIs(false);
    e->floodPacingIs(33);
    e->passiveByDefaultIs(true);
    e->bfdEnabledStateIs(true);
    // The name becomes value 1 of the DistListIn line, and value 2 is reset.
    e->distListInIs(Routing::Ospf::DistListIn{1, Zel::String8("RM1")});
    // Not sent in field order: the pairs (true, 12), (false, 13) and (true, 14) appear as 55 and
    // 56, 57 and 58, 59 and 60, with 58 last and the flags written as 1 or 0.
    e->maxMetricConfigIs(Routing::Ospf::MaxMetricConfig{true, 12, false, 13, true, 14});
    e->gracefulRestartIs(true);
    // Sent as 90: the engine value is a whole number and the fraction is cut, not rounded.
    e->grGracePeriodIs(90.7);
    e->grHelperIs(false);
    e->grHelperLooseLsaChkIs(true);
    e->mplsLdpSyncIs(true);
    e->lsaRetransmissionThresholdIs(15);
    e->aclConfiguredIs(true);
    config->instanceConfigIs(e);
    return e;
  }
};

// Every setting of a built instance, in the construction order; the engine
// instance comes first, then the max-metric push, then the tracing instance.
std::vector<std::string> const kConstruction = {
    "exec Instance [0x800 0x801=7] list 15=7",
    "commit",
    "exec MaxMetric [0x800 0x801=7] set 55=1/0 56=12/0 57=0/0 59=1/0 60=14/0 58=13/0",
    "commit",
    "tracing instantiate [0x800 0x801=7 0x810] \"Ospf7\"",
    "exec AsePref [0x800 0x801=7] set 1=120/110",
    "commit",
    "exec InterPref [0x800 0x801=7] set 53=121/110",
    "commit",
    "exec DefaultMetric [0x800 0x801=7] set 2=11/10",
    "commit",
    "exec InternalPref [0x800 0x801=7] set 26=122/110",
    "commit",
    "exec FloodPacing [0x800 0x801=7] set 69=33/0",
    "commit",
    "exec Lls [0x800 0x801=7] set 38=false/true",
    "commit",
    "exec MaxLsa [0x800 0x801=7] set 39=9000/12000",
    "commit",
    "exec MaxLsaThreshold [0x800 0x801=7] set 66=70/75",
    "commit",
    "exec MaxLsaWarningOnly [0x800 0x801=7] set 67=true/false",
    "commit",
    "exec SimultaneousBringUp [0x800 0x801=7] set 61=21/20",
    "commit",
    "exec lsa-retransmission-threshold [0x800 0x801=7] set 74=15/10",
    "commit",
    "exec RefBw [0x800 0x801=7] set 43=100/0",
    "commit",
    "exec AdjacencyLogging [0x800 0x801=7] set 40=2/0",
    "commit",
    "exec SpfStartTime [0x800 0x801=7] set 50=1/0 51=2/5000 52=3/5000",
    "commit",
    "exec LsaArrivalTime [0x800 0x801=7] set 62=4/1000",
    "commit",
    "exec LsaStartTime [0x800 0x801=7] set 63=5/1000 64=6/5000 65=7/5000",
    "commit",
    "exec OutDelayTimer [0x800 0x801=7] set 68=8/0",
    "commit",
    "exec MaxMetric [0x800 0x801=7] set 55=1/0 56=12/0 57=0/0 59=1/0 60=14/0 58=13/0",
    "commit",
    "exec graceful-restart [0x800 0x801=7] set 31=true/false",
    "commit",
    "exec restart-grace-period [0x800 0x801=7] set 32=90/120",
    "commit",
    "exec graceful-restart-helper [0x800 0x801=7] set 70=false/true",
    "commit",
    "exec restart-allow-changes [0x800 0x801=7] set 33=true/true",
    "commit",
    "exec DistListIn [0x800 0x801=7 0x81a=7] list 1=\"RM1\" 2=reset",
    "commit",
    // Enabling waits for the readiness test, which the state machine passes
    // only once it is initialized.
    "exec RouterId [0x800 0x801=7] set 28=1.1.1.1/0.0.0.0",
    "commit",
    "exec OspfMaxEcmp [0x800 0x801=7] set 41=8/0",
    "commit",
    "exec PointToPointRoutes [0x800 0x801=7] set 42=false/true",
    "commit",
    "exec PassiveByDefault [0x800 0x801=7] set 44=true/false",
    "commit",
    "exec Rfc1583Compatibility [0x800 0x801=7] set 10=true/false",
    "commit",
    "exec bfd-enable [0x800 0x801=7] set 54=true/false",
    "commit",
    "exec mpls-ldp-sync [0x800 0x801=7] set 75=true/false",
    "commit",
    "exec AclConfigured [0x800 0x801=7] set 76=true/false",
    "commit",
    "exec Instance [0x200 0x21c=1] list 0=1",
    "exec Address [0x200 0x21c=1 0x21d=\"0.0.0.0/0\" 0x26a=\"0.0.0.0/0\"] delete",
    "exec Address [0x200 0x21c=1 0x21d=\"0.0.0.0/0\"] delete",
    "commit",
    "exec DefInfoOrigin [0x800 0x801=7] set 45=0/0 46=false/false 47=0/1 48=0/2 49=\"\"/\"\"",
    "commit",
    "exec rux-monotonic-time [0x800 0x801=7] set 71=5/0",
    "commit",
    "exec rux-grace-start-time [0x800 0x801=7] set 72=6/0",
    "commit",
    // The construction's own "Enable", whatever the decision.
    "exec Enable [0x800 0x801=7] set 14=false/true",
    "commit",
    // The state machine's readiness pass over both readiness directories.
    "exec RouterId [0x800 0x801=7] set 28=1.1.1.1/0.0.0.0",
    "commit",
    "exec Enable [0x800 0x801=7] set 14=true/true",
    "commit",
    "exec RouterId [0x800 0x801=7] set 28=1.1.1.1/0.0.0.0",
    "commit",
};

TEST_F(InstanceLifecycleTest, ConstructionCreatesTheInstanceThenPushesEverySettingInOrder) {
  fullInstance(7, "default");
  // The status and shutdown entries must exist before build(): the first receives the router id,
  // the second supplies the 5 and 6 of the two rux lines at the end of the settings.
  auto st = status->instanceStatusIs(7);
  auto sd = shutdown->instanceShutdownIs(7);
  sd->ruxMonoTimeIs(5);
  sd->ruxGraceTimeIs(6);
  build();
  // The whole list is compared, commits included, so a setting that is moved, doubled or left out
  // fails.
  EXPECT_EQ(journal(), kConstruction);
  EXPECT_TRUE(reactor(7)->initialized());
  // The construction itself sent Enable false; the readiness pass after it turned the decision to
  // true.
  EXPECT_TRUE(reactor(7)->localEnable());
  EXPECT_EQ(st->routerId(), Brelt::IpAddr("1.1.1.1"));
  EXPECT_TRUE(record("default")->configured());
  EXPECT_FALSE(record("default")->configPending());
  // The trace order also covers steps without a journal line here, such as
  // handleLdpIntfConfigColl.
  EXPECT_TRUE(tracedInOrder({sig("handleNew") + " for 7", sig("handleMaxMetricConfig"), sig("handleAsePref") + " for 7",
                             sig("handleAclConfigured") + " for 7 1", sig("handleDefInfoOrigin"),
                             sig("handleRuxMonoTime"), sig("handleLdpIntfConfigColl"),
                             sig("handleEnable") + " for 7 vrf default", sig("handleLocalEnable") + " for 7"}));
  // A setting's entry trace comes before the trace of the path it builds.
  int lls = traceIndex(sig("handleLls"));
  // A missing trace would give a negative index, and the next line would then read the wrong
  // element.
  ASSERT_GE(lls, 0);
  EXPECT_EQ(traces[size_t(lls) + 1].text, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelInstanceConfig::vumPath() const default");
}

TEST_F(InstanceLifecycleTest, AChangedSettingReachesTheEngineAtOnceAlsoWhileDisabled) {
  auto e = fullInstance(7, "default");
  // Switched off before build(), so the instance is constructed disabled; the settings are sent
  // all the same.
  e->enableIs(false);
  build();
  mark();
  e->refBwIs(1000);
  // Cut to 0, as 90.7 is cut to 90, so 32=0/120 is expected.
  e->grGracePeriodIs(0.5);
  e->aclConfiguredIs(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec RefBw [0x800 0x801=7] set 43=1000/0", "commit",
                                                 "exec restart-grace-period [0x800 0x801=7] set 32=0/120", "commit",
                                                 "exec AclConfigured [0x800 0x801=7] set 76=false/false", "commit"}));
  EXPECT_TRUE(traced(sig("handleAclConfigured") + " for 7 0", 8));
}

TEST_F(InstanceLifecycleTest, RebindingReplaysTheSettingsInItsOwnOrder) {
  fullInstance(7, "default");
  build();
  // Kept for the comparison below: the reactor object must be the same one after the change of
  // entity.
  auto first = reactor(7);
  mark();
  // Another entity for the same id, with the same values: every operation
  // is sent again, but neither the creation nor the construction's extras.
  auto again = fullInstance(7, "default");
  EXPECT_EQ(reactor(7), first);
  EXPECT_EQ(first->instanceConfig(), again);
  // The setting handlers do not compare with what was sent before, so equal values go out again.
  // Enable is missing because that handler does remember its last decision.
  EXPECT_EQ(execs(), (std::vector<std::string>{
                         "exec AsePref [0x800 0x801=7] set 1=120/110",
                         "exec InterPref [0x800 0x801=7] set 53=121/110",
                         "exec DefaultMetric [0x800 0x801=7] set 2=11/10",
                         "exec InternalPref [0x800 0x801=7] set 26=122/110",
                         "exec FloodPacing [0x800 0x801=7] set 69=33/0",
                         "exec Lls [0x800 0x801=7] set 38=false/true",
                         "exec MaxLsa [0x800 0x801=7] set 39=9000/12000",
                         "exec MaxLsaThreshold [0x800 0x801=7] set 66=70/75",
                         "exec MaxLsaWarningOnly [0x800 0x801=7] set 67=true/false",
                         "exec SimultaneousBringUp [0x800 0x801=7] set 61=21/20",
                         "exec lsa-retransmission-threshold [0x800 0x801=7] set 74=15/10",
                         "exec RefBw [0x800 0x801=7] set 43=100/0",
                         "exec AdjacencyLogging [0x800 0x801=7] set 40=2/0",
                         "exec SpfStartTime [0x800 0x801=7] set 50=1/0 51=2/5000 52=3/5000",
                         "exec LsaArrivalTime [0x800 0x801=7] set 62=4/1000",
                         "exec LsaStartTime [0x800 0x801=7] set 63=5/1000 64=6/5000 65=7/5000",
                         "exec OutDelayTimer [0x800 0x801=7] set 68=8/0",
                         "exec MaxMetric [0x800 0x801=7] set 55=1/0 56=12/0 57=0/0 59=1/0 60=14/0 58=13/0",
                         "exec graceful-restart [0x800 0x801=7] set 31=true/false",
                         "exec restart-grace-period [0x800 0x801=7] set 32=90/120",
                         "exec graceful-restart-helper [0x800 0x801=7] set 70=false/true",
                         "exec restart-allow-changes [0x800 0x801=7] set 33=true/true",
                         "exec DistListIn [0x800 0x801=7 0x81a=7] list 1=\"RM1\" 2=reset",
                         // Enabling passes the readiness test now: its router id, no "Enable"
                         // (the decision did not change), then the handler's own router id.
                         "exec RouterId [0x800 0x801=7] set 28=1.1.1.1/0.0.0.0",
                         "exec RouterId [0x800 0x801=7] set 28=1.1.1.1/0.0.0.0",
                         "exec OspfMaxEcmp [0x800 0x801=7] set 41=8/0",
                         "exec PointToPointRoutes [0x800 0x801=7] set 42=false/true",
                         "exec PassiveByDefault [0x800 0x801=7] set 44=true/false",
                         "exec Rfc1583Compatibility [0x800 0x801=7] set 10=true/false",
                         "exec bfd-enable [0x800 0x801=7] set 54=true/false",
                         "exec mpls-ldp-sync [0x800 0x801=7] set 75=true/false",
                         "exec AclConfigured [0x800 0x801=7] set 76=true/false",
                         "exec Instance [0x200 0x21c=1] list 0=1",
                         "exec Address [0x200 0x21c=1 0x21d=\"0.0.0.0/0\" 0x26a=\"0.0.0.0/0\"] delete",
                         "exec Address [0x200 0x21c=1 0x21d=\"0.0.0.0/0\"] delete",
                         "exec DefInfoOrigin [0x800 0x801=7] set 45=0/0 46=false/false 47=0/1 48=0/2 49=\"\"/\"\"",
                     }));
  // Summary addresses, redistribution and network statements are empty here and send nothing, so
  // only their traces show that the handlers ran.
  EXPECT_TRUE(tracedInOrder({sig("handleRfc1583Compat"), sig("handleSummaryAddrConfig"), sig("handleBfdEnabledState"),
                             sig("handleAclConfigured") + " for 7 1", sig("handleRedistributeConfig"),
                             sig("handleNetworkArea") + " for instance 7", sig("handleDefInfoOrigin")}));
  // These three belong to the construction; following another entity must not run them again.
  EXPECT_FALSE(traced(sig("handleNew") + " for 7"));
  EXPECT_FALSE(traced(sig("handleLocalEnable") + " for 7"));
  EXPECT_FALSE(traced(sig("handleRuxMonoTime")));
}

TEST_F(InstanceLifecycleTest, RebindingToTheFollowedConfigurationDoesNothing) {
  auto e = fullInstance(7, "default");
  build();
  mark();
  // The empty trace list shows more than the empty journal: not even a handler's entry trace is
  // written.
  reactor(7)->notifierIs(e);
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(traces.empty());
}

TEST_F(InstanceLifecycleTest, RebindingWhileRetiredSkipsSettingsButStillSynchronisesAreas) {
  fullInstance(7, "default");
  build();
  auto r = reactor(7);
  // While the reactor is registered this sets the retire mark without taking the instance away,
  // which lets a test look at a marked reactor.
  r->zelDoZombieReactors(true);  // still registered: a bogus deletion
  EXPECT_TRUE(traced("Skipping bogus deletion for 7", 7));
  mark();
  // This entity is not put into config; notifierIs() binds it directly, so only the reactor's own
  // reaction is seen.
  auto other = Routing::Ospf::InstanceConfig::InstanceConfigIs(7);
  other->vrfNameIs(L3::VrfName("default"));
  // The one thing in the new entity that should still reach the engine.
  other->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  r->notifierIs(other);
  EXPECT_EQ(r->instanceConfig(), other);
  EXPECT_TRUE(r->isRegisteredNotifiee());
  // The area reactor is built (and pushes its area); no instance setting,
  // network statement or default information is sent.
  EXPECT_NE(r->areaConfigReactor(Brelt::IpAddr("0.0.0.2")), nullptr);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(execs().empty());
  for (auto const& l : execs()) EXPECT_NE(l.find("0x803=0.0.0.2"), std::string::npos) << l;
  EXPECT_FALSE(traced(sig("handleAsePref") + " for 7"));
  EXPECT_FALSE(traced(sig("handleNetworkArea") + " for instance 7"));
  EXPECT_FALSE(traced(sig("handleDefInfoOrigin")));
}

TEST_F(InstanceLifecycleTest, EveryCallbackSendsNothingWhileTheRetireMarkIsSet) {
  // Entered before build(), so onSummaryAddrConfig() below is called with a key that is
  // configured; the area, network and protocol keys are not.
  fullInstance(7, "default")->summaryAddrConfigIs(Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8),
                                                  Routing::Ospf::SummaryAddress{});
  build();
  auto r = reactor(7);
  r->zelDoZombieReactors(true);
  mark();
  using Cb = void (Instance::*)();
  // Callbacks without a parameter share one member-pointer type and can be run from a list. The
  // list is kept by hand: a new callback is covered only once it is added.
  for (Cb cb : std::vector<Cb>{
           &Instance::onAsePref, &Instance::onInterPref, &Instance::onDefaultMetric, &Instance::onRfc1583Compat,
           &Instance::onEnable, &Instance::onInternalPref, &Instance::onSpfThrottleTimerConfig,
           &Instance::onLsaArrivalInt, &Instance::onLsaThrottleTimerConfig, &Instance::onLsaOutDelayTimerConfig,
           &Instance::onRouterId, &Instance::onLls, &Instance::onMaxLsa, &Instance::onMaxLsaThreshold,
           &Instance::onMaxLsaWarningOnly, &Instance::onSimultaneousBringUp, &Instance::onAdjacencyLogging,
           &Instance::onMaxEcmp, &Instance::onRefBw, &Instance::onPointToPointRoutes, &Instance::onFloodPacing,
           &Instance::onAreaConfigzelImmediate, &Instance::onNetworkAreazelImmediate,
           &Instance::onRedistributeConfigzelImmediate, &Instance::onPassiveByDefault, &Instance::onDefInfoOrigin,
           &Instance::onDefInfoOriginAlways, &Instance::onDefInfoMetric, &Instance::onDefInfoMetricType,
           &Instance::onDefInfoRouteMap, &Instance::onBfdEnabledState, &Instance::onDistListIn,
           &Instance::onSummaryAddrConfigzelImmediate, &Instance::onMaxMetricConfig, &Instance::onGracefulRestart,
           &Instance::onGrGracePeriod, &Instance::onGrHelper, &Instance::onGrHelperLooseLsaChk,
           &Instance::onMplsLdpSync, &Instance::onLsaRetransmissionThreshold, &Instance::onAclConfigured}) {
    (r.ptr()->*cb)();
  }
  // The keyed callbacks take an argument and so cannot be in the list.
  r->onAreaConfig(Brelt::IpAddr("0.0.0.1"));
  r->onNetworkArea(Brelt::Prefix(Brelt::IpAddr("10.1.0.0"), 16));
  r->onRedistributeConfig(Routing::Rib::RouteProto(1));
  r->onSummaryAddrConfig(Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8));
  // Comparing with an empty vector instead of calling empty() prints the unexpected lines on
  // failure.
  EXPECT_EQ(journal(), std::vector<std::string>{});
}

TEST_F(InstanceLifecycleTest, RetiringInTheDefaultVrfDeletesTheInstanceLastAndBeforeItsAreas) {
  auto e = fullInstance(7, "default");
  // Origin 1 with always keeps the default-route aggregate, so there is one to remove on
  // retirement.
  e->defInfoOriginIs(1);
  e->defInfoOriginAlwaysIs(true);
  // The area gives the retirement a child whose deletion must come after the instance's.
  e->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  build();
  mark();
  config->instanceConfigDel(7);
  auto ops = execs();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front(), "tracing delete [0x800 0x801=7 0x810] \"Ospf7\"");
  // The iterators mark positions, so the order can be checked without listing each area line.
  auto del = std::find(ops.begin(), ops.end(), deleted(7, "default"));
  ASSERT_NE(del, ops.end());
  // The default-route aggregate goes before the instance, the area after it.
  auto aggr = std::find(ops.begin(), ops.end(), "exec Address [0x200 0x21c=1 0x21d=\"0.0.0.0/0\"] delete");
  // Also fails when the aggregate deletion is missing, since aggr is then the end, which is not
  // before del.
  EXPECT_LT(aggr, del);
  // del[1] below needs an element after del.
  ASSERT_NE(del + 1, ops.end());
  EXPECT_NE(del[1].find("exec Area ["), std::string::npos);
  EXPECT_EQ(sm->instanceConfigReactor(7), nullptr);
  EXPECT_TRUE(tracedInOrder({sig("handleDel") + " for 7", "void Korvel::OspfConfigSm::ZelInstanceConfig::configureDefInfoAggr(bool)"}));
}

TEST_F(InstanceLifecycleTest, RetiringWithOriginationThatKeepsNoAggregateSendsNoAggregateDeletion) {
  auto e = fullInstance(7, "default");
  e->defInfoOriginIs(1);  // neither always nor a route map
  build();
  mark();
  config->instanceConfigDel(7);
  // Compared in full: the tracing goes, then the instance with its commit, and no 0x200 line
  // stands in between.
  EXPECT_EQ(journal(), (std::vector<std::string>{"tracing delete [0x800 0x801=7 0x810] \"Ospf7\"",
                                                 deleted(7, "default"), "commit"}));
}

TEST_F(InstanceLifecycleTest, RetiringInAVrfWhoseRelayIsDownRemovesOnlyTheTracing) {
  auto red = Routing::Config::ConfigIs(L3::VrfName("red"));
  red->routingIs(true);
  routingVrfs->vrfConfigIs(red);
  fullInstance(2, "red");
  // Up during build(), or there would be no reactor to remove.
  auto r = relay("red", true);
  build();
  EXPECT_NE(reactor(2), nullptr);
  mark();
  r->enabledIs(false);  // the relay reactor removes the instance
  EXPECT_EQ(reactor(2), nullptr);
  std::vector<std::string> expected = {
      "tracing delete [0x1f00 0x1f01=\"red\" 0x1f02=\"red\" 0x1f04 0x800 0x801=2 0x810] \"Ospf2\""};
  // The instance's own deletion is absent, unlike in the default VRF. The list is compared whole,
  // so a stray exec line would fail.
  EXPECT_EQ(execs(), expected);
  // The trace tells a skipped deletion apart from one that was never tried.
  EXPECT_TRUE(traced("Skipping instance 2 vrf red not ready", 7));
}

TEST_F(InstanceLifecycleTest, AnUnregisteredReactorDeletesItsInstanceWhenItGoes) {
  // Built with no instance configured, so the creation line checked below comes from the reactor
  // made by hand.
  build();
  auto e = Routing::Ospf::InstanceConfig::InstanceConfigIs(9);
  e->vrfNameIs(L3::VrfName("default"));
  // Constructing is enough to create the instance in the engine. Entity 9 is not in config, so the
  // state machine has no reactor of its own for it.
  Zel::Ptr<Instance> r = new Instance(nullptr, e, sm.ptr());
  EXPECT_EQ(journal().front(), created(9, "default"));
  mark();
  r = nullptr;  // never registered, never retired: the destructor retires it
  // The same three lines that a configuration deletion sends for an instance that keeps no
  // aggregate.
  EXPECT_EQ(journal(), (std::vector<std::string>{"tracing delete [0x800 0x801=9 0x810] \"Ospf9\"",
                                                 deleted(9, "default"), "commit"}));
}

TEST_F(InstanceLifecycleTest, TheRootsLdpCollectionIsHandedOverBeforeTheInstanceLooksUpItsVrf) {
  auto ldp = Ldp::LdpConfigColl::LdpConfigCollIs(Zel::Name("ldp"));
  // The entry the reactor is expected to find by its VRF name.
  auto vrfLdp = ldp->configIs(L3::VrfName("default"));
  // Set on root before build(): the state machine must hold the collection by the time the reactor
  // looks for its VRF's entry.
  root->ldpConfigCollIs(ldp);
  fullInstance(7, "default");
  build();
  EXPECT_EQ(sm->ldpConfigColl(), ldp);
  EXPECT_EQ(reactor(7)->ldpConfigEntity(), vrfLdp);
  EXPECT_TRUE(tracedInOrder({sig("handleNew") + " for 7", sig("handleNew") + " create ldpConfig state machine",
                             sig("handleLdpIntfConfigColl")}));
}

TEST_F(InstanceLifecycleTest, AVrfWithoutRoutingConfigurationGetsNoRoutingWatcherAndStaysDisabled) {
  fullInstance(2, "red");
  relay("red", true);
  readyConfig("red");
  readyStatus("red");
  // The other conditions for red are met: enable on, relay up, readiness entries present, VRF
  // state 1. That leaves the absent routing configuration as the reason for the false decision.
  auto active = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName("red"));
  active->stateIs(1);
  vrfs->vrfIs(active);
  build();
  EXPECT_EQ(reactor(2)->routingConfig(), nullptr);
  EXPECT_FALSE(reactor(2)->localEnable());
  EXPECT_FALSE(record("red")->configured());
  EXPECT_FALSE(record("red")->configPending());
}

}  // namespace
}  // namespace korveltest
