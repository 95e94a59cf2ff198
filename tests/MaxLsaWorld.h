// A world for max-LSA tests: a whole root whose default VRF (and, on
// request, other VRFs) is routed and ready, so that instances are enabled in
// the engine; a log recorder; LSA-count reports as the engine sends them;
// and simulated time relative to the start of the test.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include "RootWorld.h"
#include "instance/InstanceConfig.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"

namespace korveltest {

class MaxLsaWorld : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    logSink_ = Zel::logSinkAdd([this](Zel::LogRecord const& r) {
      std::string line = r.name;
      for (U32 a : r.args) line += " " + std::to_string(a);
      logs.push_back(line);
      logTexts.push_back(r.text);
    });
    world.routingConfig->routingIs(true);
    world.routingHwStatus->maxEcmpIs(16);
    ready("default");
    t0 = Zel::now();
  }
  void TearDown() override {
    Zel::logSinkDel(logSink_);
    RootFixture::TearDown();
  }

  void ready(char const* vrf) {
    auto c = TriskReady::VrfConfig::VrfConfigIs(Zel::Name(vrf));
    c->initializedIs(true);
    world.ribReadyVrfConfigDir->vrfConfigIs(c);
    auto s = TriskReady::VrfStatus::VrfStatusIs(Zel::Name(vrf));
    s->grestartReadyIs(true);
    world.ribReadyVrfStatusDir->entityRefIs(Zel::Name(vrf), s);
  }
  // A VRF other than default: routed, active, relayed and ready.
  void vrf(char const* name) {
    auto routing = Routing::Config::ConfigIs(L3::VrfName(name));
    routing->routingIs(true);
    world.routingVrfConfigDir->vrfConfigIs(routing);
    auto local = Ip::VrfStatusLocal::VrfStatusLocalIs(L3::VrfName(name));
    local->stateIs(1);
    world.allVrfStatusLocal->vrfIs(local);
    auto relay = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName(name));
    relay->enabledIs(true);
    world.allVrfVumStatusLocal->vrfIs(relay);
    ready(name);
  }

  // An enabled instance with max-LSA protection: limit 100, three timed
  // hold-downs of 5 minutes, count reset 10 minutes after a hold-down.
  Zel::Ptr<Routing::Ospf::InstanceConfig> instance(U32 id, char const* vrf = "default") {
    auto ic = World::instance(*world.config, id, vrf);
    ic->enableIs(true);
    ic->maxLsaIs(100);
    ic->maxLsaIgnoreCountIs(3);
    ic->maxLsaIgnoreTimeIs(5);
    ic->maxLsaResetTimeIs(10);
    return ic;
  }
  // Mounts the root with its notification object; what the start-up did is
  // forgotten.
  void start() {
    world.mountAll(*root);
    root->ospfNotifieeIs();
    mark();
  }
  // Forgets the journal, traces and logs so far (the engine keeps its
  // registered callbacks).
  void mark() {
    journalStart_ = Rib::Engine::instance().lines().size();
    traces.clear();
    logs.clear();
    logTexts.clear();
  }

  Korvel::OspfMaxLsaSmCreator& tracker() { return *root->ospfMaxLsaSmCreator(); }
  Zel::Ptr<Korvel::OspfMaxLsaSm> sm(U32 id) { return tracker().maxLsaSm(id); }
  Zel::Ptr<Routing::Ospf::InstanceStatus> entry(U32 id) { return world.status->instanceStatus(id); }
  Zel::Ptr<Korvel::OspfConfigSm::ZelInstanceConfig> reactor(U32 id) {
    return root->ospfConfigSm()->instanceConfigReactor(id);
  }

  // An LSA count as the engine pushes it (message 50).
  void report(U32 id, U32 count) {
    ASSERT_TRUE(Rib::Engine::instance().message(50, {{1, std::to_string(id)}, {17, std::to_string(count)}}));
  }

  // Simulated time since the test began.
  double at() const { return Zel::now() - t0; }
  void advanceTo(double sinceStart) { Zel::activityManager()->clock()->advanceTo(t0 + sinceStart); }
  void settle() { Zel::activityManager()->clock()->fireDue(); }

  // The journal since the last mark.
  std::vector<std::string> since() const {
    auto const& all = Rib::Engine::instance().lines();
    return std::vector<std::string>(all.begin() + std::min(journalStart_, all.size()), all.end());
  }
  // The engine's enable operations of an instance of the default VRF.
  std::vector<std::string> enables() const {
    std::vector<std::string> out;
    for (auto const& l : since())
      if (l.rfind("exec Enable ", 0) == 0) out.push_back(l);
    return out;
  }
  // The LSA-count queries of the journal.
  std::vector<std::string> queries() const {
    std::vector<std::string> out;
    for (auto const& l : since())
      if (l.rfind("numlsa ", 0) == 0 || l.rfind("dget", 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> takeLogs() {
    std::vector<std::string> out;
    out.swap(logs);
    logTexts.clear();
    return out;
  }

  std::vector<std::string> logs;
  std::vector<std::string> logTexts;
  double t0 = 0;

 private:
  int logSink_ = 0;
  size_t journalStart_ = 0;
};

typedef std::vector<std::string> Lines;

}  // namespace korveltest
