// A small world for the configuration state machine: the twelve inputs,
// built directly, with helpers for instances, relays and readiness, and
// sinks for the engine journal and the trace records.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "config/OspfConfigSm.h"
#include "instance/InstanceConfig.h"
#include "rib/Engine.h"
#include "root/Root.h"

namespace korveltest {

using Korvel::OspfConfigSm;

// The journal lines that create and delete an instance.
inline std::string vrfPrefix(std::string const& vrf) {
  // The default VRF adds nothing to the key, so its instance lines start directly with 0x800.
  if (vrf == "default") return "";
  return "0x1f00 0x1f01=\"" + vrf + "\" 0x1f02=\"" + vrf + "\" 0x1f04 ";
}
inline std::string created(U32 id, std::string const& vrf) {
  // The id appears twice: created(1, "default") gives "exec Instance [0x800 0x801=1] list 15=1".
  return "exec Instance [" + vrfPrefix(vrf) + "0x800 0x801=" + std::to_string(id) + "] list 15=" + std::to_string(id);
}
inline std::string deleted(U32 id, std::string const& vrf) {
  // The bracketed key must stay identical to the one in created(), since both lines name the same
  // instance.
  return "exec Instance [" + vrfPrefix(vrf) + "0x800 0x801=" + std::to_string(id) + "] delete";
}

// Base fixture that owns the inputs and records what the state machine does with them. GoogleTest
// constructs a new object for each test, so the entities start fresh, while the engine and the
// trace facility are shared by the process and are handled in SetUp() and TearDown(). Inputs may
// be filled before build() or changed after it, which lets a test choose between start-up and
// running behaviour.
class ConfigSmWorld : public ::testing::Test {
 protected:
  Zel::Ptr<Routing::Ospf::Status> status = Routing::Ospf::Status::StatusIs("status");
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown = Routing::Ospf::Shutdown::ShutdownIs("shutdown");
  Zel::Ptr<Routing::Ospf::Config> config = Routing::Ospf::Config::ConfigIs(Zel::Name("config"));
  Zel::Ptr<Ip::Status> ipStatus = Ip::Status::StatusIs("ipStatus");
  Zel::Ptr<Routing::Config> routingConfig = Routing::Config::ConfigIs(L3::VrfName("default"));
  Zel::Ptr<Routing::Hardware::Status> hwStatus = Routing::Hardware::Status::StatusIs("hw");
  Zel::Ptr<Routing::VrfConfigDir> routingVrfs = Routing::VrfConfigDir::VrfConfigDirIs("rvc");
  Zel::Ptr<TriskReady::VrfConfigDir> rrc = TriskReady::VrfConfigDir::VrfConfigDirIs("rrc");
  Zel::Ptr<Zel::Dir> rsd = Zel::Dir::DirIs("rsd");
  Zel::Ptr<Interface::IntfStatusIndexDir> kernel = Interface::IntfStatusIndexDir::IntfStatusIndexDirIs("kid");
  Zel::Ptr<Ip::AllVrfStatusLocal> vrfs = Ip::AllVrfStatusLocal::AllVrfStatusLocalIs("vrfs");
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal> relays = Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs("relays");
  // Null until build() is called.
  Zel::Ptr<OspfConfigSm> sm;

  struct Trace {
    int level;
    std::string text;
  };
  // Grows until a test clears it, so negative checks need a clear() just before the step they
  // examine.
  std::vector<Trace> traces;
  int sink = 0;

  void SetUp() override {
    // The engine is a single shared object; lines left by an earlier test would otherwise show up
    // in this one's journal.
    Rib::Engine::instance().reset();
    Zel::TraceFacility* f = Zel::traceFacility("Korvel");
    f->isOnIs(true);
    // Tests look for records of levels 7 and 8, so every level has to be on.
    f->allLevelsIs(true);
    sink = Zel::traceSinkAdd([this](Zel::TraceRecord const& r) {
      if (r.facility == "Korvel") traces.push_back({r.level, r.text});
    });
  }
  void TearDown() override {
    // The state machine goes first, while the sink and its vector still exist for anything traced
    // on the way. The sink captures this fixture and must be removed before the object dies. The
    // engine is reset last, which also drops lines journaled during the teardown.
    sm = nullptr;
    Korvel::ospfRoot = nullptr;
    Zel::traceSinkDel(sink);
    Rib::Engine::instance().reset();
  }

  Zel::Ptr<OspfConfigSm> build() {
    // The inputs are matched by position, so their order is fixed. On a repeated call the previous
    // state machine is still held while the new one is made, and is released only by the
    // assignment.
    sm = OspfConfigSm::OspfConfigSmIs({status, shutdown, config, ipStatus, routingConfig, hwStatus, routingVrfs, rrc,
                                       rsd, kernel, vrfs, relays});
    return sm;
  }

  // An instance configuration, complete before it enters the configuration.
  Zel::Ptr<Routing::Ospf::InstanceConfig> instance(U32 id, std::string const& vrf) {
    auto e = Routing::Ospf::InstanceConfig::InstanceConfigIs(id);
    e->vrfNameIs(L3::VrfName(vrf));
    config->instanceConfigIs(e);
    return e;
  }
  Zel::Ptr<Ip::VrfVumRelayStatusLocal> relay(std::string const& vrf, bool enabled) {
    auto r = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName(vrf));
    // The flag is set before the entity enters the directory, so a running state machine first
    // sees it with its final value. Calling again with the same name makes another entity rather
    // than changing the earlier one.
    r->enabledIs(enabled);
    relays->vrfIs(r);
    return r;
  }
  // Both readiness entities of a VRF; ready unless told otherwise.
  Zel::Ptr<TriskReady::VrfStatus> readyStatus(std::string const& vrf, bool grestartReady = true) {
    auto s = TriskReady::VrfStatus::VrfStatusIs(Zel::Name(vrf));
    s->grestartReadyIs(grestartReady);
    // Stored under the VRF's name in the general directory, whereas readyConfig() uses the typed
    // one.
    rsd->entityRefIs(Zel::Name(vrf), s);
    return s;
  }
  Zel::Ptr<TriskReady::VrfConfig> readyConfig(std::string const& vrf, bool initialized = true) {
    auto c = TriskReady::VrfConfig::VrfConfigIs(Zel::Name(vrf));
    c->initializedIs(initialized);
    rrc->vrfConfigIs(c);
    return c;
  }
  Zel::Ptr<TriskReady::RouteConfig> record(std::string const& vrf) { return rrc->routeConfig(Zel::Name(vrf), 4); }

  std::vector<std::string> journal() const { return Rib::Engine::instance().lines(); }
  // The instance creations and deletions of the journal, and then the
  // journal is forgotten: the instances' own settings are not under test here.
  std::vector<std::string> takeOps() {
    std::vector<std::string> out;
    for (auto const& l : Rib::Engine::instance().lines())
      if (l.rfind("exec Instance [", 0) == 0 && l.find("0x800 0x801=") != std::string::npos) out.push_back(l);
    // The matching lines have been copied by now. A second call straight afterwards returns
    // nothing, and journal() is empty too.
    Rib::Engine::instance().reset();
    return out;
  }
  bool traced(std::string const& text, int level = -1) const { return traceIndex(text, level) >= 0; }
  // Finds the first record at or after from whose whole text is equal; a partial text never
  // matches. A negative level accepts any level, and -1 is returned when nothing is found.
  int traceIndex(std::string const& text, int level = -1, int from = 0) const {
    for (size_t i = size_t(from); i < traces.size(); ++i)
      if (traces[i].text == text && (level < 0 || traces[i].level == level)) return int(i);
    return -1;
  }
  int traceCount(std::string const& text) const {
    return int(std::count_if(traces.begin(), traces.end(), [&](Trace const& t) { return t.text == text; }));
  }
  // Whether the texts were traced in this order (other records between).
  bool tracedInOrder(std::vector<std::string> const& texts) const {
    // Index from which the next text may match.
    int at = 0;
    for (auto const& t : texts) {
      int i = traceIndex(t, -1, at);
      if (i < 0) {
        // Names the text that broke the sequence, which the caller's EXPECT_TRUE could not show. A
        // text traced only before its predecessor fails like one never traced.
        ADD_FAILURE() << "not traced in order: " << t;
        return false;
      }
      // A match at index 3 moves the search to 4, so a text listed twice needs two records.
      at = i + 1;
    }
    return true;
  }
};

}  // namespace korveltest
