// The area reactor: creation with its settings and lists, the area type
// and its default metric, the prefix lists, re-binding and deletion.
#include "InstanceJournalWorld.h"

namespace korveltest {
namespace {

using V = std::vector<std::string>;
using AreaPtr = Zel::Ptr<Routing::Ospf::AreaConfig>;

std::string const kArea = "0.0.0.1";
// The bracket stays open so that op() can add the key of a list entry before closing it.
std::string const kPath = "[0x800 0x801=1 0x803=0.0.0.1";

std::string op(std::string const& name, std::string const& tail, std::string const& extra = "") {
  return "exec " + name + " " + kPath + extra + "] " + tail;
}

// Holds the expected journal lines that creation, re-binding and area type changes have in common,
// so that a test spells out just what differs.
class AreaConfigTest : public InstanceJournalWorld {
 protected:
  // Creates the area through the configuration, which already sends its creation and settings.
  // Tests that look at a later change call skip() first.
  AreaPtr area() { return cfg->areaConfigIs(Brelt::IpAddr(kArea)); }
  // Every setting with the configuration's defaults (all zero), in the order
  // creation and re-binding push them, ending with the area type.
  static V settings() {
    // The number before the slash follows the configured value and the one after it stays:
    // nssaDefInfoMetricIs(9) turns 15=0/1 into 15=9/1. Each operation has a commit of its own.
    V out = {op("ExtMetricDefaultType", "set 3=0/2"), "commit", op("RxInt", "set 4=0/5"), "commit",
             op("InfTransDelay", "set 5=0/1"), "commit", op("Priority", "set 6=0/1"), "commit",
             op("HelloInterval", "set 7=0/10"), "commit", op("RouterDeadInterval", "set 8=0/40"), "commit",
             op("PollInterval", "set 9=0/120"), "commit", op("AdvertiseSubnet", "set 10=false/false"), "commit",
             op("NssaTranslateAlways", "set 11=false/false"), "commit", op("NssaOnly", "set 13=false/false"), "commit",
             op("NssaDefInfoOrigin", "set 14=0/0 15=0/1 16=0/2 17=false/false"), "commit"};
    append(out, areaType(0, "12=10/10", false, "del"));
    return out;
  }
  // `rule`: what the stub-no-summary rule sends for 0.0.0.0/0 under the
  // summary filter ("add", "add restricted", "del" or nothing).
  static V areaType(U32 engine, std::string const& metric, bool flag18, std::string const& rule) {
    // The area type and the rule's Network operation share one commit; the default metric follows
    // under a second one.
    V out = {op("AreaType", "set 2=" + std::to_string(engine) + "/1")};
    // The prefix test takes both "add" and "add restricted", which differ in field 4 alone (false
    // or true). A word such as "none" matches neither branch and adds no Network line.
    if (rule.rfind("add", 0) == 0)
      out.push_back(op("Network", std::string("list 1+2=mask(0.0.0.0/0.0.0.0) 4=") +
                                      (rule == "add restricted" ? "true" : "false") + " 8=0",
                       " 0x809=0.0.0.0/0"));
    if (rule == "del") out.push_back(op("Network", "delete", " 0x809=0.0.0.0/0"));
    append(out, {"commit", op("DefaultMetric", "set " + metric + " 18=" + (flag18 ? "true" : "false") + "/false"),
                 "commit"});
    return out;
  }
};

// The lists are filled in the order network, summary, NSSA, stub but expected as summary, network,
// NSSA, stub, so the test fails if the reactor merely follows the order of the calls.
TEST_F(AreaConfigTest, CreationSendsTheAreaItsSettingsAndItsListsInOrder) {
  buildInstance();
  auto a = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr(kArea));
  a->networkListIs(pfx("10.0.0.0/8"), Routing::Ospf::NetworkListEntry{true, 5});
  a->summaryFilterIs(pfx("20.0.0.0/8"), true);
  a->nssaNetworkIs(pfx("30.0.0.0/8"), false);
  a->stubIs(pfx("40.0.0.0/8"), 7);
  // The entity is handed over when it is already full, so its entries go out as part of the
  // creation and not as single changes.
  cfg->areaConfigIs(a);
  V expected = {op("Area", "list 1=0.0.0.1"), "commit"};
  append(expected, settings());
  append(expected, {op("Network", "list 1+2=mask(20.0.0.0/255.0.0.0) 4=true 8=0", " 0x809=20.0.0.0/8"), "commit",
                    op("Network", "list 1+2=mask(10.0.0.0/255.0.0.0) 4=true 8=5", " 0x80c=10.0.0.0/8"), "commit",
                    op("Network", "list 1+2=mask(30.0.0.0/255.0.0.0) 4=false 8=0", " 0x80e=30.0.0.0/8"), "commit",
                    op("Stub", "list 1+2=mask(40.0.0.0/255.0.0.0) 3=7", " 0x808=40.0.0.0/8"), "commit"});
  EXPECT_EQ(take(), expected);
  EXPECT_EQ(reactor()->areaConfig(Brelt::IpAddr(kArea)), a);
}

TEST_F(AreaConfigTest, TheAreaTypeDecidesTheEngineTypeTheDefaultMetricAndTheSummaryFilterDefault) {
  struct Case {
    U32 type, engine;
    std::string metric;
    bool flag18;
    char const* rule;
  };
  // Types 4 and 2 both reach the engine as 2 with metric 33/0, and the range alone tells them
  // apart: added for 4, deleted for 2. Type 5 goes as 3 and is the one case that sets field 18.
  // Types 3, 1 and 7 send 10/10 whatever metric is configured.
  for (Case const& c : {Case{4, 2, "12=33/0", false, "add"}, Case{5, 3, "12=33/0", true, "del"},
                        Case{2, 2, "12=33/0", false, "del"}, Case{3, 3, "12=10/10", false, "del"},
                        Case{1, 1, "12=10/10", false, "del"}, Case{7, 7, "12=10/10", false, "del"}}) {
    SCOPED_TRACE(c.type);
    // A new instance for each case, so that no area type or range carries over from the case
    // before.
    buildInstance();
    auto a = area();
    a->defaultMetricIs(33);
    skip();
    a->areaTypeIs(c.type);
    EXPECT_EQ(take(), areaType(c.engine, c.metric, c.flag18, c.rule));
    EXPECT_TRUE(traced("Area type: " + std::to_string(c.type) + " default 0 metric 33", 8));
    // originateDefaultSummary reaches no operation but sends the same again.
    a->originateDefaultSummaryIs(true);
    EXPECT_EQ(take(), areaType(c.engine, c.metric, c.flag18, c.rule));
    fresh();
  }
}

TEST_F(AreaConfigTest, AConfiguredDefaultSummaryFilterKeepsItsEntry) {
  buildInstance();
  auto a = area();
  a->summaryFilterIs(pfx("0.0.0.0/0"), true);
  skip();
  a->areaTypeIs(5);
  // The metric is 0/0 because this area never sets one, and type 5 passes the configured value on.
  EXPECT_EQ(take(), areaType(3, "12=0/0", true, "none"));
  // Removing the filter entry deletes it; the area type does not put it back.
  a->summaryFilterDel(pfx("0.0.0.0/0"));
  // Type 5 asks for no range of its own, so this is a plain delete. A type 4 area sends its own
  // range here instead, as a later test shows.
  EXPECT_EQ(take(), (V{op("Network", "delete", " 0x809=0.0.0.0/0"), "commit"}));
}

// The four fields travel in one operation, so a change to one must repeat the current value of the
// others: the second step still carries 15=9/1 from the first.
TEST_F(AreaConfigTest, AnyNssaDefaultInformationAttributeSendsAllFourValues) {
  buildInstance();
  auto a = area();
  skip();
  a->nssaDefInfoMetricIs(9);
  EXPECT_EQ(take(), (V{op("NssaDefInfoOrigin", "set 14=0/0 15=9/1 16=0/2 17=false/false"), "commit"}));
  a->nssaDefInfoNssaOnlyIs(true);
  EXPECT_EQ(take(), (V{op("NssaDefInfoOrigin", "set 14=0/0 15=9/1 16=0/2 17=true/false"), "commit"}));
}

TEST_F(AreaConfigTest, ListEntriesAreAddedAndDeletedOneByOne) {
  buildInstance();
  auto a = area();
  skip();
  struct Step {
    std::function<void()> change;
    V sent;
  };
  // The steps run in this order on one area, and each delete needs the entry that an earlier step
  // added.
  std::vector<Step> steps{
      {[&] { a->networkListIs(pfx("10.0.0.0/8"), Routing::Ospf::NetworkListEntry{true, 5}); },
       {op("Network", "list 1+2=mask(10.0.0.0/255.0.0.0) 4=true 8=5", " 0x80c=10.0.0.0/8"), "commit"}},
      {[&] { a->networkListDel(pfx("10.0.0.0/8")); }, {op("Network", "delete", " 0x80c=10.0.0.0/8"), "commit"}},
      {[&] { a->nssaNetworkIs(pfx("30.0.0.0/8"), true); },
       {op("Network", "list 1+2=mask(30.0.0.0/255.0.0.0) 4=true 8=0", " 0x80e=30.0.0.0/8"), "commit"}},
      {[&] { a->stubIs(pfx("40.0.0.0/8"), 3); }, {op("Stub", "list 1+2=mask(40.0.0.0/255.0.0.0) 3=3", " 0x808=40.0.0.0/8"), "commit"}},
      {[&] { a->stubDel(pfx("40.0.0.0/8")); }, {op("Stub", "delete", " 0x808=40.0.0.0/8"), "commit"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].change();
    EXPECT_EQ(take(), steps[i].sent);
  }
  // The instance's statements go in exact form under their own tag.
  reactor()->areaConfigReactor(Brelt::IpAddr(kArea))->handleNetMatch(pfx("50.0.0.0/8"), true);
  // This call goes to the reactor directly, with no entry in the entity. It uses tag 0x80d and the
  // prefix form, where networkListIs uses 0x80c and the mask form, so both can hold the same
  // prefix without overwriting each other.
  EXPECT_EQ(take(), (V{op("Network", "list 1+2=prefix(50.0.0.0/8) 4=false 8=0", " 0x80d=50.0.0.0/8"), "commit"}));
}

// The old entity holds stubs 40 and 42, the new one 41 and 42: one entry to delete, one to add and
// one shared with the same value.
TEST_F(AreaConfigTest, AReplacedEntitySendsEverySettingAndBringsItsListsInLineButNoCreation) {
  buildInstance();
  auto a = area();
  a->stubIs(pfx("40.0.0.0/8"), 3);
  a->stubIs(pfx("42.0.0.0/8"), 4);
  auto r = reactor()->areaConfigReactor(Brelt::IpAddr(kArea));
  skip();
  auto b = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr(kArea));
  b->stubIs(pfx("41.0.0.0/8"), 3);
  b->stubIs(pfx("42.0.0.0/8"), 4);
  cfg->areaConfigIs(b);
  // The reactor object survives and is bound to the new entity, which is why no "Area" creation
  // line is expected below.
  EXPECT_EQ(reactor()->areaConfigReactor(Brelt::IpAddr(kArea)), r);
  // The entry only the old entity had goes; the new entity's are pushed as
  // at creation, the shared one again.
  V expected = settings();
  // The stale entry goes after the settings and before the new entity's entries.
  append(expected, {op("Stub", "delete", " 0x808=40.0.0.0/8"), "commit"});
  // Walks the new entity's own key order, so the test does not assume how the keys are sorted. The
  // mask is written out, which fits /8 prefixes only.
  for (auto k : b->stubKeys())
    append(expected, {op("Stub", "list 1+2=mask(" + k.address().stringValue() + "/255.0.0.0) 3=" +
                                     std::to_string(b->stub(k)), " 0x808=" + k.stringValue()),
                      "commit"});
  EXPECT_EQ(take(), expected);
  // The old entity's changes no longer reach the engine.
  a->helloIntervalIs(99);
  // Both kinds of change are tried, a plain setting and a list entry, since the reactor must let
  // go of the old entity for both.
  a->stubIs(pfx("43.0.0.0/8"), 1);
  EXPECT_TRUE(take().empty());
}

// Whatever the two entities hold, the engine ends as a fresh start from the
// new one makes it.
TEST_F(AreaConfigTest, AReplacedEntityLeavesTheEngineAsAFreshStartFromIt) {
  using Fill = std::function<void(Routing::Ospf::AreaConfig&)>;
  // Makes a filler that puts one entry in each of the four lists. It captures by value because the
  // filler runs after the strings passed in are gone.
  auto lists = [](std::string const& net, std::string const& sum, std::string const& nssa, std::string const& stub) {
    return Fill([=](Routing::Ospf::AreaConfig& c) {
      c.networkListIs(pfx(net), Routing::Ospf::NetworkListEntry{true, 5});
      c.summaryFilterIs(pfx(sum), true);
      c.nssaNetworkIs(pfx(nssa), false);
      c.stubIs(pfx(stub), 7);
    });
  };
  // Sets the area type before the lists. `more` may be null, which means a type and no lists.
  auto typed = [](U32 type, Fill more) {
    return Fill([=](Routing::Ospf::AreaConfig& c) {
      c.areaTypeIs(type);
      if (more) more(c);
    });
  };
  struct Case {
    char const* name;
    Fill before, after;
  };
  Fill none = [](Routing::Ospf::AreaConfig&) {};
  Fill sharedLists = lists("10.0.0.0/8", "20.0.0.0/8", "30.0.0.0/8", "40.0.0.0/8");
  Fill otherLists = lists("11.0.0.0/8", "21.0.0.0/8", "31.0.0.0/8", "41.0.0.0/8");
  Fill configuredDefault = [](Routing::Ospf::AreaConfig& c) { c.summaryFilterIs(pfx("0.0.0.0/0"), true); };
  for (Case const& c : {Case{"every list emptied", sharedLists, none}, Case{"every entry moved", sharedLists, otherLists},
                        Case{"lists from nothing", none, otherLists},
                        Case{"changed values", sharedLists, [](Routing::Ospf::AreaConfig& a) {
                               // Both prefixes stay and their values change, so comparing keys
                               // alone would miss it. The summary and NSSA entries disappear in
                               // the same case.
                               a.networkListIs(pfx("10.0.0.0/8"), Routing::Ospf::NetworkListEntry{false, 9});
                               a.stubIs(pfx("40.0.0.0/8"), 8);
                             }},
                        Case{"configured default range gone from a type 4 area", typed(4, configuredDefault), typed(4, nullptr)},
                        Case{"configured default range gone from a type 1 area", typed(4, configuredDefault), typed(1, nullptr)},
                        Case{"type 4 gone", typed(4, otherLists), typed(5, otherLists)}}) {
    SCOPED_TRACE(c.name);
    buildInstance();
    c.before(*area());
    auto b = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr(kArea));
    c.after(*b);
    cfg->areaConfigIs(b);
    // The state is copied before fresh(), because the second build goes to the same engine
    // instance and must start from nothing for the comparison to mean anything.
    auto replaced = Rib::Engine::instance().stateLines();
    fresh();
    buildInstance();
    auto f = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr(kArea));
    c.after(*f);
    cfg->areaConfigIs(f);
    EXPECT_EQ(replaced, Rib::Engine::instance().stateLines());
    fresh();
  }
}

// Removing a configured entry for 0.0.0.0/0 from a totally stubby area
// leaves the range the area type asks for.
TEST_F(AreaConfigTest, ATypeFourAreaKeepsItsDefaultRangeWhenTheConfiguredOneGoes) {
  buildInstance();
  auto a = area();
  a->areaTypeIs(4);
  // The configured entry takes the place of the range that type 4 has just added: same key, but
  // field 4 is now true.
  a->summaryFilterIs(pfx("0.0.0.0/0"), true);
  skip();
  a->summaryFilterDel(pfx("0.0.0.0/0"));
  // The range is sent again with field 4 false in place of a delete, so the key does not vanish
  // from the engine in between.
  EXPECT_EQ(take(), (V{op("Network", "list 1+2=mask(0.0.0.0/0.0.0.0) 4=false 8=0", " 0x809=0.0.0.0/0"), "commit"}));
  auto state = Rib::Engine::instance().stateLines();
  EXPECT_NE(std::find(state.begin(), state.end(), "[0x800 0x801=1 0x803=0.0.0.1 0x809=0.0.0.0/0] 1=0.0.0.0 2=0.0.0.0 4=false 8=0"),
            state.end());
  // Other prefixes, and other area types, are deleted as before.
  a->summaryFilterIs(pfx("20.0.0.0/8"), true);
  skip();
  a->summaryFilterDel(pfx("20.0.0.0/8"));
  EXPECT_EQ(take(), (V{op("Network", "delete", " 0x809=20.0.0.0/8"), "commit"}));
}

// A configured entry for 0.0.0.0/0 is what a totally stubby area keeps: each
// time the area type is sent again it goes as configured, and the area
// type's own range only once the configured entry is gone. After every step
// the engine holds what a fresh start from the configuration makes.
TEST_F(AreaConfigTest, ATypeFourAreaSendsItsConfiguredDefaultRangeWhenTheTypeIsSentAgain) {
  using Fill = std::function<void(Routing::Ospf::AreaConfig&)>;
  struct Step {
    char const* name;
    Fill change;
    V sent;
    char const* restrict;  // the engine's 0.0.0.0/0 entry afterwards
  };
  // Each row gives the operations its change sends and field 4 of the range afterwards. The
  // configured entry keeps that field true through the step to type 5 and back; it turns false
  // once the entry is deleted and stays false when a new metric sends the type again.
  std::vector<Step> const steps{
      {"default metric", [](Routing::Ospf::AreaConfig& a) { a.defaultMetricIs(33); },
       areaType(2, "12=33/0", false, "add restricted"), "true"},
      {"originate default summary", [](Routing::Ospf::AreaConfig& a) { a.originateDefaultSummaryIs(true); },
       areaType(2, "12=33/0", false, "add restricted"), "true"},
      {"area type 5", [](Routing::Ospf::AreaConfig& a) { a.areaTypeIs(5); }, areaType(3, "12=33/0", true, "none"),
       "true"},
      {"area type 4 again", [](Routing::Ospf::AreaConfig& a) { a.areaTypeIs(4); },
       areaType(2, "12=33/0", false, "add restricted"), "true"},
      {"configured entry gone", [](Routing::Ospf::AreaConfig& a) { a.summaryFilterDel(pfx("0.0.0.0/0")); },
       {op("Network", "list 1+2=mask(0.0.0.0/0.0.0.0) 4=false 8=0", " 0x809=0.0.0.0/0"), "commit"}, "false"},
      {"default metric without it", [](Routing::Ospf::AreaConfig& a) { a.defaultMetricIs(34); },
       areaType(2, "12=34/0", false, "add"), "false"},
  };
  // The changes made so far, starting with type 4 and a configured restricted entry. Each step
  // replays them on a new instance, so step i is tested on top of steps 0 to i-1.
  std::vector<Fill> done = {[](Routing::Ospf::AreaConfig& a) {
    a.areaTypeIs(4);
    a.summaryFilterIs(pfx("0.0.0.0/0"), true);
  }};
  for (size_t i = 0; i < steps.size(); ++i) {
    Step const& s = steps[i];
    SCOPED_TRACE(s.name);
    buildInstance();
    auto a = area();
    for (Fill const& f : done) f(*a);
    // Drops what the replay sent, leaving only this step's operations to compare.
    skip();
    s.change(*a);
    EXPECT_EQ(take(), s.sent);
    auto changed = Rib::Engine::instance().stateLines();
    EXPECT_NE(std::find(changed.begin(), changed.end(),
                        std::string("[0x800 0x801=1 0x803=0.0.0.1 0x809=0.0.0.0/0] 1=0.0.0.0 2=0.0.0.0 4=") +
                            s.restrict + " 8=0"),
              changed.end());
    // Added after the step is checked and before the fresh start below, whose entity must include
    // this change as well.
    done.push_back(s.change);
    fresh();
    buildInstance();
    auto f = Routing::Ospf::AreaConfig::AreaConfigIs(Brelt::IpAddr(kArea));
    // All changes are applied before the configuration sees the entity, so the engine gets just
    // the end result and none of the steps between.
    for (Fill const& d : done) d(*f);
    cfg->areaConfigIs(f);
    EXPECT_EQ(changed, Rib::Engine::instance().stateLines());
    fresh();
  }
}

// The area is created while the relay of VRF red is there; the relay then goes, and the area is
// deleted after it.
TEST_F(AreaConfigTest, AnAreaOfAnUnreachableVrfIsNotDeleted) {
  relay("red", true);
  buildInstance(1, "red");
  cfg->areaConfigIs(Brelt::IpAddr(kArea));
  relays->vrfDel(L3::VrfName("red"));
  skip();
  traces.clear();
  cfg->areaConfigDel(Brelt::IpAddr(kArea));
  // Nothing can be sent without the relay, yet the deletion is still handled on this side: the
  // traces appear and the area's reactor is gone.
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(traced("Skipping instance 1 vrf red not ready", 7));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::ZelInstanceConfig::ZelAreaConfig::handleDel() for instance 1 area 0.0.0.1", 8));
  EXPECT_EQ(reactor()->areaConfigReactor(Brelt::IpAddr(kArea)), nullptr);
}

}  // namespace
}  // namespace korveltest
