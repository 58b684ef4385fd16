#pragma once

#include <gtest/gtest.h>

#include <string>

// The name of a table's case in the test's name, from the case's `name` field.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& given) {
    return given.param.name;
}
