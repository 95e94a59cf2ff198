// The state machine's single inputs: their reactors, the generated creators,
// setters, deleters and lookups, and the hand-over of status entries.
#include "config/SingleInputs.h"
#include "config/LdpConfigColl.h"
#include "config/ReadinessMirrors.h"
#include "config/Registry.h"
#include "instance/InstanceConfig.h"
#include "intf/KernelIntfDir.h"
#include "intf/VrfStatus.h"

namespace Korvel {

namespace {
// A reactor built by its owner's creator: bound, registered, switched on.
template <class R, class E>
Zel::Ptr<R> built(Zel::Ptr<R>& slot, Zel::Ptr<E> const& e, OspfConfigSm* owner) {
  // The constructor runs before the slot is assigned, so during it the lookups still see the old
  // content. From here on they find the new reactor, also while notifications are switched on.
  // When singleInputIs() later stores the returned pointer, it is the same one and nothing
  // changes.
  slot = new R(e, owner);
  slot->hasNotificationActiveIs(true);
  return slot;
}
// The return type is taken from the reactor's own notifier(): a reactor on a non-const Notifiee
// yields a writable entity, which the const lookups narrow again, and one on NotifieeConst yields
// a const entity.
template <class R>
auto followed(Zel::Ptr<R> const& r) -> decltype(r->notifier()) {
  // An empty slot and a reactor bound to nothing both give null, so callers need a single check.
  return r ? r->notifier() : nullptr;
}
}  // namespace

// ---- Reactors.

OspfConfigSm::ZelStatus::ZelStatus(Zel::Ptr<Routing::Ospf::Status> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}
// Re-pointing hands nothing over: the instance reactors keep their entries
// until a per-key callback arrives.
void OspfConfigSm::ZelStatus::notifierIs(Zel::Ptr<Routing::Ospf::Status const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  isRegisteredNotifieeIs(true);
}
void OspfConfigSm::ZelStatus::onInstanceStatus(U32 instance) {
  // Only the key is passed on; handleStatus() looks the entry up itself.
  if (zelMarkedForDeletion() || !ospfConfigSm()) return;
  ospfConfigSm()->handleStatus(instance);
}

OspfConfigSm::ZelShutdown::ZelShutdown(Zel::Ptr<Routing::Ospf::Shutdown> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}
void OspfConfigSm::ZelShutdown::notifierIs(Zel::Ptr<Routing::Ospf::Shutdown const> const& e) {
  // Re-pointing works as for ZelStatus: the new entity is bound and registered, but instance
  // reactors get its shutdown entries only when onInstanceShutdown() names their key.
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  isRegisteredNotifieeIs(true);
}
void OspfConfigSm::ZelShutdown::onInstanceShutdown(U32 instance) {
  if (zelMarkedForDeletion() || !ospfConfigSm()) return;
  ospfConfigSm()->handleShutdown(instance);
}

OspfConfigSm::ZelIpStatus::ZelIpStatus(Zel::Ptr<Ip::Status const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}
void OspfConfigSm::ZelIpStatus::notifierIs(Zel::Ptr<Ip::Status const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  // Unlike the status and shutdown reactors, this one brings the state machine in line with a new
  // entity at once, before it registers. A null entity runs no sync, so the interface entries
  // taken over earlier are not touched here.
  if (e && ospfConfigSm()) ospfConfigSm()->doSyncIpIntfStatus();
  isRegisteredNotifieeIs(true);
}
void OspfConfigSm::ZelIpStatus::onIpIntfStatus(Brelt::IntfId id) {
  if (!notifier() || !ospfConfigSm()) return;
  // An id that still resolves is an added or replaced interface; one that does not has been
  // deleted.
  if (auto entry = notifier()->ipIntfStatus(id)) ospfConfigSm()->ipIntfStatusIs(entry);
  else ospfConfigSm()->ipIntfStatusDel(id);
}
// This callback names no interface, so the whole collection is compared again instead of one
// entry.
void OspfConfigSm::ZelIpStatus::onIpIntfStatuszelImmediate() {
  if (!notifier() || !ospfConfigSm()) return;
  ospfConfigSm()->doSyncIpIntfStatus();
}

// The two routing reactors have no callbacks and no notifierIs() of their own, so a change in
// these entities starts no work in the state machine through them; code that needs the values asks
// routingConfig() and routingHwStatus(), which may return null.
OspfConfigSm::ZelRoutingConfig::ZelRoutingConfig(Zel::Ptr<Routing::Config const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {}
OspfConfigSm::ZelRoutingHwStatus::ZelRoutingHwStatus(Zel::Ptr<Routing::Hardware::Status const> const& e,
                                                     OspfConfigSm* owner)
    : SmReactor(owner, e) {}

// ---- Hand-over of one instance's status and shutdown entries.

void OspfConfigSm::handleStatus(U32 instance) {
  auto r = instanceConfig_.at(instance);
  // Nothing is queued in these cases. An instance without a reactor, for example one whose VRF
  // engine is not reachable yet, does not get the entry from this call, so whoever builds the
  // reactor later has to see to the hand-over.
  if (!r || !status_ || !status_->notifier()) return;
  // The lookup result goes on unchecked, so when the key has no entry the reactor is told so by
  // the same call that delivers entries.
  r->instanceStatusIs(status_->notifier()->instanceStatus(instance));
}
void OspfConfigSm::handleShutdown(U32 instance) {
  auto r = instanceConfig_.at(instance);
  // The same three conditions as in handleStatus(): the instance has a reactor, the shutdown input
  // has one, and that one is bound.
  if (!r || !shutdown_ || !shutdown_->notifier()) return;
  r->instanceShutdownIs(shutdown_->notifier()->instanceShutdown(instance));
}

// ---- Lookups.

Zel::Ptr<Routing::Ospf::Status const> OspfConfigSm::status() const { return followed(status_); }
// Reads the same slot as status(); only the constness differs. It can compile because ZelStatus
// follows its entity through the non-const Notifiee.
Zel::Ptr<Routing::Ospf::Status> OspfConfigSm::statusWritable() const { return followed(status_); }
Zel::Ptr<Routing::Ospf::Shutdown const> OspfConfigSm::shutdown() const { return followed(shutdown_); }
Zel::Ptr<Routing::Ospf::Shutdown> OspfConfigSm::shutdownWritable() const { return followed(shutdown_); }
// doSyncMirrorConfig() gets its entity from here, so it does nothing while config_ is empty or
// unbound.
Zel::Ptr<Routing::Ospf::Config const> OspfConfigSm::config() const { return followed(config_); }
Zel::Ptr<Ip::Status const> OspfConfigSm::ipStatus() const { return followed(ipStatus_); }
Zel::Ptr<Routing::Config const> OspfConfigSm::routingConfig() const { return followed(routingConfig_); }
Zel::Ptr<Routing::Hardware::Status const> OspfConfigSm::routingHwStatus() const { return followed(routingHwStatus_); }
Zel::Ptr<TriskReady::VrfConfigDir const> OspfConfigSm::ribReadyVrfConfigDir() const {
  return followed(ribReadyVrfConfigDir_);
}
Zel::Ptr<TriskReady::VrfConfigDir> OspfConfigSm::ribReadyVrfConfigDirWritable() const {
  return followed(ribReadyVrfConfigDir_);
}
Zel::Ptr<Zel::Dir const> OspfConfigSm::ribReadyVrfStatusDir() const { return followed(ribReadyVrfStatusDir_); }
Zel::Ptr<Ldp::LdpConfigColl const> OspfConfigSm::ldpConfigColl() const { return followed(ldpConfigColl_); }
Zel::Ptr<Interface::IntfStatusIndexDir const> OspfConfigSm::allKernelIntfDir() const {
  return followed(allKernelIntfDir_);
}
Zel::Ptr<Ip::AllVrfStatusLocal const> OspfConfigSm::allVrfStatusLocal() const { return followed(allVrfStatusLocal_); }
Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> OspfConfigSm::allVrfVumStatusLocal() const {
  return followed(allVrfVumStatusLocal_);
}

// ---- Creators.

Zel::Ptr<OspfConfigSm::ZelStatus> OspfConfigSm::newStatus(Zel::Ptr<Routing::Ospf::Status> const& e) {
  // Like the other creators, this overwrites its slot without retiring a reactor already there, so
  // it expects the slot to be empty; the setter is the way to replace an entity.
  return built(status_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelShutdown> OspfConfigSm::newShutdown(Zel::Ptr<Routing::Ospf::Shutdown> const& e) {
  return built(shutdown_, e, this);
}
// A non-null entity given here is bound by the base constructor, which cannot reach the
// notifierIs() override, so no mirrors are made for the instances it already holds. configIs()
// passes null and binds afterwards to get that sync.
Zel::Ptr<OspfConfigSm::ZelConfig> OspfConfigSm::newConfig(Zel::Ptr<Routing::Ospf::Config const> const& e) {
  return built(config_, e, this);
}
// As with newConfig(), an entity passed in directly misses the sync that ZelIpStatus::notifierIs()
// performs.
Zel::Ptr<OspfConfigSm::ZelIpStatus> OspfConfigSm::newIpStatus(Zel::Ptr<Ip::Status const> const& e) {
  return built(ipStatus_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelRoutingConfig> OspfConfigSm::newRoutingConfig(Zel::Ptr<Routing::Config const> const& e) {
  return built(routingConfig_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelRoutingHwStatus> OspfConfigSm::newRoutingHwStatus(
    Zel::Ptr<Routing::Hardware::Status const> const& e) {
  return built(routingHwStatus_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelRibReadyVrfConfigDir> OspfConfigSm::newRibReadyVrfConfigDir(
    Zel::Ptr<TriskReady::VrfConfigDir> const& e) {
  return built(ribReadyVrfConfigDir_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelRibReadyVrfStatusDir> OspfConfigSm::newRibReadyVrfStatusDir(
    Zel::Ptr<Zel::Dir const> const& e) {
  return built(ribReadyVrfStatusDir_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelLdpConfigColl> OspfConfigSm::newLdpConfigColl(Zel::Ptr<Ldp::LdpConfigColl const> const& e) {
  return built(ldpConfigColl_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelAllKernelIntfDir> OspfConfigSm::newAllKernelIntfDir(
    Zel::Ptr<Interface::IntfStatusIndexDir const> const& e) {
  return built(allKernelIntfDir_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelAllVrfStatusLocal> OspfConfigSm::newAllVrfStatusLocal(
    Zel::Ptr<Ip::AllVrfStatusLocal const> const& e) {
  return built(allVrfStatusLocal_, e, this);
}
Zel::Ptr<OspfConfigSm::ZelAllVrfVumStatusLocal> OspfConfigSm::newAllVrfVumStatusLocal(
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e) {
  return built(allVrfVumStatusLocal_, e, this);
}

// ---- Setters.

void OspfConfigSm::statusIs(Zel::Ptr<Routing::Ospf::Status> const& e) {
  singleInputIs(this, status_, e, [this] { return newStatus(nullptr); });
}
void OspfConfigSm::shutdownIs(Zel::Ptr<Routing::Ospf::Shutdown> const& e) {
  singleInputIs(this, shutdown_, e, [this] { return newShutdown(nullptr); });
}
// On the first call config_ is empty: newConfig(nullptr) fills it, then notifierIs(e) binds e and
// runs doSyncMirrorConfig(), which finds e through config() and makes a mirror for each configured
// instance. Binding before the slot was filled would make that sync return without doing anything.
void OspfConfigSm::configIs(Zel::Ptr<Routing::Ospf::Config const> const& e) {
  singleInputIs(this, config_, e, [this] { return newConfig(nullptr); });
}
void OspfConfigSm::ipStatusIs(Zel::Ptr<Ip::Status const> const& e) {
  singleInputIs(this, ipStatus_, e, [this] { return newIpStatus(nullptr); });
}
// ZelRoutingConfig does not override notifierIs(), so binding goes through the inherited one and
// starts no sync.
void OspfConfigSm::routingConfigIs(Zel::Ptr<Routing::Config const> const& e) {
  singleInputIs(this, routingConfig_, e, [this] { return newRoutingConfig(nullptr); });
}
void OspfConfigSm::routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& e) {
  singleInputIs(this, routingHwStatus_, e, [this] { return newRoutingHwStatus(nullptr); });
}
// Takes a writable directory, since the reactor's constructor and ribReadyVrfConfigDirWritable()
// both need one.
void OspfConfigSm::ribReadyVrfConfigDirIs(Zel::Ptr<TriskReady::VrfConfigDir> const& e) {
  singleInputIs(this, ribReadyVrfConfigDir_, e, [this] { return newRibReadyVrfConfigDir(nullptr); });
}
void OspfConfigSm::ribReadyVrfStatusDirIs(Zel::Ptr<Zel::Dir const> const& e) {
  singleInputIs(this, ribReadyVrfStatusDir_, e, [this] { return newRibReadyVrfStatusDir(nullptr); });
}
void OspfConfigSm::ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& e) {
  singleInputIs(this, ldpConfigColl_, e, [this] { return newLdpConfigColl(nullptr); });
}
void OspfConfigSm::allKernelIntfDirIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e) {
  singleInputIs(this, allKernelIntfDir_, e, [this] { return newAllKernelIntfDir(nullptr); });
}
void OspfConfigSm::allVrfStatusLocalIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e) {
  singleInputIs(this, allVrfStatusLocal_, e, [this] { return newAllVrfStatusLocal(nullptr); });
}
void OspfConfigSm::allVrfVumStatusLocalIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e) {
  singleInputIs(this, allVrfVumStatusLocal_, e, [this] { return newAllVrfVumStatusLocal(nullptr); });
}

// ---- Deleters.

Zel::Ptr<Routing::Ospf::Status const> OspfConfigSm::statusDel() { return singleInputDel(status_); }
Zel::Ptr<Routing::Ospf::Shutdown const> OspfConfigSm::shutdownDel() { return singleInputDel(shutdown_); }
// config_ is already empty while the reactor is being retired, so a doSyncMirrorConfig() at that
// point stops at its null check and retires no mirrors; mirrorConfigDelAll() is the call that
// does.
Zel::Ptr<Routing::Ospf::Config const> OspfConfigSm::configDel() { return singleInputDel(config_); }
Zel::Ptr<Ip::Status const> OspfConfigSm::ipStatusDel() { return singleInputDel(ipStatus_); }
Zel::Ptr<Routing::Config const> OspfConfigSm::routingConfigDel() { return singleInputDel(routingConfig_); }
Zel::Ptr<Routing::Hardware::Status const> OspfConfigSm::routingHwStatusDel() {
  return singleInputDel(routingHwStatus_);
}
// The slot is emptied before the reactor is retired, so both directory lookups already return null
// during the retirement.
Zel::Ptr<TriskReady::VrfConfigDir const> OspfConfigSm::ribReadyVrfConfigDirDel() {
  return singleInputDel(ribReadyVrfConfigDir_);
}
Zel::Ptr<Zel::Dir const> OspfConfigSm::ribReadyVrfStatusDirDel() { return singleInputDel(ribReadyVrfStatusDir_); }
Zel::Ptr<Ldp::LdpConfigColl const> OspfConfigSm::ldpConfigCollDel() { return singleInputDel(ldpConfigColl_); }
Zel::Ptr<Interface::IntfStatusIndexDir const> OspfConfigSm::allKernelIntfDirDel() {
  return singleInputDel(allKernelIntfDir_);
}
Zel::Ptr<Ip::AllVrfStatusLocal const> OspfConfigSm::allVrfStatusLocalDel() {
  return singleInputDel(allVrfStatusLocal_);
}
Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> OspfConfigSm::allVrfVumStatusLocalDel() {
  return singleInputDel(allVrfVumStatusLocal_);
}

}  // namespace Korvel
