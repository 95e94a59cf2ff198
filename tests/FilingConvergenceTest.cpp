// Random sequences of vrfName edits in place, replacement entities,
// removals, relay generations and the root building either state machine
// again: after every step the configuration state machine and the max-LSA
// tracker run each instance in the same VRF, the one it was filed under
// (the name it carried when the configuration state machine that runs it
// filed it; a replacement entity files at once), and a relay generation of
// any VRF, enabled or disabled, reaches the same instance in both: their
// VRF indexes name the same instance for every VRF. Each seed is
// reproducible; a failure prints the seed and the steps.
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

// Each instance moves between two VRFs of its own, so that no two
// instances are ever filed under one VRF: 1 between the default VRF and
// blue, 2 between red and green (no relay), 3 between white and black.
std::map<U32, std::vector<std::string>> const kVrfsOf{
    {1, {"default", "blue"}}, {2, {"red", "green"}}, {3, {"white", "black"}}};
char const* const kRelayed[] = {"blue", "red", "white", "black"};
// With several instances in one VRF at times, every instance moves among
// these (green has no relay), and edits in place swap VRFs too.
char const* const kShared[] = {"default", "blue", "red", "green"};

class FilingConvergenceTest : public RootFixture {
 protected:
  std::mt19937 rng;
  std::vector<std::string> steps;
  std::map<U32, std::string> filed;  // the VRF each configured instance is filed under
  std::map<std::string, Zel::Ptr<Ip::VrfVumRelayStatusLocal>> relays;
  bool configSm = true, tracker = true;
  U32 hw = 0;
  // Instances share VRFs. The sequences then leave out what takes a VRF's
  // index entry from both state machines alike whichever instance it names
  // (a removal, a replacement naming another VRF), which only a rebuilt
  // configuration state machine indexes again, and a relay's disabled
  // generation, which leaves its VRF's other instances reachable until a
  // rebuilt configuration state machine asks the relay again: neither
  // depends on an edit in place.
  bool shared = false;

  U32 pick(U32 n) { return std::uniform_int_distribution<U32>(0, n - 1)(rng); }
  std::string vrfOf(U32 id) { return shared ? kShared[pick(4)] : kVrfsOf.at(id)[pick(2)]; }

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
    U32 id = 1 + pick(3);
    auto entity = world.config->instanceConfig(id);
    if (shared) {
      switch (pick(4)) {
        case 0: {
          U32 otherId = 1 + (id + pick(2)) % 3;
          auto other = world.config->instanceConfig(otherId);
          L3::VrfName const was = entity->vrfName();
          entity->vrfNameIs(other->vrfName());
          other->vrfNameIs(was);
          steps.push_back("swap " + std::to_string(id) + " and " + std::to_string(otherId));
          return;
        }
        case 1: {
          std::string vrf = kShared[1 + pick(2)];
          steps.push_back("relay " + vrf + " up");
          relay(vrf, true);
          return;
        }
        default:
          break;
      }
    }
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
        if (!entity) return;
        entity->vrfNameIs(L3::VrfName(vrfOf(id)));
        steps.push_back("edit " + std::to_string(id) + " to " + entity->vrfName().stringValue());
        return;
      case 3: {
        if (shared) return;
        std::string vrf = vrfOf(id);
        steps.push_back("new entity " + std::to_string(id) + " in " + vrf);
        World::instance(*world.config, id, vrf.c_str());
        filed[id] = vrf;
        return;
      }
      case 4:
        if (!entity || shared) return;
        steps.push_back("remove " + std::to_string(id));
        world.config->instanceConfigDel(id);
        filed.erase(id);
        return;
      case 5: {
        if (shared) return;
        std::string vrf = kRelayed[pick(4)];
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
    auto named = [](auto const& e) { return e ? std::to_string(e->instance()) : std::string("none"); };
    std::vector<std::string> vrfs(std::begin(kShared), std::end(kShared));
    for (auto const& v : kVrfsOf) vrfs.insert(vrfs.end(), v.second.begin(), v.second.end());
    for (auto const& v : vrfs) {
      L3::VrfName const vrf(v);
      EXPECT_EQ(named(sm->vrfNameToInstance(vrf)), named(t->vrfNameToInstance(vrf))) << "VRF " << v;
    }
  }

  void freshWorld() {
    root = Korvel::rootFactory(Zel::Name("root"));
    Korvel::ospfRoot = nullptr;
    world = World();
    Rib::Engine::instance().reset();
  }

  void run(U32 seed, int count) {
    rng.seed(seed);
    steps.clear();
    filed.clear();
    relays.clear();
    configSm = tracker = true;
    for (auto const& v : kRelayed) relay(v, true);
    for (auto const& v : kVrfsOf) {
      std::string vrf = shared ? vrfOf(v.first) : v.second[0];
      World::instance(*world.config, v.first, vrf.c_str());
      filed[v.first] = vrf;
      if (shared) steps.push_back(std::to_string(v.first) + " created in " + vrf);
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

TEST_F(FilingConvergenceTest, BothStateMachinesRunEachInstanceWhereItWasFiled) {
  for (U32 seed = 1; seed <= 300 && !HasFailure(); ++seed) {
    run(seed, 16);
    freshWorld();
  }
}

// Two or three instances in one VRF, and swaps: a move leaves the other
// instances of the VRFs it leaves and reaches decided as a fresh start
// decides them.
TEST_F(FilingConvergenceTest, InstancesSharingVrfsAreDecidedAlikeInBoth) {
  shared = true;
  for (U32 seed = 1; seed <= 300 && !HasFailure(); ++seed) {
    run(seed, 16);
    freshWorld();
  }
}

}  // namespace
