// Keyed collections. Lookups of an absent key give an empty value; walks
// run in key order and go on correctly while members are removed, because
// the cursor finds its successor by key rather than by node.
#pragma once
#include <map>
#include <vector>

namespace Zel {

template <class K, class V>
class HashMap {
 public:
  class IteratorConst {
   public:
    IteratorConst(HashMap const* m, typename std::map<K, V>::const_iterator it)
        : m_(m), valid_(it != m->map_.end()) {
      if (valid_) { key_ = it->first; value_ = it->second; }
    }
    explicit operator bool() const { return valid_; }
    K const& key() const { return key_; }
    V const& value() const { return value_; }
    V const& ptr() const { return value_; }
    V const& operator->() const { return value_; }
    IteratorConst& operator++() {
      auto it = m_->map_.upper_bound(key_);
      valid_ = it != m_->map_.end();
      if (valid_) { key_ = it->first; value_ = it->second; }
      return *this;
    }

   private:
    HashMap const* m_;
    bool valid_;
    K key_{};
    V value_{};
  };

  V operator[](K const& k) const { return at(k); }
  V at(K const& k) const {
    auto it = map_.find(k);
    return it == map_.end() ? V() : it->second;
  }
  bool contains(K const& k) const { return map_.count(k) != 0; }
  void insert(K const& k, V const& v) { map_[k] = v; }
  // Returns the removed value (empty when absent).
  V erase(K const& k) {
    auto it = map_.find(k);
    if (it == map_.end()) return V();
    V v = it->second;
    map_.erase(it);
    return v;
  }
  void clear() { map_.clear(); }
  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  IteratorConst iterator() const { return IteratorConst(this, map_.begin()); }
  std::vector<K> keys() const {
    std::vector<K> out;
    for (auto const& kv : map_) out.push_back(kv.first);
    return out;
  }
  std::map<K, V> const& stdMap() const { return map_; }

 private:
  std::map<K, V> map_;
};

}  // namespace Zel
