// The VRF an instance was filed under. An instance runs in that VRF, for
// the configuration state machine and the max-LSA tracker alike, until it is
// filed again: its configuration's vrfName can be edited in place without a
// notification. One filing is one record, shared by every reactor that runs
// the instance under it. The records of one root's state machines are kept
// in one book, which the root owns and hands to both: the record of an
// instance's current filing is found there from its configuration, and it
// outlives the rebuild of either state machine while the other still holds
// it.
#pragma once
#include <unordered_map>
#include "l3/VrfName.h"
#include "types/Entities.h"

namespace Korvel {

class FiledVrf;

class Filings : public Zel::PtrInterface {
 public:
  typedef Zel::Ptr<Routing::Ospf::InstanceConfig const> InstanceConfigPtr;

  // The configuration state machine's filing: under the name the
  // configuration carries now. The current filing stays when it names that
  // VRF; otherwise a new one replaces it.
  Zel::Ptr<FiledVrf> fileIs(InstanceConfigPtr const& config);
  // The instance's current filing; without one, a filing under the name the
  // configuration carries now.
  Zel::Ptr<FiledVrf> filing(InstanceConfigPtr const& config);

 private:
  friend class FiledVrf;
  // A record leaves the book when its last holder lets go.
  std::unordered_map<Routing::Ospf::InstanceConfig const*, FiledVrf*> current_;
};

class FiledVrf : public Zel::PtrInterface {
 public:
  L3::VrfName const& vrf() const { return vrf_; }
  ~FiledVrf() override;

 private:
  friend class Filings;
  FiledVrf(Zel::Ptr<Filings> book, Filings::InstanceConfigPtr config, L3::VrfName vrf);
  Zel::Ptr<Filings> book_;
  Filings::InstanceConfigPtr config_;
  L3::VrfName vrf_;
};

// What a reactor that runs an instance keeps: the filing it runs it under,
// and the VRF that names (empty without one).
class FiledVrfHolder {
 public:
  L3::VrfName const& vrf() const {
    static L3::VrfName const none;
    return filed_ ? filed_->vrf() : none;
  }
  void filedIs(Zel::Ptr<FiledVrf> const& f) { filed_ = f; }

 private:
  Zel::Ptr<FiledVrf> filed_;
};

}  // namespace Korvel
