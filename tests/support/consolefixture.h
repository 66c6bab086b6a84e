// A fixture that opens the console on test streams and turns a raised failure
// into a C++ exception the test can catch.
#pragma once

#include "failure/failurehandler.h"
#include "support/fakestreams.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

// What a test sees of a raised failure.
struct CaughtFailure {
  std::string className;
  std::string message;
  console::CodeAddress failureAddress;
};

class ConsoleTest : public ::testing::Test {
protected:
  ConsoleTest();
  ~ConsoleTest() override;

  // Reopens the console with `input` delivered in chunks of `chunk` bytes.
  void Input(std::string_view input, std::size_t chunk = 256);
  // Reopens the console on `source`, which the fixture then owns.
  void Input(std::unique_ptr<ScriptedSource> source);

  // How many bytes of the input the reads so far have taken.
  std::size_t Consumed() const;
  std::string Output() const { return sink_.Bytes(); }
  RecordingSink& Sink() { return sink_; }
  ScriptedSource& Source() { return *source_; }

private:
  void Open();

  std::unique_ptr<ScriptedSource> source_;
  RecordingSink sink_;
  console::FailureHandler previous_;
};

// Runs `step` and returns the failure it raised; fails the test if none.
template <typename Step>
CaughtFailure ExpectFailure(Step&& step)
{
  try {
    step();
  } catch (const CaughtFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no failure was raised";
  return {};
}
