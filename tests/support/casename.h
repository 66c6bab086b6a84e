// Names parameterised test cases after their `name` field, so that a failing
// case names itself.
#pragma once

#include <gtest/gtest.h>
#include <string>

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const
  {
    return std::string{tested.param.name};
  }
};
