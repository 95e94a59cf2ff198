// The operator log messages of the library, declared once at load; they are
// defined with the library's load order (root/Load.cpp), since the root's
// teardown at unload may still log.
#pragma once
#include "zel/Log.h"

namespace Korvel {

extern Zel::LogHandle OSPF_MAXLSAWARNING;
extern Zel::LogHandle OSPF_MAXLSALIMIT;
extern Zel::LogHandle OSPF_MAXLSALIMIT_WARNING;
extern Zel::LogHandle OSPF_MAXLSASHUTDOWN;
extern Zel::LogHandle OSPF_MAXLSARECOVER;
extern Zel::LogHandle OSPF_ADJACENCY_ESTABLISHED;
extern Zel::LogHandle OSPF_ADJACENCY_TEARDOWN;
extern Zel::LogHandle OSPF_STATE_CHANGE;

}  // namespace Korvel
