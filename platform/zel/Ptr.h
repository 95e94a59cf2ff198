// Counted references. The sign bit of the count is the retire mark that
// reactors carry while they are being torn down.
#pragma once
#include <cstdint>
#include <cstddef>
#include <utility>

namespace Zel {

struct TypeInfo;

class PtrInterface {
 public:
  PtrInterface() = default;
  PtrInterface(PtrInterface const&) : ref_(0) {}
  PtrInterface& operator=(PtrInterface const&) { return *this; }
  virtual ~PtrInterface() = default;

  void newRef() const { ++ref_; }
  void delRef() const {
    if (--ref_ == 0 || ref_ == kMark) {
      // The hook may take and drop references of its own; the object stays
      // alive until it returns and is freed once.
      ++ref_;
      const_cast<PtrInterface*>(this)->zeroReferencesIs(true);
      delete this;
    }
  }
  uint32_t references() const { return ref_ & ~kMark; }
  bool zelMarkedForDeletion() const { return (ref_ & kMark) != 0; }
  void zelMarkedForDeletionIs(bool mark) const {
    if (mark) ref_ |= kMark; else ref_ &= ~kMark;
  }
  // Hook for the last reference going; entities pass it on to their notifiees.
  virtual void zeroReferencesIs(bool) {}
  // Type reflection for the agent; null for objects the host cannot inspect.
  virtual TypeInfo const* fwkType() const { return nullptr; }

 private:
  static constexpr uint32_t kMark = 0x80000000u;
  mutable uint32_t ref_ = 0;
};

// Counts change atomically only where the host asks for it; the agent's
// activity loop is single-threaded, so the flag is only recorded.
struct VFPtrInterface { static bool enableThreadSafePointers; };

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) { if (p_) p_->newRef(); }
  Ptr(Ptr const& o) : p_(o.p_) { if (p_) p_->newRef(); }
  Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  Ptr(Ptr<U> const& o) : p_(o.ptr()) { if (p_) p_->newRef(); }
  ~Ptr() { if (p_) p_->delRef(); }
  Ptr& operator=(Ptr const& o) { Ptr t(o); std::swap(p_, t.p_); return *this; }
  Ptr& operator=(Ptr&& o) noexcept { Ptr t(std::move(o)); std::swap(p_, t.p_); return *this; }
  Ptr& operator=(std::nullptr_t) { Ptr t; std::swap(p_, t.p_); return *this; }

  T* ptr() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator!() const { return p_ == nullptr; }
  template <class U> bool operator==(Ptr<U> const& o) const { return p_ == o.ptr(); }
  template <class U> bool operator!=(Ptr<U> const& o) const { return p_ != o.ptr(); }
  bool operator==(std::nullptr_t) const { return p_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return p_ != nullptr; }
  bool operator==(T const* o) const { return p_ == o; }
  bool operator!=(T const* o) const { return p_ != o; }
  bool operator<(Ptr const& o) const { return p_ < o.p_; }

 private:
  T* p_ = nullptr;
};

template <class T, class U>
Ptr<T> ptrCast(Ptr<U> const& p) { return Ptr<T>(dynamic_cast<T*>(p.ptr())); }
template <class T, class U>
Ptr<T> constCast(Ptr<U> const& p) { return Ptr<T>(const_cast<T*>(static_cast<T const*>(p.ptr()))); }

}  // namespace Zel
