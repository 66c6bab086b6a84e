// Names parameterised test cases after their `name` field, so that a failing
// case names itself; a case combined from several parameters (a tuple, as
// ::testing::Combine gives) is named after each one's, joined by '_'.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <tuple>

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const
  {
    return NameOf(tested.param);
  }

private:
  template <typename Case>
  static std::string NameOf(const Case& tested)
  {
    return std::string{tested.name};
  }

  template <typename... Cases>
  static std::string NameOf(const std::tuple<Cases...>& tested)
  {
    return std::apply(
        [](const auto& first, const auto&... rest) { return (NameOf(first) + ... + ("_" + NameOf(rest))); }, tested);
  }
};
