#include "area/IntfSettings.h"

namespace Korvel {

namespace {
using C = Routing::Ospf::IntfConfig;
using V = std::vector<U32>;
constexpr auto U = IntfSetting::U32Value;
constexpr auto F = IntfSetting::FlagValue;

// Rows in the order of IntfSettingId.
std::vector<IntfSetting> const& rows() {
  static std::vector<IntfSetting> const table = {
      {"handleCost", "Cost", U, {4}, {10}, [](C const& c) { return V{c.cost()}; }, IntfSetting::Signature},
      {"handleIntfType", "IntfType", U, {5}, {1}, [](C const& c) { return V{c.intfType()}; }, IntfSetting::Signature},
      {"handleRxInt", "RxInt", U, {8}, {5}, [](C const& c) { return V{c.rxInt()}; }, IntfSetting::Signature},
      {"handleTransDelay", "TransDelay", U, {9}, {1}, [](C const& c) { return V{c.transDelay()}; }, IntfSetting::Signature},
      {"handlePriority", "Priority", U, {10}, {1}, [](C const& c) { return V{c.priority()}; }, IntfSetting::Signature},
      {"handleHelloInterval", "HelloInterval", U, {11}, {10}, [](C const& c) { return V{c.helloInterval()}; }, IntfSetting::Signature},
      {"handleRouterDeadInterval", "RouterDeadInterval", U, {12}, {40}, [](C const& c) { return V{c.routerDeadInterval()}; }, IntfSetting::Signature},
      {"handlePollInterval", "PollInterval", U, {13}, {120}, [](C const& c) { return V{c.pollInterval()}; }, IntfSetting::Signature},
      {"handleAdvertiseSubnet", "AdvertiseSubnet", F, {14}, {0}, [](C const& c) { return V{c.advertiseSubnet()}; }, IntfSetting::Signature},
      {"handleNoMulti", "NoMulti", F, {16}, {0}, [](C const& c) { return V{c.noMulti()}; }, IntfSetting::Signature},
      {"handleEnable", "Enable", F, {17}, {1}, [](C const& c) { return V{c.enable()}; }, IntfSetting::Signature},
      {"handleStrictRouter", "StrictRouter", F, {18}, {0}, [](C const& c) { return V{c.strictRouter()}; }, IntfSetting::Signature},
      {"handleDemandCircuit", "DemandCircuit", F, {20}, {0}, [](C const& c) { return V{c.demandCircuit()}; }, IntfSetting::Signature},
      {"handleBfdIntfState", "bfd-state", U, {21}, {0}, [](C const& c) { return V{c.bfdIntfState()}; }, IntfSetting::ForKey},
      {"handleMtuIgnore", "mtu-ignore", F, {22}, {0}, [](C const& c) { return V{c.mtuIgnore()}; }, IntfSetting::ForKey},
  };
  return table;
}
}  // namespace

IntfSetting const& intfSetting(IntfSettingId id) { return rows().at(id); }

U32 passiveEngineValue(U32 mode) {
  if (mode == 1) return 0x1000;
  if (mode == 2) return 0x1001;
  return mode;
}

}  // namespace Korvel
