// Registration of the engine callbacks and the callbacks themselves.
#include <memory>
#include <vector>
#include "rib/Vum.h"
#include "root/OspfNotifiee.h"
#include "root/Root.h"
#include "base/EngineWord.h"
#include "base/Trace.h"

namespace Korvel {

OspfNotifiee* theOspfNotifiee_ = nullptr;

namespace {
char const* const kNumLsa = "int Korvel::ospf_vr_numlsa_notifiee(vum_value_tag_array_t*)";
char const* const kRuxTime = "int Korvel::ospf_vr_ruxtime_notifiee(vum_value_tag_array_t*)";
char const* const kRecordLsa = "void Korvel::korvel_notify_adjacency_max_lsa(u_int, U32)";
char const* const kRecordRux = "void Korvel::korvel_notify_rux_times(u_int, U32, U32, bool)";

// The engine keeps every record it was given, so a record lives as long as
// the library: at unload the callbacks it names go, and the records with
// them.
std::vector<std::unique_ptr<EngineNotifieeRecord>>& engineRecords() {
  static std::vector<std::unique_ptr<EngineNotifieeRecord>> records;
  return records;
}

void unknownAttribute(char const* function, vum_value_tag_array_t const* values) {
  KORVEL_TRACE_AS(function, 0, "unknown attribute for " << "value=" << vumValueTagArrayText(values) << " ");
}
}  // namespace

// Each run with a notification object leaves one more record and repeats
// both registrations; nothing is ever withdrawn, so the callbacks must cope
// with theOspfNotifiee_ being null later.
void Root::handleOspfNotifiee() {
  KORVEL_TRACE(8, "void Korvel::Root::handleOspfNotifiee()");
  if (!ospfNotifiee_) {
    theOspfNotifiee_ = nullptr;
    return;
  }
  theOspfNotifiee_ = ospfNotifiee_.ptr();
  engineRecords().emplace_back(new EngineNotifieeRecord{});
  EngineNotifieeRecord* record = engineRecords().back().get();
  record->word[2] = reinterpret_cast<void*>(&korvel_notify_adjacency_max_lsa);
  record->word[3] = reinterpret_cast<void*>(&korvel_notify_rux_times);
  nospf_register_notifiee(record);
  vum_dput_register_cb(50, &ospf_vr_numlsa_notifiee);
  vum_dput_register_cb(51, &ospf_vr_ruxtime_notifiee);
}

int ospf_vr_ruxtime_notifiee(vum_value_tag_array_t* values) {
  KORVEL_TRACE(8, kRuxTime);
  if (!values) {
    KORVEL_TRACE(0, kRuxTime << " no value list, report dropped");
    return 0;
  }
  U32 instance = 0, mono = 0, grace = 0;
  bool shutdown = false, hasInstance = false;
  for (U32 i = 0; i < values->count; ++i) {
    vum_value_tag_t const& e = values->entries[i];
    U32 v = 0;
    switch (e.tag) {
      case 1:
        if (!engineWord(e, __func__, kRuxTime, v)) break;
        instance = v;
        hasInstance = true;
        KORVEL_TRACE(8, kRuxTime << " instance: " << v);
        break;
      case 71:
        if (!engineWord(e, __func__, kRuxTime, v)) break;
        mono = v;
        KORVEL_TRACE(8, kRuxTime << " monoTime: " << v);
        break;
      case 72:
        if (!engineWord(e, __func__, kRuxTime, v)) break;
        grace = v;
        KORVEL_TRACE(8, kRuxTime << " graceTime: " << v);
        break;
      case 73:
        if (!engineWord(e, __func__, kRuxTime, v)) break;
        shutdown = v != 0;
        KORVEL_TRACE(8, kRuxTime << " shutdown: " << (shutdown ? 1 : 0));
        break;
      default: unknownAttribute(__func__, values); break;
    }
  }
  // Without its instance the report names no entry: instance 0 would be a
  // guess.
  if (!hasInstance) {
    KORVEL_TRACE(0, kRuxTime << " no instance, report dropped");
    return 0;
  }
  if (!theOspfNotifiee_) {
    KORVEL_TRACE(0, kRuxTime << " no notification object, report dropped for " << instance);
    return 0;
  }
  theOspfNotifiee_->doNotifyRuxTimes(instance, mono, grace, shutdown);
  return 0;
}

int ospf_vr_numlsa_notifiee(vum_value_tag_array_t* values) {
  KORVEL_TRACE(8, kNumLsa);
  if (!values) {
    KORVEL_TRACE(0, kNumLsa << " no value list, report dropped");
    return 0;
  }
  U32 instance = 0, count = 0;
  bool hasInstance = false, hasCount = false;
  for (U32 i = 0; i < values->count; ++i) {
    vum_value_tag_t const& e = values->entries[i];
    U32 v = 0;
    switch (e.tag) {
      case 1:
        if (!engineWord(e, __func__, kNumLsa, v)) break;
        instance = v;
        hasInstance = true;
        KORVEL_TRACE(8, kNumLsa << " instance: " << v);
        break;
      case 17:
        if (!engineWord(e, __func__, kNumLsa, v)) break;
        count = v;
        hasCount = true;
        KORVEL_TRACE(8, kNumLsa << " nlsas: " << v);
        break;
      case 19: break;
      default: unknownAttribute(__func__, values); break;
    }
  }
  // A report without its instance would create a status entry for instance
  // 0; one without its count would report 0 LSAs and end a hold-down.
  if (!hasInstance) {
    KORVEL_TRACE(0, kNumLsa << " no instance, report dropped");
    return 0;
  }
  if (!hasCount) {
    KORVEL_TRACE(0, kNumLsa << " no count, report dropped for " << instance);
    return 0;
  }
  if (!theOspfNotifiee_) {
    KORVEL_TRACE(0, kNumLsa << " no notification object, report dropped for " << instance);
    return 0;
  }
  theOspfNotifiee_->doNotifyAdjacencyMaxLsa(instance, count);
  return 0;
}

void korvel_notify_adjacency_max_lsa(u_int instance, U32 count) {
  if (!theOspfNotifiee_) {
    KORVEL_TRACE(0, kRecordLsa << " no notification object, report dropped for " << instance);
    return;
  }
  theOspfNotifiee_->doNotifyAdjacencyMaxLsa(instance, count);
}

void korvel_notify_rux_times(u_int instance, U32 monoTime, U32 graceTime, bool shutdown) {
  if (!theOspfNotifiee_) {
    KORVEL_TRACE(0, kRecordRux << " no notification object, report dropped for " << instance);
    return;
  }
  theOspfNotifiee_->doNotifyRuxTimes(instance, monoTime, graceTime, shutdown);
}

}  // namespace Korvel
