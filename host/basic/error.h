#pragma once
// Run-time errors of the BASIC-style run time and the program's one error trap. An operation
// that fails (a file that cannot be opened, a graphics call in a text mode, a bad music
// string) throws BasicError with the error number BASIC gave it; the program catches it
// through its ErrorTrap, as ON ERROR did: it points the trap at a handler, runs its code under
// the trap, and re-points it where another handler applies (a save that only beeps).
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace host::basic {

// The numbers BASIC reports its errors by (ERR).
enum class ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kLineBufferOverflow = 23,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// BASIC's own text of an error ("Illegal function call").
const char* errorText(ErrorCode code);

class BasicError : public std::runtime_error {
 public:
  explicit BasicError(ErrorCode code) : std::runtime_error(errorText(code)), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

[[noreturn]] void raise(ErrorCode code);

class ErrorTrap {
 public:
  using Handler = std::function<void(const BasicError&)>;

  // Points the trap at a handler (an empty one: no trap); returns the one pointed at before.
  Handler point(Handler handler);
  bool pointed() const { return static_cast<bool>(handler_); }

  // Runs body. A BasicError that leaves it is handed to the handler that was in force where
  // it was raised (body may have re-pointed the trap, also through a ScopedTrap that the
  // error has unwound since) and run returns false; the handler may end the program. With
  // no handler the error goes on to the caller, as BASIC stopped on it. Nested runs catch
  // first. A handler that gives up an open file should close it.
  [[nodiscard]] bool run(const std::function<void()>& body);

 private:
  friend class ScopedTrap;
  // A ScopedTrap left by an exception notes the handler in force there; the first (the
  // innermost) counts.
  void noteUnwound() {
    if (!unwound_) unwound_ = handler_;
  }

  Handler handler_;
  std::optional<Handler> unwound_;
};

// Points a trap at a handler for a scope and back at the previous one after it.
class ScopedTrap {
 public:
  ScopedTrap(ErrorTrap& trap, ErrorTrap::Handler handler)
      : trap_(trap), previous_(trap.point(std::move(handler))) {}
  ~ScopedTrap() {
    if (std::uncaught_exceptions() > exceptions_) trap_.noteUnwound();
    trap_.point(std::move(previous_));
  }
  ScopedTrap(const ScopedTrap&) = delete;
  ScopedTrap& operator=(const ScopedTrap&) = delete;

 private:
  ErrorTrap& trap_;
  ErrorTrap::Handler previous_;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace host::basic
