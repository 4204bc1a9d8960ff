#pragma once

#include <string>

namespace clitest {

// Names each case of a parameterised table after the case's `name` field.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

}  // namespace clitest
