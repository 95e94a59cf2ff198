/*
 * Collects tags with typed keys or values into paths, value lists and operations, and passes each
 * operation to the one Rib::Engine to execute or commit. A path element is stored first and then
 * hashed onto its predecessor, while a value list is flattened by plain() into the C layout. Route
 * map, tracing and plain calls leave their lines in the engine's journal; requests and callbacks
 * are handed to the engine, and no callback runs from here.
 */
#include "rib/Vum.h"
#include <cstdio>
#include <cstring>
#include <sstream>
#include "rib/Engine.h"
#include "rib/LineForms.h"
#include "rib/RouteMap.h"
#include "zel/Value.h"

namespace {
std::string hexTag(U32 tag) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", tag);
  return buf;
}
}  // namespace

// The reserved word of a plain entry says how the engine laid out the value;
// a kind this text does not know is named, not read.
std::string vumValueTagArrayText(vum_value_tag_array_t const* a) {
  if (!a) return "{}";
  std::string out = "{";
  for (U32 i = 0; i < a->count; ++i) {
    vum_value_tag_t const& e = a->entries[i];
    if (i) out += " ";
    out += std::to_string(e.tag) + "=";
    // Null is tested before the kind, since both known kinds read through the pointer.
    if (!e.value) out += "null";
    else if (e.reserved == vumValueKindString) out += Zel::quoted(static_cast<char const*>(e.value));
    else if (e.reserved == vumValueKindWord) out += std::to_string(*static_cast<U32 const*>(e.value));
    else out += "kind(" + std::to_string(e.reserved) + ")";
  }
  return out + "}";
}

std::ostream& operator<<(std::ostream& os, vum_value_tag_array_t const& a) {
  return os << vumValueTagArrayText(&a);
}

namespace Rib {

std::string VumPathElem::text() const {
  std::string t = hexTag(tag);
  switch (kind) {
    case Bare: return t;
    case U32Key: return t + "=" + std::to_string(u32);
    case IpKey: return t + "=" + ip.stringValue();
    case PrefixKey: return t + "=" + prefix.stringValue();
    case StringKey: return t + "=" + Zel::quoted(str);
  }
  return t;
}

// The caller fills in the key through the returned reference, which the next push may invalidate,
// and then calls hashed(): hashing earlier would leave the key out of pathHash.
VumPathElem& VumTagArray::pushed(VumPathElem::Kind kind, U32 tag) {
  VumPathElem& e = elems_.emplace_back();
  e.kind = kind;
  e.tag = tag;
  return e;
}
// Chains the last element's hash onto the pathHash before it, or onto 0 for the first. Element
// hashes 5 and 7 give 5, then 5 * 1000003 ^ 7 = 5000008, so a push costs one step whatever the
// path's length.
void VumTagArray::hashed() {
  size_t before = elems_.size() > 1 ? elems_[elems_.size() - 2].pathHash : 0;
  elems_.back().pathHash = before * 1000003u ^ elems_.back().hash();
}

void VumTagArray::doPushPath(U32 tag) { pushed(VumPathElem::Bare, tag); hashed(); }
void VumTagArray::doPushU32(U32 tag, U32 key) { pushed(VumPathElem::U32Key, tag).u32 = key; hashed(); }
void VumTagArray::doPushIpAddr(U32 tag, Brelt::IpAddr key) { pushed(VumPathElem::IpKey, tag).ip = key; hashed(); }
void VumTagArray::doPushPrefix(U32 tag, Brelt::Prefix key) { pushed(VumPathElem::PrefixKey, tag).prefix = key; hashed(); }
void VumTagArray::doPushString(U32 tag, Zel::String8 const& key) {
  pushed(VumPathElem::StringKey, tag).str = key.stringValue();
  hashed();
}

// The elements bring their pathHash along, so nothing is hashed again; the engine's note of a
// found object stays behind.
Zel::Ptr<VumTagArray> VumTagArray::copy() const {
  Zel::Ptr<VumTagArray> c = VumTagArrayIs();
  c->elems_ = elems_;
  return c;
}

std::string pathText(std::vector<VumPathElem> const& path) {
  std::string out = "[";
  for (size_t i = 0; i < path.size(); ++i) {
    if (i) out += ' ';
    out += path[i].text();
  }
  return out + "]";
}

std::string VumTagArray::text() const { return pathText(elems_); }

// With maskStrings a string prints as "***" whatever its length; the other kinds print unchanged.
// Prefix forms join both tags, so tags 5 and 6 start with 5+6=.
std::string VumValue::text(bool maskStrings) const {
  std::string t = std::to_string(tag);
  std::string two = t + "+" + std::to_string(tag2);
  switch (kind) {
    case U32V: return t + "=" + std::to_string(u32);
    case FlagV: return t + "=" + (u32 ? "true" : "false");
    case StringV: return t + "=" + (maskStrings ? std::string("\"***\"") : Zel::quoted(str));
    case IpV: return t + "=" + ip.stringValue();
    case PrefixV: return two + "=prefix(" + prefix.stringValue() + ")";
    case PrefixLenV: return two + "=len(" + prefix.stringValue() + ")";
    case PrefixMaskV:
      return two + "=mask(" + prefix.address().stringValue() + "/" + prefix.mask().stringValue() + ")";
    case ScalarV: {
      std::string w;
      for (size_t i = 0; i < words.size(); ++i) w += (i ? "," : "") + std::to_string(words[i]);
      return t + "=scalar(" + w + ")";
    }
    case ResetV: return t + "=reset";
  }
  return t;
}

// VumValue gives kind no default, so it must be set before the entry is read.
static VumValue mk(VumValue::Kind k, U32 tag) { VumValue v; v.kind = k; v.tag = tag; return v; }

void VumValueTagArray::doPushU32(U32 tag, U32 x) { auto v = mk(VumValue::U32V, tag); v.u32 = x; values_.push_back(std::move(v)); }
void VumValueTagArray::doPushFlag(U32 tag, bool x) { auto v = mk(VumValue::FlagV, tag); v.u32 = x; values_.push_back(std::move(v)); }
void VumValueTagArray::doPushString(U32 tag, Zel::String8 const& x) { auto v = mk(VumValue::StringV, tag); v.str = x.stringValue(); values_.push_back(std::move(v)); }
void VumValueTagArray::doPushIpAddr(U32 tag, Brelt::IpAddr x) { auto v = mk(VumValue::IpV, tag); v.ip = x; values_.push_back(std::move(v)); }
void VumValueTagArray::doPushPrefix(U32 t1, U32 t2, Brelt::Prefix p) { auto v = mk(VumValue::PrefixV, t1); v.tag2 = t2; v.prefix = p; values_.push_back(std::move(v)); }
void VumValueTagArray::doPushPrefixLen(U32 t1, U32 t2, Brelt::Prefix p) { auto v = mk(VumValue::PrefixLenV, t1); v.tag2 = t2; v.prefix = p; values_.push_back(std::move(v)); }
void VumValueTagArray::doPushPrefixMask(U32 t1, U32 t2, Brelt::Prefix p) { auto v = mk(VumValue::PrefixMaskV, t1); v.tag2 = t2; v.prefix = p; values_.push_back(std::move(v)); }
// A null words gives an empty scalar whatever n says; otherwise n words are copied, so the
// caller's array may go away afterwards.
void VumValueTagArray::doPushScalar(U32 tag, U32 n, U32 const* words) {
  auto v = mk(VumValue::ScalarV, tag);
  if (words) v.words.assign(words, words + n);
  values_.push_back(std::move(v));
}
void VumValueTagArray::doPushReset(U32 tag) { values_.push_back(mk(VumValue::ResetV, tag)); }

// The result points into buffers of this list: it ends with the list, and the next plain() call
// overwrites it.
vum_value_tag_array_t* VumValueTagArray::plain() {
  plainStrings_.clear();
  // Sized before any address is taken, because growing later would move the words away from the
  // entries' value pointers.
  plainWords_.assign(values_.size() * 2, 0);
  size_t n = values_.size();
  // The struct already holds one entry, so an empty list still gets a full header. The zero fill
  // leaves reserved at vumValueKindWord, which only strings change.
  plainBuf_.assign(sizeof(vum_value_tag_array_t) + n * sizeof(vum_value_tag_t), 0);
  auto* a = reinterpret_cast<vum_value_tag_array_t*>(plainBuf_.data());
  a->count = U32(n);
  for (size_t i = 0; i < n; ++i) {
    VumValue const& v = values_[i];
    vum_value_tag_t& e = a->entries[i];
    e.tag = v.tag;
    if (v.kind == VumValue::StringV) {
      // Each string is its own heap object, so its characters stay put when plainStrings_ grows.
      plainStrings_.emplace_back(new std::string(v.str));
      e.reserved = vumValueKindString;
      e.value = const_cast<char*>(plainStrings_.back()->c_str());
      continue;
    }
    // The other kinds shrink to one word: a prefix gives its address without length or second tag,
    // a scalar of 4 and 9 gives 4, and a reset gives 0.
    U32 w = v.u32;
    if (v.kind == VumValue::IpV) w = v.ip.value();
    if (v.kind == VumValue::PrefixV || v.kind == VumValue::PrefixLenV || v.kind == VumValue::PrefixMaskV)
      w = v.prefix.address().value();
    if (v.kind == VumValue::ScalarV && !v.words.empty()) w = v.words[0];
    plainWords_[i] = w;
    e.value = &plainWords_[i];
  }
  return a;
}

// Sets kind and tag in value and default alike. The pointer in out is good only until the next
// set: a third one moves the first two to the heap.
void VumOp::setAdd(VumValue::Kind kind, U32 tag, VumSet*& out) {
  out = &sets_.emplace_back();
  out->value.kind = out->dflt.kind = kind;
  out->value.tag = out->dflt.tag = tag;
}

void VumOp::doSetU32(U32 tag, U32 v, U32 d) {
  VumSet* s;
  setAdd(VumValue::U32V, tag, s);
  s->value.u32 = v;
  s->dflt.u32 = d;
}
void VumOp::doSetFlag(U32 tag, bool v, bool d) {
  VumSet* s;
  setAdd(VumValue::FlagV, tag, s);
  s->value.u32 = v;
  s->dflt.u32 = d;
}
void VumOp::doSetString(U32 tag, Zel::String8 const& v, Zel::String8 const& d) {
  VumSet* s;
  setAdd(VumValue::StringV, tag, s);
  s->value.str = v.stringValue();
  s->dflt.str = d.stringValue();
}
void VumOp::doSetIpAddr(U32 tag, Brelt::IpAddr v, Brelt::IpAddr d) {
  VumSet* s;
  setAdd(VumValue::IpV, tag, s);
  s->value.ip = v;
  s->dflt.ip = d;
}

void VumOp::doExecute() { Engine::instance().execute(*this); }
void VumOp::doCommit() { Engine::instance().commitOp(*this); }
void VumCommit::doCommit() { Engine::instance().commitAll(); }

// Asks the engine first, so no line is built when the journal is not wanted.
void tracingInstantiate(Zel::Ptr<VumTagArray> const& path, Zel::String8 const& name,
                        TraceFacilityEntry const*, PktTraceFacilityEntry const*) {
  if (Engine::instance().journalWanted()) Engine::instance().journal(tracingLine(true, path.ptr(), name.stringValue()));
}
void tracingDelete(Zel::Ptr<VumTagArray> const& path, Zel::String8 const& name,
                   TraceFacilityEntry const*, PktTraceFacilityEntry const*) {
  if (Engine::instance().journalWanted()) Engine::instance().journal(tracingLine(false, path.ptr(), name.stringValue()));
}

}  // namespace Rib

namespace RibRouteMap {

using Rib::RouteMapCall;
// The numbers carry no names, so their order tells them apart: AddMapSequence puts permit before
// seq, while SetIntValue starts with seq.
static void line(Vum const& v, RouteMapCall call, Zel::String8 const& name = Zel::String8(), std::vector<U32> const& numbers = {}) {
  Rib::Engine::instance().journal(Rib::routemapLine(v.vrf().stringValue(), call, name.stringValue(), numbers));
}
void Vum::doAddMapSequence(Zel::String8 const& name, U32 permit, U32 seq) {
  line(*this, RouteMapCall::AddMapSequence, name, {permit, seq});
}
void Vum::doSetIntValue(Zel::String8 const& name, U32 seq, U32 attr, U32 value) {
  line(*this, RouteMapCall::SetIntValue, name, {seq, attr, value});
}
void Vum::doDeleteRouteMap(Zel::String8 const& name) { line(*this, RouteMapCall::DeleteRouteMap, name); }
void Vum::doCommit() { line(*this, RouteMapCall::Commit); }
Zel::Ptr<Vum> vumFactory(L3::VrfName const& vrf) { return new Vum(vrf); }

}  // namespace RibRouteMap

// Plain functions.

void* fwk_task = reinterpret_cast<void*>(0x7a5c);

// Returns null when the request is accepted and an error text when refused. Journaling comes
// before the refusal test, so refused requests are recorded too.
void* vum_dget(void*, int, U16 handle, U32 id, vum_value_tag_array_t* request, vum_dget_cb_t cb, int, int) {
  auto& e = Rib::Engine::instance();
  e.journal(Rib::dgetLine(nullptr, id, handle, request, e.refuseRequests()));
  if (e.refuseRequests()) {
    // Static, so the pointer stays good after the return; the caller must not free it.
    static char error[] = "request refused";
    return error;
  }
  e.requestAdd(Rib::Engine::Request{handle, id, "", cb});
  return nullptr;
}

int vum_dget_relay(int, int, U16 handle, U32 id, vum_value_tag_array_t* request, vum_dget_cb_t cb,
                   char const* vrf) {
  auto& e = Rib::Engine::instance();
  // A std::string cannot be built from null, so a null vrf becomes empty. The journal line still
  // gets a string here, where vum_dget passes null.
  std::string v = vrf ? vrf : "";
  e.journal(Rib::dgetLine(&v, id, handle, request, e.refuseRequests()));
  if (e.refuseRequests()) return -1;
  e.requestAdd(Rib::Engine::Request{handle, id, v, cb});
  return 0;
}

// Returns 0 in every case, so the result tells nothing about an earlier callback for the id.
int vum_dput_register_cb(U32 id, vum_dput_cb_t cb) {
  auto& e = Rib::Engine::instance();
  e.journal(Rib::registerCallbackLine(id));
  e.callbackIs(id, cb);
  return 0;
}

void nospf_register_notifiee(EngineNotifieeRecord* record) {
  auto& e = Rib::Engine::instance();
  e.journal(Rib::registerNotifieeLine());
  e.notifieeRecordAdd(record);
}

U32 nospf_get_num_lsa(U32 instance) {
  auto& e = Rib::Engine::instance();
  e.journal(Rib::numLsaLine(instance));
  return e.numLsa(instance);
}
