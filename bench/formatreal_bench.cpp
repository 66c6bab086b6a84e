// FormatReal against the C library's snprintf("%.16E") and std::to_chars
// (scientific, 16 digits), each reshaped into the same 24-character text, on
// the same values: random finite bit patterns, and sums of taxes.
#include "realform/formatreal.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using namespace console;

namespace {

constexpr std::size_t Values = 1'000'000;

std::vector<double> RandomPatterns()
{
  std::mt19937_64 random{1};
  std::vector<double> values;
  while (values.size() < Values) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) {
      values.push_back(value);
    }
  }
  return values;
}

// Running sums of car and utility taxes, as carfleet writes them.
std::vector<double> TaxSums()
{
  std::mt19937 random{2};
  std::vector<double> values;
  double sum = 0.0;
  while (values.size() < Values) {
    const auto age = static_cast<float>(random() % 40);
    const auto cv = static_cast<float>(random() % 20);
    const double tax = static_cast<double>(age * 5.0F + cv * 30.0F) + static_cast<double>(random() % 4000) * 0.01;
    sum = tax + sum;
    values.push_back(sum);
  }
  return values;
}

const std::vector<double>& Set(std::int64_t which)
{
  static const std::vector<double> random = RandomPatterns();
  static const std::vector<double> taxes = TaxSums();
  return which == 0 ? random : taxes;
}

// "d.dddddddddddddddde+XX" (sign optional) into the 24-character form.
void Reshape(const char* text, std::size_t length, char (&out)[24])
{
  const bool negative = text[0] == '-';
  const char* digits = text + (negative ? 1 : 0);
  out[0] = negative ? '-' : ' ';
  std::memcpy(out + 1, digits, 18);
  const char* exponent = digits + 19; // after "e"
  out[19] = 'E';
  out[20] = exponent[0];
  const std::size_t exponentDigits = length - static_cast<std::size_t>(exponent + 1 - text);
  std::memset(out + 21, '0', 3);
  std::memcpy(out + 24 - exponentDigits, exponent + 1, exponentDigits);
}

void BM_FormatReal(benchmark::State& state)
{
  const std::vector<double>& values = Set(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    RealText text = FormatReal(values[i]);
    benchmark::DoNotOptimize(text);
    i = i + 1 == values.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// A library's conversion into `text`, returning the length of its text.
using LibraryConversion = std::size_t (*)(double value, char* text, std::size_t size);

std::size_t WithSnprintf(double value, char* text, std::size_t size)
{
  return static_cast<std::size_t>(std::snprintf(text, size, "%.16E", value));
}

std::size_t WithToChars(double value, char* text, std::size_t size)
{
  const std::to_chars_result result = std::to_chars(text, text + size, value, std::chars_format::scientific, 16);
  return static_cast<std::size_t>(result.ptr - text);
}

// A library's conversion, then the reshaping of its text to ours.
template <LibraryConversion convert>
void BM_Library(benchmark::State& state)
{
  const std::vector<double>& values = Set(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    char text[40];
    const std::size_t length = convert(values[i], text, sizeof text);
    char out[24];
    Reshape(text, length, out);
    benchmark::DoNotOptimize(out);
    i = i + 1 == values.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// Argument 0: random bit patterns; 1: sums of taxes.
BENCHMARK(BM_FormatReal)->ArgName("set")->Arg(0)->Arg(1);
BENCHMARK(BM_Library<WithSnprintf>)->Name("BM_Snprintf")->ArgName("set")->Arg(0)->Arg(1);
BENCHMARK(BM_Library<WithToChars>)->Name("BM_ToChars")->ArgName("set")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
