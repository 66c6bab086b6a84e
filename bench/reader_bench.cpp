// The console reads over an in-memory source in 256-byte refills, as from a
// pipe: integer entries, and single lines of 50 and 200 MB through
// ReadLongLine (the time per byte must not grow with the line).
#include "console/readinteger.h"
#include "console/readline.h"
#include "io/consolestate.h"
#include "io/platform.h"
#include "support/fakestreams.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

using namespace console;

namespace {

// Serves one string, refill after refill, with no per-read bookkeeping.
class MemorySource final : public ByteSource {
public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  ReadOutcome Read(std::span<char> into) override
  {
    const std::size_t count = std::min(into.size(), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, into.data());
    at_ += count;
    return {count, 0};
  }

private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

std::string IntegerLines()
{
  std::string lines;
  for (int i = 0; lines.size() < (8U << 20); ++i) {
    lines += std::to_string(i * 7919 - 1'000'000) + "\n";
    lines += "  $" + std::to_string(i % 1000) + "F rest\r\n";
  }
  return lines;
}

void BM_ReadIntegerLine(benchmark::State& state)
{
  static const std::string input = IntegerLines();
  for (auto _ : state) {
    MemorySource source{input};
    RecordingSink sink;
    OpenConsole(source, sink, {platform::codepage::Utf8, platform::codepage::Utf8, platform::codepage::Utf8});
    Longint value = 0;
    while (!console::state.input.Exhausted() || (console::state.input.Refill() == 0 && !console::state.input.Exhausted())) {
      ReadIntegerLine(value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_ReadLongLine(benchmark::State& state)
{
  const std::string input = std::string(static_cast<std::size_t>(state.range(0)) << 20, 'L') + "\n";
  for (auto _ : state) {
    MemorySource source{input};
    RecordingSink sink;
    OpenConsole(source, sink, {platform::codepage::Utf8, platform::codepage::Utf8, platform::codepage::Utf8});
    AnsiString line;
    benchmark::DoNotOptimize(ReadLongLine(line));
    benchmark::DoNotOptimize(line.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

BENCHMARK(BM_ReadIntegerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongLine)->ArgName("MB")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
