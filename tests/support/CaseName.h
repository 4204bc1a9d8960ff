#pragma once

#include <gtest/gtest.h>

#include <string>

// The one way to name the cases of a table (INSTANTIATE_TEST_SUITE_P(..., CaseName())): each
// case after its `name` field, letters and digits only. CTest lists the cases by these names.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
