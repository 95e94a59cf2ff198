// Summary addresses: their address entries, per-protocol entries and
// internal route maps, as summaries are added, changed and removed.
#include <algorithm>
#include "InstanceJournalWorld.h"

namespace korveltest {
namespace {

using Routing::Ospf::RedistributeConfig;
using Routing::Ospf::SummaryAddress;
using V = std::vector<std::string>;

char const* const kS = "10.1.0.0/16";

class InstanceRedistSummaryTest : public InstanceJournalWorld {
 protected:
  // The prefix goes in twice, as the key of the configuration entry and inside its value. An empty
  // route map name together with a zero tag is the plain case, which the tests expect as
  // "5=reset".
  void summary(std::string const& prefix, bool flag, std::string const& rm, U32 tag) {
    cfg->summaryAddrConfigIs(pfx(prefix), SummaryAddress{pfx(prefix), flag, Zel::String8(rm), tag});
  }
  void redistribute(U32 p) { cfg->redistributeConfigIs(p, RedistributeConfig{p, Zel::String8(""), 4}); }
  bool stateHas(std::string const& part) const {
    auto state = Rib::Engine::instance().stateLines();
    return std::any_of(state.begin(), state.end(),
                       [&](std::string const& l) { return l.find(part) != std::string::npos; });
  }
};

// Each per-protocol entry is deleted and pushed again; the tag reaches the
// internal route map before the entry names it, and the sequence is added
// last.
TEST_F(InstanceRedistSummaryTest, AddingASummaryPushesAnEntryPerRedistributedProtocolAndTheAggregate) {
  struct Case {
    char const* name;
    bool flag;
    char const* rm;
    U32 tag;
    // The attribute 5 text expected in each per-protocol entry, and whether a tag line must
    // precede that entry.
    std::string five;
    bool setsTag;
  };
  std::string internal = "5=\"" + internalRm(kS) + "\"";
  // No route map and no tag resets attribute 5. Tag 100 alone makes the entry name the internal
  // route map. With both RM2 and tag 100, the entry names RM2 and the tag is not written.
  for (Case const& c : {Case{"plain", false, "", 0, "5=reset", false}, Case{"tagged", false, "", 100, internal, true},
                        Case{"route map wins", true, "RM2", 100, "5=\"RM2\"", false}}) {
    SCOPED_TRACE(c.name);
    buildInstance();
    redistribute(5);
    skip();
    summary(kS, c.flag, c.rm, c.tag);
    V expected;
    // Only protocol 5 is configured. The entry for 47, the aggregate, is expected regardless and
    // comes last.
    for (U32 p : {5u, 47u}) {
      // The instance and address lines repeat in front of each protocol's entry, so two protocols
      // give two address lines for the same summary.
      append(expected, {aggrInstance(), address(kS, c.flag, 0), entryDel(kS, p)});
      if (c.setsTag) append(expected, {rmLine("setIntValue \"" + internalRm(kS) + "\" 10 3 100"), rmLine("commit")});
      append(expected, {entryAdd(kS, p, c.five), "commit"});
    }
    // Expected in all three cases, even where no entry refers to the internal route map.
    append(expected, {rmLine("addMapSequence \"" + internalRm(kS) + "\" 1 10"), rmLine("commit")});
    EXPECT_EQ(take(), expected);
    fresh();
  }
}

TEST_F(InstanceRedistSummaryTest, WithoutRedistributionASummaryStillGetsItsAddressAndAggregateEntry) {
  buildInstance();
  summary(kS, false, "", 0);
  V expected = entryPush(kS, 47, false, 0, "5=reset");
  append(expected, {rmLine("addMapSequence \"" + internalRm(kS) + "\" 1 10"), rmLine("commit")});
  EXPECT_EQ(take(), expected);
  EXPECT_TRUE(stateHas("0x21d=\"10.1.0.0/16\"] 0=10.1.0.0 2=16 4=0 6=true 9=true 10=true"));
}

TEST_F(InstanceRedistSummaryTest, DroppingTheTagResetsTheEntriesAndLeavesTheRouteMapAlone) {
  buildInstance();
  redistribute(5);
  summary(kS, false, "", 100);
  skip();
  // The flag changes along with the tag, so the address lines can be told apart from those of the
  // first push.
  summary(kS, true, "", 0);
  auto lines = take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), entryAdd(kS, 5, "5=reset")), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), entryAdd(kS, 47, "5=reset")), 1);
  // Two address lines, one ahead of the entry for 5 and one ahead of the entry for 47.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), address(kS, true, 0)), 2);
  for (auto const& l : lines) EXPECT_EQ(l.find("setIntValue"), std::string::npos) << l;
}

// The address entry's deletion is committed by the removal itself.
TEST_F(InstanceRedistSummaryTest, RemovingASummaryDeletesItsEntriesAddressAndRouteMap) {
  buildInstance();
  // Protocol 10 also brings in protocol 20, which is why three entries are removed below: 10, 20
  // and 47.
  redistribute(10);
  summary(kS, false, "", 0);
  // A second summary that has to survive the removal of the first.
  summary("10.2.0.0/16", false, "", 0);
  skip();
  cfg->summaryAddrConfigDel(pfx(kS));
  V expected = entryRemove(kS, 10);
  append(expected, entryRemove(kS, 20));
  append(expected, entryRemove(kS, 47));
  // The address goes only after its entries. The route map deletion has its own commit, and the
  // last commit covers the removal.
  append(expected, {addressDel(kS), rmLine("deleteRouteMap \"" + internalRm(kS) + "\""), rmLine("commit"), "commit"});
  EXPECT_EQ(take(), expected);
  // A missing final commit would show up here as operations still pending.
  EXPECT_EQ(Rib::Engine::instance().pendingOps(), 0u);
  EXPECT_FALSE(stateHas("0x21d=\"10.1.0.0/16\""));
  EXPECT_TRUE(stateHas("0x21d=\"10.2.0.0/16\"] 0=10.2.0.0"));
}

TEST_F(InstanceRedistSummaryTest, ANewAsePrefReachesEveryAddressEntryBeforeItsOwnOperation) {
  buildInstance();
  summary(kS, false, "", 0);
  summary("10.2.0.0/16", true, "", 0);
  skip();
  cfg->asePrefIs(120);
  V seen;
  // Keeps the lines that begin with either operation name, since rfind with position 0 is a prefix
  // test, and drops the per-protocol entries, which carry 0x26a.
  for (auto const& l : take())
    if (l.find("0x26a") == std::string::npos && (l.rfind("exec Address", 0) == 0 || l.rfind("exec AsePref", 0) == 0))
      seen.push_back(l);
  // Nothing is redistributed, so each summary has just one address line, for its aggregate entry.
  // The new preference 120 already shows there, before AsePref itself is sent.
  EXPECT_EQ(seen, (V{address(kS, false, 120), address("10.2.0.0/16", true, 120),
                     "exec AsePref [0x800 0x801=1] set 1=120/110"}));
}

// The aggregation path belongs to the VRF: two instances of one VRF write
// the same entries, and the key carries no instance id.
TEST_F(InstanceRedistSummaryTest, InstancesOfOneVrfShareTheAggregationPath) {
  relay("red", true);
  auto a = instance(1, "red");
  auto b = instance(2, "red");
  build();
  skip();
  for (auto const& c : {a, b})
    c->summaryAddrConfigIs(pfx(kS), SummaryAddress{pfx(kS), false, Zel::String8(""), 0});
  V expected = entryPush(kS, 47, false, 0, "5=reset", "red");
  append(expected, {rmLine("addMapSequence \"" + internalRm(kS) + "\" 1 10", "red"), rmLine("commit", "red")});
  // The second instance must repeat the first one's lines exactly. An instance id in the path
  // would make the halves differ.
  auto twice = expected;
  append(twice, expected);
  EXPECT_EQ(take(), twice);
  EXPECT_EQ(aggrPath("red"), "0x1f00 0x1f01=\"red\" 0x1f02=\"red\" 0x1f04 0x200 0x21c=1");
}

}  // namespace
}  // namespace korveltest
