// The root: start-up, keep rule and replacement, clear bridge, notification
// object, and the notifiee walk.
#include <iterator>
#include <set>
#include "RootWorld.h"
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/StartupInputs.h"
#include "zel/Reflect.h"

using korveltest::RootFixture;
using korveltest::World;

namespace {

class RootTest : public RootFixture {};

TEST_F(RootTest, FreshRootStartUpTracesNotCreatedAndSetsOspfRoot) {
  // Nothing is mounted on the root here, so the readiness check fails: the run still registers the
  // root in ospfRoot, but both state machines stay null.
  root->handleInitialized();
  EXPECT_EQ(Korvel::ospfRoot, root);
  EXPECT_EQ(texts(0), std::vector<std::string>{"Config and MaxLsa state machines not created"});
  EXPECT_EQ(texts(8), std::vector<std::string>{"void Korvel::Root::handleInitialized()"});
  EXPECT_FALSE(root->ospfConfigSm());
  EXPECT_FALSE(root->ospfMaxLsaSmCreator());
}

// Records, at each callback, what the root held at that moment.
struct Watcher : Korvel::Root::Notifiee {
  // One list for all callbacks, so the order across different attributes can be compared as well
  // as the content.
  std::vector<std::string> heard;
  void onRibReadyVrfStatusDir() override {
    // The root is read inside the callback, so the line shows what was already built when this
    // notification was delivered, not what exists once mounting is done.
    heard.push_back(std::string("ribReadyVrfStatusDir sm=") + (notifier()->ospfConfigSm() ? "1" : "0") +
                    " tracker=" + (notifier()->ospfMaxLsaSmCreator() ? "1" : "0"));
  }
  void onOspfConfigSm() override { heard.push_back("ospfConfigSm"); }
  void onOspfMaxLsaSmCreator() override { heard.push_back("ospfMaxLsaSmCreator"); }
  void onConfig() override {
    heard.push_back("config");
    // Thrown on purpose from the first notification heard; the root has to turn it into
    // onNotificationException and carry on. The id passed there is 1, the place of "config" in the
    // attribute table.
    throw std::runtime_error("boom");
  }
  void onNotificationException(Zel::AttributeId id) override { heard.push_back("exception " + std::to_string(id)); }
};

TEST_F(RootTest, LastReadinessInputBuildsBothStateMachinesBeforeNotifieesHear) {
  Zel::Ptr<Watcher> w = new Watcher();
  // The watcher has to be registered before mountAll, because the notifications it checks are sent
  // while the inputs are being mounted.
  w->notifierIs(root);
  w->isRegisteredNotifieeIs(true);
  world.mountAll(*root);
  ASSERT_TRUE(root->ospfConfigSm());
  ASSERT_TRUE(root->ospfMaxLsaSmCreator());
  // A throwing callback is contained and reported with its attribute's id;
  // the later notifications still arrive.
  EXPECT_EQ(w->heard, (std::vector<std::string>{"config", "exception 1", "ospfConfigSm", "ospfMaxLsaSmCreator",
                                                "ribReadyVrfStatusDir sm=1 tracker=1"}));
  // Only the newest line is compared, so whatever the root traced while inputs were still absent
  // does not matter.
  EXPECT_EQ(texts(0).back(), "Created Config and MaxLsa state machines");
  // Undone in the reverse order of the set-up: the watcher stops listening first and then lets go
  // of the root, so it hears nothing of the fixture's teardown.
  w->isRegisteredNotifieeIs(false);
  w->notifierIs(nullptr);
}

TEST_F(RootTest, RerunWithSameInputsKeepsBothStateMachines) {
  world.mountAll(*root);
  // Holding references keeps the old objects alive, so a rebuilt one could not reuse the same
  // address and pass the comparison below by accident.
  auto sm = root->ospfConfigSm();
  auto tracker = root->ospfMaxLsaSmCreator();
  root->handleInitialized();
  EXPECT_EQ(root->ospfConfigSm(), sm);
  EXPECT_EQ(root->ospfMaxLsaSmCreator(), tracker);
  // The trace reports that a run ended with both state machines present, not that it built them:
  // one line comes from mounting and one from the rerun that kept them.
  EXPECT_EQ(count("Created Config and MaxLsa state machines"), 2);
  // Called directly with the same twelve inputs, the setter compares them with those of the
  // current state machine and returns that one instead of building another.
  EXPECT_EQ(root->ospfConfigSmIs({world.status, world.shutdown, world.config, world.ipStatus, world.routingConfig,
                                  world.routingHwStatus, world.routingVrfConfigDir, world.ribReadyVrfConfigDir,
                                  world.ribReadyVrfStatusDir, world.allKernelIntfDir, world.allVrfStatusLocal,
                                  world.allVrfVumStatusLocal}),
            sm);
  // The tracker depends on these three inputs alone, which is why a new routingHwStatus replaces
  // the configuration state machine but not the tracker.
  EXPECT_EQ(root->ospfMaxLsaSmCreatorIs(world.status, world.config, world.allVrfVumStatusLocal), tracker);
}

// A changed input replaces exactly the state machines that depend on it.
TEST_F(RootTest, ChangedInputReplacesTheStateMachinesThatFollowIt) {
  // One row per changed input. Status, config and allVrfVumStatusLocal feed both state machines,
  // routingHwStatus only the first, and ipConfig neither, so its row checks that an unrelated
  // change rebuilds nothing.
  struct Case {
    char const* input;
    std::function<void(Korvel::Root&)> change;
    bool smReplaced, trackerReplaced;
  };
  std::vector<Case> cases = {
      {"routingHwStatus",
       [](Korvel::Root& r) { r.routingHwStatusIs(Routing::Hardware::Status::StatusIs(Zel::Name("hw2"))); }, true,
       false},
      {"config", [](Korvel::Root& r) { r.configIs(Routing::Ospf::Config::ConfigIs(Zel::Name("c2"))); }, true, true},
      {"status", [](Korvel::Root& r) { r.statusIs(Routing::Ospf::Status::StatusIs(Zel::Name("s2"))); }, true, true},
      {"allVrfVumStatusLocal",
       [](Korvel::Root& r) {
         r.allVrfVumStatusLocalIs(Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs(Zel::Name("r2")));
       },
       true, true},
      {"ipConfig", [](Korvel::Root& r) { r.ipConfigIs(Ip::Config::ConfigIs(Zel::Name("ip2"))); }, false, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.input);
    // Each row starts from a new root. The changes only re-point the root and leave the world's
    // own entities alone, so mountAll brings back the original inputs.
    root = Korvel::rootFactory(Zel::Name("root"));
    world.mountAll(*root);
    auto sm = root->ospfConfigSm();
    auto tracker = root->ospfMaxLsaSmCreator();
    c.change(*root);
    // For an input whose setter has already rebuilt, this second run finds matching inputs and
    // keeps the result, so a row gives the same answer either way.
    root->handleInitialized();
    EXPECT_EQ(root->ospfConfigSm() != sm, c.smReplaced);
    EXPECT_EQ(root->ospfMaxLsaSmCreator() != tracker, c.trackerReplaced);
    // A replaced state machine was retired even though this test still holds it.
    if (c.smReplaced) {
      EXPECT_TRUE(sm->zelMarkedForDeletion());
    }
    if (c.trackerReplaced) {
      EXPECT_TRUE(tracker->zelMarkedForDeletion());
    }
  }
}

// The engine ends as a fresh start would leave it, and an old state machine
// that somebody still holds deletes nothing more when it finally goes.
TEST_F(RootTest, ReplacedStateMachineLeavesTheEngineAsItsSuccessorMadeIt) {
  // An enabled instance with an area in a ready default VRF gives the engine some state to hold;
  // without it the comparisons below would match empty lists and prove nothing.
  World::instance(*world.config, 1)->enableIs(true);
  world.config->instanceConfig(1)->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
  world.ribReadyVrfConfigDir->vrfConfigIs(Zel::Name("default"))->initializedIs(true);
  world.mountAll(*root);
  std::vector<std::string> const fresh = Rib::Engine::instance().stateLines();
  ASSERT_FALSE(fresh.empty());
  // Kept so that the old state machine is destroyed at a chosen point below, after its successor
  // has set up the engine, and not during the replacement.
  Zel::Ptr<Korvel::OspfConfigSm> old = root->ospfConfigSm();
  // A new hardware status does not replace the tracker, so this is the one still in use; dropping
  // the reference below must leave its status entry in place.
  Zel::Ptr<Korvel::OspfMaxLsaSmCreator> oldTracker = root->ospfMaxLsaSmCreator();
  auto hw2 = Routing::Hardware::Status::StatusIs(Zel::Name("hw2"));
  // The setter alone is enough here: the replacement is checked straight after it, with no
  // handleInitialized call in between.
  root->routingHwStatusIs(hw2);
  ASSERT_NE(root->ospfConfigSm(), old);
  EXPECT_EQ(Rib::Engine::instance().stateLines(), fresh);
  size_t journalled = journal().size();
  old = nullptr;
  oldTracker = nullptr;
  // The journal is compared as well as the state, because a delete followed by a matching add
  // would leave the state equal and still have disturbed the engine.
  EXPECT_EQ(journal().size(), journalled);
  EXPECT_EQ(Rib::Engine::instance().stateLines(), fresh);
  EXPECT_TRUE(world.status->instanceStatus(1));
}

TEST_F(RootTest, MissingInputOnRerunKeepsBothStateMachines) {
  world.mountAll(*root);
  auto sm = root->ospfConfigSm();
  auto tracker = root->ospfMaxLsaSmCreator();
  // Losing an input does not tear anything down. The rerun reports that it created nothing, and
  // the state machines built from the earlier inputs stay in place.
  root->statusIs(nullptr);
  root->handleInitialized();
  EXPECT_EQ(texts(0).back(), "Config and MaxLsa state machines not created");
  EXPECT_EQ(root->ospfConfigSm(), sm);
  EXPECT_EQ(root->ospfMaxLsaSmCreator(), tracker);
}

TEST_F(RootTest, LdpCollectionReachesTheStateMachineOnTheNextStartUp) {
  world.mountAll(*root);
  auto ldp = Ldp::LdpConfigColl::LdpConfigCollIs(Zel::Name("ldp"));
  root->ldpConfigCollIs(ldp);
  // The setter only stores the collection in the root; the running state machine receives it in
  // the next handleInitialized, which traces the hand-over once.
  EXPECT_FALSE(root->ospfConfigSm()->ldpConfigColl());
  root->handleInitialized();
  EXPECT_EQ(root->ospfConfigSm()->ldpConfigColl(), ldp);
  EXPECT_EQ(count("void Korvel::Root::handleInitialized() set ospfConfigSm ldpConfigColl"), 1);
}

// The old tracker's status entries go before the new tracker makes its own:
// an instance kept across the replacement still has its entry afterwards.
struct StatusLog : Routing::Ospf::Status::NotifieeConst {
  std::vector<std::string>* log;
  std::string tag;
  void onInstanceStatus(U32 id) override {
    // The same callback serves additions and deletions, so the two are told apart by looking the
    // entry up: present means it was added, absent means it was deleted.
    log->push_back(tag + (notifier()->instanceStatus(id) ? " add " : " del ") + std::to_string(id));
  }
};

TEST_F(RootTest, ReplacedTrackerRetiresBeforeItsSuccessorIsBuilt) {
  World::instance(*world.config, 1);
  std::vector<std::string> log;
  Zel::Ptr<StatusLog> watch = new StatusLog();
  watch->log = &log;
  watch->tag = "s1";
  watch->notifierIs(world.status);
  watch->isRegisteredNotifieeIs(true);
  world.mountAll(*root);
  EXPECT_EQ(log, std::vector<std::string>{"s1 add 1"});

  // Same status entity, new configuration with the same instance.
  auto config2 = Routing::Ospf::Config::ConfigIs(Zel::Name("c2"));
  World::instance(*config2, 1);
  auto held = root->ospfMaxLsaSmCreator();  // an outside reference must not delay the retirement
  root->configIs(config2);
  root->handleInitialized();
  // The delete has to fall between the two adds. Both trackers use the same status entity and the
  // same id, so a successor built first would lose its entry when the old tracker retired.
  EXPECT_EQ(log, (std::vector<std::string>{"s1 add 1", "s1 del 1", "s1 add 1"}));
  ASSERT_TRUE(world.status->instanceStatus(1));
  auto sm = root->ospfMaxLsaSmCreator()->maxLsaSm(1);
  ASSERT_TRUE(sm);
  // An initialized state machine is one that holds a status entry, so this shows that the new one
  // attached to the new entry.
  EXPECT_TRUE(sm->initialized());
  // Releasing a tracker removes the entries of its instances, but this one already did so when it
  // was retired; a second removal now would take the successor's entry.
  held = nullptr;
  EXPECT_TRUE(world.status->instanceStatus(1));

  // A new status entity: the old one loses its entry before the new one gains it.
  auto status2 = Routing::Ospf::Status::StatusIs(Zel::Name("s2"));
  Zel::Ptr<StatusLog> watch2 = new StatusLog();
  // Both watchers write to one list, which makes the order between the two status entities
  // visible.
  watch2->log = &log;
  watch2->tag = "s2";
  watch2->notifierIs(status2);
  watch2->isRegisteredNotifieeIs(true);
  log.clear();
  root->statusIs(status2);
  root->handleInitialized();
  EXPECT_EQ(log, (std::vector<std::string>{"s1 del 1", "s2 add 1"}));
  // The watchers point at the local log, while the world and the root outlive the test body, so
  // both stop listening before the log goes away.
  watch->isRegisteredNotifieeIs(false);
  watch2->isRegisteredNotifieeIs(false);
}

TEST_F(RootTest, ReleasingTheRootTearsDownInOrder) {
  World::instance(*world.config, 1);
  world.mountAll(*root);
  root->ospfNotifieeIs();
  root->clearRequestNodeIs(Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req")));
  root->clearResponseNodeIs(Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp")));
  ASSERT_TRUE(root->clearSm());
  ASSERT_NE(Korvel::theOspfNotifiee_, nullptr);
  ASSERT_TRUE(world.status->instanceStatus(1));
  // The fixture and the global ospfRoot each hold a reference, so the teardown starts only once
  // both have been cleared.
  root = nullptr;
  Korvel::ospfRoot = nullptr;  // the last reference
  // This is a plain pointer that keeps nothing alive, so the teardown has to reset it or it would
  // dangle.
  EXPECT_EQ(Korvel::theOspfNotifiee_, nullptr);
  EXPECT_FALSE(world.status->instanceStatus(1));
}

TEST_F(RootTest, ClearBridgeFollowsBothClearNodes) {
  auto req = Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req"));
  auto resp = Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp"));
  // Left in both nodes before a bridge exists, so that the counts of zero below show a purge and
  // not merely unused collections.
  req->clearRequestIs(Zel::String8("old"), Routing::Ospf::ClearRequest{});
  resp->clearResponseIs(Zel::String8("old"), Routing::Ospf::ClearResponse{});

  root->clearRequestNodeIs(req);  // one node: nothing to delete, nothing made
  EXPECT_FALSE(root->clearSm());
  EXPECT_EQ(Korvel::ospfRoot, root);
  root->clearResponseNodeIs(resp);
  auto bridge = root->clearSm();
  ASSERT_TRUE(bridge);
  // A new bridge starts from empty collections.
  EXPECT_EQ(req->clearRequestCount(), 0u);
  EXPECT_EQ(resp->clearResponseCount(), 0u);
  root->handleClearSm();
  // Running the handler again with both nodes unchanged keeps the bridge, so requests that are
  // already pending are not wiped by a rerun.
  EXPECT_EQ(root->clearSm(), bridge);
  req->clearRequestIs(Zel::String8("a"), Routing::Ospf::ClearRequest{});
  EXPECT_EQ(count("void Korvel::OspfClearSm::handleRequest(Zel::String) with key a"), 1);
  root->clearResponseNodeIs(nullptr);
  EXPECT_FALSE(root->clearSm());
  // The removed bridge hears nothing more, even while this test holds it.
  req->clearRequestIs(Zel::String8("b"), Routing::Ospf::ClearRequest{});
  EXPECT_EQ(count("void Korvel::OspfClearSm::handleRequest(Zel::String) with key b"), 0);
  // Three runs come from the node setters, including the one that passes null, and one from the
  // direct call.
  EXPECT_EQ(count("void Korvel::Root::handleClearSm()"), 4);
}

// A new response node makes a new bridge, which starts from empty
// collections again; the bridge it replaces hears nothing more.
TEST_F(RootTest, ReplacedClearBridgeStartsAgainFromEmptyCollections) {
  auto req = Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req"));
  auto resp = Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp"));
  auto resp2 = Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp2"));
  root->clearRequestNodeIs(req);
  root->clearResponseNodeIs(resp);
  Zel::Ptr<Korvel::OspfClearSm> first = root->clearSm();
  ASSERT_TRUE(first);
  req->clearRequestIs(Zel::String8("a"), Routing::Ospf::ClearRequest{});
  // Stored before the node is given to the root, so nothing but the new bridge's start can remove
  // it. The request node stays the same, yet its key a has to go too.
  resp2->clearResponseIs(Zel::String8("stale"), Routing::Ospf::ClearResponse{});
  root->clearResponseNodeIs(resp2);
  ASSERT_TRUE(root->clearSm());
  EXPECT_NE(root->clearSm(), first);
  EXPECT_TRUE(first->zelMarkedForDeletion());
  EXPECT_EQ(root->clearSm()->responseNode(), resp2);
  EXPECT_EQ(req->clearRequestCount(), 0u);
  EXPECT_EQ(resp2->clearResponseCount(), 0u);
  traces.clear();
  req->clearRequestIs(Zel::String8("b"), Routing::Ospf::ClearRequest{});
  // Both bridges would trace identical text, and first is still held here, so a count of 2 would
  // mean that the replaced one was still listening.
  EXPECT_EQ(count("void Korvel::OspfClearSm::handleRequest(Zel::String) with key b"), 1);  // the new one only
}

TEST_F(RootTest, NotificationObjectSetterAndDeleterRunRegistrationOnlyOnChange) {
  // With no object present the deleter returns null and does not run the registration handler.
  EXPECT_FALSE(root->ospfNotifieeDel());
  EXPECT_EQ(count("void Korvel::Root::handleOspfNotifiee()"), 0);
  auto n = root->ospfNotifieeIs();
  EXPECT_EQ(root->ospfNotifieeIs(), n);
  EXPECT_EQ(count("void Korvel::Root::handleOspfNotifiee()"), 1);
  EXPECT_EQ(Korvel::theOspfNotifiee_, n.ptr());
  EXPECT_EQ(root->ospfNotifieeDel(), n);
  EXPECT_EQ(Korvel::theOspfNotifiee_, nullptr);
  // One run for the creation and one for the deletion; the repeated setter call returned the
  // existing object and added none.
  EXPECT_EQ(count("void Korvel::Root::handleOspfNotifiee()"), 2);
}

TEST_F(RootTest, AttributeNamesFollowTheTable) {
  std::vector<std::string> names;
  // The ids run from 1 without gaps and cover handlers as well as data, so a name inserted in the
  // middle shifts every later id, including those passed to onNotificationException.
  for (Zel::AttributeId id = 1; id <= 23; ++id) names.push_back(root->attributeString(id));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "config", "status", "shutdown", "ospfConfigSm", "routingConfig", "routingHwStatus",
                       "allVrfStatusLocal", "allVrfVumStatusLocal", "routingVrfConfigDir", "ribReadyVrfConfigDir",
                       "ribReadyVrfStatusDir", "ldpConfigColl", "ospfMaxLsaSmCreator", "allKernelIntfDir",
                       "ipConfig", "ipStatus", "handleInitialized", "ospfNotifiee", "handleOspfNotifiee",
                       "clearRequestNode", "clearResponseNode", "clearSm", "handleClearSm"}));
  EXPECT_EQ(root->attributeString(Korvel::Root::idHandleClearSm), "handleClearSm");
  // An id outside the table gives an empty string and does not throw.
  EXPECT_EQ(root->attributeString(99), "");
}

// The start-up table is what the root tests and the host names: each entry
// is an input the root mounts, and every input the start-up hands to the
// state machine and the tracker is in it, so that an input added to either
// without the table is caught here.
TEST_F(RootTest, StartupTableHoldsEveryInputTheStartUpHandsOn) {
  Zel::TypeInfo const* t = root->fwkType();
  std::set<std::string> table;
  for (auto const& in : Korvel::startupInputs) {
    Zel::AttrInfo const* a = t->attrById(in.id);
    ASSERT_TRUE(a && a->kind == Zel::AttrKind::Ref && a->setRef) << in.id;
    EXPECT_EQ(a->name, Korvel::Root::attributeNames[in.id]);
    table.insert(a->name);
  }
  EXPECT_EQ(table.size(), std::size(Korvel::startupInputs));
  std::vector<std::string> handedOn;
  Korvel::OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto) { handedOn.push_back(name); });
  for (auto const& p : t->attr("ospfMaxLsaSmCreatorIs")->params) handedOn.push_back(p);
  for (auto const& n : handedOn) EXPECT_TRUE(table.count(n)) << n;
  for (Zel::AttributeId b : Korvel::startupBuilt) {
    Zel::AttrInfo const* a = t->attrById(b);
    ASSERT_TRUE(a && a->kind == Zel::AttrKind::Ref && !a->setRef) << b;
  }
}

// What a program that loads the plug-in reads of the table: the start-up
// operation needs the table's inputs, in its order, and builds its objects;
// exactly the inputs the table marks name it as what their setting runs.
TEST_F(RootTest, ReflectionStatesTheStartupTable) {
  Zel::TypeInfo const* t = root->fwkType();
  Zel::AttrInfo const* start = t->attr("handleInitialized");
  ASSERT_TRUE(start && start->kind == Zel::AttrKind::Op);
  std::vector<std::string> needs, runners, builds;
  for (auto const& in : Korvel::startupInputs) {
    needs.push_back(Korvel::Root::attributeNames[in.id]);
    if (in.runsStartup) runners.push_back(Korvel::Root::attributeNames[in.id]);
  }
  for (Zel::AttributeId b : Korvel::startupBuilt) builds.push_back(Korvel::Root::attributeNames[b]);
  EXPECT_EQ(start->needs, needs);
  EXPECT_EQ(start->builds, builds);
  std::set<std::string> running;
  for (auto const& a : t->attrs) {
    if (!a.runs.empty()) running.insert(a.name);
    EXPECT_TRUE(a.runs.empty() || a.runs == "handleInitialized") << a.name;
    EXPECT_TRUE(&a == start || (a.needs.empty() && a.builds.empty())) << a.name;
  }
  EXPECT_EQ(running, std::set<std::string>(runners.begin(), runners.end()));
}

// Each input in turn left out: nothing is built; mounted last, it builds
// both objects exactly when the table says that it runs the start-up.
TEST_F(RootTest, EachStartupInputIsNeededAndRunsTheStartUpAsTheTableSays) {
  world.mountAll(*root);
  Zel::TypeInfo const* t = root->fwkType();
  for (auto const& left : Korvel::startupInputs) {
    Zel::Ptr<Korvel::Root> r = Korvel::rootFactory(Zel::Name("other"));
    for (auto const& in : Korvel::startupInputs)
      if (&in != &left) t->attrById(in.id)->setRef(*r, t->attrById(in.id)->getRef(*root));
    r->handleInitialized();
    char const* name = Korvel::Root::attributeNames[left.id];
    EXPECT_FALSE(r->ospfConfigSm()) << name;
    EXPECT_FALSE(r->ospfMaxLsaSmCreator()) << name;
    t->attrById(left.id)->setRef(*r, t->attrById(left.id)->getRef(*root));
    EXPECT_EQ(bool(r->ospfConfigSm()), left.runsStartup) << name;
    EXPECT_EQ(bool(r->ospfMaxLsaSmCreator()), left.runsStartup) << name;
  }
  Korvel::ospfRoot = nullptr;
}

}  // namespace
