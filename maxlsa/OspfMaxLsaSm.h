// One instance's max-LSA protection. The tracker builds it for every
// instance whose VRF engine it counts as reachable and hands it the
// instance's status entry whenever that entry comes or goes.
#pragma once
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfMaxLsaSmCreator;

class OspfMaxLsaSm : public Zel::PtrInterface {
 public:
  static Zel::Ptr<OspfMaxLsaSm> OspfMaxLsaSmIs(U32 instance,
                                               Zel::Ptr<Routing::Ospf::InstanceConfig const> const& instanceConfig,
                                               OspfMaxLsaSmCreator* parent);

  virtual void hasNotificationActiveIs(bool on);
  Zel::TypeInfo const* fwkType() const override;
  ~OspfMaxLsaSm() override;
  virtual void zelDoZombieReactors(bool mark);

  U32 instance() const { return instance_; }
  Zel::Ptr<Routing::Ospf::InstanceConfig const> instanceConfig() const;
  Zel::Ptr<Routing::Ospf::InstanceStatus> instanceStatus() const;
  // Attaches the instance's status entry (null detaches it).
  void instanceStatusIs(Zel::Ptr<Routing::Ospf::InstanceStatus> const& entry);
  bool initialized() const { return initialized_; }
  OspfMaxLsaSmCreator* parent() const { return parent_; }

  // The max-LSA decision on the count held in the status entry.
  void handleNumLsa();

  class ZelInstanceConfig : public Routing::Ospf::InstanceConfig::NotifieeConst {
   public:
    ZelInstanceConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config, OspfMaxLsaSm* sm);
    ~ZelInstanceConfig() override;
    void ospfMaxLsaSmIs(OspfMaxLsaSm* sm) { ospfMaxLsaSm_ = sm; }
    void zelDoZombieReactors(bool mark) override;

   private:
    OspfMaxLsaSm* ospfMaxLsaSm_;
  };

  class ZelInstanceStatus : public Routing::Ospf::InstanceStatus::Notifiee {
   public:
    ZelInstanceStatus(Zel::Ptr<Routing::Ospf::InstanceStatus> const& entry, OspfMaxLsaSm* sm);
    ~ZelInstanceStatus() override;
    void ospfMaxLsaSmIs(OspfMaxLsaSm* sm) { ospfMaxLsaSm_ = sm; }
    void onNumLsa() override;
    void zelDoZombieReactors(bool mark) override;

   private:
    OspfMaxLsaSm* ospfMaxLsaSm_;
  };

 private:
  OspfMaxLsaSm(U32 instance, Zel::Ptr<Routing::Ospf::InstanceConfig const> const& instanceConfig,
               OspfMaxLsaSmCreator* parent);

  U32 instance_;
  Zel::Ptr<ZelInstanceConfig> instanceConfig_;
  Zel::Ptr<ZelInstanceStatus> instanceStatus_;
  bool initialized_ = false;
  OspfMaxLsaSmCreator* parent_;
  bool notificationActive_ = false;
};

}  // namespace Korvel
