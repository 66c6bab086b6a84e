// The kind question of the three programs that ask it: only a kind whose low
// 32 bits are 1 enters a utility vehicle; every other value enters a car.
#include "support/casename.h"
#include "support/processrun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct KindCase {
  const char* name;
  const char* kind; // the line typed
  bool utility;
};

class Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kind, SelectsTheVehicle)
{
  for (const std::string program : {"carkinds", "carswitch", "carfleet"}) {
    SCOPED_TRACE(program);
    const bool fleet = program == "carfleet";
    const std::string input = (fleet ? "oui\n" : "") + std::string{GetParam().kind} + "\nB\n1\n1\n" +
                              (GetParam().utility ? "3\n" : "") + (fleet ? "STOP\n" : "") + "\n";
    const ProcessResult result = RunProcess(ProgramCommand(program), input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find("Cubage : 3\r\n") != std::string::npos, GetParam().utility) << result.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Kind,
                         ::testing::Values(KindCase{"zero", "0", false}, KindCase{"minus_one", "-1", false},
                                           KindCase{"two", "2", false},
                                           KindCase{"low_bits_not_one", "99999999999", false},
                                           KindCase{"one", "1", true}, KindCase{"low_bits_one", "4294967297", true},
                                           KindCase{"hex_one", "$1", true}, KindCase{"binary_one", "%1", true},
                                           KindCase{"octal_one", "&1", true}, KindCase{"plus_one", "+1", true},
                                           KindCase{"one_and_text", "1 utilitaire", true}),
                         CaseName{});

} // namespace
