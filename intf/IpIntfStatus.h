// The reactor on one interface's IP status, and its nested reactor on the
// interface's L3 status, whose VRF places the interface in an engine.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

class OspfConfigSm::ZelIpIntfStatus : public SmReactor<Ip::IpIntfStatus::NotifieeConst> {
 public:
  class ZelL3Status;

  ZelIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e, OspfConfigSm* owner);
  ~ZelIpIntfStatus() override;
  Brelt::IntfId intfId() const { return notifier() ? notifier()->intfId() : Brelt::IntfId(); }
  Brelt::IntfId fwkKey() const { return intfId(); }
  void hasNotificationActiveIs(bool on) override;
  // The L3 reactor follows the activity, so that its VRF notifications are
  // delivered through it.
  void zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) override;
  // Unlike the other directory reactors, retiring runs the deletion handler.
  void zelDoZombieReactors(bool mark) override;
  void handleIpIntfStatusVrf();
  void handleDel();
  // An L3 status attached, replaced or removed, also through another entry
  // under the same interface id, moves the interface as a VRF change does.
  void notifierIs(Zel::Ptr<Ip::IpIntfStatus const> const& e) override;
  void onL3Status() override;

  void l3StatusIs(Zel::Ptr<L3::Intf::Status const> const& l3);
  Zel::Ptr<ZelL3Status> newL3Status(Zel::Ptr<L3::Intf::Status const> const& l3);
  Zel::Ptr<L3::Intf::Status const> l3StatusDel();
  Zel::Ptr<ZelL3Status> const& l3Status() const { return l3Status_; }

 private:
  L3::VrfName l3Vrf() const;
  void handleL3Status();
  Zel::Ptr<ZelL3Status> l3Status_;
};

class OspfConfigSm::ZelIpIntfStatus::ZelL3Status : public Reactor<L3::Intf::Status::NotifieeConst, ZelIpIntfStatus> {
 public:
  ZelL3Status(Zel::Ptr<L3::Intf::Status const> const& e, ZelIpIntfStatus* owner);
  void notifierIs(Zel::Ptr<L3::Intf::Status const> const& e) override;
  void onVrf() override;
  void zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& a) override;
  Zel::Ptr<Zel::ActivitySm> const& actsm() const { return actsm_; }
  void actsmIs(Zel::Ptr<Zel::ActivitySm> const& a) { actsm_ = a; }

 private:
  Zel::Ptr<Zel::ActivitySm> actsm_;
};

}  // namespace Korvel
