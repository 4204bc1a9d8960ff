#pragma once

#include <ostream>

namespace uitest {

// A case of a table prints as its `name` field: in failure messages, in the test listing, and
// (through testing::PrintToStringParamName) in the test's own name.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace uitest
