// Test streams; see fakestreams.h.
#include "support/fakestreams.h"

#include "io/consolestate.h"
#include "io/platform.h"

#include <algorithm>
#include <cstdio>

using namespace console;

ScriptedSource::ScriptedSource(std::string_view input, std::size_t chunk)
{
  // 600 bytes in chunks of 256 become refills of 256, 256 and 88. The chunk must be above zero for
  // the loop to advance; empty input queues nothing, which reads as end of input.
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    Add(input.substr(at, chunk));
  }
}

void ScriptedSource::Add(std::string_view refill)
{
  refills_.push_back({std::string{refill}, 0});
}

void ScriptedSource::AddError(std::uint16_t error)
{
  refills_.push_back({{}, error});
}

ReadOutcome ScriptedSource::Read(std::span<char> into)
{
  ++reads_;
  if (refills_.empty()) {
    return {0, 0};
  }
  Refill& next = refills_.front();
  if (next.error != 0) {
    // The error is copied out before pop_front destroys the refill that holds it. It is reported
    // once, and the next read goes on with the following refill.
    const std::uint16_t error = next.error;
    refills_.pop_front();
    return {0, error};
  }
  // One read never joins two refills. With room for 100 bytes and a refill of 256, it delivers 100
  // and leaves 156 at the front for the next read.
  const std::size_t count = std::min(into.size(), next.bytes.size());
  std::copy_n(next.bytes.begin(), count, into.begin());
  delivered_ += count;
  next.bytes.erase(0, count);
  // An empty refill also ends here: it has delivered zero bytes without an error, an end of input,
  // and is dropped so that later refills can still be read.
  if (next.bytes.empty()) {
    refills_.pop_front();
  }
  return {count, 0};
}

bool RecordingSink::Write(std::span<const char> bytes)
{
  // Tested before failOnce, which therefore stays armed while fail is set. A failed write leaves
  // no entry in writes.
  if (fail) {
    return false;
  }
  if (failOnce) {
    failOnce = false;
    return false;
  }
  if (writeShort) {
    writes.emplace_back(bytes.data(), bytes.size() - 1);
    return acceptsShortCount;
  }
  writes.emplace_back(bytes.data(), bytes.size());
  return true;
}

std::string RecordingSink::Bytes() const
{
  std::string all;
  for (const std::string& write : writes) {
    all += write;
  }
  return all;
}

std::string Escaped(std::string_view bytes, bool breakLines)
{
  std::string shown;
  for (const char c : bytes) {
    // Without the unsigned cast, a byte such as C3 could be sign-extended and print as FFFFFFC3
    // instead of C3.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += breakLines ? "\\n\n" : "\\n";
    } else if (c == '\\') {
      // Doubling the backslash keeps a literal backslash followed by r distinct from an escaped
      // CR.
      shown += "\\\\";
    } else if (byte < 32 || byte >= 127) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown;
}

ReadOutcome MemorySource::Read(std::span<char> into)
{
  // at_ never passes the size, so the subtraction cannot wrap; at the end the count is 0, read as
  // end of input.
  const std::size_t count = std::min(into.size(), bytes_.size() - at_);
  std::copy_n(bytes_.data() + at_, count, into.data());
  at_ += count;
  return {count, 0};
}

void OpenConsoleOn(ByteSource& input, ByteSink& output)
{
  using platform::codepage::Utf8;
  OpenConsole(input, output, {Utf8, Utf8, Utf8});
}
