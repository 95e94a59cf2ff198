// A configuration state machine with one built instance reactor, and a
// cursor into the engine journal so that a test sees only what one change
// sent.
#pragma once
#include <string>
#include <vector>
#include "ConfigSmWorld.h"

namespace korveltest {

inline Brelt::Prefix pfx(std::string const& text) {
  Brelt::Prefix p;
  Brelt::Prefix::parse(text, p);
  return p;
}

class InstanceJournalWorld : public ConfigSmWorld {
 protected:
  Zel::Ptr<Routing::Ospf::InstanceConfig> cfg;
  size_t mark = 0;

  // Builds the state machine around instance `id` of `vrf`; the journal of
  // the construction is skipped.
  Korvel::OspfConfigSm::ZelInstanceConfig* buildInstance(U32 id = 1, std::string const& vrf = "default") {
    cfg = instance(id, vrf);
    build();
    skip();
    return reactor();
  }
  // Back to an empty world, for the next case of a table.
  void fresh() {
    sm = nullptr;
    config->instanceConfigDelAll();
    Rib::Engine::instance().reset();
    mark = 0;
    traces.clear();
  }
  Korvel::OspfConfigSm::ZelInstanceConfig* reactor() const {
    auto r = sm->instanceConfigReactor(cfg->instance());
    return r ? r.ptr() : nullptr;
  }
  void skip() { mark = journal().size(); }
  // The journal lines since the last take() or skip().
  std::vector<std::string> take() {
    auto const& all = Rib::Engine::instance().lines();
    std::vector<std::string> out(all.begin() + long(std::min(mark, all.size())), all.end());
    mark = all.size();
    return out;
  }
  // Engine lines of redistribution and aggregation, for instance `id` of
  // `vrf`.
  static std::string instPath(U32 id, std::string const& vrf = "default") {
    return vrfPrefix(vrf) + "0x800 0x801=" + std::to_string(id);
  }
  static std::string redist(U32 id, U32 proto, std::string const& tail, std::string const& vrf = "default") {
    return "exec Redistribute [" + instPath(id, vrf) + " 0x818=" + std::to_string(proto) + "] " + tail;
  }
  static std::string redistNssa(U32 id, U32 proto, std::string const& tail, std::string const& vrf = "default") {
    return "exec RedistributeNssa [" + instPath(id, vrf) + " 0x819=" + std::to_string(proto) + "] " + tail;
  }
  static std::string aggrPath(std::string const& vrf = "default") { return vrfPrefix(vrf) + "0x200 0x21c=1"; }
  static std::string aggrInstance(std::string const& vrf = "default") {
    return "exec Instance [" + aggrPath(vrf) + "] list 0=1";
  }
  static std::string addrPath(std::string const& prefix, std::string const& vrf = "default") {
    return aggrPath(vrf) + " 0x21d=\"" + prefix + "\"";
  }
  // The address entry of a summary: flag and asePref as configured.
  static std::string address(std::string const& prefix, bool flag, unsigned asePref,
                             std::string const& vrf = "default") {
    return "exec Address [" + addrPath(prefix, vrf) + "] list 0+2=len(" + prefix + ") 6=true 10=true 9=true " +
           (flag ? "7=true 8=true" : "7=reset 8=reset") + " 4=" + std::to_string(asePref);
  }
  static std::string addressDel(std::string const& prefix, std::string const& vrf = "default") {
    return "exec Address [" + addrPath(prefix, vrf) + "] delete";
  }
  static std::string entryPath(std::string const& prefix, U32 proto, std::string const& vrf = "default") {
    return addrPath(prefix, vrf) + " 0x26a=\"" + prefix + "/" + std::to_string(proto) + "\"";
  }
  static std::string entryDel(std::string const& prefix, U32 proto, std::string const& vrf = "default") {
    return "exec Address [" + entryPath(prefix, proto, vrf) + "] delete";
  }
  // `five` is the route-map value: `5=reset` or `5="name"`.
  static std::string entryAdd(std::string const& prefix, U32 proto, std::string const& five,
                              std::string const& vrf = "default") {
    return "exec Address [" + entryPath(prefix, proto, vrf) + "] list 0=" + std::to_string(proto) + " 2=" +
           std::to_string(proto) + " " + five;
  }
  static std::string internalRm(std::string const& prefix) { return "__OspfInternal__" + prefix; }
  static std::string rmLine(std::string const& rest, std::string const& vrf = "default") {
    return "routemap " + vrf + " " + rest;
  }
  // The lines one per-protocol entry sends when pushed with a plain value 5.
  static std::vector<std::string> entryPush(std::string const& prefix, U32 proto, bool flag, unsigned asePref,
                                            std::string const& five, std::string const& vrf = "default") {
    return {aggrInstance(vrf), address(prefix, flag, asePref, vrf), entryDel(prefix, proto, vrf),
            entryAdd(prefix, proto, five, vrf), "commit"};
  }
  static std::vector<std::string> entryRemove(std::string const& prefix, U32 proto, std::string const& vrf = "default") {
    return {aggrInstance(vrf), entryDel(prefix, proto, vrf), "commit"};
  }
  static void append(std::vector<std::string>& to, std::vector<std::string> const& more) {
    to.insert(to.end(), more.begin(), more.end());
  }

  // The same, keeping only the lines that contain `part`.
  std::vector<std::string> take(std::string const& part) {
    std::vector<std::string> out;
    for (auto const& l : take())
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
};

}  // namespace korveltest
