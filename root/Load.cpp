// Everything the library builds when it is loaded, in one file so that the
// order is fixed: types, log handles, ospfRoot, then the trace tables.
// Unloading goes in reverse, except that ospfRoot is released first: its
// teardown traces, may log, and hands the trace tables to the engine's
// tracing, so all of them must still exist. The trace handle is never
// destroyed.
#include "config/OspfConfigSm.h"
#include "instance/InstanceConfig.h"
#include "base/LogCatalog.h"
#include "root/Reflection.h"
#include "root/Root.h"
#include "base/TraceTables.h"

namespace Korvel {

namespace {
// Functions rather than finished descriptions, so that a description such as the root's is built
// by its first call, made while registering. A type left out here is not registered by the loop
// below.
Zel::TypeInfo const* (*const typeInfos[])() = {
    rootTypeInfo,         ospfNotifieeTypeInfo, ospfMaxLsaSmCreatorTypeInfo, ospfMaxLsaSmTypeInfo,
    ospfClearSmTypeInfo, ospfConfigSmTypeInfo, instanceConfigTypeInfo,
};

// Ties registration to the lifetime of one static object. It is defined ahead of the log handles,
// ospfRoot and the trace tables, so the types are registered before those exist and unregistered
// after they are gone.
struct TypeRegistration {
  TypeRegistration() {
    for (auto ti : typeInfos) Zel::typeRegister(ti());
  }
  ~TypeRegistration() {
    // Calling the functions again builds nothing for the types of Reflection.cpp: they return the
    // cached pointer, so the registry is handed the same address it was given at load.
    for (auto ti : typeInfos) Zel::typeUnregister(ti());
  }
};
TypeRegistration typeRegistration;

char const* const kRaiseMaxLsa =
    "Identify the system that is advertising excessive LSAs or raise this system's max-lsa configuration.";
}  // namespace

// The placeholders fix the order a caller must pass: count, limit, instance. The limit messages
// below start with the limit instead, so arguments cannot be copied from one to the other.
Zel::LogHandle OSPF_MAXLSAWARNING(
    "OSPF_MAXLSAWARNING", 4, "Current LSA count %d is approaching configured limit %d in OSPF instance %d",
    "The number of LSAs in the OSPF routing system is approaching the configured limit.  If it reaches the limit, "
    "the OSPF instance will shut down.  Identify the system that is advertising excessive LSAs.",
    kRaiseMaxLsa, 0.0, 1.0, 0);
// Five integers in order: limit, instance, minutes, then the two of the closing pair. With 100, 1,
// 5, 2, 3 the text ends "shutting down for 5 minutes (2 of 3)".
Zel::LogHandle OSPF_MAXLSALIMIT(
    "OSPF_MAXLSALIMIT", 3,
    "The max-lsa limit of %d has been reached for OSPF instance %d, shutting down for %d minutes (%d of %d)",
    "The number of LSAs in the OSPF routing system has reached the configured limit, and the instance has been "
    "shut down.  It will be re-enabled after the configured time, in the hopes that the LSA flood is over.",
    kRaiseMaxLsa, 0.0, 1.0, 0);
Zel::LogHandle OSPF_MAXLSALIMIT_WARNING(
    "OSPF_MAXLSALIMIT_WARNING", 3, "The max-lsa limit of %d has been reached for OSPF instance %d, ",
    "The number of LSAs in the OSPF routing system has reached the configured limit.", kRaiseMaxLsa, 0.0, 1.0, 0);
Zel::LogHandle OSPF_MAXLSASHUTDOWN(
    "OSPF_MAXLSASHUTDOWN", 3,
    "The max-lsa limit of %d has been reached for OSPF instance %d %d times, shutting down until reconfigured",
    "The number of LSAs in the OSPF routing system has reached the configured limit too many times.  OSPF has "
    "been shut down until it is manually shut down and re-enabled.",
    kRaiseMaxLsa, 0.0, 1.0, 0);
Zel::LogHandle OSPF_MAXLSARECOVER(
    "OSPF_MAXLSARECOVER", 3,
    "OSPF instance %d has been re-enabled after it was shut down due to reaching the max-lsa limit",
    "The instance is being re-enabled after the max-lsa ignore time.",
    "No action is required.  The system is once again operating normally.", 0.0, 1.0, 0);
Zel::LogHandle OSPF_ADJACENCY_ESTABLISHED(
    "OSPF_ADJACENCY_ESTABLISHED", 4, "NGB %a, interface %a adjacency established.",
    "The switch has finished the OSPF handshaking process with a neighboring switch and now sees it as adjacent.",
    Zel::NoActionRequired, 0.0, 1.0, 0);
Zel::LogHandle OSPF_ADJACENCY_TEARDOWN(
    "OSPF_ADJACENCY_TEARDOWN", 4, "NGB %a, interface %a adjacency dropped: %s, state was: %s.",
    "The switch has removed a neighbor's adjacent status for the given reason. There are many possible causes, "
    "including invalid data received from a neighbor, a change in which neighbors are eligible for adjacency, or "
    "OSPF being explicitly disabled on the switch or its neighbors.",
    "Depending on the reason and other network conditions, this may or may not require action.", 0.0, 1.0, 0);
Zel::LogHandle OSPF_STATE_CHANGE(
    "OSPF_STATE_CHANGE", 4, "NGB %a change from <%s> to <%s>", "A neighbor's OSPF state has changed.",
    "Usually, no action is required. This information can be useful for troubleshooting OSPF if the switch is "
    "not properly maintaining adjacency with one or more neighbors.",
    0.0, 1.0, 0);

// Starts empty, and is empty again during unload. Code reached from engine callbacks must test it
// first, as OspfNotifiee does before it touches status or shutdown.
Zel::Ptr<Root> ospfRoot = Zel::Ptr<Root>(nullptr);

// The numbers 22 to 27 follow on from 17 to 21 in the packet table below, so the named rows of
// both tables share one range without overlap. The array size is written out and must grow with a
// new row.
Rib::TraceFacilityEntry traceFacilityTable[7] = {
    {Zel::String8("State"), 22}, {Zel::String8("DrElect"), 23}, {Zel::String8("Db"), 24},
    {Zel::String8("Spf"), 25},   {Zel::String8("Flood"), 26},   {Zel::String8("Debug"), 27},
    {Zel::String8(""), 0},
};
Rib::PktTraceFacilityEntry pktTraceFacilityTable[6] = {
    {Zel::String8("Hello"), 17, 12}, {Zel::String8("Dd"), 18, 13}, {Zel::String8("Lsr"), 19, 14},
    {Zel::String8("Lsu"), 20, 15},   {Zel::String8("Lsa"), 21, 16}, {Zel::String8(""), 0, 0},
};

namespace {
// Built last, so destroyed first at unload.
struct RootReleaseAtUnload {
  // Drops the global's reference while everything defined above still exists. The destructor of
  // ospfRoot itself runs later and then finds nothing to release.
  ~RootReleaseAtUnload() { ospfRoot = nullptr; }
};
// Must stay the last static object of this file. Destruction runs in reverse order of
// construction, so an object defined below it would already be gone when the root is torn down.
RootReleaseAtUnload rootReleaseAtUnload;
}  // namespace

}  // namespace Korvel
