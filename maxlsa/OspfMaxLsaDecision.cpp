// The max-LSA decision and what follows from it: warnings, the timed and
// permanent hold-down, its end, the reset of the hold-down count.
//
// The hold-down is published only through the status entry. Every write
// there notifies the entry's watchers (this state machine's status reactor
// and the instance reactor), so the order of the writes is part of the
// behaviour: ignoring goes true before the end time is set, and the count
// is cleared before ignoring goes false.
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmReactors.h"
#include "base/LogCatalog.h"
#include "base/Trace.h"

namespace Korvel {

namespace {
// Minutes as seconds; the product is an unsigned 32-bit value, as the
// engine's configuration model has it.
double minutes(U32 m) { return double(U32(m * 60u)); }
}  // namespace

// Attaching resumes from what the entry holds: a stored hold-down re-arms
// the hold-down timer at its stored end.
void OspfMaxLsaSm::handleInstanceStatus() {
  if (instanceStatus_) {
    initialized_ = true;
    handleNumLsa();
    handleMaxLsaIgnoreTimeEnd();
    return;
  }
  initialized_ = false;
  ignoreTimeArm(Zel::kInfinity);
  ignoreResetArm(Zel::kInfinity);
}

void OspfMaxLsaSm::handleNumLsa() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleNumLsa() for " << instance_);
  InstanceStatusPtr entry = instanceStatus();
  InstanceConfigPtr config = instanceConfig();
  if (!entry || !config) return;
  U32 const n = entry->numLsa();
  U32 const m = config->maxLsa();
  U32 const t = config->maxLsaThreshold();
  if (m == 0) return;

  if (t != 0) {
    U32 const w = U32(m * t) / 100u;
    if (w <= n && n < m) {
      Zel::log(OSPF_MAXLSAWARNING, n, m, instance_);
      return;
    }
  }

  if (n >= m && !entry->maxLsaIgnoring()) {
    if (config->maxLsaWarningOnly()) {
      Zel::log(OSPF_MAXLSALIMIT_WARNING, m, instance_);
      return;
    }
    entry->maxLsaIgnoreCountIs(entry->maxLsaIgnoreCount() + 1u);
    U32 const c = entry->maxLsaIgnoreCount();
    bool const permanent = c > config->maxLsaIgnoreCount();
    if (permanent)
      Zel::log(OSPF_MAXLSASHUTDOWN, m, instance_, c);
    else
      Zel::log(OSPF_MAXLSALIMIT, m, instance_, config->maxLsaIgnoreTime(), c, config->maxLsaIgnoreCount());
    entry->maxLsaIgnoringIs(true);
    double const end = permanent ? Zel::kInfinity : Zel::now() + minutes(config->maxLsaIgnoreTime());
    // An end time equal to the stored one notifies nobody; the hold-down
    // timer must still be armed for this hold-down, or it would never end.
    bool const unchanged = entry->maxLsaIgnoreTimeEnd() == end;
    entry->maxLsaIgnoreTimeEndIs(end);
    if (unchanged) handleMaxLsaIgnoreTimeEnd();
    return;
  }

  // Ends a hold-down early: the hold-down timer, armed at now through the
  // end time's notification, fires and the hold-down ends there.
  if ((entry->maxLsaIgnoring() && n < m) || config->maxLsaWarningOnly()) entry->maxLsaIgnoreTimeEndIs(Zel::now());
}

void OspfMaxLsaSm::handleMaxLsaIgnoreTimeEnd() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleMaxLsaIgnoreTimeEnd() for " << instance_);
  InstanceStatusPtr entry = instanceStatus();
  if (entry && entry->maxLsaIgnoring()) ignoreTimeArm(entry->maxLsaIgnoreTimeEnd());
}

void OspfMaxLsaSm::handleIgnoreTime() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleIgnoreTime() for " << instance_);
  InstanceStatusPtr entry = instanceStatus();
  if (!entry || !entry->maxLsaIgnoring()) return;
  entry->maxLsaIgnoringIs(false);
  InstanceConfigPtr config = instanceConfig();
  ignoreResetArm(Zel::now() + minutes(config ? config->maxLsaResetTime() : 0));
}

void OspfMaxLsaSm::handleMaxLsaIgnoring() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleMaxLsaIgnoring() for " << instance_);
  InstanceStatusPtr entry = instanceStatus();
  if (!entry) return;
  if (entry->maxLsaIgnoring()) {
    ignoreResetArm(Zel::kInfinity);
    return;
  }
  ignoreTimeArm(Zel::kInfinity);
  Zel::log(OSPF_MAXLSARECOVER, instance_);
}

void OspfMaxLsaSm::handleIgnoreReset() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleIgnoreReset() for " << instance_);
  if (InstanceStatusPtr entry = instanceStatus()) entry->maxLsaIgnoreCountIs(0);
}

void OspfMaxLsaSm::handleEnable() {
  if (!initialized_) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSm::handleEnable() for " << instance_);
  InstanceConfigPtr config = instanceConfig();
  InstanceStatusPtr entry = instanceStatus();
  if (!config || !entry || config->enable()) return;
  entry->maxLsaIgnoreCountIs(0);
  entry->maxLsaIgnoringIs(false);
}

}  // namespace Korvel
