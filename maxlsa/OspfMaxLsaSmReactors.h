// The max-LSA state machine's four reactors: its configuration, its status
// entry and its two timers. None replays anything when built; re-pointing
// one replays the handlers of what it follows.
#pragma once
#include "base/Reactor.h"
#include "maxlsa/OspfMaxLsaSm.h"

namespace Korvel {

// None of the four has a deletion hook; retiring switches the notifications
// even while a reactor follows nothing.
template <class Base>
using OspfMaxLsaSmReactor = Reactor<Base, OspfMaxLsaSm, RetireSwitch::always>;

class OspfMaxLsaSm::ZelInstanceConfig
    : public OspfMaxLsaSmReactor<Routing::Ospf::InstanceConfig::NotifieeConst> {
 public:
  ZelInstanceConfig(InstanceConfigPtr const& config, OspfMaxLsaSm* sm);
  void notifierIs(InstanceConfigPtr const& config) override;
  void onEnable() override;
  void onMaxLsa() override;
  void onMaxLsaWarningOnly() override;
};

class OspfMaxLsaSm::ZelInstanceStatus : public OspfMaxLsaSmReactor<Routing::Ospf::InstanceStatus::Notifiee> {
 public:
  ZelInstanceStatus(InstanceStatusPtr const& entry, OspfMaxLsaSm* sm);
  void notifierIs(Zel::Ptr<Routing::Ospf::InstanceStatus const> const& entry) override;
  void onNumLsa() override;
  void onMaxLsaIgnoring() override;
  void onMaxLsaIgnoreTimeEnd() override;
};

class OspfMaxLsaSm::ZelIgnoreTime : public OspfMaxLsaSmReactor<Zel::Clock::NotifieeConst> {
 public:
  ZelIgnoreTime(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm);
  void notifierIs(Zel::Ptr<Zel::Clock const> const& clock) override;
  void onTime() override;
};

class OspfMaxLsaSm::ZelIgnoreReset : public OspfMaxLsaSmReactor<Zel::Clock::NotifieeConst> {
 public:
  ZelIgnoreReset(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm);
  void notifierIs(Zel::Ptr<Zel::Clock const> const& clock) override;
  void onTime() override;
};

}  // namespace Korvel
