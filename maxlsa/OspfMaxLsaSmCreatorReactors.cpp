#include "maxlsa/OspfMaxLsaSmCreatorReactors.h"
#include "base/Trace.h"
#include "base/VrfEngine.h"

namespace Korvel {

namespace {
char const* const kHandleEnable = "void Korvel::OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::handleEnable()";
}

// Single-input reactors bind and register; they replay nothing.

OspfMaxLsaSmCreator::ZelStatus::ZelStatus(Zel::Ptr<Routing::Ospf::Status> const& s, OspfMaxLsaSmCreator* t) {
  ownerIs(t);
  NotifieeConst::notifierIs(s);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelStatus::onInstanceStatus(U32 instance) {
  // Goes through live(), so the reactor, once retired, no longer reports the tracker's own
  // deletions of status entries.
  if (auto* o = live()) o->handleStatus(instance);
}

OspfMaxLsaSmCreator::ZelConfig::ZelConfig(Zel::Ptr<Routing::Ospf::Config const> const& c, OspfMaxLsaSmCreator* t) {
  ownerIs(t);
  // The qualified call bypasses the override below. Its resync would come too early: the tracker
  // has not stored this reactor yet, so config() would still return null.
  NotifieeConst::notifierIs(c);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelConfig::notifierIs(Zel::Ptr<Routing::Ospf::Config const> const& c) {
  bool other = c != notifier();
  NotifieeConst::notifierIs(c);
  // Re-pointing to null leaves the mirrors as they are; only another, non-null configuration is
  // compared with them.
  if (other && c && owner()) owner()->resyncMirrorConfig();
}
void OspfMaxLsaSmCreator::ZelConfig::onInstanceConfig(U32 instance) {
  Zel::Ptr<Routing::Ospf::Config const> c = notifier();
  if (!c || !owner()) return;
  // The notification names only the id, so the present state of the configuration decides between
  // adding and deleting. A repeated notification for an unchanged entity ends in mirrorConfigIs's
  // early return.
  if (Zel::Ptr<Routing::Ospf::InstanceConfig const> e = c->instanceConfig(instance))
    owner()->mirrorConfigIs(e);
  else
    owner()->mirrorConfigDel(instance);
}
void OspfMaxLsaSmCreator::ZelConfig::onInstanceConfigzelImmediate() {
  // No key comes with this notification, so the whole collection is compared again.
  if (notifier() && owner()) owner()->resyncMirrorConfig();
}

OspfMaxLsaSmCreator::ZelAllVrfVumStatusLocal::ZelAllVrfVumStatusLocal(
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& a, OspfMaxLsaSmCreator* t) {
  ownerIs(t);
  NotifieeConst::notifierIs(a);
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelAllVrfVumStatusLocal::notifierIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& a) {
  bool other = a != notifier();
  NotifieeConst::notifierIs(a);
  if (other && a && owner()) owner()->resyncVrfVumStatusLocal();
}
void OspfMaxLsaSmCreator::ZelAllVrfVumStatusLocal::onVrf(L3::VrfName vrf) {
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> a = notifier();
  if (!a || !owner()) return;
  if (Zel::Ptr<Ip::VrfVumRelayStatusLocal const> e = a->vrf(vrf))
    owner()->vrfVumStatusLocalIs(e);
  else
    owner()->vrfVumStatusLocalDel(vrf);
}
void OspfMaxLsaSmCreator::ZelAllVrfVumStatusLocal::onVrfzelImmediate() {
  if (notifier() && owner()) owner()->resyncVrfVumStatusLocal();
}

// A relay is re-evaluated when built, when re-pointed and at every new
// generation; a change of enabled alone waits for the next generation.
OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::ZelVrfVumStatusLocal(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& r,
                                                                OspfMaxLsaSmCreator* t) {
  ownerIs(t);
  NotifieeConst::notifierIs(r);
  // Lets a relay that appears after its instance activate it at once, without waiting for a new
  // generation.
  handleEnable();
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::notifierIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& r) {
  bool other = r != notifier();
  NotifieeConst::notifierIs(r);
  if (other && r && !zelMarkedForDeletion()) handleEnable();
}
void OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::onGenCount() {
  if (!zelMarkedForDeletion()) handleEnable();
}
void OspfMaxLsaSmCreator::ZelVrfVumStatusLocal::handleEnable() {
  Zel::Ptr<Ip::VrfVumRelayStatusLocal const> relay = notifier();
  if (!relay || !owner()) return;
  bool enabled = relay->enabled();
  KORVEL_TRACE(8, kHandleEnable << " change to " << (enabled ? 1 : 0) << " for " << relay->vrfName());
  if (relay->vrfName().isDefault()) {
    KORVEL_TRACE(7, kHandleEnable << " default VRF");
    // The default VRF does not depend on a relay: the mirror's handleNew marks its instance ready
    // unconditionally.
    return;
  }
  OspfMaxLsaSmCreator* t = owner();
  Zel::Ptr<Routing::Ospf::InstanceConfig const> c = t->vrfNameToInstance(relay->vrfName());
  // No instance is configured in this VRF yet. When one arrives, its mirror checks the engine
  // itself, so nothing has to be remembered here.
  if (!c) return;
  U32 id = c->instance();
  bool ready = bool(t->vreEngineReady(id));
  // A ready instance is withdrawn even if the relay is still enabled, so a new generation gives it
  // a fresh status entry and state machine, and a hold-down kept in the old entry ends. Ready and
  // enabled means delete then add, ready and disabled only delete, not ready and enabled only add.
  if (ready) {
    KORVEL_TRACE(7, kHandleEnable << " deactivating instance " << id);
    t->vreEngineReadyDel(id);
  }
  if (enabled) {
    KORVEL_TRACE(7, kHandleEnable << (ready ? " reactivating instance " : " activating instance ") << id);
    // Without the deletion above, vreEngineReadyIs would see the same entity and return early, and
    // nothing would restart.
    t->vreEngineReadyIs(c);
  }
}

// Mirror: one per configured instance.
OspfMaxLsaSmCreator::ZelMirrorConfig::ZelMirrorConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c,
                                                      OspfMaxLsaSmCreator* t) {
  ownerIs(t);
  NotifieeConst::notifierIs(c);
  handleNew();
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelMirrorConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  hasNotificationActiveIs(!mark);
  if (owner()) owner()->zel_handleMirrorConfig(this);
  zelMarkedForDeletionIs(mark);
}
void OspfMaxLsaSmCreator::ZelMirrorConfig::handleNew() {
  Zel::Ptr<Routing::Ospf::InstanceConfig const> c = notifier();
  if (!c || !owner()) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSmCreator::ZelMirrorConfig::handleNew() for " << c->instance());
  OspfMaxLsaSmCreator* t = owner();
  filedIs(t->filings().filing(c));
  L3::VrfName const filedVrf = vrf();
  t->vrfNameToInstanceIs(c);
  if (filedVrf.isDefault()) {
    KORVEL_TRACE(7, "Instance " << c->instance() << " in default VRF ");
    t->vreEngineReadyIs(c);
    return;
  }
  if (vrfEngineReachable(t, filedVrf)) t->vreEngineReadyIs(c);
}
void OspfMaxLsaSmCreator::ZelMirrorConfig::handleDel() {
  Zel::Ptr<Routing::Ospf::InstanceConfig const> c = notifier();
  if (!c || !owner()) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSmCreator::ZelMirrorConfig::handleDel() for " << c->instance());
  // The entry it was filed under: one under an edited name would stay, for
  // a relay generation to bring the removed instance back, and the edited
  // name may hold another instance's entry.
  owner()->vrfNameToInstanceDel(vrf());
  owner()->vreEngineReadyDel(c->instance());
}

// Instance reactor: one per engine-ready instance; owns the instance's
// status entry and state machine for as long as it lives.
OspfMaxLsaSmCreator::ZelInstanceConfig::ZelInstanceConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c,
                                                          OspfMaxLsaSmCreator* t)
    : instance_(c->instance()) {
  filedIs(t->filings().filing(c));
  ownerIs(t);
  NotifieeConst::notifierIs(c);
  handleConfig();
  isRegisteredNotifieeIs(true);
}
void OspfMaxLsaSmCreator::ZelInstanceConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  hasNotificationActiveIs(!mark);
  if (owner()) owner()->zel_handleInstanceConfig(this);
  zelMarkedForDeletionIs(mark);
}
// The status entity is the one this tracker follows, not the root's current
// one: while the root replaces its tracker for a new status, the old
// tracker must not touch the new status entity.
void OspfMaxLsaSmCreator::ZelInstanceConfig::handleConfig() {
  Zel::Ptr<Routing::Ospf::InstanceConfig const> c = notifier();
  if (!c || !owner()) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSmCreator::ZelInstanceConfig::handleConfig() for " << instance_);
  if (Zel::Ptr<Routing::Ospf::Status> s = owner()->status()) s->instanceStatusIs(instance_);
  owner()->maxLsaSmIs(instance_, c);
}
void OspfMaxLsaSmCreator::ZelInstanceConfig::handleDel() {
  if (!owner()) return;
  KORVEL_TRACE(8, "void Korvel::OspfMaxLsaSmCreator::ZelInstanceConfig::handleDel() for " << instance_);
  if (Zel::Ptr<Routing::Ospf::Status> s = owner()->status()) s->instanceStatusDel(instance_);
  owner()->maxLsaSmDel(instance_);
}

}  // namespace Korvel
