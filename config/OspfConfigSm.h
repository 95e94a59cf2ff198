// The configuration state machine: it holds every configuration-side reactor
// and the shared collections through which they cooperate. Each nested
// reactor class is defined in the header of the subsystem that owns it.
#pragma once
#include <map>
#include <set>
#include <vector>
#include "base/FiledVrf.h"
#include "base/PathTags.h"
#include "base/Reactor.h"
#include "config/OspfConfigSmInputs.h"
#include "config/KeptPath.h"
#include "rib/Vum.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfConfigSm : public Zel::PtrInterface {
 public:
  // Single-input reactors.
  class ZelStatus;
  class ZelShutdown;
  class ZelConfig;
  class ZelIpStatus;
  class ZelRoutingConfig;
  class ZelRoutingHwStatus;
  // Readiness mirrors.
  class ZelRibReadyVrfConfigDir;
  class ZelRibReadyVrfStatusDir;
  class ZelRibReadyVrfConfig;
  class ZelRibReadyVrfStatus;
  // Instance registry.
  class ZelMirrorConfig;
  class ZelInstanceConfig;
  class ZelLdpConfigColl;
  // Interface tracking.
  class ZelAllKernelIntfDir;
  class ZelAllVrfStatusLocal;
  class ZelAllVrfVumStatusLocal;
  class ZelVrfVumStatusLocal;
  class ZelIpIntfStatus;
  // Interface reactors.
  class ZelIntfConfig;
  class ZelLdpIntfConfig;

  typedef Zel::Ptr<Routing::Ospf::InstanceConfig const> InstanceConfigPtr;

  // The instances are filed in the book given, the one the root shares with
  // its max-LSA tracker; without one, in a book of the state machine's own.
  static Zel::Ptr<OspfConfigSm> OspfConfigSmIs(OspfConfigSmInputs const& inputs,
                                               Zel::Ptr<Filings> const& filings = nullptr);
  Filings& filings() const { return *filings_; }

  virtual void hasNotificationActiveIs(bool on);
  bool hasNotificationActive() const { return notificationActive_; }
  Zel::TypeInfo const* fwkType() const override;
  ~OspfConfigSm() override;
  virtual void zelDoZombieReactors(bool mark);

  // ---- Single inputs: the entity each reactor follows (null without one).
  Zel::Ptr<Routing::Ospf::Status const> status() const;
  Zel::Ptr<Routing::Ospf::Shutdown const> shutdown() const;
  Zel::Ptr<Routing::Ospf::Config const> config() const;
  Zel::Ptr<Ip::Status const> ipStatus() const;
  Zel::Ptr<Routing::Config const> routingConfig() const;
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatus() const;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir() const { return routingVrfConfigDir_; }
  Zel::Ptr<TriskReady::VrfConfigDir const> ribReadyVrfConfigDir() const;
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDir() const;
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDir() const;
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocal() const;
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocal() const;
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigColl() const;
  // The writable readiness directory, for the record writers.
  Zel::Ptr<TriskReady::VrfConfigDir> ribReadyVrfConfigDirWritable() const;
  Zel::Ptr<Routing::Ospf::Status> statusWritable() const;
  Zel::Ptr<Routing::Ospf::Shutdown> shutdownWritable() const;

  Zel::Ptr<ZelStatus> newStatus(Zel::Ptr<Routing::Ospf::Status> const& e);
  Zel::Ptr<ZelShutdown> newShutdown(Zel::Ptr<Routing::Ospf::Shutdown> const& e);
  Zel::Ptr<ZelConfig> newConfig(Zel::Ptr<Routing::Ospf::Config const> const& e);
  Zel::Ptr<ZelIpStatus> newIpStatus(Zel::Ptr<Ip::Status const> const& e);
  Zel::Ptr<ZelRoutingConfig> newRoutingConfig(Zel::Ptr<Routing::Config const> const& e);
  Zel::Ptr<ZelRoutingHwStatus> newRoutingHwStatus(Zel::Ptr<Routing::Hardware::Status const> const& e);
  Zel::Ptr<ZelRibReadyVrfConfigDir> newRibReadyVrfConfigDir(Zel::Ptr<TriskReady::VrfConfigDir> const& e);
  Zel::Ptr<ZelRibReadyVrfStatusDir> newRibReadyVrfStatusDir(Zel::Ptr<Zel::Dir const> const& e);
  Zel::Ptr<ZelLdpConfigColl> newLdpConfigColl(Zel::Ptr<Ldp::LdpConfigColl const> const& e);
  Zel::Ptr<ZelAllKernelIntfDir> newAllKernelIntfDir(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e);
  Zel::Ptr<ZelAllVrfStatusLocal> newAllVrfStatusLocal(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e);
  Zel::Ptr<ZelAllVrfVumStatusLocal> newAllVrfVumStatusLocal(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e);

  void statusIs(Zel::Ptr<Routing::Ospf::Status> const& e);
  void shutdownIs(Zel::Ptr<Routing::Ospf::Shutdown> const& e);
  void configIs(Zel::Ptr<Routing::Ospf::Config const> const& e);
  void ipStatusIs(Zel::Ptr<Ip::Status const> const& e);
  void routingConfigIs(Zel::Ptr<Routing::Config const> const& e);
  void routingHwStatusIs(Zel::Ptr<Routing::Hardware::Status const> const& e);
  void ribReadyVrfConfigDirIs(Zel::Ptr<TriskReady::VrfConfigDir> const& e);
  void ribReadyVrfStatusDirIs(Zel::Ptr<Zel::Dir const> const& e);
  void ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& e);
  void allKernelIntfDirIs(Zel::Ptr<Interface::IntfStatusIndexDir const> const& e);
  void allVrfStatusLocalIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e);
  void allVrfVumStatusLocalIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e);

  Zel::Ptr<Routing::Ospf::Status const> statusDel();
  Zel::Ptr<Routing::Ospf::Shutdown const> shutdownDel();
  Zel::Ptr<Routing::Ospf::Config const> configDel();
  Zel::Ptr<Ip::Status const> ipStatusDel();
  Zel::Ptr<Routing::Config const> routingConfigDel();
  Zel::Ptr<Routing::Hardware::Status const> routingHwStatusDel();
  Zel::Ptr<TriskReady::VrfConfigDir const> ribReadyVrfConfigDirDel();
  Zel::Ptr<Zel::Dir const> ribReadyVrfStatusDirDel();
  Zel::Ptr<Ldp::LdpConfigColl const> ldpConfigCollDel();
  Zel::Ptr<Interface::IntfStatusIndexDir const> allKernelIntfDirDel();
  Zel::Ptr<Ip::AllVrfStatusLocal const> allVrfStatusLocalDel();
  Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> allVrfVumStatusLocalDel();

  // ---- Start-up.
  void handleInitialized();
  bool initialized() const { return initialized_; }
  void initializedIs(bool v) { initialized_ = v; }
  void handleStatus() {}
  void handleShutdown() {}
  void handleStatus(U32 instance);
  void handleShutdown(U32 instance);

  // ---- Engine path prefixes.
  Zel::Ptr<Rib::VumTagArray> vumPath() const;

  // ---- Instance registry.
  void mirrorConfigIs(InstanceConfigPtr const& e);
  InstanceConfigPtr mirrorConfigDel(U32 instance);
  void mirrorConfigDelAll();
  InstanceConfigPtr mirrorConfig(U32 instance) const;
  Zel::Ptr<ZelMirrorConfig> newMirrorConfig(InstanceConfigPtr const& e);
  size_t mirrorConfigCount() const { return mirrorConfig_.size(); }
  void zel_handleMirrorConfig(ZelMirrorConfig* r);

  void vreEngineReadyIs(InstanceConfigPtr const& e);
  InstanceConfigPtr vreEngineReadyDel(U32 instance);
  void vreEngineReadyDelAll();
  InstanceConfigPtr vreEngineReady(U32 instance) const { return vreEngineReady_.at(instance); }
  Zel::HashMap<U32, InstanceConfigPtr>::IteratorConst vreEngineReadyIteratorConst() const {
    return vreEngineReady_.iterator();
  }
  size_t vreEngineReadyCount() const { return vreEngineReady_.size(); }

  void instanceConfigIs(InstanceConfigPtr const& e);
  InstanceConfigPtr instanceConfigDel(U32 instance);
  void instanceConfigDelAll();
  // The configuration the instance's reactor follows (not the reactor).
  InstanceConfigPtr instanceConfig(U32 instance) const;
  Zel::Ptr<ZelInstanceConfig> instanceConfigReactor(U32 instance) const;
  std::vector<U32> instanceConfigKeys() const { return instanceConfig_.keys(); }
  size_t instanceConfigCount() const { return instanceConfig_.size(); }
  Zel::Ptr<ZelInstanceConfig> newInstanceConfig(InstanceConfigPtr const& e);
  void zel_handleInstanceConfig(ZelInstanceConfig* r);

  void vrfNameToInstanceIs(InstanceConfigPtr const& e);
  InstanceConfigPtr vrfNameToInstanceDel(L3::VrfName const& vrf);
  void vrfNameToInstanceDelAll();
  InstanceConfigPtr vrfNameToInstance(L3::VrfName const& vrf) const { return vrfNameToInstance_.at(vrf); }

  // The add-then-delete pass of the configured instances into the mirrors.
  void doSyncMirrorConfig();

  // ---- Readiness handshake.
  bool isRibReadyInitialized(Zel::Name vrf);
  void doSetOspfConfigRibReady(Zel::Name vrf);
  void handleRibReadyVrfConfig(Zel::Name vrf);
  void handleRibReadyVrfConfig();
  void handleRibReadyVrfStatus(Zel::Name vrf);
  void handleRibReadyVrfStatus();

  // ---- Readiness mirrors.
  void ribReadyVrfConfigIs(Zel::Ptr<TriskReady::VrfConfig const> const& e);
  Zel::Ptr<TriskReady::VrfConfig const> ribReadyVrfConfigDel(Zel::Name const& vrf);
  Zel::Ptr<ZelRibReadyVrfConfig> newRibReadyVrfConfig(Zel::Ptr<TriskReady::VrfConfig const> const& e);
  void ribReadyVrfConfigDelAll();
  Zel::Ptr<TriskReady::VrfConfig const> ribReadyVrfConfig(Zel::Name const& vrf) const;
  size_t ribReadyVrfConfigCount() const { return ribReadyVrfConfig_.size(); }
  void doSyncRibReadyVrfConfig();

  void ribReadyVrfStatusIs(Zel::Ptr<TriskReady::VrfStatus const> const& e);
  Zel::Ptr<TriskReady::VrfStatus const> ribReadyVrfStatusDel(Zel::Name const& vrf);
  Zel::Ptr<ZelRibReadyVrfStatus> newRibReadyVrfStatus(Zel::Ptr<TriskReady::VrfStatus const> const& e);
  void ribReadyVrfStatusDelAll();
  Zel::Ptr<TriskReady::VrfStatus const> ribReadyVrfStatus(Zel::Name const& vrf) const;
  size_t ribReadyVrfStatusCount() const { return ribReadyVrfStatus_.size(); }
  // Walks the status directory into the mirror; `where` names the caller in
  // the trace of an entry that is not a readiness status.
  void doSyncRibReadyVrfStatus(char const* where);

  // ---- LDP hand-over.
  void handleVrfLdpConfig(L3::VrfName vrf);
  void handleVrfLdpConfig();

  // ---- Interface tracking (the interface half grows in intf/).
  void handleKernelIntf();
  void handleKernelIntf(Zel::Name device);
  // Moves the interface to the device a start-up sweep would give it.
  void intfDeviceFollow(Brelt::IntfId const& id);
  void handleIntf();
  void handleIntf(Zel::Name intf);

  void vrfStatusLocalIs(Zel::Ptr<Ip::VrfStatusLocal const> const& e);
  Zel::Ptr<Ip::VrfStatusLocal const> vrfStatusLocalDel(L3::VrfName const& vrf);
  void vrfStatusLocalDelAll();
  Zel::Ptr<Ip::VrfStatusLocal const> vrfStatusLocal(L3::VrfName const& vrf) const { return vrfStatusLocal_.at(vrf); }
  void doSyncVrfStatusLocal();

  void vrfVumStatusLocalIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e);
  Zel::Ptr<Ip::VrfVumRelayStatusLocal const> vrfVumStatusLocalDel(L3::VrfName const& vrf);
  void vrfVumStatusLocalDelAll();
  Zel::Ptr<Ip::VrfVumRelayStatusLocal const> vrfVumStatusLocal(L3::VrfName const& vrf) const;
  Zel::Ptr<ZelVrfVumStatusLocal> newVrfVumStatusLocal(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e);
  void doSyncVrfVumStatusLocal();
  bool vrfReady(L3::VrfName const& vrf) const;

  void ipIntfStatusIs(Zel::Ptr<Ip::IpIntfStatus const> const& e);
  Zel::Ptr<Ip::IpIntfStatus const> ipIntfStatusDel(Brelt::IntfId const& id);
  void ipIntfStatusDelAll();
  Zel::Ptr<Ip::IpIntfStatus const> ipIntfStatus(Brelt::IntfId const& id) const;
  Zel::Ptr<ZelIpIntfStatus> zelIpIntfStatus(Brelt::IntfId const& id) const;
  Zel::Ptr<ZelIpIntfStatus> newIpIntfStatus(Zel::Ptr<Ip::IpIntfStatus const> const& e);
  void zel_handleIpIntfStatus(ZelIpIntfStatus* r);
  void doSyncIpIntfStatus();

  L3::VrfName intfToVrf(Brelt::IntfId const& id) const { return intfToVrf_.at(id); }
  bool intfToVrfHas(Brelt::IntfId const& id) const { return intfToVrf_.contains(id); }
  void intfToVrfIs(Brelt::IntfId const& id, L3::VrfName const& vrf);
  void newIntfToVrf(Brelt::IntfId const& id, L3::VrfName const& vrf) {
    ++intfRecordsGeneration_;
    intfToVrf_.insert(id, vrf);
  }
  L3::VrfName intfToVrfDel(Brelt::IntfId const& id) {
    ++intfRecordsGeneration_;
    return intfToVrf_.erase(id);
  }
  void intfToVrfDelAll() {
    ++intfRecordsGeneration_;
    intfToVrf_.clear();
  }
  // Changes with every write to the interfaces' VRF and device records, so
  // that a reactor may keep what it read of them until then.
  U64 intfRecordsGeneration() const { return intfRecordsGeneration_; }
  Zel::HashMap<Brelt::IntfId, L3::VrfName>::IteratorConst intfToVrfIteratorConst() const {
    return intfToVrf_.iterator();
  }

  // ---- Kernel device maps.
  Zel::String8 intfToDevice(Brelt::IntfId const& id) const { return intfToDevice_.at(id); }
  void intfToDeviceIs(Brelt::IntfId const& id, Zel::String8 const& device);
  void newIntfToDevice(Brelt::IntfId const& id, Zel::String8 const& device) {
    ++intfRecordsGeneration_;
    intfToDevice_.insert(id, device);
  }
  Zel::String8 intfToDeviceDel(Brelt::IntfId const& id) {
    ++intfRecordsGeneration_;
    return intfToDevice_.erase(id);
  }
  void intfToDeviceDelAll() {
    ++intfRecordsGeneration_;
    intfToDevice_.clear();
  }
  Brelt::IntfId deviceToIntf(Zel::String8 const& device) const { return deviceToIntf_.at(device); }
  void deviceToIntfIs(Zel::String8 const& device, Brelt::IntfId const& id);
  void newDeviceToIntf(Zel::String8 const& device, Brelt::IntfId const& id) {
    deviceToIntf_.insert(device, id);
    devicesNaming_[id].insert(device);
  }
  Brelt::IntfId deviceToIntfDel(Zel::String8 const& device) {
    Brelt::IntfId id = deviceToIntf_.erase(device);
    devicesNamingDel(device, id);
    return id;
  }
  void deviceToIntfDelAll() {
    deviceToIntf_.clear();
    devicesNaming_.clear();
  }
  // Of the devices that name the interface, the last in the device map's
  // order (the one a start-up sweep leaves mapped); empty when none does.
  Zel::String8 lastDeviceNaming(Brelt::IntfId const& id) const {
    auto it = devicesNaming_.find(id);
    return it == devicesNaming_.end() || it->second.empty() ? Zel::String8() : *it->second.rbegin();
  }
  Zel::HashMap<Zel::String8, Brelt::IntfId>::IteratorConst deviceToIntfIteratorConst() const {
    return deviceToIntf_.iterator();
  }

  // ---- Interface activation.
  void doUpdateIntfActiveConfig(Zel::Name intfName, Zel::String8 deviceName);
  void activeConfigIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e);
  Zel::Ptr<Routing::Ospf::IntfConfig const> activeConfigDel(Zel::Name const& intf);
  void newActiveConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) { activeConfig_.insert(e->name(), e); }
  void activeConfigDelAll();
  Zel::Ptr<Routing::Ospf::IntfConfig const> activeConfig(Zel::Name const& intf) const { return activeConfig_.at(intf); }
  size_t activeConfigCount() const { return activeConfig_.size(); }

  // ---- Interface reactors (their behaviour grows in area/).
  void intfConfigIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e);
  Zel::Ptr<Routing::Ospf::IntfConfig const> intfConfigDel(Zel::Name const& intf);
  Zel::Ptr<ZelIntfConfig> newIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e);
  void intfConfigDelAll();
  Zel::Ptr<Routing::Ospf::IntfConfig const> intfConfig(Zel::Name const& intf) const;
  Zel::Ptr<ZelIntfConfig> zelIntfConfig(Zel::Name const& intf) const;
  Zel::Ptr<ZelIntfConfig> intfConfigReactor(Zel::Name const& intf) const;
  size_t intfConfigCount() const { return intfConfig_.size(); }
  void zel_handleIntfConfig(ZelIntfConfig* r);
  void ldpIntfConfigIs(Zel::Ptr<Ldp::LdpIntfConfig const> const& e);
  Zel::Ptr<Ldp::LdpIntfConfig const> ldpIntfConfigDel(Zel::Name const& intf);
  Zel::Ptr<ZelLdpIntfConfig> newLdpIntfConfig(Zel::Ptr<Ldp::LdpIntfConfig const> const& e);
  void ldpIntfConfigDelAll();
  Zel::Ptr<Ldp::LdpIntfConfig const> ldpIntfConfig(Zel::Name const& intf) const;
  Zel::Ptr<ZelLdpIntfConfig> zelLdpIntfConfig(Zel::Name const& intf) const;
  Zel::Ptr<ZelLdpIntfConfig> ldpIntfConfigReactor(Zel::Name const& intf) const;
  void zel_handleLdpIntfConfig(ZelLdpIntfConfig* r);

  // ---- Interface engine entry.
  Zel::Ptr<Rib::VumTagArray> intfVumPath(Zel::String8 intfName) const;
  Zel::Ptr<Rib::VumTagArray> intfVumPathIn(Zel::String8 intfName, L3::VrfName const& vrf,
                                           Zel::String8 const& device) const;
  // The same path, kept by the reactor that sends on it (VRF, device).
  using IntfPathKept = KeptPath<std::string, std::string>;
  Zel::Ptr<Rib::VumTagArray> const& intfVumPathKept(IntfPathKept& kept, Zel::String8 const& intfName,
                                                    L3::VrfName const& vrf, Zel::String8 const& device) const;
  void intfVumCreate(Zel::String8 intfName);
  void intfVumDel(Zel::String8 intfName);
  bool intfVumConfigured(Zel::String8 const& intfName) const { return intfVumConfigured_.at(intfName); }
  void intfVumConfiguredIs(Zel::String8 const& intfName, bool v);
  void newIntfVumConfigured(Zel::String8 const& intfName, bool v) { intfVumConfigured_.insert(intfName, v); }
  bool intfVumConfiguredDel(Zel::String8 const& intfName) {
    intfVumPlace_.erase(intfName);
    return intfVumConfigured_.erase(intfName);
  }
  void intfVumConfiguredDelAll() { intfVumConfigured_.clear(); }
  // Where an interface was created in the engine: its deletion goes there,
  // whatever the VRF and device records say by then.
  struct IntfVumPlace {
    L3::VrfName vrf;
    Zel::String8 device;
  };
  IntfVumPlace intfVumPlace(Zel::String8 const& intfName) const { return intfVumPlace_.at(intfName); }
  // Where the interface was created or, when it was not, where its VRF and
  // device records put it now.
  IntfVumPlace intfVumPlaceOrRecorded(Zel::String8 const& intfName) const {
    IntfVumPlace place = intfVumPlace(intfName);
    if (!place.device.stringValue().empty()) return place;
    Brelt::IntfId id(intfName.stringValue());
    return IntfVumPlace{intfToVrf(id), intfToDevice(id)};
  }
  // The device recorded for the interface still exists in the kernel
  // directory and still names the interface.
  bool intfDeviceLive(Brelt::IntfId const& id) const;
  // Created in the engine under the VRF and device recorded now.
  bool intfVumInPlace(Zel::String8 const& intfName) const;
  // After a decision: an interface only an LDP-IGP synchronisation reactor
  // holds is in the engine exactly while its device is live.
  void ldpIntfFollow(Zel::Name intf);
  void ldpIntfFollowAll();
  // Records the VRF of the interface's IP status when none is recorded;
  // whether that VRF's engine can take the interface.
  bool ldpIntfPlaceReady(Brelt::IntfId const& id);
  // The interfaces a VRF's disabled relay withdrew, kept here so that they
  // come back when the VRF's relay is enabled again, also when the relay
  // entry itself went and came back in between.
  void relayWithdrawnAdd(L3::VrfName const& vrf, Zel::Name const& intf) { relayWithdrawn_[vrf].push_back(intf); }
  std::vector<Zel::Name> relayWithdrawnTake(L3::VrfName const& vrf) {
    auto it = relayWithdrawn_.find(vrf);
    if (it == relayWithdrawn_.end()) return {};
    std::vector<Zel::Name> out = std::move(it->second);
    relayWithdrawn_.erase(it);
    return out;
  }

 private:
  OspfConfigSm(OspfConfigSmInputs const& inputs, Zel::Ptr<Filings> const& filings);
  void construct(OspfConfigSmInputs const& inputs);
  void teardown();
  // Visits every reactor the state machine holds, in the one order that
  // switching, retiring and teardown share.
  template <class F>
  void forEachReactor(F const& f);

  Zel::Ptr<Filings> filings_;
  Zel::Ptr<ZelStatus> status_;
  Zel::Ptr<ZelShutdown> shutdown_;
  Zel::Ptr<ZelConfig> config_;
  Zel::Ptr<ZelIpStatus> ipStatus_;
  Zel::Ptr<ZelRoutingConfig> routingConfig_;
  Zel::Ptr<ZelRoutingHwStatus> routingHwStatus_;
  Zel::Ptr<Routing::VrfConfigDir const> routingVrfConfigDir_;
  Zel::Ptr<ZelRibReadyVrfConfigDir> ribReadyVrfConfigDir_;
  Zel::Ptr<ZelRibReadyVrfStatusDir> ribReadyVrfStatusDir_;
  ReactorColl<U32, ZelMirrorConfig> mirrorConfig_;
  Zel::HashMap<U32, InstanceConfigPtr> vreEngineReady_;
  ReactorColl<Zel::Name, ZelRibReadyVrfConfig> ribReadyVrfConfig_;
  ReactorColl<Zel::Name, ZelRibReadyVrfStatus> ribReadyVrfStatus_;
  Zel::Ptr<ZelLdpConfigColl> ldpConfigColl_;
  ReactorColl<U32, ZelInstanceConfig> instanceConfig_;
  Zel::HashMap<L3::VrfName, InstanceConfigPtr> vrfNameToInstance_;
  Zel::HashMap<Zel::Name, Zel::Ptr<Routing::Ospf::IntfConfig const>> activeConfig_;
  Zel::Ptr<ZelAllKernelIntfDir> allKernelIntfDir_;
  Zel::Ptr<ZelAllVrfStatusLocal> allVrfStatusLocal_;
  Zel::HashMap<L3::VrfName, Zel::Ptr<Ip::VrfStatusLocal const>> vrfStatusLocal_;
  Zel::Ptr<ZelAllVrfVumStatusLocal> allVrfVumStatusLocal_;
  ReactorColl<L3::VrfName, ZelVrfVumStatusLocal> vrfVumStatusLocal_;
  ReactorColl<Brelt::IntfId, ZelIpIntfStatus> ipIntfStatus_;
  Zel::HashMap<Zel::String8, Brelt::IntfId> deviceToIntf_;
  // deviceToIntf_ read backwards, so that finding an interface's device
  // costs no walk of every device.
  std::map<Brelt::IntfId, std::set<Zel::String8>> devicesNaming_;
  void devicesNamingDel(Zel::String8 const& device, Brelt::IntfId const& id) {
    auto it = devicesNaming_.find(id);
    if (it == devicesNaming_.end()) return;
    it->second.erase(device);
    if (it->second.empty()) devicesNaming_.erase(it);
  }
  Zel::HashMap<Brelt::IntfId, Zel::String8> intfToDevice_;
  Zel::HashMap<Brelt::IntfId, L3::VrfName> intfToVrf_;
  U64 intfRecordsGeneration_ = 1;
  ReactorColl<Zel::Name, ZelIntfConfig> intfConfig_;
  Zel::HashMap<Zel::String8, bool> intfVumConfigured_;
  Zel::HashMap<Zel::String8, IntfVumPlace> intfVumPlace_;
  ReactorColl<Zel::Name, ZelLdpIntfConfig> ldpIntfConfig_;
  bool initialized_ = false;
  std::map<L3::VrfName, std::vector<Zel::Name>> relayWithdrawn_;

  bool notificationActive_ = false;
};

// The VRF prefix of every engine path of a VRF: empty for "default".
Zel::Ptr<Rib::VumTagArray> vumVrePath(L3::VrfName vrf);
// The prefix's trace alone, for a kept path that starts with it.
void vumVrePathTrace(L3::VrfName const& vrf);
// The prefix alone, without its trace.
Zel::Ptr<Rib::VumTagArray> vumVrePathBuilt(L3::VrfName const& vrf);

// The state machine's type, for the agent's tools.
Zel::TypeInfo const* ospfConfigSmTypeInfo();

// The text of the range exception a collection mutator raises for null.
std::string nullMutatorText(char const* attribute);

}  // namespace Korvel
