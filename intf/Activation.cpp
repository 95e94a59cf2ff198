// Interface activation: which OSPF interface configuration is active, and
// the interface reactors that follow that choice.
#include "area/IntfConfig.h"
#include "area/LdpIntfConfig.h"
#include "config/OspfConfigSm.h"
#include "intf/IntfNames.h"
#include "base/Trace.h"
#include "base/VrfEngine.h"

namespace Korvel {

void OspfConfigSm::intfToVrfIs(Brelt::IntfId const& id, L3::VrfName const& vrf) {
  ++intfRecordsGeneration_;
  if (intfToVrf_.contains(id)) intfToVrf_.insert(id, vrf);
  else newIntfToVrf(id, vrf);
}

// The VRF is recorded before anything else, also when the interface is then
// withdrawn, so that the reactor's engine work uses the VRF decided here.
void OspfConfigSm::doUpdateIntfActiveConfig(Zel::Name intfName, Zel::String8 deviceName) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::doUpdateIntfActiveConfig(Zel::Name, Zel::String)"
                      << " for " << intfName << " " << deviceName);
  Brelt::IntfId id(intfName);
  auto ip = ipStatus();
  auto entry = ip ? ip->ipIntfStatus(id) : nullptr;
  if (entry) {
    auto l3 = entry->l3Status();
    intfToVrfIs(entry->intfId(), l3 ? l3->vrf() : L3::VrfName());
  }
  if (deviceName.empty()) {
    activeConfigDel(intfName);
    ldpIntfFollow(intfName);
    return;
  }
  L3::VrfName vrf = entry ? intfToVrf(entry->intfId()) : L3::VrfName("default");
  bool local = vrf.stringValue().empty() || vrf.isDefault();
  auto cfg = config();
  Zel::Ptr<Routing::Ospf::IntfConfig const> result;
  if (isManagementOrInternalInterface(intfName)) {
    // Built anew on every decision: OSPF stays off on these interfaces
    // whatever their own configuration entry says.
    auto k = Routing::Ospf::IntfConfig::IntfConfigIs(intfName);
    k->enableIs(false);
    if (local || vrfEngineReachable(this, vrf)) result = k;
  } else if (local) {
    result = cfg ? cfg->intfConfig(intfName) : nullptr;
    intfToVrfIs(id, L3::VrfName("default"));
  } else if (vrfEngineReachable(this, vrf)) {
    result = cfg ? cfg->intfConfig(intfName) : nullptr;
  }
  if (result) activeConfigIs(result);
  else activeConfigDel(intfName);
  ldpIntfFollow(intfName);
}

void OspfConfigSm::handleIntf(Zel::Name intf) {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleIntf(Zel::Name)" << " for " << intf);
  doUpdateIntfActiveConfig(intf, intfToDevice(Brelt::IntfId(intf)));
}

// Runs once, after the start-up mirrors: it decides every configured
// interface and drops what those mirrors left active without a device.
void OspfConfigSm::handleIntf() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleIntf()");
  auto cfg = config();
  if (cfg)
    for (auto it = cfg->intfConfigIteratorConst(); it; ++it) handleIntf(it.key());
  auto dir = allKernelIntfDir();
  for (auto it = activeConfig_.iterator(); it; ++it) {
    Zel::Name intf = it.key();
    bool keep = false;
    if ((cfg && cfg->intfConfig(intf)) || isManagementOrInternalInterface(intf) || isLoopbackInterface(intf)) {
      Zel::String8 device = intfToDevice(Brelt::IntfId(intf));
      keep = !device.empty() && dir && dir->intfStatus(device);
    }
    if (keep) continue;
    activeConfigDel(intf);
    ldpIntfFollow(intf);
  }
}

void OspfConfigSm::activeConfigIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("activeConfig"));
  Zel::Name intf = e->name();
  if (activeConfig_.contains(intf)) {
    if (activeConfig_.at(intf) == e) return;
    activeConfig_.insert(intf, e);
  } else {
    newActiveConfig(e);
  }
  intfConfigIs(e);
}

Zel::Ptr<Routing::Ospf::IntfConfig const> OspfConfigSm::activeConfigDel(Zel::Name const& intf) {
  auto e = activeConfig_.erase(intf);
  if (!e) return nullptr;
  intfConfigDel(intf);
  return e;
}

void OspfConfigSm::activeConfigDelAll() {
  for (auto it = activeConfig_.iterator(); it; ++it) activeConfigDel(it.key());
}

// ---- Interface reactors.

Zel::Ptr<OspfConfigSm::ZelIntfConfig> OspfConfigSm::newIntfConfig(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) {
  return intfConfig_.added(new ZelIntfConfig(e, this), true);
}

void OspfConfigSm::intfConfigIs(Zel::Ptr<Routing::Ospf::IntfConfig const> const& e) {
  if (!e) Zel::throwRangeException(nullMutatorText("intfConfig"));
  intfConfig_.follow(this, e->name(), e, [&] { return newIntfConfig(e); });
}

// The reactor leaves the collection first, and its deletion runs while it
// still reaches the state machine.
Zel::Ptr<Routing::Ospf::IntfConfig const> OspfConfigSm::intfConfigDel(Zel::Name const& intf) {
  return intfConfig_.retire(intf);
}

void OspfConfigSm::intfConfigDelAll() { intfConfig_.retireAll(); }

Zel::Ptr<Routing::Ospf::IntfConfig const> OspfConfigSm::intfConfig(Zel::Name const& intf) const {
  return intfConfig_.followed(intf);
}

Zel::Ptr<OspfConfigSm::ZelIntfConfig> OspfConfigSm::intfConfigReactor(Zel::Name const& intf) const {
  return intfConfig_.at(intf);
}

Zel::Ptr<OspfConfigSm::ZelIntfConfig> OspfConfigSm::zelIntfConfig(Zel::Name const& intf) const {
  return intfConfig_.at(intf);
}

Zel::Ptr<OspfConfigSm::ZelLdpIntfConfig> OspfConfigSm::zelLdpIntfConfig(Zel::Name const& intf) const {
  return ldpIntfConfig_.at(intf);
}

void OspfConfigSm::zel_handleIntfConfig(ZelIntfConfig* r) { r->handleDel(); }

void OspfConfigSm::ldpIntfConfigDelAll() { ldpIntfConfig_.retireAll(); }

Zel::Ptr<Ldp::LdpIntfConfig const> OspfConfigSm::ldpIntfConfig(Zel::Name const& intf) const {
  return ldpIntfConfig_.followed(intf);
}

}  // namespace Korvel
