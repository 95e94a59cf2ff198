// The instance reactor's nested watchers: each follows one entity around
// the instance and runs one of the instance reactor's handlers when the
// watched attribute changes or the watcher is re-pointed.
#pragma once
#include "base/Reactor.h"
#include "instance/InstanceConfig.h"

namespace Korvel {

// What sets a watcher apart from the other reactors: it binds plainly at
// construction and replays on re-binding.
template <class Base, class Followed>
class InstanceWatcher : public Reactor<Base, OspfConfigSm::ZelInstanceConfig> {
 public:
  using Owner = OspfConfigSm::ZelInstanceConfig;
  InstanceWatcher(Zel::Ptr<Zel::ActivityConfig> const& activity, Zel::Ptr<Followed> const& e, Owner* owner)
      : Reactor<Base, Owner>(owner) {
    Base::notifierIs(e);
    this->zelFwkActivityIs(activity);
    this->isRegisteredNotifieeIs(true);
  }

  void notifierIs(Zel::Ptr<Followed> const& p) override {
    if (p == this->notifier()) return;
    Base::notifierIs(p);
    if (p) replay();
    this->isRegisteredNotifieeIs(true);
  }

 protected:
  virtual void replay() = 0;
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
