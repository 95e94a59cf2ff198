// Values at a place, as text: what show prints and expect compares.
#pragma once
#include <string>
#include "Path.h"

namespace Host {

// null -> "none", a named object -> "@NAME", else its type name.
std::string objectText(Context const& ctx, Zel::PtrInterface const* p);

// The text at a Scalar, a Map entry, a Ref or a Coll entry; present is
// false for an absent entry, a null reference or an absent entity on the way.
std::string valueAt(Context const& ctx, Place const& pl, int line, bool& present);

// A composite value for a collection of values may leave out the field
// that is the collection's key: it is filled in from the key.
std::string withKeyField(Zel::AttrInfo const& a, std::string const& key, std::string const& value);
// The field of a collection's composite value that repeats the entry's key,
// or "" when the value has none.
std::string keyFieldOf(Zel::AttrInfo const& a);

// What a value of that kind (or of the attribute's values) looks like,
// with an example: "an IPv4 address, such as 10.0.0.1". An enumeration's
// names are not listed again when said, the refusal it follows, lists them.
std::string kindWanted(std::string const& kind, std::string const& said = "");
std::string kindWanted(Zel::AttrInfo const& a, std::string const& said = "");

// The expected text of a Scalar or Map entry in the form valueText gives,
// through the kind's own parser. Throws Zel::ParseError for a bad value.
std::string normalized(Context const& ctx, Place const& pl, std::string const& expected);
// What normalized() checks, without making the text.
void valueChecked(Context const& ctx, Place const& pl, std::string const& value);

}  // namespace Host
