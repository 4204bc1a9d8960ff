#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each instance of a parameterised test after its case's `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
