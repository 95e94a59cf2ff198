// The recording engine: journal lines and committed state.
#include <gtest/gtest.h>
#include "rib/Engine.h"
#include "rib/RouteMap.h"

namespace {

class EngineJournalTest : public ::testing::Test {
 protected:
  void SetUp() override { Rib::Engine::instance().reset(); }
  std::vector<std::string> lines() const { return Rib::Engine::instance().lines(); }
  std::vector<std::string> state() const { return Rib::Engine::instance().stateLines(); }
};

TEST_F(EngineJournalTest, PathAndValuesPushedAfterCreationBelongToTheOperation) {
  auto path = Rib::VumTagArray::VumTagArrayIs();
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface Area"), path);
  op->valueIs(list);
  path->doPushPath(0x800);
  path->doPushU32(0x801, 7);
  path->doPushIpAddr(0x803, Brelt::IpAddr("0.0.0.1"));
  path->doPushString(0x814, Zel::String8("et1"));
  list->doPushU32(1, 7);
  list->doPushFlag(3, true);
  list->doPushPrefixMask(1, 2, Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8));
  op->doSetU32(15, 7, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "exec \"Interface Area\" [0x800 0x801=7 0x803=0.0.0.1 0x814=\"et1\"] set 15=7/0 "
                         "list 1=7 3=true 1+2=mask(10.0.0.0/255.0.0.0)",
                         "commit"}));
  EXPECT_EQ(state(), (std::vector<std::string>{
                         "[0x800 0x801=7 0x803=0.0.0.1 0x814=\"et1\"] 1=10.0.0.0 2=255.0.0.0 3=true 15=7"}));
}

TEST_F(EngineJournalTest, DeletionThenValuesAndSubtreeRemoval) {
  auto inst = Rib::VumTagArray::VumTagArrayIs();
  inst->doPushPath(0x800);
  inst->doPushU32(0x801, 1);
  auto area = inst->copy();
  area->doPushIpAddr(0x803, Brelt::IpAddr("0.0.0.0"));
  auto a = Rib::VumOp::VumOpIs(Zel::Name("Area"), area);
  a->doExecute();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), inst);
  op->deletionIs(true);
  op->doExecute();
  op->deletionIs(false);
  op->doSetFlag(14, true, false);
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "exec Area [0x800 0x801=1 0x803=0.0.0.0]",
                         "exec Instance [0x800 0x801=1] delete",
                         "exec Instance [0x800 0x801=1] set 14=true/false",
                         "commit"}));
  // The deletion took the area with it; the later execution made the instance again.
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=1] 14=true"}));
}

TEST_F(EngineJournalTest, ResetRemovesATagAndNothingAppliesBeforeACommit) {
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushPath(0x200);
  auto l = Rib::VumValueTagArray::VumValueTagArrayIs();
  l->doPushU32(3, 9);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Redistribute"), p);
  op->valueIs(l);
  op->doExecute();
  EXPECT_TRUE(state().empty());
  op->doCommit();
  auto l2 = Rib::VumValueTagArray::VumValueTagArrayIs();
  l2->doPushReset(3);
  U32 words[] = {0};
  l2->doPushScalar(4, 1, words);
  op->valueIs(l2);
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines()[1], "op-commit Redistribute [0x200]");
  EXPECT_EQ(lines()[2], "exec Redistribute [0x200] list 3=reset 4=scalar(0)");
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x200] 4=scalar(0)"}));
}

TEST_F(EngineJournalTest, SecretsAreMaskedInJournalAndState) {
  Rib::Engine::instance().secretIs("TestAuthKey", 2);
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushString(0x814, Zel::String8("et1"));
  auto op = Rib::VumOp::VumOpIs(Zel::Name("TestAuthKey"), p);
  op->doSetString(2, Zel::String8("hunter2"), Zel::String8(""));
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines()[0], "exec TestAuthKey [0x814=\"et1\"] set 2=\"***\"/\"***\"");
  EXPECT_EQ(state()[0], "[0x814=\"et1\"] 2=\"***\"");
}

int answered = 0;
int onAnswer(void*, U16 handle, vum_value_tag_array_t*, vum_value_tag_array_t* values, int, int last) {
  answered = handle * 100 + int(values->count) * 10 + last;
  return 0;
}

TEST_F(EngineJournalTest, DataGetRequestsAreAnsweredThroughTheirCallback) {
  auto req = Rib::VumValueTagArray::VumValueTagArrayIs();
  req->doPushU32(1, 3);
  req->doPushString(2, Zel::String8("et1"));
  vum_dget(fwk_task, 1, 5, 49, Rib::VumValueTagArrayAccessor::get(req), onAnswer, 0, 0);
  vum_dget_relay(0, 1, 6, 60, Rib::VumValueTagArrayAccessor::get(req), onAnswer, "red");
  EXPECT_EQ(lines()[0], "dget 49 handle=5 {1=3 2=\"et1\"}");
  EXPECT_EQ(lines()[1], "dget-relay red 60 handle=6 {1=3 2=\"et1\"}");
  EXPECT_TRUE(Rib::Engine::instance().answer(5, {}, {{17, "40"}}, true));
  EXPECT_EQ(answered, 511);
  EXPECT_FALSE(Rib::Engine::instance().answer(5, {}, {}, true));  // a last answer ends the request
  EXPECT_FALSE(Rib::Engine::instance().answer(9, {}, {}, true));
}

TEST_F(EngineJournalTest, RouteMapAndTracingCalls) {
  auto rm = RibRouteMap::vumFactory(L3::VrfName("default"));
  rm->doAddMapSequence(Zel::String8("__OspfInternal__10.1.0.0/16"), 1, 10);
  rm->doSetIntValue(Zel::String8("NAME"), 10, 3, 100);
  rm->doDeleteRouteMap(Zel::String8("NAME"));
  rm->doCommit();
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushPath(0x810);
  Rib::tracingInstantiate(p, Zel::String8("Ospf1"), nullptr, nullptr);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "routemap default addMapSequence \"__OspfInternal__10.1.0.0/16\" 1 10",
                         "routemap default setIntValue \"NAME\" 10 3 100",
                         "routemap default deleteRouteMap \"NAME\"", "routemap default commit",
                         "tracing instantiate [0x810] \"Ospf1\""}));
}

}  // namespace
