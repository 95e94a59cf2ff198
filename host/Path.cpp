#include "Path.h"
#include "Suggest.h"

namespace Host {

namespace {

std::string joinPath(std::vector<PathSeg> const& segs, size_t n);

// The characters that end or spoil a name in a path; every other one
// belongs to it.
struct NameStops {
  bool at[256] = {};
  NameStops() {
    for (unsigned char c : {'.', '[', ']', '"', '{', '}', '='}) at[c] = true;
  }
  bool operator[](char c) const { return at[static_cast<unsigned char>(c)]; }
};
NameStops const kNameStop;

}  // namespace

// A refusal names where the path goes wrong by the part of it read so far
// and says what is wanted there; the text from there on is not repeated
// (it may be a key glued to the path).
std::vector<PathSeg> parsePath(std::string const& text, int line) {
  std::vector<PathSeg> out;
  out.reserve(6);
  size_t i = 0;
  auto bad = [&](std::string const& what) {
    std::string read = joinPath(out, out.size());
    return ScenarioError{line, "bad path" + (read.empty() ? std::string(": at its start, ") : " after " + read + ": ") + what};
  };
  auto name = [&](char const* what) {
    size_t start = i;
    while (i < text.size() && !kNameStop[text[i]]) ++i;
    if (i == start) throw bad(std::string(what) + " is wanted");
    out.push_back(PathSeg{false, text.substr(start, i - start)});
  };
  name("a name");
  while (i < text.size()) {
    if (text[i] == '.') {
      ++i;
      name("an attribute name after .");
    } else if (text[i] == '[') {
      size_t start = ++i;
      bool inQuote = false;
      int depth = 0;
      for (; i < text.size(); ++i) {
        char c = text[i];
        if (inQuote) {
          if (c == '\\') ++i;
          else if (c == '"') inQuote = false;
        } else if (c == '"') inQuote = true;
        else if (c == '{') ++depth;
        else if (c == '}') --depth;
        else if (c == ']' && depth == 0) break;
      }
      if (i >= text.size()) throw bad("a [ without its ]");
      if (i == start) throw bad("an empty key []; a key is wanted in the brackets");
      // Checked as it is read, before any message can show the path read
      // so far, and whatever the types on the way declare (or leave open).
      std::string key = text.substr(start, i - start);
      if (namesKey(key)) throw badKey(line, key, out.back().text, "");
      if (out.size() > 1 && !out.back().key) checkKeyId(out.back().text, key, line);
      out.push_back(PathSeg{true, std::move(key)});
      ++i;
    } else {
      throw bad(".ATTRIBUTE, [KEY] or the end of the path is wanted");
    }
  }
  return out;
}

// A null object and an object without a type fail alike, so resolve can pass null just to raise
// the message.
Zel::TypeInfo const* inspect(Zel::PtrInterface const* p, std::string const& where, int line) {
  Zel::TypeInfo const* t = p ? p->fwkType() : nullptr;
  if (!t) throw ScenarioError{line, where + " cannot be inspected"};
  return t;
}

std::string noAttributeText(Zel::TypeInfo const* t, std::string const& name, std::string const& where) {
  std::vector<std::string> names;
  for (auto const& a : t->attrs) names.push_back(a.name);
  return t->name + " has no attribute " + name + where + nearestOf(name, names);
}

namespace {

ScenarioError keyIdWanted(int line, std::string const& of) {
  return ScenarioError{line, "bad key of " + of + ": its entries are keyed by the key id, an unsigned number such as " + of +
                                 "[1] (what is written there is not shown: it may be a key's text)"};
}

}  // namespace

ScenarioError badKey(int line, std::string const& written, std::string const& of, std::string const& why) {
  if (namesKey(written)) return ScenarioError{line, "bad key [" + echoed(written) + "] of " + of};
  if (isSecretName(of)) return keyIdWanted(line, of);
  return ScenarioError{line, "bad key [" + written + "] of " + of + ": " + why};
}

void checkKeyId(std::string const& of, std::string const& written, int line) {
  if (!isSecretName(of)) return;
  try {
    Zel::parsed<U32>(written);
  } catch (Zel::ParseError const&) {
    throw badKey(line, written, of, "");
  }
}

std::string keyText(Zel::AttrInfo const& a, std::string const& written, int line) {
  if (written.empty() || written.front() == '{') return written;
  Zel::StructInfo const* s = Zel::structLookup(a.keyType);
  if (!s) {
    // A key of one part holds no comma outside quotes: "a,b" would be read
    // as one text where two parts were written, and found absent.
    if (written.find(',') != std::string::npos && Zel::splitKey(written).size() != 1)
      throw badKey(line, written, a.name, "expected 1 part (" + a.keyType + ")");
    return written;
  }
  auto parts = Zel::splitKey(written);
  if (parts.size() != s->fields.size()) {
    std::string fields;
    for (auto const& f : s->fields) fields += (fields.empty() ? "" : ",") + f.name;
    throw badKey(line, written, a.name, "expected " + std::to_string(s->fields.size()) + " parts (" + fields + ")");
  }
  std::string out = "{";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + s->fields[i].name + "=" + parts[i];
  return out + "}";
}

// Drops the quotes only where the word reads the same without them: "red" becomes red, while "a b"
// and the empty string keep theirs.
static std::string bare(std::string const& v) {
  if (v.size() < 2 || v.front() != '"') return v;
  std::string u = Zel::unquoted(v);
  if (u.empty() || u.find_first_of(" \t,[]\"\\#{}=") != std::string::npos) return v;
  return u;
}

// Field names are dropped and the values joined by commas, so {vrf="red" routeType=4} shows as
// red,4.
std::string keyShown(std::string const& reflected) {
  if (reflected.empty() || reflected.front() != '{') return bare(reflected);
  try {
    std::string out;
    for (auto const& fv : Zel::parseFields(reflected)) out += (out.empty() ? "" : ",") + bare(fv.second);
    return out;
  } catch (Zel::ParseError const&) {
    // Text that starts with a brace but does not parse is shown as it came, since this serves
    // display only.
    return reflected;
  }
}

namespace {

// Joins the first n segments, or all of them when n is larger. With a, b and the key k, n = 3
// gives a.b[k].
std::string joinPath(std::vector<PathSeg> const& segs, size_t n) {
  std::string out;
  for (size_t i = 0; i < n && i < segs.size(); ++i)
    out += segs[i].key ? "[" + segs[i].text + "]" : (i ? "." : "") + segs[i].text;
  return out;
}

// The collection a NAME[KEY] step indexes: the object's only collection
// of entities (a directory's entries).
Zel::AttrInfo const* soleCollection(Zel::TypeInfo const* t) {
  Zel::AttrInfo const* found = nullptr;
  for (auto const& a : t->attrs) {
    if (a.kind != Zel::AttrKind::Coll) continue;
    // With two collections a bare [KEY] would be ambiguous, so the answer is null, as for none,
    // and the callers ask for the collection's name.
    if (found) return nullptr;
    found = &a;
  }
  return found;
}

// The declared entity type of what a Ref or a Coll entry holds; null for
// a directory's entries, which may be of any type.
Zel::TypeInfo const* heldType(Zel::AttrInfo const& a) {
  return a.anyType ? nullptr : Zel::typeLookup(a.valueType);
}

// The rest of a path past an absent entity is checked against the declared
// types, so that a misspelt attribute is not taken for an absent one.
Zel::AttrInfo const* checkNames(std::vector<PathSeg> const& segs, size_t i, Zel::TypeInfo const* t, int line) {
  Zel::AttrInfo const* last = nullptr;
  while (t && i < segs.size()) {
    std::string here = joinPath(segs, i);
    Zel::AttrInfo const* a = nullptr;
    if (segs[i].key) {
      a = soleCollection(t);
      if (!a) throw ScenarioError{line, here + " (" + t->name + ") is not a directory; name the collection: " + here + ".ATTRIBUTE[KEY]"};
    } else {
      a = t->attr(segs[i].text);
      if (!a) throw ScenarioError{line, noAttributeText(t, segs[i].text, " (at " + joinPath(segs, i + 1) + ")")};
      ++i;
    }
    last = a;
    if (i == segs.size()) return last;
    std::string at = joinPath(segs, i);
    if (segs[i].key) {
      if (a->kind != Zel::AttrKind::Coll && a->kind != Zel::AttrKind::Map)
        throw ScenarioError{line, at + " is not a collection, so it takes no [KEY]"};
      keyText(*a, segs[i].text, line);  // its parts, as where the entity is there
      ++i;
      if (i == segs.size()) return last;
      if (a->kind == Zel::AttrKind::Map)
        throw ScenarioError{line, at + " holds values, not entities, so " + joinPath(segs, i) + " has no attributes"};
      t = heldType(*a);
      continue;
    }
    switch (a->kind) {
      case Zel::AttrKind::Ref: t = heldType(*a); break;
      case Zel::AttrKind::Coll:
      case Zel::AttrKind::Map: throw ScenarioError{line, at + " is a collection: name an entry with [KEY]"};
      case Zel::AttrKind::Op: throw ScenarioError{line, at + " is an operation, so it has no attributes"};
      default: throw ScenarioError{line, at + " is a value, so it has no attributes"};
    }
  }
  return i == segs.size() ? last : nullptr;
}

}  // namespace

Place resolve(Context& ctx, std::string const& path, int line) {
  Place pl;
  if (!path.empty() && path[0] == '@') pl.text.assign(path, 1, std::string::npos);
  else pl.text = path;
  auto segs = parsePath(pl.text, line);
  Zel::Ptr<Zel::PtrInterface> cur;
  std::string const& first = segs[0].text;
  if (first == "root") {
    cur = ctx.rootObject(line);
  } else {
    auto it = ctx.names.find(first);
    if (it == ctx.names.end()) {
      std::vector<std::string> known{"root"};
      for (auto const& kv : ctx.names) known.push_back(kv.first);
      throw ScenarioError{line, "unknown name " + first + nearestOf(first, known)};
    }
    cur = it->second;
  }
  if (segs.size() == 1) {
    pl.object = cur;
    return pl;
  }
  size_t i = 1;
  Zel::TypeInfo const* declared = nullptr;  // what cur was declared to hold
  while (i < segs.size()) {
    // The texts of the path so far are for messages only: most steps
    // resolve without one.
    size_t hereAt = i;
    auto here = [&] { return joinPath(segs, hereAt); };
    if (!cur) {
      pl.missing = true;
      pl.missingAt = here();
      pl.missingType = declared;
      pl.declaredAttr = checkNames(segs, i, declared, line);
      for (size_t n = 1; n < segs.size(); ++n) pl.keyNamed = pl.keyNamed || (!segs[n].key && isSecretName(segs[n].text));
      return pl;
    }
    Zel::TypeInfo const* t = cur->fwkType();
    if (!t) inspect(nullptr, here(), line);
    Zel::AttrInfo const* a = nullptr;
    if (segs[i].key) {
      a = soleCollection(t);
      if (!a) throw ScenarioError{line, here() + " (" + t->name + ") is not a directory; name the collection: " + here() + ".ATTRIBUTE[KEY]"};
    } else {
      a = t->attr(segs[i].text);
      if (!a) throw ScenarioError{line, noAttributeText(t, segs[i].text, " (at " + joinPath(segs, i + 1) + ")")};
      ++i;
    }
    size_t atAt = i;
    auto at = [&] { return joinPath(segs, atAt); };
    bool last = i == segs.size();
    if (last) {
      pl.owner = cur;
      pl.type = t;
      pl.attr = a;
      return pl;
    }
    if (segs[i].key) {
      if (a->kind != Zel::AttrKind::Coll && a->kind != Zel::AttrKind::Map)
        throw ScenarioError{line, at() + " is not a collection, so it takes no [KEY]"};
      std::string k = keyText(*a, segs[i].text, line);
      // The key's own parser checks it here, so that a bad key is reported
      // as one whatever the step does with it.
      Zel::Ptr<Zel::PtrInterface> entry;  // read once, for the check and the walk on
      try {
        if (a->kind == Zel::AttrKind::Map && a->hasValue) a->hasValue(*cur, k);
        if (a->kind == Zel::AttrKind::Coll && a->getEntry) entry = a->getEntry(*cur, k);
      } catch (Zel::ParseError const& e) {
        throw badKey(line, segs[i].text, a->name, e.what());
      } catch (Zel::RangeException const& e) {
        // The key's own type refuses it (a VRF name too long): a bad key too.
        throw badKey(line, segs[i].text, a->name, e.what());
      }
      ++i;
      if (i == segs.size()) {
        pl.owner = cur;
        pl.type = t;
        pl.attr = a;
        pl.hasKey = true;
        pl.key = k;
        pl.keyWritten = segs[i - 1].text;
        return pl;
      }
      if (a->kind == Zel::AttrKind::Map)
        throw ScenarioError{line, at() + " holds values, not entities, so " + joinPath(segs, i) + " has no attributes"};
      if (!a->getEntry) throw ScenarioError{line, at() + " cannot be read"};
      cur = entry;
      declared = heldType(*a);
      continue;
    }
    switch (a->kind) {
      case Zel::AttrKind::Ref:
        if (!a->getRef) throw ScenarioError{line, at() + " cannot be read"};
        cur = a->getRef(*cur);
        declared = heldType(*a);
        break;
      case Zel::AttrKind::Coll:
      case Zel::AttrKind::Map:
        throw ScenarioError{line, at() + " is a collection: name an entry with [KEY]"};
      case Zel::AttrKind::Op:
        throw ScenarioError{line, at() + " is an operation, so it has no attributes"};
      default:
        throw ScenarioError{line, at() + " is a value, so it has no attributes"};
    }
  }
  return pl;
}

Zel::Ptr<Zel::PtrInterface> resolveObject(Context& ctx, std::string const& path, int line) {
  Place pl = resolve(ctx, path, line);
  // Must come before the test of attr, which is null for a missing Place as well.
  if (pl.missing) return nullptr;
  if (!pl.attr) return pl.object;
  if (pl.attr->kind == Zel::AttrKind::Ref) {
    if (!pl.attr->getRef) throw ScenarioError{line, pl.text + " cannot be read"};
    return pl.attr->getRef(*pl.owner);
  }
  if (pl.attr->kind == Zel::AttrKind::Coll && pl.hasKey) {
    if (!pl.attr->getEntry) throw ScenarioError{line, pl.text + " cannot be read"};
    // Looks the entry up by key again, since the Place carries the key but not the entry resolve
    // read.
    return pl.attr->getEntry(*pl.owner, pl.key);
  }
  // Left for plain values, operations, maps, and collections named without a key.
  throw ScenarioError{line, pl.text + " does not name an entity"};
}

}  // namespace Host
