// Random sequences of vrfName edits in place (swaps among them),
// replacement entities, removals, relay generations and the root building
// either state machine again, with several instances in one VRF at times:
// after every step the configuration state machine and the max-LSA tracker
// run each instance in the same VRF, the one it was filed under (the name
// it carried when the configuration state machine that runs it filed it; a
// replacement entity files at once), and a relay generation of any VRF
// reaches the same instance in both (their VRF indexes name the same
// instance for every VRF). Each seed is reproducible; a failure prints the
// seed and the steps.
#include <map>
#include <random>
#include <sstream>
#include "RootWorld.h"
#include "config/OspfConfigSm.h"
#include "instance/InstanceConfig.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "maxlsa/OspfMaxLsaSmCreatorReactors.h"

using korveltest::RootFixture;
using korveltest::World;

namespace {

// Every instance moves among the same VRFs: green has no relay.
char const* const kVrfs[] = {"default", "blue", "red", "green"};
char const* const kRelayed[] = {"blue", "red"};
U32 const kInstances = 3;

class FilingConvergenceTest : public RootFixture {
 protected:
  std::mt19937 rng;
  std::vector<std::string> steps;
  std::map<U32, std::string> filed;  // the VRF each configured instance is filed under
  std::map<std::string, Zel::Ptr<Ip::VrfVumRelayStatusLocal>> relays;
  bool configSm = true, tracker = true;
  U32 hw = 0;

  U32 pick(U32 n) { return std::uniform_int_distribution<U32>(0, n - 1)(rng); }
  std::string anyVrf() { return kVrfs[pick(4)]; }

  void relay(std::string const& vrf, bool enabled) {
    auto& r = relays[vrf];
    if (!r) {
      r = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName(vrf));
      world.allVrfVumStatusLocal->vrfIs(r);
    }
    r->enabledIs(enabled);
    r->genCountIs(r->genCount() + 1);
  }
  // A start-up files every instance under the name it carries now when it
  // builds the configuration state machine; the tracker follows it.
  void startUp(bool newConfigSm) {
    if (newConfigSm || !configSm)
      for (auto& f : filed) f.second = world.config->instanceConfig(f.first)->vrfName().stringValue();
    configSm = tracker = true;
  }

  void step() {
    U32 id = 1 + pick(kInstances);
    auto entity = world.config->instanceConfig(id);
    switch (pick(11)) {
      case 0:
      case 1:
        if (!entity) return;
        entity->vrfNameIs(L3::VrfName(anyVrf()));
        steps.push_back("edit " + std::to_string(id) + " to " + entity->vrfName().stringValue());
        return;
      case 2: {
        U32 otherId = 1 + (id + pick(kInstances - 1)) % kInstances;
        auto other = world.config->instanceConfig(otherId);
        if (!entity || !other) return;
        L3::VrfName const was = entity->vrfName();
        entity->vrfNameIs(other->vrfName());
        other->vrfNameIs(was);
        steps.push_back("swap " + std::to_string(id) + " and " + std::to_string(otherId));
        return;
      }
      case 3: {
        std::string vrf = anyVrf();
        steps.push_back("new entity " + std::to_string(id) + " in " + vrf);
        World::instance(*world.config, id, vrf.c_str());
        filed[id] = vrf;
        return;
      }
      case 4:
        if (!entity) return;
        steps.push_back("remove " + std::to_string(id));
        world.config->instanceConfigDel(id);
        filed.erase(id);
        return;
      case 5: {
        std::string vrf = kRelayed[pick(2)];
        bool enabled = pick(3) != 0;
        steps.push_back("relay " + vrf + (enabled ? " up" : " down"));
        relay(vrf, enabled);
        return;
      }
      case 6:
        steps.push_back("new routingHwStatus");
        root->routingHwStatusIs(Routing::Hardware::Status::StatusIs(Zel::Name("hw" + std::to_string(++hw))));
        startUp(true);
        return;
      case 7:
        steps.push_back("ospfConfigSmDel");
        root->ospfConfigSmDel();
        configSm = false;
        return;
      case 8:
        steps.push_back("ospfMaxLsaSmCreatorDel");
        root->ospfMaxLsaSmCreatorDel();
        tracker = false;
        return;
      default:
        steps.push_back("start-up");
        root->handleInitialized();
        startUp(false);
        return;
    }
  }

  // Where each state machine runs each instance: the VRF of its instance
  // reactor, none while the instance is not reachable; the same for both,
  // and the VRF it was filed under when reachable.
  void expectAgreement() {
    auto sm = root->ospfConfigSm();
    auto t = root->ospfMaxLsaSmCreator();
    if (!sm || !t) return;
    for (auto const& f : filed) {
      auto c = sm->instanceConfigReactor(f.first);
      auto m = t->instanceConfigReactor(f.first);
      std::string inSm = c ? c->vrf().stringValue() : "none";
      std::string inTracker = m ? m->vrf().stringValue() : "none";
      EXPECT_EQ(inSm, inTracker) << "instance " << f.first;
      if (c) {
        EXPECT_EQ(inSm, f.second) << "instance " << f.first;
      }
      EXPECT_EQ(bool(m), bool(t->maxLsaSm(f.first)) && bool(world.status->instanceStatus(f.first)))
          << "instance " << f.first;
    }
    for (char const* v : kVrfs) {
      auto named = [&](auto const& e) { return e ? std::to_string(e->instance()) : std::string("none"); };
      L3::VrfName const vrf(v);
      EXPECT_EQ(named(sm->vrfNameToInstance(vrf)), named(t->vrfNameToInstance(vrf))) << "VRF " << v;
    }
  }

  void run(U32 seed, int count) {
    rng.seed(seed);
    steps.clear();
    filed.clear();
    relays.clear();
    configSm = tracker = true;
    for (auto const& v : kRelayed) relay(v, true);
    for (U32 id = 1; id <= kInstances; ++id) {
      std::string vrf = anyVrf();
      World::instance(*world.config, id, vrf.c_str());
      filed[id] = vrf;
      steps.push_back("at start " + std::to_string(id) + " in " + vrf);
    }
    world.mountAll(*root);
    for (int i = 0; i < count && !HasFailure(); ++i) {
      step();
      expectAgreement();
    }
    if (HasFailure()) {
      std::ostringstream o;
      for (auto const& s : steps) o << "\n  " << s;
      ADD_FAILURE() << "seed " << seed << ", steps:" << o.str();
    }
  }
};

TEST_F(FilingConvergenceTest, BothStateMachinesRunAndDecideEachInstanceWhereItWasFiled) {
  for (U32 seed = 1; seed <= 300 && !HasFailure(); ++seed) {
    run(seed, 16);
    // A fresh world per seed.
    root = Korvel::rootFactory(Zel::Name("root"));
    Korvel::ospfRoot = nullptr;
    world = World();
    Rib::Engine::instance().reset();
  }
}

}  // namespace
