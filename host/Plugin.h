// Finding, checking and loading the plug-in library.
#pragma once
#include <set>
#include <string>

namespace Host {

// The plug-in beside the running executable.
std::string defaultPluginPath();

// Resolves the path to an absolute one (so that the file checked is the
// file loaded, never one found on a library search path) and checks that
// its .zel.type section lists Korvel::Root. Returns "" when it may be
// loaded, else the reason.
std::string checkPlugin(std::string const& path, std::string& absolute);

// dlopen with RTLD_NOW | RTLD_GLOBAL; the library's static initialisers
// register its types. Returns "" on success, else dlerror's text.
std::string loadPlugin(std::string const& absolute);

// Closes the library loadPlugin opened, which runs its teardown (its root
// included). False when it could not be closed or stays loaded.
bool unloadPlugin();

// Names of the types registered now.
std::set<std::string> registeredTypeNames();

}  // namespace Host
