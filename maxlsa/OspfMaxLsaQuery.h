// The engine's answer to an LSA-count query sent through the relay.
#pragma once
#include "rib/Vum.h"

namespace Korvel {

// Answer callback of data-get request 49: writes each count into the status
// entry of the instance named before it.
int ospf_get_num_lsa_cb(void* task, U16 handle, vum_value_tag_array_t* path, vum_value_tag_array_t* values, int,
                        int last);

}  // namespace Korvel
