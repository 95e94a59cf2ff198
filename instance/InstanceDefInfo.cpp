// Default-information origination and the default-route aggregate.
#include "instance/InstanceConfig.h"
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;

namespace {

Brelt::IpGenPrefix defaultRoute() {
  Brelt::IpGenPrefix p;
  Brelt::IpGenPrefix::parse("0.0.0.0/0", p);
  return p;
}

// Origination wants the aggregate only when it originates: type 1, and
// either always or through a route map.
bool wantsAggregate(Routing::Ospf::InstanceConfig const& c) {
  // With origin 1, "always" off and no route map this is false; naming a route map makes it true.
  // With origin 2 it is false whatever the others say.
  return c.defInfoOrigin() == 1 && (c.defInfoOriginAlways() || !c.defInfoRouteMap().empty());
}

}  // namespace

void Instance::handleDefInfoOrigin() {
  KORVEL_TRACE(8, kZelSignature << "handleDefInfoOrigin()");
  auto cfg = instanceConfig();
  if (!cfg) return;
  auto op = Rib::VumOp::VumOpIs(Zel::Name("DefInfoOrigin"), vumPath());
  // A false result removes the aggregate, so switching origination off also cleans up after an
  // earlier setting.
  configureDefInfoAggr(wantsAggregate(*cfg));
  op->doSetU32(0x2d, cfg->defInfoOrigin(), 0);
  op->doSetFlag(0x2e, cfg->defInfoOriginAlways(), false);
  op->doSetU32(0x2f, cfg->defInfoMetric(), 1);
  op->doSetU32(0x30, cfg->defInfoMetricType(), 2);
  op->doSetString(0x31, cfg->defInfoRouteMap(), Zel::String8(""));
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Instance::configureDefInfoAggr(bool add) {
  KORVEL_TRACE(8, kZelSignature << "configureDefInfoAggr(bool)");
  auto cfg = instanceConfig();
  if (!cfg) return;
  Brelt::IpGenPrefix prefix = defaultRoute();
  Zel::String8 key(prefix.stringValue());

  auto instList = Rib::VumValueTagArray::VumValueTagArrayIs();
  instList->doPushU32(0, 1);
  auto inst = Rib::VumOp::VumOpIs(Zel::Name("Instance"), vumOspfAggrPath());
  inst->valueIs(instList);
  inst->doExecute();

  auto addressPath = vumOspfAggrPath();
  addressPath->doPushString(0x21d, key);
  // Copied before the second key is pushed, so addressPath stays at the address while entryPath
  // goes one level below it.
  auto entryPath = addressPath->copy();
  entryPath->doPushString(0x26a, key);
  auto address = Rib::VumOp::VumOpIs(Zel::Name("Address"), addressPath);
  auto entry = Rib::VumOp::VumOpIs(Zel::Name("Address"), entryPath);
  if (add) {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushPrefixLen(0, 2, prefix.v4Prefix());
    list->doPushFlag(6, true);
    list->doPushFlag(7, true);
    list->doPushFlag(8, true);
    list->doPushU32(4, 255);
    address->valueIs(list);
    address->doExecute();
    // The entry is deleted and then written anew, so nothing from an earlier route map lingers.
    entry->deletionIs(true);
    entry->doExecute();
    auto entryList = Rib::VumValueTagArray::VumValueTagArrayIs();
    entryList->doPushU32(0, 1);
    entry->valueIs(entryList);
    entry->doSetString(4, cfg->defInfoRouteMap(), Zel::String8(""));
    entryList->doPushU32(2, 0);
    entry->deletionIs(false);
    entry->doExecute();
  } else {
    // The entry lies beneath the address, so it is deleted first.
    entry->deletionIs(true);
    entry->doExecute();
    address->deletionIs(true);
    address->doExecute();
  }
  Rib::VumCommit::doCommit();
}

bool defInfoWantsAggregate(Routing::Ospf::InstanceConfig const& c) { return wantsAggregate(c); }


}  // namespace Korvel
