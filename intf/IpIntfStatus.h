// The reactor on one interface's IP status.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelIpIntfStatus : public SmReactor<Ip::IpIntfStatus::NotifieeConst> {
 public:
  ZelIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e, OspfConfigSm* owner);
  Brelt::IntfId intfId() const { return notifier() ? notifier()->intfId() : Brelt::IntfId(); }
  Brelt::IntfId fwkKey() const { return intfId(); }
  // Unlike the other directory reactors, retiring runs the deletion handler.
  void zelDoZombieReactors(bool mark) override;
  void handleDel();
};

}  // namespace Korvel
