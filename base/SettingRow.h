// A setting that travels as one engine operation: one row of a reactor's
// settings table. Its values, one per tag, are read afresh on every send, so
// a handler may run any number of times; each goes with the engine's default
// for its tag.
#pragma once
#include <string>
#include <vector>
#include "base/Trace.h"
#include "rib/Vum.h"

namespace Korvel {

template <class Config>
struct SettingRow {
  enum Kind { U32Value, FlagValue };
  // What the entry trace adds to the handler's signature: nothing, " for "
  // and the reactor's key, or that and the row's first value as 1 or 0.
  enum Trace { Signature, ForKey, ForKeyAndValue };
  char const* handler;    // short handler name, as traces name the function
  char const* operation;  // engine operation name
  Kind kind;
  std::vector<U32> tags;
  std::vector<U32> defaults;  // engine default per tag; a flag's as 0 or 1
  std::vector<U32> (*values)(Config const&);
  Trace trace;
};

// The handler's entry trace; `reactor` is the signature up to the handler's
// name. Only a row that traces its value needs the configuration.
template <class Config>
void traceSetting(SettingRow<Config> const& row, char const* reactor, std::string const& key, Config const* config) {
  using Row = SettingRow<Config>;
  KORVEL_TRACE_AS(row.handler, 8, reactor << row.handler << "()" << (row.trace == Row::Signature ? "" : " for ")
                  << (row.trace == Row::Signature ? std::string() : key)
                  << (row.trace == Row::ForKeyAndValue && config ? (row.values(*config)[0] ? " 1" : " 0") : ""));
}

// Sets the row's values on the operation, then executes and commits it.
template <class Config>
void sendSetting(SettingRow<Config> const& row, Config const& config, Rib::VumOp::Ptr const& op) {
  std::vector<U32> values = row.values(config);
  for (size_t i = 0; i < row.tags.size(); ++i) {
    if (row.kind == SettingRow<Config>::FlagValue)
      op->doSetFlag(row.tags[i], values[i] != 0, row.defaults[i] != 0);
    else
      op->doSetU32(row.tags[i], values[i], row.defaults[i]);
  }
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// The same on a new operation of the row's name on the path.
template <class Config>
void sendSetting(SettingRow<Config> const& row, Config const& config, Rib::VumTagArray::Ptr const& path) {
  sendSetting(row, config, Rib::VumOp::VumOpIs(Zel::Name(row.operation), path));
}

}  // namespace Korvel
