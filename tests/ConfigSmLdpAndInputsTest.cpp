// The LDP hand-over, the single-input watchers and the engine path prefixes.
#include "ConfigSmWorld.h"

namespace korveltest {
namespace {

// Every test chooses when the state machine gets the LDP collection. Entries can therefore exist
// before the binding, which tests the initial hand-over, or be added after it, which tests the
// notifications.
class ConfigSmLdpAndInputsTest : public ConfigSmWorld {
 protected:
  Zel::Ptr<Ldp::LdpConfigColl> ldp = Ldp::LdpConfigColl::LdpConfigCollIs("ldp");
  // The returned pointer is what the tests compare with handed(), so the checks are about the
  // identity of the entry and not about equal contents.
  Zel::Ptr<Ldp::Config> ldpVrf(std::string const& vrf) {
    auto c = Ldp::Config::ConfigIs(L3::VrfName(vrf));
    ldp->configIs(c);
    return c;
  }
  // The reactor is dereferenced without a check, so the id must belong to an instance that has
  // one. For an instance that may be unreachable, test instanceConfigReactor(id) for null first.
  Zel::Ptr<Ldp::Config const> handed(U32 id) const { return sm->instanceConfigReactor(id)->ldpConfigEntity(); }
};

TEST_F(ConfigSmLdpAndInputsTest, EachVrfsLdpConfigurationReachesTheInstancesOfThatVrf) {
  for (auto vrf : {"v1", "v2", "v3"}) relay(vrf, true);
  instance(1, "v1");
  instance(4, "v1");
  instance(2, "v2");
  instance(3, "v3");
  instance(5, "v4");  // configured, not reachable
  auto v1 = ldpVrf("v1");
  auto v2 = ldpVrf("v2");
  // Instance 5 has an entry but no relay for v4, so binding the collection has to cope with an
  // entry whose instance has no reactor.
  ldpVrf("v4");
  build();
  sm->ldpConfigCollIs(ldp);
  EXPECT_EQ(handed(1), v1);
  EXPECT_EQ(handed(4), v1);
  EXPECT_EQ(handed(2), v2);
  // Instance 3 is reachable, but v3 has no entry yet. It receives one below through the
  // notification, without the collection being bound again.
  EXPECT_EQ(handed(3), nullptr);

  // A removed entry leaves the reactors with what they had; a new one arrives.
  ldp->configDel(L3::VrfName("v1"));
  EXPECT_EQ(handed(1), v1);
  auto v3 = ldpVrf("v3");
  EXPECT_EQ(handed(3), v3);

  // Clearing first makes the empty list speak for the second binding alone: giving the same
  // collection again must do nothing that leaves a trace.
  traces.clear();
  sm->ldpConfigCollIs(ldp);
  EXPECT_TRUE(traces.empty());
}

// The hand-over follows the VRF an instance lives in, which an edit of its
// vrfName in place does not change.
TEST_F(ConfigSmLdpAndInputsTest, AnInstanceEditedInPlaceTakesTheLdpConfigurationOfItsOwnVrf) {
  for (auto vrf : {"v1", "v2"}) relay(vrf, true);
  auto e = instance(1, "v1");
  instance(2, "v2");
  build();
  sm->ldpConfigCollIs(ldp);
  // The rename comes before either entry exists. If the hand-over read the current vrfName, the v2
  // entry would also reach instance 1 and the v1 entry would reach nobody.
  e->vrfNameIs(L3::VrfName("v2"));
  auto v2 = ldpVrf("v2");
  EXPECT_EQ(handed(1), nullptr);
  EXPECT_EQ(handed(2), v2);
  auto v1 = ldpVrf("v1");
  EXPECT_EQ(handed(1), v1);
}

TEST_F(ConfigSmLdpAndInputsTest, TheFirstInstanceFetchesTheRootsLdpCollection) {
  Korvel::ospfRoot = new Korvel::Root(Zel::Name("root"));
  // The collection is set on the root only, and sm->ldpConfigCollIs() is not called here. Instance
  // 1 must therefore cause the fetch while the state machine is being built.
  Korvel::ospfRoot->ldpConfigCollIs(ldp);
  auto entry = ldpVrf("default");
  instance(1, "default");
  build();
  EXPECT_EQ(sm->ldpConfigColl(), ldp);
  EXPECT_EQ(handed(1), entry);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::handleNew() create ldpConfig state machine", 8));
}

TEST_F(ConfigSmLdpAndInputsTest, DroppingTheLdpCollectionRetiresItsReactorAndKeepsWhatWasHanded) {
  instance(1, "default");
  auto entry = ldpVrf("default");
  build();
  sm->ldpConfigCollIs(ldp);
  sm->ldpConfigCollIs(nullptr);
  EXPECT_EQ(sm->ldpConfigColl(), nullptr);
  // This puts a different entry under the same VRF name into the dropped collection. A reactor
  // still listening there would hand it over, and the pointer comparison below would fail.
  ldpVrf("default");
  EXPECT_EQ(handed(1), entry);
}

TEST_F(ConfigSmLdpAndInputsTest, StatusEntriesReachTheirInstanceReactor) {
  instance(1, "default");
  build();
  auto entry = status->instanceStatusIs(1);
  EXPECT_EQ(sm->instanceConfigReactor(1)->instanceStatusEntity(), entry);
  status->instanceStatusDel(1);
  // Unlike a removed LDP entry, which the reactors keep, a removed status entry is cleared from
  // the reactor.
  EXPECT_EQ(sm->instanceConfigReactor(1)->instanceStatusEntity(), nullptr);
  auto down = shutdown->instanceShutdownIs(1);
  EXPECT_EQ(sm->instanceConfigReactor(1)->instanceShutdownEntity(), down);
  status->instanceStatusIs(7);  // no reactor for 7: nothing happens

  // Re-pointing the status reactor hands nothing over.
  auto other = Routing::Ospf::Status::StatusIs("other");
  // The new status does hold an entry for instance 1, so the null below shows that the change of
  // status itself delivers nothing.
  other->instanceStatusIs(1);
  sm->statusIs(other);
  EXPECT_EQ(sm->status(), other);
  EXPECT_EQ(sm->instanceConfigReactor(1)->instanceStatusEntity(), nullptr);
  sm->statusIs(nullptr);
  EXPECT_EQ(sm->status(), nullptr);
}

TEST_F(ConfigSmLdpAndInputsTest, AnInstanceBuiltLaterPicksUpItsExistingStatusEntry) {
  // The entry is older than the state machine and the instance, so no notification will announce
  // it to the reactor. The reactor has to be given it when the instance is created.
  auto entry = status->instanceStatusIs(1);
  build();
  instance(1, "default");
  EXPECT_EQ(sm->instanceConfigReactor(1)->instanceStatusEntity(), entry);
}

TEST_F(ConfigSmLdpAndInputsTest, IpInterfaceStatusesAreMirroredAndFollowed) {
  // Ethernet1 exists before build() and tests the initial fill; Ethernet2 is added afterwards and
  // tests the notification.
  ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet1"));
  build();
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet1")), nullptr);
  ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet2"));
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet2")), nullptr);
  ipStatus->ipIntfStatusDel(Brelt::IntfId("Ethernet1"));
  EXPECT_EQ(sm->ipIntfStatus(Brelt::IntfId("Ethernet1")), nullptr);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel() for Ethernet1 vrf: "));
  // Re-pointing to null removes nothing.
  sm->ipStatusIs(nullptr);
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet2")), nullptr);
}

TEST_F(ConfigSmLdpAndInputsTest, ReBindingTheIpStatusAddsTheNewInterfacesAndDropsTheMissingOnes) {
  auto kept = ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet1"));
  ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet2"));
  build();
  auto other = Ip::Status::StatusIs("other");
  // The same entity sits in both collections, so Ethernet1 must survive the change with its
  // identity intact and without a handleDel() trace. Ethernet2 is missing from the new collection
  // and is dropped.
  other->ipIntfStatusIs(kept);
  other->ipIntfStatusIs(Brelt::IntfId("Ethernet3"));
  sm->ipStatusIs(other);
  EXPECT_EQ(sm->ipStatus(), other);
  EXPECT_EQ(sm->ipIntfStatus(Brelt::IntfId("Ethernet1")), kept);
  EXPECT_EQ(sm->ipIntfStatus(Brelt::IntfId("Ethernet2")), nullptr);
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet3")), nullptr);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel() for Ethernet2 vrf: "));
  EXPECT_FALSE(traced("void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel() for Ethernet1 vrf: "));
}

TEST_F(ConfigSmLdpAndInputsTest, AnIpStatusGivenAfterConstructionIsMirroredAtOnce) {
  ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet1"));
  // The state machine is constructed directly instead of through build(), because the IP status,
  // the fourth value, has to be null here.
  sm = OspfConfigSm::OspfConfigSmIs({status, shutdown, config, nullptr, routingConfig, hwStatus, routingVrfs, rrc, rsd,
                                     kernel, vrfs, relays});
  EXPECT_EQ(sm->ipStatus(), nullptr);
  EXPECT_EQ(sm->ipIntfStatus(Brelt::IntfId("Ethernet1")), nullptr);
  sm->ipStatusIs(ipStatus);
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet1")), nullptr);
  // And it is followed from then on.
  ipStatus->ipIntfStatusIs(Brelt::IntfId("Ethernet2"));
  EXPECT_NE(sm->ipIntfStatus(Brelt::IntfId("Ethernet2")), nullptr);
}

TEST_F(ConfigSmLdpAndInputsTest, AnInstanceThatBecomesReachableFetchesItsVrfsEntryItself) {
  instance(5, "v4");
  auto v4 = ldpVrf("v4");
  build();
  // Instance 5 has no reactor when the collection is bound, so this hand-over passes it by. No LDP
  // notification follows when the relay comes up, which leaves the new reactor to look up its own
  // entry.
  sm->ldpConfigCollIs(ldp);
  EXPECT_EQ(sm->instanceConfigReactor(5), nullptr);
  relay("v4", true);
  // This must be an ASSERT, since handed() on the next line dereferences the reactor.
  ASSERT_NE(sm->instanceConfigReactor(5), nullptr);
  EXPECT_EQ(handed(5), v4);
}

TEST_F(ConfigSmLdpAndInputsTest, ReBindingToACollectionWithoutAVrfLeavesThatVrfsReactorsAlone) {
  relay("v2", true);
  instance(1, "v1");
  relay("v1", true);
  instance(2, "v2");
  auto v1 = ldpVrf("v1");
  ldpVrf("v2");
  build();
  sm->ldpConfigCollIs(ldp);
  auto other = Ldp::LdpConfigColl::LdpConfigCollIs("other");
  // This is a second entry for v2, distinct from the one in the first collection. Instance 2 must
  // switch to it, while instance 1 keeps its old entry because the new collection has none for v1.
  auto v2 = Ldp::Config::ConfigIs(L3::VrfName("v2"));
  other->configIs(v2);
  sm->ldpConfigCollIs(other);
  EXPECT_EQ(sm->ldpConfigColl(), other);
  EXPECT_EQ(handed(1), v1);
  EXPECT_EQ(handed(2), v2);
}

TEST_F(ConfigSmLdpAndInputsTest, EnginePathPrefixes) {
  struct Case {
    std::string vrf, path;
  };
  // The default VRF yields an empty path. A named VRF yields four elements with the name in the
  // second and third, as red shows.
  std::vector<Case> cases{
      {"default", "[]"},
      {"red", "[0x1f00 0x1f01=\"red\" 0x1f02=\"red\" 0x1f04]"},
      {"", "[0x1f00 0x1f01=\"\" 0x1f02=\"\" 0x1f04]"},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(Korvel::vumVrePath(L3::VrfName(c.vrf))->text(), c.path);
    EXPECT_TRUE(traced("Rib::VumTagArray::Ptr Korvel::vumVrePath(L3::VrfName) " + c.vrf, 8));
  }
  build();
  EXPECT_EQ(sm->vumPath()->text(), "[0x800]");
}

TEST_F(ConfigSmLdpAndInputsTest, RelayReExaminesOnlyTheInterfacesOfItsVrf) {
  Korvel::ospfRoot = new Korvel::Root(Zel::Name("root"));
  auto ip = Ip::Config::ConfigIs(Zel::Name("ip"));
  // Ethernet1 is tied to red through its VRF configuration. Ethernet2 gets none, so the pass for
  // red skips it.
  auto redIntf = ip->ipIntfConfigIs(Brelt::IntfId("Ethernet1"));
  auto vrfCfg = Ip::IntfVrfConfig::IntfVrfConfigIs(Zel::Name("vrf"));
  vrfCfg->vrfNameIs(L3::VrfName("red"));
  redIntf->vrfConfigIs(vrfCfg);
  ip->ipIntfConfigIs(Brelt::IntfId("Ethernet2"));
  Korvel::ospfRoot->ipConfigIs(ip);
  config->intfConfigIs(Zel::Name("Ethernet1"));
  config->intfConfigIs(Zel::Name("Ethernet2"));
  relay("red", true);
  build();
  char const* const kVrfIntf = "void Korvel::OspfConfigSm::ZelVrfVumStatusLocal::handleVrfIntf()";
  EXPECT_TRUE(tracedInOrder({std::string(kVrfIntf) + " for red", "void Korvel::OspfConfigSm::handleKernelIntf(Zel::Name) for ",
                             std::string(kVrfIntf) + " skipping Ethernet2"}));
  // Without the root's IP configuration every interface is skipped.
  Korvel::ospfRoot->ipConfigIs(nullptr);
  traces.clear();
  // Disabling the relay starts another pass over the interfaces. With the IP configuration gone,
  // Ethernet1 can no longer be matched to red and is skipped as well.
  relays->vrf(L3::VrfName("red"))->enabledIs(false);
  EXPECT_TRUE(traced(std::string(kVrfIntf) + " skipping Ethernet1"));
  EXPECT_TRUE(traced(std::string(kVrfIntf) + " skipping Ethernet2"));
}

TEST_F(ConfigSmLdpAndInputsTest, VrfReadiness) {
  relay("red", true);
  relay("blue", false);
  build();
  EXPECT_FALSE(sm->vrfReady(L3::VrfName("")));
  // The default VRF is ready without a relay. Other VRFs need one that exists and is enabled: red
  // has that, blue's is disabled and green has none.
  EXPECT_TRUE(sm->vrfReady(L3::VrfName("default")));
  EXPECT_TRUE(sm->vrfReady(L3::VrfName("red")));
  EXPECT_FALSE(sm->vrfReady(L3::VrfName("blue")));
  EXPECT_FALSE(sm->vrfReady(L3::VrfName("green")));
}

}  // namespace
}  // namespace korveltest
