// {field=VALUE ...} lists as presets, composite values and engine steps
// write them: the fields in order, their values kept as written, and the
// refusals with the text a scenario's author is shown.
#include <gtest/gtest.h>
#include "zel/Value.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(ValueFields, FieldsKeepTheirValuesAsWritten) {
  struct Case {
    char const* text;
    Fields want;
  };
  Case const cases[] = {
      {"{}", {}},
      {"{a=1}", {{"a", "1"}}},
      {"{ a=1\t b= }", {{"a", "1"}, {"b", ""}}},
      {"{a=1 b=\"x y\" c={d=2 e=\"}\"}}", {{"a", "1"}, {"b", "\"x y\""}, {"c", "{d=2 e=\"}\"}"}}},
      {"{k=\"a\\\"b c\" x=y=z}", {{"k", "\"a\\\"b c\""}, {"x", "y=z"}}},
  };
  for (auto const& c : cases) EXPECT_EQ(Zel::parseFields(c.text), c.want) << c.text;
}

TEST(ValueFields, RefusalsNameWhatIsWrong) {
  struct Case {
    char const* text;
    char const* why;
  };
  Case const cases[] = {
      {"a=1", "expected {field=VALUE ...}, got a=1"},
      {"{a}", "expected field=VALUE, got a"},
      {"{b=1 =1 c}", "expected field=VALUE, got =1"},
      // The whole list is read before a word without = is reported.
      {"{a b=}}", "unbalanced } in a b=}"},
      {"{a b=\"x}", "unterminated string in a b=\"x"},
      {"{a b={c=1}", "unbalanced { in a b={c=1"},
  };
  for (auto const& c : cases) {
    try {
      Zel::parseFields(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (Zel::ParseError const& e) {
      EXPECT_STREQ(e.what(), c.why) << c.text;
    }
  }
}

}  // namespace
