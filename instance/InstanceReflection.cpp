// The instance reactor's type, so that the agent's tools can read its state
// and run its handlers by name.
#include "instance/InstanceConfig.h"
#include <memory>
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

namespace {

// What a handler needs before the agent's tools may run it. Inside the
// plug-in its callers guarantee it; a tool may call at any moment.
enum class Needs { Nothing, Initialized };

Zel::AttrInfo op(char const* name, void (Instance::*h)(), Needs needs) {
  Zel::AttrInfo a;
  a.name = name;
  a.kind = Zel::AttrKind::Op;
  std::string handler = name;
  a.invoke = [h, needs, handler](Zel::PtrInterface& p, std::vector<Zel::OpArg> const& args) -> std::string {
    if (!args.empty()) throw Zel::ParseError("takes no argument");
    auto& r = static_cast<Instance&>(p);
    if (needs == Needs::Initialized && !r.initialized()) {
      KORVEL_TRACE(0, Instance::kZelSignature << handler << "() before initialization for "
                                                                        << r.instance());
      return "";
    }
    (r.*h)();
    return "";
  };
  return a;
}

Zel::TypeInfo* makeType() {
  auto* t = new Zel::TypeInfo();
  t->name = "Korvel::OspfConfigSm::ZelInstanceConfig";
  t->pluginType = true;
  t->create = [](std::string const&, std::string const&) -> Zel::Ptr<Zel::PtrInterface> {
    throw Zel::ParseError("Korvel::OspfConfigSm::ZelInstanceConfig is created by the plug-in only");
  };
  t->attrs.push_back(Zel::scalarAttr<Instance>("instance", 0, "U32", [](Instance const& r) { return r.instance(); }));
  t->attrs.push_back(
      Zel::scalarAttr<Instance>("initialized", 0, "Bool", [](Instance const& r) { return r.initialized(); }));
  t->attrs.push_back(
      Zel::scalarAttr<Instance>("localEnable", 0, "Bool", [](Instance const& r) { return r.localEnable(); }));
  for (auto const& r : Instance::zelHandlerRows())
    t->attrs.push_back(op(r.name, r.handler, r.needsInitialized ? Needs::Initialized : Needs::Nothing));
  return t;
}

}  // namespace

Zel::TypeInfo const* instanceConfigTypeInfo() {
  // Owned here, so that unloading the library releases it.
  static std::unique_ptr<Zel::TypeInfo const> const t(makeType());
  return t.get();
}

Zel::TypeInfo const* Instance::fwkType() const { return instanceConfigTypeInfo(); }

}  // namespace Korvel
