// The console reads over an in-memory source in 256-byte refills, as from a
// pipe: integer entries, and single lines of 50 and 200 MB through
// ReadLongLine (the time per byte must not grow with the line).
#include "console/readinteger.h"
#include "console/readline.h"
#include "support/fakestreams.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

using namespace console;

namespace {

// About 8 MB of integer entries, one a line.
struct IntegerEntries {
  std::string lines;
  std::size_t count = 0;
};

IntegerEntries IntegerLines()
{
  IntegerEntries entries;
  for (int i = 0; entries.lines.size() < (8U << 20); ++i) {
    entries.lines += std::to_string(i * 7919 - 1'000'000) + "\n";
    entries.lines += "  $" + std::to_string(i % 1000) + "F rest\r\n";
    entries.count += 2;
  }
  return entries;
}

void BM_ReadIntegerLine(benchmark::State& state)
{
  static const IntegerEntries input = IntegerLines();
  for (auto _ : state) {
    MemorySource source{input.lines};
    RecordingSink sink;
    OpenConsoleOn(source, sink);
    Longint value = 0;
    for (std::size_t entry = 0; entry < input.count; ++entry) {
      ReadIntegerLine(value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.lines.size()));
}

void BM_ReadLongLine(benchmark::State& state)
{
  const std::string input = std::string(static_cast<std::size_t>(state.range(0)) << 20, 'L') + "\n";
  for (auto _ : state) {
    MemorySource source{input};
    RecordingSink sink;
    OpenConsoleOn(source, sink);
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
