// The max-LSA tracker: keeps its own registry of configured instances and of
// those whose VRF engine is reachable, and owns one status entry and one
// max-LSA state machine per reachable instance.
#pragma once
#include "base/FiledVrf.h"
#include "base/Reactor.h"
#include "l3/VrfName.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfConfigSm;

// Files each instance under the VRF the configuration state machine filed
// it under, in the book the root shares with that state machine (without
// one, in a book of its own), and moves it when the root has it follow a
// configuration state machine that files it under another.
class OspfMaxLsaSmCreator : public Zel::PtrInterface {
 public:
  static Zel::Ptr<OspfMaxLsaSmCreator> OspfMaxLsaSmCreatorIs(
      Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
      Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal,
      Zel::Ptr<Filings> const& filings = nullptr);
  Filings& filings() const { return *filings_; }

  // The root's one call once it holds a configuration state machine built
  // after this tracker: every instance the state machine filed under another
  // VRF than this tracker runs it in moves there, alone, and the VRF index
  // of the VRFs a move left or reached becomes the state machine's. Without
  // such an instance nothing changes. (A tracker built after the state
  // machine files each instance where it filed it from the start.)
  void filingsFollow(OspfConfigSm const& sm);

  virtual void hasNotificationActiveIs(bool on);
  Zel::TypeInfo const* fwkType() const override;
  ~OspfMaxLsaSmCreator() override;
  virtual void zelDoZombieReactors(bool mark);

  // The entities the single-input reactors follow (null without a reactor).
  Zel::Ptr<Routing::Ospf::Status> status() const;
  Zel::Ptr<Routing::Ospf::Config const> config() const;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal() const;

  Zel::Ptr<OspfMaxLsaSm> maxLsaSm(U32 instance) const { return maxLsaSm_.at(instance); }
  size_t maxLsaSmCount() const { return maxLsaSm_.size(); }
  std::vector<U32> maxLsaSmKeys() const { return maxLsaSm_.keys(); }
  Zel::Ptr<OspfMaxLsaSm> maxLsaSmIs(U32 instance, Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config);
  Zel::Ptr<OspfMaxLsaSm> maxLsaSmDel(U32 instance);
  void maxLsaSmDelAll();

  Zel::Ptr<Routing::Ospf::InstanceConfig const> vreEngineReady(U32 instance) const;
  size_t vreEngineReadyCount() const { return vreEngineReady_.size(); }
  void vreEngineReadyIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config);
  Zel::Ptr<Routing::Ospf::InstanceConfig const> vreEngineReadyDel(U32 instance);
  void vreEngineReadyDelAll();

  Zel::Ptr<Routing::Ospf::InstanceConfig const> vrfNameToInstance(L3::VrfName const& vrf) const;
  void vrfNameToInstanceIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config);
  Zel::Ptr<Routing::Ospf::InstanceConfig const> vrfNameToInstanceDel(L3::VrfName const& vrf);
  void vrfNameToInstanceDelAll();

  void mirrorConfigIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config);
  Zel::Ptr<Routing::Ospf::InstanceConfig const> mirrorConfigDel(U32 instance);
  void mirrorConfigDelAll();

  // The configuration watched by the instance reactor of that id, or null.
  Zel::Ptr<Routing::Ospf::InstanceConfig const> instanceConfig(U32 instance) const;
  void instanceConfigIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config);
  Zel::Ptr<Routing::Ospf::InstanceConfig const> instanceConfigDel(U32 instance);
  void instanceConfigDelAll();

  void vrfVumStatusLocalIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& relay);
  Zel::Ptr<Ip::VrfVumRelayStatusLocal const> vrfVumStatusLocalDel(L3::VrfName const& vrf);
  void vrfVumStatusLocalDelAll();

  U16 nextRequestHandle() const { return nextRequestHandle_; }
  void nextRequestHandleIs(U16 h) { nextRequestHandle_ = h; }
  U16 nextRequestHandleInc(U16 by) { return nextRequestHandle_ = U16(nextRequestHandle_ + by); }

  void handleStatus() {}
  void handleStatus(U32 instance);

  // Full re-synchronisation of the relay and mirror collections with their
  // inputs: every present entry first, then every held key that is gone.
  void resyncVrfVumStatusLocal();
  void resyncMirrorConfig();

  class ZelStatus;
  class ZelConfig;
  class ZelAllVrfVumStatusLocal;
  class ZelVrfVumStatusLocal;
  class ZelMirrorConfig;
  class ZelInstanceConfig;
  class ZelVreEngineReady;
  class ZelVrfNameToInstance;

  // The instance reactor of that id, or null.
  Zel::Ptr<ZelInstanceConfig> instanceConfigReactor(U32 instance) const;

  // Deletion hooks of the collection reactors: run on every change of the
  // reactor's retire mark.
  void zel_handleMirrorConfig(ZelMirrorConfig* r);
  void zel_handleInstanceConfig(ZelInstanceConfig* r);

 private:
  OspfMaxLsaSmCreator(Zel::Ptr<Routing::Ospf::Status> const& status,
                      Zel::Ptr<Routing::Ospf::Config const> const& config,
                      Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal,
                      Zel::Ptr<Filings> const& filings);

  Zel::Ptr<Filings> filings_;
  Zel::Ptr<ZelStatus> status_;
  Zel::Ptr<ZelConfig> config_;
  Zel::HashMap<U32, Zel::Ptr<OspfMaxLsaSm>> maxLsaSm_;
  Zel::Ptr<ZelAllVrfVumStatusLocal> allVrfVumStatusLocal_;
  ReactorColl<L3::VrfName, ZelVrfVumStatusLocal> vrfVumStatusLocal_;
  ReactorColl<U32, ZelMirrorConfig> mirrorConfig_;
  Zel::HashMap<U32, Zel::Ptr<ZelVreEngineReady>> vreEngineReady_;
  ReactorColl<U32, ZelInstanceConfig> instanceConfig_;
  Zel::HashMap<L3::VrfName, Zel::Ptr<ZelVrfNameToInstance>> vrfNameToInstance_;
  U16 nextRequestHandle_ = 0;
  bool notificationActive_ = false;
};

}  // namespace Korvel
