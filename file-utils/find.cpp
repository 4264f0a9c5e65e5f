#include "file-utils/find.h"

namespace fileutils {

namespace {

namespace de = host::dos_error;

host::DosError gLastError;

host::Dos& dos() { return host::Dos::current(); }

// "\DATA\" names the directory DATA, but DOS takes a path only without the backslash at its
// end; a lone "\" and "X:\" are roots and stay.
std::string withoutTrailingBackslash(const std::string& path) {
  if (path.size() >= 2 && path.back() == '\\' && path[path.size() - 2] != ':')
    return path.substr(0, path.size() - 1);
  return path;
}

}  // namespace

int dirFindFirst(const std::string& pattern, FindRecord& record, std::uint16_t attribute) {
  const host::DosError error =
      dos().findFirst(withoutTrailingBackslash(pattern), attribute, record);
  if (error == de::kNone) return 0;
  if (error == de::kNoMoreFiles || error == de::kPathNotFound) {
    gLastError = de::kPathNotFound;
    return 1;
  }
  gLastError = error;
  return -1;
}

int dirFindNext(FindRecord& record) {
  const host::DosError error = dos().findNext(record);
  if (error == de::kNone) return 0;
  gLastError = error;
  return error == de::kNoMoreFiles ? 1 : -1;
}

int setCurrentDirectory(const std::string& path) {
  // Only a drive prefix counts: a Linux name may hold a ":" of its own.
  const std::size_t directoryStart = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  if (directoryStart >= path.size()) return 0;
  const host::DosError error = dos().changeDirectory(withoutTrailingBackslash(path));
  if (error == de::kNone) return 0;
  gLastError = error;
  return -1;
}

int selectDrive(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  (void)dos().selectDrive(upper);  // told by the current drive below
  return dos().currentDrive() == upper ? 0 : -1;
}

char currentDriveLetter() { return dos().currentDrive(); }

host::DosError lastDosError() { return gLastError; }

}  // namespace fileutils
