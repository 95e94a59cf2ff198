// --types: every registered entity type with its keys and attributes, and
// the composite value types with their fields.
#pragma once
#include <string>

namespace Host {

std::string typesListing();

}  // namespace Host
