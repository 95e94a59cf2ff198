#include "root/Reflection.h"
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include "config/OspfConfigSm.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"
#include "root/OspfNotifiee.h"
#include "root/Root.h"
#include "root/StartupInputs.h"

namespace Korvel {

namespace {

// Brings const and non-const objects to the one reference type the attribute records use.
// Constness is lost in the result and comes back only when checked() casts to a const T. A null
// pointer becomes an empty reference.
template <class T>
Zel::Ptr<Zel::PtrInterface> asRef(Zel::Ptr<T> const& p) {
  return Zel::Ptr<Zel::PtrInterface>(const_cast<std::remove_const_t<T>*>(p.ptr()));
}

// The object a reference names, type-checked; an empty reference is null.
template <class T>
Zel::Ptr<T> checked(Zel::Ptr<Zel::PtrInterface> const& v, std::string const& what, char const* type) {
  // An empty reference passes without a type check, so mounting nothing reaches the setter as null
  // instead of failing.
  if (!v) return nullptr;
  Zel::Ptr<T> x = Zel::ptrCast<T>(v);
  // The message names the expected type, not the one received: a wrong object for config gives
  // "config holds a Routing::Ospf::Config".
  if (!x) throw Zel::ParseError(what + " holds a " + type);
  return x;
}

// Reads argument i as a typed reference. The word "none" gives null before the reference is looked
// at; for other text only args[i].ref decides. The index serves both args and params, so the two
// lists must run in the same order.
template <class T>
Zel::Ptr<T> argRef(std::vector<Zel::OpArg> const& args, size_t i, std::vector<std::string> const& params,
                   char const* type) {
  if (i >= args.size() || args[i].text == "none") return nullptr;
  return checked<T>(args[i].ref, "argument " + params[i], type);
}

// Demands the exact number, neither fewer nor more. Operation bodies rely on this when they index
// their arguments directly, as a[0] to a[3] in doNotifyRuxTimes.
void argCount(std::vector<Zel::OpArg> const& args, Zel::AttrInfo const& a) {
  if (args.size() != a.params.size())
    throw Zel::ParseError(a.name + " takes " + std::to_string(a.params.size()) + " argument(s)");
}

// Builds an operation whose argument count is checked before its body runs. The body gets the
// object as a base reference and returns the result text, which is empty for the operations built
// in this file.
Zel::AttrInfo op(std::string name, Zel::AttributeId id, std::vector<std::string> params,
                 std::function<std::string(Zel::PtrInterface&, std::vector<Zel::OpArg> const&)> invoke) {
  Zel::AttrInfo a;
  a.name = std::move(name);
  a.kind = Zel::AttrKind::Op;
  a.id = id;
  a.params = std::move(params);
  // Copied before invoke is set, so the closure carries the name and parameter list it needs for
  // the check but no copy of itself. It cannot refer to the local a, which is gone after the
  // return.
  auto check = a;
  a.invoke = [check, invoke](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& args) {
    argCount(args, check);
    return invoke(e, args);
  };
  return a;
}

// An unchecked cast: the caller must pass an object that really is a Root, which holds when
// attributes are taken from the object's own fwkType().
Root& root(Zel::PtrInterface& e) { return static_cast<Root&>(e); }
Root const& root(Zel::PtrInterface const& e) { return static_cast<Root const&>(e); }

// An input: read and mounted by name.
template <class T, Zel::Ptr<T> (Root::*Get)() const, void (Root::*Set)(Zel::Ptr<T> const&)>
Zel::AttrInfo input(Zel::AttributeId id, char const* type) {
  Zel::AttrInfo a;
  // The name comes from the id, while the accessors come from the template arguments. The compiler
  // does not compare them, so a wrong id would publish one attribute's accessors under another's
  // name.
  a.name = Root::attributeNames[id];
  a.kind = Zel::AttrKind::Ref;
  a.id = id;
  a.valueType = type;
  a.getRef = [](Zel::PtrInterface const& e) { return asRef((root(e).*Get)()); };
  std::string name = a.name;
  // The name is captured by value because a is local. The type is captured as a bare pointer, so
  // callers must pass text that lives as long as the description, such as a literal.
  a.setRef = [name, type](Zel::PtrInterface& e, Zel::Ptr<Zel::PtrInterface> const& v) {
    (root(e).*Set)(checked<T>(v, name, type));
  };
  return a;
}

// An owned object: read only; the root alone creates and releases it.
template <class T, Zel::Ptr<T> (Root::*Get)() const>
Zel::AttrInfo owned(Zel::AttributeId id, char const* type) {
  Zel::AttrInfo a;
  a.name = Root::attributeNames[id];
  a.kind = Zel::AttrKind::Ref;
  a.id = id;
  a.valueType = type;
  // No setRef is assigned here, unlike in input(). Changes go through the Is and Del operations
  // that rootTypeInfo() appends.
  a.getRef = [](Zel::PtrInterface const& e) { return asRef((root(e).*Get)()); };
  return a;
}

// Wraps a Root method without parameters or result. The empty parameter list makes argCount reject
// a call that brings arguments.
template <void (Root::*Handle)()>
Zel::AttrInfo operation(Zel::AttributeId id) {
  return op(Root::attributeNames[id], id, {}, [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
    (root(e).*Handle)();
    return std::string();
  });
}

// Takes T from the slot, so the generic lambda in configSmInputs need not spell out each member's
// type. When argRef throws, the slot is not assigned.
template <class T>
void argRefIs(Zel::Ptr<T>& slot, std::vector<Zel::OpArg> const& args, size_t i,
              std::vector<std::string> const& params, char const* type) {
  slot = argRef<T>(args, i, params, type);
}

// The state machine's inputs from the arguments by name. Of several wrong
// arguments, the last is the one reported.
OspfConfigSmInputs configSmInputs(std::vector<Zel::OpArg> const& args, std::vector<std::string> const& params) {
  OspfConfigSmInputs in;
  std::exception_ptr wrong;
  size_t i = 0;
  // The walk gives no index, so i counts along. It fits because rootTypeInfo() collects the
  // parameter names with the same forEachInput, in the same order.
  OspfConfigSmInputs::forEachInput([&](char const*, char const* type, auto member) {
    try {
      argRefIs(in.*member, args, i, params, type);
    } catch (Zel::ParseError const&) {
      // Keeps the error and lets the walk go on, so a later one replaces it. Exceptions other than
      // ParseError are not held back and leave at once.
      wrong = std::current_exception();
    }
    // Stands outside the try block so that a wrong argument is still counted. If argument 2 fails,
    // the next input must read argument 3, not 2 again.
    ++i;
  });
  // Thrown only after the walk, and instead of returning, so a partly filled set of inputs does
  // not reach ospfConfigSmIs.
  if (wrong) std::rethrow_exception(wrong);
  return in;
}

// Always throws. The return type is there for the lambda in internalType(), which takes its own
// return type from this call.
Zel::Ptr<Zel::PtrInterface> noCreate(char const* type) {
  throw Zel::ParseError(std::string(type) + " is created by the plug-in only");
}

Zel::AttrInfo& attrWithId(Zel::TypeInfo& ti, Zel::AttributeId id) {
  for (auto& a : ti.attrs)
    if (a.id == id) return a;
  throw std::logic_error(ti.name + " has no attribute " + std::to_string(id));
}

// The start-up's table as the root's reflection states it: what the
// start-up operation needs and builds, and which inputs run it.
void startupFactsIn(Zel::TypeInfo& ti) {
  Zel::AttrInfo& start = attrWithId(ti, Root::idHandleInitialized);
  for (auto const& in : startupInputs) {
    start.needs.push_back(Root::attributeNames[in.id]);
    if (in.runsStartup) attrWithId(ti, in.id).runs = start.name;
  }
  for (Zel::AttributeId id : startupBuilt) start.builds.push_back(Root::attributeNames[id]);
}

// Every description of this file lives as long as the library. The store
// is built during the first registration at load, so it is released at
// unload only after the registry has forgotten the descriptions.
Zel::TypeInfo* newTypeInfo() {
  // Holds pointers rather than the descriptions themselves: when the vector grows, only the
  // pointers move, and addresses already given to the registry stay valid.
  static std::vector<std::unique_ptr<Zel::TypeInfo>> store;
  store.emplace_back(new Zel::TypeInfo());
  return store.back().get();
}

// The description of an object that only the plug-in creates.
Zel::TypeInfo* internalType(char const* name) {
  auto* ti = newTypeInfo();
  ti->name = name;
  ti->pluginType = true;
  // Captures the pointer, not a copy of the text, so the name must be a literal or live equally
  // long.
  ti->create = [name](std::string const&, std::string const&) { return noCreate(name); };
  return ti;
}

}  // namespace

Zel::TypeInfo const* rootTypeInfo() {
  static Zel::TypeInfo const* info = [] {
    auto* ti = newTypeInfo();
    ti->name = "Korvel::Root";
    ti->pluginType = true;
    ti->create = [](std::string const& name, std::string const& key) -> Zel::Ptr<Zel::PtrInterface> {
      if (!key.empty()) throw Zel::ParseError("Korvel::Root takes no key");
      return rootFactory(Zel::Name(name));
    };
    using R = Root;
    ti->attrs = {
        input<Routing::Ospf::Config const, &R::config, &R::configIs>(R::idConfig, "Routing::Ospf::Config"),
        input<Routing::Ospf::Status, &R::status, &R::statusIs>(R::idStatus, "Routing::Ospf::Status"),
        input<Routing::Ospf::Shutdown, &R::shutdown, &R::shutdownIs>(R::idShutdown, "Routing::Ospf::Shutdown"),
        owned<OspfConfigSm, &R::ospfConfigSm>(R::idOspfConfigSm, "Korvel::OspfConfigSm"),
        input<Routing::Config const, &R::routingConfig, &R::routingConfigIs>(R::idRoutingConfig, "Routing::Config"),
        input<Routing::Hardware::Status const, &R::routingHwStatus, &R::routingHwStatusIs>(
            R::idRoutingHwStatus, "Routing::Hardware::Status"),
        input<Ip::AllVrfStatusLocal const, &R::allVrfStatusLocal, &R::allVrfStatusLocalIs>(R::idAllVrfStatusLocal,
                                                                                          "Ip::AllVrfStatusLocal"),
        input<Ip::AllVrfVumRelayStatusLocal const, &R::allVrfVumStatusLocal, &R::allVrfVumStatusLocalIs>(
            R::idAllVrfVumStatusLocal, "Ip::AllVrfVumRelayStatusLocal"),
        input<Routing::VrfConfigDir const, &R::routingVrfConfigDir, &R::routingVrfConfigDirIs>(
            R::idRoutingVrfConfigDir, "Routing::VrfConfigDir"),
        input<TriskReady::VrfConfigDir, &R::ribReadyVrfConfigDir, &R::ribReadyVrfConfigDirIs>(
            R::idRibReadyVrfConfigDir, "TriskReady::VrfConfigDir"),
        input<Zel::Dir const, &R::ribReadyVrfStatusDir, &R::ribReadyVrfStatusDirIs>(R::idRibReadyVrfStatusDir,
                                                                                   "Zel::Dir"),
        input<Ldp::LdpConfigColl const, &R::ldpConfigColl, &R::ldpConfigCollIs>(R::idLdpConfigColl,
                                                                              "Ldp::LdpConfigColl"),
        owned<OspfMaxLsaSmCreator, &R::ospfMaxLsaSmCreator>(R::idOspfMaxLsaSmCreator, "Korvel::OspfMaxLsaSmCreator"),
        input<Interface::IntfStatusIndexDir const, &R::allKernelIntfDir, &R::allKernelIntfDirIs>(
            R::idAllKernelIntfDir, "Interface::IntfStatusIndexDir"),
        input<Ip::Config const, &R::ipConfig, &R::ipConfigIs>(R::idIpConfig, "Ip::Config"),
        input<Ip::Status const, &R::ipStatus, &R::ipStatusIs>(R::idIpStatus, "Ip::Status"),
        operation<&R::handleInitialized>(R::idHandleInitialized),
        owned<OspfNotifiee, &R::ospfNotifiee>(R::idOspfNotifiee, "Korvel::OspfNotifiee"),
        operation<&R::handleOspfNotifiee>(R::idHandleOspfNotifiee),
        input<Routing::Ospf::ClearRequestNode, &R::clearRequestNode, &R::clearRequestNodeIs>(
            R::idClearRequestNode, "Routing::Ospf::ClearRequestNode"),
        input<Routing::Ospf::ClearResponseNode, &R::clearResponseNode, &R::clearResponseNodeIs>(
            R::idClearResponseNode, "Routing::Ospf::ClearResponseNode"),
        owned<OspfClearSm, &R::clearSm>(R::idClearSm, "Korvel::OspfClearSm"),
        operation<&R::handleClearSm>(R::idHandleClearSm),
    };
    startupFactsIn(*ti);
    // The owned-object setters and deleters, reachable by name too.
    ti->attrs.push_back(op("ospfNotifieeIs", 0, {}, [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
      root(e).ospfNotifieeIs();
      return std::string();
    }));
    ti->attrs.push_back(op("ospfNotifieeDel", 0, {}, [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
      root(e).ospfNotifieeDel();
      return std::string();
    }));
    ti->attrs.push_back(op("ospfConfigSmDel", 0, {}, [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
      root(e).ospfConfigSmDel();
      return std::string();
    }));
    ti->attrs.push_back(op("ospfMaxLsaSmCreatorDel", 0, {},
                           [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
                             root(e).ospfMaxLsaSmCreatorDel();
                             return std::string();
                           }));
    ti->attrs.push_back(op("clearSmDel", 0, {}, [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const&) {
      root(e).clearSmDel();
      return std::string();
    }));
    std::vector<std::string> smParams;
    OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto) { smParams.push_back(name); });
    ti->attrs.push_back(op("ospfConfigSmIs", 0, smParams,
                           [smParams](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& a) {
                             root(e).ospfConfigSmIs(configSmInputs(a, smParams));
                             return std::string();
                           }));
    std::vector<std::string> trParams = {"status", "config", "allVrfVumStatusLocal"};
    ti->attrs.push_back(op("ospfMaxLsaSmCreatorIs", 0, trParams,
                           [trParams](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& a) {
                             auto const& p = trParams;
                             root(e).ospfMaxLsaSmCreatorIs(
                                 argRef<Routing::Ospf::Status>(a, 0, p, "Routing::Ospf::Status"),
                                 argRef<Routing::Ospf::Config const>(a, 1, p, "Routing::Ospf::Config"),
                                 argRef<Ip::AllVrfVumRelayStatusLocal const>(a, 2, p,
                                                                             "Ip::AllVrfVumRelayStatusLocal"));
                             return std::string();
                           }));
    std::vector<std::string> clParams = {"activity", "clearRequestNode", "clearResponseNode"};
    ti->attrs.push_back(op("clearSmIs", 0, clParams,
                           [clParams](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& a) {
                             auto const& p = clParams;
                             root(e).clearSmIs(
                                 argRef<Zel::ActivityConfig>(a, 0, p, "Zel::ActivityConfig"),
                                 argRef<Routing::Ospf::ClearRequestNode>(a, 1, p, "Routing::Ospf::ClearRequestNode"),
                                 argRef<Routing::Ospf::ClearResponseNode>(a, 2, p,
                                                                          "Routing::Ospf::ClearResponseNode"));
                             return std::string();
                           }));
    return ti;
  }();
  return info;
}

Zel::TypeInfo const* Root::fwkType() const { return rootTypeInfo(); }

Zel::TypeInfo const* ospfNotifieeTypeInfo() {
  static Zel::TypeInfo const* info = [] {
    auto* ti = internalType("Korvel::OspfNotifiee");
    // Takes the same path as an engine report. The texts "1" and "500" become
    // doNotifyAdjacencyMaxLsa(1, 500), which creates the status entry of instance 1 if needed and
    // stores 500 there.
    ti->attrs.push_back(op("doNotifyAdjacencyMaxLsa", 1, {"ospfInstance", "numLsa"},
                           [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& a) {
                             static_cast<OspfNotifiee&>(e).doNotifyAdjacencyMaxLsa(Zel::parsed<U32>(a[0].text),
                                                                                   Zel::parsed<U32>(a[1].text));
                             return std::string();
                           }));
    ti->attrs.push_back(op("doNotifyRuxTimes", 2, {"ospfInstance", "ruxMononTime", "ruxGraceTime", "shutdown"},
                           [](Zel::PtrInterface& e, std::vector<Zel::OpArg> const& a) {
                             // The last argument picks the target. With 1, 100, 200, false the
                             // times 100 and 200 go to the status entry of instance 1; with true
                             // they go to its shutdown entry.
                             static_cast<OspfNotifiee&>(e).doNotifyRuxTimes(
                                 Zel::parsed<U32>(a[0].text), Zel::parsed<U32>(a[1].text),
                                 Zel::parsed<U32>(a[2].text), Zel::parsed<bool>(a[3].text));
                             return std::string();
                           }));
    return ti;
  }();
  return info;
}

Zel::TypeInfo const* OspfNotifiee::fwkType() const { return ospfNotifieeTypeInfo(); }

Zel::TypeInfo const* ospfMaxLsaSmCreatorTypeInfo() {
  static Zel::TypeInfo const* info = [] {
    auto* ti = internalType("Korvel::OspfMaxLsaSmCreator");
    // Filled in by hand because a collection needs two functions: keys lists the instances as
    // text, and getEntry turns such a text back into a U32 to find the machine.
    Zel::AttrInfo sm;
    sm.name = "maxLsaSm";
    sm.kind = Zel::AttrKind::Coll;
    sm.id = 3;
    sm.valueType = "Korvel::OspfMaxLsaSm";
    sm.keyType = "U32";
    sm.keys = [](Zel::PtrInterface const& e) {
      return Zel::keyTexts(static_cast<OspfMaxLsaSmCreator const&>(e).maxLsaSmKeys());
    };
    sm.getEntry = [](Zel::PtrInterface const& e, std::string const& k) {
      // A null machine passes through asRef as an empty reference rather than an error.
      return asRef(static_cast<OspfMaxLsaSmCreator const&>(e).maxLsaSm(Zel::parsed<U32>(k)));
    };
    ti->attrs.push_back(sm);
    // Read only, like the other scalar attributes here: just a getter is given. The type name is
    // plain text that the compiler does not compare with the getter's result.
    ti->attrs.push_back(Zel::scalarAttr<OspfMaxLsaSmCreator>(
        "nextRequestHandle", 10, "U16", [](OspfMaxLsaSmCreator const& c) { return c.nextRequestHandle(); }));
    return ti;
  }();
  return info;
}

Zel::TypeInfo const* OspfMaxLsaSmCreator::fwkType() const { return ospfMaxLsaSmCreatorTypeInfo(); }

Zel::TypeInfo const* ospfMaxLsaSmTypeInfo() {
  static Zel::TypeInfo const* info = [] {
    auto* ti = internalType("Korvel::OspfMaxLsaSm");
    ti->attrs.push_back(
        Zel::scalarAttr<OspfMaxLsaSm>("instance", 1, "U32", [](OspfMaxLsaSm const& m) { return m.instance(); }));
    ti->attrs.push_back(
        Zel::scalarAttr<OspfMaxLsaSm>("initialized", 6, "Bool", [](OspfMaxLsaSm const& m) { return m.initialized(); }));
    return ti;
  }();
  return info;
}

Zel::TypeInfo const* OspfMaxLsaSm::fwkType() const { return ospfMaxLsaSmTypeInfo(); }

Zel::TypeInfo const* ospfClearSmTypeInfo() {
  static Zel::TypeInfo const* info = [] {
    auto* ti = internalType("Korvel::OspfClearSm");
    // Shows which nodes the object itself holds, which is separate from the root's
    // clearRequestNode and clearResponseNode attributes. There is no setter, so they cannot be
    // exchanged through this description.
    ti->attrs.push_back(Zel::refAttr<OspfClearSm>("requestNode", 2, "Routing::Ospf::ClearRequestNode",
                                                  [](OspfClearSm const& c) { return c.requestNode(); }));
    ti->attrs.push_back(Zel::refAttr<OspfClearSm>("responseNode", 3, "Routing::Ospf::ClearResponseNode",
                                                  [](OspfClearSm const& c) { return c.responseNode(); }));
    ti->attrs.push_back(
        Zel::scalarAttr<OspfClearSm>("dgetRequestId", 5, "U16", [](OspfClearSm const& c) { return c.dgetRequestId(); }));
    return ti;
  }();
  return info;
}

Zel::TypeInfo const* OspfClearSm::fwkType() const { return ospfClearSmTypeInfo(); }

}  // namespace Korvel
