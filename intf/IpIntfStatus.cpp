// The IP interface statuses the state machine follows.
#include "intf/IpIntfStatus.h"

namespace Korvel {

OspfConfigSm::ZelIpIntfStatus::ZelIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e, OspfConfigSm* owner)
    : SmReactor(owner) {
  notifierBaseIs(e);
  // Dropping and re-deciding the interface's active configuration comes with
  // interface activation.
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelIpIntfStatus::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleIpIntfStatus(this);
  zelMarkedForDeletionIs(mark);
}

void OspfConfigSm::zel_handleIpIntfStatus(ZelIpIntfStatus* r) { r->handleDel(); }

void OspfConfigSm::ZelIpIntfStatus::handleDel() {
  auto l3 = notifier() ? notifier()->l3Status() : nullptr;
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::ZelIpIntfStatus::handleDel()"
                      << " for " << intfId() << " vrf: " << (l3 ? l3->vrf() : L3::VrfName()));
  // Withdrawing the interface's active configuration comes with interface
  // activation.
}

Zel::Ptr<OspfConfigSm::ZelIpIntfStatus> OspfConfigSm::newIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e) {
  Zel::Ptr<ZelIpIntfStatus> r = new ZelIpIntfStatus(e, this);
  r->hasNotificationActiveIs(true);
  ipIntfStatus_.insert(r->fwkKey(), r);
  return r;
}

void OspfConfigSm::ipIntfStatusIs(Zel::Ptr<Ip::IpIntfStatus const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("ipIntfStatus"));
  Zel::Ptr<ZelIpIntfStatus> r = ipIntfStatus_.at(e->intfId());
  if (!r) r = newIpIntfStatus(e);
  else if (r->notifier() == e) return;
  else r->notifierIs(e);
  r->zelDoZombieReactors(zelMarkedForDeletion());
}

Zel::Ptr<Ip::IpIntfStatus const> OspfConfigSm::ipIntfStatusDel(Brelt::IntfId const& id) {
  Zel::Ptr<ZelIpIntfStatus> r = ipIntfStatus_.erase(id);
  if (!r) return nullptr;
  retireReactor(r);
  return r->notifier();
}

void OspfConfigSm::ipIntfStatusDelAll() {
  for (auto it = ipIntfStatus_.iterator(); it; ++it) ipIntfStatusDel(it.key());
}

Zel::Ptr<Ip::IpIntfStatus const> OspfConfigSm::ipIntfStatus(Brelt::IntfId const& id) const {
  auto r = ipIntfStatus_.at(id);
  return r ? r->notifier() : nullptr;
}

void OspfConfigSm::doSyncIpIntfStatus() {
  auto status = ipStatus();
  if (!status) return;
  for (auto it = status->ipIntfStatusIteratorConst(); it; ++it) ipIntfStatusIs(it.value());
  for (auto it = ipIntfStatus_.iterator(); it; ++it)
    if (!status->ipIntfStatus(it.key())) ipIntfStatusDel(it.key());
}

}  // namespace Korvel
