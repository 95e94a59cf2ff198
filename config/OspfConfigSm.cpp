// The configuration state machine's construction, switching, retiring and
// teardown.
#include "config/OspfConfigSm.h"
#include "area/IntfConfig.h"
#include "area/LdpIntfConfig.h"
#include "config/LdpConfigColl.h"
#include "config/ReadinessMirrors.h"
#include "config/Registry.h"
#include "config/SingleInputs.h"
#include "instance/InstanceConfig.h"
#include "intf/IpIntfStatus.h"
#include "intf/KernelIntfDir.h"
#include "intf/VrfStatus.h"

namespace Korvel {

std::string nullMutatorText(char const* attribute) {
  return std::string("null _") + attribute + " parameter to mutator for Korvel::OspfConfigSm::" + attribute +
         " not allowed\"";
}

Zel::Ptr<OspfConfigSm> OspfConfigSm::OspfConfigSmIs(OspfConfigSmInputs const& inputs,
                                                     Zel::Ptr<Filings> const& filings) {
  Zel::Ptr<OspfConfigSm> sm = new OspfConfigSm(inputs, filings);
  sm->hasNotificationActiveIs(true);
  return sm;
}

OspfConfigSm::OspfConfigSm(OspfConfigSmInputs const& inputs, Zel::Ptr<Filings> const& filings)
    : filings_(filings ? filings : Zel::Ptr<Filings>(new Filings)), routingVrfConfigDir_(inputs.routingVrfConfigDir) {
  // An exception out of the construction destroys the members without the
  // destructor, in reverse declaration order; reactors that reach back into
  // the state machine during their own teardown (an instance reading the
  // relay status) would then read members already gone. The teardown runs
  // first, as the destructor runs it, so no member order matters.
  try {
    construct(inputs);
  } catch (...) {
    teardown();
    throw;
  }
}

void OspfConfigSm::construct(OspfConfigSmInputs const& inputs) {
  auto const& [status, shutdown, config, ipStatus, routingConfig, routingHwStatus, routingVrfConfigDir,
               ribReadyVrfConfigDir, ribReadyVrfStatusDir, allKernelIntfDir, allVrfStatusLocal,
               allVrfVumStatusLocal] = inputs;
  // 1. The input reactors, in declaration order; each only binds.
  if (status) newStatus(status);
  if (shutdown) newShutdown(shutdown);
  if (config) newConfig(config);
  if (ipStatus) newIpStatus(ipStatus);
  if (routingConfig) newRoutingConfig(routingConfig);
  if (routingHwStatus) newRoutingHwStatus(routingHwStatus);
  if (ribReadyVrfConfigDir) newRibReadyVrfConfigDir(ribReadyVrfConfigDir);
  if (ribReadyVrfStatusDir) newRibReadyVrfStatusDir(ribReadyVrfStatusDir);
  if (allKernelIntfDir) newAllKernelIntfDir(allKernelIntfDir);
  if (allVrfStatusLocal) newAllVrfStatusLocal(allVrfStatusLocal);
  if (allVrfVumStatusLocal) newAllVrfVumStatusLocal(allVrfVumStatusLocal);
  // 2.
  handleStatus();
  handleShutdown();
  // 3. Registering the instances already builds the reactors of reachable ones.
  if (config) doSyncMirrorConfig();
  // 4, 5. Filling the readiness mirrors evaluates nothing.
  if (ribReadyVrfConfigDir) doSyncRibReadyVrfConfig();
  if (ribReadyVrfStatusDir) doSyncRibReadyVrfStatus("Korvel::OspfConfigSm::OspfConfigSm()");
  // 6.
  handleKernelIntf();
  // 7-9.
  if (allVrfStatusLocal) doSyncVrfStatusLocal();
  if (allVrfVumStatusLocal) doSyncVrfVumStatusLocal();
  if (ipStatus) doSyncIpIntfStatus();
  // 10.
  handleInitialized();
}

template <class F>
void OspfConfigSm::forEachReactor(F const& f) {
  auto one = [&](auto const& r) { if (r) f(r); };
  auto all = [&](auto const& coll) { for (auto it = coll.iterator(); it; ++it) one(it.value()); };
  one(status_);
  one(shutdown_);
  one(config_);
  one(ipStatus_);
  one(routingConfig_);
  one(routingHwStatus_);
  one(ribReadyVrfConfigDir_);
  one(ribReadyVrfStatusDir_);
  all(mirrorConfig_);
  all(ribReadyVrfConfig_);
  all(ribReadyVrfStatus_);
  one(ldpConfigColl_);
  all(instanceConfig_);
  one(allKernelIntfDir_);
  one(allVrfStatusLocal_);
  one(allVrfVumStatusLocal_);
  all(vrfVumStatusLocal_);
  all(ipIntfStatus_);
  all(intfConfig_);
  all(ldpIntfConfig_);
}

void OspfConfigSm::hasNotificationActiveIs(bool on) {
  if (on == notificationActive_) return;
  notificationActive_ = on;
  forEachReactor([on](auto const& r) { r->hasNotificationActiveIs(on); });
}

// Reactors with a deletion handler remove their engine objects as the mark
// reaches them; the mirrors come before the instance reactors, so an
// instance leaves through its mirror.
void OspfConfigSm::zelDoZombieReactors(bool mark) {
  if (mark == zelMarkedForDeletion()) return;
  forEachReactor([mark](auto const& r) { r->zelDoZombieReactors(mark); });
  zelMarkedForDeletionIs(mark);
}

OspfConfigSm::~OspfConfigSm() { teardown(); }

// Retired first, so that engine objects leave while every member is still
// there; then no reactor keeps a way back into the state machine, whatever
// outlives it or is destroyed after it.
void OspfConfigSm::teardown() {
  zelDoZombieReactors(true);
  forEachReactor([](auto const& r) { r->ospfConfigSmIs(nullptr); });
}

void OspfConfigSm::handleInitialized() {
  KORVEL_TRACE(8, "void Korvel::OspfConfigSm::handleInitialized()");
  initializedIs(true);
  handleIntf();
  handleRibReadyVrfConfig();
  handleRibReadyVrfStatus();
}

Zel::TypeInfo const* OspfConfigSm::fwkType() const { return ospfConfigSmTypeInfo(); }

Zel::TypeInfo const* ospfConfigSmTypeInfo() {
  static Zel::TypeInfo t = [] {
    Zel::TypeInfo x;
    x.name = "Korvel::OspfConfigSm";
    x.pluginType = true;
    x.create = [](std::string const&, std::string const&) -> Zel::Ptr<Zel::PtrInterface> {
      throw Zel::ParseError("Korvel::OspfConfigSm is created by the plug-in only");
    };
    // The per-instance reactors, so that their handlers can be run by name.
    Zel::AttrInfo inst;
    inst.name = "instanceConfig";
    inst.kind = Zel::AttrKind::Coll;
    inst.valueType = "Korvel::OspfConfigSm::ZelInstanceConfig";
    inst.keyType = "U32";
    inst.keys = [](Zel::PtrInterface const& e) {
      return Zel::keyTexts(static_cast<OspfConfigSm const&>(e).instanceConfigKeys());
    };
    inst.getEntry = [](Zel::PtrInterface const& e, std::string const& k) -> Zel::Ptr<Zel::PtrInterface> {
      return static_cast<OspfConfigSm const&>(e).instanceConfigReactor(Zel::parsed<U32>(k));
    };
    x.attrs.push_back(inst);
    Zel::AttrInfo init;
    init.name = "initialized";
    init.kind = Zel::AttrKind::Scalar;
    init.valueType = "Bool";
    init.get = [](Zel::PtrInterface const& e) { return Zel::valueText(static_cast<OspfConfigSm const&>(e).initialized()); };
    x.attrs.push_back(init);
    // The readiness operations, invocable by name with a VRF name.
    auto op = [&x](char const* name, std::string (*fn)(OspfConfigSm&, Zel::Name const&)) {
      Zel::AttrInfo a;
      a.name = name;
      a.kind = Zel::AttrKind::Op;
      a.params.push_back("vrf");
      a.invoke = [fn, n = std::string(name)](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& args) {
        if (args.size() != 1) throw Zel::ParseError(n + " takes 1 argument(s)");
        return fn(static_cast<OspfConfigSm&>(e), Zel::parsed<Zel::Name>(args[0].text));
      };
      x.attrs.push_back(a);
    };
    op("isRibReadyInitialized",
       [](OspfConfigSm& s, Zel::Name const& v) { return Zel::valueText(s.isRibReadyInitialized(v)); });
    op("doSetOspfConfigRibReady", [](OspfConfigSm& s, Zel::Name const& v) {
      s.doSetOspfConfigRibReady(v);
      return std::string();
    });
    op("handleRibReadyVrfConfig", [](OspfConfigSm& s, Zel::Name const& v) {
      s.handleRibReadyVrfConfig(v);
      return std::string();
    });
    op("handleRibReadyVrfStatus", [](OspfConfigSm& s, Zel::Name const& v) {
      s.handleRibReadyVrfStatus(v);
      return std::string();
    });
    Zel::AttrInfo hi;
    hi.name = "handleInitialized";
    hi.kind = Zel::AttrKind::Op;
    hi.invoke = [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& args) {
      if (!args.empty()) throw Zel::ParseError("handleInitialized takes 0 argument(s)");
      static_cast<OspfConfigSm&>(e).handleInitialized();
      return std::string();
    };
    x.attrs.push_back(hi);
    return x;
  }();
  return &t;
}

}  // namespace Korvel
