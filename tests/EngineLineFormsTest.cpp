// The recording engine's text forms read back: every journal line it
// writes and every path and value of its state reads into the parts that
// made it, so that a checker of expected lines holds to what the printer
// writes.
#include <gtest/gtest.h>
#include <algorithm>
#include "rib/Engine.h"
#include "rib/Keys.h"
#include "rib/LineForms.h"
#include "rib/RouteMap.h"

namespace {

class EngineLineFormsTest : public ::testing::Test {
 protected:
  void SetUp() override { Rib::Engine::instance().reset(); }
  void TearDown() override { Rib::Engine::instance().reset(); }
};

int noAnswer(void*, U16, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int) { return 0; }
int noMessage(vum_value_tag_array_t*) { return 0; }

// Operations of every form: each path key kind, set and list values of each
// kind, a key (masked), a deletion, both commits.
void executeEveryForm() {
  auto path = Rib::VumTagArray::VumTagArrayIs();
  path->doPushPath(0x800);
  path->doPushU32(0x801, 7);
  path->doPushIpAddr(0x803, Brelt::IpAddr("0.0.0.1"));
  path->doPushString(0x805, Zel::String8("et 1"));
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Interface Area"), path);
  op->doSetU32(4, 10, 0);
  op->doSetFlag(17, true, false);
  op->doSetString(1, Zel::String8("a \"quoted\" name"), Zel::String8(""));
  op->doSetIpAddr(28, Brelt::IpAddr("1.2.3.4"), Brelt::IpAddr("0.0.0.0"));
  op->doExecute();
  auto key = path->copy();
  key->doPushU32(0x807, 1);
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  list->doPushU32(2, 1);
  list->doPushString(3, Zel::String8("k3y text"));
  auto auth = Rib::VumOp::VumOpIs(Zel::Name("Md5Auth"), key);
  auth->valueIs(list);
  auth->doExecute();
  auto net = Rib::VumTagArray::VumTagArrayIs();
  net->doPushPath(0x800);
  net->doPushPrefix(0x80d, Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8));
  auto entries = Rib::VumValueTagArray::VumValueTagArrayIs();
  Brelt::Prefix p8(Brelt::IpAddr("10.0.0.0"), 8);
  entries->doPushPrefix(1, 2, p8);
  entries->doPushPrefixLen(5, 6, p8);
  entries->doPushPrefixMask(7, 8, p8);
  U32 words[] = {3, 4};
  entries->doPushScalar(9, 2, words);
  entries->doPushReset(10);
  entries->doPushFlag(11, false);
  entries->doPushIpAddr(12, Brelt::IpAddr("10.0.0.1"));
  auto network = Rib::VumOp::VumOpIs(Zel::Name("Network"), net);
  network->valueIs(entries);
  network->doExecute();
  network->doCommit();
  auto gonePath = Rib::VumTagArray::VumTagArrayIs();
  gonePath->doPushPath(0x900);
  auto gone = Rib::VumOp::VumOpIs(Zel::Name("Gone"), gonePath);
  gone->deletionIs(true);
  gone->doExecute();
  Rib::VumCommit::doCommit();
}

TEST_F(EngineLineFormsTest, EveryJournalLineTheEngineWritesReadsBackInItsForm) {
  executeEveryForm();
  auto rm = RibRouteMap::vumFactory(L3::VrfName("vrf with blanks"));
  rm->doAddMapSequence(Zel::String8("RM"), 1, 10);
  rm->doSetIntValue(Zel::String8("RM"), 10, 3, 100);
  rm->doDeleteRouteMap(Zel::String8("RM"));
  rm->doCommit();
  auto t = Rib::VumTagArray::VumTagArrayIs();
  t->doPushPath(0x810);
  Rib::tracingInstantiate(t, Zel::String8("Ospf 1"), nullptr, nullptr);
  Rib::tracingDelete(nullptr, Zel::String8("Ospf1"), nullptr, nullptr);
  auto req = Rib::VumValueTagArray::VumValueTagArrayIs();
  req->doPushU32(1, 3);
  req->doPushString(2, Zel::String8("et1"));
  vum_dget(fwk_task, 1, 5, 49, Rib::VumValueTagArrayAccessor::get(req), noAnswer, 0, 0);
  vum_dget_relay(0, 1, 6, 60, Rib::VumValueTagArrayAccessor::get(req), noAnswer, "vrf with blanks");
  Rib::Engine::instance().refuseRequestsIs(true);
  vum_dget(fwk_task, 1, 7, 49, Rib::VumValueTagArrayAccessor::get(req), noAnswer, 0, 0);
  vum_dget_relay(0, 1, 8, 60, Rib::VumValueTagArrayAccessor::get(req), noAnswer, "");
  vum_dput_register_cb(50, noMessage);
  EngineNotifieeRecord record{};
  nospf_register_notifiee(&record);
  nospf_get_num_lsa(1);

  auto const& lines = Rib::Engine::instance().lines();
  ASSERT_EQ(lines.size(), 19u);
  for (auto const& l : lines) {
    SCOPED_TRACE(l);
    Rib::JournalLine read;
    EXPECT_EQ(Rib::readJournalLine(l, read), "");
    // The engine masked its keys already: masking what it wrote changes nothing.
    EXPECT_EQ(read.masked(), l);
  }
  Rib::JournalLine first, key;
  Rib::readJournalLine(lines[0], first);
  EXPECT_TRUE(first.exec);
  EXPECT_EQ(first.operation, "Interface Area");
  std::vector<U32> tags;
  for (auto const& v : first.values) tags.push_back(v.tag);
  EXPECT_EQ(tags, (std::vector<U32>{4, 17, 1, 28}));
  // An expected line of an operation that carries keys shows no string.
  Rib::readJournalLine("exec Md5Auth [0x816=1] set 2=\"k3y\"/0 list 2=k3y 3=\"k3y\" 4=1 5=true", key);
  EXPECT_EQ(key.masked(),
            "exec Md5Auth [0x816=1] set 2=\"***\"/\"***\" list 2=\"***\" 3=\"***\" 4=1 5=true");
}

TEST_F(EngineLineFormsTest, EveryStatePathAndValueReadsBackAsTheEngineHoldsIt) {
  executeEveryForm();
  auto objects = Rib::Engine::instance().objects();
  ASSERT_EQ(objects.size(), 3u);
  for (auto const& o : objects) {
    std::string text = Rib::pathText(*o.path);
    SCOPED_TRACE(text);
    std::vector<Rib::VumPathElem> path;
    EXPECT_EQ(Rib::readPath(text, &path), "");
    EXPECT_EQ(path, *o.path);
    for (auto const& tv : *o.values) {
      Rib::Engine::Value read = Rib::readValue(tv.second.text(true));
      EXPECT_EQ(read.kind, tv.second.kind) << tv.first;
      EXPECT_EQ(read.word, tv.second.word) << tv.first;
      EXPECT_EQ(read.str, tv.second.str) << tv.first;
    }
  }
  // What the objects tell of the engine's keys: the kind of key at each
  // tag. Which value is a key's text is the key table's to say: the key
  // object holds its text secret, and its id and the interface's name not.
  auto const& e = Rib::Engine::instance();
  EXPECT_EQ(e.keyKindsAt(0x803), 1u << Rib::VumPathElem::IpKey);
  EXPECT_EQ(e.keyKindsAt(0x805), 1u << Rib::VumPathElem::StringKey);
  EXPECT_EQ(e.keyKindsAt(0x800), 1u << Rib::VumPathElem::Bare);
  EXPECT_EQ(e.keyKindsAt(0x816), 0u);
  std::vector<std::pair<U32, bool>> secrets;
  for (auto const& o : objects)
    for (auto const& tv : *o.values)
      if (tv.first <= 3 && o.path->back().tag != 0x80d) secrets.emplace_back(tv.first, tv.second.secret);
  std::sort(secrets.begin(), secrets.end());
  EXPECT_EQ(secrets, (std::vector<std::pair<U32, bool>>{{1, false}, {2, false}, {3, true}}));
}

TEST_F(EngineLineFormsTest, ReadingTellsWhatIsWrongWithoutTheText) {
  struct Case {
    char const* line;
    char const* fault;
  };
  Case const cases[] = {
      {"exec Md5Auth [0x816=1] list 3=\"secret", "not a journal line: a string lacks its closing quote"},
      {"exec Md5Auth [0x816=secret] list 2=1",
       "not in the form \"exec OPERATION PATH [set TAG=VALUE/DEFAULT ...] [list TAG=VALUE ...] [delete]\": element 1 of "
       "the path is not a 32-bit hex tag with an optional =KEY, such as 0x800, 0x801=7, 0x803=0.0.0.1, "
       "0x80d=10.0.0.0/8 or 0x814=\"et1\""},
      {"routemap red frob \"secret\"", "not in the form \"routemap VRF CALL ARG...\""},
      {"dget 49 handle=5 {1=secret=2}", "not in the form \"dget ID handle=H {TAG=VALUE ...}\""},
      // At a key object's tag the key id goes; a text there is not read.
      {"exec Md5Auth [0x800 0x816=\"secret\"] list 2=1",
       "not in the form \"exec OPERATION PATH [set TAG=VALUE/DEFAULT ...] [list TAG=VALUE ...] [delete]\": element 2 of "
       "the path: 0x816 is a key's object, keyed by the key id, a decimal number such as 0x816=1 (what is written there "
       "is not shown)"},
  };
  for (auto const& c : cases) {
    Rib::JournalLine read;
    EXPECT_EQ(Rib::readJournalLine(c.line, read), c.fault) << c.line;
  }
}

// Where keys stand is fixed from the start: with nothing in the engine, an
// expected line at a key's place shows "***" there, and gives that text to
// the host's masking.
TEST_F(EngineLineFormsTest, ExpectedLinesAreMaskedByWhereKeysStand) {
  struct Case {
    char const* line;
    char const* shown;
    std::vector<std::string> keyTexts;
  };
  Case const cases[] = {
      // A misspelt key operation, on a key's path and off it.
      {"exec Md5auth [0x800 0x814=\"et1\" 0x816=1] list 2=1 3=\"k\"",
       "exec Md5auth [0x800 0x814=\"et1\" 0x816=1] list 2=1 3=\"***\"", {"\"k\""}},
      {"exec MD5AUTH [0x800 0x814=\"et1\"] set 3=7/0", "exec MD5AUTH [0x800 0x814=\"et1\"] set 3=\"***\"/\"***\"", {"7", "0"}},
      // Any operation below a key object: every string, and any value at the text's tag.
      {"exec Interface [0x800 0x807=1 0x1=2] list 3=7 4=\"k\" 5=1",
       "exec Interface [0x800 0x807=1 0x1=2] list 3=\"***\" 4=\"***\" 5=1", {"7"}},
      // The text's tag first or second in a pair.
      {"exec Md5Auth [0x816=1] list 2+3=31337000", "exec Md5Auth [0x816=1] list 2+3=\"***\"", {"31337000"}},
      {"exec Md5Auth [0x816=1] list 3+2=31337000", "exec Md5Auth [0x816=1] list 3+2=\"***\"", {"31337000"}},
      // A string key below a key object.
      {"op-commit Md5auth [0x816=1 0x2=\"k\"]", "op-commit Md5auth [0x816=1 0x2=\"***\"]", {}},
      // No key's place: the line as written.
      {"exec Interface [0x800 0x814=\"et1\"] list 3=\"k\"", "exec Interface [0x800 0x814=\"et1\"] list 3=\"k\"", {}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.line);
    Rib::JournalLine read;
    ASSERT_EQ(Rib::readJournalLine(c.line, read), "");
    EXPECT_EQ(read.masked(), c.shown);
    EXPECT_EQ(read.keyTexts(), c.keyTexts);
  }
}

// A key operation misspelt still writes a key's text: a name is taken for
// it by its letters and digits in any case, within two slips (a letter
// more, less, other, or swapped with the next); farther names are others.
TEST_F(EngineLineFormsTest, KeyOperationIsToldByNearSpellings) {
  struct Case {
    char const* name;
    bool key;
  };
  Case const cases[] = {
      {"Md5Auth", true},   {"MD5AUTH", true},   {"MD5-Auth", true},  {"Md5 Auth", true},   {"Md5Atuh", true},
      {"Md5Auths", true},  {"Md5Ath", true},    {"Mdd5Authh", true}, {"Md5Autxyz", false}, {"Md5AuthKeys", false},
      {"Auth", false},     {"Interface", false}, {"Passive", false},  {"", false},
  };
  for (auto const& c : cases) EXPECT_EQ(Rib::keyOperation(c.name), c.key) << c.name;
}

}  // namespace
