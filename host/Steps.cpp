/*
 * Carries out the scenario steps that act on entities, on the clock and on the simulated engine.
 * Most path steps follow one route: count the words, resolve the path word to a Place, refuse a
 * Place that has no owner or attribute, then branch on the attribute's kind and call the function
 * its AttrInfo carries. What the scenario got wrong is thrown as a ScenarioError with the step's
 * line, and the checks come before the write they guard. The steps share the Context, which holds
 * the named entities and the key texts to keep out of messages. References are counted, so each
 * step that puts an existing entity into another first looks for a cycle.
 */
#include "Steps.h"
#include <cmath>
#include <map>
#include <set>
#include "EngineView.h"
#include "Path.h"
#include "StartupHint.h"
#include "Suggest.h"
#include "Values.h"
#include "rib/Engine.h"

namespace Host {

namespace {

// Both bounds are inclusive and count the words after the step's own name: del passes 1 and 1 for
// its path alone. Callers index s.words right after this, so it has to run first.
void needWords(Step const& s, size_t lo, size_t hi, char const* form) {
  if (s.words.size() < lo || s.words.size() > hi) throw ScenarioError{s.line, std::string("expected \"") + form + "\""};
}

// A dot or an opening bracket anywhere makes the word a path: a.b and a[1] are paths, a is not.
// new picks between its two forms by this, and call puts a word that is no path under root.
bool isPath(std::string const& w) { return w.find_first_of(".[") != std::string::npos; }
bool isPresets(std::string const& w) { return !w.empty() && w.front() == '{'; }

// The words of a new step before its presets: a {...} list among them would
// be taken for a name, a type or a key, and be printed back as one in the
// refusal, key text and all.
void refuseEarlyPresets(Step const& s, size_t n, char const* form) {
  // The step's own name counts as word 1 and is not in s.words, hence i + 2: in "new x {a=1} T"
  // the list has index 1 and is reported as word 3. The message gives the position and not the
  // text, which may hold a key.
  for (size_t i = 0; i < n; ++i)
    if (isPresets(s.words[i]))
      throw ScenarioError{s.line, "word " + std::to_string(i + 2) + " is a {field=VALUE ...} list, which stands last: \"" +
                                      form + "\""};
}

// Turns a word written with a leading @ into the entity it names. Callers test for the @ first, so
// the word has at least one character here. An entity that does not resolve is refused, so the
// caller gets one it can store.
Zel::Ptr<Zel::PtrInterface> entityFor(Context& ctx, std::string const& word, int line) {
  // resolve drops a leading @ itself, so the word goes as it is, uncopied;
  // only a second @ must stay for resolve to see.
  bool whole = !word.empty() && word[0] == '@' && !(word.size() > 1 && word[1] == '@');
  auto e = whole ? resolveObject(ctx, word, line) : resolveObject(ctx, word.substr(1), line);
  if (!e) throw ScenarioError{line, "no entity at " + word.substr(1)};
  return e;
}

// Entities hold each other through the entities their Ref attributes and
// Coll entries hold, by counted references: entities that come to hold
// each other are never released. Whether an entity of type from may hold
// one of type to, directly or through what it holds, by the declared types
// (a collection of any type, a directory, may hold anything): most writes
// of an entity cannot close a cycle, and this tells them apart without
// looking at any entity.
bool mayHold(Zel::TypeInfo const* from, Zel::TypeInfo const* to) {
  // The static map keeps each answer for the life of the process, so the type graph is searched
  // once for a pair of types however many writes ask about it.
  static std::map<std::pair<Zel::TypeInfo const*, Zel::TypeInfo const*>, bool> known;
  auto it = known.find({from, to});
  if (it != known.end()) return it->second;
  bool may = false;
  // The search starts from the attributes of from and does not count from as holding itself:
  // mayHold(T, T) is true when T's attributes lead back to T or to something unknown. The case of
  // one and the same entity is left to holds.
  std::vector<Zel::TypeInfo const*> toVisit{from};
  std::set<Zel::TypeInfo const*> seen{from};
  while (!toVisit.empty() && !may) {
    Zel::TypeInfo const* t = toVisit.back();
    toVisit.pop_back();
    for (auto const& a : t->attrs) {
      if (a.kind != Zel::AttrKind::Ref && a.kind != Zel::AttrKind::Coll) continue;
      // Null stands both for an attribute of any type and for a type name the lookup does not
      // know. Both count as "may hold": the cost is a walk over entities that finds nothing, where
      // the opposite answer would let a cycle through.
      Zel::TypeInfo const* held = a.anyType ? nullptr : Zel::typeLookup(a.valueType);
      if (!held || held == to) { may = true; break; }
      // Types may refer to each other in a ring, so a type is queued the first time it is met and
      // not again; without this the loop might not end.
      if (seen.insert(held).second) toVisit.push_back(held);
    }
  }
  known[{from, to}] = may;
  return may;
}

// Whether the attribute may lead to an entity of type to.
bool mayLeadTo(Zel::AttrInfo const& a, Zel::TypeInfo const* to) {
  // Values, maps of values and operations hold no entity, so they can be passed over without being
  // read.
  if (a.kind != Zel::AttrKind::Ref && a.kind != Zel::AttrKind::Coll) return false;
  Zel::TypeInfo const* held = a.anyType ? nullptr : Zel::typeLookup(a.valueType);
  return !held || held == to || mayHold(held, to);
}

// Whether target is from, or an entity that from holds, directly or through
// what it holds. Only the attributes that may lead to target's type are read.
bool holds(Zel::PtrInterface const* from, Zel::PtrInterface const* target) {
  // Putting an entity into itself is the shortest cycle, and it is caught here before any type is
  // compared.
  if (from == target) return true;
  Zel::TypeInfo const* to = target->fwkType();
  Zel::TypeInfo const* t = from ? from->fwkType() : nullptr;
  // Most calls end here on the declared types alone, and the walk over real entities below is left
  // for pairs whose types allow a cycle.
  if (!t || !to || !mayHold(t, to)) return false;
  std::vector<Zel::PtrInterface const*> toVisit{from};
  std::set<Zel::PtrInterface const*> seen{from};
  // Handles one held entity: an empty reference is passed over, the target ends the search, and
  // anything else is queued once. An entity shared by several holders is therefore read a single
  // time, and a ring already present does not loop forever.
  auto reached = [&](Zel::Ptr<Zel::PtrInterface> const& e) {
    if (!e) return false;
    if (e.ptr() == target) return true;
    if (seen.insert(e.ptr()).second) toVisit.push_back(e.ptr());
    return false;
  };
  while (!toVisit.empty()) {
    Zel::PtrInterface const* e = toVisit.back();
    toVisit.pop_back();
    Zel::TypeInfo const* et = e->fwkType();
    if (!et) continue;
    for (auto const& a : et->attrs) {
      if (!mayLeadTo(a, to)) continue;
      if (a.kind == Zel::AttrKind::Ref && a.getRef && reached(a.getRef(*e))) return true;
      if (a.kind == Zel::AttrKind::Coll && a.keys && a.getEntry)
        for (auto const& k : a.keys(*e))
          if (reached(a.getEntry(*e, k))) return true;
    }
  }
  return false;
}

// Refuses to put value (what the scenario wrote for it) at place, an
// attribute or entry of owner, when value holds owner: they would hold
// each other.
void refuseCycle(Zel::PtrInterface const& owner, Zel::Ptr<Zel::PtrInterface> const& value, std::string const& place,
                 std::string const& what, int line) {
  // The question is asked from the value's side: to put b into a, b must not already lead to a. If
  // b.x holds a, then holds(b, a) is true and "set a.y @b" is refused. A null value closes no
  // cycle and passes.
  if (value && holds(value.ptr(), &owner))
    throw ScenarioError{line, place + " cannot hold " + what + ": " + what +
                                  " would then hold itself, and entities that hold each other are never released"};
}

// After this returns, pl.attr can be dereferenced, and the callers do so at once. The missing case
// is tested first, so that a path broken off halfway is reported at the place where it broke and
// not as a path to an entity.
void requireOwner(Context const& ctx, Place const& pl, int line, char const* step) {
  if (pl.missing) throw ScenarioError{line, "no entity at " + pl.missingAt + startupHint(ctx, pl)};
  if (!pl.attr) throw ScenarioError{line, std::string(step) + " needs an attribute or an entry, and " + pl.text + " is an entity"};
}

char const* const kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// Sets {field=VALUE ...} on a new entity before it goes anywhere; true when
// one of them puts an entity into it.
bool applyPresets(Context& ctx, Zel::Ptr<Zel::PtrInterface> const& e, std::string const& presets, int line) {
  Zel::TypeInfo const* t = inspect(e.ptr(), "the new entity", line);
  std::vector<std::pair<std::string, std::string>> fields;
  try {
    fields = Zel::parseFields(presets);
  } catch (Zel::ParseError const&) {
    // The parser's own message is dropped here, because it might quote part of a list that holds a
    // key's text.
    throw ScenarioError{line, "bad {field=VALUE ...} list"};
  }
  // Every key's text of the list is given before any field is checked: a
  // refusal of one field may quote a text given for a key in another.
  ctx.keyTextsGiven(presets, false);
  bool const keyed = namesKey(presets);
  bool holdsEntity = false;
  for (auto const& fv : fields) {
    Zel::AttrInfo const* a = t->attr(fv.first);
    // In a list that names a key, a field name of more than letters, digits
    // and _ (simpleAuth"K") may hold a key's text.
    if (!a && keyed && fv.first.find_first_not_of(kNameCharacters) != std::string::npos)
      throw ScenarioError{line, "a field name of the {field=VALUE ...} list is not an attribute name (it is not shown: it may hold a key's text)"};
    if (!a) throw ScenarioError{line, noAttributeText(t, fv.first)};
    // The fields are set one after the other, in the order written. A refusal at a later field
    // leaves the earlier ones set, but on an entity that the callers have not yet stored anywhere.
    if (a->kind == Zel::AttrKind::Scalar && a->set) {
      // checkValue expects a Place, and no path led to this entity, so one is filled in by hand
      // with the owner, its type and the attribute. It has no key, since a preset field names no
      // entry.
      Place pl;
      pl.owner = e;
      pl.type = t;
      pl.attr = a;
      checkValue(ctx, pl, fv.second, line);
      setChecked(*a, line, [&] { a->set(*e, fv.second); });
    } else if (a->kind == Zel::AttrKind::Ref && a->setRef) {
      if (fv.second == "none") a->setRef(*e, nullptr);
      else if (!fv.second.empty() && fv.second[0] == '@') {
        a->setRef(*e, entityFor(ctx, fv.second, line));
        // Only an entity put in by a preset can make the new entity lead back to its future owner,
        // so this flag tells newAtPath whether the cycle search is needed. Setting none does not
        // raise it.
        holdsEntity = true;
      } else throw ScenarioError{line, fv.first + " holds an entity: give @NAME or none"};
    } else {
      // Maps, collections and operations end here, and so do values and references that have no
      // setter.
      throw ScenarioError{line, fv.first + " cannot be preset; set it after new"};
    }
  }
  return holdsEntity;
}

// The key as create() reads it: the parts comma-separated.
std::string createKey(std::string const& written) {
  // The empty test comes first because front() needs a character. A key not in braces goes through
  // as written, while {a=1 b=2} becomes 1,2: the field names are dropped and the values keep their
  // order.
  if (written.empty() || written.front() != '{') return written;
  std::string out;
  for (auto const& fv : Zel::parseFields(written)) out += (out.empty() ? "" : ",") + fv.second;
  return out;
}

// Suggests only types that typeNamed would accept, so that following the hint does not lead to the
// next refusal.
std::string nearestTypes(Context const& ctx, std::string const& name) {
  std::vector<std::string> names;
  for (auto const* t : Zel::types())
    if (t->create && !ctx.isPluginType(t)) names.push_back(t->name);
  return nearestOf(name, names);
}

// Types that only the plug-in creates (its root among them) are refused:
// a second root would take over the process-wide engine callbacks, and
// releasing it would silence the real root's.
Zel::TypeInfo const* typeNamed(Context const& ctx, std::string const& name, int line) {
  // The plug-in's types are tested before the unknown ones, so that such a name gets the message
  // that points to root and not a list of similar names.
  Zel::TypeInfo const* t = Zel::typeLookup(name);
  if (t && ctx.isPluginType(t))
    throw ScenarioError{line, name + " is created by the plug-in only; a scenario reaches it through root"};
  if (!t || !t->create) throw ScenarioError{line, "unknown type " + name + nearestTypes(ctx, name)};
  return t;
}

// Makes an entity that is known by name and that nothing else holds yet. Its presets may put
// existing entities into it, but none of those can hold it, so no cycle search is needed here.
void newStandalone(Context& ctx, Step const& s) {
  // The words before the presets, read in place.
  std::vector<std::string> const& w = s.words;
  size_t n = w.size();
  std::string const* presets = nullptr;
  // The decrement takes the list out of the count, so n is from here on the number of words before
  // it: "new x T {a=1}" leaves n at 2. The pointer refers into s.words, which outlives this call.
  if (n > 0 && isPresets(w[n - 1])) presets = &w[--n];
  char const* const form = "new NAME TYPE [KEY] [{field=VALUE ...}]";
  refuseEarlyPresets(s, n, form);
  if (n < 2 || n > 3) throw ScenarioError{s.line, std::string("expected \"") + form + "\""};
  std::string const& name = w[0];
  // root and none have meanings of their own in other steps, and the listed characters belong to
  // the syntax of references, keys and field lists. A name with a dot or a bracket does not get
  // here, since runNew takes it for a path.
  if (name == "root" || name == "none" || name.find_first_of("@\"{}=,") != std::string::npos)
    throw ScenarioError{s.line, "\"" + name + "\" cannot name an entity"};
  Zel::TypeInfo const* t = typeNamed(ctx, w[1], s.line);
  // The key must be there exactly when the type declares key fields. The refusal lists the fields
  // in their declared order, joined as "a,b" for a type with two.
  if (!t->keyFields.empty() && n != 3) {
    std::string k;
    for (auto const& f : t->keyFields) k += (k.empty() ? "" : ",") + f;
    throw ScenarioError{s.line, t->name + " needs a key (" + k + "): new NAME TYPE KEY"};
  }
  if (t->keyFields.empty() && n == 3) throw ScenarioError{s.line, t->name + " has no key"};
  std::string const key = n == 3 ? w[2] : "";
  Zel::Ptr<Zel::PtrInterface> e;
  try {
    e = t->create(name, key);
  } catch (Zel::ParseError const& x) {
    throw ScenarioError{s.line, "bad key " + key + " of " + t->name + ": " + x.what()};
  } catch (Zel::RangeException const& x) {
    throw ScenarioError{s.line, "bad key " + key + " of " + t->name + ": " + x.what()};
  }
  if (!e) throw ScenarioError{s.line, "type " + t->name + " made no entity"};
  if (presets) applyPresets(ctx, e, *presets, s.line);
  // The name is entered last, so a step refused at its key or its presets leaves the names as they
  // were. An entity that already had this name is replaced under it.
  ctx.names[name] = e;
}

// Makes an entity directly in its place: an entry of a collection, or the entity a reference
// attribute holds. Creation, presets, cycle check and storing run in that order, so the owner is
// not changed until nothing is left to refuse here.
void newAtPath(Context& ctx, Step const& s) {
  // The words before the presets, read in place.
  std::vector<std::string> const& w = s.words;
  size_t n = w.size();
  std::string const* presets = nullptr;
  // The list is looked for from the second word on, because the first must stay the path. A lone
  // "{a=1.5}" comes here because of its dot, stays among the words before the presets, and is then
  // refused as word 2.
  if (n > 1 && isPresets(w[n - 1])) presets = &w[--n];
  char const* const form = "new PATH [TYPE] [{field=VALUE ...}]";
  refuseEarlyPresets(s, n, form);
  if (n == 0 || n > 2) throw ScenarioError{s.line, std::string("expected \"") + form + "\""};
  Place pl = resolve(ctx, w[0], s.line);
  requireOwner(ctx, pl, s.line, "new PATH");
  Zel::AttrInfo const& a = *pl.attr;
  std::string const typeName = n == 2 ? w[1] : "";
  if (a.kind == Zel::AttrKind::Coll && pl.hasKey) {
    // A collection of one type supplies the type itself, and a TYPE written anyway must match it.
    // A collection of any type has none to supply, so the step must name it.
    if (a.anyType && typeName.empty())
      throw ScenarioError{s.line, a.name + " holds entities of any type: give the TYPE"};
    if (!a.anyType && !typeName.empty() && typeName != a.valueType)
      throw ScenarioError{s.line, a.name + " holds " + a.valueType + " entries, not " + typeName};
    Zel::TypeInfo const* t = typeNamed(ctx, typeName.empty() ? a.valueType : typeName, s.line);
    if (!a.putEntry) throw ScenarioError{s.line, pl.text + " cannot be written"};
    // Two forms of the key are in use: create gets this text, built from the key as written, while
    // putEntry below gets pl.key from the resolved path.
    std::string key = createKey(pl.keyWritten);
    Zel::Ptr<Zel::PtrInterface> e;
    try {
      // The entity is named after its key without quotes. A type without key fields gets an empty
      // key, although the entry it goes into has one.
      e = t->keyFields.empty() ? t->create(Zel::unquoted(key), "") : t->create(Zel::unquoted(key), key);
    } catch (Zel::ParseError const& x) {
      throw badKey(s.line, pl.keyWritten, t->name, x.what());
    } catch (Zel::RangeException const& x) {
      throw badKey(s.line, pl.keyWritten, t->name, x.what());
    }
    if (!e) throw ScenarioError{s.line, "type " + t->name + " made no entity"};
    // The search runs only when a preset put an entity in. It can find the owner through that
    // entity: with "new a.list[1] {x=@a}" the new entry would hold a, and a would hold the entry.
    if (presets && applyPresets(ctx, e, *presets, s.line)) refuseCycle(*pl.owner, e, pl.text, "the new entity", s.line);
    a.putEntry(*pl.owner, pl.key, e);
  } else if (a.kind == Zel::AttrKind::Ref && !pl.hasKey) {
    if (!typeName.empty() && typeName != a.valueType)
      throw ScenarioError{s.line, a.name + " holds a " + a.valueType + ", not " + typeName};
    Zel::TypeInfo const* t = typeNamed(ctx, a.valueType, s.line);
    // A reference path has no [KEY] to take the key from, so an entity with key fields has to be
    // made under a name first and set afterwards.
    if (!t->keyFields.empty())
      throw ScenarioError{s.line, t->name + " has a key: create it with new NAME TYPE KEY and set " + pl.text + " @NAME"};
    if (!a.setRef) throw ScenarioError{s.line, pl.text + " cannot be written"};
    auto e = t->create(a.name, "");
    if (!e) throw ScenarioError{s.line, "type " + t->name + " made no entity"};
    if (presets && applyPresets(ctx, e, *presets, s.line)) refuseCycle(*pl.owner, e, pl.text, "the new entity", s.line);
    a.setRef(*pl.owner, e);
  } else {
    throw ScenarioError{s.line, "new PATH makes an entry of a collection of entities, or the entity an attribute holds; " +
                                    pl.text + " is neither"};
  }
}

// A composite value may repeat the entry's key in its key field, but not
// contradict it: the entry would then say one key and sit under another.
void checkKeyField(Context& ctx, Place const& pl, std::string const& v, int line) {
  std::string field = keyFieldOf(*pl.attr);
  // A value that is no field list cannot name the key, and an attribute without a key field has
  // nothing to contradict.
  if (field.empty() || !isPresets(v)) return;
  for (auto const& fv : Zel::parseFields(v)) {
    if (fv.first != field) continue;
    // Both sides go through the same normalization, so two spellings of one key agree. With key
    // field id and the entry [7], {id=7 ...} passes and {id=8 ...} is refused.
    if (normalized(ctx, pl, "{" + field + "=" + fv.second + "}") != normalized(ctx, pl, "{" + field + "=" + pl.key + "}"))
      throw ScenarioError{line, field + "=" + fv.second + " differs from the entry's key [" + pl.keyWritten + "]"};
  }
}

// A del of an entry that is not there would do nothing, most likely
// because its key is misspelt: it is refused with the keys nearest to it.
void refuseAbsentEntry(Place const& pl, int line) {
  Zel::AttrInfo const& a = *pl.attr;
  Zel::PtrInterface const& o = *pl.owner;
  // Where the attribute has no way to tell whether the entry exists, the entry counts as present
  // and the del goes on. Kinds other than Coll and Map count as present too.
  bool present = a.kind == Zel::AttrKind::Coll ? !a.getEntry || a.getEntry(o, pl.key)
                 : a.kind == Zel::AttrKind::Map ? !a.hasValue || a.hasValue(o, pl.key)
                                                : true;
  if (present || !a.keys) return;
  std::vector<std::string> keys;
  for (auto const& k : a.keys(o)) keys.push_back(keyShown(k));
  std::string what = pl.text + " is absent: nothing to delete";
  // With no entries there is no near key to offer, so the message says that instead.
  if (keys.empty()) throw ScenarioError{line, what + "; " + a.name + " has no entries"};
  throw ScenarioError{line, what + nearestOf(pl.keyWritten, keys)};
}

}  // namespace

ScenarioError badValue(Zel::AttrInfo const& a, int line, std::string const& why, bool secret) {
  // The reason is left out here, also from the call to kindWanted, because a parser's message may
  // quote the refused text.
  if (secret || isSecretAttr(a)) return ScenarioError{line, "bad value for " + a.name + " (wanted: " + kindWanted(a) + ")"};
  return ScenarioError{line, "bad value for " + a.name + ": " + why + " (wanted: " + kindWanted(a, why) + ")"};
}

// Reads the value and changes nothing. It turns RangeException as well as ParseError into a
// refusal, whereas setChecked catches ParseError alone, so setters of written values are run after
// it.
void checkValue(Context const& ctx, Place const& pl, std::string const& v, int line) {
  try {
    valueChecked(ctx, pl, v);
  } catch (Zel::ParseError const& e) {
    throw badValue(*pl.attr, line, e.what(), namesKey(v));
  } catch (Zel::RangeException const& e) {
    throw badValue(*pl.attr, line, e.what(), namesKey(v));
  }
}

void runNew(Context& ctx, Step const& s) {
  if (s.words.empty()) throw ScenarioError{s.line, "expected \"new NAME TYPE [KEY]\" or \"new PATH [TYPE]\""};
  if (isPath(s.words[0])) newAtPath(ctx, s);
  else newStandalone(ctx, s);
}

void runSet(Context& ctx, Step const& s) {
  needWords(s, 2, 2, "set PATH VALUE");
  Place pl = resolve(ctx, s.words[0], s.line);
  // What a set under an entity not made yet lacks is that entity's new,
  // unless only the plug-in makes it: then a new would be refused.
  if (pl.missing && pl.missingType && ctx.isPluginType(pl.missingType))
    throw ScenarioError{s.line, "no entity at " + pl.missingAt + ": the plug-in creates it" + startupHint(ctx, pl)};
  // The suggested command ends in TYPE when the path does not tell which type belongs there;
  // otherwise new PATH finds the type by itself.
  if (pl.missing)
    throw ScenarioError{s.line, "no entity at " + pl.missingAt + ": create it first with new " + pl.missingAt +
                                    (pl.missingType ? "" : " TYPE")};
  requireOwner(ctx, pl, s.line, "set");
  Zel::AttrInfo const& a = *pl.attr;
  Zel::PtrInterface& o = *pl.owner;
  std::string const& v = s.words[1];
  // The text is handed over before the checks below, since their refusals may quote what the
  // scenario wrote.
  ctx.keyTextsGiven(v, isSecretAttr(a));
  bool ref = !v.empty() && v[0] == '@';
  switch (a.kind) {
    case Zel::AttrKind::Scalar:
      if (pl.hasKey) throw ScenarioError{s.line, a.name + " is not a collection, so it takes no [KEY]"};
      if (ref) throw ScenarioError{s.line, a.name + " holds a value, not an entity"};
      if (!a.set) throw ScenarioError{s.line, pl.text + " cannot be set"};
      checkValue(ctx, pl, v, s.line);
      setChecked(a, s.line, [&] { a.set(o, v); });
      return;
    case Zel::AttrKind::Map:
      if (!pl.hasKey) throw ScenarioError{s.line, pl.text + " is a collection: name an entry with [KEY]"};
      if (ref) throw ScenarioError{s.line, a.name + " holds values, not entities"};
      if (!a.setValue) throw ScenarioError{s.line, pl.text + " cannot be set"};
      checkValue(ctx, pl, v, s.line);
      setChecked(a, s.line, [&] {
        // This runs inside setChecked because it parses the value again, so that a ParseError from
        // it is reported like one from the setter. It also stands before setValue, so that a
        // contradicting key leaves the map unchanged.
        checkKeyField(ctx, pl, v, s.line);
        a.setValue(o, pl.key, withKeyField(a, pl.key, v));
      });
      return;
    case Zel::AttrKind::Ref:
      if (pl.hasKey) throw ScenarioError{s.line, a.name + " is not a collection, so it takes no [KEY]"};
      if (!a.setRef) throw ScenarioError{s.line, pl.text + " cannot be set"};
      if (v == "none") { a.setRef(o, nullptr); return; }
      if (!ref) throw ScenarioError{s.line, a.name + " holds an entity: give @NAME, @PATH or none"};
      {
        auto e = entityFor(ctx, v, s.line);
        // Unlike a new entity, this one may have been in use for long and already lead to the
        // owner, so the search runs for each reference that is set. The same holds for collection
        // entries below.
        refuseCycle(o, e, pl.text, v, s.line);
        a.setRef(o, e);
      }
      return;
    case Zel::AttrKind::Coll:
      if (!pl.hasKey) throw ScenarioError{s.line, pl.text + " is a collection: name an entry with [KEY]"};
      if (!ref) throw ScenarioError{s.line, a.name + " holds entities: give @NAME or @PATH, or use new " + pl.text};
      if (!a.putEntry) throw ScenarioError{s.line, pl.text + " cannot be set"};
      {
        auto e = entityFor(ctx, v, s.line);
        refuseCycle(o, e, pl.text, v, s.line);
        a.putEntry(o, pl.key, e);
      }
      return;
    case Zel::AttrKind::Op:
      throw ScenarioError{s.line, a.name + " is an operation: use call"};
  }
}

void runDel(Context& ctx, Step const& s) {
  needWords(s, 1, 1, "del PATH");
  Place pl = resolve(ctx, s.words[0], s.line);
  requireOwner(ctx, pl, s.line, "del");
  Zel::AttrInfo const& a = *pl.attr;
  Zel::PtrInterface& o = *pl.owner;
  if (a.kind == Zel::AttrKind::Op) throw ScenarioError{s.line, a.name + " is an operation: use call"};
  if (pl.hasKey) {
    if (!a.delEntry) throw ScenarioError{s.line, pl.text + " cannot be deleted"};
    // Stands before delEntry, which would otherwise be called for a key that is not there and
    // leave the misspelling unnoticed.
    refuseAbsentEntry(pl, s.line);
    a.delEntry(o, pl.key);
    return;
  }
  // Without a key, del applies to the whole attribute. Its own del function goes first; a
  // reference without one is emptied by setting it to null, and anything else is refused.
  if (a.del) { a.del(o); return; }
  if (a.kind == Zel::AttrKind::Ref && a.setRef) { a.setRef(o, nullptr); return; }
  throw ScenarioError{s.line, pl.text + " cannot be deleted"};
}

void runMount(Context& ctx, Step const& s) {
  needWords(s, 2, 2, "mount ATTRIBUTE NAME");
  auto root = ctx.rootObject(s.line);
  Zel::TypeInfo const* t = inspect(root.ptr(), "root", s.line);
  Zel::AttrInfo const* a = t->attr(s.words[0]);
  if (!a) throw ScenarioError{s.line, noAttributeText(t, echoed(s.words[0]))};
  if (a->kind != Zel::AttrKind::Ref || !a->setRef) throw ScenarioError{s.line, s.words[0] + " is not an input of the root"};
  std::string const& n = s.words[1];
  // none unmounts the input. It is tested before the lookup, and newStandalone refuses it as an
  // entity's name, so the two cannot be confused.
  if (n == "none") { a->setRef(*root, nullptr); return; }
  // The name may be written with or without its @.
  auto e = resolveObject(ctx, n[0] == '@' ? n.substr(1) : n, s.line);
  if (!e) throw ScenarioError{s.line, "no entity at " + n};
  refuseCycle(*root, e, "root." + a->name, n, s.line);
  a->setRef(*root, e);
}

void runCall(Context& ctx, Step const& s) {
  if (s.words.empty()) throw ScenarioError{s.line, "expected \"call OPERATION [ARG...]\""};
  // A bare word means an operation of the root: "call x" is read as "call root.x".
  std::string target = isPath(s.words[0]) ? s.words[0] : "root." + s.words[0];
  Place pl = resolve(ctx, target, s.line);
  requireOwner(ctx, pl, s.line, "call");
  // An operation may share its name with a collection (routeConfig).
  Zel::AttrInfo const* op = nullptr;
  // resolve may have returned the collection of that name, so the type's attributes are searched
  // again for an operation. Without this a shared name would be refused as no operation.
  for (auto const& a : pl.type->attrs)
    if (a.name == pl.attr->name && a.kind == Zel::AttrKind::Op) op = &a;
  if (!op || pl.hasKey || !op->invoke) throw ScenarioError{s.line, pl.text + " is not an operation"};
  std::vector<Zel::OpArg> args;
  for (size_t i = 1; i < s.words.size(); ++i) {
    Zel::OpArg arg;
    arg.text = s.words[i];
    // An argument with @ carries both its text and the entity; any other carries the text alone
    // and leaves ref empty.
    if (!arg.text.empty() && arg.text[0] == '@') arg.ref = entityFor(ctx, arg.text, s.line);
    args.push_back(arg);
  }
  op->invoke(*pl.owner, args);
}

void runTime(Context&, Step const& s) {
  needWords(s, 1, 1, "time +SECONDS or time SECONDS");
  std::string w = s.words[0];
  bool relative = !w.empty() && w[0] == '+';
  if (relative) w = w.substr(1);
  double v = 0;
  try {
    v = Zel::parsed<double>(w);
  } catch (Zel::ParseError const&) {
    throw ScenarioError{s.line, "bad time " + echoed(s.words[0])};
  }
  Zel::Clock* clock = Zel::activityManager()->clock();
  // With the clock at 100, "+5" leads to 105 and "105" to the same time, while "90" is refused
  // further down as before the clock.
  double target = relative ? clock->now() + v : v;
  // v and target are tested separately, because two finite numbers can add up to infinity. A
  // negative v is refused in both forms, so "+-5" cannot turn the clock back.
  if (!std::isfinite(v) || !std::isfinite(target) || v < 0)
    throw ScenarioError{s.line, "bad time " + s.words[0] + ": a finite number of seconds, not negative"};
  if (target < clock->now())
    throw ScenarioError{s.line, "time " + s.words[0] + " is before the clock (" + Zel::valueText(clock->now()) + ")"};
  clock->advanceTo(target);
}

namespace {

template <class T>
T number(std::string const& w, char const* what, int line) {
  try {
    return Zel::parsed<T>(w);
  } catch (Zel::ParseError const&) {
    throw ScenarioError{line, std::string("bad ") + what + " " + echoed(w)};
  }
}

std::vector<std::pair<U32, std::string>> tagValues(std::string const& text, int line) {
  if (text.empty() || text.front() != '{') throw ScenarioError{line, "expected {TAG=VALUE ...}, got " + text};
  std::vector<std::pair<U32, std::string>> out;
  try {
    for (auto const& fv : Zel::parseFields(text)) out.emplace_back(Zel::parsed<U32>(fv.first), fv.second);
    // The list is built for its check alone and then dropped; the caller gets the pairs as text.
    // Being inside the try, a value it refuses is reported with this step's line.
    Rib::PlainList check(out);  // refuses a value that is no number, address, flag or string
  } catch (Zel::ParseError const& e) {
    throw ScenarioError{line, std::string("bad {TAG=VALUE ...}: ") + e.what()};
  }
  return out;
}

// The match is exact: True or yes is refused and not taken for false.
bool flag(std::string const& w, int line) {
  if (w == "true" || w == "1") return true;
  if (w == "false" || w == "0") return false;
  throw ScenarioError{line, "bad flag " + echoed(w) + " (true or false)"};
}

}  // namespace

void runEngine(Context&, Step const& s) {
  if (s.words.empty()) throw ScenarioError{s.line, "engine needs what the engine does"};
  Rib::Engine& e = Rib::Engine::instance();
  std::string const& what = s.words[0];
  // w holds the arguments without the engine step's name, so the counts below are one less than
  // the words after "engine".
  std::vector<std::string> w(s.words.begin() + 1, s.words.end());
  int l = s.line;
  if (what == "numlsa") {
    if (w.size() != 2) throw ScenarioError{l, "expected \"engine numlsa INSTANCE COUNT\""};
    e.numLsaIs(number<U32>(w[0], "instance", l), number<U32>(w[1], "count", l));
  } else if (what == "message") {
    if (w.size() != 2) throw ScenarioError{l, "expected \"engine message ID {TAG=VALUE ...}\""};
    U32 id = number<U32>(w[0], "message id", l);
    auto values = tagValues(w[1], l);
    if (!e.message(id, values)) throw ScenarioError{l, "no callback is registered for message " + w[0]};
  } else if (what == "answer") {
    char const* form = "expected \"engine answer HANDLE [path {TAG=VALUE ...}] {TAG=VALUE ...} [last]\"";
    if (w.size() < 2) throw ScenarioError{l, form};
    U16 handle = number<U16>(w[0], "handle", l);
    // i walks over the optional parts. For "answer 5 path {1=2} {3=4} last", w has 5 words and i
    // goes from 1 to 3 past the path, to 4 past the values and to 5 past last. A word left over
    // makes i differ from the size and is refused.
    size_t i = 1;
    std::vector<std::pair<U32, std::string>> path, values;
    if (w[i] == "path") {
      if (i + 1 >= w.size()) throw ScenarioError{l, form};
      path = tagValues(w[i + 1], l);
      i += 2;
    }
    if (i >= w.size()) throw ScenarioError{l, form};
    values = tagValues(w[i++], l);
    bool last = false;
    if (i < w.size() && w[i] == "last") { last = true; ++i; }
    if (i != w.size()) throw ScenarioError{l, form};
    // Asked before the answer is given, so that an unknown handle and a request without a callback
    // get different messages.
    if (!e.request(handle)) throw ScenarioError{l, "no data-get request is waiting with handle " + w[0]};
    if (!e.answer(handle, path, values, last)) throw ScenarioError{l, "the request with handle " + w[0] + " has no answer callback"};
  } else if (what == "record-lsa") {
    if (w.size() != 2) throw ScenarioError{l, "expected \"engine record-lsa INSTANCE COUNT\""};
    U32 inst = number<U32>(w[0], "instance", l), count = number<U32>(w[1], "count", l);
    if (!e.recordLsa(inst, count)) throw ScenarioError{l, "no notifiee record with an LSA-count callback is registered"};
  } else if (what == "record-rux") {
    if (w.size() != 4) throw ScenarioError{l, "expected \"engine record-rux INSTANCE MONO GRACE SHUTDOWN\""};
    U32 inst = number<U32>(w[0], "instance", l), mono = number<U32>(w[1], "time", l), grace = number<U32>(w[2], "time", l);
    bool shut = flag(w[3], l);
    if (!e.recordRux(inst, mono, grace, shut))
      throw ScenarioError{l, "no notifiee record with a graceful-restart callback is registered"};
  } else {
    throw ScenarioError{l, "unknown engine step \"" + what + "\"; the engine steps are numlsa, message, answer, record-lsa, record-rux"};
  }
}

namespace {

std::string shownValue(Zel::AttrInfo const& a, std::string const& v) { return isSecretAttr(a) ? kMasked : v; }

// Prints one level only: an entity held here is given as the short text of objectText and its own
// attributes are not listed. An attribute without the functions to read it prints nothing, and a
// secret value is masked in maps as well.
void showAttr(Context& ctx, Zel::PtrInterface& o, Zel::AttrInfo const& a, std::string const& path) {
  switch (a.kind) {
    case Zel::AttrKind::Scalar:
      if (a.get) ctx.print(path + " " + shownValue(a, a.get(o)));
      return;
    case Zel::AttrKind::Ref:
      if (a.getRef) ctx.print(path + " " + objectText(ctx, a.getRef(o).ptr()));
      return;
    case Zel::AttrKind::Map:
      if (!a.keys || !a.getValue) return;
      for (auto const& k : a.keys(o)) ctx.print(path + "[" + keyShown(k) + "] " + shownValue(a, a.getValue(o, k)));
      return;
    case Zel::AttrKind::Coll:
      if (!a.keys || !a.getEntry) return;
      for (auto const& k : a.keys(o)) ctx.print(path + "[" + keyShown(k) + "] " + objectText(ctx, a.getEntry(o, k).ptr()));
      return;
    case Zel::AttrKind::Op:
      return;
  }
}

// Every attribute of an entity, one line each (a directory's entries as
// NAME[ENTRY]).
void showEntity(Context& ctx, Zel::Ptr<Zel::PtrInterface> const& e, std::string const& path, int line) {
  Zel::TypeInfo const* t = inspect(e.ptr(), path, line);
  for (auto const& a : t->attrs) showAttr(ctx, *e, a, a.anyType ? path : path + "." + a.name);
}

}  // namespace

void runShow(Context& ctx, Step const& s) {
  // The word engine is taken before any path is resolved, so it always means the engine's objects
  // here.
  if (!s.words.empty() && s.words[0] == "engine") {
    if (s.hasPrefix) checkKeyKinds(s.prefix, s.line, "show engine PREFIX: ");
    for (auto const& o : engineObjects())
      if (underPrefix(o, s.prefix)) ctx.print(o.line());
    return;
  }
  needWords(s, 1, 1, "show engine [PREFIX] or show PATH");
  Place pl = resolve(ctx, s.words[0], s.line);
  // Something missing is printed as a result and not refused, as it is in set and del, so a
  // scenario can show that an entity is not there.
  if (pl.missing) { ctx.print(pl.text + " absent"); return; }
  if (!pl.attr) {
    if (!pl.object) { ctx.print(pl.text + " none"); return; }
    showEntity(ctx, pl.object, pl.text, s.line);
    return;
  }
  if (pl.attr->kind == Zel::AttrKind::Op) throw ScenarioError{s.line, pl.text + " is an operation"};
  // An entry or a reference that holds an entity is opened and its attributes are listed, whereas
  // the same entity met inside a larger listing gets one line.
  if (pl.hasKey && pl.attr->kind == Zel::AttrKind::Coll && pl.attr->getEntry) {
    auto e = pl.attr->getEntry(*pl.owner, pl.key);
    if (!e) ctx.print(pl.text + " absent");
    else showEntity(ctx, e, pl.text, s.line);
    return;
  }
  if (!pl.hasKey && pl.attr->kind == Zel::AttrKind::Ref && pl.attr->getRef) {
    auto e = pl.attr->getRef(*pl.owner);
    if (!e) ctx.print(pl.text + " none");
    else showEntity(ctx, e, pl.text, s.line);
    return;
  }
  if (pl.hasKey) {
    bool present = false;
    std::string v = valueAt(ctx, pl, s.line, present);
    // The value is masked only when it was found in a map; otherwise the text from valueAt is
    // printed as it came.
    ctx.print(pl.text + " " + (present && pl.attr->kind == Zel::AttrKind::Map ? shownValue(*pl.attr, v) : v));
    return;
  }
  // What is left has no key: a single value gives one line, and a whole map or collection gives
  // one line for each entry.
  showAttr(ctx, *pl.owner, *pl.attr, pl.text);
}

}  // namespace Host
