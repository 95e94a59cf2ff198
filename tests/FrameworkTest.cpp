// The entity framework as the plug-in relies on it: notification, retire
// marks, activities, the clock, tracing, logging and set-by-name.
#include <gtest/gtest.h>
#include "rib/Keys.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace {

using Routing::Ospf::Config;
using Routing::Ospf::InstanceConfig;

// Writes "tag:event" lines into a log owned by the test. The pointer is raw, so the vector has to
// outlive the recorder; the tests declare the log first for that reason. Several recorders sharing
// one log make the order of delivery between them visible.
struct Recorder : InstanceConfig::NotifieeConst {
  std::vector<std::string>* log;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void onEnable() override { log->push_back(tag + ":enable"); }
  void onRouterId() override { log->push_back(tag + ":routerId"); }
  void onAreaConfig(Brelt::IpAddr a) override { log->push_back(tag + ":area " + a.stringValue()); }
  // The callback without a key speaks for the whole collection. It is what areaConfigDelAll is
  // expected to cause, instead of one call per removed area.
  void onAreaConfigzelImmediate() override { log->push_back(tag + ":areas"); }
};

TEST(FrameworkTest, NotificationOrderAndEqualValuesAreSilent) {
  std::vector<std::string> log;
  auto inst = InstanceConfig::InstanceConfigIs(1);
  Zel::Ptr<Recorder> a = new Recorder(&log, "a"), b = new Recorder(&log, "b");
  // Registration order matters: a is registered before b, and the expected log has a ahead of b
  // for every change.
  for (auto r : {a, b}) {
    r->notifierIs(inst);
    r->isRegisteredNotifieeIs(true);
  }
  inst->enableIs(true);
  inst->enableIs(true);  // same value: nothing
  inst->routerIdIs(Brelt::IpAddr("1.1.1.1"));
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));
  inst->areaConfigIs(Brelt::IpAddr("0.0.0.1"));  // already there: nothing
  inst->areaConfigDelAll();
  // Entries are grouped by change and then by recorder, so each setter has told both recorders
  // before the next setter runs. The repeated enable and the repeated area add nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "b:enable", "a:routerId", "b:routerId",
                                           "a:area 0.0.0.1", "b:area 0.0.0.1", "a:areas", "b:areas"}));
}

TEST(FrameworkTest, DeliverySwitchKeepsRegistrationAndSnapshotSkipsLeavers) {
  std::vector<std::string> log;
  auto inst = InstanceConfig::InstanceConfigIs(1);
  Zel::Ptr<Recorder> a = new Recorder(&log, "a");
  a->notifierIs(inst);
  a->isRegisteredNotifieeIs(true);
  // Mutes the recorder while leaving it registered, so no new registration is needed when it is
  // switched on again.
  a->hasNotificationActiveIs(false);
  inst->enableIs(true);
  a->hasNotificationActiveIs(true);
  inst->enableIs(false);
  // One entry for two changes: the change made while muted is lost, not queued. A replay on
  // switching back on would give a second "a:enable".
  EXPECT_EQ(log, (std::vector<std::string>{"a:enable"}));

  // A notifiee that unregisters another during the walk: the other is not called.
  struct Killer : InstanceConfig::NotifieeConst {
    // Not an owning pointer; v keeps the victim alive for the rest of the test.
    Zel::NotifieeBase* victim = nullptr;
    void onEnable() override { victim->isRegisteredNotifieeIs(false); }
  };
  Zel::Ptr<Killer> k = new Killer();
  Zel::Ptr<Recorder> v = new Recorder(&log, "v");
  k->victim = v.ptr();
  auto inst2 = InstanceConfig::InstanceConfigIs(2);
  // The killer has to be registered ahead of its victim. In the other order v would log its entry
  // before being unregistered.
  for (Zel::Ptr<InstanceConfig::NotifieeConst> n : {Zel::Ptr<InstanceConfig::NotifieeConst>(k), Zel::Ptr<InstanceConfig::NotifieeConst>(v)}) {
    n->notifierIs(inst2);
    n->isRegisteredNotifieeIs(true);
  }
  // Drops the entry left from the first half, so that an empty log below speaks for v alone.
  log.clear();
  inst2->enableIs(true);
  EXPECT_TRUE(log.empty());
}

TEST(FrameworkTest, ThrowingCallbackIsContainedAndTheWalkGoesOn) {
  std::vector<std::string> log;
  struct Thrower : InstanceConfig::NotifieeConst {
    std::vector<std::string>* log;
    void onEnable() override { throw Zel::RangeException("boom"); }
    // Runs while the exception is still the current one, which is how its text "boom" can be read
    // here without being passed in.
    void onNotificationException(Zel::AttributeId id) override {
      log->push_back("caught " + std::to_string(id) + " " + Zel::currentNotificationException());
    }
  };
  auto inst = InstanceConfig::InstanceConfigIs(1);
  Zel::Ptr<Thrower> t = new Thrower();
  t->log = &log;
  Zel::Ptr<Recorder> r = new Recorder(&log, "r");
  // The thrower is registered first, so "r:enable" after the "caught" entry proves that the walk
  // went on past the exception. An exception escaping enableIs would fail the test as well.
  t->notifierIs(inst);
  t->isRegisteredNotifieeIs(true);
  r->notifierIs(inst);
  r->isRegisteredNotifieeIs(true);
  inst->enableIs(true);
  EXPECT_EQ(log, (std::vector<std::string>{"caught " + std::to_string(InstanceConfig::idEnable) + " boom", "r:enable"}));
}

TEST(FrameworkTest, RetireMarkIsTheSignBitOfTheCount) {
  Zel::Ptr<InstanceConfig> inst = InstanceConfig::InstanceConfigIs(1);
  Zel::Ptr<InstanceConfig> second = inst;
  EXPECT_EQ(inst->references(), 2u);
  // The mark shares storage with the count, so references() must give 2 both before and after it
  // is set.
  inst->zelMarkedForDeletionIs(true);
  EXPECT_TRUE(inst->zelMarkedForDeletion());
  EXPECT_EQ(inst->references(), 2u);
  // Releasing a reference while the mark is set must lower the count from 2 to 1 and must not
  // destroy the object.
  second = nullptr;
  EXPECT_EQ(inst->references(), 1u);
  inst->zelMarkedForDeletionIs(false);
  EXPECT_FALSE(inst->zelMarkedForDeletion());
}

TEST(FrameworkTest, ActivityDefersDeliveryUntilTheLoopRuns) {
  std::vector<std::string> log;
  auto inst = InstanceConfig::InstanceConfigIs(1);
  Zel::Ptr<Recorder> r = new Recorder(&log, "r");
  r->notifierIs(inst);
  r->isRegisteredNotifieeIs(true);
  // With an activity attached, a change no longer calls the recorder from inside the setter; it
  // waits for runActivities, which returns how many deliveries it made.
  r->zelFwkActivityIs(Zel::ActivityConfig::ActivityConfigIs());
  inst->enableIs(true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Zel::runActivities(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"r:enable"}));
  // A notifiee gone before the loop runs is not called.
  inst->routerIdIs(Brelt::IpAddr("2.2.2.2"));
  // Drops the last reference while the routerId notification is still pending. The loop must then
  // find nothing to deliver, hence 0, rather than call a destroyed recorder.
  r = nullptr;
  EXPECT_EQ(Zel::runActivities(), 0u);
}

TEST(FrameworkTest, CollectionWalkSurvivesRemoval) {
  auto cfg = Config::ConfigIs(Zel::Name("cfg"));
  for (U32 i = 1; i <= 5; ++i) cfg->instanceConfigIs(i);
  std::vector<U32> seen;
  for (auto it = cfg->instanceConfigIteratorConst(); it; ++it) {
    seen.push_back(it.key());
    // Removes the entry the iterator stands on. The iterator must still give its key on the next
    // line and still be able to advance.
    cfg->instanceConfigDel(it.key());
    // Removes the entry that would come next: standing on 2, the walk has to go on to 4, so 3 is
    // missing from the expected keys.
    if (it.key() == 2) cfg->instanceConfigDel(3);
  }
  EXPECT_EQ(seen, (std::vector<U32>{1, 2, 4, 5}));
  EXPECT_EQ(cfg->instanceConfig(7), nullptr);
  EXPECT_EQ(cfg->instanceConfigCount(), 0u);
}

TEST(FrameworkTest, TimersFireOnceInTimeOrder) {
  std::vector<std::string> log;
  struct T : Zel::TimerNotifiee {
    std::vector<std::string>* log;
    std::string name;
    // Records the clock as seen inside the callback, to show at which moment the timer ran.
    void onTime() override { log->push_back(name + "@" + Zel::valueText(Zel::now())); }
  };
  // Times are taken relative to now because the clock is shared by the whole process and other
  // tests advance it too.
  double base = Zel::now();
  Zel::Ptr<T> a = new T(), b = new T();
  a->log = b->log = &log;
  a->name = "a";
  b->name = "b";
  // a is armed first but is due later, so the expected order b, a can only come from the due
  // times.
  a->timeMinIs(base + 5);
  b->timeMinIs(base + 2);
  Zel::activityManager()->clock()->advanceTo(base + 1);
  EXPECT_TRUE(log.empty());
  Zel::activityManager()->clock()->advanceTo(base + 10);
  Zel::activityManager()->clock()->advanceTo(base + 20);
  // One advance to base + 10 covers both timers, yet each callback sees its own due time, base + 2
  // and base + 5, not the target. The further advance to base + 20 adds nothing, since a timer
  // fires once per setting.
  EXPECT_EQ(log, (std::vector<std::string>{"b@" + Zel::valueText(base + 2), "a@" + Zel::valueText(base + 5)}));
  // Parks a at infinity, so that the third entry can only come from b.
  a->timeMinIs(Zel::kInfinity);
  b->timeMinIs(base + 20);  // already due: fires on the next advance, even by zero
  Zel::activityManager()->clock()->fireDue();
  EXPECT_EQ(log.size(), 3u);
}

TEST(FrameworkTest, TraceTextIsBuiltOnlyWhenAskedFor) {
  Zel::TraceFacility* f = Zel::traceFacility("FrameworkTest");
  std::vector<Zel::TraceRecord> recs;
  int sink = Zel::traceSinkAdd([&](Zel::TraceRecord const& r) { recs.push_back(r); });
  int built = 0;
  // A trace point in small: the text is built if the level is enabled or a coverage stream is set,
  // and the helper is told which of the two holds through en.
  auto point = [&](int level) {
    bool en = f->enabled(level);
    if (en || Zel::coverageStream_) {
      ++built;
      Zel::traceHelper(f, "<unknown>", "text", level, en, "F", 1, "fn");
    }
  };
  f->allLevelsIs(false);
  point(8);
  EXPECT_EQ(built, 0);
  std::ostringstream cov;
  // With all levels still off, the stream alone makes the point build its text. This gives the
  // first record, whose enabled flag is false.
  Zel::coverageStream_ = &cov;
  point(8);
  // The stream is a local object, so the global pointer must be cleared before the test ends. It
  // also leaves the last point to depend on its level alone.
  Zel::coverageStream_ = nullptr;
  f->allLevelsIs(true);
  point(8);
  Zel::traceSinkDel(sink);
  // Must be an ASSERT, since the lines below index both records.
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_FALSE(recs[0].enabled);
  EXPECT_TRUE(recs[1].enabled);
}

TEST(FrameworkTest, LogsAreRateLimited) {
  // Apart from their names and formats, the handles differ in 10.0 against 0.0: the first stays
  // silent until the clock has moved by 10, the second lets two messages through at the same
  // instant.
  Zel::LogHandle limited("TEST_LIMITED", 3, "count %d of %d", "", "", 10.0, 1.0, 0);
  Zel::LogHandle open("TEST_OPEN", 3, "x %d", "", "", 0.0, 1.0, 0);
  std::vector<std::string> out;
  int sink = Zel::logSinkAdd([&](Zel::LogRecord const& r) { out.push_back(r.name + " " + r.text); });
  Zel::log(limited, 1u, 2u);
  Zel::log(limited, 3u, 4u);  // within the interval: dropped
  Zel::log(open, 5u);
  Zel::log(open, 6u);
  // Moves the framework's clock, so the test doesn't wait. Exactly 10 is enough to let the next
  // message out; "3 of 4" stays lost and is not sent late.
  Zel::activityManager()->clock()->advanceTo(Zel::now() + 10);
  Zel::log(limited, 7u, 8u);
  Zel::logSinkDel(sink);
  EXPECT_EQ(out, (std::vector<std::string>{"TEST_LIMITED count 1 of 2", "TEST_OPEN x 5", "TEST_OPEN x 6",
                                           "TEST_LIMITED count 7 of 8"}));
}

TEST(FrameworkTest, VrfNameLimits) {
  EXPECT_NO_THROW(L3::VrfName(std::string(100, 'v')));
  try {
    L3::VrfName(std::string(101, 'v'));
    // Reached only if the name of 101 bytes was accepted; 100 is the longest allowed.
    FAIL();
  } catch (Zel::RangeException const& e) {
    EXPECT_STREQ(e.what(), "VrfName::bytes > 100 not allowed");
  }
  // The length is given explicitly because a string built from the literal alone would end at the
  // NUL and become the valid name "re".
  EXPECT_THROW(L3::VrfName(std::string("re\0d", 4)), Zel::RangeException);
}

// A number too large for its kind is refused with the kind's bounds, which
// are what a reader needs to fix it.
TEST(FrameworkTest, NumbersOutOfRangeNameTheirKindsBounds) {
  // Turns the outcome into text, so an accepted number shows up as a mismatch against the wanted
  // message. Only ParseError is caught; another kind of exception fails the test.
  auto refusal = [](auto parse) {
    try {
      parse();
    } catch (Zel::ParseError const& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  struct Case {
    std::string got, want;
  };
  for (Case const& c : {
           // Most inputs lie just one past a bound, such as 256 for 0 to 255. The S32 case goes
           // below the lower bound instead of above the upper one, and signed kinds say "a number"
           // rather than "an unsigned number".
           Case{refusal([] { Zel::parsed<U8>("256"); }), "not an unsigned number in range: 256 (the range is 0 to 255)"},
           Case{refusal([] { Zel::parsed<U16>("65536"); }), "not an unsigned number in range: 65536 (the range is 0 to 65535)"},
           Case{refusal([] { Zel::parsed<U32>("99999999999"); }),
                "not an unsigned number in range: 99999999999 (the range is 0 to 4294967295)"},
           Case{refusal([] { Zel::parsed<U64>("18446744073709551616"); }),
                "not an unsigned number in range: 18446744073709551616 (the range is 0 to 18446744073709551615)"},
           Case{refusal([] { Zel::parsed<S32>("-2147483649"); }),
                "not a number in range: -2147483649 (the range is -2147483648 to 2147483647)"},
           Case{refusal([] { Zel::parsed<S64>("9223372036854775808"); }),
                "not a number in range: 9223372036854775808 (the range is -9223372036854775808 to 9223372036854775807)"},
       })
    EXPECT_EQ(c.got, c.want);
}

// The key table names the attributes that hold key text, as the types
// declare them; and every text attribute whose name speaks of a key or of
// authentication is in it, so that a key attribute added to a type cannot
// be left out of the masking unnoticed.
TEST(FrameworkTest, KeyTableNamesEveryKeyAttribute) {
  for (auto const& k : Rib::kKeyAttributes) {
    SCOPED_TRACE(k.name);
    auto const* t = Zel::typeLookup(k.type);
    // These two stop the test before a null type or attribute would be used below.
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->attr(k.name), nullptr);
    EXPECT_EQ(t->attr(k.name)->valueType, "String");
    EXPECT_TRUE(Rib::keyAttribute(k.name));
  }
  // The opposite direction: from every attribute of every known type back to the table.
  for (auto const* t : Zel::types())
    for (auto const& a : t->attrs) {
      std::string n = a.name;
      // The first letters are left out so that both cases match: "uth" finds "Auth" and "auth",
      // "ey" finds "Key" and "key".
      bool speaks = n.find("uth") != std::string::npos || n.find("ey") != std::string::npos;
      if (speaks && (a.valueType == "String" || a.valueType == "Name")) {
        EXPECT_TRUE(Rib::keyAttribute(n)) << t->name << " " << n;
      }
    }
}

// Setting every kind of attribute by name, as the host does.
TEST(FrameworkTest, SetByNameCoversEveryKind) {
  auto const* ti = Zel::typeLookup("Routing::Ospf::InstanceConfig");
  ASSERT_NE(ti, nullptr);
  // The second argument is the entity's key as text; "7" becomes the instance number.
  auto e = ti->create("x", "7");
  auto& inst = static_cast<InstanceConfig&>(*e);
  EXPECT_EQ(inst.instance(), 7u);
  // The text given and the text read back differ where the printed form is fuller: a bare RM is
  // accepted but shown in quotes, and fields left out of a record are shown with their defaults.
  struct Case { char const* attr; char const* text; char const* shown; };
  for (Case c : std::vector<Case>{
           {"asePref", "110", "110"},
           {"enable", "true", "true"},
           {"routerId", "1.2.3.4", "1.2.3.4"},
           {"grGracePeriod", "120.9", "120.9"},
           {"defInfoRouteMap", "\"RM x\"", "\"RM x\""},
           {"defInfoRouteMap", "RM", "\"RM\""},
           {"vrfName", "red", "\"red\""},
           {"maxMetricConfig", "{flag1=true value1=3}", "{flag1=true value1=3 flag2=false value2=0 flag3=false value3=0}"},
           {"distListIn", "{type=1 name=\"L\"}", "{type=1 name=\"L\"}"},
       }) {
    SCOPED_TRACE(c.attr);
    auto const* a = ti->attr(c.attr);
    ASSERT_NE(a, nullptr);
    a->set(inst, c.text);
    EXPECT_EQ(a->get(inst), c.shown);
  }
  auto const* red = ti->attr("redistributeConfig");
  red->setValue(inst, "10", "{routeMap=\"RM\"}");
  // Fields that were not given show their defaults, and the entry's key 10 is not copied into
  // protocol.
  EXPECT_EQ(red->getValue(inst, "10"), "{protocol=0 routeMap=\"RM\" option=4}");
  auto const* sum = ti->attr("summaryAddrConfig");
  sum->setValue(inst, "10.1.0.0/16", "{tag=5}");
  EXPECT_EQ(inst.summaryAddrConfig(Brelt::Prefix(Brelt::IpAddr("10.1.0.0"), 16)).tag, 5u);
  auto const* area = ti->attr("areaConfig");
  auto areaEntity = Zel::typeLookup("Routing::Ospf::AreaConfig")->create("a", "0.0.0.1");
  area->putEntry(inst, "0.0.0.1", areaEntity);
  EXPECT_EQ(area->keys(inst), (std::vector<std::string>{"0.0.0.1"}));
  EXPECT_THROW(area->putEntry(inst, "0.0.0.2", areaEntity), Zel::ParseError);
  // Here the key is a prefix rather than the area's own address, so the same entity is accepted
  // under it.
  ti->attr("networkArea")->putEntry(inst, "10.0.0.0/8", areaEntity);
  EXPECT_EQ(inst.networkArea(Brelt::Prefix(Brelt::IpAddr("10.0.0.0"), 8)), areaEntity);
  for (auto bad : {"1.2.3", "256.1.1.1", "x"}) EXPECT_THROW(ti->attr("routerId")->set(inst, bad), Zel::ParseError);
  EXPECT_THROW(ti->attr("asePref")->set(inst, "300"), Zel::ParseError);
  // "3" is a well-formed number; it is refused because the instance number is the entity's key and
  // is fixed at creation.
  EXPECT_THROW(ti->attr("instance")->set(inst, "3"), Zel::ParseError);

  // Composite keys and the readiness record operation.
  auto dirEntity = Zel::typeLookup("TriskReady::VrfConfigDir")->create("rrc", "");
  auto& dir = static_cast<TriskReady::VrfConfigDir&>(*dirEntity);
  // Asking for a record in a new directory creates it, and asking again with the same pair returns
  // the same record.
  auto rec = dir.routeConfig(Zel::Name("red"), 4);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec, dir.routeConfig(Zel::Name("red"), 4));
  EXPECT_EQ(Zel::typeLookup("TriskReady::VrfConfigDir")->attr("routeConfig")->keys(dir),
            (std::vector<std::string>{"{vrf=\"red\" routeType=4}"}));
}

TEST(FrameworkTest, DirectoryHoldsAnyEntityAndTellsMirrorThenEvaluation) {
  struct DirRec : Zel::Dir::NotifieeConst {
    std::vector<std::string> log;
    void onEntityRef(Zel::Name n) override { log.push_back("ref " + n.stringValue()); }
    void onEntityPtr(Zel::Name n) override { log.push_back("ptr " + n.stringValue()); }
  };
  auto d = Zel::Dir::DirIs(Zel::Name("rsd"));
  Zel::Ptr<DirRec> r = new DirRec();
  r->notifierIs(d);
  r->isRegisteredNotifieeIs(true);
  d->entityRefIs(Zel::Name("red"), TriskReady::VrfStatus::VrfStatusIs(Zel::Name("red")));
  EXPECT_NE(Zel::ptrCast<TriskReady::VrfStatus const>(d->entityRef(Zel::Name("red"))), nullptr);
  EXPECT_EQ(d->entityRef(Zel::Name("blue")), nullptr);
  d->entityRefDel(Zel::Name("red"));
  // Adding and removing give the same pair of calls with only the name, so a notifiee has to look
  // the entry up to tell which of the two happened.
  EXPECT_EQ(r->log, (std::vector<std::string>{"ref red", "ptr red", "ref red", "ptr red"}));
}

}  // namespace

namespace {
// The last-reference hook may hold the object for a moment; it still runs
// once and the object is freed once.
TEST(FrameworkTest, LastReferenceHookRunsOnceEvenIfItHoldsTheObject) {
  // Static because a local struct can't use the function's ordinary local variables.
  static int hooks, freed;
  hooks = freed = 0;  // statics outlive one run of the test (--gtest_repeat)
  struct Obj : Zel::PtrInterface {
    void zeroReferencesIs(bool) override {
      ++hooks;
      // Takes the count from zero to one and back to zero when the hook ends. That second drop
      // must neither run the hook again nor free the object a second time.
      Zel::Ptr<Obj> again(this);
    }
    ~Obj() override { ++freed; }
  };
  { Zel::Ptr<Obj> o = new Obj(); }
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(freed, 1);
}
}  // namespace
