// Engine callbacks: registration, graceful-restart times, LSA counts, and
// reports that arrive with nothing to deliver them to.
#include <memory>
#include "RootWorld.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"

using korveltest::RootFixture;
using korveltest::World;

namespace {

char const* const kRux = "int Korvel::ospf_vr_ruxtime_notifiee(vum_value_tag_array_t*)";
char const* const kNum = "int Korvel::ospf_vr_numlsa_notifiee(vum_value_tag_array_t*)";
typedef std::vector<std::pair<U32, std::string>> Values;

class EngineCallbackTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    World::instance(*world.config, 1);
    world.mountAll(*root);
    Rib::Engine::instance().reset();  // what the start-up sent is not under test here
    root->ospfNotifieeIs();
  }
  bool message(U32 id, Values const& v) { return Rib::Engine::instance().message(id, v); }
};

TEST_F(EngineCallbackTest, EveryRunRegistersAgainAndRemovalOnlyClearsThePointer) {
  root->handleOspfNotifiee();
  std::vector<std::string> once = {"register-notifiee", "register-callback 50", "register-callback 51"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(journal(), twice);
  EXPECT_EQ(Rib::Engine::instance().notifieeRecords(), 2u);
  root->ospfNotifieeDel();
  EXPECT_EQ(Korvel::theOspfNotifiee_, nullptr);
  EXPECT_EQ(journal(), twice);
}

// Writes on one entry, in order, as "mono=V" / "grace=V".
struct RuxLog : Routing::Ospf::InstanceStatus::NotifieeConst {
  std::vector<std::string> seen;
  void onRuxMonoTime() override { seen.push_back("mono=" + std::to_string(notifier()->ruxMonoTime())); }
  void onRuxGraceTime() override { seen.push_back("grace=" + std::to_string(notifier()->ruxGraceTime())); }
};

TEST_F(EngineCallbackTest, GracefulRestartTimesReachTheEntryTheReportNames) {
  struct Case {
    char const* what;
    Values values;
    std::vector<std::string> status, shutdown;  // what the entries of instance 3 see
    std::vector<std::string> level0;
  };
  std::vector<Case> cases = {
      {"running instance", {{1, "3"}, {71, "100"}, {72, "200"}, {73, "0"}}, {"mono=100", "grace=200"}, {}, {}},
      {"shutting down", {{1, "3"}, {71, "100"}, {72, "200"}, {73, "1"}}, {}, {"mono=100", "grace=200"}, {}},
      {"unknown tag between",
       {{1, "3"}, {5, "9"}, {71, "100"}, {72, "200"}, {73, "0"}},
       {"mono=100", "grace=200"},
       {},
       {"unknown attribute for value={1=3 5=9 71=100 72=200 73=0} "}},
      {"entry without value",
       {{1, "3"}, {71, "null"}, {72, "200"}},
       {"grace=200"},
       {},
       {std::string(kRux) + " no value for tag 71, entry skipped"}},
      {"other instance", {{1, "7"}, {71, "100"}, {72, "200"}}, {}, {}, {}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    world.status->instanceStatusDel(3);
    world.shutdown->instanceShutdownDel(3);
    auto st = world.status->instanceStatusIs(3);
    auto sd = world.shutdown->instanceShutdownIs(3);
    Zel::Ptr<RuxLog> stLog = new RuxLog();
    stLog->notifierIs(st);
    stLog->isRegisteredNotifieeIs(true);
    struct SdLog : Routing::Ospf::InstanceShutdown::NotifieeConst {
      std::vector<std::string> seen;
      void onRuxMonoTime() override { seen.push_back("mono=" + std::to_string(notifier()->ruxMonoTime())); }
      void onRuxGraceTime() override { seen.push_back("grace=" + std::to_string(notifier()->ruxGraceTime())); }
    };
    Zel::Ptr<SdLog> sdLog = new SdLog();
    sdLog->notifierIs(sd);
    sdLog->isRegisteredNotifieeIs(true);
    traces.clear();
    EXPECT_TRUE(message(51, c.values));
    EXPECT_EQ(stLog->seen, c.status);
    EXPECT_EQ(sdLog->seen, c.shutdown);
    EXPECT_EQ(texts(0), c.level0);
    EXPECT_FALSE(world.status->instanceStatus(7));
    stLog->isRegisteredNotifieeIs(false);
    sdLog->isRegisteredNotifieeIs(false);
  }
}

// Every record of a report names the callback that handled it, the skipped
// entries' included.
TEST_F(EngineCallbackTest, RecordsOfAReportNameItsCallback) {
  struct Case {
    U32 message;
    Values values;
    char const* function;
    size_t level0;
  };
  // The unknown tag and the entry without a value; the LSA count report then
  // lacks its count and is dropped.
  std::vector<Case> cases = {
      {51, {{1, "3"}, {5, "9"}, {71, "null"}}, "ospf_vr_ruxtime_notifiee", 2},
      {50, {{1, "3"}, {5, "9"}, {17, "null"}}, "ospf_vr_numlsa_notifiee", 3},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.function);
    traces.clear();
    message(c.message, c.values);
    ASSERT_EQ(texts(0).size(), c.level0);
    for (auto const& r : traces) EXPECT_EQ(r.function, c.function) << r.text;
  }
}

// Every value these reports carry is a 32-bit word. A value of another kind
// is skipped with a level-0 trace, never read as a word; a report that then
// lacks its instance, or an LSA count report that lacks its count, is
// dropped with a level-0 trace. Instance 1 has a status entry (count 40) and
// a max-LSA state machine; instance 3 a status entry for the times.
TEST_F(EngineCallbackTest, ReportValuesAreReadByTheirKind) {
  std::string const notWord = " is not a 32-bit word, entry skipped";
  struct Case {
    char const* what;
    U32 message;
    Values values;
    std::vector<std::string> level0;
    U32 count1;   // numLsa of instance 1 afterwards
    U32 mono3, grace3;  // graceful-restart times of instance 3 afterwards
  };
  std::vector<Case> cases = {
      {"count as a short string", 50, {{1, "1"}, {17, "\"x\""}},
       {std::string(kNum) + " value of tag 17" + notWord, std::string(kNum) + " no count, report dropped for 1"}, 40, 0, 0},
      {"count as a long string", 50, {{1, "1"}, {17, "\"a string that reads as two billion\""}},
       {std::string(kNum) + " value of tag 17" + notWord, std::string(kNum) + " no count, report dropped for 1"}, 40, 0, 0},
      {"instance as a string", 50, {{1, "\"1\""}, {17, "7"}},
       {std::string(kNum) + " value of tag 1" + notWord, std::string(kNum) + " no instance, report dropped"}, 40, 0, 0},
      {"no instance", 50, {{17, "7"}}, {std::string(kNum) + " no instance, report dropped"}, 40, 0, 0},
      {"no count", 50, {{1, "1"}, {19, "99"}}, {std::string(kNum) + " no count, report dropped for 1"}, 40, 0, 0},
      {"a later word wins over a string", 50, {{1, "1"}, {17, "\"x\""}, {17, "41"}},
       {std::string(kNum) + " value of tag 17" + notWord}, 41, 0, 0},
      {"times without instance", 51, {{71, "100"}, {72, "200"}}, {std::string(kRux) + " no instance, report dropped"},
       40, 0, 0},
      {"time as a string", 51, {{1, "3"}, {71, "\"100\""}, {72, "200"}},
       {std::string(kRux) + " value of tag 71" + notWord}, 40, 0, 200},
      {"instance as a string, times", 51, {{1, "\"3\""}, {71, "100"}},
       {std::string(kRux) + " value of tag 1" + notWord, std::string(kRux) + " no instance, report dropped"}, 40, 0, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    world.status->instanceStatusDel(0);
    world.status->instanceStatusIs(1)->numLsaIs(40);
    world.status->instanceStatusDel(3);
    auto st = world.status->instanceStatusIs(3);
    traces.clear();
    EXPECT_TRUE(message(c.message, c.values));
    EXPECT_EQ(texts(0), c.level0);
    EXPECT_EQ(world.status->instanceStatus(1)->numLsa(), c.count1);
    EXPECT_EQ(st->ruxMonoTime(), c.mono3);
    EXPECT_EQ(st->ruxGraceTime(), c.grace3);
    EXPECT_FALSE(world.status->instanceStatus(0));
  }
}

// A kind the engine interface does not know is neither read nor printed as
// a word: its value may be shorter than one.
TEST_F(EngineCallbackTest, AValueOfAnUnknownKindIsNotRead) {
  std::unique_ptr<char[]> one(new char[1]{'x'});
  U32 instance = 1;
  std::vector<unsigned char> buf(sizeof(vum_value_tag_array_t) + 3 * sizeof(vum_value_tag_t));
  auto* list = reinterpret_cast<vum_value_tag_array_t*>(buf.data());
  list->count = 3;
  list->entries[0] = vum_value_tag_t{1, vumValueKindWord, &instance};
  list->entries[1] = vum_value_tag_t{17, 7, one.get()};
  list->entries[2] = vum_value_tag_t{5, 7, one.get()};
  world.status->instanceStatusIs(1)->numLsaIs(40);
  traces.clear();
  EXPECT_EQ(Korvel::ospf_vr_numlsa_notifiee(list), 0);
  EXPECT_EQ(texts(0), (std::vector<std::string>{std::string(kNum) + " value of tag 17 is not a 32-bit word, entry skipped",
                                                "unknown attribute for value={1=1 17=kind(7) 5=kind(7)} ",
                                                std::string(kNum) + " no count, report dropped for 1"}));
  EXPECT_EQ(world.status->instanceStatus(1)->numLsa(), 40u);
}

TEST_F(EngineCallbackTest, GracefulRestartReportTracesEachValue) {
  world.status->instanceStatusIs(3);
  traces.clear();
  message(51, {{1, "3"}, {71, "100"}, {72, "200"}, {73, "0"}});
  EXPECT_EQ(texts(8), (std::vector<std::string>{
                          kRux, std::string(kRux) + " instance: 3", std::string(kRux) + " monoTime: 100",
                          std::string(kRux) + " graceTime: 200", std::string(kRux) + " shutdown: 0"}));
  EXPECT_EQ(world.status->instanceStatus(3)->ruxMonoTime(), 100u);
}

// Instance 1 has a status entry and a max-LSA state machine from the start-up.
TEST_F(EngineCallbackTest, LsaCountWritesADifferentCountAndRerunsTheDecisionOnAnEqualOne) {
  std::string const decision = "void Korvel::OspfMaxLsaSm::handleNumLsa() for 1";
  auto entry = world.status->instanceStatus(1);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(root->ospfMaxLsaSmCreator()->maxLsaSm(1));
  traces.clear();  // the start-up's own decision
  message(50, {{1, "1"}, {17, "40"}, {19, "99"}});
  EXPECT_EQ(entry->numLsa(), 40u);
  EXPECT_EQ(count(decision), 1);  // through the entry's change
  EXPECT_EQ(count(std::string(kNum) + " instance: 1"), 1);
  EXPECT_EQ(count(std::string(kNum) + " nlsas: 40"), 1);
  U32 changes = entry->changeCount();
  message(50, {{1, "1"}, {17, "40"}});
  EXPECT_EQ(entry->changeCount(), changes);  // nothing written
  EXPECT_EQ(count(decision), 2);             // called directly
  Rib::Engine::instance().recordLsa(1, 41);
  EXPECT_EQ(entry->numLsa(), 41u);
  EXPECT_EQ(count(decision), 3);
  for (auto const& t : texts(0)) EXPECT_EQ(t.find("unknown attribute"), std::string::npos) << t;  // tag 19
}

TEST_F(EngineCallbackTest, LsaCountForAnUnknownInstanceCreatesItsEntry) {
  message(50, {{1, "9"}, {17, "12"}});
  ASSERT_TRUE(world.status->instanceStatus(9));
  EXPECT_EQ(world.status->instanceStatus(9)->numLsa(), 12u);
}

// Reports that find nothing to deliver to are traced at level 0 and dropped;
// an LSA count without a tracker is still stored.
TEST_F(EngineCallbackTest, ReportsWithoutTheirTargetAreTracedAndDropped) {
  struct Case {
    char const* what;
    std::function<void(Korvel::Root&)> prepare;
    std::function<void()> report;
    std::string level0;
    U32 storedCount;  // numLsa of instance 5 afterwards (0: no entry)
  };
  auto lsa = [] { Rib::Engine::instance().message(50, {{1, "5"}, {17, "7"}}); };
  auto rux = [] { Rib::Engine::instance().message(51, {{1, "5"}, {71, "1"}, {73, "1"}}); };
  std::vector<Case> cases = {
      {"no notification object", [](Korvel::Root& r) { r.ospfNotifieeDel(); }, lsa,
       std::string(kNum) + " no notification object, report dropped for 5", 0},
      {"no notification object, record", [](Korvel::Root& r) { r.ospfNotifieeDel(); },
       [] { Rib::Engine::instance().recordRux(5, 1, 2, false); },
       "void Korvel::korvel_notify_rux_times(u_int, U32, U32, bool) no notification object, report dropped for 5",
       0},
      {"no root", [](Korvel::Root&) { Korvel::ospfRoot = nullptr; }, lsa,
       "void Korvel::OspfNotifiee::doNotifyAdjacencyMaxLsa(U32, U32) no root, report dropped for 5", 0},
      {"no status", [](Korvel::Root& r) { r.statusIs(nullptr); }, lsa,
       "void Korvel::OspfNotifiee::doNotifyAdjacencyMaxLsa(U32, U32) no status, report dropped for 5", 0},
      {"no shutdown", [](Korvel::Root& r) { r.shutdownIs(nullptr); }, rux,
       "void Korvel::OspfNotifiee::doNotifyRuxTimes(U32, U32, U32, bool) no shutdown, report dropped for 5", 0},
      {"no tracker", [](Korvel::Root& r) { r.ospfMaxLsaSmCreatorDel(); }, lsa,
       "void Korvel::OspfNotifiee::doNotifyAdjacencyMaxLsa(U32, U32) no ospfMaxLsaSmCreator for 5", 7},
      {"null value list", [](Korvel::Root&) {},
       [] { Korvel::ospf_vr_numlsa_notifiee(nullptr); }, std::string(kNum) + " no value list, report dropped", 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a mounted root with a notification object.
    Korvel::ospfRoot = nullptr;
    root = Korvel::rootFactory(Zel::Name("root"));
    world.status->instanceStatusDelAll();
    world.mountAll(*root);
    root->ospfNotifieeIs();
    c.prepare(*root);
    traces.clear();
    c.report();
    EXPECT_EQ(texts(0), std::vector<std::string>{c.level0});
    auto e = world.status->instanceStatus(5);
    EXPECT_EQ(e ? e->numLsa() : 0u, c.storedCount);
  }
}

}  // namespace
