// The instance reactor's nested watchers: each follows one entity around
// the instance and runs one of the instance reactor's handlers when the
// watched attribute changes or the watcher is re-pointed.
#pragma once
#include "instance/InstanceConfig.h"

namespace Korvel {

// What every watcher shares: the back reference, the plain binding at
// construction, the replay on re-binding and the retire hook.
template <class Base, class Followed>
class InstanceWatcher : public Base {
 public:
  using Owner = OspfConfigSm::ZelInstanceConfig;
  InstanceWatcher(Zel::Ptr<Zel::ActivityConfig> const& activity, Zel::Ptr<Followed> const& e, Owner* owner)
      : zelInstanceConfig_(owner) {
    Base::notifierIs(e);
    this->zelFwkActivityIs(activity);
    this->isRegisteredNotifieeIs(true);
  }
  ~InstanceWatcher() override { zelDoZombieReactors(true); }

  Owner* zelInstanceConfig() const { return zelInstanceConfig_; }
  void zelInstanceConfigIs(Owner* o) { zelInstanceConfig_ = o; }

  void notifierIs(Zel::Ptr<Followed> const& p) override {
    if (p == this->notifier()) return;
    Base::notifierIs(p);
    if (p) replay();
    this->isRegisteredNotifieeIs(true);
  }

  void zelDoZombieReactors(bool mark) override {
    if (mark == this->zelMarkedForDeletion()) return;
    if (this->notifierBase()) this->hasNotificationActiveIs(!mark);
    this->zelMarkedForDeletionIs(mark);
  }

 protected:
  // The owner, when a notification may run its handler.
  Owner* live() const { return this->zelMarkedForDeletion() ? nullptr : zelInstanceConfig_; }
  virtual void replay() = 0;

 private:
  Owner* zelInstanceConfig_;
};

class OspfConfigSm::ZelInstanceConfig::ZelInstanceStatus
    : public InstanceWatcher<Routing::Ospf::InstanceStatus::Notifiee, Routing::Ospf::InstanceStatus const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onMaxLsaIgnoring() override;

 private:
  void replay() override;
};

class OspfConfigSm::ZelInstanceConfig::ZelInstanceShutdown
    : public InstanceWatcher<Routing::Ospf::InstanceShutdown::Notifiee, Routing::Ospf::InstanceShutdown const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onRuxMonoTime() override;
  void onRuxGraceTime() override;

 private:
  void replay() override;
};

class OspfConfigSm::ZelInstanceConfig::ZelRoutingConfig
    : public InstanceWatcher<Routing::Config::NotifieeConst, Routing::Config const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onRouting() override;

 private:
  void replay() override;
};

class OspfConfigSm::ZelInstanceConfig::ZelRoutingHwStatus
    : public InstanceWatcher<Routing::Hardware::Status::NotifieeConst, Routing::Hardware::Status const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onMaxEcmp() override;

 private:
  void replay() override;
};

class OspfConfigSm::ZelInstanceConfig::ZelLdpConfig
    : public InstanceWatcher<Ldp::Config::NotifieeConst, Ldp::Config const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onIntfConfigColl(Zel::Name interface) override;

 private:
  void replay() override {}  // re-pointing hands nothing over
};

class OspfConfigSm::ZelInstanceConfig::ZelDelayedEnable : public InstanceWatcher<Zel::TimerNotifiee, Zel::Clock const> {
 public:
  using InstanceWatcher::InstanceWatcher;
  void onTime() override;

 private:
  void replay() override;
};

}  // namespace Korvel
