// Random sequences of configuration changes, each compared with a fresh
// start from the configuration it ends in: the engine's committed state must
// be the same. Every seed is reproducible; a failure names its seed and the
// changes it made.
#include <random>
#include "InstanceJournalWorld.h"

namespace korveltest {
namespace {

using Inst = Routing::Ospf::InstanceConfig;
using AreaCfg = Routing::Ospf::AreaConfig;

Brelt::IpAddr const kArea("0.0.0.1");

// One change, applied alike to the running configuration and to the copy a
// fresh start is built from.
struct Change {
  std::string text;
  // An empty function stands for replacing the whole area, which the test loop carries out itself.
  // Check it before calling, because calling an empty std::function throws.
  std::function<void(Inst&, AreaCfg&)> apply;
};

class ConvergenceTest : public InstanceJournalWorld {
 protected:
  std::mt19937 rng;
  // Returns an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // size_t.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  template <class T>
  T const& pick(std::vector<T> const& v) { return v[pick(v.size())]; }

  // All random draws happen here, and the lambdas capture the results by value. That matters
  // because each change is applied twice: a draw inside a lambda would give the two configurations
  // different values.
  Change randomChange() {
    static std::vector<U32> const protos{5, 10, 20};
    static std::vector<std::string> const names{"A", "B"};
    // With so few keys, the changes of one sequence often meet the same entry, so overwrites and
    // removals of existing entries do occur.
    static std::vector<std::string> const prefixes{"0.0.0.0/0", "10.0.0.0/8", "11.0.0.0/8"};
    std::string p = pick(prefixes), name = pick(names);
    bool flag = pick(2) == 1;
    // The draw gives 0 to 10. Cases 0 to 9 are ordinary changes and 10 falls to the default, so a
    // new case also needs a larger number here.
    switch (pick(11)) {
      case 0: {
        U32 proto = pick(protos), option = pick(2) ? 2 : 4;
        return {"redistribute " + std::to_string(proto) + " " + name + " " + std::to_string(option),
                [=](Inst& i, AreaCfg&) {
                  i.redistributeConfigIs(proto, Routing::Ospf::RedistributeConfig{proto, Zel::String8(name), option});
                }};
      }
      case 1: {
        U32 proto = pick(protos);
        return {"no redistribute " + std::to_string(proto), [=](Inst& i, AreaCfg&) { i.redistributeConfigDel(proto); }};
      }
      case 2: {
        U32 type = U32(pick(4));
        return {"distribute list " + std::to_string(type) + " " + name,
                [=](Inst& i, AreaCfg&) { i.distListInIs(Routing::Ospf::DistListIn{type, Zel::String8(name)}); }};
      }
      case 3:
        return {std::string(flag ? "" : "no ") + "summary 10.1.0.0/16", [=](Inst& i, AreaCfg&) {
                  if (flag) i.summaryAddrConfigIs(pfx("10.1.0.0/16"), Routing::Ospf::SummaryAddress{pfx("10.1.0.0/16"), false, Zel::String8(), 0});
                  else i.summaryAddrConfigDel(pfx("10.1.0.0/16"));
                }};
      case 4: {
        static std::vector<U32> const types{1, 2, 4, 5};
        U32 type = pick(types);
        return {"area type " + std::to_string(type), [=](Inst&, AreaCfg& a) { a.areaTypeIs(type); }};
      }
      case 5:
        return {"network list " + p, [=](Inst&, AreaCfg& a) {
                  a.networkListIs(pfx(p), Routing::Ospf::NetworkListEntry{flag, flag ? 5u : 7u});
                }};
      case 6:
        return {"summary filter " + p, [=](Inst&, AreaCfg& a) { a.summaryFilterIs(pfx(p), flag); }};
      case 7:
        return {"nssa network " + p + " and stub " + p, [=](Inst&, AreaCfg& a) {
                  a.nssaNetworkIs(pfx(p), flag);
                  a.stubIs(pfx(p), flag ? 3 : 4);
                }};
      case 8: {
        size_t list = pick(4);
        // One of the four lists is chosen, and the prefix may not be in it, so removing an absent
        // entry is part of the mix.
        return {"no list " + std::to_string(list) + " " + p, [=](Inst&, AreaCfg& a) {
                  if (list == 0) a.networkListDel(pfx(p));
                  if (list == 1) a.summaryFilterDel(pfx(p));
                  if (list == 2) a.nssaNetworkDel(pfx(p));
                  if (list == 3) a.stubDel(pfx(p));
                }};
      }
      case 9: {
        U32 metric = flag ? 33 : 34;
        return {"default metric " + std::to_string(metric), [=](Inst&, AreaCfg& a) { a.defaultMetricIs(metric); }};
      }
      default:
        return {"replace area", {}};
    }
  }

  // Must copy every area attribute that randomChange() can alter. One left out would be lost in a
  // replacement but kept in finalArea, and the two runs would differ for no fault of the engine.
  static Zel::Ptr<AreaCfg> copyOf(AreaCfg const& a) {
    auto c = AreaCfg::AreaConfigIs(a.areaId());
    c->areaTypeIs(a.areaType());
    c->defaultMetricIs(a.defaultMetric());
    for (auto k : a.networkListKeys()) c->networkListIs(k, a.networkList(k));
    for (auto k : a.summaryFilterKeys()) c->summaryFilterIs(k, a.summaryFilter(k));
    for (auto k : a.nssaNetworkKeys()) c->nssaNetworkIs(k, a.nssaNetwork(k));
    for (auto k : a.stubKeys()) c->stubIs(k, a.stub(k));
    return c;
  }
};

TEST_F(ConvergenceTest, RandomChangesEndAsAFreshStartFromTheFinalConfiguration) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    rng.seed(seed);
    buildInstance();
    // The area is added after buildInstance(), so in this run its settings arrive as changes.
    auto area = cfg->areaConfigIs(kArea);
    // What a fresh start is built from: standalone until then.
    auto finalInst = Inst::InstanceConfigIs(1);
    finalInst->vrfNameIs(L3::VrfName("default"));
    auto finalArea = AreaCfg::AreaConfigIs(kArea);
    std::string changes;
    for (int step = 0; step < 12; ++step) {
      Change c = randomChange();
      changes += c.text + "; ";
      if (!c.apply) {
        // The new entity differs from the old by one more change.
        Change more = randomChange();
        while (!more.apply) more = randomChange();
        changes += "(new entity: " + more.text + "); ";
        // finalArea has received the same changes as the running area, so its copy has the same
        // contents in a new entity. The extra change is applied before the entity is put in place
        // and so arrives together with the replacement.
        auto replacement = copyOf(*finalArea);
        more.apply(*cfg, *replacement);
        more.apply(*finalInst, *finalArea);
        cfg->areaConfigIs(replacement);
        // Later steps must write to the new entity, as the old one is no longer part of cfg.
        area = replacement;
        continue;
      }
      c.apply(*cfg, *area);
      c.apply(*finalInst, *finalArea);
    }
    // Taken before fresh(), because the second run reports through the same engine instance.
    auto changed = Rib::Engine::instance().stateLines();
    fresh();
    // The area is attached complete and the instance is in the configuration before build(), so
    // the second run sees only the final values.
    finalInst->areaConfigIs(finalArea);
    config->instanceConfigIs(finalInst);
    cfg = finalInst;
    build();
    // A mismatch does not stop the loop, so one run reports each seed that fails.
    EXPECT_EQ(changed, Rib::Engine::instance().stateLines()) << "seed " << seed << ": " << changes;
    fresh();
  }
}

}  // namespace
}  // namespace korveltest
