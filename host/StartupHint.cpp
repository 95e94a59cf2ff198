#include "StartupHint.h"

namespace Host {

namespace {

// The root's objects that its start-up builds, together and only when every
// input it needs is set, named as the root's attributes (the host reads the
// root through them alone). With every one of those inputs set and such an
// object not held, no start-up has run since the last input was mounted
// (or since the object was deleted by name): that input was none of the
// three whose setting runs the start-up.
char const* const kBuilt[] = {"ospfConfigSm", "ospfMaxLsaSmCreator"};
char const* const kNeeded[] = {
    "config", "ipConfig", "ipStatus", "status", "routingConfig", "routingHwStatus", "allKernelIntfDir",
    "allVrfStatusLocal", "allVrfVumStatusLocal", "routingVrfConfigDir", "ribReadyVrfConfigDir",
    "ribReadyVrfStatusDir", "shutdown",
};
char const* const kRunBy = "routingHwStatus, ribReadyVrfConfigDir or ribReadyVrfStatusDir";

// Whether the root holds an entity at that attribute; a root without such
// an attribute (a stand-in plug-in's) holds none.
bool holds(Zel::PtrInterface const& root, char const* name) {
  Zel::TypeInfo const* t = root.fwkType();
  Zel::AttrInfo const* a = t ? t->attr(name) : nullptr;
  return a && a->kind == Zel::AttrKind::Ref && a->getRef && a->getRef(root);
}

// The built object the path ends at or goes through while the root holds
// none there, or null.
char const* absentBuilt(Context const& ctx, Place const& pl) {
  for (char const* b : kBuilt) {
    bool endsAt = !pl.missing && pl.attr && !pl.hasKey && pl.owner == ctx.root && pl.attr->name == b;
    bool goesThrough = pl.missing && pl.missingAt == std::string("root.") + b;
    if (goesThrough || (endsAt && !holds(*ctx.root, b))) return b;
  }
  return nullptr;
}

}  // namespace

std::string startupHint(Context const& ctx, Place const& pl) {
  if (!ctx.root) return "";
  char const* built = absentBuilt(ctx, pl);
  if (!built) return "";
  for (char const* in : kNeeded)
    if (!holds(*ctx.root, in)) return "";
  return std::string("\n    root.") + built +
         " is built by the start-up: every input it needs is mounted, but no start-up has run since; start-up "
         "runs when " + kRunBy + " is set, so mount one of them last (or call handleInitialized)";
}

}  // namespace Host
