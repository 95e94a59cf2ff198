// The IP interface statuses the state machine follows: each one withdraws
// and re-decides its interface whenever the interface's VRF may have moved.
#include "intf/IpIntfStatus.h"

namespace Korvel {

namespace {
char const* const kVrf = "void Korvel::OspfConfigSm::ZelIpIntfStatus::handleIpIntfStatusVrf()";
char const* const kDel = "void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel()";
}  // namespace

// An L3 status present at construction binds the L3 reactor, which decides
// once; the constructor then decides again, withdrawing the first result.
OspfConfigSm::ZelIpIntfStatus::ZelIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e, OspfConfigSm* owner)
    : SmReactor(owner, e) {
  l3StatusIs(e ? e->l3Status() : nullptr);
  if (notifier()) handleIpIntfStatusVrf();
}

OspfConfigSm::ZelIpIntfStatus::~ZelIpIntfStatus() {
  zelDoZombieReactors(true);
  if (l3Status_) l3Status_->ownerIs(nullptr);
  l3Status_ = nullptr;
}

void OspfConfigSm::ZelIpIntfStatus::hasNotificationActiveIs(bool on) {
  SmReactor::hasNotificationActiveIs(on);
  if (l3Status_) l3Status_->hasNotificationActiveIs(on);
}

void OspfConfigSm::ZelIpIntfStatus::zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) {
  if (a == zelFwkActivity()) return;
  SmReactor::zelFwkActivityIs(a);
  if (l3Status_) l3Status_->zelFwkActivityIs(a);
}

void OspfConfigSm::ZelIpIntfStatus::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) SmReactor::hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleIpIntfStatus(this);
  if (l3Status_) l3Status_->zelDoZombieReactors(mark);
  zelMarkedForDeletionIs(mark);
}

void OspfConfigSm::zel_handleIpIntfStatus(ZelIpIntfStatus* r) { r->handleDel(); }

L3::VrfName OspfConfigSm::ZelIpIntfStatus::l3Vrf() const {
  auto l3 = notifier() ? notifier()->l3Status() : nullptr;
  return l3 ? l3->vrf() : L3::VrfName();
}

// Withdrawing first deletes the interface from the engine of the VRF it was
// recorded in; the decision then records the current VRF and creates it there.
void OspfConfigSm::ZelIpIntfStatus::handleIpIntfStatusVrf() {
  KORVEL_TRACE(8, kVrf << " for " << intfId() << " vrf: " << l3Vrf());
  OspfConfigSm* sm = ospfConfigSm();
  if (!sm) return;
  Zel::Name intf(intfId().stringValue());
  sm->activeConfigDel(intf);
  sm->handleIntf(intf);
}

void OspfConfigSm::ZelIpIntfStatus::handleDel() {
  KORVEL_TRACE(8, kDel << " for " << intfId() << " vrf: " << l3Vrf());
  if (OspfConfigSm* sm = ospfConfigSm()) sm->doUpdateIntfActiveConfig(Zel::Name(intfId().stringValue()), Zel::String8());
}

void OspfConfigSm::ZelIpIntfStatus::notifierIs(Zel::Ptr<Ip::IpIntfStatus const> const& e) {
  if (e == notifier()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion()) handleL3Status();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelIpIntfStatus::onL3Status() {
  if (!zelMarkedForDeletion()) handleL3Status();
}

// Binding the L3 reactor to a new L3 status decides the interface again; a
// removed one leaves the interface in the default VRF's place, decided here.
void OspfConfigSm::ZelIpIntfStatus::handleL3Status() {
  auto l3 = notifier() ? notifier()->l3Status() : nullptr;
  if (l3Status_ && l3Status_->notifier() == l3) return;
  if (!l3Status_ && !l3) return;
  l3StatusIs(l3);
  if (!l3) handleIpIntfStatusVrf();
}

void OspfConfigSm::ZelIpIntfStatus::l3StatusIs(Zel::Ptr<L3::Intf::Status const> const& l3) {
  if (l3Status_) {
    if (l3Status_->notifier() == l3) return;
    if (!l3) {
      l3StatusDel();
      return;
    }
    l3Status_->notifierIs(l3);
  } else {
    if (!l3) return;
    l3Status_ = newL3Status(nullptr);
    l3Status_->notifierIs(l3);
  }
  l3Status_->zelDoZombieReactors(zelMarkedForDeletion());
}

Zel::Ptr<OspfConfigSm::ZelIpIntfStatus::ZelL3Status> OspfConfigSm::ZelIpIntfStatus::newL3Status(
    Zel::Ptr<L3::Intf::Status const> const& l3) {
  Zel::Ptr<ZelL3Status> r = new ZelL3Status(l3, this);
  r->hasNotificationActiveIs(true);
  return r;
}

Zel::Ptr<L3::Intf::Status const> OspfConfigSm::ZelIpIntfStatus::l3StatusDel() {
  Zel::Ptr<ZelL3Status> r = l3Status_;
  if (!r) return nullptr;
  l3Status_ = nullptr;
  retireReactor(r);
  return r->notifier();
}

OspfConfigSm::ZelIpIntfStatus::ZelL3Status::ZelL3Status(Zel::Ptr<L3::Intf::Status const> const& e,
                                                        ZelIpIntfStatus* owner)
    : Reactor(owner) {
  notifierBaseIs(e);
  zelFwkActivityIs(owner ? owner->zelFwkActivity() : nullptr);
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelIpIntfStatus::ZelL3Status::zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) {
  actsmIs(a ? Zel::zelActivitySmFor(a) : nullptr);
  NotifieeBase::zelFwkActivityIs(a);
}

void OspfConfigSm::ZelIpIntfStatus::ZelL3Status::notifierIs(Zel::Ptr<L3::Intf::Status const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (auto* o = e ? live() : nullptr) o->handleIpIntfStatusVrf();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelIpIntfStatus::ZelL3Status::onVrf() {
  if (auto* o = live()) o->handleIpIntfStatusVrf();
}

// ---- The state machine's collection of these reactors.

Zel::Ptr<OspfConfigSm::ZelIpIntfStatus> OspfConfigSm::newIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e) {
  return ipIntfStatus_.added(new ZelIpIntfStatus(e, this), true);
}

// A reactor re-pointed to another entry under the same interface id only
// rebinds: its L3 reactor stays and the interface is not decided again.
void OspfConfigSm::ipIntfStatusIs(Zel::Ptr<Ip::IpIntfStatus const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("ipIntfStatus"));
  ipIntfStatus_.follow(this, e->intfId(), e, [&] { return newIpIntfStatus(e); });
}

Zel::Ptr<Ip::IpIntfStatus const> OspfConfigSm::ipIntfStatusDel(Brelt::IntfId const& id) {
  return ipIntfStatus_.retire(id);
}

void OspfConfigSm::ipIntfStatusDelAll() { ipIntfStatus_.retireAll(); }

Zel::Ptr<Ip::IpIntfStatus const> OspfConfigSm::ipIntfStatus(Brelt::IntfId const& id) const {
  return ipIntfStatus_.followed(id);
}

Zel::Ptr<OspfConfigSm::ZelIpIntfStatus> OspfConfigSm::zelIpIntfStatus(Brelt::IntfId const& id) const {
  return ipIntfStatus_.at(id);
}

void OspfConfigSm::doSyncIpIntfStatus() {
  auto status = ipStatus();
  if (!status) return;
  for (auto it = status->ipIntfStatusIteratorConst(); it; ++it) ipIntfStatusIs(it.value());
  ipIntfStatus_.retireWhere([&](Brelt::IntfId const& k) { return !status->ipIntfStatus(k); });
}

}  // namespace Korvel
