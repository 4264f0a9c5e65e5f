/*
 * Supplies the error texts, throws the errors and runs program code under a trap. raise throws a
 * BasicError, and run catches it and passes it to a handler. That handler is the one a ScopedTrap
 * noted while unwinding, or else the one now pointed at.
 */
#include "host/basic/error.h"

#include <utility>

namespace host::basic {

const char* errorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::kIllegalFunctionCall: return "Illegal function call";
    case ErrorCode::kOverflow: return "Overflow";
    case ErrorCode::kLineBufferOverflow: return "Line buffer overflow";
    case ErrorCode::kBadFileNumber: return "Bad file name or number";
    case ErrorCode::kFileNotFound: return "File not found";
    case ErrorCode::kBadFileMode: return "Bad file mode";
    case ErrorCode::kFileAlreadyOpen: return "File already open";
    case ErrorCode::kDeviceIoError: return "Device I/O error";
    case ErrorCode::kDiskFull: return "Disk full";
    case ErrorCode::kInputPastEnd: return "Input past end of file";
    case ErrorCode::kBadFileName: return "Bad file name";
    case ErrorCode::kPermissionDenied: return "Permission denied";
    case ErrorCode::kDiskNotReady: return "Disk not ready";
    case ErrorCode::kPathFileAccessError: return "Path/File access error";
    case ErrorCode::kPathNotFound: return "Path not found";
  }
  return "Unprintable error";
}

void raise(ErrorCode code) { throw BasicError(code); }

ErrorTrap::Handler ErrorTrap::point(Handler handler) {
  return std::exchange(handler_, std::move(handler));
}

bool ErrorTrap::run(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const BasicError& error) {
    // A copy: the handler may re-point the trap while it runs.
    const Handler handler = unwound_ ? *unwound_ : handler_;
    // Cleared before the handler runs, so a later error cannot pick up this one's handler. A noted
    // handler may itself be empty, meaning no trap applied there; the error then goes on to the
    // caller.
    unwound_.reset();
    if (!handler) throw;
    handler(error);
    return false;
  } catch (...) {
    unwound_.reset();
    throw;
  }
}

}  // namespace host::basic
