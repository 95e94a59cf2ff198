// The steps that act: new, set, del, mount, call, time, engine and show.
#pragma once
#include "Context.h"

namespace Host {

void runNew(Context& ctx, Step const& s);
void runSet(Context& ctx, Step const& s);
void runDel(Context& ctx, Step const& s);
void runMount(Context& ctx, Step const& s);
void runCall(Context& ctx, Step const& s);
void runTime(Context& ctx, Step const& s);
void runEngine(Context& ctx, Step const& s);
void runShow(Context& ctx, Step const& s);

// A value the attribute's kind refuses, as a bad scenario; the value of an
// authentication key, or a value written with a key (secret), is not echoed.
ScenarioError badValue(Zel::AttrInfo const& a, int line, std::string const& why, bool secret = false);
// Runs a reflection setter; a value its parser refuses is a bad scenario,
// reported without echoing an authentication key. A template, so that the
// setter runs without a std::function of its own on every value written.
template <class F>
void setChecked(Zel::AttrInfo const& a, int line, F const& set) {
  try {
    set();
  } catch (Zel::ParseError const& e) {
    throw badValue(a, line, e.what());
  }
}
// Reads a value through its kind's parser alone, before anything changes:
// a value that its own type refuses (a VRF name too long) is a bad
// scenario, not an exception of the plug-in.
struct Place;
void checkValue(Context const& ctx, Place const& pl, std::string const& v, int line);

}  // namespace Host
