// The instance reactor's type, so that the agent's tools can read its state
// and run its handlers by name.
#include "instance/InstanceConfig.h"
#include <memory>
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

namespace {

// What a handler needs before the agent's tools may run it. Inside the
// plug-in its callers guarantee it; a tool may call at any moment.
enum class Needs { Nothing, Initialized };

Zel::AttrInfo op(char const* name, void (Instance::*h)(), Needs needs) {
  Zel::AttrInfo a;
  a.name = name;
  a.kind = Zel::AttrKind::Op;
  std::string handler = name;
  a.invoke = [h, needs, handler](Zel::PtrInterface& p, std::vector<Zel::OpArg> const& args) -> std::string {
    if (!args.empty()) throw Zel::ParseError("takes no argument");
    auto& r = static_cast<Instance&>(p);
    if (needs == Needs::Initialized && !r.initialized()) {
      KORVEL_TRACE(0, "void Korvel::OspfConfigSm::ZelInstanceConfig::" << handler << "() before initialization for "
                                                                        << r.instance());
      return "";
    }
    (r.*h)();
    return "";
  };
  return a;
}

Zel::TypeInfo* makeType() {
  auto* t = new Zel::TypeInfo();
  t->name = "Korvel::OspfConfigSm::ZelInstanceConfig";
  t->pluginType = true;
  t->create = [](std::string const&, std::string const&) -> Zel::Ptr<Zel::PtrInterface> {
    throw Zel::ParseError("Korvel::OspfConfigSm::ZelInstanceConfig is created by the plug-in only");
  };
  t->attrs.push_back(Zel::scalarAttr<Instance>("instance", 0, "U32", [](Instance const& r) { return r.instance(); }));
  t->attrs.push_back(
      Zel::scalarAttr<Instance>("initialized", 0, "Bool", [](Instance const& r) { return r.initialized(); }));
  t->attrs.push_back(
      Zel::scalarAttr<Instance>("localEnable", 0, "Bool", [](Instance const& r) { return r.localEnable(); }));
  using H = void (Instance::*)();
  struct Row {
    char const* name;
    H h;
    Needs needs = Needs::Nothing;
  };
  Row const rows[] = {
      {"handleNew", &Instance::handleNew}, {"handleDel", &Instance::handleDel},
      {"handleEnable", &Instance::handleEnable}, {"handleRouterId", &Instance::handleRouterId},
      {"handleLocalEnable", &Instance::handleLocalEnable}, {"handleAsePref", &Instance::handleAsePref},
      {"handleInterPref", &Instance::handleInterPref}, {"handleDefaultMetric", &Instance::handleDefaultMetric},
      {"handleRfc1583Compat", &Instance::handleRfc1583Compat}, {"handleInternalPref", &Instance::handleInternalPref},
      {"handleSpfThrottleTimerConfig", &Instance::handleSpfThrottleTimerConfig},
      {"handleLsaArrivalTimerConfig", &Instance::handleLsaArrivalTimerConfig},
      {"handleLsaThrottleTimerConfig", &Instance::handleLsaThrottleTimerConfig},
      {"handleOutDelayTimerConfig", &Instance::handleOutDelayTimerConfig}, {"handleLls", &Instance::handleLls},
      {"handleMaxLsa", &Instance::handleMaxLsa}, {"handleMaxLsaThreshold", &Instance::handleMaxLsaThreshold},
      {"handleMaxLsaWarningOnly", &Instance::handleMaxLsaWarningOnly},
      {"handleSimultaneousBringUp", &Instance::handleSimultaneousBringUp},
      {"handleAdjacencyLogging", &Instance::handleAdjacencyLogging}, {"handleMaxEcmp", &Instance::handleMaxEcmp},
      {"handleRefBw", &Instance::handleRefBw}, {"handlePointToPointRoutes", &Instance::handlePointToPointRoutes},
      {"handleFloodPacing", &Instance::handleFloodPacing}, {"handlePassiveByDefault", &Instance::handlePassiveByDefault},
      {"handleBfdEnabledState", &Instance::handleBfdEnabledState}, {"handleDistListIn", &Instance::handleDistListIn},
      {"handleMaxMetricConfig", &Instance::handleMaxMetricConfig},
      {"handleGracefulRestart", &Instance::handleGracefulRestart}, {"handleGrGracePeriod", &Instance::handleGrGracePeriod},
      {"handleGrHelper", &Instance::handleGrHelper}, {"handleGrHelperLooseLsaChk", &Instance::handleGrHelperLooseLsaChk},
      {"handleMplsLdpSync", &Instance::handleMplsLdpSync},
      {"handleLsaRetransmissionThreshold", &Instance::handleLsaRetransmissionThreshold},
      {"handleAclConfigured", &Instance::handleAclConfigured},
      {"handleRedistributeConfig", static_cast<H>(&Instance::handleRedistributeConfig)},
      {"handleSummaryAddrConfig", static_cast<H>(&Instance::handleSummaryAddrConfig)},
      {"handleDefInfoOrigin", &Instance::handleDefInfoOrigin}, {"handleMaxLsaIgnoring", &Instance::handleMaxLsaIgnoring},
      {"handleRuxMonoTime", &Instance::handleRuxMonoTime}, {"handleRuxGraceTime", &Instance::handleRuxGraceTime},
      {"handleHwMaxEcmp", &Instance::handleHwMaxEcmp, Needs::Initialized},
      {"handleLdpIntfConfigColl", static_cast<H>(&Instance::handleLdpIntfConfigColl)},
      {"handleNetworkArea", static_cast<H>(&Instance::handleNetworkArea)},
  };
  for (Row const& r : rows) t->attrs.push_back(op(r.name, r.h, r.needs));
  return t;
}

}  // namespace

Zel::TypeInfo const* instanceConfigTypeInfo() {
  // Owned here, so that unloading the library releases it.
  static std::unique_ptr<Zel::TypeInfo const> const t(makeType());
  return t.get();
}

Zel::TypeInfo const* Instance::fwkType() const { return instanceConfigTypeInfo(); }

}  // namespace Korvel
