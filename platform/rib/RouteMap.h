// Route maps of the routing agent, as the plug-in drives them.
#pragma once
#include <string>
#include "l3/VrfName.h"
#include "zel/Name.h"
#include "zel/Ptr.h"

namespace RibRouteMap {

class Vum : public Zel::PtrInterface {
 public:
  explicit Vum(L3::VrfName vrf) : vrf_(std::move(vrf)) {}
  void doAddMapSequence(Zel::String8 const& name, U32 permit, U32 seq);
  void doSetIntValue(Zel::String8 const& name, U32 seq, U32 attr, U32 value);
  void doDeleteRouteMap(Zel::String8 const& name);
  void doCommit();
  L3::VrfName const& vrf() const { return vrf_; }

 private:
  L3::VrfName vrf_;
};

Zel::Ptr<Vum> vumFactory(L3::VrfName const& vrf);

}  // namespace RibRouteMap
