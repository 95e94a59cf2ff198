/*
 * Stores entities under names, tells followers when an entry changes, and describes the directory
 * to the reflection layer, which reaches entries through text keys. Each change updates the map
 * and the change count before notifying, so a follower called directly reads the new state.
 */
#include "zel/Dir.h"
#include "zel/Reflect.h"

namespace Zel {

// An entry's change reaches the directory's followers as the mirror first
// (entityRef), then the evaluation (entityPtr): a follower that keeps a
// mirror of the entries sees it current when it evaluates.
void Dir::notifyKey(Name const& n) const {
  // The name is captured by value because a follower bound to an activity runs this later, when
  // the caller's name may be gone. One call makes both callbacks, so each follower gets its own
  // pair in order.
  notify(idEntityRef, [n](NotifieeBase* x) {
    static_cast<NotifieeConst*>(x)->onEntityRef(n);
    static_cast<NotifieeConst*>(x)->onEntityPtr(n);
  });
}

void Dir::entityRefIs(Name const& n, Ptr<Entity> const& e) {
  if (!e) { entityRefDel(n); return; }
  // Storing the same entity again is silent: no count, no notification.
  if (entries_.at(n) == e) return;
  entries_.insert(n, e);
  changeCountInc();
  notifyKey(n);
}

Ptr<Entity> Dir::entityRefDel(Name const& n) {
  Ptr<Entity> old = entries_.erase(n);
  // Removing a name that has no entry changes nothing and returns null.
  if (old) {
    changeCountInc();
    notifyKey(n);
  }
  return old;
}

void Dir::entityRefDelAll() {
  if (entries_.empty()) return;
  entries_.clear();
  // Counts as one change however many entries went, and followers get no names.
  changeCountInc();
  notify(idEntityRef, [](NotifieeBase* x) {
    static_cast<NotifieeConst*>(x)->onEntityRefzelImmediate();
    static_cast<NotifieeConst*>(x)->onEntityPtrzelImmediate();
  });
}

static TypeInfo makeDirType() {
  TypeInfo t;
  t.name = "Zel::Dir";
  t.create = [](std::string const& name, std::string const&) -> Ptr<PtrInterface> { return Dir::DirIs(Name(name)); };
  AttrInfo a;
  a.name = "entityRef";
  a.kind = AttrKind::Coll;
  a.id = Dir::idEntityRef;
  a.valueType = "Zel::Entity";
  a.keyType = "Name";
  a.anyType = true;
  a.keys = [](PtrInterface const& e) {
    std::vector<std::string> out;
    for (auto it = static_cast<Dir const&>(e).entityRefIteratorConst(); it; ++it) out.push_back(valueText(it.key()));
    return out;
  };
  a.getEntry = [](PtrInterface const& e, std::string const& k) {
    return constCast<PtrInterface>(Ptr<PtrInterface const>(static_cast<Dir const&>(e).entityRef(parsed<Name>(k))));
  };
  a.putEntry = [](PtrInterface& e, std::string const& k, Ptr<PtrInterface> const& v) {
    auto x = ptrCast<Entity>(v);
    // A null value passes and removes the entry; only a value of another type is refused.
    if (v && !x) throw ParseError("a directory holds entities");
    static_cast<Dir&>(e).entityRefIs(parsed<Name>(k), x);
  };
  a.delEntry = [](PtrInterface& e, std::string const& k) { static_cast<Dir&>(e).entityRefDel(parsed<Name>(k)); };
  t.attrs.push_back(a);
  return t;
}

TypeInfo const* Dir::fwkType() const {
  static TypeInfo t = makeDirType();
  return &t;
}

namespace {
struct RegisterDir {
  // The directory made here is a temporary, needed only to reach the virtual fwkType(); the type
  // info itself is static and outlives it.
  RegisterDir() { typeRegister(Dir::DirIs(Name("x"))->fwkType()); }
} registerDir;
}  // namespace

}  // namespace Zel
