// The console fixture; see consolefixture.h.
#include "support/consolefixture.h"

#include "failure/inoutres.h"
#include "io/consolestate.h"

using namespace console;

namespace {

void ThrowFailure(const RaisedFailure& failure)
{
  // Class name and message are copied into strings, so the caught value does not depend on the
  // failure object once the stack is unwound.
  throw CaughtFailure{std::string{failure.error->ClassName()}, std::string{failure.error->Message()},
                      failure.failureAddress};
}

} // namespace

ConsoleTest::ConsoleTest() : source_(std::make_unique<ScriptedSource>()), previous_(SetFailureHandler(ThrowFailure))
{
  Open();
}

ConsoleTest::~ConsoleTest()
{
  SetFailureHandler(previous_);
  InOutRes = 0;
}

void ConsoleTest::Input(std::string_view input, std::size_t chunk)
{
  Input(std::make_unique<ScriptedSource>(input, chunk));
}

void ConsoleTest::Input(std::unique_ptr<ScriptedSource> source)
{
  // This destroys the old source while the console may still refer to it, so Open must follow at
  // once. The sink is kept, and with it the output recorded so far.
  source_ = std::move(source);
  Open();
}

std::size_t ConsoleTest::Consumed() const
{
  // Bytes delivered but still waiting in the console's buffer are not yet consumed: 10 delivered
  // with 4 available makes 6.
  return source_->Delivered() - console::state.input.Available().size();
}

void ConsoleTest::Open()
{
  OpenConsoleOn(*source_, sink_);
  InOutRes = 0;
}
