/*
 * Locates the plug-in library, checks its file and its type section, and loads or unloads it
 * through the dynamic loader. checkPlugin fills in the absolute path that loadPlugin expects, and
 * loadPlugin records handle and path in one static record for unloadPlugin. Failures come back as
 * text or false.
 */
#include "Plugin.h"
#include <dlfcn.h>
#include <sys/stat.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>
#include "Elf.h"
#include "zel/Reflect.h"

namespace Host {

std::string defaultPluginPath() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string below is built from the count n.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "libkorvel.so";
  std::string exe(buf, size_t(n));
  size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/libkorvel.so";
}

std::string checkPlugin(std::string const& path, std::string& absolute) {
  char buf[PATH_MAX];
  if (!realpath(path.c_str(), buf)) return "cannot find the file";
  absolute = buf;
  struct stat st;
  if (stat(buf, &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
  ElfTypeNames t = readZelTypeSection(absolute);
  if (!t.ok) return t.error;
  if (std::find(t.names.begin(), t.names.end(), "Korvel::Root") == t.names.end())
    return "its .zel.type section does not list Korvel::Root";
  return "";
}

namespace {
struct Loaded {
  void* handle = nullptr;
  std::string path;
};
Loaded& loaded() {
  static Loaded l;
  return l;
}
}  // namespace

std::string loadPlugin(std::string const& absolute) {
  if (void* h = dlopen(absolute.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
    loaded() = Loaded{h, absolute};
    return "";
  }
  char const* e = dlerror();
  return e ? e : "dlopen failed";
}

bool unloadPlugin() {
  Loaded l = loaded();
  loaded() = Loaded{};
  if (!l.handle) return true;
  if (dlclose(l.handle) != 0) return false;
  // A library the loader keeps mapped (one marked not to be deleted) is
  // still there: its teardown has not run.
  if (void* still = dlopen(l.path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    // RTLD_NOLOAD loads nothing, but on a library still mapped it adds a reference, which has to
    // be given back.
    dlclose(still);
    return false;
  }
  return true;
}

std::set<std::string> registeredTypeNames() {
  std::set<std::string> out;
  for (auto const* t : Zel::types()) out.insert(t->name);
  return out;
}

}  // namespace Host
