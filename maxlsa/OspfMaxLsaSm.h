// One instance's max-LSA protection. The tracker builds it for every
// instance whose VRF engine it counts as reachable and hands it the
// instance's status entry whenever that entry comes or goes. The hold-down
// it decides lives in the status entry; the instance reactor follows it.
#pragma once
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfMaxLsaSmCreator;

class OspfMaxLsaSm : public Zel::PtrInterface {
 public:
  class ZelInstanceConfig;
  class ZelInstanceStatus;
  class ZelIgnoreTime;
  class ZelIgnoreReset;

  typedef Zel::Ptr<Routing::Ospf::InstanceConfig const> InstanceConfigPtr;
  typedef Zel::Ptr<Routing::Ospf::InstanceStatus> InstanceStatusPtr;

  static Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSmIs(U32 instance, InstanceConfigPtr const& instanceConfig,
                                               OspfMaxLsaSmCreator* parent);

  virtual void hasNotificationActiveIs(bool on);
  Zel::TypeInfo const* fwkType() const override;
  ~OspfMaxLsaSm() override;
  virtual void zelDoZombieReactors(bool mark);

  U32 instance() const { return instance_; }
  OspfMaxLsaSmCreator* parent() const { return parent_; }
  bool initialized() const { return initialized_; }
  void initializedIs(bool b) { initialized_ = b; }

  // The configuration reactor: built at construction and never replaced by
  // the system itself.
  InstanceConfigPtr instanceConfig() const;
  void instanceConfigIs(InstanceConfigPtr const& config);
  InstanceConfigPtr instanceConfigDel();
  Zel::Ptr<ZelInstanceConfig> newInstanceConfig(InstanceConfigPtr const& config);

  // The status entry (null detaches it); each change runs
  // handleInstanceStatus afterwards.
  InstanceStatusPtr instanceStatus() const;
  void instanceStatusIs(InstanceStatusPtr const& entry);
  InstanceStatusPtr instanceStatusDel();
  Zel::Ptr<ZelInstanceStatus> newInstanceStatus(InstanceStatusPtr const& entry);

  // The hold-down and reset timers on the activity manager's clock.
  Zel::Ptr<Zel::Clock const> ignoreTime() const;
  void ignoreTimeIs(Zel::Ptr<Zel::Clock const> const& clock);
  void ignoreTimeDel() { ignoreTimeIs(nullptr); }
  Zel::Ptr<ZelIgnoreTime> newIgnoreTime(Zel::Ptr<Zel::Clock const> const& clock);
  Zel::Ptr<Zel::Clock const> ignoreReset() const;
  void ignoreResetIs(Zel::Ptr<Zel::Clock const> const& clock);
  void ignoreResetDel() { ignoreResetIs(nullptr); }
  Zel::Ptr<ZelIgnoreReset> newIgnoreReset(Zel::Ptr<Zel::Clock const> const& clock);
  // Armed times of the two timers (plus infinity while disarmed or absent).
  double ignoreTimeMin() const;
  double ignoreResetMin() const;

  // Start-up, attaching and the decision with its follow-ups.
  void handleInitialized();
  void handleInstanceStatus();
  void handleNumLsa();
  void handleMaxLsaIgnoreTimeEnd();
  void handleIgnoreTime();
  void handleMaxLsaIgnoring();
  void handleIgnoreReset();
  void handleEnable();
  // The LSA-count query (OspfMaxLsaQuery.cpp).
  void handleMaxLsa();

 private:
  OspfMaxLsaSm(U32 instance, InstanceConfigPtr const& instanceConfig, OspfMaxLsaSmCreator* parent);
  void ignoreTimeArm(double t);
  void ignoreResetArm(double t);

  U32 instance_;
  Zel::Ptr<ZelInstanceConfig> instanceConfig_;
  Zel::Ptr<ZelInstanceStatus> instanceStatus_;
  Zel::Ptr<ZelIgnoreTime> ignoreTime_;
  Zel::Ptr<ZelIgnoreReset> ignoreReset_;
  bool initialized_ = false;
  OspfMaxLsaSmCreator* parent_;
  bool notificationActive_ = false;
};

}  // namespace Korvel
