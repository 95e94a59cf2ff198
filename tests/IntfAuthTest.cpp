// The interface's authentication keys: simple and MD5 keys on the own path
// and under the area, withdrawal when the type changes, and no key text
// anywhere outside the engine's value lists.
#include "IntfWorld.h"

namespace korveltest {

namespace {
// The interface's own path. It carries the kernel device name et1, not the configured name
// Ethernet1.
constexpr char const* kOwn = "0x800 0x814=\"et1\"";
constexpr char const* kUnder = "0x800 0x801=1 0x803=0.0.0.1 0x805=\"et1\"";
constexpr char const* kMd5Sig = "void Korvel::OspfConfigSm::ZelIntfConfig::handleMd5Auth(U32)";

// A simple key has a fixed last path element, 0x817=1 here and 0x812=1 under the area, so a new
// key lands on the same path as the old one.
std::string simpleOwn(std::string const& tail) { return std::string("exec Md5Auth [") + kOwn + " 0x817=1] " + tail; }
std::string simpleUnder(std::string const& tail) { return std::string("exec Md5Auth [") + kUnder + " 0x812=1] " + tail; }
// MD5 keys carry their key number in the last path element, so several can exist side by side: key
// 3 ends in 0x816=3 here and 0x807=3 under the area.
std::string md5Own(U32 key, std::string const& tail) {
  return std::string("exec Md5Auth [") + kOwn + " 0x816=" + std::to_string(key) + "] " + tail;
}
std::string md5Under(U32 key, std::string const& tail) {
  return std::string("exec Md5Auth [") + kUnder + " 0x807=" + std::to_string(key) + "] " + tail;
}
// An MD5 key sends its number with its masked text; a simple key sends the text alone.
std::string md5Set(U32 key) { return "list 2=" + std::to_string(key) + " 3=\"***\""; }
constexpr char const* kKeySet = "list 3=\"***\"";
}  // namespace

// Builds one interface with a chosen authentication type and keys, then lets a test change the
// entities and read what the reactor sent. The entities stay in the fixture because later changes
// to them are what drives the reactor.
class IntfAuthTest : public IntfWorld {
 protected:
  Zel::Ptr<Routing::Ospf::InstanceConfig> inst;
  Zel::Ptr<Routing::Ospf::IntfConfig> intf;

  // The interface in area 0.0.0.1 of instance 1; attached when the instance
  // lists that area.
  void setUpIntf(bool attached, U32 authType, std::function<void(Routing::Ospf::IntfConfig&)> keys = {}) {
    inst = instance(1, "default");
    // This alone decides attachment: the interface names its area in both cases, but joins it once
    // the instance lists that area too.
    if (attached) inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
    intf = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name("Ethernet1"));
    intf->areaIdIs(Brelt::IpAddr("0.0.0.1"));
    intf->areaIdPresentIs(true);
    intf->authTypeIs(authType);
    // Keys go in before the configuration is registered and the state machine built, so
    // construction already sends them.
    if (keys) keys(*intf);
    config->intfConfigIs(intf);
    device("et1", "Ethernet1");
    build();
    ASSERT_TRUE(reactor());
    ASSERT_EQ(reactor()->areaInitialized(), attached);
  }
  // Journal and traces are dropped together, so the next checks see just the step that follows.
  void forget() {
    Rib::Engine::instance().reset();
    traces.clear();
  }
  // The key operations with the commits that directly follow them.
  std::vector<std::string> authOps() const {
    std::vector<std::string> out;
    auto const& all = journal();
    for (size_t i = 0; i < all.size(); ++i) {
      bool auth = all[i].rfind("exec Md5Auth ", 0) == 0;
      // A commit counts only right after a key operation. Delete, set, commit yields three lines,
      // while the commit after some other exec is left out. The index test guards the look back at
      // the first line.
      bool commitAfterAuth = all[i] == "commit" && i > 0 && all[i - 1].rfind("exec Md5Auth ", 0) == 0;
      if (auth || commitAfterAuth) out.push_back(all[i]);
    }
    return out;
  }
  Zel::Ptr<OspfConfigSm::ZelIntfConfig> reactor() const { return sm->zelIntfConfig(Zel::Name("Ethernet1")); }
  std::string keyTrace(U32 key) const { return std::string(kMd5Sig) + " for Ethernet1 key " + std::to_string(key); }
};

// The old key is deleted and the new one set under a single commit, per path.
TEST_F(IntfAuthTest, ASimpleKeyChangeDeletesAndSetsUnderOneCommitPerPath) {
  struct Case {
    char const* what;
    bool attached;
    char const* text;
    std::string set;
  } const cases[] = {
      {"a key, not attached", false, "s3cr3t-one", kKeySet},
      {"the empty key, not attached", false, "", "list 3=scalar(0)"},
      {"a key, attached", true, "s3cr3t-one", kKeySet},
      {"the empty key, attached", true, "", "list 3=scalar(0)"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    setUpIntf(c.attached, 1, [](auto& e) { e.simpleAuthIs(Zel::String8("old-key")); });
    EXPECT_EQ(reactor()->oldAuthType(), 1u);
    forget();
    intf->simpleAuthIs(Zel::String8(c.text));
    // Compared with the whole journal, not the filtered key operations, so a key change must send
    // nothing else.
    std::vector<std::string> want = {simpleOwn("delete"), simpleOwn(c.set), "commit"};
    if (c.attached) want.insert(want.end(), {simpleUnder("delete"), simpleUnder(c.set), "commit"});
    EXPECT_EQ(journal(), want);
    // The framework runs these once per test, so the loop calls them itself to give the next case
    // a fresh world.
    TearDown();
    SetUp();
  }
}

TEST_F(IntfAuthTest, Md5KeysAreSetOnBothPathsAndAnEmptyOrRemovedKeyIsWithdrawnUnderTheAreaFirst) {
  setUpIntf(true, 2, [](auto& e) {
    e.md5AuthIs(1, Zel::String8("md5-one"));
    e.md5AuthIs(3, Zel::String8("md5-three"));
  });
  forget();
  // Without a key number the handler sends the complete set again: key by key, own path before
  // area path, with a commit after each.
  reactor()->handleMd5Auth();
  EXPECT_EQ(authOps(), (std::vector<std::string>{md5Own(1, md5Set(1)), "commit", md5Under(1, md5Set(1)), "commit",
                                                 md5Own(3, md5Set(3)), "commit", md5Under(3, md5Set(3)), "commit"}));
  EXPECT_TRUE(traced(std::string(kMd5Sig) + " areaIdPresent ", 8));

  // The second round removes the key that the first round emptied, so removing an already empty
  // key must send the same deletions again.
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "emptied");
    forget();
    if (removed) intf->md5AuthDel(3);
    else intf->md5AuthIs(3, Zel::String8(""));
    // Withdrawal runs opposite to setting: the path under the area goes first, then the own path.
    EXPECT_EQ(journal(), (std::vector<std::string>{md5Under(3, "delete"), "commit", md5Own(3, "delete"), "commit"}));
    EXPECT_TRUE(tracedInOrder({keyTrace(3), std::string(kMd5Sig) + " deletion called ",
                               std::string(kMd5Sig) + " deletion areaIdPresent "}));
  }
}

TEST_F(IntfAuthTest, WithoutMd5TheKeyNotificationsOnlyTrace) {
  // Type 2 is the one that sends MD5 keys; 7 stands for a type that is neither simple nor MD5.
  for (U32 type : {0u, 1u, 7u}) {
    SCOPED_TRACE(type);
    setUpIntf(true, type);
    forget();
    intf->md5AuthIs(4, Zel::String8("md5-four"));
    EXPECT_TRUE(journal().empty());
    // Must stop the test on a mismatch, since the next lines index both records.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].text, keyTrace(4));
    EXPECT_EQ(traces[1].text, std::string(kMd5Sig) + " not currently doing md5 ");
    EXPECT_EQ(traces[1].level, 8);
    TearDown();
    SetUp();
  }
}

TEST_F(IntfAuthTest, ATypeChangeWithdrawsTheOldKeysBeforeSendingTheNewOnes) {
  // Both kinds of key stay configured throughout, so the differences below come from the type
  // alone.
  auto keys = [](auto& e) {
    e.simpleAuthIs(Zel::String8("simple-key"));
    e.md5AuthIs(1, Zel::String8("md5-one"));
    e.md5AuthIs(2, Zel::String8("md5-two"));
  };
  setUpIntf(true, 2, keys);
  forget();
  intf->authTypeIs(1);
  EXPECT_EQ(reactor()->oldAuthType(), 1u);
  // Both MD5 keys are withdrawn, each path with its own commit, before the simple key appears. Its
  // usual delete comes along although no simple key was in force.
  EXPECT_EQ(authOps(), (std::vector<std::string>{md5Under(1, "delete"), "commit", md5Own(1, "delete"), "commit",
                                                 md5Under(2, "delete"), "commit", md5Own(2, "delete"), "commit",
                                                 simpleOwn("delete"), simpleOwn(kKeySet), "commit",
                                                 simpleUnder("delete"), simpleUnder(kKeySet), "commit"}));
  forget();
  intf->authTypeIs(2);
  // The simple key is withdrawn from the own path first, the reverse of the MD5 order above.
  EXPECT_EQ(authOps(), (std::vector<std::string>{simpleOwn("delete"), "commit", simpleUnder("delete"), "commit",
                                                 md5Own(1, md5Set(1)), "commit", md5Under(1, md5Set(1)), "commit",
                                                 md5Own(2, md5Set(2)), "commit", md5Under(2, md5Set(2)), "commit"}));
  forget();
  intf->authTypeIs(0);
  EXPECT_EQ(reactor()->oldAuthType(), 0u);
  // Type 0 has no keys of its own, so the withdrawals are all that is sent.
  EXPECT_EQ(authOps(), (std::vector<std::string>{md5Under(1, "delete"), "commit", md5Own(1, "delete"), "commit",
                                                 md5Under(2, "delete"), "commit", md5Own(2, "delete"), "commit"}));
}

TEST_F(IntfAuthTest, ConstructionSendsTheKeysTwiceAndRePointingTwiceFromTheTypeAlone) {
  setUpIntf(false, 2, [](auto& e) { e.md5AuthIs(1, Zel::String8("md5-one")); });
  // Not attached, so each pass sends one set and one commit on the own path; the identical pair
  // shows the second pass.
  EXPECT_EQ(authOps(), (std::vector<std::string>{md5Own(1, md5Set(1)), "commit", md5Own(1, md5Set(1)), "commit"}));
  forget();
  auto other = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name("Ethernet1"));
  other->authTypeIs(2);
  other->md5AuthIs(1, Zel::String8("md5-new"));
  config->intfConfigIs(other);
  // Confirms that the new entity is the active one, so the operations below belong to the
  // re-pointing.
  ASSERT_EQ(sm->activeConfig(Zel::Name("Ethernet1")), other);
  EXPECT_EQ(authOps(), (std::vector<std::string>{md5Own(1, md5Set(1)), "commit", md5Own(1, md5Set(1)), "commit"}));
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::ZelIntfConfig::handleMd5Auth() for Ethernet1"), 2);
}

TEST_F(IntfAuthTest, AttachmentSendsTheKeysUnderTheAreaAndDetachmentDeletesNoKeyThere) {
  setUpIntf(false, 1, [](auto& e) { e.simpleAuthIs(Zel::String8("simple-key")); });
  forget();
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  ASSERT_TRUE(reactor()->areaInitialized());
  auto ops = authOps();
  // Two passes of six lines, three per path; the check below compares the first pass.
  ASSERT_EQ(ops.size(), 12u);  // handleAuthType runs the simple key twice
  EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 6),
            (std::vector<std::string>{simpleOwn("delete"), simpleOwn(kKeySet), "commit", simpleUnder("delete"),
                                      simpleUnder(kKeySet), "commit"}));
  // Detaching sends the settings again on the own path only; the
  // membership's deletion takes the keys under the area with it.
  forget();
  intf->areaIdPresentIs(false);
  EXPECT_EQ(authOps(), (std::vector<std::string>{simpleOwn("delete"), simpleOwn(kKeySet), "commit",
                                                 simpleOwn("delete"), simpleOwn(kKeySet), "commit"}));
}

// Key texts go only into the engine, which keeps them masked; no journal
// line, state line or trace record carries one.
TEST_F(IntfAuthTest, NoKeyTextLeavesTheEngineUnmasked) {
  // Distinctive texts, so that a match in a line can only be a leaked key.
  std::vector<std::string> const texts = {"Simple-S3cret", "Md5-S3cret-1", "Md5-S3cret-2", "Changed-S3cret"};
  std::vector<std::string> seenJournal, seenTraces;
  // Collects lines as they are journalled, including those sent during construction.
  Rib::Engine::instance().listenerIs([&](std::string const& l) { seenJournal.push_back(l); });
  setUpIntf(true, 1, [&](auto& e) {
    e.simpleAuthIs(Zel::String8(texts[0]));
    e.md5AuthIs(1, Zel::String8(texts[1]));
    e.md5AuthIs(2, Zel::String8(texts[2]));
  });
  // Walks through both types and changes keys while their type is in force and while it is not,
  // ending on simple so that the state holds a simple key.
  intf->authTypeIs(2);
  intf->md5AuthIs(1, Zel::String8(texts[3]));
  intf->simpleAuthIs(Zel::String8(texts[3]));
  intf->authTypeIs(1);
  intf->simpleAuthIs(Zel::String8(texts[1]));
  auto state = Rib::Engine::instance().stateLines();
  // Guards against an empty pass: the searches below would also succeed if the state held no key
  // at all.
  EXPECT_TRUE(std::any_of(state.begin(), state.end(),
                          [](std::string const& l) { return l.find("0x817=1") != std::string::npos; }));
  for (auto const& t : texts) {
    for (auto const& l : seenJournal) EXPECT_EQ(l.find(t), std::string::npos) << l;
    for (auto const& l : state) EXPECT_EQ(l.find(t), std::string::npos) << l;
    for (auto const& r : traces) EXPECT_EQ(r.text.find(t), std::string::npos) << r.text;
  }
  // The listener refers to local vectors and the engine outlives this test, so it must be detached
  // before they go out of scope.
  Rib::Engine::instance().listenerIs({});
}

}  // namespace korveltest
