// Memory exhaustion in the WebAssembly programs, whose memory has a fixed
// size (WASM_MEMORY bytes) and cannot grow: an answer longer than the whole
// memory ends with the out-of-memory report, at the line of the read, and
// status 217.
#include "support/memoryexhaustion.h"
#include "support/processrun.h"
#include "support/programcommand.h"

#include <chrono>
#include <cstddef>
#include <gtest/gtest.h>

namespace {

TEST(FixedMemory, AnswerLongerThanMemoryInCarfleet)
{
  ProcessOptions options;
  options.limit = std::chrono::seconds{60};
  const ProcessResult result = RunProcess(ProgramCommand("carfleet"), AnswerLongerThan(std::size_t{WASM_MEMORY}), options);
  ExpectOutOfMemoryAtFirstPrompt(
      result, "  ${addr}  main,  line {line:programs/carfleet/carfleet.cpp:ReadLongLine(Arret)} of carfleet.cpp\n{more}");
}

} // namespace
