#include "base/FiledVrf.h"

namespace Korvel {

FiledVrf::FiledVrf(Zel::Ptr<Filings> book, Filings::InstanceConfigPtr config, L3::VrfName vrf)
    : book_(std::move(book)), config_(std::move(config)), vrf_(std::move(vrf)) {
  book_->current_[config_.ptr()] = this;
}

FiledVrf::~FiledVrf() {
  auto it = book_->current_.find(config_.ptr());
  if (it != book_->current_.end() && it->second == this) book_->current_.erase(it);
}

Zel::Ptr<FiledVrf> Filings::filing(InstanceConfigPtr const& config) {
  auto it = current_.find(config.ptr());
  if (it != current_.end()) return it->second;
  return new FiledVrf(this, config, config->vrfName());
}

Zel::Ptr<FiledVrf> Filings::fileIs(InstanceConfigPtr const& config) {
  auto it = current_.find(config.ptr());
  if (it != current_.end() && it->second->vrf() == config->vrfName()) return it->second;
  return new FiledVrf(this, config, config->vrfName());
}

}  // namespace Korvel
