// The tags of the engine path elements the plug-in builds, each defined once
// and sorted by value within each group.
#pragma once
#include "zel/Name.h"

namespace Korvel {

enum : U32 {
  // The VRF prefix in front of every engine path of a VRF other than
  // "default".
  pathTagVrfPrefix = 0x1f00,
  pathTagVrfPrefixName1 = 0x1f01,
  pathTagVrfPrefixName2 = 0x1f02,
  pathTagVrfPrefixEnd = 0x1f04,

  // The OSPF tree, its instances and what hangs below an instance.
  pathTagOspf = 0x800,
  pathTagInstance = 0x801,
  pathTagArea = 0x803,
  pathTagAreaIntfDevice = 0x805,
  pathTagAreaMd5AuthKey = 0x807,
  pathTagAreaStub = 0x808,
  pathTagAreaSummaryFilter = 0x809,
  pathTagVirtualLink = 0x80a,
  pathTagAreaNetworkList = 0x80c,
  pathTagAreaNetwork = 0x80d,
  pathTagAreaNssaNetwork = 0x80e,
  pathTagTracing = 0x810,
  pathTagAreaSimpleAuthKey = 0x812,
  pathTagIntfDevice = 0x814,
  pathTagMd5AuthKey = 0x816,
  pathTagSimpleAuthKey = 0x817,
  pathTagRedistribute = 0x818,
  pathTagRedistributeNssa = 0x819,
  pathTagDistListIn = 0x81a,

  // Below a redistribution path.
  pathTagAggregateAddress = 0x21d,
  pathTagAggregateEntry = 0x26a,
};

}  // namespace Korvel
