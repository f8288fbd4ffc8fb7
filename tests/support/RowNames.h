#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A row's name as a test name, which takes letters, digits and "_" only.
inline std::string TestNameOf(std::string name)
{
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Names each test of a table after its row's Name, so that one row can be
// picked with --gtest_filter and is told apart in the results.
struct TRowNames {
    template <typename TRow>
    std::string operator()(const ::testing::TestParamInfo<TRow> &row) const
    {
        return TestNameOf(row.param.Name);
    }
};
