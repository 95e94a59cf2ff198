#include "StartupHint.h"
#include <vector>
// The root's own table, a header of names only: the host compiles it and
// links nothing of the plug-in.
#include "../root/StartupInputs.h"

namespace Host {

namespace {

// The root's objects that its start-up builds, together and only when every
// input it needs is set, and those inputs, are the root's own table, named
// as the root's attributes (the host reads the root through them alone).
// With every one of those inputs set and such an object not held, no
// start-up has run since the last input was mounted (or since the object
// was deleted by name): that input was none of those whose setting runs the
// start-up.

// Whether the root has an entity input or object of that name; a stand-in
// plug-in's root may have none of them.
Zel::AttrInfo const* refAttr(Zel::PtrInterface const& root, char const* name) {
  Zel::TypeInfo const* t = root.fwkType();
  Zel::AttrInfo const* a = t ? t->attr(name) : nullptr;
  return a && a->kind == Zel::AttrKind::Ref && a->getRef ? a : nullptr;
}

bool holds(Zel::PtrInterface const& root, char const* name) {
  Zel::AttrInfo const* a = refAttr(root, name);
  return a && a->getRef(root);
}

// The built object the path ends at or goes through while the root holds
// none there, or null.
char const* absentBuilt(Context const& ctx, Place const& pl) {
  for (char const* b : Korvel::startupBuilt) {
    bool endsAt = !pl.missing && pl.attr && !pl.hasKey && pl.owner == ctx.root && pl.attr->name == b;
    bool goesThrough = pl.missing && pl.missingAt == std::string("root.") + b;
    if (goesThrough || (endsAt && !holds(*ctx.root, b))) return b;
  }
  return nullptr;
}

// "a", "a or b", "a, b or c".
std::string nameList(std::vector<std::string> const& names, char const* last) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? std::string(" ") + last + " " : ", ") + names[i];
  return out;
}

std::string runByText() {
  std::vector<std::string> runBy;
  for (auto const& in : Korvel::startupInputs)
    if (in.runsStartup) runBy.push_back(in.name);
  return "start-up runs when " + nameList(runBy, "or") + " is set, so mount one of them last";
}

}  // namespace

std::string startupHint(Context const& ctx, Place const& pl) {
  if (!ctx.root) return "";
  char const* built = absentBuilt(ctx, pl);
  if (!built) return "";
  std::vector<std::string> unmounted;
  for (auto const& in : Korvel::startupInputs) {
    if (!refAttr(*ctx.root, in.name)) return "";
    if (!holds(*ctx.root, in.name)) unmounted.push_back(in.name);
  }
  if (!unmounted.empty())
    return std::string("\n    the start-up builds root.") + built + " once every input it needs is mounted; not mounted: " +
           nameList(unmounted, "and") + "; " + runByText();
  return std::string("\n    root.") + built +
         " is built by the start-up: every input it needs is mounted, but no start-up has run since; " + runByText() +
         " (or call handleInitialized)";
}

}  // namespace Host
