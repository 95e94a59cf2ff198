#include "base/FiledVrf.h"
#include <algorithm>
#include <unordered_map>

namespace Korvel {

namespace {
// The current filing of each instance configuration, and who follows the
// filings. A filing leaves the index when its last holder lets go.
struct Filings {
  std::unordered_map<Routing::Ospf::InstanceConfig const*, FiledVrf*> current;
  std::vector<FiledVrf::Follower*> followers;
  ~Filings();
};
// The index goes with the library's other statics at unload, in an order
// against the root it cannot choose: what is released after it finds it gone.
bool filingsGone = false;
Filings::~Filings() { filingsGone = true; }
Filings* filingsLeft() {
  if (filingsGone) return nullptr;
  static Filings f;
  return &f;
}
}  // namespace

FiledVrf::FiledVrf(InstanceConfigPtr config, L3::VrfName vrf) : config_(std::move(config)), vrf_(std::move(vrf)) {
  if (Filings* f = filingsLeft()) f->current[config_.ptr()] = this;
}

FiledVrf::~FiledVrf() {
  Filings* f = filingsLeft();
  if (!f) return;
  auto it = f->current.find(config_.ptr());
  if (it != f->current.end() && it->second == this) f->current.erase(it);
}

namespace {
FiledVrf* currentFiling(Routing::Ospf::InstanceConfig const* config) {
  Filings* f = filingsLeft();
  if (!f) return nullptr;
  auto it = f->current.find(config);
  return it == f->current.end() ? nullptr : it->second;
}
}  // namespace

Zel::Ptr<FiledVrf> FiledVrf::filing(InstanceConfigPtr const& config) {
  if (FiledVrf* current = currentFiling(config.ptr())) return current;
  return new FiledVrf(config, config->vrfName());
}

Zel::Ptr<FiledVrf> FiledVrf::fileIs(InstanceConfigPtr const& config) {
  FiledVrf* current = currentFiling(config.ptr());
  if (current && current->vrf() == config->vrfName()) return current;
  Zel::Ptr<FiledVrf> made = new FiledVrf(config, config->vrfName());
  if (current) {
    // A follower may come or go while it is told.
    auto& followers = filingsLeft()->followers;
    for (size_t i = 0; i < followers.size(); ++i) followers[i]->onRefiled(config);
  }
  return made;
}

void FiledVrf::followerIs(Follower* follower) {
  Filings* f = filingsLeft();
  if (!f) return;
  if (std::find(f->followers.begin(), f->followers.end(), follower) == f->followers.end())
    f->followers.push_back(follower);
}

void FiledVrf::followerDel(Follower* follower) {
  Filings* f = filingsLeft();
  if (!f) return;
  f->followers.erase(std::remove(f->followers.begin(), f->followers.end(), follower), f->followers.end());
}

}  // namespace Korvel
