#include "rib/Engine.h"
#include <algorithm>
#include <cstring>
#include "rib/Keys.h"
#include "rib/LineForms.h"
#include "zel/Value.h"

namespace Rib {

Engine& Engine::instance() {
  // Allocated once and never deleted, so objects destroyed at program exit can still reach it.
  static Engine* e = new Engine();
  return *e;
}

void Engine::journal(std::string const& line) {
  if (keepLines_) lines_.push_back(line);
  if (listener_) listener_(line);
}

Engine::Pending Engine::snapshot(VumOp const& op) {
  Pending p;
  p.path = op.path();
  p.pathSize = op.path() ? op.path()->elements().size() : 0;
  p.deletion = op.deletion();
  ValueList& values = pendingValues_;
  p.first = values.size();
  std::string name = op.name().stringValue();
  PathRef path = p.pathRef();
  auto keyText = [&](U32 tag) { return keyTextAt(name, path.data, path.size, tag); };
  auto word = [&](U32 tag, Value::Kind k, U32 w) {
    values.emplace_back();
    values.back().first = tag;
    Value& x = values.back().second;
    x.kind = k;
    x.word = w;
  };
  auto add = [&](VumValue const& v) {
    switch (v.kind) {
      case VumValue::ResetV: word(v.tag, Value::Reset, 0); break;
      case VumValue::U32V: word(v.tag, Value::Word, v.u32); break;
      case VumValue::FlagV: word(v.tag, Value::Flag, v.u32); break;
      case VumValue::IpV: word(v.tag, Value::Ip, v.ip.value()); break;
      case VumValue::PrefixV:
      case VumValue::PrefixLenV:
        word(v.tag, Value::Ip, v.prefix.address().value());
        word(v.tag2, Value::Word, v.prefix.len());
        break;
      case VumValue::PrefixMaskV:
        word(v.tag, Value::Ip, v.prefix.address().value());
        word(v.tag2, Value::Ip, v.prefix.mask().value());
        break;
      case VumValue::StringV: {
        Value x;
        x.kind = Value::Str;
        x.secret = keyText(v.tag);
        x.str = v.str;
        values.emplace_back(v.tag, std::move(x));
        break;
      }
      case VumValue::ScalarV: {
        // A scalar stands where a key's text would (no key): it is the
        // key's value all the same, so its object still holds a key.
        Value x;
        x.kind = Value::Text;
        x.secret = keyText(v.tag);
        std::string t = v.text();
        x.str = t.substr(t.find('=') + 1);
        values.emplace_back(v.tag, std::move(x));
        break;
      }
    }
  };
  for (auto const& s : op.sets()) add(s.value);
  if (op.value())
    for (auto const& v : op.value()->values()) add(v);
  p.last = values.size();
  return p;
}

std::string Engine::Value::text(bool revealSecrets) const {
  switch (kind) {
    case Word: return std::to_string(word);
    case Flag: return word ? "true" : "false";
    case Ip: return Brelt::IpAddr(word).stringValue();
    case Str: return secret && !revealSecrets ? std::string("\"***\"") : Zel::quoted(str);
    case Text: return str;
    case Reset: break;
  }
  return "";
}

void Engine::execute(VumOp const& op) {
  if (journalWanted()) journal(execLine(op));
  pending_.push_back(snapshot(op));
}

// Compares element by element; when one path is the start of the other, the shorter sorts first.
bool Engine::PathLess::operator()(PathRef a, PathRef b) const {
  size_t n = std::min(a.size, b.size);
  for (size_t i = 0; i < n; ++i) {
    int c = a.data[i].compare(b.data[i]);
    if (c) return c < 0;
  }
  return a.size < b.size;
}

// The last element's pathHash already covers those before it, so nothing is walked here. The empty
// path hashes to 0.
size_t Engine::pathHash(PathRef p) { return p.size ? p.data[p.size - 1].pathHash : 0; }

// Different paths can share a hash, so the elements are compared too before an entry counts as
// found.
Engine::State::iterator Engine::find(PathRef path, size_t hash) {
  auto range = byHash_.equal_range(hash);
  for (auto it = range.first; it != range.second; ++it) {
    auto const& k = it->second->first;
    if (k.size() == path.size && std::equal(path.begin(), path.end(), k.begin())) return it->second;
  }
  return state_.end();
}

Engine::State::iterator Engine::object(PathRef path) {
  size_t h = pathHash(path);
  auto it = find(path, h);
  if (it != state_.end()) return it;
  it = state_.emplace(std::vector<VumPathElem>(path.begin(), path.end()), Values()).first;
  byHash_.emplace(h, it);
  for (auto const& e : path) keyKinds_[e.tag] |= 1u << e.kind;
  return it;
}

// Every path that starts with the deleted one sorts right after it, so the
// subtree goes as one range, which starts at the object of the path itself
// when there is one.
void Engine::apply(Pending& p) {
  PathRef path = p.pathRef();
  if (p.deletion) {
    ++epoch_;
    auto from = find(path, pathHash(path));
    if (from == state_.end()) from = state_.lower_bound(path);
    auto to = from;
    while (to != state_.end() && to->first.size() >= path.size &&
           std::equal(path.begin(), path.end(), to->first.begin())) {
      auto range = byHash_.equal_range(pathHash(to->first));
      for (auto it = range.first; it != range.second; ++it)
        if (it->second == to) { byHash_.erase(it); break; }
      ++to;
    }
    state_.erase(from, to);
    return;
  }
  VumTagArray const* a = p.path.ptr();
  State::value_type* found;
  if (a && a->engineEpoch_ == epoch_ && a->engineSize_ == p.pathSize) {
    found = static_cast<State::value_type*>(a->engineObject_);
  } else {
    found = &*object(path);
    if (a) {
      a->engineObject_ = found;
      a->engineSize_ = p.pathSize;
      a->engineEpoch_ = epoch_;
    }
  }
  Values& o = found->second;
  for (size_t i = p.first; i < p.last; ++i) {
    auto& tv = pendingValues_[i];
    if (tv.second.kind == Value::Reset) {
      valueErase(o, tv.first);
      continue;
    }
    valueIs(o, tv.first, std::move(tv.second));
  }
}

// Gives the first entry whose tag is not below the wanted one. That may be the end or another tag,
// so callers test for both.
Engine::Values::iterator Engine::tagAt(Values& o, U32 tag) {
  return std::lower_bound(o.begin(), o.end(), tag,
                          [](std::pair<U32, Value> const& tv, U32 t) { return tv.first < t; });
}

// Replaces the tag's value or inserts it at the found place, which keeps the tag order that the
// binary search in tagAt() relies on.
void Engine::valueIs(Values& o, U32 tag, Value&& v) {
  auto it = tagAt(o, tag);
  if (it != o.end() && it->first == tag) it->second = std::move(v);
  else o.emplace(it, tag, std::move(v));
}

void Engine::valueErase(Values& o, U32 tag) {
  auto it = tagAt(o, tag);
  if (it != o.end() && it->first == tag) o.erase(it);
}

// Applies in execution order, so a later operation on the same object overrides an earlier one.
// Both lists are emptied together because the pending entries hold positions in the value list,
// whose values apply() has moved out.
void Engine::applyPending() {
  for (auto& p : pending_) apply(p);
  pending_.clear();
  pendingValues_.clear();
}

void Engine::commitAll() {
  if (journalWanted()) journal(commitLine());
  applyPending();
}

void Engine::commitOp(VumOp const& op) {
  if (journalWanted()) journal(opCommitLine(op));
  applyPending();
}

// The objects sort by their path text, as the state has always been printed.
std::vector<Engine::Object> Engine::objects() const {
  std::vector<std::pair<std::string, Object>> keyed;
  keyed.reserve(state_.size());
  for (auto const& kv : state_) keyed.emplace_back(pathText(kv.first), Object{&kv.first, &kv.second});
  std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
  std::vector<Object> out;
  out.reserve(keyed.size());
  for (auto const& k : keyed) out.push_back(k.second);
  return out;
}

std::string Engine::Object::line(bool revealSecrets) const {
  std::string l = pathText(*path);
  for (auto const& tv : *values) l += " " + std::to_string(tv.first) + "=" + tv.second.text(revealSecrets);
  return l;
}

std::vector<std::string> Engine::stateLines(bool revealSecrets) const {
  std::vector<std::string> out;
  out.reserve(state_.size());
  for (auto const& o : objects()) out.push_back(o.line(revealSecrets));
  return out;
}

unsigned Engine::keyKindsAt(U32 tag) const {
  auto it = keyKinds_.find(tag);
  return it == keyKinds_.end() ? 0 : it->second;
}

void Engine::requestAdd(Request r) {
  requests_.push_back(r);
  byHandle_.emplace(r.handle, std::prev(requests_.end()));
}

// An answer reaches the request that took the handle last, and a last
// answer ends that request: the others under the handle wait on.
Engine::Request const* Engine::request(U16 handle) const {
  auto range = byHandle_.equal_range(handle);
  return range.first == range.second ? nullptr : &*std::prev(range.second)->second;
}

bool Engine::answer(U16 handle, std::vector<std::pair<U32, std::string>> const& path,
                    std::vector<std::pair<U32, std::string>> const& values, bool last) {
  Request const* r = request(handle);
  if (!r || !r->cb) return false;
  vum_dget_cb_t cb = r->cb;
  PlainList p(path), v(values);
  if (last) {
    auto answered = std::prev(byHandle_.equal_range(handle).second);
    requests_.erase(answered->second);
    byHandle_.erase(answered);
  }
  cb(fwk_task, handle, p.get(), v.get(), 0, last ? 1 : 0);
  return true;
}

// False also when the id was registered with a null callback. The list passed on is freed on
// return.
bool Engine::message(U32 id, std::vector<std::pair<U32, std::string>> const& values) {
  auto it = callbacks_.find(id);
  if (it == callbacks_.end() || !it->second) return false;
  PlainList v(values);
  it->second(v.get());
  return true;
}

// Calls the function held in word 2 of the newest record, and returns false when there is no
// record or that word is empty. The count is only passed on; numLsa() does not change.
bool Engine::recordLsa(U32 instance, U32 count) {
  if (records_.empty() || !records_.back()->word[2]) return false;
  reinterpret_cast<nospf_numlsa_cb_t>(records_.back()->word[2])(instance, count);
  return true;
}

bool Engine::recordRux(U32 instance, U32 mono, U32 grace, bool shutdown) {
  if (records_.empty() || !records_.back()->word[3]) return false;
  reinterpret_cast<nospf_rux_cb_t>(records_.back()->word[3])(instance, mono, grace, shutdown);
  return true;
}

void Engine::reset() {
  lines_.clear();
  keepLines_ = true;
  pending_.clear();
  pendingValues_.clear();
  state_.clear();
  byHash_.clear();
  keyKinds_.clear();
  ++epoch_;
  requests_.clear();
  byHandle_.clear();
  refuseRequests_ = false;
  callbacks_.clear();
  records_.clear();
  numLsa_.clear();
}

// Header and entries share one zeroed buffer, while each string and word has its own allocation,
// so the entry pointers stay good as the two owning lists grow.
PlainList::PlainList(std::vector<std::pair<U32, std::string>> const& values) {
  size_t n = values.size();
  buf_.assign(sizeof(vum_value_tag_array_t) + n * sizeof(vum_value_tag_t), 0);
  auto* a = get();
  a->count = U32(n);
  for (size_t i = 0; i < n; ++i) {
    auto& e = a->entries[i];
    e.tag = values[i].first;
    std::string const& t = values[i].second;
    // Unquoted null gives a null pointer; in quotes it is an ordinary string.
    if (t == "null") { e.value = nullptr; continue; }
    if (!t.empty() && t.front() == '"') {
      strings_.emplace_back(new std::string(Zel::unquoted(t)));
      e.reserved = vumValueKindString;
      e.value = const_cast<char*>(strings_.back()->c_str());
      continue;
    }
    U32 w = 0;
    Brelt::IpAddr ip;
    if (t == "true") w = 1;
    else if (t == "false") w = 0;
    else if (Brelt::IpAddr::parse(t, ip)) w = ip.value();
    else Zel::parseValue(t, w);
    words_.emplace_back(new U32(w));
    e.value = words_.back().get();
  }
}

}  // namespace Rib
