// The engine's management interface: tagged paths, value lists, operations
// and commits. Everything executed is recorded by the engine (Engine.h).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "brelt/Brelt.h"
#include "zel/Name.h"
#include "zel/Ptr.h"

// The engine's plain form of a value list: a count, then per entry a tag, a
// word that gives the kind of the value, and a pointer to the value. The
// pointer field is pointer-sized so that the form works on 64-bit builds.
struct vum_value_tag_t {
  U32 tag;
  U32 reserved;
  void* value;
};
// Kinds of a plain entry's value, in its `reserved` word: a 32-bit word, or a
// NUL-terminated string. A reader must not take a value of one kind for
// another: a short string read as a word is read past its end.
enum : U32 { vumValueKindWord = 0, vumValueKindString = 1 };
struct vum_value_tag_array_t {
  U32 count;
  vum_value_tag_t entries[1];  // count entries follow
};
std::ostream& operator<<(std::ostream& os, vum_value_tag_array_t const& a);
std::string vumValueTagArrayText(vum_value_tag_array_t const* a);

namespace Rib {

struct VumPathElem {
  enum Kind { Bare, U32Key, IpKey, PrefixKey, StringKey } kind = Bare;
  U32 tag = 0;
  U32 u32 = 0;
  Brelt::IpAddr ip;
  Brelt::Prefix prefix;
  std::string str;
  // The hash of the path up to and with this element, set as the element
  // is pushed: a path's hash is then its last element's, whatever its
  // length. Not part of the element's value.
  size_t pathHash = 0;
  std::string text() const;
  // Equal when their texts are; the order is by kind, tag, then key. Only
  // the key field of the element's kind counts: the others are unset.
  int compare(VumPathElem const& o) const {
    if (kind != o.kind) return kind < o.kind ? -1 : 1;
    if (tag != o.tag) return tag < o.tag ? -1 : 1;
    switch (kind) {
      case Bare: return 0;
      case U32Key: return u32 == o.u32 ? 0 : u32 < o.u32 ? -1 : 1;
      case IpKey: return ip == o.ip ? 0 : ip < o.ip ? -1 : 1;
      case PrefixKey: return prefix == o.prefix ? 0 : prefix < o.prefix ? -1 : 1;
      case StringKey: return str.compare(o.str);
    }
    return 0;
  }
  bool operator==(VumPathElem const& o) const { return compare(o) == 0; }
  bool operator!=(VumPathElem const& o) const { return !(*this == o); }
  bool operator<(VumPathElem const& o) const { return compare(o) < 0; }
  size_t hash() const {
    size_t h = (size_t(kind) << 32) ^ tag;
    switch (kind) {
      case Bare: break;
      case U32Key: h ^= size_t(u32) * 0x9e3779b97f4a7c15ull; break;
      case IpKey: h ^= size_t(ip.value()) * 0x9e3779b97f4a7c15ull; break;
      case PrefixKey: h ^= (size_t(prefix.address().value()) << 6 ^ prefix.len()) * 0x9e3779b97f4a7c15ull; break;
      case StringKey: h ^= std::hash<std::string>()(str); break;
    }
    return h;
  }
};

// A path as the engine prints it: "[" elements separated by blanks "]".
std::string pathText(std::vector<VumPathElem> const& path);

class VumTagArray : public Zel::PtrInterface {
 public:
  typedef Zel::Ptr<VumTagArray> Ptr;
  static Zel::Ptr<VumTagArray> VumTagArrayIs() { return new VumTagArray(); }
  void doPushPath(U32 tag);
  void doPushU32(U32 tag, U32 key);
  void doPushIpAddr(U32 tag, Brelt::IpAddr key);
  void doPushPrefix(U32 tag, Brelt::Prefix key);
  void doPushString(U32 tag, Zel::String8 const& key);
  // A path only grows: the engine keeps an executed operation's path by
  // reference and its length then.
  std::vector<VumPathElem> const& elements() const { return elems_; }
  Zel::Ptr<VumTagArray> copy() const;
  std::string text() const;

 private:
  VumTagArray() { elems_.reserve(4); }
  VumPathElem& pushed(VumPathElem::Kind kind, U32 tag);
  void hashed();
  std::vector<VumPathElem> elems_;
  // The engine's note of the object it last found for this path at
  // `engineSize` elements, good while its state has lost nothing since
  // `engineEpoch`: a reactor keeps its paths, so its operations find their
  // object without a lookup.
  friend class Engine;
  mutable void* engineObject_ = nullptr;
  mutable size_t engineSize_ = 0;
  mutable U64 engineEpoch_ = 0;
};

struct VumValue {
  enum Kind { U32V, FlagV, StringV, IpV, PrefixV, PrefixLenV, PrefixMaskV, ScalarV, ResetV } kind;
  U32 tag = 0;
  U32 tag2 = 0;  // second tag of the prefix forms
  U32 u32 = 0;
  std::string str;
  Brelt::IpAddr ip;
  Brelt::Prefix prefix;
  std::vector<U32> words;
  std::string text(bool maskStrings = false) const;
};

class VumValueTagArray : public Zel::PtrInterface {
 public:
  typedef Zel::Ptr<VumValueTagArray> Ptr;
  static Zel::Ptr<VumValueTagArray> VumValueTagArrayIs() { return new VumValueTagArray(); }
  void doPushU32(U32 tag, U32 v);
  void doPushFlag(U32 tag, bool v);
  void doPushString(U32 tag, Zel::String8 const& v);
  void doPushIpAddr(U32 tag, Brelt::IpAddr v);
  void doPushPrefix(U32 tag1, U32 tag2, Brelt::Prefix p);
  void doPushPrefixLen(U32 tag1, U32 tag2, Brelt::Prefix p);
  void doPushPrefixMask(U32 tag1, U32 tag2, Brelt::Prefix p);
  void doPushScalar(U32 tag, U32 n, U32 const* words);
  void doPushReset(U32 tag);
  std::vector<VumValue> const& values() const { return values_; }
  // The plain form, rebuilt on demand; valid until the next push.
  vum_value_tag_array_t* plain();

 private:
  std::vector<VumValue> values_;
  std::vector<unsigned char> plainBuf_;
  std::vector<std::unique_ptr<std::string>> plainStrings_;
  std::vector<U32> plainWords_;
};

struct VumValueTagArrayAccessor {
  static vum_value_tag_array_t* get(Zel::Ptr<VumValueTagArray> const& list) {
    return list ? list->plain() : nullptr;
  }
};

struct VumSet {
  VumValue value;
  VumValue dflt;
};

// A list that holds its first N entries in place and moves to the heap
// only past them: an operation sets one value or two, and a list of its
// own for them would be one allocation per operation.
template <class T, size_t N>
class InlineList {
 public:
  T* begin() { return heap_.empty() ? inline_ : heap_.data(); }
  T* end() { return begin() + size_; }
  T const* begin() const { return heap_.empty() ? inline_ : heap_.data(); }
  T const* end() const { return begin() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& back() { return begin()[size_ - 1]; }
  T& emplace_back() {
    if (heap_.empty() && size_ < N) return inline_[size_++];
    if (heap_.empty()) {
      heap_.reserve(2 * N);
      for (auto& x : inline_) heap_.push_back(std::move(x));
    }
    heap_.emplace_back();
    ++size_;
    return heap_.back();
  }

 private:
  T inline_[N];
  std::vector<T> heap_;
  size_t size_ = 0;
};

class VumOp : public Zel::PtrInterface {
 public:
  typedef Zel::Ptr<VumOp> Ptr;
  static Zel::Ptr<VumOp> VumOpIs(Zel::Name const& name, Zel::Ptr<VumTagArray> const& path) {
    return new VumOp(name, path);
  }
  static Zel::Ptr<VumOp> VumOpIs(Zel::Name&& name, Zel::Ptr<VumTagArray> const& path) {
    return new VumOp(std::move(name), path);
  }
  void doSetU32(U32 tag, U32 v, U32 dflt);
  void doSetFlag(U32 tag, bool v, bool dflt);
  void doSetString(U32 tag, Zel::String8 const& v, Zel::String8 const& dflt);
  void doSetIpAddr(U32 tag, Brelt::IpAddr v, Brelt::IpAddr dflt);
  void valueIs(Zel::Ptr<VumValueTagArray> const& list) { list_ = list; }
  void deletionIs(bool d) { deletion_ = d; }
  bool deletion() const { return deletion_; }
  void doExecute();
  void doCommit();

  Zel::Name const& name() const { return name_; }
  Zel::Ptr<VumTagArray> const& path() const { return path_; }
  Zel::Ptr<VumValueTagArray> const& value() const { return list_; }
  InlineList<VumSet, 2> const& sets() const { return sets_; }

 private:
  VumOp(Zel::Name name, Zel::Ptr<VumTagArray> path) : name_(std::move(name)), path_(std::move(path)) {}
  void setAdd(VumValue::Kind kind, U32 tag, VumSet*& out);
  Zel::Name name_;
  Zel::Ptr<VumTagArray> path_;
  Zel::Ptr<VumValueTagArray> list_;
  InlineList<VumSet, 2> sets_;
  bool deletion_ = false;
};

struct VumCommit {
  static void doCommit();
};

// Per-instance engine tracing tables.
struct TraceFacilityEntry {
  Zel::String8 name;
  U32 number;
};
struct PktTraceFacilityEntry {
  Zel::String8 name;
  U32 first;
  U32 second;
};
void tracingInstantiate(Zel::Ptr<VumTagArray> const& path, Zel::String8 const& name,
                        TraceFacilityEntry const* table, PktTraceFacilityEntry const* pktTable);
void tracingDelete(Zel::Ptr<VumTagArray> const& path, Zel::String8 const& name,
                   TraceFacilityEntry const* table, PktTraceFacilityEntry const* pktTable);

}  // namespace Rib


// Plain functions of the engine.
extern "C++" {
typedef int (*vum_dget_cb_t)(void* task, U16 handle, vum_value_tag_array_t* path,
                             vum_value_tag_array_t* values, int status, int last);
typedef int (*vum_dput_cb_t)(vum_value_tag_array_t* values);
extern void* fwk_task;
void* vum_dget(void* task, int kind, U16 handle, U32 id, vum_value_tag_array_t* request,
               vum_dget_cb_t cb, int a, int b);
int vum_dget_relay(int a, int kind, U16 handle, U32 id, vum_value_tag_array_t* request,
                   vum_dget_cb_t cb, char const* vrf);
int vum_dput_register_cb(U32 id, vum_dput_cb_t cb);
// Four pointer-sized words; the engine calls words 2 and 3.
struct EngineNotifieeRecord {
  void* word[4];
};
typedef void (*nospf_numlsa_cb_t)(u_int instance, U32 count);
typedef void (*nospf_rux_cb_t)(u_int instance, U32 mono, U32 grace, bool shutdown);
void nospf_register_notifiee(EngineNotifieeRecord* record);
U32 nospf_get_num_lsa(U32 instance);
}
