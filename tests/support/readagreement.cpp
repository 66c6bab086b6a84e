// The console's reads against the reference; see readagreement.h.
#include "support/readagreement.h"

#include "console/readinteger.h"
#include "console/readline.h"
#include "failure/failurehandler.h"
#include "failure/inoutres.h"
#include "io/consolestate.h"
#include "support/fakestreams.h"
#include "support/plainreader.h"

#include <optional>

using namespace console;

namespace {

// Runs a list of reads through the console and through a plain reference reader, step by step, and
// reports the first difference in value or input position. A guard object opens the console on
// scripted streams and installs a failure handler that throws, so a malformed integer comes back
// as an exception caught in the comparison. Both readers must advance in step, since each position
// check covers everything read so far.
struct Malformed {};

void ThrowMalformed(const RaisedFailure& /*failure*/)
{
  throw Malformed{};
}

// Keeps the console on the comparison's streams, and its handler in place,
// for the comparison only.
class ConsoleOn {
public:
  // The handler is swapped in the initializer, before the console is opened, and the old one is
  // kept for the destructor.
  ConsoleOn(ByteSource& input, ByteSink& output) : previous_(SetFailureHandler(ThrowMalformed))
  {
    OpenConsoleOn(input, output);
    InOutRes = 0;
  }
  ~ConsoleOn() { SetFailureHandler(previous_); }
  ConsoleOn(const ConsoleOn&) = delete;
  ConsoleOn& operator=(const ConsoleOn&) = delete;

private:
  FailureHandler previous_;
};

std::string Shown(std::optional<Longint> value)
{
  return value ? std::to_string(*value) : "malformed";
}

} // namespace

std::string CompareReads(std::string_view input, std::size_t refill, std::span<const ReadKind> reads)
{
  // The streams are declared before the guard and so outlive it; the guard's destructor restores
  // the handler on each return path.
  ScriptedSource source{input, refill};
  RecordingSink sink;
  const ConsoleOn open{source, sink};
  PlainReader plain{input};
  const std::size_t firstCtrlZ = input.find('\x1a');

  for (std::size_t step = 0; step < reads.size(); ++step) {
    // The message of a disagreement, made only when there is one.
    const auto failed = [step](const auto&... parts) {
      std::string message = "read " + std::to_string(step) + ": ";
      ((message += parts), ...);
      return message;
    };
    switch (reads[step]) {
    case ReadKind::ShortLine: {
      ShortString line;
      ReadShortLine(line);
      // Cut at the capacity, the expected line also holds the length to it.
      const std::string expected = plain.Line(ShortString::Capacity).first;
      if (line.View() != expected) {
        return failed("short line \"", line.View(), "\", expected \"", expected, "\"");
      }
      break;
    }
    case ReadKind::LongLine: {
      AnsiString line;
      const bool there = ReadLongLine(line);
      const auto [expected, expectedThere] = plain.Line(std::string::npos);
      if (line != expected || there != expectedThere) {
        return failed("long line \"", line, "\", expected \"", expected, "\"");
      }
      break;
    }
    case ReadKind::Integer: {
      // A marker that shows whether a failed read wrote to its argument. It is tested only in the
      // catch, so an entry that really is 12345 still compares normally.
      Longint value = 12345;
      const std::optional<Longint> expected = plain.Integer();
      std::optional<Longint> got;
      try {
        ReadIntegerLine(value);
        got = value;
      } catch (const Malformed&) {
        if (value != 12345) {
          return failed("a malformed entry assigned ", std::to_string(value));
        }
      }
      if (got != expected) {
        return failed("integer ", Shown(got), ", expected ", Shown(expected));
      }
      if (!got) {
        return {}; // a program ends here
      }
      break;
    }
    case ReadKind::SkipLine:
      SkipLine();
      plain.SkipLine();
      break;
    }
    // Bytes handed to the console less those still waiting in its buffer: 8 delivered with 2
    // unread makes 6 consumed, whatever the refill size.
    const std::size_t consumed = source.Delivered() - console::state.input.Available().size();
    if (consumed != plain.Position()) {
      return failed("consumed ", std::to_string(consumed), " bytes, expected ", std::to_string(plain.Position()));
    }
    // With the Ctrl-Z at index 3, consuming 3 bytes stops just before it and 4 passes it.
    if (firstCtrlZ != std::string_view::npos && consumed > firstCtrlZ) {
      return failed("passed the Ctrl-Z at ", std::to_string(firstCtrlZ));
    }
  }
  return {};
}
