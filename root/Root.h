// The library's root entity: the agent mounts the inputs on it and invokes
// its three operations by name; it owns the four long-lived objects.
#pragma once
#include "base/FiledVrf.h"
#include "config/OspfConfigSmInputs.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

// Keeps the mounted inputs and the four objects built from them, and tells followers of each
// change under an attribute id. Input setters store through inputIs(): a change of routingHwStatus
// or of either rib-ready directory runs handleInitialized(), and a change of a clear node runs
// handleClearSm(). Those operations build or drop the owned objects through the Is and Del
// methods, which notify followers themselves. The other inputs are only stored and announced, so
// one that arrives after those three is picked up when handleInitialized() next runs.
class OspfConfigSm;
class OspfMaxLsaSmCreator;
class OspfNotifiee;
class OspfClearSm;

class Root : public Zel::Entity {
 public:
  // Attribute ids, in declaration order.
  enum : Zel::AttributeId {
    // The ids index both attributeNames and the callback table, so a new id needs an entry at the
    // same position in both. For example idOspfConfigSm is 4, and entry 4 of the tables is
    // "ospfConfigSm" and onOspfConfigSm. idHandleClearSm, 23, has to stay last because it sizes
    // both tables and is the upper bound in attributeString().
    idConfig = 1, idStatus, idShutdown, idOspfConfigSm, idRoutingConfig, idRoutingHwStatus,
    idAllVrfStatusLocal, idAllVrfVumStatusLocal, idRoutingVrfConfigDir, idRibReadyVrfConfigDir,
    idRibReadyVrfStatusDir, idLdpConfigColl, idOspfMaxLsaSmCreator, idAllKernelIntfDir, idIpConfig,
    idIpStatus, idHandleInitialized, idOspfNotifiee, idHandleOspfNotifiee, idClearRequestNode,
    idClearResponseNode, idClearSm, idHandleClearSm,
  };

  explicit Root(Zel::Name const& name);
  ~Root() override;
  Zel::TypeInfo const* fwkType() const override;
  std::string attributeString(Zel::AttributeId id) const override;
  void zeroReferencesIs(bool z) override;

  // Inputs.
  Zel::Ptr<Routing::Ospf::Config const> config() const { return config_; }
  // Non-const here means that callers may change the mounted object; the same holds for shutdown,
  // the rib-ready configuration directory and the two clear nodes. The remaining inputs are handed
  // out as const.
  Zel::Ptr<Routing::Ospf::Status> status() const { return status_; }
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown() const { return shutdown_; }
  Zel::Ptr<Routing::Config const> routingConfig() const { return routingConfig_; }
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus() const { return routingHwStatus_; }
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal() const { return allVrfStatusLocal_; }
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal() const { return allVrfVumStatusLocal_; }
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir() const { return routingVrfConfigDir_; }
  Zel::Ptr<TriskReady::VrfConfigDir> ribReadyVrfConfigDir() const { return ribReadyVrfConfigDir_; }
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir() const { return ribReadyVrfStatusDir_; }
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigColl() const { return ldpConfigColl_; }
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir() const { return allKernelIntfDir_; }
  Zel::Ptr<Ip::Config const> ipConfig() const { return ipConfig_; }
  Zel::Ptr<Ip::Status const> ipStatus() const { return ipStatus_; }
  Zel::Ptr<Routing::Ospf::ClearRequestNode> clearRequestNode() const { return clearRequestNode_; }
  Zel::Ptr<Routing::Ospf::ClearResponseNode> clearResponseNode() const { return clearResponseNode_; }

  // Setting the pointer already held does nothing: no count, no side effect, no notification. Null
  // is accepted and empties the slot, but losing a start-up input does not delete state machines
  // that were built before.
  void configIs(Zel::Ptr<Routing::Ospf::Config const> const& v);
  void statusIs(Zel::Ptr<Routing::Ospf::Status> const& v);
  void shutdownIs(Zel::Ptr<Routing::Ospf::Shutdown> const& v);
  void routingConfigIs(Zel::Ptr<Routing::Config const> const& v);
  void routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& v);
  void allVrfStatusLocalIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& v);
  void allVrfVumStatusLocalIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& v);
  void routingVrfConfigDirIs(Zel::Ptr<Routing::VrfConfigDir const> const& v);
  void ribReadyVrfConfigDirIs(Zel::Ptr<TriskReady::VrfConfigDir> const& v);
  void ribReadyVrfStatusDirIs(Zel::Ptr<Zel::Dir const> const& v);
  // Optional for start-up: handleInitialized() does not test for it, and passes it to the
  // configuration state machine only when it is set.
  void ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& v);
  void allKernelIntfDirIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& v);
  void ipConfigIs(Zel::Ptr<Ip::Config const> const& v);
  void ipStatusIs(Zel::Ptr<Ip::Status const> const& v);
  // Either clear node may come first. The clear object is built once both are set and deleted as
  // soon as one of them becomes null.
  void clearRequestNodeIs(Zel::Ptr<Routing::Ospf::ClearRequestNode> const& v);
  void clearResponseNodeIs(Zel::Ptr<Routing::Ospf::ClearResponseNode> const& v);

  // Owned objects.
  Zel::Ptr<OspfConfigSm> ospfConfigSm() const;
  Zel::Ptr<OspfMaxLsaSmCreator> ospfMaxLsaSmCreator() const;
  Zel::Ptr<OspfNotifiee> ospfNotifiee() const;
  Zel::Ptr<OspfClearSm> clearSm() const;

  // Returns the held object when it was built from equal inputs, otherwise retires it and returns
  // a new one. The two methods for the max-LSA creator and the clear object follow the same
  // scheme.
  Zel::Ptr<OspfConfigSm> ospfConfigSmIs(OspfConfigSmInputs const& inputs);
  Zel::Ptr<OspfMaxLsaSmCreator> ospfMaxLsaSmCreatorIs(
      Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
      Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal);
  Zel::Ptr<OspfNotifiee> ospfNotifieeIs();
  // The activity is not part of the comparison that decides between keeping and replacing; a held
  // object is simply given the new one.
  Zel::Ptr<OspfClearSm> clearSmIs(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                  Zel::Ptr<Routing::Ospf::ClearRequestNode> const& clearRequestNode,
                                  Zel::Ptr<Routing::Ospf::ClearResponseNode> const& clearResponseNode);
  // The Del methods return the object taken out, or null if the slot was empty. The result may be
  // the last reference, in which case discarding it destroys the object.
  Zel::Ptr<OspfConfigSm> ospfConfigSmDel();
  Zel::Ptr<OspfMaxLsaSmCreator> ospfMaxLsaSmCreatorDel();
  Zel::Ptr<OspfNotifiee> ospfNotifieeDel();
  Zel::Ptr<OspfClearSm> clearSmDel();

  // Factories of the owned objects, each returning a new one.
  Zel::Ptr<OspfConfigSm> newOspfConfigSm(OspfConfigSmInputs const& inputs);
  Zel::Ptr<OspfMaxLsaSmCreator> newOspfMaxLsaSmCreator(
      Zel::Ptr<Routing::Ospf::Status> const& status, Zel::Ptr<Routing::Ospf::Config const> const& config,
      Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& allVrfVumStatusLocal);
  Zel::Ptr<OspfNotifiee> newOspfNotifiee();
  Zel::Ptr<OspfClearSm> newClearSm(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                   Zel::Ptr<Routing::Ospf::ClearRequestNode> const& clearRequestNode,
                                   Zel::Ptr<Routing::Ospf::ClearResponseNode> const& clearResponseNode);

  // Operations.
  void handleInitialized();
  // Runs after the slot of the notification object has changed and before the root's followers
  // hear of it, both on creation and on deletion.
  void handleOspfNotifiee();
  // Makes this root the current ospfRoot as its last step, after the clear object was built or
  // dropped; handleInitialized() does so first, even when inputs are still absent.
  void handleClearSm();

  class NotifieeConst;
  class Notifiee;

  // The attribute names, indexed by id (0 is unused).
  static char const* const attributeNames[idHandleClearSm + 1];

 private:
  // Steps shared by every setter: store, count, side effect, then tell the
  // root's notifiees.
  template <class T>
  void inputIs(Zel::Ptr<T>& slot, Zel::Ptr<T> const& v, Zel::AttributeId id);
  // Needs an id from 1 to idHandleClearSm, since entry 0 of the callback table is null.
  void notifyAttribute(Zel::AttributeId id);
  // Defined in RootOwned.cpp, the one place that instantiates it; inputIs() is tied to
  // RootInputs.cpp in the same way.
  template <class T>
  Zel::Ptr<T> ownedDel(Zel::Ptr<T>& slot, Zel::AttributeId id);

  // Where the instances are filed, for both state machines the root builds:
  // each rebuild of one finds what the other filed.
  Zel::Ptr<Filings> filings_;
  Zel::Ptr<Routing::Ospf::Config const> config_;
  Zel::Ptr<Routing::Ospf::Status> status_;
  Zel::Ptr<Routing::Ospf::Shutdown> shutdown_;
  Zel::Ptr<OspfConfigSm> ospfConfigSm_;
  Zel::Ptr<Routing::Config const> routingConfig_;
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus_;
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal_;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal_;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir_;
  Zel::Ptr<TriskReady::VrfConfigDir> ribReadyVrfConfigDir_;
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir_;
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigColl_;
  Zel::Ptr<OspfMaxLsaSmCreator> ospfMaxLsaSmCreator_;
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir_;
  Zel::Ptr<Ip::Config const> ipConfig_;
  Zel::Ptr<Ip::Status const> ipStatus_;
  Zel::Ptr<OspfNotifiee> ospfNotifiee_;
  Zel::Ptr<Routing::Ospf::ClearRequestNode> clearRequestNode_;
  Zel::Ptr<Routing::Ospf::ClearResponseNode> clearResponseNode_;
  Zel::Ptr<OspfClearSm> clearSm_;
};

// Followers of a root, for the hosting agent: one callback per attribute.
class Root::NotifieeConst : public Zel::NotifieeBase {
 public:
  typedef Root NotifierType;
  // Binds to a root; any other kind of entity binds to nothing.
  virtual void notifierIs(Zel::Ptr<Zel::Entity const> const& e) { notifierBaseIs(Zel::ptrCast<Root const>(e)); }
  Zel::Ptr<Root const> notifier() const { return notifierAs<Root>(); }
  // The default bodies are empty, so a follower overrides just the callbacks it needs. A callback
  // runs after the root has stored the change, so the matching getter already returns the new
  // value.
  virtual void onConfig() {}
  virtual void onStatus() {}
  virtual void onShutdown() {}
  // On creation this runs before the new state machine's notifications are switched on, and on
  // deletion before the old one's are switched off.
  virtual void onOspfConfigSm() {}
  virtual void onRoutingConfig() {}
  virtual void onRoutingHwStatus() {}
  virtual void onAllVrfStatusLocal() {}
  virtual void onAllVrfVumStatusLocal() {}
  virtual void onRoutingVrfConfigDir() {}
  virtual void onRibReadyVrfConfigDir() {}
  virtual void onRibReadyVrfStatusDir() {}
  virtual void onLdpConfigColl() {}
  virtual void onOspfMaxLsaSmCreator() {}
  virtual void onAllKernelIntfDir() {}
  virtual void onIpConfig() {}
  virtual void onIpStatus() {}
  virtual void onHandleInitialized() {}
  virtual void onOspfNotifiee() {}
  virtual void onHandleOspfNotifiee() {}
  virtual void onClearRequestNode() {}
  virtual void onClearResponseNode() {}
  virtual void onClearSm() {}
  virtual void onHandleClearSm() {}
};

class Root::Notifiee : public Root::NotifieeConst {
 public:
  // Binding goes through the const interface of the base; the cast restores write access, so such
  // a follower can also call the root's setters.
  Zel::Ptr<Root> notifier() const { return Zel::constCast<Root>(NotifieeConst::notifier()); }
};

// Each call makes a separate root with nothing mounted.
Zel::Ptr<Root> rootFactory(Zel::Name const& name);

// The root that last ran its start-up or clear handling; engine callbacks
// and reactors of other subsystems reach root inputs through it.
extern Zel::Ptr<Root> ospfRoot;

}  // namespace Korvel
