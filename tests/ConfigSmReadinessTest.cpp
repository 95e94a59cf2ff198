// The per-VRF readiness handshake and the readiness mirrors.
#include "ConfigSmWorld.h"
#include "zel/Exception.h"

namespace korveltest {
namespace {

// Expected traces are built by appending to these two prefixes. Some messages begin with a space
// and others follow the closing parenthesis directly, so the spacing in each expectation is
// deliberate.
char const* const kTest = "bool Korvel::OspfConfigSm::isRibReadyInitialized(Zel::Name)";
char const* const kAction = "void Korvel::OspfConfigSm::doSetOspfConfigRibReady(Zel::Name)";

// Records every write that changes the readiness record, in order.
class RecordWatch : public TriskReady::RouteConfig::NotifieeConst {
 public:
  // Recording starts at construction and reports no initial state: the list stays empty until a
  // flag next changes.
  explicit RecordWatch(Zel::Ptr<TriskReady::RouteConfig> const& r) {
    notifierIs(r);
    isRegisteredNotifieeIs(true);
  }
  void onConfigured() override { writes.push_back(std::string("configured=") + (notifier()->configured() ? "1" : "0")); }
  void onConfigPending() override {
    writes.push_back(std::string("configPending=") + (notifier()->configPending() ? "1" : "0"));
  }
  // A write of the value already held leaves no entry here. Two evaluations that both write false
  // therefore show up once, which is why some tests count traces as well as writes.
  std::vector<std::string> writes;
};

class ConfigSmReadinessTest : public ConfigSmWorld {
 protected:
  // A record that holds true in both flags, so that writing false shows.
  Zel::Ptr<RecordWatch> watch(std::string const& vrf) {
    // Both flags are raised before the watch is attached, so these two writes are not in its list.
    auto r = record(vrf);
    r->configuredIs(true);
    r->configPendingIs(true);
    return new RecordWatch(r);
  }
};

TEST_F(ConfigSmReadinessTest, AVrfWithoutInstanceIsAnsweredWhenItsConfigurationBecomesInitialized) {
  readyStatus("red");
  // With the configuration not yet initialized, the evaluations at start-up fail and leave the
  // record untouched, so the watch can be attached after build().
  auto vc = readyConfig("red", false);
  build();
  auto w = watch("red");
  EXPECT_TRUE(traced(std::string(kTest) + "ribReadyVrfConfigDir()->vrfConfig()->initialized false for vrf red", 8));
  traces.clear();
  vc->initializedIs(true);
  // The passing evaluation finds no instance for red, so the state machine answers for the VRF
  // itself, writing configured before configPending.
  EXPECT_EQ(w->writes, (std::vector<std::string>{"configured=0", "configPending=0"}));
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::ZelRibReadyVrfConfig::handleInitialized() Vrf red",
                             std::string(kAction) + "red", std::string(kTest) + "RibReady initialized for vrf red",
                             std::string(kAction) + " Instance not found for vrf red",
                             std::string(kAction) + "RibReady Configured set to False for vrf red",
                             std::string(kAction) + "RibReady ConfigPending set to False for vrf red"}));
  // Turning it off again evaluates, fails and withdraws nothing.
  record("red")->configuredIs(true);
  // Raising the flag by hand was itself recorded as configured=1, so the list is emptied before
  // the step under test.
  w->writes.clear();
  vc->initializedIs(false);
  EXPECT_TRUE(w->writes.empty());
  EXPECT_TRUE(record("red")->configured());
}

TEST_F(ConfigSmReadinessTest, AVrfInBothDirectoriesIsEvaluatedTwiceAtStartUp) {
  readyStatus("red");
  readyConfig("red");
  readyConfig("blue");  // only in the configuration directory
  // The watch must be in place before build(), because the start-up sweeps already write the
  // record.
  auto w = watch("red");
  build();
  // The sweep of either directory evaluates red, giving two traces per flag below. Only the first
  // evaluation changes true to false, so the second adds nothing to the list.
  EXPECT_EQ(w->writes, (std::vector<std::string>{"configured=0", "configPending=0"}));
  EXPECT_EQ(traceCount(std::string(kAction) + "RibReady Configured set to False for vrf red"), 2);
  EXPECT_EQ(traceCount(std::string(kAction) + "RibReady ConfigPending set to False for vrf red"), 2);
  // Blue is reached by the configuration sweep alone, and that one evaluation fails because it has
  // no status entity.
  EXPECT_EQ(traceCount(std::string(kAction) + "blue"), 1);
  EXPECT_TRUE(traced(std::string(kTest) + "zelRibReadyVrfStatus not available for vrf blue"));
}

TEST_F(ConfigSmReadinessTest, EachFailedConditionIsTracedAndWritesNothing) {
  // The first four rows break one condition each and the last breaks none. Where status or config
  // is false, the flag belonging to it is unused because no entity is made to carry it.
  struct Case {
    bool status, grestartReady, config, initialized;
    std::string trace;
  };
  std::vector<Case> cases{
      {false, true, true, true, "zelRibReadyVrfStatus not available for vrf red"},
      {true, false, true, true, "ribReadyVrfStatus()->grestartReady false for vrf red"},
      {true, true, false, true, "ribReadyVrfConfigDir()->vrfConfig not available for vrf red"},
      {true, true, true, false, "ribReadyVrfConfigDir()->vrfConfig()->initialized false for vrf red"},
      {true, true, true, true, "RibReady initialized for vrf red"},
  };
  for (auto const& c : cases) {
    // Both directories are emptied so that a row never sees entities from the row before.
    rsd->entityRefDelAll();
    rrc->vrfConfigDelAll();
    if (c.status) readyStatus("red", c.grestartReady);
    if (c.config) readyConfig("red", c.initialized);
    build();
    // Start-up evaluates red too, so its traces are dropped; otherwise the count of one below
    // would not hold.
    traces.clear();
    // The expected result is read off the trace text: only the row ending in the initialized
    // message may return true.
    EXPECT_EQ(sm->isRibReadyInitialized(Zel::Name("red")), c.trace == "RibReady initialized for vrf red") << c.trace;
    EXPECT_TRUE(traced(kTest + c.trace, 8)) << c.trace;
    EXPECT_EQ(traces.size(), 1u) << c.trace;
  }
}

TEST_F(ConfigSmReadinessTest, AnOverLongVrfNameIsRefusedBeforeAnyLookup) {
  build();
  // One hundred bytes is the longest name accepted. It gets through to the lookups and fails there
  // for want of entities, whereas 101 bytes raises the exception.
  EXPECT_FALSE(sm->isRibReadyInitialized(Zel::Name(std::string(100, 'v'))));
  traces.clear();
  try {
    sm->doSetOspfConfigRibReady(Zel::Name(std::string(101, 'v')));
    ADD_FAILURE() << "no exception";
  } catch (Zel::RangeException const& e) {
    EXPECT_STREQ(e.what(), "VrfName::bytes > 100 not allowed");
  }
  ASSERT_EQ(traces.size(), 1u);  // the action's entry trace only
  EXPECT_EQ(traces[0].text, kAction + std::string(101, 'v'));
}

TEST_F(ConfigSmReadinessTest, AVrfWhoseInstanceIsNotReachableIsLeftForItsInstance) {
  // Red has an instance but no relay, so the instance has no reactor. The readiness test passes,
  // yet the action neither hands the VRF over nor writes the record on the instance's behalf.
  instance(2, "red");
  readyStatus("red");
  readyConfig("red");
  auto w = watch("red");
  build();
  EXPECT_TRUE(traced(std::string(kAction) + " Instance 2 exists for vrf red"));
  EXPECT_TRUE(traced(std::string(kAction) + " Zel Instance 2 does not exist for vrf red"));
  EXPECT_TRUE(w->writes.empty());
}

TEST_F(ConfigSmReadinessTest, AVrfWithAReachableInstanceIsHandedToThatInstance) {
  instance(1, "default");
  readyStatus("default");
  readyConfig("default");
  auto w = watch("default");
  build();
  // Default is in both directories, so the start-up sweeps find its instance twice.
  EXPECT_EQ(traceCount(std::string(kAction) + " Instance 1 exists for vrf default"), 2);
  EXPECT_FALSE(traced(std::string(kAction) + " Zel Instance 1 does not exist for vrf default"));
  // The record is the instance's to write: its enable decision (the instance
  // is not enabled), configured first; the core itself wrote nothing.
  EXPECT_EQ(w->writes, (std::vector<std::string>{"configured=0", "configPending=0"}));
  // Removing the instance writes nothing; the next passing evaluation answers
  // for the VRF itself.
  auto r = record("default");
  // The flags are raised again so that a false written by the deletion would be seen, and the list
  // is then cleared of these two writes.
  r->configuredIs(true);
  r->configPendingIs(true);
  w->writes.clear();
  config->instanceConfigDel(1);
  EXPECT_TRUE(w->writes.empty());
  // The directory holds entities of a general type, so the entry is cast back to a VRF status
  // before its flag can be set.
  auto st = Zel::ptrCast<TriskReady::VrfStatus>(rsd->entityRef(Zel::Name("default")));
  // Changing this flag triggers a fresh evaluation. With the instance gone, the lookup by VRF
  // finds nothing and the state machine writes both flags itself.
  st->grestartInitIs(true);
  EXPECT_EQ(w->writes, (std::vector<std::string>{"configured=0", "configPending=0"}));
}

TEST_F(ConfigSmReadinessTest, TheConfigurationDirectoryEvaluatesBeforeItFollowsAndReplacementsEvaluateTwice) {
  readyStatus("red");
  build();
  traces.clear();
  readyConfig("red");
  EXPECT_NE(sm->ribReadyVrfConfig(Zel::Name("red")), nullptr);
  EXPECT_EQ(traceCount(std::string(kAction) + "red"), 1);  // the new member evaluates nothing
  traces.clear();
  readyConfig("red");  // another entity under the same name
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::handleRibReadyVrfConfig(Zel::Name)red",
                             "void Korvel::OspfConfigSm::ZelRibReadyVrfConfig::handleInitialized() Vrf red"}));
  // One evaluation comes from the directory's handler and one from the existing mirror member when
  // it is re-pointed to the new entity. A first arrival has no member to re-point, hence the
  // single evaluation above.
  EXPECT_EQ(traceCount(std::string(kAction) + "red"), 2);
  traces.clear();
  // This is the entity the mirror already holds, so the mutator returns without evaluating
  // anything.
  sm->ribReadyVrfConfigIs(rrc->vrfConfig(Zel::Name("red")));
  EXPECT_TRUE(traces.empty());
  rrc->vrfConfigDel(Zel::Name("red"));
  EXPECT_TRUE(traced(std::string(kTest) + "ribReadyVrfConfigDir()->vrfConfig not available for vrf red"));
  EXPECT_EQ(sm->ribReadyVrfConfig(Zel::Name("red")), nullptr);
}

TEST_F(ConfigSmReadinessTest, AStatusEntityLeavingTheDirectoryLeavesTheMirrorBeforeItIsEvaluated) {
  readyStatus("red");
  readyConfig("red");
  build();
  traces.clear();
  rsd->entityRefDel(Zel::Name("red"));
  EXPECT_EQ(sm->ribReadyVrfStatus(Zel::Name("red")), nullptr);
  // The order shows in the reason given: the readiness test reports the status as missing from the
  // mirror, so the member was gone before the evaluation ran.
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::handleRibReadyVrfStatus(Zel::Name)red",
                             std::string(kTest) + "zelRibReadyVrfStatus not available for vrf red"}));
}

TEST_F(ConfigSmReadinessTest, ReBindingTheStatusDirectoryEvaluatesItsNamesAndKeepsTheOldMembers) {
  readyStatus("red");
  readyConfig("red");
  readyConfig("blue");
  build();
  traces.clear();
  auto other = Zel::Dir::DirIs("other");
  auto blue = TriskReady::VrfStatus::VrfStatusIs(Zel::Name("blue"));
  blue->grestartReadyIs(true);
  other->entityRefIs(Zel::Name("blue"), blue);
  // Blue is ready in both directories, but the readiness test consults the mirror rather than the
  // directory. The sweep therefore names blue and still fails it.
  sm->ribReadyVrfStatusDirIs(other);
  EXPECT_EQ(sm->ribReadyVrfStatusDir(), other);
  EXPECT_TRUE(tracedInOrder({"void Korvel::OspfConfigSm::handleRibReadyVrfStatus()",
                             "void Korvel::OspfConfigSm::handleRibReadyVrfStatus(Zel::Name)blue"}));
  EXPECT_FALSE(traced("void Korvel::OspfConfigSm::handleRibReadyVrfStatus(Zel::Name)red"));
  // The mirror was not re-synchronised: blue has no member yet, red keeps its own.
  EXPECT_TRUE(traced(std::string(kTest) + "zelRibReadyVrfStatus not available for vrf blue"));
  EXPECT_NE(sm->ribReadyVrfStatus(Zel::Name("red")), nullptr);
  EXPECT_EQ(sm->ribReadyVrfStatus(Zel::Name("blue")), nullptr);
  // Later entries of the new directory reach the mirror.
  auto green = TriskReady::VrfStatus::VrfStatusIs(Zel::Name("green"));
  other->entityRefIs(Zel::Name("green"), green);
  // Green arrives by notification from the new directory, which proves the state machine follows
  // it even though entries present at the re-binding were not mirrored.
  EXPECT_EQ(sm->ribReadyVrfStatus(Zel::Name("green")), green);
}

TEST_F(ConfigSmReadinessTest, GracefulRestartInitInEitherDirectionEvaluatesTheVrf) {
  auto st = readyStatus("red");
  readyConfig("red");
  build();
  traces.clear();
  st->grestartInitIs(true);
  st->grestartInitIs(false);
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::ZelRibReadyVrfStatus::handleGrestartInit() Vrf red"), 2);
  EXPECT_EQ(traceCount(std::string(kAction) + "red"), 2);
}

TEST_F(ConfigSmReadinessTest, EmptyDirectoriesEvaluateNothingAtStartUp) {
  build();
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::handleRibReadyVrfConfig()"));
  EXPECT_TRUE(traced("void Korvel::OspfConfigSm::handleRibReadyVrfStatus()"));
  // Both sweeps run and trace their entry, but with no names to visit the action must not appear
  // in any trace.
  for (auto const& t : traces) EXPECT_EQ(t.text.find(kAction), std::string::npos) << t.text;
}

}  // namespace
}  // namespace korveltest
