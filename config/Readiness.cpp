// The per-VRF readiness handshake with the routing engine: the test, the
// action, and the sweeps over both readiness directories.
#include "config/ReadinessMirrors.h"
#include "instance/InstanceConfig.h"

namespace Korvel {

namespace {
constexpr TriskReady::RouteType routeTypeOspf = 4;
char const* const kTest = "bool Korvel::OspfConfigSm::isRibReadyInitialized(Zel::Name)";
char const* const kAction = "void Korvel::OspfConfigSm::doSetOspfConfigRibReady(Zel::Name)";
char const* const kConfigSweep = "void Korvel::OspfConfigSm::handleRibReadyVrfConfig()";
char const* const kStatusSweep = "void Korvel::OspfConfigSm::handleRibReadyVrfStatus()";

// One VRF of a sweep. A name the test refuses (longer than a VRF name may
// be) must cost only that VRF: the sweeps run inside the state machine's
// construction, where an escaping exception would leave the root without a
// state machine and every other VRF unanswered.
template <class F>
void sweepOne(char const* function, char const* sweep, Zel::Name const& vrf, F const& f) {
  try {
    f();
  } catch (std::exception const& e) {
    KORVEL_TRACE_AS(function, 0, sweep << " skipping vrf " << vrf << ": " << e.what());
  }
}
}  // namespace

bool OspfConfigSm::isRibReadyInitialized(Zel::Name vrf) {
  L3::VrfName vrfName(vrf);  // refuses an over-long name before any lookup
  auto status = ribReadyVrfStatus_.at(vrf);
  if (!status) {
    KORVEL_TRACE(8, kTest << "zelRibReadyVrfStatus not available " << "for vrf " << vrf);
    return false;
  }
  if (!status->notifier()->grestartReady()) {
    KORVEL_TRACE(8, kTest << "ribReadyVrfStatus()->grestartReady false for vrf " << vrf);
    return false;
  }
  auto dir = ribReadyVrfConfigDir();
  auto config = dir ? dir->vrfConfig(vrf) : nullptr;
  if (!config) {
    KORVEL_TRACE(8, kTest << "ribReadyVrfConfigDir()->vrfConfig not available for vrf " << vrf);
    return false;
  }
  if (!config->initialized()) {
    KORVEL_TRACE(8, kTest << "ribReadyVrfConfigDir()->vrfConfig()->initialized false " << "for vrf " << vrf);
    return false;
  }
  KORVEL_TRACE(8, kTest << "RibReady initialized for vrf " << vrf);
  return true;
}

// A VRF with a reachable instance is answered by that instance's enabling;
// one without an instance is answered here; one whose instance is not
// reachable yet is answered once its reactor exists.
void OspfConfigSm::doSetOspfConfigRibReady(Zel::Name vrf) {
  KORVEL_TRACE(8, kAction << vrf);
  if (!isRibReadyInitialized(vrf)) return;
  // The test passed, so the directory is there.
  auto record = ribReadyVrfConfigDirWritable()->routeConfig(vrf, routeTypeOspf);
  if (auto instance = vrfNameToInstance(L3::VrfName(vrf))) {
    U32 id = instance->instance();
    KORVEL_TRACE(8, kAction << " Instance " << id << " exists for vrf " << vrf);
    if (auto reactor = instanceConfig_.at(id)) {
      reactor->handleEnable();
      return;
    }
    KORVEL_TRACE(8, kAction << " Zel Instance " << id << " does not exist for vrf " << vrf);
    return;
  }
  KORVEL_TRACE(8, kAction << " Instance not found for vrf " << vrf);
  KORVEL_TRACE(8, kAction << "RibReady Configured set to False for vrf " << vrf);
  record->configuredIs(false);
  KORVEL_TRACE(8, kAction << "RibReady ConfigPending set to False for vrf " << vrf);
  record->configPendingIs(false);
}

void OspfConfigSm::handleRibReadyVrfConfig(Zel::Name vrf) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleRibReadyVrfConfig(Zel::Name)" << vrf);
  doSetOspfConfigRibReady(vrf);
}

// The root builds the state machine only with both directories, but the
// agent's tools can build one without either; a sweep then has nothing to
// walk, and the test finds no readiness configuration.
void OspfConfigSm::handleRibReadyVrfConfig() {
  KORVEL_TRACE(8, kConfigSweep);
  auto dir = ribReadyVrfConfigDir();
  if (!dir) {
    KORVEL_TRACE(0, kConfigSweep << " without a readiness configuration directory");
    return;
  }
  for (auto it = dir->vrfConfigIteratorConst(); it; ++it) {
    Zel::Name vrf = it.key();
    sweepOne(__func__, kConfigSweep, vrf, [&] { handleRibReadyVrfConfig(vrf); });
  }
}

void OspfConfigSm::handleRibReadyVrfStatus(Zel::Name vrf) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleRibReadyVrfStatus(Zel::Name)" << vrf);
  doSetOspfConfigRibReady(vrf);
}

void OspfConfigSm::handleRibReadyVrfStatus() {
  KORVEL_TRACE(8, kStatusSweep);
  auto dir = ribReadyVrfStatusDir();
  if (!dir) {
    KORVEL_TRACE(0, kStatusSweep << " without a readiness status directory");
    return;
  }
  for (auto it = dir->entityRefIteratorConst(); it; ++it) {
    Zel::Name vrf = it.name();
    sweepOne(__func__, kStatusSweep, vrf, [&] { handleRibReadyVrfStatus(vrf); });
  }
}

}  // namespace Korvel
