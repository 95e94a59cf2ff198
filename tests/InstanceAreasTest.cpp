// The instance's area reactors and its record of network statements.
#include "InstanceJournalWorld.h"
#include "zel/Exception.h"

namespace korveltest {
namespace {

using V = std::vector<std::string>;
using AreaPtr = Zel::Ptr<Routing::Ospf::AreaConfig>;

// The tests find this text twice for one deletion in the journal, so its count is not the number
// of deletions.
char const* const kDeleting = "Deleting 10.0.0.0/8 from Korvel network->area map.";
char const* const kNet = "10.0.0.0/8";

// The tests change the configuration through area() and statement(), and the instance reactor
// turns the changes into engine operations. take() then drains the new journal lines for
// comparison with text built by the static helpers, so each expectation covers only what happened
// since the last take() or skip().
class InstanceAreasTest : public InstanceJournalWorld {
 protected:
  AreaPtr area(std::string const& id) { return cfg->areaConfigIs(Brelt::IpAddr(id)); }
  // The area need not be part of cfg; some tests depend on a statement that names an area not yet
  // there.
  void statement(std::string const& prefix, AreaPtr const& a) { cfg->networkAreaIs(pfx(prefix), a); }
  // The instance is fixed at 1, so these helpers match only tests that use instance 1.
  static std::string areaPath(std::string const& id) { return "0x800 0x801=1 0x803=" + id; }
  static std::string netAdd(std::string const& id, std::string const& prefix = kNet) {
      return "exec Network [" + areaPath(id) + " 0x80d=" + prefix + "] list 1+2=prefix(" + prefix + ") 4=false 8=0";
  }
  static std::string netDel(std::string const& id, std::string const& prefix = kNet) {
    return "exec Network [" + areaPath(id) + " 0x80d=" + prefix + "] delete";
  }
  static std::string areaAdd(std::string const& id) { return "exec Area [" + areaPath(id) + "] list 1=" + id; }
  static std::string areaDel(std::string const& id) { return "exec Area [" + areaPath(id) + "] delete"; }
  // Creation, deletion and network lines only: the area settings are not
  // under test here.
  V takeAreaOps() {
    V out;
    // take() empties the journal, so lines that fail the filter are lost to later checks too. A
    // Network line counts only if it has a 0x80d key, and commits are dropped, which is why
    // expectations built on this have no "commit".
    for (auto const& l : take())
      if ((l.rfind("exec Network [", 0) == 0 && l.find(" 0x80d=") != std::string::npos) || l.rfind("exec Area [", 0) == 0 || l.rfind("exec Instance [0x800", 0) == 0)
        out.push_back(l);
    return out;
  }
  // What the reactor has recorded as added for the prefix, which can differ from what the
  // configuration says; null when nothing is recorded.
  Zel::Ptr<Routing::Ospf::AreaConfig const> recorded(std::string const& prefix = kNet) {
    return reactor()->networkArea(pfx(prefix));
  }
};

TEST_F(InstanceAreasTest, ANewStatementForAnExistingAreaIsAddedOnceAndRecorded) {
  buildInstance();
  auto a = area("0.0.0.1");
  skip();
  statement(kNet, a);
  // Uses take() and not the filtered form, so that the single commit and the absence of other
  // operations are checked too.
  EXPECT_EQ(take(), (V{netAdd("0.0.0.1"), "commit"}));
  EXPECT_EQ(recorded(), a);
  // Handled again without a change: nothing after the entry trace.
  traces.clear();
  reactor()->handleNetworkArea(pfx(kNet));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::ZelInstanceConfig::handleNetworkArea(const Brelt::Prefix&) for "
                       "instance 1 network 10.0.0.0/8"),
            1);
}

// A statement that names an area before the area exists is added when the
// area's reactor is created, and again each time the area comes back.
TEST_F(InstanceAreasTest, AStatementWaitsForItsAreaAndFollowsItAcrossRemoval) {
  buildInstance();
  // Made outside cfg, so the statement has an entity to name while the instance has no reactor for
  // that area.
  auto a = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr("0.0.0.2"));
  statement(kNet, a);
  EXPECT_TRUE(takeAreaOps().empty());
  EXPECT_EQ(recorded(), nullptr);

  cfg->areaConfigIs(a);
  EXPECT_EQ(takeAreaOps(), (V{areaAdd("0.0.0.2"), netAdd("0.0.0.2")}));
  EXPECT_EQ(recorded(), a);

  // No Network deletion is expected: removing the area in the engine takes what lies below it. The
  // record must still be cleared, or the statement would count as present and not be added when
  // the area returns.
  cfg->areaConfigDel(Brelt::IpAddr("0.0.0.2"));
  EXPECT_EQ(takeAreaOps(), (V{areaDel("0.0.0.2")}));
  EXPECT_EQ(recorded(), nullptr);

  cfg->areaConfigIs(a);
  EXPECT_EQ(takeAreaOps(), (V{areaAdd("0.0.0.2"), netAdd("0.0.0.2")}));
  EXPECT_EQ(recorded(), a);
  // The engine ends with the statement under the area.
  auto state = Rib::Engine::instance().stateLines();
  EXPECT_NE(std::find(state.begin(), state.end(), "[" + areaPath("0.0.0.2") + " 0x80d=10.0.0.0/8] 1=10.0.0.0 2=8 4=false 8=0"),
            state.end());
}

TEST_F(InstanceAreasTest, MovingAPrefixDeletesItUnderTheOldAreaAndAddsItUnderTheNewOneTwice) {
  buildInstance();
  auto a = area("0.0.0.1");
  auto b = area("0.0.0.2");
  statement(kNet, a);
  skip();
  statement(kNet, b);
  // The exact comparison fixes both the order, with the deletion under the old area first, and the
  // repeated add.
  EXPECT_EQ(takeAreaOps(), (V{netDel("0.0.0.1"), netAdd("0.0.0.2"), netAdd("0.0.0.2")}));
  EXPECT_EQ(recorded(), b);
}

TEST_F(InstanceAreasTest, RemovingARecordedPrefixDeletesItOnce) {
  buildInstance();
  auto a = area("0.0.0.1");
  statement(kNet, a);
  skip();
  traces.clear();
  cfg->networkAreaDel(pfx(kNet));
  EXPECT_EQ(take(), (V{netDel("0.0.0.1"), "commit"}));
  // The message appears twice although a single deletion reached the journal.
  EXPECT_EQ(traceCount(kDeleting), 2);
  EXPECT_EQ(recorded(), nullptr);
}

TEST_F(InstanceAreasTest, AStatementNamingAReplacedAreaEntityIsDeletedAndForgotten) {
  buildInstance();
  auto a = area("0.0.0.1");
  statement(kNet, a);
  skip();
  // The area's entity is replaced; the statement still names the old one.
  auto replacement = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr("0.0.0.1"));
  // The same id with a different entity. The existing reactor is pointed at the new one, so the
  // engine's area is left alone.
  cfg->areaConfigIs(replacement);
  EXPECT_EQ(reactor()->areaConfig(Brelt::IpAddr("0.0.0.1")), replacement);
  EXPECT_EQ(takeAreaOps(), V{});  // re-pointed, not created again
  traces.clear();
  reactor()->handleNetworkArea(pfx(kNet));
  EXPECT_EQ(takeAreaOps(), (V{netDel("0.0.0.1")}));
  EXPECT_EQ(traceCount(kDeleting), 2);
  EXPECT_EQ(recorded(), nullptr);
}

TEST_F(InstanceAreasTest, WhileRetiringAreasStillLeaveButStatementsAreIgnored) {
  buildInstance();
  auto a = area("0.0.0.1");
  auto b = area("0.0.0.2");
  statement(kNet, a);
  skip();
  reactor()->zelDoZombieReactors(true);
  EXPECT_TRUE(traced("Skipping bogus deletion for 1", 7));
  // Marking retires every area reactor, which deletes its area.
  EXPECT_EQ(takeAreaOps(), (V{areaDel("0.0.0.1"), areaDel("0.0.0.2")}));
  // From here configuration changes do not reach the reactor by themselves; the test calls the
  // handlers by hand to see what each does while retiring.
  reactor()->hasNotificationActiveIs(false);
  cfg->areaConfigDel(Brelt::IpAddr("0.0.0.2"));
  statement(kNet, b);
  reactor()->onAreaConfig(Brelt::IpAddr("0.0.0.2"));
  reactor()->onNetworkArea(pfx(kNet));
  EXPECT_EQ(reactor()->areaConfigReactor(Brelt::IpAddr("0.0.0.2")), nullptr);
  // The configuration now names b for this prefix, but the record still holds a, so the statement
  // handler did nothing.
  EXPECT_EQ(recorded(), a);
  EXPECT_TRUE(takeAreaOps().empty());
  // An area added while retiring is retired at once.
  auto c = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr("0.0.0.3"));
  cfg->areaConfigIs(c);
  statement("10.3.0.0/16", c);
  reactor()->onAreaConfig(Brelt::IpAddr("0.0.0.3"));
  EXPECT_EQ(takeAreaOps(), (V{areaAdd("0.0.0.3"), areaDel("0.0.0.3")}));
}

TEST_F(InstanceAreasTest, TheWholeCollectionPassAddsNewAreasBeforeRemovingOldOnes) {
  buildInstance();
  area("0.0.0.5");
  skip();
  // With delivery off, the removal and the addition go unnoticed one by one, and the collection
  // pass below meets both at once.
  reactor()->hasNotificationActiveIs(false);
  cfg->areaConfigDel(Brelt::IpAddr("0.0.0.5"));
  auto fresh = area("0.0.0.1");
  statement(kNet, fresh);
  reactor()->hasNotificationActiveIs(true);
  reactor()->onAreaConfigzelImmediate();
  // Statements come last because they need the new area's reactor to exist.
  EXPECT_EQ(takeAreaOps(), (V{areaAdd("0.0.0.1"), areaDel("0.0.0.5"), netAdd("0.0.0.1")}));
  EXPECT_EQ(recorded(), fresh);
}

TEST_F(InstanceAreasTest, ANullAreaConfigurationIsRefused) {
  buildInstance();
  try {
    reactor()->areaConfigIs(nullptr);
    // Not fatal, so the check after the try block still runs.
    ADD_FAILURE() << "no exception";
  } catch (Zel::RangeException const& e) {
    EXPECT_STREQ(e.what(),
                 "null _areaConfig parameter to mutator for Korvel::OspfConfigSm::ZelInstanceConfig::areaConfig not "
                 "allowed\"");
  }
  // The refusal comes before anything is stored: no area reactor is left behind.
  EXPECT_EQ(reactor()->areaConfigs().size(), 0u);
}

// Construction and re-binding add the statements only in their last pass,
// once every area reactor exists.
TEST_F(InstanceAreasTest, ConstructionAndReBindingAddStatementsAfterTheAreas) {
  cfg = instance(1, "default");
  auto a = area("0.0.0.1");
  statement(kNet, a);
  // This statement's area is not in cfg, so the build must pass over it without an operation or a
  // record.
  statement("10.9.0.0/16", Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr("0.0.0.9")));
  build();
  EXPECT_EQ(takeAreaOps(), (V{created(1, "default"), areaAdd("0.0.0.1"), netAdd("0.0.0.1")}));
  EXPECT_EQ(reactor()->networkArea(pfx("10.9.0.0/16")), nullptr);

  auto next = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  next->vrfNameIs(L3::VrfName("default"));
  auto b = next->areaConfigIs(Brelt::IpAddr("0.0.0.2"));
  next->networkAreaIs(pfx(kNet), b);
  // The new configuration has the same instance number, so the existing reactor is bound to it: no
  // instance is deleted or created in the journal.
  config->instanceConfigIs(next);
  // The prefix is the same in both configurations but belongs to another area. The old one needs
  // no deletion of its own, since it goes with area 0.0.0.1.
  EXPECT_EQ(takeAreaOps(), (V{areaAdd("0.0.0.2"), areaDel("0.0.0.1"), netAdd("0.0.0.2")}));
  EXPECT_EQ(recorded(), b);
}

TEST_F(InstanceAreasTest, RetiringTheInstanceDeletesItBeforeItsAreas) {
  cfg = instance(1, "default");
  area("0.0.0.1");
  area("0.0.0.2");
  build();
  skip();
  config->instanceConfigDel(1);
  // The instance goes first, then its areas in order of id.
  EXPECT_EQ(takeAreaOps(), (V{deleted(1, "default"), areaDel("0.0.0.1"), areaDel("0.0.0.2")}));
}

}  // namespace
}  // namespace korveltest
