/*
 * Translates errno values into DOS error codes through one switch and prints an error as its bare
 * number.
 */
#include "host/dos/dos_error.h"

#include <cerrno>
#include <ostream>

namespace host {

namespace de = dos_error;

std::ostream& operator<<(std::ostream& out, DosError error) { return out << error.code(); }

DosError dosErrorFromErrno(int error) {
  switch (error) {
    case 0: return de::kNone;
    case ENOENT: return de::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return de::kPathNotFound;
    case EMFILE:
    case ENFILE: return de::kTooManyOpenFiles;
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR: return de::kAccessDenied;
    case EBADF: return de::kInvalidHandle;
    case ENOMEM: return de::kOutOfMemory;
    case EXDEV: return de::kNotSameDevice;
    case EROFS: return de::kWriteProtected;
    case ENOMEDIUM: return de::kNotReady;
    case EBUSY:
    case ETXTBSY: return de::kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return de::kDiskFull;
    // Kept apart from kAccessDenied, so a refusal by Linux permissions (65) can be told from an
    // existing name or a directory (5).
    case EACCES:
    case EPERM: return de::kDeniedByHost;
    // An errno without a case still gives a nonzero code, so it tests as a failure.
    default: return de::kGeneralFailure;
  }
}

}  // namespace host
