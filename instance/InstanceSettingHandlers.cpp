// The instance reactor's setting handlers: most are a row of the settings
// table; the ones that differ are written out here.
#include "instance/InstanceConfig.h"
#include "instance/InstanceSettings.h"
#include "instance/InstanceWatchers.h"
#include "base/PathTags.h"
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

namespace {
// Only the agent's tools run a handler on a reactor that follows no
// configuration; there is nothing to send then.
bool traceMissingConfig(Instance const& r, char const* handler) {
  if (r.instanceConfig()) return false;
  KORVEL_TRACE_AS(handler, 0, "void Korvel::OspfConfigSm::ZelInstanceConfig::" << handler
                                  << "() without a configuration");
  return true;
}

void send(Instance& r, InstanceSettingId id) {
  auto const& row = instanceSetting(id);
  if (traceMissingConfig(r, row.handler)) return;
  auto cfg = r.instanceConfig();
  traceSetting(row, "void Korvel::OspfConfigSm::ZelInstanceConfig::", std::to_string(cfg->instance()), cfg.ptr());
  sendSetting(row, *cfg, r.vumPath());
}
}  // namespace

#define KORVEL_TABLE_SETTING(Handler, Callback)                    \
  void Instance::handle##Handler() { send(*this, k##Handler); }    \
  void Instance::on##Callback() {                                  \
    if (!zelMarkedForDeletion()) handle##Handler();                \
  }

KORVEL_TABLE_SETTING(InterPref, InterPref)
KORVEL_TABLE_SETTING(DefaultMetric, DefaultMetric)
KORVEL_TABLE_SETTING(Rfc1583Compat, Rfc1583Compat)
KORVEL_TABLE_SETTING(InternalPref, InternalPref)
KORVEL_TABLE_SETTING(SpfThrottleTimerConfig, SpfThrottleTimerConfig)
KORVEL_TABLE_SETTING(LsaArrivalTimerConfig, LsaArrivalInt)
KORVEL_TABLE_SETTING(LsaThrottleTimerConfig, LsaThrottleTimerConfig)
KORVEL_TABLE_SETTING(OutDelayTimerConfig, LsaOutDelayTimerConfig)
KORVEL_TABLE_SETTING(Lls, Lls)
KORVEL_TABLE_SETTING(MaxLsa, MaxLsa)
KORVEL_TABLE_SETTING(MaxLsaThreshold, MaxLsaThreshold)
KORVEL_TABLE_SETTING(MaxLsaWarningOnly, MaxLsaWarningOnly)
KORVEL_TABLE_SETTING(SimultaneousBringUp, SimultaneousBringUp)
KORVEL_TABLE_SETTING(AdjacencyLogging, AdjacencyLogging)
KORVEL_TABLE_SETTING(RefBw, RefBw)
KORVEL_TABLE_SETTING(PointToPointRoutes, PointToPointRoutes)
KORVEL_TABLE_SETTING(FloodPacing, FloodPacing)
KORVEL_TABLE_SETTING(PassiveByDefault, PassiveByDefault)
KORVEL_TABLE_SETTING(BfdEnabledState, BfdEnabledState)
KORVEL_TABLE_SETTING(MaxMetricConfig, MaxMetricConfig)
KORVEL_TABLE_SETTING(GracefulRestart, GracefulRestart)
KORVEL_TABLE_SETTING(GrGracePeriod, GrGracePeriod)
KORVEL_TABLE_SETTING(GrHelper, GrHelper)
KORVEL_TABLE_SETTING(MplsLdpSync, MplsLdpSync)
KORVEL_TABLE_SETTING(LsaRetransmissionThreshold, LsaRetransmissionThreshold)
KORVEL_TABLE_SETTING(AclConfigured, AclConfigured)

#undef KORVEL_TABLE_SETTING

// A new preference reaches every summary's address entry first.
void Instance::handleAsePref() {
  if (traceMissingConfig(*this, "handleAsePref")) return;
  auto cfg = instanceConfig();
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleAsePref() for " << instance());
  handleSummaryAddrConfig();
  auto const& row = instanceSetting(kAsePref);
  auto op = Rib::VumOp::VumOpIs(Zel::Name(row.operation), vumPath());
  op->doSetU32(row.tags[0], cfg->asePref(), row.defaults[0]);
  op->doExecute();
  Rib::VumCommit::doCommit();
}
void Instance::onAsePref() {
  if (!zelMarkedForDeletion()) handleAsePref();
}

// The configured maximum, bounded by the hardware's; nothing while the
// hardware reports none.
void Instance::handleMaxEcmp() {
  if (traceMissingConfig(*this, "handleMaxEcmp")) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleMaxEcmp()");
  auto cfg = instanceConfig();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("OspfMaxEcmp"), vumPath());
  auto hwStatus = routingHwStatus_ ? routingHwStatus_->notifier() : nullptr;
  if (!hwStatus) {
    KORVEL_TRACE(0, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleMaxEcmp() without a hardware status for "
                        << instance());
    return;
  }
  U32 hw = hwStatus->maxEcmp(), configured = cfg->maxEcmp();
  if (hw == 0) return;
  op->doSetU32(0x29, configured > 0 && configured <= hw ? configured : hw, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
}
void Instance::onMaxEcmp() {
  if (!zelMarkedForDeletion()) handleMaxEcmp();
}

// The engine takes this flag the other way round: the value is always true
// and the configured flag travels as the default.
void Instance::handleGrHelperLooseLsaChk() {
  if (traceMissingConfig(*this, "handleGrHelperLooseLsaChk")) return;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleGrHelperLooseLsaChk()");
  auto cfg = instanceConfig();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("restart-allow-changes"), vumPath());
  op->doSetFlag(0x21, true, cfg->grHelperLooseLsaChk());
  op->doExecute();
  Rib::VumCommit::doCommit();
}
void Instance::onGrHelperLooseLsaChk() {
  if (!zelMarkedForDeletion()) handleGrHelperLooseLsaChk();
}

void Instance::handleDistListIn() {
  if (traceMissingConfig(*this, "handleDistListIn")) return;
  auto cfg = instanceConfig();
  auto dist = cfg->distListIn();
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelInstanceConfig::handleDistListIn() dist type "
                      << S32(dist.type) << " name " << dist.name);
  auto path = vumPath();
  path->doPushU32(pathTagDistListIn, instance());
  auto op = Rib::VumOp::VumOpIs(Zel::Name("DistListIn"), path);
  if (dist.type == 1 || dist.type == 2) {
    // One object holds both types' names: the other type's goes, so that a
    // switched type leaves only the current name.
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushString(dist.type, dist.name);
    list->doPushReset(dist.type == 1 ? 2 : 1);
    op->valueIs(list);
  } else {
    op->deletionIs(true);
  }
  op->doExecute();
  Rib::VumCommit::doCommit();
}
void Instance::onDistListIn() {
  if (!zelMarkedForDeletion()) handleDistListIn();
}

}  // namespace Korvel
