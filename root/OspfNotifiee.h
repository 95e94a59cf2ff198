// The notification object through which engine reports enter the entity
// model, and the plain functions the engine calls.
#pragma once
#include "rib/Vum.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfNotifiee : public Zel::PtrInterface {
 public:
  Zel::TypeInfo const* fwkType() const override;
  ~OspfNotifiee() override;

  // Graceful-restart times of a running instance (status entry) or of one
  // that is shutting down (shutdown entry); an absent entry is left alone.
  void doNotifyRuxTimes(U32 ospfInstance, U32 ruxMononTime, U32 ruxGraceTime, bool shutdown);
  // An instance's LSA count; creates the instance's status entry if needed.
  void doNotifyAdjacencyMaxLsa(U32 ospfInstance, U32 numLsa);
};

// The notification object the engine callbacks use; follows the root's
// ospfNotifiee and holds no reference.
extern OspfNotifiee* theOspfNotifiee_;

// Management callbacks for engine messages 50 (LSA counts) and 51
// (graceful-restart times).
int ospf_vr_numlsa_notifiee(vum_value_tag_array_t* values);
int ospf_vr_ruxtime_notifiee(vum_value_tag_array_t* values);
// The 32-bit word of an entry of an engine report or answer. An entry
// without a value, or whose value is of another kind than the word every
// tag read here takes, is skipped: false, after a level-0 trace that starts
// with `signature`; the record carries `function`, the callback's name.
bool engineWord(vum_value_tag_t const& e, char const* function, char const* signature, U32& out);

// Callbacks of the engine's notifiee record (words 2 and 3).
void korvel_notify_adjacency_max_lsa(u_int instance, U32 count);
void korvel_notify_rux_times(u_int instance, U32 monoTime, U32 graceTime, bool shutdown);

}  // namespace Korvel
