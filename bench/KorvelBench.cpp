// Benchmarks of the plug-in with the recording engine, in-process: one OSPF
// instance in the default VRF with four areas and N interfaces, each with a
// kernel device, an address in the default VRF, area membership, cost, hello
// and dead interval and one network statement, added after the inputs are
// mounted (as the host does it, deferred deliveries run after every step);
// and clear requests with N of them waiting for an answer, or answered one
// after the other.
// The engine keeps no journal and nobody listens, and no trace level is on,
// as in a quiet host run without expectations (--host-like: as the host ran
// before, see below). With --callgrind CASE N one case runs once and
// callgrind counts only its work (bench/callgrind.py).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "rib/Engine.h"
#include "root/Root.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace {

// Interface k belongs to area k % kAreas, so the interfaces spread evenly over areas 0 to 3, and
// an operation on one area touches about a quarter of them.
constexpr U32 kAreas = 4;

Brelt::IpAddr areaId(U32 a) { return Brelt::IpAddr(a); }  // 0.0.0.a
Brelt::Prefix network(U32 k) { return Brelt::Prefix(Brelt::IpAddr((10u << 24) | (k / 250) << 16 | (k % 250) << 8), 24); }
std::string intfName(U32 k) { return "Ethernet" + std::to_string(k); }

// World's mutators end with this, so the work a change defers is measured with that change and
// does not spill into the next one.
void settle() { Zel::runActivities(); }

// --host-like: what the host did before it kept only what an expectation
// can read: every trace level on, every record and journal line kept.
bool hostLike = false;
struct HostLikeRecord {
  int level;
  std::string function;
  std::string text;
};
std::vector<HostLikeRecord> hostLikeRecords;

class World {
 public:
  explicit World(U32 n) : n_(n) {
    auto& engine = Rib::Engine::instance();
    engine.reset();
    engine.keepLinesIs(hostLike);
    engine.listenerIs(nullptr);
    Zel::traceDefaultLevelsIs(hostLike ? 0x1ff : 0);
    if (hostLike && !sink_)
      sink_ = Zel::traceSinkAdd([](Zel::TraceRecord const& r) {
        hostLikeRecords.push_back(HostLikeRecord{r.level, r.function, r.text});
      });

    // The inputs are filled before the root exists, so the instance, its areas and the readiness
    // of "default" are already there when they are mounted. Interfaces come later, through
    // addInterfaces().
    routingConfig_->routingIs(true);
    hw_->maxEcmpIs(16);
    rrc_->vrfConfigIs(Zel::Name("default"))->initializedIs(true);
    auto ready = TriskReady::VrfStatus::VrfStatusIs(Zel::Name("default"));
    ready->grestartReadyIs(true);
    rsd_->entityRefIs(Zel::Name("default"), ready);
    status_->instanceStatusIs(1);
    instance_ = Routing::Ospf::InstanceConfig::InstanceConfigIs(1);
    instance_->vrfNameIs(L3::VrfName("default"));
    instance_->enableIs(true);
    instance_->routerIdIs(Brelt::IpAddr("1.1.1.1"));
    config_->instanceConfigIs(instance_);
    // Must precede addInterface(), which looks these areas up for its network statements.
    for (U32 a = 0; a < kAreas; ++a) instance_->areaConfigIs(areaId(a));

    root_ = Korvel::rootFactory(Zel::Name("root"));
    settle();
    root_->configIs(config_); settle();
    root_->statusIs(status_); settle();
    root_->shutdownIs(shutdown_); settle();
    root_->routingConfigIs(routingConfig_); settle();
    root_->allVrfStatusLocalIs(vrfs_); settle();
    root_->allVrfVumStatusLocalIs(relays_); settle();
    root_->routingVrfConfigDirIs(rvd_); settle();
    root_->ldpConfigCollIs(ldp_); settle();
    root_->allKernelIntfDirIs(kernel_); settle();
    root_->ipConfigIs(ipConfig_); settle();
    root_->ipStatusIs(ipStatus_); settle();
    root_->clearRequestNodeIs(clearRequest_); settle();
    root_->clearResponseNodeIs(clearResponse_); settle();
    root_->routingHwStatusIs(hw_); settle();
    root_->ribReadyVrfConfigDirIs(rrc_); settle();
    root_->ribReadyVrfStatusDirIs(rsd_); settle();
  }
  // The sink goes first, so teardown adds no records. The root is released while the inputs, which
  // are members, still exist, and the work this defers runs before the engine is reset.
  ~World() {
    if (sink_) Zel::traceSinkDel(sink_);
    hostLikeRecords.clear();
    root_ = nullptr;
    Korvel::ospfRoot = nullptr;
    settle();
    Rib::Engine::instance().reset();
  }

  void addInterfaces() {
    for (U32 k = 1; k <= n_; ++k) addInterface(k);
  }
  // The device, the address entry and the OSPF configuration are tied together by the same
  // interface name, "Ethernet1" for k = 1, while the kernel device itself is "et1".
  void addInterface(U32 k) {
    std::string name = intfName(k);
    auto dev = Interface::IntfStatus::IntfStatusIs(Zel::String8("et" + std::to_string(k)));
    dev->intfIdIs(Brelt::IntfId(name));
    kernel_->intfStatusIs(dev); settle();
    auto ip = Ip::IpIntfConfig::IpIntfConfigIs(Brelt::IntfId(name));
    ip->addrIs(Brelt::IpAddr(network(k).address().value() | 1));
    ipConfig_->ipIntfConfigIs(ip); settle();
    auto vrf = Ip::IntfVrfConfig::IntfVrfConfigIs(Zel::Name("vrfConfig"));
    vrf->vrfNameIs(L3::VrfName("default"));
    // The address entry is already in ipConfig_, so its VRF arrives as a change of a known entry.
    ip->vrfConfigIs(vrf); settle();
    addIntfConfig(k);
    instance_->networkAreaIs(network(k), instance_->areaConfig(areaId(k % kAreas))); settle();
  }
  void addIntfConfig(U32 k) {
    auto c = Routing::Ospf::IntfConfig::IntfConfigIs(Zel::Name(intfName(k)));
    c->costIs(10 + k % 7);
    c->helloIntervalIs(10 + k % 3);
    // Four times the hello interval: k = 1 gets hello 11 and dead 44.
    c->routerDeadIntervalIs(40 + 4 * (k % 3));
    c->areaIdIs(areaId(k % kAreas));
    c->areaIdPresentIs(true);
    c->enableIs(true);
    // Inserted only once filled in, so the configuration arrives complete instead of attribute by
    // attribute.
    config_->intfConfigIs(c); settle();
  }
  // Removes the OSPF configuration alone. Device, address and network statement stay, so
  // addIntfConfig(k) is enough to bring the interface back.
  void delIntfConfig(U32 k) { config_->intfConfigDel(Zel::Name(intfName(k))); settle(); }

  Zel::Ptr<Routing::Ospf::IntfConfig> intfConfig(U32 k) { return config_->intfConfig(Zel::Name(intfName(k))); }
  // Interface k must be configured, as the looked-up entry is used unchecked.
  void helloIs(U32 k, U32 v) { intfConfig(k)->helloIntervalIs(v); settle(); }
  void maxLsaIs(U32 v) { instance_->maxLsaIs(v); settle(); }

  // N clear requests to instance 1 under keys k0 to kN-1; the recording
  // engine never answers, so all of them keep waiting.
  void clearRequestsWaiting(U32 n) {
    for (U32 k = 0; k < n; ++k) clearIs(k, 0);
  }
  // The request under key k with another target, so that it goes out again
  // and settles the one before it.
  void clearAgain(U32 k) { clearIs(k, clearRequest_->clearRequest(clearKey(k)).target == 0 ? 1 : 0); }
  // Removes them again (which sends nothing), so that the same keys can ask
  // anew.
  void clearRequestsDel(U32 n) {
    for (U32 k = 0; k < n; ++k) {
      clearRequest_->clearRequestDel(clearKey(k));
      settle();
    }
  }
  void clearIs(U32 k, U32 target) {
    clearRequest_->clearRequestIs(clearKey(k), Routing::Ospf::ClearRequest{1, target, Zel::String8(), Brelt::IpAddr()});
    settle();
  }
  static Zel::String8 clearKey(U32 k) { return Zel::String8("k" + std::to_string(k)); }
  // The handles of the requests waiting for an answer, oldest first.
  static std::vector<U16> waitingHandles() {
    std::vector<U16> out;
    for (auto const& r : Rib::Engine::instance().requests()) out.push_back(r.handle);
    return out;
  }
  // The engine's last answer to the request with this handle: a count of
  // cleared items, which the plug-in writes as the key's response.
  static void answer(U16 handle) {
    Rib::Engine::instance().answer(handle, {}, {{1, "1"}}, true);
    settle();
  }

  // The area of interface 1 with its interfaces and their network statements.
  void delArea(U32 a) {
    // With ten interfaces and a = 1 this takes 1, 5 and 9. The area itself is deleted last, once
    // nothing here refers to it.
    for (U32 k = 1; k <= n_; ++k) {
      if (k % kAreas != a) continue;
      delIntfConfig(k);
      instance_->networkAreaDel(network(k)); settle();
    }
    instance_->areaConfigDel(areaId(a)); settle();
  }
  void addArea(U32 a) {
    // The area comes first because the network statements below look it up.
    instance_->areaConfigIs(areaId(a)); settle();
    for (U32 k = 1; k <= n_; ++k) {
      if (k % kAreas != a) continue;
      addIntfConfig(k);
      instance_->networkAreaIs(network(k), instance_->areaConfig(areaId(a))); settle();
    }
  }

 private:
  U32 n_;
  // Zero means that no sink was added, and the destructor then removes none.
  int sink_ = 0;
  Zel::Ptr<Routing::Ospf::Config> config_ = Routing::Ospf::Config::ConfigIs(Zel::Name("cfg"));
  Zel::Ptr<Routing::Ospf::Status> status_ = Routing::Ospf::Status::StatusIs(Zel::Name("st"));
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown_ = Routing::Ospf::Shutdown::ShutdownIs(Zel::Name("sd"));
  Zel::Ptr<Routing::Config> routingConfig_ = Routing::Config::ConfigIs(L3::VrfName("default"));
  Zel::Ptr<Routing::Hardware::Status> hw_ = Routing::Hardware::Status::StatusIs(Zel::Name("hw"));
  Zel::Ptr<Ip::AllVrfStatusLocal> vrfs_ = Ip::AllVrfStatusLocal::AllVrfStatusLocalIs(Zel::Name("vsl"));
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal> relays_ =
      Ip::AllVrfVumRelayStatusLocal::AllVrfVumRelayStatusLocalIs(Zel::Name("vrl"));
  Zel::Ptr<Routing::VrfConfigDir> rvd_ = Routing::VrfConfigDir::VrfConfigDirIs(Zel::Name("rvd"));
  Zel::Ptr<TriskReady::VrfConfigDir> rrc_ = TriskReady::VrfConfigDir::VrfConfigDirIs(Zel::Name("rrc"));
  Zel::Ptr<Ldp::LdpConfigColl> ldp_ = Ldp::LdpConfigColl::LdpConfigCollIs(Zel::Name("ldp"));
  Zel::Ptr<Interface::IntfStatusIndexDir> kernel_ =
      Interface::IntfStatusIndexDir::IntfStatusIndexDirIs(Zel::Name("kid"));
  Zel::Ptr<Ip::Config> ipConfig_ = Ip::Config::ConfigIs(Zel::Name("ipc"));
  Zel::Ptr<Ip::Status> ipStatus_ = Ip::Status::StatusIs(Zel::Name("ips"));
  Zel::Ptr<Routing::Ospf::ClearRequestNode> clearRequest_ =
      Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("creq"));
  Zel::Ptr<Routing::Ospf::ClearResponseNode> clearResponse_ =
      Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("cresp"));
  Zel::Ptr<Zel::Dir> rsd_ = Zel::Dir::DirIs(Zel::Name("rsd"));
  Zel::Ptr<Routing::Ospf::InstanceConfig> instance_;
  // Declared last, so if the constructor throws, the root is still destroyed before the inputs it
  // follows.
  Zel::Ptr<Korvel::Root> root_;
};

U32 size(benchmark::State const& state) { return U32(state.range(0)); }

// Times only the adding of interfaces; building and destroying the World happen while the timer is
// paused.
void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(size(state));
    state.ResumeTiming();
    w->addInterfaces();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  // Inverting the rate gives time per interface: 1000 interfaces added in 0.5 s show as 0.0005 s.
  state.counters["per_intf"] = benchmark::Counter(double(state.iterations()) * size(state),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IntfSetting(benchmark::State& state) {
  World w(size(state));
  w.addInterfaces();
  bool flip = false;
  // Interface 1 is built with hello 11, so starting with 21 makes each iteration a real change.
  for (auto _ : state) w.helloIs(1, (flip = !flip) ? 21 : 11);
}

void BM_InstanceSetting(benchmark::State& state) {
  World w(size(state));
  w.addInterfaces();
  bool flip = false;
  for (auto _ : state) w.maxLsaIs((flip = !flip) ? 5000 : 0);
}

void BM_DeleteAndAddIntf(benchmark::State& state) {
  World w(size(state));
  w.addInterfaces();
  // Both halves are timed, and the second restores the state the next iteration needs.
  for (auto _ : state) {
    w.delIntfConfig(1);
    w.addIntfConfig(1);
  }
}

void BM_DeleteArea(benchmark::State& state) {
  World w(size(state));
  w.addInterfaces();
  for (auto _ : state) {
    w.delArea(1);
    state.PauseTiming();
    w.addArea(1);
    state.ResumeTiming();
  }
}

// One clear request with N others waiting for an answer: each waiting key
// in turn asks again.
void BM_ClearRequest(benchmark::State& state) {
  World w(0);
  w.clearRequestsWaiting(size(state));
  U32 k = 0;
  for (auto _ : state) {
    w.clearAgain(k);
    k = (k + 1) % size(state);
  }
}

// N clear requests waiting, then each answered in turn, oldest or newest
// first: the time is per answer.
void BM_ClearAnswer(benchmark::State& state, bool newestFirst) {
  World w(0);
  for (auto _ : state) {
    state.PauseTiming();
    w.clearRequestsWaiting(size(state));
    std::vector<U16> handles = w.waitingHandles();
    if (newestFirst) std::reverse(handles.begin(), handles.end());
    state.ResumeTiming();
    for (U16 h : handles) w.answer(h);
    state.PauseTiming();
    w.clearRequestsDel(size(state));
    state.ResumeTiming();
  }
  state.counters["per_answer"] = benchmark::Counter(double(state.iterations()) * size(state),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define SIZES RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Build)->SIZES;
BENCHMARK(BM_IntfSetting)->SIZES;
BENCHMARK(BM_InstanceSetting)->SIZES;
BENCHMARK(BM_DeleteAndAddIntf)->SIZES;
BENCHMARK(BM_DeleteArea)->SIZES;
#define CLEAR_SIZES Arg(10)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_ClearRequest)->CLEAR_SIZES;
BENCHMARK_CAPTURE(BM_ClearAnswer, oldest_first, false)->CLEAR_SIZES;
BENCHMARK_CAPTURE(BM_ClearAnswer, newest_first, true)->CLEAR_SIZES;

// One case once, with callgrind counting only the case's own work:
// korvel-bench --callgrind CASE N [--host-like], run under
// valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no.
struct Counted {
  Counted() {
    CALLGRIND_START_INSTRUMENTATION;
    // This is a toggle, so collection must be off beforehand; if it were on, the case's work would
    // go uncounted.
    CALLGRIND_TOGGLE_COLLECT;
  }
  ~Counted() {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
  }
};

int runCounted(std::string const& c, U32 n) {
  if (c == "clear") {
    World w(0);
    w.clearRequestsWaiting(n);
    // One request first: what only the first one pays (the dynamic linker
    // binding functions no earlier request called) is not counted.
    w.clearAgain(n - 1);
    Counted counted;
    w.clearAgain(0);
    return 0;
  }
  if (c == "answer-old" || c == "answer-new") {
    World w(0);
    // One request answered first (under a key of its own), for the same
    // reason as above.
    w.clearIs(n, 0);
    w.answer(w.waitingHandles().front());
    w.clearRequestsWaiting(n);
    std::vector<U16> handles = w.waitingHandles();
    if (c == "answer-new") std::reverse(handles.begin(), handles.end());
    {
      Counted counted;
      for (U16 h : handles) w.answer(h);
    }
    // Every answer reached its request: none is left waiting.
    return Rib::Engine::instance().requests().empty() ? 0 : 1;
  }
  World w(n);
  if (c == "build") {
    Counted counted;
    w.addInterfaces();
    return 0;
  }
  w.addInterfaces();
  if (c == "hello") {
    auto entity = w.intfConfig(1);
    Counted counted;
    entity->helloIntervalIs(21);
    settle();
  } else if (c == "maxlsa") {
    Counted counted;
    w.maxLsaIs(5000);
  } else if (c == "delintf") {
    Counted counted;
    w.delIntfConfig(1);
  } else if (c == "readd") {
    w.delIntfConfig(1);
    Counted counted;
    w.addIntfConfig(1);
  } else if (c == "delarea") {
    Counted counted;
    w.delArea(1);
  } else {
    std::fprintf(stderr, "korvel-bench: unknown case %s\n", c.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::string counted;
  U32 n = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--host-like") == 0) { hostLike = true; continue; }
    // Without both operands the option falls through to the benchmark library's arguments.
    if (std::strcmp(argv[i], "--callgrind") == 0 && i + 2 < argc) {
      counted = argv[i + 1];
      n = U32(std::stoul(argv[i + 2]));
      i += 2;
      continue;
    }
    rest.push_back(argv[i]);
  }
  if (!counted.empty()) return runCounted(counted, n);
  // Initialize() removes the options it recognises and lowers rc; whatever remains besides the
  // program name is rejected with exit status 1.
  int rc = int(rest.size());
  benchmark::Initialize(&rc, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rc, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
