// The VRF an instance was filed under. An instance runs in that VRF, for
// the configuration state machine and the max-LSA tracker alike, until it is
// filed again: its configuration's vrfName can be edited in place without a
// notification. One filing is one record, shared by every reactor that runs
// the instance under it; the record of an instance's current filing is found
// from its configuration, and it outlives the rebuild of either state
// machine while the other still holds it.
#pragma once
#include <vector>
#include "l3/VrfName.h"
#include "types/Entities.h"

namespace Korvel {

class FiledVrf : public Zel::PtrInterface {
 public:
  typedef Zel::Ptr<Routing::Ospf::InstanceConfig const> InstanceConfigPtr;

  // The configuration state machine's filing: under the name the
  // configuration carries now. The current filing stays when it names that
  // VRF; otherwise a new one replaces it and the followers are told.
  static Zel::Ptr<FiledVrf> fileIs(InstanceConfigPtr const& config);
  // The instance's current filing; without one, a filing under the name the
  // configuration carries now.
  static Zel::Ptr<FiledVrf> filing(InstanceConfigPtr const& config);

  L3::VrfName const& vrf() const { return vrf_; }
  ~FiledVrf() override;

  // Told when an instance is filed under another VRF than its current filing
  // named, once the new filing is current.
  class Follower {
   public:
    virtual void onRefiled(InstanceConfigPtr const& config) = 0;

   protected:
    ~Follower() = default;
  };
  static void followerIs(Follower* f);
  static void followerDel(Follower* f);

 private:
  FiledVrf(InstanceConfigPtr config, L3::VrfName vrf);
  InstanceConfigPtr config_;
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
