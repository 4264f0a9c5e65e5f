// DOS error codes as a value that cannot be dropped by accident: every DOS service that can
// fail returns one, and the class is [[nodiscard]], so ignoring a failure takes a visible
// (void). It is true when it reports a failure, so `if (DosError e = dos.open(...))` reads
// as "if opening failed"; code() gives the number DOS would return in AX (0 is success).
#pragma once

#include <iosfwd>

namespace host {

class [[nodiscard]] DosError {
 public:
  constexpr DosError() = default;
  constexpr explicit DosError(int code) : code_(code) {}
  constexpr int code() const { return code_; }
  constexpr explicit operator bool() const { return code_ != 0; }
  friend constexpr bool operator==(DosError, DosError) = default;

 private:
  int code_ = 0;
};

// The bare number, so that test failures name the code.
std::ostream& operator<<(std::ostream& out, DosError error);

namespace dos_error {
inline constexpr DosError kNone{0};
inline constexpr DosError kInvalidFunction{1};  // a seek before the start of a file
inline constexpr DosError kFileNotFound{2};
inline constexpr DosError kPathNotFound{3};  // also a path on a drive that is not mapped
inline constexpr DosError kTooManyOpenFiles{4};
inline constexpr DosError kAccessDenied{5};  // read-only, exists, is a directory, not a file
inline constexpr DosError kInvalidHandle{6};
inline constexpr DosError kOutOfMemory{8};
inline constexpr DosError kInvalidDrive{15};  // selectDrive, freeSpace, currentDirectory
inline constexpr DosError kNotSameDevice{17};
inline constexpr DosError kNoMoreFiles{18};
inline constexpr DosError kWriteProtected{19};    // read-only file system
inline constexpr DosError kNotReady{21};          // no medium; a printer not responding
inline constexpr DosError kOutOfPaper{28};        // the printer
inline constexpr DosError kWriteFault{29};        // the printer could not take the bytes
inline constexpr DosError kGeneralFailure{31};    // I/O error and anything not listed here
inline constexpr DosError kSharingViolation{32};  // busy
inline constexpr DosError kDiskFull{39};          // no space, quota, file too large
inline constexpr DosError kDeniedByHost{65};      // Linux permissions (EACCES, EPERM)
inline constexpr DosError kFileExists{80};        // createNew on an existing name
}  // namespace dos_error

// The DOS error code for an errno value (ENOENT gives 2; the operations themselves tell 2
// from 3 by which part of the path is missing).
DosError dosErrorFromErrno(int error);

}  // namespace host
