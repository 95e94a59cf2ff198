#include "rib/Engine.h"
#include <algorithm>
#include <cstring>
#include "zel/Value.h"

namespace Rib {

Engine& Engine::instance() {
  static Engine* e = new Engine();
  return *e;
}

void Engine::journal(std::string const& line) {
  lines_.push_back(line);
  if (listener_) listener_(line);
}

void Engine::secretIs(std::string const& opName, U32 tag) { secrets_.insert({opName, tag}); }
bool Engine::isSecret(std::string const& opName, U32 tag) const { return secrets_.count({opName, tag}) != 0; }

static std::string opNameText(std::string const& n) {
  return n.find(' ') != std::string::npos || n.empty() ? Zel::quoted(n) : n;
}

Engine::Pending Engine::snapshot(VumOp const& op) const {
  Pending p;
  std::string name = op.name().stringValue();
  if (op.path()) p.path = op.path()->elements();
  p.name = name;
  p.deletion = op.deletion();
  auto add = [&](VumValue const& v) {
    bool secret = isSecret(name, v.tag);
    switch (v.kind) {
      case VumValue::ResetV: p.resets.push_back(v.tag); p.values.emplace_back(v.tag, ""); break;
      case VumValue::PrefixV:
      case VumValue::PrefixLenV:
        p.values.emplace_back(v.tag, v.prefix.address().stringValue());
        p.values.emplace_back(v.tag2, std::to_string(v.prefix.len()));
        break;
      case VumValue::PrefixMaskV:
        p.values.emplace_back(v.tag, v.prefix.address().stringValue());
        p.values.emplace_back(v.tag2, v.prefix.mask().stringValue());
        break;
      default: {
        // Kept in clear; stateLines masks it unless asked to reveal it.
        std::string t = v.text(false);
        p.values.emplace_back(v.tag, t.substr(t.find('=') + 1));
        if (secret && v.kind == VumValue::StringV) p.secret.insert(v.tag);
      }
    }
  };
  for (auto const& s : op.sets()) add(s.value);
  if (op.value())
    for (auto const& v : op.value()->values()) add(v);
  return p;
}

void Engine::execute(VumOp const& op) {
  std::string name = op.name().stringValue();
  std::string line = "exec " + opNameText(name) + " " + (op.path() ? op.path()->text() : "[]");
  if (!op.sets().empty()) {
    line += " set";
    for (auto const& s : op.sets()) {
      bool secret = isSecret(name, s.value.tag);
      std::string v = s.value.text(secret), d = s.dflt.text(secret);
      line += " " + v + "/" + d.substr(d.find('=') + 1);
    }
  }
  if (op.value() && !op.value()->values().empty()) {
    line += " list";
    for (auto const& v : op.value()->values()) line += " " + v.text(isSecret(name, v.tag));
  }
  if (op.deletion()) line += " delete";
  journal(line);
  pending_.push_back(snapshot(op));
}

static std::string pathText(std::vector<VumPathElem> const& p) {
  std::string out = "[";
  for (size_t i = 0; i < p.size(); ++i) out += (i ? " " : "") + p[i].text();
  return out + "]";
}

void Engine::apply(Pending const& p) {
  std::string key = pathText(p.path);
  if (p.deletion) {
    for (auto it = state_.begin(); it != state_.end();) {
      auto const& op = it->second.path;
      bool under = op.size() >= p.path.size() && std::equal(p.path.begin(), p.path.end(), op.begin());
      it = under ? state_.erase(it) : std::next(it);
    }
    return;
  }
  Object& o = state_[key];
  o.path = p.path;
  for (auto const& tv : p.values) {
    if (tv.second.empty() && std::find(p.resets.begin(), p.resets.end(), tv.first) != p.resets.end())
      o.values.erase(tv.first);
    else
      o.values[tv.first] = tv.second;
    if (p.secret.count(tv.first)) o.secret.insert(tv.first);
    else o.secret.erase(tv.first);
  }
}

void Engine::commitAll() {
  journal("commit");
  auto executed = std::move(pending_);
  pending_.clear();
  for (auto const& p : executed) apply(p);
}

void Engine::commitOp(VumOp const& op) {
  journal("op-commit " + opNameText(op.name().stringValue()) + " " + (op.path() ? op.path()->text() : "[]"));
  auto executed = std::move(pending_);
  pending_.clear();
  for (auto const& p : executed) apply(p);
}

std::vector<std::string> Engine::stateLines(bool revealSecrets) const {
  std::vector<std::string> out;
  for (auto const& kv : state_) {
    std::string l = kv.first;
    for (auto const& tv : kv.second.values) {
      bool mask = !revealSecrets && kv.second.secret.count(tv.first);
      l += " " + std::to_string(tv.first) + "=" + (mask ? std::string("\"***\"") : tv.second);
    }
    out.push_back(l);
  }
  return out;
}

Engine::Request const* Engine::request(U16 handle) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->handle == handle) return &*it;
  return nullptr;
}

bool Engine::answer(U16 handle, std::vector<std::pair<U32, std::string>> const& path,
                    std::vector<std::pair<U32, std::string>> const& values, bool last) {
  Request const* r = request(handle);
  if (!r || !r->cb) return false;
  vum_dget_cb_t cb = r->cb;
  PlainList p(path), v(values);
  if (last) {
    for (auto it = requests_.begin(); it != requests_.end(); ++it)
      if (it->handle == handle) { requests_.erase(it); break; }
  }
  cb(fwk_task, handle, p.get(), v.get(), 0, last ? 1 : 0);
  return true;
}

bool Engine::message(U32 id, std::vector<std::pair<U32, std::string>> const& values) {
  auto it = callbacks_.find(id);
  if (it == callbacks_.end() || !it->second) return false;
  PlainList v(values);
  it->second(v.get());
  return true;
}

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
  pending_.clear();
  state_.clear();
  requests_.clear();
  refuseRequests_ = false;
  callbacks_.clear();
  records_.clear();
  numLsa_.clear();
}

PlainList::PlainList(std::vector<std::pair<U32, std::string>> const& values) {
  size_t n = values.size();
  buf_.assign(sizeof(vum_value_tag_array_t) + n * sizeof(vum_value_tag_t), 0);
  auto* a = get();
  a->count = U32(n);
  for (size_t i = 0; i < n; ++i) {
    auto& e = a->entries[i];
    e.tag = values[i].first;
    std::string const& t = values[i].second;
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
