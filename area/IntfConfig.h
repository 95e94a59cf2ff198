// The per-interface reactor: creates its interface in the engine, sends each
// interface setting on the interface's own path and, while the interface is
// attached to its area, on the interface-in-area path; deletes it all again
// when retired.
#pragma once
#include "config/SmReactor.h"
#include "base/PathTags.h"
#include "base/SettingRow.h"
#include "rib/Keys.h"
#include "rib/Vum.h"

namespace Korvel {

// Value tags of an authentication key: where the key table (rib/Keys.h),
// by which the journal and the host mask keys, says they stand.
enum : U32 {
  valueTagAuthKeyId = Rib::kKeyIdTag,
  valueTagAuthKeyText = Rib::kKeyTextTag,
};

class OspfConfigSm::ZelIntfConfig : public SmReactor<Routing::Ospf::IntfConfig::NotifieeConst> {
  // Setting rows, handlers, their dispatch and the three replay orders:
  // area/IntfConfig.zel.
#include "area/IntfConfig.reactor.h"

 public:
  ZelIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e, OspfConfigSm* owner);
  ~ZelIntfConfig() override { zelDoZombieReactors(true); }

  Zel::Name name() const { return notifier() ? notifier()->name() : Zel::Name(); }
  Zel::Name fwkKey() const { return name(); }
  void notifierIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) override;

  void zelDoZombieReactors(bool mark) override;

  void handleNew();
  void handleDel();

  // Authentication keys.
  void handleSimpleAuthFloatOrAreaIntf(Zel::Ptr<Rib::VumTagArray> const& path);
  void withdrawMd5Key(U32 key);
  // Before re-pointing: the MD5 keys in the engine that the next entity lacks.
  void withdrawMd5KeysLackedBy(Routing::Ospf::IntfConfig const& next);
  Routing::Ospf::OspfAuthType oldAuthType() const { return oldAuthType_; }
  void oldAuthTypeIs(Routing::Ospf::OspfAuthType v) { oldAuthType_ = v; }
  void doSetU32(U32 sidId, Zel::String8 osStr, U32 value, U32 defValue);
  void doSetFlag(U32 sidId, Zel::String8 osStr, bool value, bool defValue);
  Zel::Ptr<Rib::VumTagArray> vumPathFloatIntf() const;

  // Area membership.
  Zel::Ptr<Rib::VumTagArray> vumPathArea(Brelt::IpAddr areaId) const;
  // The interface's path under its area: the area's path and its device.
  Zel::Ptr<Rib::VumTagArray> vumPathAreaIntf(Brelt::IpAddr areaId) const;
  bool areaInitialized() const { return areaInitialized_; }
  void areaInitializedIs(bool v);
  void handleAreaInitialized();
  void updateAreaInitializedForIntf();
  void configureAreaParams();
  Zel::Ptr<Rib::VumTagArray> addAreaIntfToPath() const;
  void deleteIntfArea(Brelt::IpAddr areaId);
  // The area the interface is attached to leaves its instance's
  // configuration: the membership goes, and nothing more is sent under it.
  void handleAreaGone(Brelt::IpAddr areaId);
  Brelt::IpAddr prevAreaId() const { return prevAreaId_; }
  void prevAreaIdIs(Brelt::IpAddr v) { prevAreaId_ = v; }
  bool prevAreaIdInitialized() const { return prevAreaIdInitialized_; }
  void prevAreaIdInitializedIs(bool v) { prevAreaIdInitialized_ = v; }

 private:
  Brelt::IntfId intfId() const { return Brelt::IntfId(name().stringValue()); }
  // A retired reactor reacts to nothing.
  bool live() const { return !zelMarkedForDeletion(); }
  Rib::VumOp::Ptr md5KeyOp(U32 key, bool underArea) const;
  // The path under the area of the given VRF's instance, attached or not.
  Zel::Ptr<Rib::VumTagArray> vumPathAreaIn(Brelt::IpAddr areaId, L3::VrfName const& vrf) const;
  Zel::Ptr<Rib::VumTagArray> vumPathAreaIntfIn(Brelt::IpAddr areaId, L3::VrfName const& vrf,
                                               Zel::String8 const& device) const;
  Zel::Ptr<Rib::VumTagArray> vumPathFloatSimpleAuth() const;
  Zel::Ptr<Rib::VumTagArray> vumPathAreaSimpleAuth(Brelt::IpAddr areaId) const;
  void sendPassive(U32 value);

  // True while the constructor or a re-pointing replays every handler,
  // which sends StrictRouter on its own; any other attachment sends it.
  bool replaying_ = false;
  bool areaInitialized_ = false;
  Brelt::IpAddr prevAreaId_;
  bool prevAreaIdInitialized_ = false;
  Routing::Ospf::OspfAuthType oldAuthType_{};

  // The engine paths the settings go on, each kept until a value it was
  // built from changes (config/KeptPath.h). They are shared with the
  // operations sent on them: a path that needs one more element is a copy.
  // The interface's VRF and device records as last read: every operation
  // builds or checks its paths from them, and reading them again is a
  // lookup by name in two maps of every interface.
  struct Records {
    OspfConfigSm const* sm = nullptr;
    U64 generation = 0;
    Zel::Name name;
    L3::VrfName vrf;
    Zel::String8 device;
  };
  Records const& records() const;
  mutable Records records_;
  mutable IntfPathKept floatPath_;
  mutable KeptExtension floatSimpleAuthPath_;
  mutable KeptPath<std::string, U32, Brelt::IpAddr> areaPath_;
  mutable KeptPath<Zel::Ptr<Rib::VumTagArray>, std::string> areaIntfPath_;
  mutable KeptExtension areaSimpleAuthPath_;
};

}  // namespace Korvel
