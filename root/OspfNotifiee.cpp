#include "root/OspfNotifiee.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/Root.h"
#include "base/Trace.h"

namespace Korvel {

namespace {
char const* const kRuxTimes = "void Korvel::OspfNotifiee::doNotifyRuxTimes(U32, U32, U32, bool)";
char const* const kMaxLsa = "void Korvel::OspfNotifiee::doNotifyAdjacencyMaxLsa(U32, U32)";
}  // namespace

OspfNotifiee::~OspfNotifiee() = default;

// The engine's registrations outlive roots and their inputs, so a report
// can arrive with nothing to write into: it is traced and dropped.
void OspfNotifiee::doNotifyRuxTimes(U32 ospfInstance, U32 ruxMononTime, U32 ruxGraceTime, bool shutdown) {
  Root* root = ospfRoot.ptr();
  if (!root) {
    KORVEL_TRACE(0, kRuxTimes << " no root, report dropped for " << ospfInstance);
    return;
  }
  if (!shutdown) {
    Zel::Ptr<Routing::Ospf::Status> status = root->status();
    if (!status) {
      KORVEL_TRACE(0, kRuxTimes << " no status, report dropped for " << ospfInstance);
      return;
    }
    if (Zel::Ptr<Routing::Ospf::InstanceStatus> e = status->instanceStatus(ospfInstance)) {
      e->ruxMonoTimeIs(ruxMononTime);
      e->ruxGraceTimeIs(ruxGraceTime);
    }
    return;
  }
  Zel::Ptr<Routing::Ospf::Shutdown> sd = root->shutdown();
  if (!sd) {
    KORVEL_TRACE(0, kRuxTimes << " no shutdown, report dropped for " << ospfInstance);
    return;
  }
  if (Zel::Ptr<Routing::Ospf::InstanceShutdown> e = sd->instanceShutdown(ospfInstance)) {
    e->ruxMonoTimeIs(ruxMononTime);
    e->ruxGraceTimeIs(ruxGraceTime);
  }
}

// Without a tracker the count is still stored; only the direct re-run of
// the instance's max-LSA decision has nobody to call.
void OspfNotifiee::doNotifyAdjacencyMaxLsa(U32 ospfInstance, U32 numLsa) {
  Root* root = ospfRoot.ptr();
  if (!root) {
    KORVEL_TRACE(0, kMaxLsa << " no root, report dropped for " << ospfInstance);
    return;
  }
  Zel::Ptr<Routing::Ospf::Status> status = root->status();
  if (!status) {
    KORVEL_TRACE(0, kMaxLsa << " no status, report dropped for " << ospfInstance);
    return;
  }
  Zel::Ptr<Routing::Ospf::InstanceStatus> entry = status->instanceStatusIs(ospfInstance);
  Zel::Ptr<OspfMaxLsaSmCreator> tracker = root->ospfMaxLsaSmCreator();
  if (!tracker) KORVEL_TRACE(0, kMaxLsa << " no ospfMaxLsaSmCreator for " << ospfInstance);
  Zel::Ptr<OspfMaxLsaSm> sm = tracker ? tracker->maxLsaSm(ospfInstance) : nullptr;
  if (entry->numLsa() == numLsa) {
    if (sm) sm->handleNumLsa();
    return;
  }
  entry->numLsaIs(numLsa);
}

}  // namespace Korvel
