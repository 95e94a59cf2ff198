// The four objects the root owns: keep rule, replacement and deletion.
#include <type_traits>
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/OspfNotifiee.h"
#include "root/Root.h"

namespace Korvel {

namespace {
// A replaced state machine is retired and released before its successor is
// built: the old one's teardown (engine deletions, status-entry deletions)
// then cannot take away what the new one creates at the same paths or ids,
// even when somebody else still holds a reference to the old one.
template <class T>
void retire(Zel::Ptr<T>& old) {
  // Nothing to retire on the first build, or after a deletion.
  if (!old) return;
  old->hasNotificationActiveIs(false);
  old->zelDoZombieReactors(true);
  // The parameter refers to the root's own slot, so the getter returns null from here until the
  // successor is stored.
  old = nullptr;
}
}  // namespace

Root::Root(Zel::Name const& name) : Zel::Entity(name), filings_(new Filings) {}

Root::~Root() {
  // Deleting through the Del methods, while the members still exist, switches the state machines
  // off and lets followers hear of each loss. Slots that were never filled are passed over
  // silently.
  ospfConfigSmDel();
  ospfMaxLsaSmCreatorDel();
  ospfNotifieeDel();
  clearSmDel();
}

Zel::Ptr<Root> rootFactory(Zel::Name const& name) { return new Root(name); }

// The getters of the owned objects are defined here because the header only forward-declares their
// types, while this file includes the definitions.
Zel::Ptr<OspfConfigSm> Root::ospfConfigSm() const { return ospfConfigSm_; }
Zel::Ptr<OspfMaxLsaSmCreator> Root::ospfMaxLsaSmCreator() const { return ospfMaxLsaSmCreator_; }
Zel::Ptr<OspfNotifiee> Root::ospfNotifiee() const { return ospfNotifiee_; }
Zel::Ptr<OspfClearSm> Root::clearSm() const { return clearSm_; }

Zel::Ptr<OspfConfigSm> Root::newOspfConfigSm(OspfConfigSmInputs const& inputs) {
  return OspfConfigSm::OspfConfigSmIs(inputs, filings_);
}
Zel::Ptr<OspfMaxLsaSmCreator> Root::newOspfMaxLsaSmCreator(
    Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal) {
  return OspfMaxLsaSmCreator::OspfMaxLsaSmCreatorIs(status, config, allVrfVumStatusLocal, filings_);
}
Zel::Ptr<OspfNotifiee> Root::newOspfNotifiee() { return new OspfNotifiee(); }
Zel::Ptr<OspfClearSm> Root::newClearSm(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                       Zel::Ptr<Routing::Ospf::ClearRequestNode> const& clearRequestNode,
                                       Zel::Ptr<Routing::Ospf::ClearResponseNode> const& clearResponseNode) {
  return OspfClearSm::OspfClearSmIs(activity, clearRequestNode, clearResponseNode);
}

Zel::Ptr<OspfConfigSm> Root::ospfConfigSmIs(OspfConfigSmInputs const& inputs) {
  OspfConfigSm* held = ospfConfigSm_.ptr();
  if (held && inputsOf(*held) == inputs) {
    changeCountInc();
    return ospfConfigSm_;
  }
  retire(ospfConfigSm_);
  ospfConfigSm_ = newOspfConfigSm(inputs);
  Zel::Ptr<OspfConfigSm> made = ospfConfigSm_;
  changeCountInc();
  notifyAttribute(idOspfConfigSm);
  made->hasNotificationActiveIs(true);
  // The new state machine filed each instance under the name it carries
  // now, which an edit in place may have changed.
  if (ospfMaxLsaSmCreator_ && ospfConfigSm_ == made) ospfMaxLsaSmCreator_->filingsFollow(*made);
  return made;
}

Zel::Ptr<OspfMaxLsaSmCreator> Root::ospfMaxLsaSmCreatorIs(
    Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
    Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal) {
  OspfMaxLsaSmCreator* held = ospfMaxLsaSmCreator_.ptr();
  // Just these three pointers decide. When a new routingHwStatus makes handleInitialized() run
  // again, none of them has changed, so the creator and what it tracks are kept.
  if (held && held->status() == status && held->config() == config &&
      held->allVrfVumStatusLocal() == allVrfVumStatusLocal) {
    changeCountInc();
    return ospfMaxLsaSmCreator_;
  }
  retire(ospfMaxLsaSmCreator_);
  ospfMaxLsaSmCreator_ = newOspfMaxLsaSmCreator(status, config, allVrfVumStatusLocal);
  Zel::Ptr<OspfMaxLsaSmCreator> made = ospfMaxLsaSmCreator_;
  changeCountInc();
  notifyAttribute(idOspfMaxLsaSmCreator);
  made->hasNotificationActiveIs(true);
  return made;
}

Zel::Ptr<OspfClearSm> Root::clearSmIs(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                      Zel::Ptr<Routing::Ospf::ClearRequestNode> const& clearRequestNode,
                                      Zel::Ptr<Routing::Ospf::ClearResponseNode> const& clearResponseNode) {
  // Done before the comparison so that a kept object also gets the activity of this call.
  // handleClearSm() passes an empty pointer here.
  if (clearSm_) clearSm_->zelFwkActivityIs(activity);
  OspfClearSm* held = clearSm_.ptr();
  // Both nodes must be the same objects as before; a new request or response node leads to a new
  // clear object.
  if (held && held->requestNode() == clearRequestNode && held->responseNode() == clearResponseNode) {
    changeCountInc();
    return clearSm_;
  }
  retire(clearSm_);
  clearSm_ = newClearSm(activity, clearRequestNode, clearResponseNode);
  Zel::Ptr<OspfClearSm> made = clearSm_;
  changeCountInc();
  notifyAttribute(idClearSm);
  made->hasNotificationActiveIs(true);
  return made;
}

Zel::Ptr<OspfNotifiee> Root::ospfNotifieeIs() {
  // There are no inputs to compare, so an existing object is always kept and replacing it takes a
  // deletion first.
  if (ospfNotifiee_) {
    changeCountInc();
    return ospfNotifiee_;
  }
  ospfNotifiee_ = newOspfNotifiee();
  Zel::Ptr<OspfNotifiee> made = ospfNotifiee_;
  changeCountInc();
  // Needs the slot to be filled already, and runs before followers are told so that they see its
  // effect.
  handleOspfNotifiee();
  notifyAttribute(idOspfNotifiee);
  return made;
}

// Clearing an owned object: the caller gets the object; a state machine is
// switched off after the notifiees heard of it, and losing the notification
// object clears what the engine callbacks use.
template <class T>
Zel::Ptr<T> Root::ownedDel(Zel::Ptr<T>& slot, Zel::AttributeId id) {
  // Deleting from an empty slot changes no count and calls nobody, so it can be repeated.
  if (!slot) return nullptr;
  // The object leaves the slot before anyone is told, and this local reference keeps it alive
  // through the callbacks until the caller takes it.
  Zel::Ptr<T> old = std::move(slot);
  changeCountInc();
  // The type is tested at compile time, so the call that is not chosen is not even compiled for
  // that type; OspfNotifiee therefore needs no hasNotificationActiveIs().
  if constexpr (std::is_same<T, OspfNotifiee>::value) handleOspfNotifiee();
  notifyAttribute(id);
  if constexpr (!std::is_same<T, OspfNotifiee>::value) old->hasNotificationActiveIs(false);
  return old;
}

Zel::Ptr<OspfConfigSm> Root::ospfConfigSmDel() { return ownedDel(ospfConfigSm_, idOspfConfigSm); }
Zel::Ptr<OspfMaxLsaSmCreator> Root::ospfMaxLsaSmCreatorDel() {
  return ownedDel(ospfMaxLsaSmCreator_, idOspfMaxLsaSmCreator);
}
Zel::Ptr<OspfNotifiee> Root::ospfNotifieeDel() { return ownedDel(ospfNotifiee_, idOspfNotifiee); }
Zel::Ptr<OspfClearSm> Root::clearSmDel() { return ownedDel(clearSm_, idClearSm); }

}  // namespace Korvel
