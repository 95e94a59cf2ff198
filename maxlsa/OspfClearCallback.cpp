// The engine's answers to clear requests, written as clear responses.
#include "maxlsa/OspfClearSm.h"
#include "base/RootAccess.h"
#include "base/EngineWord.h"
#include "base/Trace.h"

namespace Korvel {

namespace {
char const* const kSignature =
    "int Korvel::ospfClearCallback(task*, U16, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int)";
U32 const valueTagCount = 1;
}  // namespace

int ospfClearCallback(void*, U16 handle, vum_value_tag_array_t*, vum_value_tag_array_t* values, int, int last) {
  KORVEL_TRACE(8, kSignature << " with handle " << handle);
  // The bridge that sent the request may be gone; a newer one, if any, looks
  // the handle up among its own requests.
  Zel::Ptr<OspfClearSm> sm = rootClearSm();
  if (!sm) return 0;
  // A handle this bridge has no request for (one meant for an earlier
  // bridge, one already answered, or one whose request the client removed,
  // cancelled or changed since) belongs to no client key.
  if (!sm->requestIdHas(handle)) {
    KORVEL_TRACE(0, kSignature << " dropped answer, handle " << handle << " not recorded");
    return 0;
  }
  // Nothing to read in a part that is not the last: the handle stays for a
  // later part. The last one ends the request as an empty list would.
  if (!values && !last) return 0;
  Zel::String8 key = sm->requestId(handle);

  Routing::Ospf::ClearResponse response{false, 0};
  for (U32 i = 0; values && i < values->count; ++i) {
    vum_value_tag_t const& entry = values->entries[i];
    if (entry.tag != valueTagCount) continue;
    if (!entry.value) {
      KORVEL_TRACE(0, kSignature << " count without a value, handle " << handle);
      continue;
    }
    U32 count = 0;
    if (!engineWord(entry, __func__, kSignature, count)) continue;
    KORVEL_TRACE(8, kSignature << " clearing " << count);
    response = Routing::Ospf::ClearResponse{true, count};
  }
  if (Zel::Ptr<Routing::Ospf::ClearResponseNode> node = sm->responseNode()) node->clearResponseIs(key, response);
  sm->requestIdDel(handle);
  return 0;
}

}  // namespace Korvel
