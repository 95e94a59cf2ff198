// The reactors on the readiness component's two directories and on each
// readiness entity they hold.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

// Built on the non-const Notifiee, which lets ribReadyVrfConfigDirWritable() hand out a writable
// directory; the status directory's reactor below is built on NotifieeConst, so that directory can
// only be read through it.
class OspfConfigSm::ZelRibReadyVrfConfigDir : public SmReactor<TriskReady::VrfConfigDir::Notifiee> {
 public:
  ZelRibReadyVrfConfigDir(Zel::Ptr<TriskReady::VrfConfigDir> const& e, OspfConfigSm* owner);
  // ribReadyVrfConfigDirIs() builds the reactor with a null entity, so the real directory arrives
  // through this override once the slot is filled, not through the constructor.
  void notifierIs(Zel::Ptr<TriskReady::VrfConfigDir const> const& e) override;
  void onVrfConfig(Zel::Name vrf) override;
  void onVrfConfigzelImmediate() override;
};

class OspfConfigSm::ZelRibReadyVrfStatusDir : public SmReactor<Zel::Dir::NotifieeConst> {
 public:
  ZelRibReadyVrfStatusDir(Zel::Ptr<Zel::Dir const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Zel::Dir const> const& e) override;
  void onEntityPtr(Zel::Name vrf) override;
  void onEntityRef(Zel::Name vrf) override;
  void onEntityRefzelImmediate() override;
  void onEntityPtrzelImmediate() override;
};

class OspfConfigSm::ZelRibReadyVrfConfig : public SmReactor<TriskReady::VrfConfig::NotifieeConst> {
 public:
  ZelRibReadyVrfConfig(Zel::Ptr<TriskReady::VrfConfig const> const& e, OspfConfigSm* owner);
  // The key is read from the bound entity on each call, so it follows a re-pointing; while nothing
  // is bound it is just a default-constructed name.
  Zel::Name fwkKey() const { return notifier() ? notifier()->name() : Zel::Name(); }
  void notifierIs(Zel::Ptr<TriskReady::VrfConfig const> const& e) override;
  void onInitialized() override;
  void handleInitialized();
};

class OspfConfigSm::ZelRibReadyVrfStatus : public SmReactor<TriskReady::VrfStatus::NotifieeConst> {
 public:
  ZelRibReadyVrfStatus(Zel::Ptr<TriskReady::VrfStatus const> const& e, OspfConfigSm* owner);
  Zel::Name fwkKey() const { return notifier() ? notifier()->name() : Zel::Name(); }
  void notifierIs(Zel::Ptr<TriskReady::VrfStatus const> const& e) override;
  void onGrestartInit() override;
  void handleGrestartInit();
};

}  // namespace Korvel
