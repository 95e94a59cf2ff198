/*
 * Connects a request node's clear requests to engine handles and lets each answer find its way
 * back to the client key that asked. A key change reported by the request node's reactor runs the
 * keyed handler, which takes a free handle and records it; the answer looks the key up by handle
 * and removes the record. Three collections describe the waiting requests and must change
 * together: the handle map, the index ordered by key and handle, and the handle marks. Binding
 * another request node, or a whole-collection notification, empties both nodes and all three.
 */
#include "maxlsa/OspfClearSm.h"
#include "base/Trace.h"

namespace Korvel {

// Shared by successive bridges, so a new one continues the numbering and does not start again on
// handles an earlier bridge just used.
U16 OspfClearSm::dgetRequestId_ = 0;

Zel::Ptr<OspfClearSm> OspfClearSm::OspfClearSmIs(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                                 Zel::Ptr<Routing::Ospf::ClearRequestNode> const& requestNode,
                                                 Zel::Ptr<Routing::Ospf::ClearResponseNode> const& responseNode) {
  Zel::Ptr<OspfClearSm> sm = new OspfClearSm(activity, requestNode, responseNode);
  sm->hasNotificationActiveIs(true);
  return sm;
}

// A new bridge starts from empty collections: requests and responses of an
// earlier bridge do not survive it.
OspfClearSm::OspfClearSm(Zel::Ptr<Zel::ActivityConfig> const& activity,
                         Zel::Ptr<Routing::Ospf::ClearRequestNode> const& requestNode,
                         Zel::Ptr<Routing::Ospf::ClearResponseNode> const& responseNode)
    : zelFwkActivity_(activity) {
  if (requestNode) requestNode_ = new ZelRequestNode(requestNode, this, activity);
  responseNode_ = responseNode;
  // Both nodes must be set by now, since the reset empties whichever it finds.
  handleRequest();
}

OspfClearSm::~OspfClearSm() {
  zelDoZombieReactors(true);
  // The reactor may be held elsewhere and outlive the bridge; its handlers test this pointer
  // before calling back.
  if (requestNode_) requestNode_->ospfClearSmIs(nullptr);
  requestIdDelAll();
}

Zel::Ptr<Routing::Ospf::ClearRequestNode> OspfClearSm::requestNode() const {
  return requestNode_ ? requestNode_->notifier() : nullptr;
}

void OspfClearSm::hasNotificationActiveIs(bool on) {
  if (on == notificationActive_) return;
  notificationActive_ = on;
  if (requestNode_) requestNode_->hasNotificationActiveIs(on);
}

void OspfClearSm::zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& activity) {
  if (activity == zelFwkActivity_) return;
  zelFwkActivity_ = activity;
  if (requestNode_) requestNode_->zelFwkActivityIs(activity);
}

void OspfClearSm::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (requestNode_) requestNode_->zelDoZombieReactors(mark);
  zelMarkedForDeletionIs(mark);
}

// Advances the counter but marks nothing: the handle counts as waiting only once requestIdIs
// records it. With the counter at 65535 and handles 0 and 1 waiting, the result is 2.
std::optional<U16> OspfClearSm::dgetRequestIdNextFree() {
  if (requestId_.size() > 0xffff) return std::nullopt;
  std::optional<U16> handle = waiting_.nextFreeAfter(dgetRequestId_);
  if (handle) dgetRequestIdIs(*handle);
  return handle;
}

// An empty result can also mean a recorded empty key, so ask requestIdHas to tell whether the
// handle is known.
Zel::String8 OspfClearSm::requestId(U16 handle) const {
  Zel::Ptr<ZelRequestId> e = requestId_.at(handle);
  return e ? e->key() : Zel::String8();
}
void OspfClearSm::requestIdIs(U16 handle, Zel::String8 const& key) {
  if (Zel::Ptr<ZelRequestId> e = requestId_.at(handle)) {
    // The old pair goes while the entry still holds its old key; left behind, it would let
    // requestIdDelKey for that key drop the new owner's request.
    requestIdByKey_.erase({e->key(), handle});
    e->keyIs(key);
  } else {
    requestId_.insert(handle, new ZelRequestId(handle, key));
    waiting_.is(handle);
  }
  requestIdByKey_.insert({key, handle});
}
Zel::String8 OspfClearSm::requestIdDel(U16 handle) {
  Zel::Ptr<ZelRequestId> e = requestId_.erase(handle);
  if (!e) return Zel::String8();
  requestIdByKey_.erase({e->key(), handle});
  waiting_.del(handle);
  return e->key();
}
void OspfClearSm::requestIdDelAll() {
  for (auto i = requestId_.iterator(); i; ++i) requestIdDel(i.key());
}
void OspfClearSm::requestIdDelKey(Zel::String8 const& key) {
  // The key's requests lie together in the index, in handle order.
  auto i = requestIdByKey_.lower_bound({key, 0});
  while (i != requestIdByKey_.end() && i->first == key) {
    ++requestIdKeyReads_;
    // Steps past the pair before requestIdDel erases it from the index being walked.
    requestIdDel((i++)->second);
  }
}

void OspfClearSm::handleRequest() {
  KORVEL_TRACE(8, "void Korvel::OspfClearSm::handleRequest()");
  if (Zel::Ptr<Routing::Ospf::ClearRequestNode> n = requestNode()) n->clearRequestDelAll();
  if (responseNode_) responseNode_->clearResponseDelAll();
  // No request is left, so no answer may write a response again.
  requestIdDelAll();
}

OspfClearSm::ZelRequestNode::ZelRequestNode(Zel::Ptr<Routing::Ospf::ClearRequestNode> const& node, OspfClearSm* sm,
                                            Zel::Ptr<Zel::ActivityConfig> const& activity)
    : ospfClearSm_(sm) {
  // Delivery starts with the bridge's own switch.
  hasNotificationActiveIs(false);
  // Binds through the base class, because the override would call back into a bridge still under
  // construction.
  NotifieeConst::notifierIs(node);
  zelFwkActivityIs(activity);
  isRegisteredNotifieeIs(true);
}
OspfClearSm::ZelRequestNode::~ZelRequestNode() { zelDoZombieReactors(true); }

void OspfClearSm::ZelRequestNode::notifierIs(Zel::Ptr<Routing::Ospf::ClearRequestNode const> const& node) {
  // Compared before rebinding, after which the two would always match.
  bool other = node != notifier();
  NotifieeConst::notifierIs(node);
  if (other && node && !zelMarkedForDeletion() && ospfClearSm_) ospfClearSm_->handleRequest();
}
void OspfClearSm::ZelRequestNode::zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& activity) {
  Notifiee::zelFwkActivityIs(activity);
  actsm_ = Zel::zelActivitySmFor(activity);
}
void OspfClearSm::ZelRequestNode::onClearRequest(Zel::String8 key) {
  lastKey_ = key;
  if (zelMarkedForDeletion() || !ospfClearSm_) return;
  ospfClearSm_->handleRequest(key);
}
void OspfClearSm::ZelRequestNode::onClearRequest() {
  if (zelMarkedForDeletion() || !ospfClearSm_) return;
  ospfClearSm_->handleRequest();
}
void OspfClearSm::ZelRequestNode::onClearRequestzelImmediate() { onClearRequest(); }
void OspfClearSm::ZelRequestNode::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  // Destroying the bridge marks this reactor before its own destructor does; the check above makes
  // the second call do nothing.
  hasNotificationActiveIs(!mark);
  zelMarkedForDeletionIs(mark);
}

}  // namespace Korvel
