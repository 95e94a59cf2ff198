#include "StartupHint.h"
#include "Suggest.h"
#include <vector>

namespace Host {

namespace {

// The loaded plug-in's root says, through its reflection, which operation
// builds which of its objects and only once every input it needs is held,
// and which inputs run that operation when they are set. With every one of
// those inputs set and such an object not held, the operation has not run
// since the last input was mounted (or since the object was deleted by
// name): that input was none of those that run it. A root that states none
// of this gets no hint.

// The root's entity input or object of that name, if it has one.
Zel::AttrInfo const* refAttr(Zel::PtrInterface const& root, std::string const& name) {
  Zel::TypeInfo const* t = root.fwkType();
  Zel::AttrInfo const* a = t ? t->attr(name) : nullptr;
  return a && a->kind == Zel::AttrKind::Ref && a->getRef ? a : nullptr;
}

bool holds(Zel::PtrInterface const& root, std::string const& name) {
  Zel::AttrInfo const* a = refAttr(root, name);
  return a && a->getRef(root);
}

struct Absent {
  Zel::AttrInfo const* op = nullptr;  // the operation that builds it
  std::string built;
};

// The built object the path ends at or goes through while the root holds
// none there, with the operation that builds it; no operation if none.
Absent absentBuilt(Context const& ctx, Place const& pl) {
  Zel::TypeInfo const* t = ctx.root->fwkType();
  if (!t) return {};
  for (auto const& op : t->attrs) {
    if (op.kind != Zel::AttrKind::Op) continue;
    for (auto const& b : op.builds) {
      bool endsAt = !pl.missing && pl.attr && !pl.hasKey && pl.owner == ctx.root && pl.attr->name == b;
      bool goesThrough = pl.missing && pl.missingAt == "root." + b;
      if (goesThrough || (endsAt && !holds(*ctx.root, b))) return {&op, b};
    }
  }
  return {};
}

// The inputs that run the operation, of those it needs (each one a Ref).
std::vector<std::string> runBy(Zel::PtrInterface const& root, Zel::AttrInfo const& op) {
  std::vector<std::string> out;
  for (auto const& in : op.needs)
    if (refAttr(root, in)->runs == op.name) out.push_back(in);
  return out;
}

std::string runByText(std::vector<std::string> const& runBy, Zel::AttrInfo const& op) {
  if (runBy.empty()) return "start-up runs when " + op.name + " is called";
  return "start-up runs when " + spokenList(runBy, "or") + " is set, so mount one of them last";
}

}  // namespace

std::string startupHint(Context const& ctx, Place const& pl) {
  if (!ctx.root) return "";
  Absent a = absentBuilt(ctx, pl);
  if (!a.op) return "";
  std::vector<std::string> unmounted;
  for (auto const& in : a.op->needs) {
    if (!refAttr(*ctx.root, in)) return "";
    if (!holds(*ctx.root, in)) unmounted.push_back(in);
  }
  std::vector<std::string> runners = runBy(*ctx.root, *a.op);
  if (!unmounted.empty())
    return "\n    the start-up builds root." + a.built + " once every input it needs is mounted; not mounted: " +
           spokenList(unmounted, "and") + "; " + runByText(runners, *a.op);
  return "\n    root." + a.built + " is built by the start-up: every input it needs is mounted, but no start-up has run since; " +
         runByText(runners, *a.op) + (runners.empty() ? "" : " (or call " + a.op->name + ")");
}

}  // namespace Host
