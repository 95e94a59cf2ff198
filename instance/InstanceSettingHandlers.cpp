// The instance reactor's setting handlers: most are a row of the settings
// table; the ones that differ are written out here.
#include "instance/InstanceConfig.h"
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
  KORVEL_TRACE_AS(handler, 0, Instance::kZelSignature << handler
                                  << "() without a configuration");
  return true;
}
}  // namespace

void Instance::zelSendSetting(ZelSettingRow const& row) {
  if (traceMissingConfig(*this, row.handler)) return;
  auto cfg = instanceConfig();
  traceSetting(row, kZelSignature, std::to_string(cfg->instance()), cfg.ptr());
  sendSetting(row, *cfg, vumPath());
}

// A new preference reaches every summary's address entry first.
void Instance::handleAsePref() {
  if (traceMissingConfig(*this, "handleAsePref")) return;
  auto cfg = instanceConfig();
  KORVEL_TRACE(8, kZelSignature << "handleAsePref() for " << instance());
  handleSummaryAddrConfig();
  auto const& row = zelSetting("handleAsePref");
  auto op = Rib::VumOp::VumOpIs(Zel::Name(row.operation), vumPath());
  op->doSetU32(row.tags[0], cfg->asePref(), row.defaults[0]);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// The configured maximum, bounded by the hardware's; nothing while the
// hardware reports none.
void Instance::handleMaxEcmp() {
  if (traceMissingConfig(*this, "handleMaxEcmp")) return;
  KORVEL_TRACE(8, kZelSignature << "handleMaxEcmp()");
  auto cfg = instanceConfig();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("OspfMaxEcmp"), vumPath());
  auto hwStatus = routingHwStatus_ ? routingHwStatus_->notifier() : nullptr;
  if (!hwStatus) {
    KORVEL_TRACE(0, kZelSignature << "handleMaxEcmp() without a hardware status for "
                        << instance());
    return;
  }
  U32 hw = hwStatus->maxEcmp(), configured = cfg->maxEcmp();
  if (hw == 0) return;
  op->doSetU32(0x29, configured > 0 && configured <= hw ? configured : hw, 0);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// The engine takes this flag the other way round: the value is always true
// and the configured flag travels as the default.
void Instance::handleGrHelperLooseLsaChk() {
  if (traceMissingConfig(*this, "handleGrHelperLooseLsaChk")) return;
  KORVEL_TRACE(8, kZelSignature << "handleGrHelperLooseLsaChk()");
  auto cfg = instanceConfig();
  auto op = Rib::VumOp::VumOpIs(Zel::Name("restart-allow-changes"), vumPath());
  op->doSetFlag(0x21, true, cfg->grHelperLooseLsaChk());
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Instance::handleDistListIn() {
  if (traceMissingConfig(*this, "handleDistListIn")) return;
  auto cfg = instanceConfig();
  auto dist = cfg->distListIn();
  KORVEL_TRACE(8, kZelSignature << "handleDistListIn() dist type "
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

}  // namespace Korvel
