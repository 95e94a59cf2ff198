// The LDP-IGP synchronisation reactors of the state machine.
#include "area/LdpIntfConfig.h"

namespace Korvel {

OspfConfigSm::ZelLdpIntfConfig::ZelLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e, OspfConfigSm* owner)
    : SmReactor(owner) {
  notifierBaseIs(e);
  if (e) handleNew();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelLdpIntfConfig::notifierIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  if (e == notifierBase()) return;
  notifierBaseIs(e);
  if (e && !zelMarkedForDeletion()) handleNew();
  isRegisteredNotifieeIs(true);
}

void OspfConfigSm::ZelLdpIntfConfig::handleNew() {
  // Pushing the synchronisation mode comes with the interface configuration.
}

void OspfConfigSm::ZelLdpIntfConfig::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  if (notifier()) hasNotificationActiveIs(!mark);
  if (ospfConfigSm()) ospfConfigSm()->zel_handleLdpIntfConfig(this);
  zelMarkedForDeletionIs(mark);
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::ldpIntfConfigReactor(Zel::Name const& intf) const {
  return ldpIntfConfig_.at(intf);
}

void OspfConfigSm::zel_handleLdpIntfConfig(ZelLdpIntfConfig* r) { r->handleDel(); }

void OspfConfigSm::ZelLdpIntfConfig::handleDel() {
  // Resetting the synchronisation comes with the interface configuration.
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::newLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  Zel::Ptr<ZelLdpIntfConfig> r = new ZelLdpIntfConfig(e, this);
  r->hasNotificationActiveIs(true);
  ldpIntfConfig_.insert(r->fwkKey(), r);
  return r;
}

void OspfConfigSm::ldpIntfConfigIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("ldpIntfConfig"));
  Zel::Ptr<ZelLdpIntfConfig> r = ldpIntfConfig_.at(e->name());
  if (!r) r = newLdpIntfConfig(e);
  else if (r->notifier() == e) return;
  else r->notifierIs(e);
  r->zelDoZombieReactors(zelMarkedForDeletion());
}

Zel::Ptr<Ldp::LdpIntfConfig const> OspfConfigSm::ldpIntfConfigDel(Zel::Name const& intf) {
  Zel::Ptr<ZelLdpIntfConfig> r = ldpIntfConfig_.erase(intf);
  if (!r) return nullptr;
  retireReactor(r);
  return r->notifier();
}

}  // namespace Korvel
