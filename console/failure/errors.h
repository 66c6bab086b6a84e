// The error objects a failure raises: a class name and a message.
//
// EInOutError carries a console error code and its message; EOutOfMemory has
// one shared object, made before the program runs, since no memory may be left
// for a new one when it is needed. None of them allocates.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

class Exception {
public:
  Exception(const Exception&) = delete;
  Exception& operator=(const Exception&) = delete;
  virtual ~Exception() = default;

  virtual std::string_view ClassName() const = 0;
  std::string_view Message() const { return message_; }

protected:
  constexpr explicit Exception(std::string_view message) : message_(message) {}

private:
  std::string_view message_;
};

class EInOutError final : public Exception {
public:
  explicit EInOutError(std::uint16_t code);
  std::string_view ClassName() const override { return "EInOutError"; }
};

class EOutOfMemory final : public Exception {
public:
  constexpr EOutOfMemory() : Exception("Out of memory") {}
  std::string_view ClassName() const override { return "EOutOfMemory"; }
};

// The one EOutOfMemory object of the run.
const EOutOfMemory& SharedOutOfMemory();

// The message of a console error code: the table's text, or a clear
// description for a code that only a failed read can leave.
std::string_view InOutMessage(std::uint16_t code);

} // namespace console
