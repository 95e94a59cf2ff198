// Redistribution of route protocols and the summary addresses that
// aggregate them, with their internal route maps.
#include "instance/InstanceConfig.h"
#include "rib/RouteMap.h"
#include "base/PathTags.h"
#include "base/Trace.h"

namespace Korvel {

using Instance = OspfConfigSm::ZelInstanceConfig;
using Routing::Rib::RouteProto;

namespace {

constexpr RouteProto kProtoMirrored = 10;  // followed by the same for kProtoMirror
constexpr RouteProto kProtoMirror = 20;
// Number under which the aggregates themselves are redistributed. Nobody configures it:
// redistributeOspfAggregate turns it on and off, and a summary gets an entry for it next to those
// of the configured protocols.
constexpr RouteProto kRouteProtoAggregate = 47;
constexpr U32 kMatchPermit = 1;
// Adding the internal map and setting its tag must use the same sequence, or the tag would land
// outside the permit clause.
constexpr U32 kInternalSequence = 10;

// Extends the array it is given in place and returns the same pointer, so a caller must pass a
// path that nothing else goes on using.
Rib::VumTagArray::Ptr extended(Rib::VumTagArray::Ptr p, U32 tag, U32 key) {
  p->doPushU32(tag, key);
  return p;
}

// The two operations that carry one protocol's redistribution, kept in step. Setting values or the
// deletion flag only prepares them; execute() sends both, and the commit is left to the caller.
struct RedistOps {
  Rib::VumOp::Ptr plain, nssa;
  void execute() const {
    plain->doExecute();
    nssa->doExecute();
  }
  // Protocol 20 following protocol 10: its number and 10's route map, no
  // option.
  void mirror(Zel::String8 const& routeMap) const {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushU32(2, kProtoMirror);
    list->doPushString(1, routeMap);
    plain->valueIs(list);
    nssa->valueIs(list);
  }
};

// Whether protocol 10's work is repeated for protocol 20.
bool mirrorsInto20(Routing::Ospf::InstanceConfig const& cfg, RouteProto proto) {
  // Does not ask whether protocol 10 is still configured. That way removing 10 also reaches the
  // copy made for 20: with neither entry left this is true for 10, and both get deleted. For 20
  // itself it is false.
  return proto == kProtoMirrored && !cfg.redistributeConfigHas(kProtoMirror);
}

// Asks for the path twice because extended() changes what it receives; each operation needs its
// own ending.
RedistOps redistOps(Instance const& r, RouteProto proto) {
  return {Rib::VumOp::VumOpIs(Zel::Name("Redistribute"), extended(r.vumPath(), pathTagRedistribute, proto)),
          Rib::VumOp::VumOpIs(Zel::Name("RedistributeNssa"), extended(r.vumPath(), pathTagRedistributeNssa, proto))};
}

std::string prefixText(Brelt::Prefix const& p) { return p.stringValue(); }

Rib::VumTagArray::Ptr addressPath(Instance const& r, Brelt::Prefix const& prefix) {
  auto p = r.vumOspfAggrPath();
  p->doPushString(pathTagAggregateAddress, Zel::String8(prefixText(prefix)));
  return p;
}

// Executes without committing; the commit at the end of either branch of configOspfAggAddrForProto
// covers it.
void executeAggregationInstance(Instance const& r) {
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  list->doPushU32(0, 1);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Instance"), r.vumOspfAggrPath());
  op->valueIs(list);
  op->doExecute();
}

}  // namespace

// Callers push the address and entry elements straight onto the result.
Rib::VumTagArray::Ptr Instance::vumOspfAggrPath() const {
  KORVEL_TRACE(8, "Rib::VumTagArray::Ptr Korvel::OspfConfigSm::ZelInstanceConfig::vumOspfAggrPath() const " << vrf());
  auto p = vumVrePath(vrf());
  p->doPushPath(0x200);
  p->doPushU32(0x21c, 1);
  return p;
}

// Reads the configuration as it stands after the change and sends one of three things: the
// protocol's own entry, protocol 10's route map for a 20 that lost its entry, or a deletion. With
// 10 using map A and 20 using map B, removing 20 deletes B's values and sends 20 again with A.
void Instance::handleRedistributeConfig(RouteProto const& proto) {
  KORVEL_TRACE(8, kZelSignature << "handleRedistributeConfig(Routing::Rib::RouteProto)"
                      << " for instance " << instance() << " proto " << proto);
  auto cfg = instanceConfig();
  if (!cfg) return;
  RedistOps ops = redistOps(*this, proto);
  bool present = cfg->redistributeConfigHas(proto);
  // Protocol 20 follows protocol 10 only while it has no entry of its own.
  bool mirrored = mirrorsInto20(*cfg, proto);
  bool fallsBack = proto == kProtoMirror && !present && cfg->redistributeConfigHas(kProtoMirrored);
  if (present) {
    auto entry = cfg->redistributeConfig(proto);
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushU32(2, proto);
    list->doPushString(1, entry.routeMap);
    // Option 4 travels as a reset of tag 3, not as a number, which also clears a number sent
    // earlier.
    if (entry.option == 4) list->doPushReset(3); else list->doPushU32(3, entry.option);
    ops.plain->valueIs(list);
    ops.nssa->valueIs(list);
    if (mirrored) {
      // Protocol 10's pair has to go out now, because ops is about to be replaced by the pair for
      // 20. The shared execute() further down sends only whichever pair ops holds last.
      ops.execute();
      ops = redistOps(*this, kProtoMirror);
      ops.mirror(entry.routeMap);
    }
  } else if (fallsBack) {
    // Its own entry gone, protocol 20 follows protocol 10 again; the
    // deletion first drops what the own entry set beyond the mirror's values.
    ops.plain->deletionIs(true);
    ops.nssa->deletionIs(true);
    ops.execute();
    // The same operations are used again, so the deletion flag must be cleared before they can
    // carry values.
    ops.plain->deletionIs(false);
    ops.nssa->deletionIs(false);
    ops.mirror(cfg->redistributeConfig(kProtoMirrored).routeMap);
  } else {
    ops.plain->deletionIs(true);
    ops.nssa->deletionIs(true);
    if (mirrored) {
      ops.execute();
      ops = redistOps(*this, kProtoMirror);
      ops.plain->deletionIs(true);
      ops.nssa->deletionIs(true);
    }
  }
  ops.execute();
  Rib::VumCommit::doCommit();
  // A protocol 20 that falls back to mirroring is still redistributed, so its summary entries are
  // rewritten, not deleted.
  reconfigSummAddrForProto(proto, !present && !fallsBack);
  // The aggregates stay redistributed while at least one entry remains; removing the last one
  // withdraws them.
  redistributeOspfAggregate(cfg->redistributeConfigCount() != 0);
}

void Instance::handleRedistributeConfig() {
  KORVEL_TRACE(8, kZelSignature << "handleRedistributeConfig()");
  auto cfg = instanceConfig();
  if (!cfg) return;
  // Visits configured protocols only. A removed one is withdrawn solely by the overload that takes
  // its number.
  for (auto it = cfg->redistributeConfigIteratorConst(); it; ++it) handleRedistributeConfig(it.key());
}

void Instance::redistributeOspfAggregate(bool enable) {
  KORVEL_TRACE(8, kZelSignature << "redistributeOspfAggregate(bool) for "
                      << instance() << " enable " << (enable ? 1 : 0));
  RedistOps ops = redistOps(*this, kRouteProtoAggregate);
  if (enable) {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushU32(2, kRouteProtoAggregate);
    ops.plain->valueIs(list);
    ops.nssa->valueIs(list);
  } else {
    ops.plain->deletionIs(true);
    ops.nssa->deletionIs(true);
  }
  ops.execute();
  Rib::VumCommit::doCommit();
}

// Walks the summaries for one protocol; configOspfAggAddrForRedistProtos walks the protocols for
// one summary. Both must apply the same mirror rule, or entries for 20 would be left over or
// lacking.
void Instance::reconfigSummAddrForProto(RouteProto proto, bool del) {
  KORVEL_TRACE(8, kZelSignature << "reconfigSummAddrForProto(Routing::Rib::RouteProto, bool)"
                      << " for instance " << instance() << " proto " << proto << " delete " << (del ? 1 : 0));
  auto cfg = instanceConfig();
  if (!cfg) return;
  for (auto it = cfg->summaryAddrConfigIteratorConst(); it; ++it) {
    configOspfAggAddrForProto(it.key(), proto, del);
    if (mirrorsInto20(*cfg, proto)) configOspfAggAddrForProto(it.key(), kProtoMirror, del);
  }
}

void Instance::configOspfAggAddrForRedistProtos(Brelt::Prefix const& prefix, bool del) {
  KORVEL_TRACE(8, kZelSignature << "configOspfAggAddrForRedistProtos(const Brelt::Prefix&, bool)"
                      << " for instance " << instance() << " prefix " << prefix << " delete " << (del ? 1 : 0));
  auto cfg = instanceConfig();
  if (!cfg) return;
  // With 10 and 30 configured and no entry for 20, the summary gets entries for 10, 20, 30 and 47.
  for (auto it = cfg->redistributeConfigIteratorConst(); it; ++it) {
    configOspfAggAddrForProto(prefix, it.key(), del);
    if (mirrorsInto20(*cfg, it.key())) configOspfAggAddrForProto(prefix, kProtoMirror, del);
  }
  configOspfAggAddrForProto(prefix, kRouteProtoAggregate, del);
}

// Writes or deletes one summary's entry for one protocol. The address object is shared by the
// summary's protocols and is rewritten on each call; the entry below it belongs to this protocol
// alone.
void Instance::configOspfAggAddrForProto(Brelt::Prefix const& prefix, RouteProto proto, bool del) {
  KORVEL_TRACE(8, kZelSignature << "configOspfAggAddrForProto(const Brelt::Prefix&, "
                  "Routing::Rib::RouteProto, bool)"
                      << " for instance " << instance() << " prefix " << prefix << " proto " << proto << " delete "
                      << (del ? 1 : 0));
  auto cfg = instanceConfig();
  if (!cfg) return;
  Routing::Ospf::SummaryAddress summary = cfg->summaryAddrConfig(prefix);
  executeAggregationInstance(*this);
  std::string key = prefixText(prefix) + "/" + std::to_string(proto);
  KORVEL_TRACE(8, kZelSignature << "configOspfAggAddrForProto(const Brelt::Prefix&, "
                  "Routing::Rib::RouteProto, bool) AGGRGEN ENTRY key "
                      << key);
  auto entryPath = addressPath(*this, prefix);
  entryPath->doPushString(pathTagAggregateEntry, Zel::String8(key));
  auto entry = Rib::VumOp::VumOpIs(Zel::Name("Address"), entryPath);
  // Only this protocol's entry goes. The address stays, since other protocols may still have
  // entries under it; deleteOspfAggAddr removes it.
  if (del) {
    entry->deletionIs(true);
    entry->doExecute();
    Rib::VumCommit::doCommit();
    return;
  }
  auto addrList = Rib::VumValueTagArray::VumValueTagArrayIs();
  addrList->doPushPrefixLen(0, 2, prefix);
  addrList->doPushFlag(6, true);
  addrList->doPushFlag(10, true);
  addrList->doPushFlag(9, true);
  if (summary.flag) {
    addrList->doPushFlag(7, true);
    addrList->doPushFlag(8, true);
  } else {
    // Reset explicitly, so that a summary whose flag was switched off does not keep the earlier
    // values.
    addrList->doPushReset(7);
    addrList->doPushReset(8);
  }
  // This copy of the preference is why handleAsePref runs the summaries again.
  addrList->doPushU32(4, cfg->asePref());
  auto address = Rib::VumOp::VumOpIs(Zel::Name("Address"), addressPath(*this, prefix));
  address->valueIs(addrList);
  address->doExecute();

  // The entry is deleted first so that it carries exactly the new values.
  entry->deletionIs(true);
  entry->doExecute();
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  entry->valueIs(list);
  list->doPushU32(0, proto);
  list->doPushU32(2, proto);
  // A configured route map wins over a tag: with both set, the tag is not sent. With tag 100 and
  // no map, the entry names the internal map and 100 is written into it. Tag 0 counts as no tag,
  // and with no map either, tag 5 is reset.
  if (!summary.routeMap.empty()) {
    list->doPushString(5, summary.routeMap);
  } else if (summary.tag != 0) {
    list->doPushString(5, getSummAddrIntRmName(prefix));
    internalRouteMapSetTag(prefix, summary.tag);
  } else {
    list->doPushReset(5);
  }
  entry->deletionIs(false);
  entry->doExecute();
  Rib::VumCommit::doCommit();
}

// Whether the prefix is still configured decides between writing and removing. Removal goes from
// the inside out: protocol entries, then their address, then the internal map those entries may
// name.
void Instance::handleSummaryAddrConfig(Brelt::Prefix const& prefix) {
  KORVEL_TRACE(8, kZelSignature << "handleSummaryAddrConfig(const Brelt::Prefix&)"
                      << " for instance " << instance() << " prefix " << prefix);
  auto cfg = instanceConfig();
  if (!cfg) return;
  if (cfg->summaryAddrConfigHas(prefix)) {
    configOspfAggAddrForRedistProtos(prefix, false);
    // Added for each configured summary, even one with a route map of its own or without a tag, so
    // delSummAddrInternalRm can run on removal without checking.
    addSummAddrInternalRm(prefix);
  } else {
    configOspfAggAddrForRedistProtos(prefix, true);
    deleteOspfAggAddr(prefix);
    delSummAddrInternalRm(prefix);
    // The address entry's deletion is only executed above; commit it here so
    // that removing a summary does not wait for an unrelated handler.
    Rib::VumCommit::doCommit();
  }
}

void Instance::handleSummaryAddrConfig() {
  KORVEL_TRACE(8, kZelSignature << "handleSummaryAddrConfig()");
  auto cfg = instanceConfig();
  if (!cfg) return;
  // Reaches only summaries that still exist; a removed prefix needs the overload above.
  for (auto it = cfg->summaryAddrConfigIteratorConst(); it; ++it) handleSummaryAddrConfig(it.key());
}

// Does not commit; the caller does so after the internal map is gone.
void Instance::deleteOspfAggAddr(Brelt::Prefix const& prefix) {
  KORVEL_TRACE(8, kZelSignature << "deleteOspfAggAddr(const Brelt::Prefix&)"
                      << " for instance " << instance() << " prefix " << prefix);
  auto op = Rib::VumOp::VumOpIs(Zel::Name("Address"), addressPath(*this, prefix));
  op->deletionIs(true);
  op->doExecute();
}

// Adding, tagging, deleting and the entry's reference find the same map only through this name, so
// its form must change for all of them at once. It holds no VRF; the VRF is given to the factory
// instead.
Zel::String8 Instance::getSummAddrIntRmName(Brelt::Prefix const& prefix) const {
  return Zel::String8("__OspfInternal__" + prefixText(prefix));
}

void Instance::addSummAddrInternalRm(Brelt::Prefix const& prefix) {
  KORVEL_TRACE(8, kZelSignature << "addSummAddrInternalRm(const Brelt::Prefix&)"
                      << " for instance " << instance() << " prefix " << prefix << " add internal routemap");
  auto rm = RibRouteMap::vumFactory(vrf());
  rm->doAddMapSequence(getSummAddrIntRmName(prefix), kMatchPermit, kInternalSequence);
  rm->doCommit();
}

void Instance::internalRouteMapSetTag(Brelt::Prefix const& prefix, U32 tag) {
  KORVEL_TRACE(8, kZelSignature << "internalRouteMapSetTag(const Brelt::Prefix&, U32)"
                      << " for instance " << instance() << " prefix " << prefix << " set tag " << tag);
  auto rm = RibRouteMap::vumFactory(vrf());
  rm->doSetIntValue(getSummAddrIntRmName(prefix), kInternalSequence, 3, tag);
  rm->doCommit();
}

// Drops the map as a whole, together with any tag set in it.
void Instance::delSummAddrInternalRm(Brelt::Prefix const& prefix) {
  KORVEL_TRACE(8, kZelSignature << "delSummAddrInternalRm(const Brelt::Prefix&)"
                      << " for instance " << instance() << " prefix " << prefix << " delete internal routemap");
  auto rm = RibRouteMap::vumFactory(vrf());
  rm->doDeleteRouteMap(getSummAddrIntRmName(prefix));
  rm->doCommit();
}


}  // namespace Korvel
