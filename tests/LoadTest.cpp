// What the library provides from load on: trace facility, trace tables, log
// catalog, type registry entries and the type-name section.
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include "RootWorld.h"
#include "maxlsa/OspfClearSm.h"
#include "base/LogCatalog.h"
#include "base/TraceTables.h"

using korveltest::RootFixture;

namespace {

// The tests take the root, the world, the trace facility and the captured records from
// RootFixture. They compare what the library registered with literal expectations, reached through
// log and type lookups by name, through the exported tables, or by reading the library file from
// disk. A renamed, reordered or added entry therefore needs the matching literal changed here.
class LoadTest : public RootFixture {};

// Counts the runs of buildText(), so a test can see whether a trace argument was evaluated. It is
// shared by the whole file and has to be zeroed before use.
int built = 0;
int buildText() { return ++built; }

TEST_F(LoadTest, TraceTextIsBuiltOnlyWhenTheLevelIsOnOrCoverageAsks) {
  facility()->allLevelsIs(false);
  built = 0;
  // The text expression must stay unevaluated while level 8 is off; if the macro built it first
  // and checked the level afterwards, built would be 1 below.
  KORVEL_TRACE(8, "x" << buildText());
  root->handleInitialized();
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(traces.empty());

  std::ostringstream coverage;
  // A coverage stream makes trace points record even with their levels off. Such a record carries
  // enabled == false, which tells it apart from one that a level let through.
  Zel::coverageStream_ = &coverage;
  root->handleInitialized();
  ASSERT_FALSE(traces.empty());
  // The reference points into traces, so it can be used only until traces is cleared further down.
  Zel::TraceRecord const& r = traces.front();
  EXPECT_EQ(r.text, "void Korvel::Root::handleInitialized()");
  EXPECT_EQ(r.level, 8);
  EXPECT_FALSE(r.enabled);
  EXPECT_EQ(r.file, "Korvel");
  EXPECT_EQ(r.function, "handleInitialized");
  EXPECT_GT(r.line, 0);

  // Without the stream the levels alone decide again, so the single record expected below comes
  // from level 0.
  Zel::coverageStream_ = nullptr;
  facility()->isOnIs(true);
  facility()->levelIs(0, true);
  traces.clear();
  root->handleInitialized();
  ASSERT_EQ(traces.size(), 1u);  // level 8 off, level 0 on
  EXPECT_TRUE(traces[0].enabled);
  // Both calls must return one and the same object, not a new handle each time.
  EXPECT_EQ(&Korvel::_defaultTraceHandle(), &Korvel::_defaultTraceHandle());
}

TEST_F(LoadTest, TraceTablesHoldTheirRowsAndAnEmptyLastRow) {
  std::vector<std::string> rows;
  // The range-for visits the whole array, including the closing row with an empty name and number
  // 0. That row shows up as "=0" and is part of the expected list.
  for (auto const& e : Korvel::traceFacilityTable) rows.push_back(e.name.stringValue() + "=" + std::to_string(e.number));
  EXPECT_EQ(rows, (std::vector<std::string>{"State=22", "DrElect=23", "Db=24", "Spf=25", "Flood=26", "Debug=27",
                                            "=0"}));
  rows.clear();
  // Rows here carry two numbers, so Hello with 17 and 12 becomes "Hello=17,12" and the closing row
  // becomes "=0,0".
  for (auto const& e : Korvel::pktTraceFacilityTable)
    rows.push_back(e.name.stringValue() + "=" + std::to_string(e.first) + "," + std::to_string(e.second));
  EXPECT_EQ(rows, (std::vector<std::string>{"Hello=17,12", "Dd=18,13", "Lsr=19,14", "Lsu=20,15", "Lsa=21,16",
                                            "=0,0"}));
}

TEST_F(LoadTest, LogCatalogTextsAreExact) {
  // Shared by the four rows that report the count nearing or reaching the limit.
  std::string const raise =
      "Identify the system that is advertising excessive LSAs or raise this system's max-lsa configuration.";
  struct Row {
    char const* name;
    int severity;
    std::string format, explanation, action;
  };
  // Texts are compared character by character, spacing included: some sentences are separated by
  // two spaces and others by one, and the OSPF_MAXLSALIMIT_WARNING format ends in a comma and a
  // space.
  std::vector<Row> rows = {
      {"OSPF_MAXLSAWARNING", 4, "Current LSA count %d is approaching configured limit %d in OSPF instance %d",
       "The number of LSAs in the OSPF routing system is approaching the configured limit.  If it reaches the "
       "limit, the OSPF instance will shut down.  Identify the system that is advertising excessive LSAs.",
       raise},
      {"OSPF_MAXLSALIMIT", 3,
       "The max-lsa limit of %d has been reached for OSPF instance %d, shutting down for %d minutes (%d of %d)",
       "The number of LSAs in the OSPF routing system has reached the configured limit, and the instance has been "
       "shut down.  It will be re-enabled after the configured time, in the hopes that the LSA flood is over.",
       raise},
      {"OSPF_MAXLSALIMIT_WARNING", 3, "The max-lsa limit of %d has been reached for OSPF instance %d, ",
       "The number of LSAs in the OSPF routing system has reached the configured limit.", raise},
      {"OSPF_MAXLSASHUTDOWN", 3,
       "The max-lsa limit of %d has been reached for OSPF instance %d %d times, shutting down until reconfigured",
       "The number of LSAs in the OSPF routing system has reached the configured limit too many times.  OSPF has "
       "been shut down until it is manually shut down and re-enabled.",
       raise},
      {"OSPF_MAXLSARECOVER", 3,
       "OSPF instance %d has been re-enabled after it was shut down due to reaching the max-lsa limit",
       "The instance is being re-enabled after the max-lsa ignore time.",
       "No action is required.  The system is once again operating normally."},
      {"OSPF_ADJACENCY_ESTABLISHED", 4, "NGB %a, interface %a adjacency established.",
       "The switch has finished the OSPF handshaking process with a neighboring switch and now sees it as "
       "adjacent.",
       Zel::NoActionRequired},
      {"OSPF_ADJACENCY_TEARDOWN", 4, "NGB %a, interface %a adjacency dropped: %s, state was: %s.",
       "The switch has removed a neighbor's adjacent status for the given reason. There are many possible causes, "
       "including invalid data received from a neighbor, a change in which neighbors are eligible for adjacency, "
       "or OSPF being explicitly disabled on the switch or its neighbors.",
       "Depending on the reason and other network conditions, this may or may not require action."},
      {"OSPF_STATE_CHANGE", 4, "NGB %a change from <%s> to <%s>", "A neighbor's OSPF state has changed.",
       "Usually, no action is required. This information can be useful for troubleshooting OSPF if the switch is "
       "not properly maintaining adjacency with one or more neighbors."},
  };
  for (auto const& r : rows) {
    SCOPED_TRACE(r.name);
    Zel::LogHandle* h = Zel::logHandle(r.name);
    // A missing handle ends the whole test here, because the checks below dereference it; later
    // rows are then not looked at.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->severity(), r.severity);
    EXPECT_EQ(h->format(), r.format);
    EXPECT_EQ(h->explanation(), r.explanation);
    EXPECT_EQ(h->action(), r.action);
    // The rate settings and the flag are the same for every row, so they are not columns of the
    // table.
    EXPECT_EQ(h->minInterval(), 0.0);
    EXPECT_EQ(h->burst(), 1.0);
    EXPECT_EQ(h->flag(), 0);
  }
  // The exported variable and the lookup by name must lead to the same object, not to two equal
  // ones.
  EXPECT_EQ(&Korvel::OSPF_MAXLSAWARNING, Zel::logHandle("OSPF_MAXLSAWARNING"));
}

TEST_F(LoadTest, RootTypeMountsInputsAndInvokesOperationsByName) {
  Zel::TypeInfo const* t = Zel::typeLookup("Korvel::Root");
  ASSERT_NE(t, nullptr);
  // Checked before the loop indexes the vector. Ids start at 1 and positions at 0, so id 23 is
  // read from attrs[22].
  ASSERT_GE(t->attrs.size(), 23u);
  for (Zel::AttributeId id = 1; id <= 23; ++id) {
    EXPECT_EQ(t->attrs[id - 1].id, id);
    EXPECT_EQ(t->attrs[id - 1].name, root->attributeString(id));
  }
  EXPECT_EQ(t->attr("handleClearSm")->kind, Zel::AttrKind::Op);
  // An empty setRef means the attribute cannot be assigned through the type entry.
  EXPECT_FALSE(t->attr("ospfConfigSm")->setRef);

  Zel::Ptr<Zel::PtrInterface> made = t->create("r2", "");
  // create() returns only the base interface, so the type is confirmed before the static_cast
  // relies on it.
  ASSERT_TRUE(Zel::ptrCast<Korvel::Root>(made));
  Korvel::Root& r = static_cast<Korvel::Root&>(*made);
  t->attr("status")->setRef(r, world.status);
  EXPECT_EQ(r.status(), world.status);
  EXPECT_EQ(t->attr("status")->getRef(r), world.status);
  // setRef accepts any entity pointer at compile time, so a mismatch shows only at run time: a
  // config offered as status throws. Null is accepted and clears the attribute.
  EXPECT_THROW(t->attr("status")->setRef(r, world.config), Zel::ParseError);
  t->attr("status")->setRef(r, nullptr);
  EXPECT_FALSE(r.status());

  t->attr("ospfNotifieeIs")->invoke(r, {});
  EXPECT_TRUE(r.ospfNotifiee());
  // Invoked by name, this makes the second root the global ospfRoot.
  t->attr("handleInitialized")->invoke(r, {});
  EXPECT_EQ(Korvel::ospfRoot.ptr(), &r);
  Zel::OpArg none{"none", nullptr};
  Zel::OpArg req{"@req", Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req"))};
  Zel::OpArg resp{"@resp", Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp"))};
  // Arguments are matched by position: a null first, then the request, then the response. Swapping
  // the last two below puts each entity where the other type is expected, and the call throws.
  t->attr("clearSmIs")->invoke(r, {none, req, resp});
  EXPECT_TRUE(r.clearSm());
  EXPECT_THROW(t->attr("clearSmIs")->invoke(r, {none, resp, req}), Zel::ParseError);
  t->attr("clearSmDel")->invoke(r, {});
  EXPECT_FALSE(r.clearSm());

  // Here the type entry is reached from the object itself instead of by a lookup.
  Zel::TypeInfo const* n = r.ospfNotifiee()->fwkType();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->name, "Korvel::OspfNotifiee");
  EXPECT_EQ(n->attr("doNotifyRuxTimes")->params,
            (std::vector<std::string>{"ospfInstance", "ruxMononTime", "ruxGraceTime", "shutdown"}));
  EXPECT_EQ(n->attr("doNotifyAdjacencyMaxLsa")->params, (std::vector<std::string>{"ospfInstance", "numLsa"}));
  // The reference r must not be used after this release.
  made = nullptr;
}

// The library file lists the type names in its .zel.type section.
TEST_F(LoadTest, LibraryCarriesTheTypeNameSection) {
  // dladdr maps an address to the file it was loaded from, so a function of the library is enough
  // to find the library on disk. It returns 0 on failure.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&Korvel::rootFactory), &info), 0);
  std::ifstream f(info.dli_fname, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), sizeof(Elf64_Ehdr));
  auto const* eh = reinterpret_cast<Elf64_Ehdr const*>(file.data());
  auto const* sh = reinterpret_cast<Elf64_Shdr const*>(file.data() + eh->e_shoff);
  // Section headers store their names as offsets into this string table, whose own header is the
  // one at index e_shstrndx.
  char const* names = file.data() + sh[eh->e_shstrndx].sh_offset;
  std::vector<std::string> types;
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (std::string(names + sh[i].sh_name) != ".zel.type") continue;
    char const* p = file.data() + sh[i].sh_offset;
    // The names lie back to back, each ended by a zero byte, so a step is the length plus one:
    // "Korvel::Root" has 12 characters and moves p by 13. Padding between names would appear as
    // empty strings and fail the comparison.
    for (char const* end = p + sh[i].sh_size; p < end; p += std::string(p).size() + 1) types.push_back(p);
  }
  // The order within the section is compared too, and nested types appear under their full names.
  EXPECT_EQ(types, (std::vector<std::string>{
                       "Korvel::Root", "Korvel::OspfClearSm", "Korvel::OspfNotifiee", "Korvel::OspfConfigSm",
                       "Korvel::OspfMaxLsaSmCreator", "Korvel::OspfMaxLsaSm", "Korvel::OspfConfigSm::ZelLdpIntfConfig",
                       "Korvel::OspfConfigSm::ZelIntfConfig", "Korvel::OspfConfigSm::ZelInstanceConfig"}));
}

}  // namespace
