// The tracker's reactors and value-collection entries.
#pragma once
#include "base/Reactor.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"

namespace Korvel {

// The tracker's reactors switch their notifications with the retire mark
// even while they follow nothing.
template <class Base>
using OspfMaxLsaSmCreatorReactor = Reactor<Base, OspfMaxLsaSmCreator, RetireSwitch::always>;

// Follows the status through the non-const Notifiee because the tracker also writes to it:
// instance reactors create and delete entries through status().
class OspfMaxLsaSmCreator::ZelStatus : public OspfMaxLsaSmCreatorReactor<Routing::Ospf::Status::Notifiee> {
 public:
  ZelStatus(Zel::Ptr<Routing::Ospf::Status> const& s, OspfMaxLsaSmCreator* t);
  void onInstanceStatus(U32 instance) override;
};

// Keeps the mirror collection in step with the configured instances, one id at a time or by a full
// resync.
class OspfMaxLsaSmCreator::ZelConfig : public OspfMaxLsaSmCreatorReactor<Routing::Ospf::Config::NotifieeConst> {
 public:
  ZelConfig(Zel::Ptr<Routing::Ospf::Config const> const& c, OspfMaxLsaSmCreator* t);
  void notifierIs(Zel::Ptr<Routing::Ospf::Config const> const& c) override;
  void onInstanceConfig(U32 instance) override;
  void onInstanceConfigzelImmediate() override;
};

// Does for the relays what ZelConfig does for the mirrors: one VRF at a time, or all of them when
// no key is given.
class OspfMaxLsaSmCreator::ZelAllVrfVumStatusLocal
    : public OspfMaxLsaSmCreatorReactor<Ip::AllVrfVumRelayStatusLocal::NotifieeConst> {
 public:
  ZelAllVrfVumStatusLocal(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& a, OspfMaxLsaSmCreator* t);
  void notifierIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& a) override;
  void onVrf(L3::VrfName vrf) override;
  void onVrfzelImmediate() override;
};

// Watches one VRF's relay and starts, restarts or withdraws the instance configured in that VRF.
// It finds the instance by name at each evaluation and holds no reference to it.
class OspfMaxLsaSmCreator::ZelVrfVumStatusLocal
    : public OspfMaxLsaSmCreatorReactor<Ip::VrfVumRelayStatusLocal::NotifieeConst> {
 public:
  ZelVrfVumStatusLocal(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& r, OspfMaxLsaSmCreator* t);
  void notifierIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& r) override;
  void onGenCount() override;
  // The key comes from the followed relay; unbound, it is a default-constructed name.
  L3::VrfName fwkKey() const { return notifier() ? notifier()->vrfName() : L3::VrfName(); }
  void handleEnable();
};

// Mirror and instance reactors call the tracker's deletion hook whenever
// their retire mark changes.
// A mirror's vrf() is the VRF it filed the instance under: the configuration
// state machine's filing, or its own while that has none.
class OspfMaxLsaSmCreator::ZelMirrorConfig
    : public OspfMaxLsaSmCreatorReactor<Routing::Ospf::InstanceConfig::NotifieeConst>, public FiledVrfHolder {
 public:
  ZelMirrorConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c, OspfMaxLsaSmCreator* t);
  // Covers a reactor destroyed without having been retired. After an earlier retirement the mark
  // already matches and the call does nothing, so handleDel does not run twice.
  ~ZelMirrorConfig() override { zelDoZombieReactors(true); }
  void zelDoZombieReactors(bool mark) override;
  // Gives 0 while nothing is followed, so a 0 here does not prove that an instance with that id
  // exists.
  U32 instance() const { return notifier() ? notifier()->instance() : 0; }
  U32 fwkKey() const { return instance(); }
  void handleNew();
  void handleDel();
};

// An instance reactor's vrf() is the VRF whose engine the instance's LSA
// count is asked of.
class OspfMaxLsaSmCreator::ZelInstanceConfig
    : public OspfMaxLsaSmCreatorReactor<Routing::Ospf::InstanceConfig::NotifieeConst>, public FiledVrfHolder {
 public:
  ZelInstanceConfig(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c, OspfMaxLsaSmCreator* t);
  ~ZelInstanceConfig() override { zelDoZombieReactors(true); }
  void zelDoZombieReactors(bool mark) override;
  // Reads the entity rather than instance_, so it turns to 0 on unbinding while instance_ keeps
  // the id.
  U32 fwkKey() const { return notifier() ? notifier()->instance() : 0; }
  void handleConfig();
  void handleDel();

 private:
  // The id survives the unbinding, so the deletion can still name it.
  U32 instance_;
};

// Being in the tracker's map is what marks an instance as ready; the entry itself only holds a
// counted reference to the configuration. It is a plain value, not a reactor, and hears no
// changes.
class OspfMaxLsaSmCreator::ZelVreEngineReady : public Zel::PtrInterface {
 public:
  explicit ZelVreEngineReady(Zel::Ptr<Routing::Ospf::InstanceConfig const> c) : config_(std::move(c)) {}
  Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config() const { return config_; }
  void configIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) { config_ = c; }

 private:
  Zel::Ptr<Routing::Ospf::InstanceConfig const> config_;
};

// Lets a relay, which knows only its VRF name, reach the instance configured there. The
// configuration is swapped in place when another entity takes over the name.
class OspfMaxLsaSmCreator::ZelVrfNameToInstance : public Zel::PtrInterface {
 public:
  explicit ZelVrfNameToInstance(Zel::Ptr<Routing::Ospf::InstanceConfig const> c) : config_(std::move(c)) {}
  Zel::Ptr<Routing::Ospf::InstanceConfig const> const& config() const { return config_; }
  void configIs(Zel::Ptr<Routing::Ospf::InstanceConfig const> const& c) { config_ = c; }

 private:
  Zel::Ptr<Routing::Ospf::InstanceConfig const> config_;
};

}  // namespace Korvel
