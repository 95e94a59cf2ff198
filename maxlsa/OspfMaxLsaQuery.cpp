// LSA-count queries: asked of the engine directly in the default VRF, and
// through the relay elsewhere, whose answer comes back later.
#include "maxlsa/OspfMaxLsaQuery.h"
#include "instance/InstanceConfig.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "maxlsa/OspfMaxLsaSmCreatorReactors.h"
#include "base/RootAccess.h"
#include "base/EngineWord.h"
#include "base/Trace.h"

namespace Korvel {

namespace {
char const* const kHandleMaxLsa = "void Korvel::OspfMaxLsaSm::handleMaxLsa()";
char const* const kAnswer =
    "int Korvel::ospf_get_num_lsa_cb(task*, U16, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int)";

U32 const dgetIdNumLsa = 49;
U32 const valueTagInstance = 1;
U32 const valueTagNumLsa = 17;
U32 const valueTagMaxLsa = 19;

// A count that differs from the stored one is written, and its change runs
// the decision; an equal one runs the decision directly, so every count
// the engine gives runs it once.
void numLsaReport(OspfMaxLsaSm& sm, Routing::Ospf::InstanceStatus& entry, U32 count) {
  if (entry.numLsa() != count)
    entry.numLsaIs(count);
  else
    sm.handleNumLsa();
}
}  // namespace

// Only an instance enabled in its VRF's engine can answer through the relay;
// until then the engine's pushed reports keep the count up to date.
void OspfMaxLsaSm::handleMaxLsa() {
  if (!initialized_) return;
  KORVEL_TRACE(8, kHandleMaxLsa << " for " << instance_);
  Zel::Ptr<OspfMaxLsaSmCreator::ZelInstanceConfig> tracked =
      parent_ ? parent_->instanceConfigReactor(instance_) : nullptr;
  InstanceStatusPtr entry = instanceStatus();
  if (!tracked || !tracked->notifier() || !entry) {
    KORVEL_TRACE(7, kHandleMaxLsa << " Instance " << instance_ << " has no instance reactor, no query");
    return;
  }
  // The engine the instance runs in, which an edit of vrfName leaves.
  L3::VrfName const vrf = tracked->vrf();
  if (vrf.isDefault()) {
    numLsaReport(*this, *entry, nospf_get_num_lsa(instance_));
    return;
  }
  Zel::Ptr<OspfConfigSm> configSm = rootOspfConfigSm();
  Zel::Ptr<OspfConfigSm::ZelInstanceConfig> reactor = configSm ? configSm->instanceConfigReactor(instance_) : nullptr;
  if (!reactor || !reactor->localEnable()) {
    KORVEL_TRACE(8, kHandleMaxLsa << " Instance " << instance_ << " not enabled yet");
    return;
  }
  Zel::Ptr<OspfMaxLsaSmCreator> tracker = rootOspfMaxLsaSmCreator();
  OspfMaxLsaSmCreator* counter = tracker ? tracker.ptr() : parent_;
  U16 const handle = counter->nextRequestHandleInc(1);
  Rib::VumValueTagArray::Ptr values = Rib::VumValueTagArray::VumValueTagArrayIs();
  values->doPushU32(valueTagInstance, instance_);
  int const rc = vum_dget_relay(0, 1, handle, dgetIdNumLsa, Rib::VumValueTagArrayAccessor::get(values),
                                ospf_get_num_lsa_cb, vrf.charPtr());
  // No answer will come for a refused request; the next change of the
  // maximum, or a pushed report, brings the count instead.
  if (rc != 0)
    KORVEL_TRACE(0, kHandleMaxLsa << " request " << handle << " for instance " << instance_ << " in VRF " << vrf
                                  << " refused: " << rc);
}

// A count applies to the instance of the last tag-1 entry before it; one
// before any instance names none and is dropped, as is an answer without a
// count. An answer that outlived its instance's state machine or status
// entry is dropped.
int ospf_get_num_lsa_cb(void*, U16 handle, vum_value_tag_array_t* path, vum_value_tag_array_t* values, int,
                        int last) {
  KORVEL_TRACE(8, kAnswer << " with handle " << handle);
  if (!rootPresent()) {
    KORVEL_TRACE(1, "ospf_get_num_lsa_cb: ospfRoot is NULL");
    return 1;
  }
  if (!values) {
    if (!last) KORVEL_TRACE(0, kAnswer << " no value list for handle " << handle << ", answer dropped");
    return 0;
  }
  if (values->count == 0) return 0;
  U32 instance = 0;
  bool hasInstance = false, hasCount = false;
  for (U32 i = 0; i < values->count; ++i) {
    vum_value_tag_t const& e = values->entries[i];
    bool const known = e.tag == valueTagInstance || e.tag == valueTagNumLsa || e.tag == valueTagMaxLsa;
    if (!known) {
      KORVEL_TRACE(0, "unknown attribute for " << "path=" << vumValueTagArrayText(path) << " "
                                               << "value=" << vumValueTagArrayText(values) << " ");
      continue;
    }
    U32 v = 0;
    if (!engineWord(e, __func__, kAnswer, v)) continue;
    if (e.tag == valueTagInstance) {
      instance = v;
      hasInstance = true;
      KORVEL_TRACE(8, "ospf_get_num_lsa_cb: instance: " << v);
    } else if (e.tag == valueTagNumLsa) {
      KORVEL_TRACE(8, "ospf_get_num_lsa_cb: nlsas: " << v);
      hasCount = true;
      if (!hasInstance) {
        KORVEL_TRACE(0, kAnswer << " count " << v << " before any instance, handle " << handle << ", count dropped");
        continue;
      }
      Zel::Ptr<OspfMaxLsaSmCreator> tracker = rootOspfMaxLsaSmCreator();
      Zel::Ptr<OspfMaxLsaSm> sm = tracker ? tracker->maxLsaSm(instance) : nullptr;
      OspfMaxLsaSm::InstanceStatusPtr entry = sm ? sm->instanceStatus() : nullptr;
      if (sm && entry) numLsaReport(*sm, *entry, v);
    } else {
      KORVEL_TRACE(8, "ospf_get_num_lsa_cb: maxlsas: " << v);
    }
  }
  if (!hasCount) KORVEL_TRACE(0, kAnswer << " no count, handle " << handle << ", answer dropped");
  return 0;
}

}  // namespace Korvel
