#include "EngineView.h"
#include <iterator>
#include "Context.h"
#include "rib/Keys.h"

namespace Host {

std::vector<Rib::Engine::Object> engineObjects() { return Rib::Engine::instance().objects(); }

namespace {

// A key of each kind (Rib::VumPathElem::Kind), and one such key.
struct KeyKind {
  char const* what;
  char const* example;
};
KeyKind const kKeyKinds[] = {
    {"no key", ""}, {"a decimal number", "=7"}, {"an address", "=0.0.0.0"}, {"a prefix", "=10.0.0.0/8"}, {"a quoted string", "=\"et1\""},
};

std::string hexTag(U32 tag) {
  Rib::VumPathElem e;
  e.tag = tag;
  return e.text();
}

}  // namespace

void checkKeyKinds(std::vector<Rib::VumPathElem> const& path, int line, std::string const& where) {
  auto const& engine = Rib::Engine::instance();
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned kinds = engine.keyKindsAt(path[i].tag);
    if (!kinds || kinds & (1u << path[i].kind)) continue;
    std::string tag = hexTag(path[i].tag), wanted;
    for (unsigned k = 0; k < std::size(kKeyKinds); ++k)
      if (kinds & (1u << k))
        wanted += std::string(wanted.empty() ? "" : " or ") + kKeyKinds[k].what + ", such as " + tag + kKeyKinds[k].example;
    throw ScenarioError{line, where + "element " + std::to_string(i + 1) + " of the path: the engine's objects have " + tag +
                                  " with " + wanted + ", not with " + kKeyKinds[path[i].kind].what};
  }
}

bool samePath(std::vector<Rib::VumPathElem> const& a, std::vector<Rib::VumPathElem> const& b) { return a == b; }

Rib::Engine::Object const* objectAt(EngineLine const& e, std::vector<Rib::Engine::Object> const& objects) {
  for (auto const& o : objects)
    if (samePath(e.path, *o.path)) return &o;
  return nullptr;
}

namespace {

using EngineValue = Rib::Engine::Value;

// Whether a written value is the engine's, by kind and value. A secret one
// matches its real text, or "***" for any key.
bool valueMatches(EngineValue const& w, EngineValue const& v) {
  if (w.kind != v.kind) return false;
  switch (v.kind) {
    case EngineValue::Word:
    case EngineValue::Flag:
    case EngineValue::Ip: return w.word == v.word;
    case EngineValue::Str: return w.str == v.str || (v.secret && w.str == "***");
    case EngineValue::Text: return w.str == v.str;
    case EngineValue::Reset: break;
  }
  return false;
}

EngineValue const* valueAt(Rib::Engine::Object const& o, U32 tag) {
  for (auto const& tv : *o.values)
    if (tv.first == tag) return &tv.second;
  return nullptr;
}

}  // namespace

Comparison compare(EngineLine const& e, Rib::Engine::Object const& o) {
  Comparison c;
  auto const& values = *o.values;
  bool keyOnly = true;  // every difference is a key's text
  if (!e.partial) {
    c.otherTags = e.values.size() != values.size();
    for (size_t i = 0; i < e.values.size() && !c.otherTags; ++i) c.otherTags = e.values[i].first != values[i].first;
    for (auto const& tv : values) {
      bool written = false;
      for (auto const& w : e.values) written = written || w.first == tv.first;
      if (!written) c.unwritten.push_back(tv.first);
    }
  }
  for (auto const& tv : e.values) {
    EngineValue const* v = valueAt(o, tv.first);
    if (!v) {
      c.absent.push_back(tv.first);
      keyOnly = false;
    } else if (!valueMatches(tv.second, *v)) {
      c.differ.push_back(tv.first);
      // A word where the key is a string differs by its kind, whatever its text.
      keyOnly = keyOnly && v->secret && tv.second.kind == v->kind;
    }
  }
  bool differs = c.otherTags || !c.absent.empty() || !c.differ.empty();
  c.same = !differs;
  c.keyDiffers = differs && !c.otherTags && keyOnly;
  return c;
}

std::string shownLine(EngineLine const& e, Rib::Engine::Object const* same) {
  std::string out = Rib::shownPath(e.path);
  bool keyObject = Rib::keyPath(e.path);
  for (auto const& tv : e.values) {
    EngineValue const& w = tv.second;
    EngineValue const* v = same ? valueAt(*same, tv.first) : nullptr;
    // At a key's text tag of a key object whatever the line writes is key
    // text, quoted or not; at a key object, so may be any string. A tag the
    // object lacks, or an object the engine lacks, gives no say on whether
    // a text is a key: only what reads as a number, a flag or an address is
    // shown.
    bool secret = (v && v->secret) || (keyObject && tv.first == Rib::kKeyTextTag);
    bool masked = secret || (!Rib::plainValue(w) && (!v || keyObject));
    out += " " + std::to_string(tv.first) + "=" + (masked ? std::string(kMasked) : w.text(true));
  }
  if (e.partial) out += " ...";
  return out;
}

bool underPrefix(Rib::Engine::Object const& o, std::vector<Rib::VumPathElem> const& prefix) {
  auto const& path = *o.path;
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (path[i] != prefix[i]) return false;
  return true;
}

}  // namespace Host
