// The recording engine: journal lines and committed state.
#include <gtest/gtest.h>
#include <functional>
#include "rib/Engine.h"
#include "rib/RouteMap.h"

namespace {

// The engine is reached through a process-wide instance, so journal lines, pending operations and
// committed objects would carry over from one test to the next. Resetting in SetUp lets each test
// compare the whole journal and the whole state by equality.
class EngineJournalTest : public ::testing::Test {
 protected:
  void SetUp() override { Rib::Engine::instance().reset(); }
  std::vector<std::string> lines() const { return Rib::Engine::instance().lines(); }
  std::vector<std::string> state() const { return Rib::Engine::instance().stateLines(); }
};

// The operation is built while the path and the list are still empty, and the pushes come
// afterwards. The expected line shows them all, so an operation has to refer to its arrays until
// doExecute and must not copy them when it is created or when valueIs is called.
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
  // The second argument is the value and the third its default. The journal prints both, as
  // 15=7/0, while the state keeps the value alone, as 15=7.
  op->doSetU32(15, 7, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
  // The journal records what was asked, in push order with the sets ahead of the list, so the 1=7
  // that is overwritten later in the same list still appears here.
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
  // The copy is independent. Pushing the area key onto it leaves inst at [0x800 0x801=1], so the
  // two operations address a parent and its child.
  auto area = inst->copy();
  area->doPushIpAddr(0x803, Brelt::IpAddr("0.0.0.0"));
  auto a = Rib::VumOp::VumOpIs(Zel::Name("Area"), area);
  // Executing with no values still counts: it makes an empty object at the path, which gives the
  // deletion below something to remove.
  a->doExecute();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), inst);
  op->deletionIs(true);
  op->doExecute();
  // The deletion flag stays on the operation between executions, so it has to be cleared before
  // the same operation can be used to set a value.
  op->deletionIs(false);
  op->doSetFlag(14, true, false);
  op->doExecute();
  // All three executions wait for this one commit and are applied in the order they were executed.
  // Applied the other way round, the deletion would also remove the instance that was just set.
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "exec Area [0x800 0x801=1 0x803=0.0.0.0]",
                         "exec Instance [0x800 0x801=1] delete",
                         "exec Instance [0x800 0x801=1] set 14=true/false",
                         "commit"}));
  // The deletion took the area with it; the later execution made the instance again.
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=1] 14=true"}));
}

// One path array kept across operations, as a reactor keeps its path: an
// object deleted through another array, and the array grown between two
// operations, each send the next operation to the right object.
TEST_F(EngineJournalTest, AKeptPathArrayFollowsDeletionsAndGrowth) {
  auto intf = Rib::VumTagArray::VumTagArrayIs();
  intf->doPushPath(0x800);
  intf->doPushU32(0x801, 1);
  // Each call builds a new operation over the same intf array, captured by reference, so a later
  // push onto intf changes the object that following calls reach.
  auto set = [&](U32 tag, U32 v) {
    auto op = Rib::VumOp::VumOpIs(Zel::Name("Intf"), intf);
    op->doSetU32(tag, v, 0);
    op->doExecute();
  };
  set(1, 1);
  Rib::VumCommit::doCommit();
  set(2, 2);
  // This separate, shorter array names the ancestor [0x800]. Deleting there also removes [0x800
  // 0x801=1], although intf itself is never touched.
  auto parent = Rib::VumTagArray::VumTagArrayIs();
  parent->doPushPath(0x800);
  auto del = Rib::VumOp::VumOpIs(Zel::Name("Instance"), parent);
  del->deletionIs(true);
  del->doExecute();
  set(3, 3);
  Rib::VumCommit::doCommit();
  // Tag 1 was committed earlier and tag 2 was pending ahead of the deletion, so both are gone. Tag
  // 3 was executed after it and lands in a newly made object; an engine still holding the old
  // object for intf would lose it or bring back old values.
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=1] 3=3"}));
  // Growing the array does not move the object already committed under the shorter path. It only
  // redirects later operations to a child, which is why 3=3 stays on the parent below.
  intf->doPushString(0x814, Zel::String8("et1"));
  set(4, 4);
  set(5, 5);
  Rib::VumCommit::doCommit();
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=1 0x814=\"et1\"] 4=4 5=5", "[0x800 0x801=1] 3=3"}));
  // Another array with the same elements reaches the same object.
  auto same = parent->copy();
  // Objects are matched by their path elements and not by the identity of the array, so 6=6 joins
  // 3=3 on the object that intf first reached.
  same->doPushU32(0x801, 1);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Intf"), same);
  op->doSetU32(6, 6, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=1 0x814=\"et1\"] 4=4 5=5", "[0x800 0x801=1] 3=3 6=6"}));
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
  // A commit made through an operation applies pending work too, but is journalled as op-commit
  // with the operation's name and path instead of the plain commit line.
  op->doCommit();
  auto l2 = Rib::VumValueTagArray::VumValueTagArrayIs();
  // A reset entry removes the tag from the object when it is committed: the 3=9 applied by the
  // first commit disappears, and no placeholder remains in the state.
  l2->doPushReset(3);
  U32 words[] = {0};
  // The count goes with the array of words, so one word holding 0 prints as scalar(0). The zero is
  // a stored value, unlike the reset before it.
  l2->doPushScalar(4, 1, words);
  // Setting a list again replaces the earlier one. The second exec line shows just the reset and
  // the scalar, without the old 3=9.
  op->valueIs(l2);
  op->doExecute();
  Rib::VumCommit::doCommit();
  // Index 0 is the first execution, so the operation commit stands at 1 and the second execution
  // at 2.
  EXPECT_EQ(lines()[1], "op-commit Redistribute [0x200]");
  EXPECT_EQ(lines()[2], "exec Redistribute [0x200] list 3=reset 4=scalar(0)");
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x200] 4=scalar(0)"}));
}

TEST_F(EngineJournalTest, SecretsAreMaskedInJournalAndState) {
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushString(0x814, Zel::String8("et1"));
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Md5Auth"), p);
  op->doSetString(3, Zel::String8("hunter2"), Zel::String8(""));
  op->doExecute();
  Rib::VumCommit::doCommit();
  // Both halves of the set are masked, the default as well as the value, so the journal line tells
  // nothing of either.
  EXPECT_EQ(lines()[0], "exec Md5Auth [0x814=\"et1\"] set 3=\"***\"/\"***\"");
  EXPECT_EQ(state()[0], "[0x814=\"et1\"] 3=\"***\"");
  // In clear only when asked, for comparison.
  EXPECT_EQ(Rib::Engine::instance().stateLines(true)[0], "[0x814=\"et1\"] 3=\"hunter2\"");
}

// Masking belongs to the value last written and not to the tag for good. Both operations write tag
// 3 of the same object in one commit; the second is not a key operation, so its text shows in
// clear.
TEST_F(EngineJournalTest, ASecretTagOverwrittenByAnotherOperationIsNoLongerMasked) {
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushString(0x814, Zel::String8("et1"));
  auto key = Rib::VumOp::VumOpIs(Zel::Name("Md5Auth"), p);
  key->doSetString(3, Zel::String8("hunter2"), Zel::String8(""));
  key->doExecute();
  auto plain = Rib::VumOp::VumOpIs(Zel::Name("TestPlain"), p);
  plain->doSetString(3, Zel::String8("et1"), Zel::String8(""));
  plain->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x814=\"et1\"] 3=\"et1\""}));
  // With no secret left in the object, the revealed and the masked listings have to be identical.
  EXPECT_EQ(Rib::Engine::instance().stateLines(true), state());
}

// Each way of building an operation, with its journal line and the object
// its commit leaves in the engine.
struct FormCase {
  // Names the case in the failure trace, since all cases run through the same assertions.
  char const* what;
  // Building is deferred to a function so that the operation is made after the engine has been
  // reset for its case. The lambdas capture the test's locals by reference and must therefore run
  // before the test body ends.
  std::function<Rib::VumOp::Ptr()> build;
  char const* line;
  char const* state;
};

TEST_F(EngineJournalTest, EachPathValueAndListFormHasItsJournalAndStateText) {
  // Makes a fresh path array and lets the caller fill it, so no case shares a path with another.
  auto pathOf = [](std::function<void(Rib::VumTagArray&)> f) {
    auto p = Rib::VumTagArray::VumTagArrayIs();
    f(*p);
    return p;
  };
  // Fills the list before attaching it, then returns the operation unexecuted; the loop at the end
  // does the executing and committing.
  auto withList = [](char const* name, Zel::Ptr<Rib::VumTagArray> const& path,
                     std::function<void(Rib::VumValueTagArray&)> f) {
    auto l = Rib::VumValueTagArray::VumValueTagArrayIs();
    f(*l);
    auto op = Rib::VumOp::VumOpIs(Zel::Name(name), path);
    op->valueIs(l);
    return op;
  };
  Brelt::Prefix p8(Brelt::IpAddr("10.0.0.0"), 8);
  std::vector<FormCase> cases = {
      {"empty path, no values", [&] { return Rib::VumOp::VumOpIs(Zel::Name("Root"), pathOf([](auto&) {})); },
       "exec Root []", "[]"},
      {"prefix and string keys, string and address sets",
       [&] {
         auto op = Rib::VumOp::VumOpIs(Zel::Name("Network"), pathOf([&](auto& p) {
                                         p.doPushPath(0x800);
                                         p.doPushPrefix(0x80d, p8);
                                         p.doPushString(0x814, Zel::String8(""));
                                       }));
         op->doSetString(1, Zel::String8("et1"), Zel::String8(""));
         op->doSetIpAddr(28, Brelt::IpAddr("1.2.3.4"), Brelt::IpAddr("0.0.0.0"));
         return op;
       },
       "exec Network [0x800 0x80d=10.0.0.0/8 0x814=\"\"] set 1=\"et1\"/\"\" 28=1.2.3.4/0.0.0.0",
       "[0x800 0x80d=10.0.0.0/8 0x814=\"\"] 1=\"et1\" 28=1.2.3.4"},
      {"more sets than an operation holds in place, out of tag order, one tag twice",
       [&] {
         auto op = Rib::VumOp::VumOpIs(Zel::Name("Many"), pathOf([](auto& p) { p.doPushU32(0x801, 3); }));
         // Tag 9 is set here to 4 and again to 6 by the last set. The journal keeps both in call
         // order, 9=4/0 first and 9=6/0 last, while the state sorts by tag and keeps 9=6.
         op->doSetU32(9, 4, 0);
         op->doSetString(2, Zel::String8("et1"), Zel::String8(""));
         op->doSetFlag(5, true, false);
         op->doSetIpAddr(1, Brelt::IpAddr("1.2.3.4"), Brelt::IpAddr("0.0.0.0"));
         op->doSetU32(9, 6, 0);
         return op;
       },
       "exec Many [0x801=3] set 9=4/0 2=\"et1\"/\"\" 5=true/false 1=1.2.3.4/0.0.0.0 9=6/0",
       "[0x801=3] 1=1.2.3.4 2=\"et1\" 5=true 9=6"},
      {"prefix push: address and length",
       [&] { return withList("P", pathOf([](auto& p) { p.doPushPath(1); }), [&](auto& l) { l.doPushPrefix(1, 2, p8); }); },
       "exec P [0x1] list 1+2=prefix(10.0.0.0/8)", "[0x1] 1=10.0.0.0 2=8"},
      {"length push",
       [&] { return withList("L", pathOf([](auto& p) { p.doPushPath(2); }), [&](auto& l) { l.doPushPrefixLen(0, 2, p8); }); },
       "exec L [0x2] list 0+2=len(10.0.0.0/8)", "[0x2] 0=10.0.0.0 2=8"},
      {"string and address entries",
       [&] {
         return withList("S", pathOf([](auto& p) { p.doPushPath(3); }), [&](auto& l) {
           l.doPushString(1, Zel::String8("RM"));
           l.doPushIpAddr(2, Brelt::IpAddr("10.0.0.0"));
         });
       },
       "exec S [0x3] list 1=\"RM\" 2=10.0.0.0", "[0x3] 1=\"RM\" 2=10.0.0.0"},
      {"the authentication key text is masked without being registered",
       [&] {
         // The key text arrives through a list here and not through doSetString. Masking has to
         // cover that way in as well, and it picks out tag 3 while 2=1 stays readable.
         return withList("Md5Auth", pathOf([](auto& p) { p.doPushU32(0x816, 1); }), [&](auto& l) {
           l.doPushU32(2, 1);
           l.doPushString(3, Zel::String8("k3y-text"));
         });
       },
       "exec Md5Auth [0x816=1] list 2=1 3=\"***\"", "[0x816=1] 2=1 3=\"***\""},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, not once per case. Without this reset the objects and
    // lines of earlier cases would pile up, and the one-object comparison below would fail.
    Rib::Engine::instance().reset();
    // The test keeps no pointer to the operation past this statement, so the commit has to work
    // from what doExecute recorded.
    c.build()->doExecute();
    Rib::VumCommit::doCommit();
    EXPECT_EQ(lines(), (std::vector<std::string>{c.line, "commit"}));
    EXPECT_EQ(state(), (std::vector<std::string>{c.state}));
  }
}

TEST_F(EngineJournalTest, StateListsObjectsByPathTextAndDeletionTakesOnlyItsSubtree) {
  // Each key adds one 0x801 element below 0x800: {1, 5} gives [0x800 0x801=1 0x801=5], a child of
  // {1}, and an empty vector gives [0x800] itself.
  auto make = [](std::vector<U32> keys) {
    auto p = Rib::VumTagArray::VumTagArrayIs();
    p->doPushPath(0x800);
    for (U32 k : keys) p->doPushU32(0x801, k);
    return p;
  };
  for (auto keys : std::vector<std::vector<U32>>{{2}, {10}, {1}, {1, 5}, {}})
    Rib::VumOp::VumOpIs(Zel::Name("Instance"), make(keys))->doExecute();
  // The deletion should take {1} and {1, 5} but leave {10}, whose text also begins with "0x801=1".
  // Subtrees go by whole elements, not by leading characters.
  auto del = Rib::VumOp::VumOpIs(Zel::Name("Instance"), make({1}));
  del->deletionIs(true);
  del->doExecute();
  // Nothing is applied until a commit, and an operation commit applies all.
  EXPECT_TRUE(state().empty());
  del->doCommit();
  EXPECT_EQ(lines().back(), "op-commit Instance [0x800 0x801=1]");
  // Objects are sorted as text, so 10 comes before 2. The parent [0x800] comes last because the
  // space that follows 0x800 in its children sorts before the closing bracket.
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800 0x801=10]", "[0x800 0x801=2]", "[0x800]"}));
}

// Paths whose text order differs from their element order (a longer tag
// text first, a child before its parent, a key that extends another), and
// deletions whose path text is a prefix of a sibling's.
TEST_F(EngineJournalTest, StateTextOrderAndSubtreeDeletionHoldAcrossKeyForms) {
  auto path = [](std::function<void(Rib::VumTagArray&)> push) {
    auto p = Rib::VumTagArray::VumTagArrayIs();
    p->doPushPath(0x800);
    push(*p);
    return p;
  };
  // Writes a different number at tag 1 of each object, so the expected state shows which path each
  // value ended up under.
  auto put = [](Rib::VumTagArray::Ptr const& p, U32 v) {
    auto op = Rib::VumOp::VumOpIs(Zel::Name("Op"), p);
    op->doSetU32(1, v, 0);
    op->doExecute();
  };
  auto del = [](Rib::VumTagArray::Ptr const& p) {
    auto op = Rib::VumOp::VumOpIs(Zel::Name("Op"), p);
    op->deletionIs(true);
    op->doExecute();
  };
  // The name is captured by value in the inner lambda, which path runs at once, so each call
  // returns a finished array.
  auto et = [&](char const* name) { return path([=](Rib::VumTagArray& p) { p.doPushString(0x814, Zel::String8(name)); }); };
  auto etArea = [&](char const* name) {
    return path([=](Rib::VumTagArray& p) {
      p.doPushString(0x814, Zel::String8(name));
      p.doPushIpAddr(0x803, Brelt::IpAddr("0.0.0.1"));
    });
  };
  put(path([](Rib::VumTagArray& p) { p.doPushPath(0x2); }), 1);
  put(path([](Rib::VumTagArray& p) { p.doPushPath(0x10); }), 2);
  put(et("et1"), 3);
  put(etArea("et1"), 4);
  put(et("et10"), 5);
  put(etArea("et10"), 6);
  put(path([](Rib::VumTagArray& p) { p.doPushPrefix(0x806, Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8)); }), 7);
  put(path([](Rib::VumTagArray& p) { p.doPushPrefix(0x806, Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 16)); }), 8);
  Rib::VumCommit::doCommit();
  // Plain character order decides here: 0x10 precedes 0x2, /16 precedes /8, a child's space
  // precedes its parent's bracket, and the quote closing "et1" precedes the 0 of "et10".
  EXPECT_EQ(state(), (std::vector<std::string>{
                         "[0x800 0x10] 1=2",
                         "[0x800 0x2] 1=1",
                         "[0x800 0x806=10.0.0.0/16] 1=8",
                         "[0x800 0x806=10.0.0.0/8] 1=7",
                         "[0x800 0x814=\"et1\" 0x803=0.0.0.1] 1=4",
                         "[0x800 0x814=\"et1\"] 1=3",
                         "[0x800 0x814=\"et10\" 0x803=0.0.0.1] 1=6",
                         "[0x800 0x814=\"et10\"] 1=5"}));
  // Takes "et1" and its 0x803 child, four objects short of everything else: "et10" and its child
  // stay, because a longer key is a sibling and not a descendant.
  del(et("et1"));
  del(path([](Rib::VumTagArray& p) { p.doPushPrefix(0x806, Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8)); }));
  Rib::VumCommit::doCommit();
  EXPECT_EQ(state(), (std::vector<std::string>{
                         "[0x800 0x10] 1=2",
                         "[0x800 0x2] 1=1",
                         "[0x800 0x806=10.0.0.0/16] 1=8",
                         "[0x800 0x814=\"et10\" 0x803=0.0.0.1] 1=6",
                         "[0x800 0x814=\"et10\"] 1=5"}));
  // An object made again after its deletion is a new, empty one.
  auto again = Rib::VumOp::VumOpIs(Zel::Name("Op"), et("et1"));
  again->doExecute();
  Rib::VumCommit::doCommit();
  // The earlier 1=3 must not return. Index 3 follows 0x10, 0x2 and the /16, and with the five
  // survivors this object makes six.
  EXPECT_EQ(state()[3], "[0x800 0x814=\"et1\"]");
  EXPECT_EQ(state().size(), 6u);
}

TEST_F(EngineJournalTest, SecretsShowInTheStateOnlyWhenRevealed) {
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushString(0x814, Zel::String8("et1"));
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Md5Auth"), p);
  op->doSetString(3, Zel::String8("hunter2"), Zel::String8(""));
  // Tag 4 is written by the same key operation and still shows in clear, so masking is decided by
  // tag as well as by operation name.
  op->doSetString(4, Zel::String8("plain"), Zel::String8(""));
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x814=\"et1\"] 3=\"***\" 4=\"plain\""}));
  EXPECT_EQ(Rib::Engine::instance().stateLines(true),
            (std::vector<std::string>{"[0x814=\"et1\"] 3=\"hunter2\" 4=\"plain\""}));
}

// Without a listener and with keeping off, the journal holds nothing, yet
// the state follows the commits; keeping again starts from the next line.
TEST_F(EngineJournalTest, JournalKeepsLinesOnlyWhileAsked) {
  auto& e = Rib::Engine::instance();
  auto p = Rib::VumTagArray::VumTagArrayIs();
  p->doPushPath(0x800);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), p);
  op->doSetU32(15, 1, 0);
  std::vector<std::string> heard;
  // Turning keeping off stops the journal from storing lines but must not stop commits from being
  // applied.
  e.keepLinesIs(false);
  op->doExecute();
  Rib::VumCommit::doCommit();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(state(), (std::vector<std::string>{"[0x800] 15=1"}));
  // The listener is called for each line even while none are kept. Running the same operation
  // again gives the same exec text, since its set value stays on it.
  e.listenerIs([&](std::string const& l) { heard.push_back(l); });
  op->doExecute();
  Rib::VumCommit::doCommit();
  // The listener holds a reference to the local heard, and the engine outlives this test.
  // Detaching it avoids a call into a dead vector and keeps the next commit out of heard.
  e.listenerIs(nullptr);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"exec Instance [0x800] set 15=1/0", "commit"}));
  e.keepLinesIs(true);
  Rib::VumCommit::doCommit();
  EXPECT_EQ(lines(), (std::vector<std::string>{"commit"}));
  e.linesForget();
  EXPECT_TRUE(lines().empty());
  e.keepLinesIs(true);
}

int answered = 0;
// Packs the answer into one number for a single comparison: handle 5 with one value and last set
// gives 5*100 + 1*10 + 1 = 511. The digits stay apart while fewer than ten values come and last is
// 0 or 1.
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
  // The answer is routed by handle alone. One value is passed, and the final true marks it as the
  // last answer, which reaches the callback as last = 1.
  EXPECT_TRUE(Rib::Engine::instance().answer(5, {}, {{17, "40"}}, true));
  EXPECT_EQ(answered, 511);
  EXPECT_FALSE(Rib::Engine::instance().answer(5, {}, {}, true));  // a last answer ends the request
  // No request was ever made under handle 9, so there is nothing to answer and the call reports
  // false.
  EXPECT_FALSE(Rib::Engine::instance().answer(9, {}, {}, true));
}

// The callbacks are plain functions and cannot capture, so they report through this global. The
// engine's reset does not touch it, and a test has to clear it before use.
std::vector<std::string> heardAnswers;
// Each name gives a separate function with the same signature, so the text recorded shows which
// request's callback ran even when two requests share a handle.
template <char const* Who>
int onAnswerBy(void*, U16 handle, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int last) {
  heardAnswers.push_back(std::string(Who) + " " + std::to_string(handle) + (last ? " last" : ""));
  return 0;
}
// The names have to be arrays at namespace scope, because a string literal cannot be a template
// argument.
char const kFirst[] = "first", kSecond[] = "second";

// Two requests can wait under one handle (the max-LSA queries and the clear
// requests count their handles apart): the listing keeps the order they
// came in, an answer reaches the one that came last, and a last answer ends
// that one, so that the other still gets its own answer.
TEST_F(EngineJournalTest, WaitingRequestsKeepTheirOrderUnderAHandleTakenTwice) {
  auto req = Rib::VumValueTagArray::VumValueTagArrayIs();
  req->doPushU32(1, 1);
  auto* list = Rib::VumValueTagArrayAccessor::get(req);
  // Handle 5 is used here with the "first" callback and again below with "second", so the recorded
  // name tells which of the two was answered.
  vum_dget(fwk_task, 1, 5, 49, list, onAnswerBy<kFirst>, 0, 0);
  vum_dget_relay(0, 1, 6, 60, list, onAnswerBy<kFirst>, "red");
  vum_dget_relay(0, 1, 5, 60, list, onAnswerBy<kSecond>, "blue");
  vum_dget(fwk_task, 1, 7, 60, list, onAnswerBy<kFirst>, 0, 0);
  auto& e = Rib::Engine::instance();
  // Lists each waiting request as handle, id and vrf. A request made without a vrf leaves a
  // trailing space, as in "5 49 ".
  auto waiting = [&] {
    std::vector<std::string> out;
    for (auto const& r : e.requests()) out.push_back(std::to_string(r.handle) + " " + std::to_string(r.id) + " " + r.vrf);
    return out;
  };
  heardAnswers.clear();
  EXPECT_EQ(waiting(), (std::vector<std::string>{"5 49 ", "6 60 red", "5 60 blue", "7 60 "}));
  EXPECT_EQ(e.request(5)->vrf, "blue");
  // An answer that is not the last leaves the request waiting, so all four are still listed and
  // the next answer for handle 5 reaches the same one.
  EXPECT_TRUE(e.answer(5, {}, {{1, "3"}}, false));
  EXPECT_EQ(waiting().size(), 4u);
  EXPECT_TRUE(e.answer(5, {}, {{1, "3"}}, true));
  EXPECT_EQ(waiting(), (std::vector<std::string>{"5 49 ", "6 60 red", "7 60 "}));
  EXPECT_TRUE(e.answer(6, {}, {}, true));
  // With the later request ended, handle 5 now finds the earlier one. This last answer ends it
  // too, so the next call finds nothing under 5.
  EXPECT_TRUE(e.answer(5, {}, {}, true));
  EXPECT_FALSE(e.answer(5, {}, {}, true));
  EXPECT_EQ(waiting(), (std::vector<std::string>{"7 60 "}));
  EXPECT_EQ(heardAnswers, (std::vector<std::string>{"second 5", "second 5 last", "first 6 last", "first 5 last"}));
}

TEST_F(EngineJournalTest, RouteMapAndTracingCalls) {
  auto rm = RibRouteMap::vumFactory(L3::VrfName("default"));
  rm->doAddMapSequence(Zel::String8("__OspfInternal__10.1.0.0/16"), 1, 10);
  rm->doSetIntValue(Zel::String8("NAME"), 10, 3, 100);
  rm->doDeleteRouteMap(Zel::String8("NAME"));
  // The route map's commit is journalled as its own call under the vrf's name, distinct from the
  // plain commit line of VumCommit.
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
