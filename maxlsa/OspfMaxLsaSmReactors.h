// The max-LSA state machine's four reactors: its configuration, its status
// entry and its two timers. None replays anything when built; re-pointing
// one replays the handlers of what it follows.
#pragma once
#include "maxlsa/OspfMaxLsaSm.h"

namespace Korvel {

// A reactor given a changed retire mark only switches its notifications;
// none of the four has a deletion hook.
template <class Base>
class OspfMaxLsaSmReactor : public Base {
 public:
  void ospfMaxLsaSmIs(OspfMaxLsaSm* sm) { ospfMaxLsaSm_ = sm; }
  OspfMaxLsaSm* ospfMaxLsaSm() const { return ospfMaxLsaSm_; }
  void zelDoZombieReactors(bool mark) override {
    if (mark == this->zelMarkedForDeletion()) return;
    this->hasNotificationActiveIs(!mark);
    this->zelMarkedForDeletionIs(mark);
  }

 protected:
  // The state machine to call, or null while retired or detached.
  OspfMaxLsaSm* live() const { return this->zelMarkedForDeletion() ? nullptr : ospfMaxLsaSm_; }
  OspfMaxLsaSm* ospfMaxLsaSm_ = nullptr;
};

class OspfMaxLsaSm::ZelInstanceConfig
    : public OspfMaxLsaSmReactor<Routing::Ospf::InstanceConfig::NotifieeConst> {
 public:
  ZelInstanceConfig(InstanceConfigPtr const& config, OspfMaxLsaSm* sm);
  ~ZelInstanceConfig() override { zelDoZombieReactors(true); }
  void notifierIs(InstanceConfigPtr const& config) override;
  void onEnable() override;
  void onMaxLsa() override;
  void onMaxLsaWarningOnly() override;
};

class OspfMaxLsaSm::ZelInstanceStatus : public OspfMaxLsaSmReactor<Routing::Ospf::InstanceStatus::Notifiee> {
 public:
  ZelInstanceStatus(InstanceStatusPtr const& entry, OspfMaxLsaSm* sm);
  ~ZelInstanceStatus() override { zelDoZombieReactors(true); }
  void notifierIs(Zel::Ptr<Routing::Ospf::InstanceStatus const> const& entry) override;
  void onNumLsa() override;
  void onMaxLsaIgnoring() override;
  void onMaxLsaIgnoreTimeEnd() override;
};

class OspfMaxLsaSm::ZelIgnoreTime : public OspfMaxLsaSmReactor<Zel::Clock::NotifieeConst> {
 public:
  ZelIgnoreTime(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm);
  ~ZelIgnoreTime() override { zelDoZombieReactors(true); }
  void notifierIs(Zel::Ptr<Zel::Clock const> const& clock) override;
  void onTime() override;
};

class OspfMaxLsaSm::ZelIgnoreReset : public OspfMaxLsaSmReactor<Zel::Clock::NotifieeConst> {
 public:
  ZelIgnoreReset(Zel::Ptr<Zel::Clock const> const& clock, OspfMaxLsaSm* sm);
  ~ZelIgnoreReset() override { zelDoZombieReactors(true); }
  void notifierIs(Zel::Ptr<Zel::Clock const> const& clock) override;
  void onTime() override;
};

}  // namespace Korvel
