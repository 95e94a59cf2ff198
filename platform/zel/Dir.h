// A directory of named entities of any type.
#pragma once
#include "zel/Entity.h"
#include "zel/HashMap.h"

namespace Zel {

// A map from names to counted references, so an entry keeps its entity alive. The key is chosen by
// the caller and is not checked against the entity's own name; one entity may stand under several
// names.
class Dir : public Entity {
 public:
  static Ptr<Dir> DirIs(Name const& name) { return new Dir(name); }
  TypeInfo const* fwkType() const override;

  Ptr<Entity const> entityRef(Name const& n) const { return entries_.at(n); }
  Ptr<Entity> entityRef(Name const& n) { return entries_.at(n); }
  // Puts an entity under a name (null removes the entry).
  void entityRefIs(Name const& n, Ptr<Entity> const& e);
  Ptr<Entity> entityRefDel(Name const& n);
  void entityRefDelAll();
  size_t entityRefCount() const { return entries_.size(); }

  class IteratorConst {
   public:
    explicit IteratorConst(HashMap<Name, Ptr<Entity>>::IteratorConst it) : it_(it) {}
    explicit operator bool() const { return bool(it_); }
    Name const& key() const { return it_.key(); }
    Name const& name() const { return it_.key(); }
    Ptr<Entity const> entityRef() const { return it_.value(); }
    IteratorConst& operator++() { ++it_; return *this; }

   private:
    HashMap<Name, Ptr<Entity>>::IteratorConst it_;
  };
  IteratorConst entityRefIteratorConst() const { return IteratorConst(entries_.iterator()); }

  class NotifieeConst : public NotifieeBase {
   public:
    // Binding alone brings no callbacks: the notifiee must also be registered, which is off by
    // default.
    virtual void notifierIs(Ptr<Dir const> const& d) { notifierBaseIs(d); }
    Ptr<Dir const> notifier() const { return notifierAs<Dir>(); }
    // Receives only the name, for additions, replacements and removals alike; the follower looks
    // the entry up to learn which it was.
    virtual void onEntityPtr(Name) {}
    virtual void onEntityRef(Name) {}
    // Called when the whole directory is emptied. A follower that mirrors entries must clear them
    // here, since no per-name call follows.
    virtual void onEntityRefzelImmediate() {}
    virtual void onEntityPtrzelImmediate() {}
  };

  enum : AttributeId { idEntityRef = 1 };

 private:
  explicit Dir(Name const& n) : Entity(n) {}
  void notifyKey(Name const& n) const;
  HashMap<Name, Ptr<Entity>> entries_;
};

}  // namespace Zel
