// Virtual-link reactors of an area: the seven settings on the link's own
// path, links coming, changing and going with the area configuration, and
// the area reactor passing its rebinding, notification switch and
// retirement on to them.
#include "InstanceJournalWorld.h"
#include "area/VirtualLinkConfig.h"

namespace korveltest {
namespace {

using V = std::vector<std::string>;
using LinkPtr = Zel::Ptr<Routing::Ospf::VirtualLinkConfig>;
using Area = Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig;

// linkOp spells this same address inside its path text, so the two must change together.
Brelt::IpAddr const kArea("0.0.0.1");

std::string linkOp(std::string const& link, std::string const& name, std::string const& tail,
                   std::string const& vrf = "default") {
  return "exec " + name + " [" + vrfPrefix(vrf) + "0x800 0x801=1 0x803=0.0.0.1 0x80a=" + link + "] " + tail;
}

// What building or re-pointing a link reactor sends, for a link whose
// settings are hello h, dead h+1, poll h+2, advertise `adv`, rxInt h+3,
// transDelay h+4, priority h+5 (all zero and false for a bare link).
V linkSettings(std::string const& link, U32 h = 0, bool adv = false, std::string const& vrf = "default") {
  // Zero h gives "0" for every offset, since a bare link has none of these set. With h 20, n(0) is
  // 20, n(3) is 23 and n(5) is 25.
  auto n = [&](U32 off) { return std::to_string(h == 0 ? 0 : h + off); };
  // Fourteen lines, each setting followed by its own commit. Tests compare whole vectors, so the
  // order counts; the part after each slash is the same whatever h is.
  return {linkOp(link, "HelloInterval", "set 5=" + n(0) + "/10", vrf), "commit",
          linkOp(link, "RouterDeadInterval", "set 6=" + n(1) + "/40", vrf), "commit",
          linkOp(link, "PollInterval", "set 7=" + n(2) + "/120", vrf), "commit",
          linkOp(link, "AdvertiseSubnet", std::string("set 8=") + (adv ? "true" : "false") + "/false", vrf), "commit",
          linkOp(link, "RxInt", "set 9=" + n(3) + "/5", vrf), "commit",
          linkOp(link, "TransDelay", "set 10=" + n(4) + "/1", vrf), "commit",
          linkOp(link, "Priority", "set 11=" + n(5) + "/1", vrf), "commit"};
}

// The counterpart of linkSettings: the same h and adv given to both yield an entity and the lines
// expected for it. Zero h leaves the six numeric setters uncalled.
LinkPtr link(std::string const& neighbour, U32 h = 0, bool adv = false) {
  auto l = Routing::Ospf::VirtualLinkConfig::VirtualLinkConfigIs(Brelt::IpAddr(neighbour));
  if (h) {
    l->helloIntervalIs(h);
    l->routerDeadIntervalIs(h + 1);
    l->pollIntervalIs(h + 2);
    l->rxIntIs(h + 3);
    l->transDelayIs(h + 4);
    l->priorityIs(h + 5);
  }
  l->advertiseSubnetIs(adv);
  return l;
}

// Tests change the area entity and its links, then read the effect from the journal or from the
// reactors that watch them.
class VirtualLinkConfigTest : public InstanceJournalWorld {
 protected:
  Zel::Ptr<Routing::Ospf::AreaConfig> area;

  // Instance 1 with area 0.0.0.1 built; the journal so far is skipped.
  void buildArea(std::string const& vrf = "default") {
    // Done before the instance is built, and only for a VRF other than the default.
    if (vrf != "default") relay(vrf, true);
    buildInstance(1, vrf);
    area = cfg->areaConfigIs(kArea);
    skip();
  }
  // Returns a bare pointer, null when the instance has no reactor for kArea. It holds no
  // reference, so a test that looks at a reactor after its removal must take a Zel::Ptr first.
  Area* areaReactor() const {
    auto r = reactor()->areaConfigReactor(kArea);
    return r ? r.ptr() : nullptr;
  }
  // Needs a live area reactor, since that pointer is used unchecked; null here means only that the
  // area has no reactor for this neighbour.
  Area::ZelVirtualLinkConfig* linkReactor(std::string const& neighbour) const {
    auto r = areaReactor()->virtualLinkConfigReactor(Brelt::IpAddr(neighbour));
    return r ? r.ptr() : nullptr;
  }
  // The journal lines on virtual-link paths only.
  V takeLinks() { return take(" 0x80a="); }
};

TEST_F(VirtualLinkConfigTest, ANewAreaSendsItsLinksSettingsAfterItsOwnAndNoCreation) {
  buildInstance();
  auto a = Routing::Ospf::AreaConfig::AreaConfigIs(kArea);
  // Both links are in place before the area joins the instance, so the area reactor has to pick
  // them up while it is being built.
  a->virtualLinkIs(link("10.0.0.2", 20, true));
  a->virtualLinkIs(link("10.0.0.3"));
  cfg->areaConfigIs(a);
  V all = take();
  // Everything on a link path comes after the area's last own line.
  auto first = std::find_if(all.begin(), all.end(), [](std::string const& l) { return l.find(" 0x80a=") != std::string::npos; });
  ASSERT_NE(first, all.end());
  // The tail runs to the end of the journal, so the comparison below also fails if one of the
  // area's own lines falls between or after the links.
  V tail(first, all.end());
  V expected = linkSettings("10.0.0.2", 20, true);
  append(expected, linkSettings("10.0.0.3"));
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(areaReactor()->virtualLinkConfigCount(), 2u);
}

TEST_F(VirtualLinkConfigTest, ALinkAddedSendsSevenSettingsAndItsRemovalSendsNothing) {
  buildArea();
  auto l = area->virtualLinkIs(link("10.0.0.2", 30));
  EXPECT_EQ(take(), linkSettings("10.0.0.2", 30));
  ASSERT_NE(linkReactor("10.0.0.2"), nullptr);
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::ZelVirtualLinkConfig::handlePriority()", 8));

  // This reference keeps the reactor alive once the area drops it, so its deletion mark and back
  // reference can still be read.
  Zel::Ptr<Area::ZelVirtualLinkConfig> kept = linkReactor("10.0.0.2");
  area->virtualLinkDel(Brelt::IpAddr("10.0.0.2"));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(linkReactor("10.0.0.2"), nullptr);
  EXPECT_TRUE(kept->zelMarkedForDeletion());
  EXPECT_EQ(kept->zelAreaConfig(), nullptr);
  // The removed entity's changes reach nothing.
  l->helloIntervalIs(77);
  EXPECT_TRUE(take().empty());
}

TEST_F(VirtualLinkConfigTest, ASettingChangeSendsThatOneSetting) {
  buildArea();
  auto l = area->virtualLinkIs(link("10.0.0.2"));
  skip();
  // An empty sent means the change must leave the journal empty.
  struct Step {
    std::function<void()> change;
    std::string sent;
  };
  // The steps share one link and run in order: setting priority 0 is silent only because a bare
  // link still holds 0 at that point.
  std::vector<Step> steps{
      {[&] { l->helloIntervalIs(12); }, linkOp("10.0.0.2", "HelloInterval", "set 5=12/10")},
      {[&] { l->routerDeadIntervalIs(60); }, linkOp("10.0.0.2", "RouterDeadInterval", "set 6=60/40")},
      {[&] { l->pollIntervalIs(90); }, linkOp("10.0.0.2", "PollInterval", "set 7=90/120")},
      {[&] { l->advertiseSubnetIs(true); }, linkOp("10.0.0.2", "AdvertiseSubnet", "set 8=true/false")},
      {[&] { l->rxIntIs(7); }, linkOp("10.0.0.2", "RxInt", "set 9=7/5")},
      {[&] { l->transDelayIs(3); }, linkOp("10.0.0.2", "TransDelay", "set 10=3/1")},
      {[&] { l->priorityIs(0); }, ""},  // equal to what it holds: no notification
      {[&] { l->priorityIs(4); }, linkOp("10.0.0.2", "Priority", "set 11=4/1")},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].change();
    // A single change carries its own commit, so a step that sends anything yields exactly two
    // lines.
    V sent = steps[i].sent.empty() ? V() : V{steps[i].sent, "commit"};
    EXPECT_EQ(take(), sent);
  }
}

TEST_F(VirtualLinkConfigTest, AWholeCollectionChangeKeepsUnchangedLinksRepointsReplacedOnesAndDropsVanishedOnes) {
  buildArea();
  area->virtualLinkIs(link("10.0.0.1"));
  area->virtualLinkIs(link("10.0.0.2"));
  area->virtualLinkIs(link("10.0.0.3"));
  // Held so the identity check further down compares against a living object, whose address cannot
  // have been reused.
  Zel::Ptr<Area::ZelVirtualLinkConfig> replaced = linkReactor("10.0.0.2");
  Zel::Ptr<Area::ZelVirtualLinkConfig> vanished = linkReactor("10.0.0.3");
  // The collection changes while the area hears nothing, then the area is
  // told once that the whole collection changed.
  areaReactor()->hasNotificationActiveIs(false);
  // A different entity under a neighbour already present, which makes this a replacement and not a
  // setting change.
  area->virtualLinkIs(link("10.0.0.2", 40));
  area->virtualLinkIs(link("10.0.0.4"));
  area->virtualLinkDel(Brelt::IpAddr("10.0.0.3"));
  areaReactor()->hasNotificationActiveIs(true);
  // Drops whatever was journalled up to here, so the next take() shows the effect of the direct
  // call alone.
  skip();
  areaReactor()->onVirtualLinkzelImmediate();
  V expected = linkSettings("10.0.0.2", 40);
  append(expected, linkSettings("10.0.0.4"));
  EXPECT_EQ(take(), expected);
  // The same reactor object now serves the new entity; it was re-pointed, not rebuilt.
  EXPECT_EQ(linkReactor("10.0.0.2"), replaced.ptr());
  EXPECT_EQ(linkReactor("10.0.0.3"), nullptr);
  EXPECT_TRUE(vanished->zelMarkedForDeletion());
  EXPECT_EQ(areaReactor()->virtualLinkConfigCount(), 3u);

  // Emptying the collection at once retires them all, silently.
  area->virtualLinkDelAll();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(areaReactor()->virtualLinkConfigCount(), 0u);
  EXPECT_TRUE(replaced->zelMarkedForDeletion());
}

TEST_F(VirtualLinkConfigTest, AReplacedAreaEntityRepointsItsLinksAndDropsTheOnesItLacks) {
  buildArea();
  area->virtualLinkIs(link("10.0.0.2"));
  area->virtualLinkIs(link("10.0.0.3"));
  Zel::Ptr<Area::ZelVirtualLinkConfig> kept = linkReactor("10.0.0.2");
  Zel::Ptr<Area::ZelVirtualLinkConfig> gone = linkReactor("10.0.0.3");
  skip();
  auto b = Routing::Ospf::AreaConfig::AreaConfigIs(kArea);
  auto l = b->virtualLinkIs(link("10.0.0.2", 50));
  cfg->areaConfigIs(b);
  // No commits are listed, because takeLinks keeps only lines with a link path. AdvertiseSubnet is
  // sent although it was false before: re-pointing sends all seven settings without comparing.
  EXPECT_EQ(takeLinks(), (V{linkOp("10.0.0.2", "HelloInterval", "set 5=50/10"),
                            linkOp("10.0.0.2", "RouterDeadInterval", "set 6=51/40"),
                            linkOp("10.0.0.2", "PollInterval", "set 7=52/120"),
                            linkOp("10.0.0.2", "AdvertiseSubnet", "set 8=false/false"),
                            linkOp("10.0.0.2", "RxInt", "set 9=53/5"), linkOp("10.0.0.2", "TransDelay", "set 10=54/1"),
                            linkOp("10.0.0.2", "Priority", "set 11=55/1")}));
  EXPECT_EQ(linkReactor("10.0.0.2"), kept.ptr());
  EXPECT_EQ(kept->notifier(), l);
  EXPECT_EQ(linkReactor("10.0.0.3"), nullptr);
  EXPECT_TRUE(gone->zelMarkedForDeletion());
  EXPECT_FALSE(kept->zelMarkedForDeletion());
  // Changing the new entity shows that the reactor now listens to it, beyond merely referring to
  // it.
  l->priorityIs(9);
  EXPECT_EQ(take(), (V{linkOp("10.0.0.2", "Priority", "set 11=9/1"), "commit"}));
}

TEST_F(VirtualLinkConfigTest, ALinkInAnotherVrfStartsWithThatVrfsPrefix) {
  buildArea("red");
  area->virtualLinkIs(link("10.0.0.2", 20));
  // Only the prefix from vrfPrefix differs from the default VRF's lines; the rest of the path and
  // the settings are the same.
  EXPECT_EQ(take(), linkSettings("10.0.0.2", 20, false, "red"));
}

TEST_F(VirtualLinkConfigTest, SwitchingTheInstancesNotificationsReachesItsLinks) {
  buildArea();
  auto l = area->virtualLinkIs(link("10.0.0.2"));
  skip();
  // Switched on the instance's reactor, so the change has to pass through the area reactor to
  // reach the link.
  reactor()->hasNotificationActiveIs(false);
  EXPECT_FALSE(linkReactor("10.0.0.2")->hasNotificationActive());
  l->helloIntervalIs(15);
  EXPECT_TRUE(take().empty());
  reactor()->hasNotificationActiveIs(true);
  EXPECT_TRUE(linkReactor("10.0.0.2")->hasNotificationActive());
  // A new value is needed, since setting 15 again would raise no notification. The take() that
  // follows also covers the switch back on, so it shows that the missed 15 is not sent late.
  l->helloIntervalIs(16);
  EXPECT_EQ(take(), (V{linkOp("10.0.0.2", "HelloInterval", "set 5=16/10"), "commit"}));
}

TEST_F(VirtualLinkConfigTest, RetiringTheAreaOrTheInstanceRetiresItsLinksWithoutEngineOperations) {
  for (bool wholeInstance : {false, true}) {
    SCOPED_TRACE(wholeInstance);
    // Each pass builds its own instance and area, as the one before has removed them.
    buildArea();
    auto l = area->virtualLinkIs(link("10.0.0.2"));
    Zel::Ptr<Area::ZelVirtualLinkConfig> r = linkReactor("10.0.0.2");
    skip();
    if (wholeInstance) config->instanceConfigDel(1);
    else cfg->areaConfigDel(kArea);
    // Only link paths are checked here, leaving aside any lines the area or the instance sends for
    // itself.
    EXPECT_TRUE(takeLinks().empty());
    EXPECT_TRUE(r->zelMarkedForDeletion());
    // The area reactor let it go: no back reference is left dangling.
    EXPECT_EQ(r->zelAreaConfig(), nullptr);
    l->helloIntervalIs(15);
    EXPECT_TRUE(take().empty());
    // Released by hand because r would otherwise live until the end of the loop body, past
    // fresh().
    r = nullptr;
    fresh();
  }
}

TEST_F(VirtualLinkConfigTest, ANullLinkIsRefusedAndChangesNothing) {
  buildArea();
  area->virtualLinkIs(link("10.0.0.2"));
  skip();
  try {
    // Calls the reactor's mutator directly, without going through the area entity.
    areaReactor()->virtualLinkConfigIs(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (Zel::RangeException const& e) {
    EXPECT_EQ(std::string(e.what()),
              "null _virtualLinkConfig parameter to mutator for "
              "Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::virtualLinkConfig not allowed\"");
  }
  // The count and the empty journal together show that the refusal comes before any change.
  EXPECT_EQ(areaReactor()->virtualLinkConfigCount(), 1u);
  EXPECT_TRUE(take().empty());
  // Handing it the link it already watches sends nothing either.
  areaReactor()->virtualLinkConfigIs(area->virtualLink(Brelt::IpAddr("10.0.0.2")));
  // Building or re-pointing would have sent fourteen lines, so an empty journal shows that the
  // entity was recognised as the one already watched.
  EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace korveltest
