// Redistribution of route protocols: what each protocol change, and the
// reactor's construction, re-binding and retirement, send to the engine.
#include <algorithm>
#include "InstanceJournalWorld.h"

namespace korveltest {
namespace {

using Routing::Ospf::RedistributeConfig;
using Routing::Ospf::SummaryAddress;
using V = std::vector<std::string>;

char const* const kS = "10.1.0.0/16";

class InstanceRedistTest : public InstanceJournalWorld {
 protected:
  // The default option 4 is the one sent as "3=reset"; other options such as 2 or 3 appear as
  // their own number.
  static RedistributeConfig proto(U32 p, std::string const& rm = "", U32 option = 4) {
    return RedistributeConfig{p, Zel::String8(rm), option};
  }
  // Takes the configuration as an argument because some tests fill a replacement entity as well as
  // `cfg`.
  void summary(Zel::Ptr<Routing::Ospf::InstanceConfig> const& c, std::string const& prefix) {
    c->summaryAddrConfigIs(pfx(prefix), SummaryAddress{pfx(prefix), false, Zel::String8(""), 0});
  }
  // The pair of protocol `p` with the list `tail` (or "delete").
  static V pair(U32 p, std::string const& tail) { return {redist(1, p, tail), redistNssa(1, p, tail)}; }
  // Unlike `pair`, this includes the closing commit. `pair` leaves it to the caller, so that the
  // pairs of protocols 10 and 20 can share one.
  static V aggregatePair(bool on) {
    V out = pair(47, on ? "list 2=47" : "delete");
    out.push_back("commit");
    return out;
  }
};

TEST_F(InstanceRedistTest, AddingAProtocolPushesItsPairTheSummaryEntriesAndTheAggregatePair) {
  struct Case {
    U32 option;
    char const* three;
  };
  for (Case c : {Case{4, "3=reset"}, Case{2, "3=2"}}) {
    SCOPED_TRACE(c.option);
    buildInstance();
    summary(cfg, kS);
    skip();
    cfg->redistributeConfigIs(5, proto(5, "RM", c.option));
    // The protocol's own pair is committed before the summary entries are pushed, and the
    // aggregate pair follows with a commit of its own.
    V expected = pair(5, std::string("list 2=5 1=\"RM\" ") + c.three);
    expected.push_back("commit");
    append(expected, entryPush(kS, 5, false, 0, "5=reset"));
    append(expected, aggregatePair(true));
    EXPECT_EQ(take(), expected);
    // A changed entry is pushed the same way again.
    cfg->redistributeConfigIs(5, proto(5, "RM9", c.option));
    // The filter picks out the line keyed by 0x818. The second line of the pair is keyed by 0x819
    // and is left out.
    EXPECT_EQ(take("0x818=5"), V{redist(1, 5, std::string("list 2=5 1=\"RM9\" ") + c.three)});
    fresh();
  }
}

TEST_F(InstanceRedistTest, ProtocolTenIsMirroredToTwentyUnderOneCommit) {
  buildInstance();
  summary(cfg, kS);
  skip();
  // Option 3 shows what the mirror copies: protocol 20 receives the route map RM but not the
  // option, so its list has no attribute 3.
  cfg->redistributeConfigIs(10, proto(10, "RM", 3));
  V expected = pair(10, "list 2=10 1=\"RM\" 3=3");
  append(expected, pair(20, "list 2=20 1=\"RM\""));
  expected.push_back("commit");
  // The summary gets an entry for 20 too, although only 10 is in the configuration.
  append(expected, entryPush(kS, 10, false, 0, "5=reset"));
  append(expected, entryPush(kS, 20, false, 0, "5=reset"));
  append(expected, aggregatePair(true));
  EXPECT_EQ(take(), expected);

  // Removing 10 withdraws the mirrored 20 under the same commit. No protocol is left, so the
  // aggregate pair is deleted as well.
  cfg->redistributeConfigDel(10);
  expected = pair(10, "delete");
  append(expected, pair(20, "delete"));
  expected.push_back("commit");
  append(expected, entryRemove(kS, 10));
  append(expected, entryRemove(kS, 20));
  append(expected, aggregatePair(false));
  EXPECT_EQ(take(), expected);
}

// Protocol 20 with an entry of its own keeps it whatever happens to
// protocol 10; without one it follows protocol 10 again.
TEST_F(InstanceRedistTest, ProtocolTwentyWithItsOwnEntryIsNotMirrored) {
  buildInstance();
  summary(cfg, kS);
  // Configured before protocol 10, so 10 finds the entry already there and must leave it alone.
  cfg->redistributeConfigIs(20, proto(20, "OWN", 2));
  skip();
  cfg->redistributeConfigIs(10, proto(10, "RM", 3));
  // An empty result means that no line touched protocol 20's object when 10 was added. The closing
  // bracket keeps longer numbers from matching.
  EXPECT_EQ(take("0x818=20]"), V{});
  cfg->redistributeConfigIs(10, proto(10, "RM2", 3));
  EXPECT_EQ(take("0x818=20]"), V{});
  cfg->redistributeConfigDel(10);
  // Removing 10 must also leave the summary's entry for 20 in place, neither deleted nor pushed
  // again.
  EXPECT_EQ(take("0x26a=\"10.1.0.0/16/20\""), V{});
  // Brings protocol 10 back with a new route map, so that the hand-over below can be recognised by
  // the name RM3.
  cfg->redistributeConfigIs(10, proto(10, "RM3", 3));
  skip();
  // Its own entry gone, protocol 20 takes protocol 10's route map and no option.
  cfg->redistributeConfigDel(20);
  // The old object is deleted first, which clears the option 2 that came with OWN, and is then
  // rebuilt from protocol 10 in the same commit. The aggregate pair stays because 10 is still
  // redistributed.
  V expected = pair(20, "delete");
  append(expected, pair(20, "list 2=20 1=\"RM3\""));
  expected.push_back("commit");
  append(expected, entryPush(kS, 20, false, 0, "5=reset"));
  append(expected, aggregatePair(true));
  EXPECT_EQ(take(), expected);
}

// Whatever the order of changes to protocols 10 and 20, the engine ends as a
// fresh start from the final configuration makes it.
TEST_F(InstanceRedistTest, ProtocolsTenAndTwentyEndAsAFreshStartMakesThem) {
  using Step = std::function<void(Routing::Ospf::InstanceConfig&)>;
  // The steps run after this lambda has returned, so the inner lambda must capture by value.
  // Copying the `rm` pointer is enough, as the names are string literals.
  auto set = [](U32 p, char const* rm, U32 option) {
    return Step([=](Routing::Ospf::InstanceConfig& c) { c.redistributeConfigIs(p, proto(p, rm, option)); });
  };
  auto del = [](U32 p) { return Step([=](Routing::Ospf::InstanceConfig& c) { c.redistributeConfigDel(p); }); };
  struct Case {
    char const* name;
    std::vector<Step> steps;
  };
  // The cases cover both orders of arrival, a change to 10 while 20 has its own entry, and the
  // removal of either or both.
  for (Case const& c : std::vector<Case>{
           {"20 then 10", {set(20, "OWN", 2), set(10, "RM", 3)}},
           {"10 then 20", {set(10, "RM", 3), set(20, "OWN", 2)}},
           {"10 changed under 20", {set(20, "OWN", 2), set(10, "RM", 3), set(10, "RM2", 4)}},
           {"10 removed under 20", {set(10, "RM", 3), set(20, "OWN", 2), del(10)}},
           {"20 removed under 10", {set(10, "RM", 3), set(20, "OWN", 2), del(20)}},
           {"both removed", {set(20, "OWN", 2), set(10, "RM", 3), del(20), del(10)}},
       }) {
    SCOPED_TRACE(c.name);
    buildInstance();
    summary(cfg, kS);
    for (auto const& step : c.steps) step(*cfg);
    // A snapshot of the engine after the step-by-step changes, taken before `fresh()` so it can be
    // compared with the second start.
    auto changed = Rib::Engine::instance().stateLines();
    // Holds on to the configuration the steps produced, because `cfg` is about to be pointed at a
    // new entity.
    auto final = cfg;
    fresh();
    cfg = instance(1, "default");
    summary(cfg, kS);
    // The entries are copied before `build()`, so the second engine state comes from construction
    // alone. In the "both removed" case the loop copies nothing and only the summary remains.
    for (auto it = final->redistributeConfigIteratorConst(); it; ++it) cfg->redistributeConfigIs(it.key(), it.value());
    build();
    EXPECT_EQ(changed, Rib::Engine::instance().stateLines());
    fresh();
  }
}

TEST_F(InstanceRedistTest, TheAggregatePairGoesOnlyWithTheLastProtocol) {
  buildInstance();
  summary(cfg, kS);
  cfg->redistributeConfigIs(5, proto(5));
  cfg->redistributeConfigIs(7, proto(7));
  skip();

  // Protocol 5 is still there, so the aggregate pair is sent again as a list instead of being
  // deleted.
  cfg->redistributeConfigDel(7);
  V expected = pair(7, "delete");
  expected.push_back("commit");
  append(expected, entryRemove(kS, 7));
  append(expected, aggregatePair(true));
  EXPECT_EQ(take(), expected);

  // With the last protocol gone, the same step now deletes the aggregate pair.
  cfg->redistributeConfigDel(5);
  expected = pair(5, "delete");
  expected.push_back("commit");
  append(expected, entryRemove(kS, 5));
  append(expected, aggregatePair(false));
  EXPECT_EQ(take(), expected);
  // The summary's entry for the aggregate routes and its address entry stay.
  auto state = Rib::Engine::instance().stateLines();
  auto has = [&](std::string const& part) {
    return std::any_of(state.begin(), state.end(), [&](std::string const& l) { return l.find(part) != std::string::npos; });
  };
  // Entry 47 of the summary does not depend on redistribution, whereas the redistribution objects
  // under 0x818 must all be gone.
  EXPECT_TRUE(has("0x26a=\"10.1.0.0/16/47\""));
  EXPECT_FALSE(has("0x26a=\"10.1.0.0/16/5\""));
  EXPECT_FALSE(has("0x818="));
}

TEST_F(InstanceRedistTest, ConstructionPushesTheSummariesFirstAndTheirEntriesAgainWithEachProtocol) {
  cfg = instance(1, "default");
  summary(cfg, kS);
  cfg->redistributeConfigIs(5, proto(5));
  build();
  // The filter keeps entry pushes without their deletions, the preference and the redistribution
  // lines. The space after "Redistribute" keeps out operations whose names merely start with that
  // word.
  V seen;
  for (auto const& l : take())
    if ((l.find("0x26a=") != std::string::npos && l.find("delete") == std::string::npos) ||
        l.rfind("exec AsePref", 0) == 0 || l.rfind("exec Redistribute ", 0) == 0)
      seen.push_back(l);
  // The entry for protocol 5 appears twice: once with the summaries, ahead of the preference, and
  // once after the protocol's own line. The entry for 47 is pushed only with the summaries.
  EXPECT_EQ(seen, (V{entryAdd(kS, 5, "5=reset"), entryAdd(kS, 47, "5=reset"),
                     "exec AsePref [0x800 0x801=1] set 1=0/110", redist(1, 5, "list 2=5 1=\"\" 3=reset"),
                     entryAdd(kS, 5, "5=reset"), redist(1, 47, "list 2=47")}));
}

// A configuration entity replaced under the same id re-points the reactor:
// the new entity's protocols reach the engine and the ones it lacks go.
TEST_F(InstanceRedistTest, AReplacedEntityBringsItsRedistributionAndRemovesWhatItLacks) {
  cfg = instance(1, "default");
  summary(cfg, kS);
  cfg->redistributeConfigIs(5, proto(5));
  cfg->redistributeConfigIs(7, proto(7));
  build();
  // Kept to show that replacing the entity keeps the same reactor object and does not build
  // another.
  auto reactor = sm->instanceConfigReactor(1);
  skip();

  // This local hides the fixture's `fresh()` for the rest of the test. Compared with the old
  // entity, it lacks protocol 5, changes the option of 7 and adds 9.
  auto fresh = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  fresh->vrfNameIs(L3::VrfName("default"));
  summary(fresh, kS);
  fresh->redistributeConfigIs(7, proto(7, "", 2));
  fresh->redistributeConfigIs(9, proto(9));
  config->instanceConfigIs(fresh);
  EXPECT_EQ(sm->instanceConfigReactor(1), reactor);
  EXPECT_EQ(reactor->instanceConfig(), fresh);
  // The missing protocol goes first, then 7 and 9 are pushed. The aggregate line follows each of
  // the three, and it is a list even after the deletion because the new entity does redistribute.
  EXPECT_EQ(take("exec Redistribute "),
            (V{redist(1, 5, "delete"), redist(1, 47, "list 2=47"), redist(1, 7, "list 2=7 1=\"\" 3=2"),
               redist(1, 47, "list 2=47"), redist(1, 9, "list 2=9 1=\"\" 3=reset"), redist(1, 47, "list 2=47")}));
  auto state = Rib::Engine::instance().stateLines();
  auto count = [&](std::string const& part) {
    return std::count_if(state.begin(), state.end(), [&](std::string const& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("0x818=5]"), 0);
  EXPECT_EQ(count("0x819=5]"), 0);
  EXPECT_EQ(count("0x26a=\"10.1.0.0/16/5\""), 0);
  // Exactly one object for protocol 7, holding the new option 2, so the change replaced the old
  // value.
  EXPECT_EQ(count("0x818=7] 1=\"\" 2=7 3=2"), 1);
  EXPECT_EQ(count("0x26a=\"10.1.0.0/16/9\""), 1);

  // An entity without redistribution takes the aggregate pair away as well.
  auto bare = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
  bare->vrfNameIs(L3::VrfName("default"));
  config->instanceConfigIs(bare);
  // The aggregate is deleted after each protocol, even after 7 while 9 is still in the engine:
  // what counts is the new entity, which has no protocols at all.
  EXPECT_EQ(take("exec Redistribute "), (V{redist(1, 7, "delete"), redist(1, 47, "delete"), redist(1, 9, "delete"),
                                            redist(1, 47, "delete")}));
}

TEST_F(InstanceRedistTest, RetirementRemovesTheSummariesBeforeTheInstance) {
  cfg = instance(1, "default");
  // Tag 100 puts the internal route map to use, so retirement has to clean up a route map that the
  // entries refer to.
  cfg->summaryAddrConfigIs(pfx(kS), SummaryAddress{pfx(kS), false, Zel::String8(""), 100});
  cfg->redistributeConfigIs(5, proto(5));
  build();
  skip();
  config->instanceConfigDel(1);
  // The order runs from the inside out: the summary's entries, its address, its route map, then
  // the instance. Apart from the route map's own commit, the removals wait for the final one.
  V expected{"tracing delete [0x800 0x801=1 0x810] \"Ospf1\""};
  append(expected, entryRemove(kS, 5));
  append(expected, entryRemove(kS, 47));
  append(expected, V{addressDel(kS), rmLine("deleteRouteMap \"" + internalRm(kS) + "\""), rmLine("commit"),
                     deleted(1, "default"), "commit"});
  EXPECT_EQ(take(), expected);
  auto state = Rib::Engine::instance().stateLines();
  // No summary address may outlive its instance.
  for (auto const& l : state) EXPECT_EQ(l.find("0x21d="), std::string::npos) << l;
}

}  // namespace
}  // namespace korveltest
