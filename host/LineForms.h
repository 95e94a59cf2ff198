// The forms of the lines an expectation block holds and of the engine
// paths a scenario writes. A line out of form could never be checked, and
// nothing would then tell which of its words is a key: it is refused, with
// a reason that quotes none of its text.
#pragma once
#include <functional>
#include <string>
#include "zel/Name.h"

namespace Host {

// "" when text is an engine path, [] or [ELEMENT ...] with each element a
// 32-bit hex tag and an optional =KEY (a decimal number, an address, a
// prefix or a quoted string); else what is wrong. canonical, when given,
// gets the path as the engine prints it.
std::string enginePathFault(std::string const& text, std::string* canonical = nullptr);

// The blocks of engine lines: a whole configuration, objects it has (whose
// lines may end with "..."), and paths it lacks.
enum class EngineBlock { Whole, Has, Lacks };

// "" when line is in the block's form, PATH TAG=VALUE ... (a path alone for
// Lacks); else what is wrong. canonical, when given, gets the line with its
// path and tags as the engine prints them and one blank between words.
std::string engineLineFault(std::string const& line, EngineBlock block, std::string* canonical = nullptr);

// "" when line has the form of a journal line; else what is wrong.
std::string journalLineFault(std::string const& line);

// A journal line with the values of an exec line at its operation's secret
// tags (secret(operation, tag)) as "***"; a line out of form gives nothing
// of its text.
std::string journalLineMasked(std::string const& line, std::function<bool(std::string const&, U32)> const& secret);

}  // namespace Host
