// LSA-count queries: the direct call in the default VRF, the relay request
// elsewhere with its handles, the answer callback, and the pushed message.
#include "MaxLsaWorld.h"
#include "maxlsa/OspfMaxLsaQuery.h"

namespace korveltest {
namespace {

char const* const kAnswer =
    "int Korvel::ospf_get_num_lsa_cb(task*, U16, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int)";
char const* const kDecision2 = "void Korvel::OspfMaxLsaSm::handleNumLsa() for 2";
typedef std::vector<std::pair<U32, std::string>> Values;

class MaxLsaQueryTest : public MaxLsaWorld {
 protected:
  // Instance 2 in VRF red and 3 in VRF blue, both enabled in their engines.
  void startRelayed() {
    vrf("red");
    vrf("blue");
    red2 = instance(2, "red");
    blue3 = instance(3, "blue");
    start();
    ASSERT_TRUE(reactor(2) && reactor(2)->localEnable());
    ASSERT_TRUE(reactor(3) && reactor(3)->localEnable());
  }
  bool answer(U16 handle, Values const& values, bool last = true) {
    return Rib::Engine::instance().answer(handle, {{1, "7"}}, values, last);
  }
  // The answer callback's own level-8 records.
  Lines answerTraces() const {
    Lines out;
    for (auto const& t : texts(8))
      if (t.rfind(kAnswer, 0) == 0 || t.rfind("ospf_get_num_lsa_cb: ", 0) == 0) out.push_back(t);
    return out;
  }
  Zel::Ptr<Routing::Ospf::InstanceConfig> red2, blue3;
};

// A new maximum asks the engine at once; an unchanged count still decides.
TEST_F(MaxLsaQueryTest, DefaultVrfAsksTheEngineDirectly) {
  auto ic = instance(1);
  start();
  Rib::Engine::instance().numLsaIs(1, 150);
  ic->maxLsaIs(200);
  EXPECT_EQ(queries(), Lines{"numlsa 1"});
  EXPECT_EQ(entry(1)->numLsa(), 150u);
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleNumLsa() for 1"), 1);
  // The same count under a lower maximum takes effect without a report.
  ic->maxLsaIs(150);
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleNumLsa() for 1"), 2);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSALIMIT 150 1 5 1 3"});
  EXPECT_EQ(tracker().nextRequestHandle(), 0u);
}

TEST_F(MaxLsaQueryTest, RelayQueryWaitsForTheLocalEnable) {
  vrf("red");
  auto ic = instance(2, "red");
  ic->enableIs(false);
  start();
  ASSERT_TRUE(sm(2));
  ASSERT_FALSE(reactor(2)->localEnable());
  ic->maxLsaIs(200);
  EXPECT_EQ(count("void Korvel::OspfMaxLsaSm::handleMaxLsa() Instance 2 not enabled yet"), 1);
  EXPECT_TRUE(queries().empty());
  EXPECT_EQ(tracker().nextRequestHandle(), 0u);

  ic->enableIs(true);
  ASSERT_TRUE(reactor(2)->localEnable());
  ic->maxLsaWarningOnlyIs(true);
  EXPECT_EQ(queries(), Lines{"dget-relay red 49 handle=1 {1=2}"});
}

// An edit of vrfName in place has no notification: the count is asked of
// the engine the instance runs in, directly or through its relay.
TEST_F(MaxLsaQueryTest, AnEditedVrfNameLeavesQueriesWithTheVrfTheInstanceRunsIn) {
  auto def1 = instance(1);
  startRelayed();
  def1->vrfNameIs(L3::VrfName("blue"));
  red2->vrfNameIs(L3::VrfName("default"));
  Rib::Engine::instance().numLsaIs(1, 150);
  def1->maxLsaIs(150);
  red2->maxLsaIs(200);
  EXPECT_EQ(queries(), (Lines{"numlsa 1", "dget-relay red 49 handle=1 {1=2}"}));
  // The direct count decides at once.
  EXPECT_EQ(takeLogs(), Lines{"OSPF_MAXLSALIMIT 150 1 5 1 3"});
  EXPECT_TRUE(entry(1)->maxLsaIgnoring());
}

// Every state machine of the tracker takes its handle from one counter,
// which wraps after 65535.
TEST_F(MaxLsaQueryTest, HandlesComeFromTheTrackersCounter) {
  startRelayed();
  red2->maxLsaIs(200);
  blue3->maxLsaIs(200);
  red2->maxLsaWarningOnlyIs(true);
  tracker().nextRequestHandleIs(65534);
  blue3->maxLsaIs(300);
  red2->maxLsaIs(300);
  EXPECT_EQ(queries(), (Lines{"dget-relay red 49 handle=1 {1=2}", "dget-relay blue 49 handle=2 {1=3}",
                              "dget-relay red 49 handle=3 {1=2}", "dget-relay blue 49 handle=65535 {1=3}",
                              "dget-relay red 49 handle=0 {1=2}"}));
}

TEST_F(MaxLsaQueryTest, AnswerWritesTheCountOfItsInstance) {
  startRelayed();
  red2->maxLsaIs(300);
  traces.clear();
  ASSERT_TRUE(answer(1, {{1, "2"}, {17, "250"}, {19, "300"}}));
  EXPECT_EQ(entry(2)->numLsa(), 250u);
  EXPECT_EQ(answerTraces(), (Lines{std::string(kAnswer) + " with handle 1", "ospf_get_num_lsa_cb: instance: 2",
                                   "ospf_get_num_lsa_cb: nlsas: 250", "ospf_get_num_lsa_cb: maxlsas: 300"}));
  EXPECT_EQ(count(kDecision2), 1);

  // The same count again decides directly; a count at the limit holds down.
  red2->maxLsaIs(250);
  U32 changes = entry(2)->changeCount();
  traces.clear();
  ASSERT_TRUE(answer(2, {{1, "2"}, {17, "250"}}));
  EXPECT_EQ(count(kDecision2), 1);
  EXPECT_EQ(logs, Lines{"OSPF_MAXLSALIMIT 250 2 5 1 3"});
  EXPECT_EQ(entry(2)->changeCount(), changes + 3);  // count, ignoring, end: the count of LSAs is unchanged
}

TEST_F(MaxLsaQueryTest, AnswerEntriesApplyToTheInstanceBeforeThem) {
  startRelayed();
  red2->maxLsaIs(300);
  blue3->maxLsaIs(300);
  traces.clear();
  // A count before any instance names none and is dropped; unknown tags are
  // traced and skipped.
  ASSERT_TRUE(answer(1, {{17, "5"}, {1, "2"}, {5, "9"}, {17, "7"}, {1, "3"}, {17, "8"}}));
  EXPECT_EQ(entry(2)->numLsa(), 7u);
  EXPECT_EQ(entry(3)->numLsa(), 8u);
  EXPECT_FALSE(entry(0));
  EXPECT_EQ(texts(0), (Lines{std::string(kAnswer) + " count 5 before any instance, handle 1, count dropped",
                             "unknown attribute for path={1=7} value={17=5 1=2 5=9 17=7 1=3 17=8} "}));
}

TEST_F(MaxLsaQueryTest, AnswersWithoutAnythingToWriteAreDropped) {
  startRelayed();
  red2->maxLsaIs(300);
  red2->maxLsaIs(400);
  entry(2)->numLsaIs(11);
  mark();
  EXPECT_EQ(Korvel::ospf_get_num_lsa_cb(fwk_task, 9, nullptr, nullptr, 0, 1), 0);
  EXPECT_EQ(Korvel::ospf_get_num_lsa_cb(fwk_task, 9, nullptr, nullptr, 0, 0), 0);
  ASSERT_TRUE(answer(1, {}));
  EXPECT_EQ(entry(2)->numLsa(), 11u);

  // No root: nothing is written and the engine is told so.
  Korvel::ospfRoot = nullptr;
  traces.clear();
  Rib::PlainList values({{1, "2"}, {17, "99"}});
  EXPECT_EQ(Korvel::ospf_get_num_lsa_cb(fwk_task, 1, nullptr, values.get(), 0, 1), 1);
  EXPECT_EQ(texts(1), Lines{"ospf_get_num_lsa_cb: ospfRoot is NULL"});
  EXPECT_EQ(entry(2)->numLsa(), 11u);
  Korvel::ospfRoot = root;

  // The instance went while its request was out: no entry comes back.
  world.config->instanceConfigDel(2);
  ASSERT_FALSE(entry(2));
  ASSERT_TRUE(answer(2, {{1, "2"}, {17, "99"}}));
  EXPECT_FALSE(entry(2));
}

// A pushed message without its instance or its count reports nothing: no
// status entry for instance 0, and no count of 0 that would end a hold-down.
TEST_F(MaxLsaQueryTest, PushedMessageWithoutInstanceOrCountIsDropped) {
  instance(1);
  start();
  report(1, 40);
  ASSERT_TRUE(Rib::Engine::instance().message(50, {{1, "1"}}));
  EXPECT_EQ(entry(1)->numLsa(), 40u);
  ASSERT_TRUE(Rib::Engine::instance().message(50, {{17, "12"}}));
  EXPECT_FALSE(entry(0));
  EXPECT_EQ(entry(1)->numLsa(), 40u);
}

// Answers read each value by its kind: a string where a word belongs is
// skipped, and a count that is then left without its instance is dropped.
TEST_F(MaxLsaQueryTest, AnswerValuesOfAnotherKindAreSkipped) {
  startRelayed();
  red2->maxLsaIs(300);
  entry(2)->numLsaIs(11);
  traces.clear();
  ASSERT_TRUE(answer(1, {{1, "2"}, {17, "\"a string that reads as two billion\""}, {19, "\"x\""}}));
  EXPECT_EQ(entry(2)->numLsa(), 11u);
  red2->maxLsaIs(400);
  ASSERT_TRUE(answer(2, {{1, "\"2\""}, {17, "99"}}));
  EXPECT_EQ(entry(2)->numLsa(), 11u);
  EXPECT_FALSE(entry(0));
  std::string const notWord = " is not a 32-bit word, entry skipped";
  EXPECT_EQ(texts(0), (Lines{std::string(kAnswer) + " value of tag 17" + notWord,
                             std::string(kAnswer) + " value of tag 19" + notWord,
                             std::string(kAnswer) + " no count, handle 1, answer dropped",
                             std::string(kAnswer) + " value of tag 1" + notWord,
                             std::string(kAnswer) + " count 99 before any instance, handle 2, count dropped"}));
}

}  // namespace
}  // namespace korveltest
