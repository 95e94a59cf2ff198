#include "base/FiledVrf.h"
#include <algorithm>
#include <unordered_map>

namespace Korvel {

namespace {
// The current filing of each instance configuration, and who follows the
// filings. A filing leaves the index when its last holder lets go; the index
// is never destroyed, so a filing released at process exit still finds it.
struct Filings {
  std::unordered_map<Routing::Ospf::InstanceConfig const*, FiledVrf*> current;
  std::vector<FiledVrf::Follower*> followers;
};
Filings& filings() {
  static Filings* const f = new Filings;
  return *f;
}
}  // namespace

FiledVrf::FiledVrf(InstanceConfigPtr config, L3::VrfName vrf) : config_(std::move(config)), vrf_(std::move(vrf)) {
  filings().current[config_.ptr()] = this;
}

FiledVrf::~FiledVrf() {
  auto& current = filings().current;
  auto it = current.find(config_.ptr());
  if (it != current.end() && it->second == this) current.erase(it);
}

Zel::Ptr<FiledVrf> FiledVrf::filing(InstanceConfigPtr const& config) {
  auto& current = filings().current;
  auto it = current.find(config.ptr());
  if (it != current.end()) return it->second;
  return new FiledVrf(config, config->vrfName());
}

Zel::Ptr<FiledVrf> FiledVrf::fileIs(InstanceConfigPtr const& config) {
  auto& current = filings().current;
  auto it = current.find(config.ptr());
  bool const refiled = it != current.end();
  if (refiled && it->second->vrf() == config->vrfName()) return it->second;
  Zel::Ptr<FiledVrf> made = new FiledVrf(config, config->vrfName());
  if (refiled) {
    // A follower may come or go while it is told.
    auto& followers = filings().followers;
    for (size_t i = 0; i < followers.size(); ++i) followers[i]->onRefiled(config);
  }
  return made;
}

void FiledVrf::followerIs(Follower* f) {
  auto& followers = filings().followers;
  if (std::find(followers.begin(), followers.end(), f) == followers.end()) followers.push_back(f);
}

void FiledVrf::followerDel(Follower* f) {
  auto& followers = filings().followers;
  followers.erase(std::remove(followers.begin(), followers.end(), f), followers.end());
}

}  // namespace Korvel
