#include "area/IntfSettings.h"

namespace Korvel {

namespace {
using C = Routing::Ospf::IntfConfig;
constexpr auto U = IntfSetting::U32Value;
constexpr auto F = IntfSetting::FlagValue;

IntfSetting const kRows[kIntfSettingCount] = {
    {"handleCost", "Cost", 4, U, 10, [](C const& c) { return c.cost(); }, false},
    {"handleIntfType", "IntfType", 5, U, 1, [](C const& c) { return c.intfType(); }, false},
    {"handleRxInt", "RxInt", 8, U, 5, [](C const& c) { return c.rxInt(); }, false},
    {"handleTransDelay", "TransDelay", 9, U, 1, [](C const& c) { return c.transDelay(); }, false},
    {"handlePriority", "Priority", 10, U, 1, [](C const& c) { return c.priority(); }, false},
    {"handleHelloInterval", "HelloInterval", 11, U, 10, [](C const& c) { return c.helloInterval(); }, false},
    {"handleRouterDeadInterval", "RouterDeadInterval", 12, U, 40,
     [](C const& c) { return c.routerDeadInterval(); }, false},
    {"handlePollInterval", "PollInterval", 13, U, 120, [](C const& c) { return c.pollInterval(); }, false},
    {"handleAdvertiseSubnet", "AdvertiseSubnet", 14, F, 0, [](C const& c) { return U32(c.advertiseSubnet()); }, false},
    {"handleNoMulti", "NoMulti", 16, F, 0, [](C const& c) { return U32(c.noMulti()); }, false},
    {"handleEnable", "Enable", 17, F, 1, [](C const& c) { return U32(c.enable()); }, false},
    {"handleStrictRouter", "StrictRouter", 18, F, 0, [](C const& c) { return U32(c.strictRouter()); }, false},
    {"handleDemandCircuit", "DemandCircuit", 20, F, 0, [](C const& c) { return U32(c.demandCircuit()); }, false},
    {"handleBfdIntfState", "bfd-state", 21, U, 0, [](C const& c) { return c.bfdIntfState(); }, true},
    {"handleMtuIgnore", "mtu-ignore", 22, F, 0, [](C const& c) { return U32(c.mtuIgnore()); }, true},
};
}  // namespace

IntfSetting const& intfSetting(IntfSettingId id) { return kRows[id]; }

U32 passiveEngineValue(U32 mode) {
  if (mode == 1) return 0x1000;
  if (mode == 2) return 0x1001;
  return mode;
}

}  // namespace Korvel
