// Random sequences of interface changes (configurations, management
// interfaces, devices with several naming one interface, IP and L3
// statuses, areas, relays, LDP-IGP synchronisation) against a fresh start
// from the final inputs, compared by the engine's committed state. Each
// seed is reproducible; a failure prints the seed and the steps.
#include <functional>
#include <random>
#include <sstream>
#include "IntfWorld.h"
#include "area/LdpIntfConfig.h"

namespace korveltest {

namespace {
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
char const* const kAreas[] = {"0.0.0.0", "0.0.0.1", "0.0.0.2"};
char const* const kVrfs[] = {"default", "red"};
}  // namespace

class IntfRandomConvergenceTest : public IntfWorld {
 protected:
  std::mt19937 rng;
  std::vector<std::string> steps;
  std::map<std::string, Zel::Ptr<Ldp::LdpIntfConfig>> ldp;
  Zel::Ptr<Ip::VrfVumRelayStatusLocal> red;
  bool redWentDown = false;

  // The interfaces and devices a generator works on.
  Names intfs = {"Ethernet1", "Ethernet2", "Ethernet3", "Management1"};
  Names devices = {"et1", "et2", "et3", "ma1"};

  U32 pick(U32 n) { return std::uniform_int_distribution<U32>(0, n - 1)(rng); }
  template <class T, size_t N>
  std::string any(T const (&a)[N]) { return a[pick(N)]; }
  std::string any(Names const& a) { return a[pick(U32(a.size()))]; }
  void note(std::string const& s) { steps.push_back(s); }

  Zel::Ptr<Routing::Ospf::IntfConfig> newConfig(std::string const& name) {
    auto c = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name(name));
    c->costIs(pick(3));
    c->areaIdIs(Brelt::IpAddr(any(kAreas)));
    // A management interface's own entry is not used; one that names an
    // area is the one that could mislead.
    c->areaIdPresentIs(name.rfind("Management", 0) == 0 || pick(2));
    c->strictRouterIs(pick(2));
    c->authTypeIs(pick(3));
    for (U32 k = 1; k <= 3; ++k)
      if (pick(2)) c->md5AuthIs(k, Zel::String8(pick(3) ? "key" + std::to_string(k) : ""));
    c->simpleAuthIs(Zel::String8(pick(2) ? "simple" : ""));
    std::ostringstream o;
    o << "config " << name << " cost=" << c->cost() << " area=" << c->areaId() << "/" << c->areaIdPresent()
      << " strict=" << c->strictRouter() << " auth=" << c->authType() << " md5=";
    for (U32 k : c->md5AuthKeys()) o << k << (c->md5Auth(k).stringValue().empty() ? "(empty)" : "") << ",";
    note(o.str());
    return c;
  }

  void step() {
    std::string intf = any(intfs);
    Brelt::IntfId id(intf);
    switch (pick(11)) {
      case 0:
        config->intfConfigIs(newConfig(intf));
        break;
      case 1:
        note("config " + intf + " removed");
        config->intfConfigDel(Zel::Name(intf));
        break;
      case 2:
        if (auto c = config->intfConfig(Zel::Name(intf))) {
          note("change " + intf);
          switch (pick(5)) {
            case 0: c->costIs(pick(50)); break;
            case 1: c->areaIdIs(Brelt::IpAddr(any(kAreas))); break;
            case 2: c->areaIdPresentIs(!c->areaIdPresent()); break;
            case 3: c->authTypeIs(pick(3)); break;
            default: c->md5AuthDel(1 + pick(3)); break;
          }
          note("  -> cost=" + std::to_string(c->cost()) + " area present=" + std::to_string(c->areaIdPresent()) +
               " auth=" + std::to_string(c->authType()));
        }
        break;
      case 3: {
        // Several devices may name one interface at a time.
        std::string dev = any(devices);
        note("device " + dev + " names " + intf);
        device(dev, intf);
        break;
      }
      case 4: {
        std::string dev = any(devices);
        note("device " + dev + " removed");
        kernel->intfStatusDel(Zel::String8(dev));
        break;
      }
      case 5: {
        // The IP interface status comes and goes; while it is there its L3
        // status changes.
        auto entry = ipStatus->ipIntfStatus(id);
        if (entry && pick(4) == 0) {
          note("ip status " + intf + " removed");
          ipStatus->ipIntfStatusDel(id);
          break;
        }
        if (!entry) {
          note("ip status " + intf);
          entry = Ip::IpIntfStatus::IpIntfStatusIs(id);
          ipStatus->ipIntfStatusIs(entry);
        }
        if (pick(3) == 0) {
          note("l3 status " + intf + " removed");
          entry->l3StatusIs(nullptr);
        } else {
          std::string vrf = any(kVrfs);
          note("l3 status " + intf + " vrf " + vrf);
          auto l3 = L3::Intf::Status::StatusIs(Zel::Name(intf));
          l3->vrfIs(L3::VrfName(vrf));
          entry->l3StatusIs(l3);
        }
        break;
      }
      case 6: {
        U32 inst = 1 + pick(2);
        std::string area = any(kAreas);
        auto ic = config->instanceConfig(inst);
        if (ic->areaConfig(Brelt::IpAddr(area))) {
          note("instance " + std::to_string(inst) + " area " + area + " removed");
          ic->areaConfigDel(Brelt::IpAddr(area));
        } else {
          note("instance " + std::to_string(inst) + " area " + area + " added");
          ic->areaConfigIs(Brelt::IpAddr(area));
        }
        break;
      }
      case 7:
        if (!red->enabled() && pick(2)) {
          // The entry of a relay that is down goes and comes back.
          note("relay red entry made again, down");
          relays->vrfDel(L3::VrfName("red"));
          red = relay("red", false);
          break;
        }
        note(std::string("relay red ") + (red->enabled() ? "down" : "up"));
        if (red->enabled()) redWentDown = true;
        red->enabledIs(!red->enabled());
        break;
      case 8: {
        auto e = Ldp::LdpIntfConfig::LdpIntfConfigIs(Zel::Name(intf));
        e->igpSyncIs(pick(3));
        note("ldp " + intf + " igpSync=" + std::to_string(e->igpSync()));
        ldp[intf] = e;
        sm->ldpIntfConfigIs(e);
        break;
      }
      case 9:
        if (ldp.count(intf)) {
          note("ldp " + intf + " removed");
          ldp.erase(intf);
          sm->ldpIntfConfigDel(Zel::Name(intf));
        }
        break;
      default:
        if (ldp.count(intf)) {
          ldp[intf]->igpSyncIs(pick(3));
          note("ldp " + intf + " igpSync changed to " + std::to_string(ldp[intf]->igpSync()));
        }
        break;
    }
  }

  // The VRF red engine keeps what it held when its relay went down (the
  // recording engine cannot lose it), so after that only the default VRF's
  // objects are compared; which interfaces are active, and in which VRF,
  // stands in for the rest. A synchronisation mode reset to the engine's
  // default reads as no mode.
  Lines compared() const {
    Lines out;
    for (auto const& intf : intfs)
      if (sm->activeConfig(Zel::Name(intf))) out.push_back("active " + intf + " in " + vrfOf(intf));
    for (auto l : Rib::Engine::instance().stateLines()) {
      if (redWentDown && l.rfind("[0x1f00", 0) == 0) continue;
      auto at = l.find(" 23=3");
      if (at != std::string::npos && at + 5 == l.size()) l.erase(at);
      out.push_back(l);
    }
    return out;
  }

  void run(U32 seed, int count) {
    rng.seed(seed);
    steps.clear();
    ldp.clear();
    redWentDown = false;
    Rib::Engine::instance().reset();
    instance(1, "default")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
    instance(2, "red")->areaConfigIs(Brelt::IpAddr("0.0.0.0"));
    red = relay("red", true);
    build();
    for (int i = 0; i < count; ++i) step();
    Lines now = compared();
    sm = nullptr;
    Rib::Engine::instance().reset();
    build();
    for (auto const& l : ldp) sm->ldpIntfConfigIs(l.second);
    Lines fresh = compared();
    std::ostringstream o;
    for (auto const& s : steps) o << "\n  " << s;
    EXPECT_EQ(now, fresh) << "seed " << seed << ", steps:" << o.str();
  }

  void runAll(U32 seeds, int count) {
    for (U32 seed = 1; seed <= seeds; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      // A fresh world per seed.
      sm = nullptr;
      config = Routing::Ospf::Config::ConfigIs(Zel::Name("config"));
      ipStatus = Ip::Status::StatusIs("ipStatus");
      kernel = Interface::IntfStatusIndexDir::IntfStatusIndexDirIs("kid");
      relays = Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs("relays");
      run(seed, count);
      if (HasFailure()) break;
    }
  }
};

TEST_F(IntfRandomConvergenceTest, RandomSequencesEndAsAFreshStart) { runAll(400, 20); }

// Fewer interfaces, one of them a management interface, so that its own
// configuration entry, its VRF and the areas meet often.
TEST_F(IntfRandomConvergenceTest, RandomSequencesWithAManagementInterfaceEndAsAFreshStart) {
  intfs = {"Ethernet1", "Management1"};
  devices = {"et1", "ma1"};
  runAll(400, 20);
}

}  // namespace korveltest
