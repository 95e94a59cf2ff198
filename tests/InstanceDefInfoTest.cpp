// Default-information origination: the five values and the default-route
// aggregate that origination keeps while it originates.
#include "InstanceJournalWorld.h"

namespace korveltest {
namespace {

using V = std::vector<std::string>;

// Changes the default-information settings of one instance and compares the engine lines with
// lists put together by the helpers. aggregateAdd() and aggregateDel() give the aggregate part,
// values() the line with the five settings that follows it, and configure() sets the three inputs
// that decide which part is expected. The aggregate is kept only for origin 1 together with always
// or a route map.
class InstanceDefInfoTest : public InstanceJournalWorld {
 protected:
  static std::string dAddr() { return aggrPath() + " 0x21d=\"0.0.0.0/0\""; }
  static std::string dEntry() { return dAddr() + " 0x26a=\"0.0.0.0/0\""; }
  // Five lines, a count the first test relies on when it steps back from the values line. The
  // entry is deleted and then set anew, even on the first push.
  static V aggregateAdd(std::string const& rm) {
    return {aggrInstance(),
            "exec Address [" + dAddr() + "] list 0+2=len(0.0.0.0/0) 6=true 7=true 8=true 4=255",
            "exec Address [" + dEntry() + "] delete",
            "exec Address [" + dEntry() + "] set 4=\"" + rm + "\"/\"\" list 0=1 2=0",
            "commit"};
  }
  // Four lines; the entry goes before the address whose path contains it.
  static V aggregateDel() {
    return {aggrInstance(), "exec Address [" + dEntry() + "] delete", "exec Address [" + dAddr() + "] delete", "commit"};
  }
  static std::string values(U32 origin, bool always, U32 metric, U32 type, std::string const& rm) {
    return "exec DefInfoOrigin [0x800 0x801=1] set 45=" + std::to_string(origin) + "/0 46=" + (always ? "true" : "false") +
           "/false 47=" + std::to_string(metric) + "/1 48=" + std::to_string(type) + "/2 49=\"" + rm + "\"/\"\"";
  }
  void configure(U32 origin, bool always, std::string const& rm) {
    cfg->defInfoOriginIs(origin);
    cfg->defInfoOriginAlwaysIs(always);
    cfg->defInfoRouteMapIs(Zel::String8(rm));
  }
};

// Built with each configuration, the reactor sends the aggregate (or its
// deletions) and then the five values.
TEST_F(InstanceDefInfoTest, OnlyOriginatingConfigurationsKeepTheAggregate) {
  struct Case {
    U32 origin;
    bool always;
    char const* rm;
    bool aggregate;
  };
  for (Case c : {Case{1, true, "", true}, Case{1, false, "RM", true}, Case{1, false, "", false}, Case{2, true, "", false},
                 Case{0, true, "RM", false}}) {
    SCOPED_TRACE(std::to_string(c.origin) + (c.always ? " always " : " ") + c.rm);
    cfg = instance(1, "default");
    configure(c.origin, c.always, c.rm);
    cfg->defInfoMetricIs(20);
    cfg->defInfoMetricTypeIs(1);
    build();
    V lines = take();
    auto at = std::find(lines.begin(), lines.end(), values(c.origin, c.always, 20, 1, c.rm));
    ASSERT_NE(at, lines.end());
    // Five lines must precede the values line, or stepping back by 5 would leave the vector.
    ASSERT_GE(at - lines.begin(), 5);
    V before(at - (c.aggregate ? 5 : 4), at);
    EXPECT_EQ(before, c.aggregate ? aggregateAdd(c.rm) : aggregateDel());
    EXPECT_EQ(*(at + 1), "commit");
    fresh();
  }
}

TEST_F(InstanceDefInfoTest, AnyChangeSendsTheWholeAggregateAgainAndAllFiveValues) {
  buildInstance();
  configure(1, true, "");
  // The setters in configure() already sent their own lines; only the metric change is to be
  // compared.
  skip();
  cfg->defInfoMetricIs(7);
  V expected = aggregateAdd("");
  // The metric type was never set, so 48 carries 0 here, not the 2 after the slash.
  append(expected, {values(1, true, 7, 0, ""), "commit"});
  EXPECT_EQ(take(), expected);

  cfg->defInfoRouteMapIs(Zel::String8("RM"));
  expected = aggregateAdd("RM");
  append(expected, {values(1, true, 7, 0, "RM"), "commit"});
  EXPECT_EQ(take(), expected);

  // Always and the route map stay set, yet origin 0 alone is enough to remove the aggregate.
  cfg->defInfoOriginIs(0);
  expected = aggregateDel();
  append(expected, {values(0, true, 7, 0, "RM"), "commit"});
  EXPECT_EQ(take(), expected);
}

TEST_F(InstanceDefInfoTest, RetirementRemovesTheAggregateOnlyWhenOriginating) {
  struct Case {
    bool always;
    bool removed;
  };
  // Origin is 1 in both cases and the route map is empty, so always alone decides.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.always);
    cfg = instance(1, "default");
    configure(1, c.always, "");
    build();
    skip();
    config->instanceConfigDel(1);
    V expected{"tracing delete [0x800 0x801=1 0x810] \"Ospf1\""};
    if (c.removed) append(expected, aggregateDel());
    append(expected, {deleted(1, "default"), "commit"});
    EXPECT_EQ(take(), expected);
    fresh();
  }
}

}  // namespace
}  // namespace korveltest
