// A program finds its data files with host::findDataFile, which gives Linux paths (the current
// directory or the data directory, neither of them necessarily on a DOS drive). A FileDrive
// reads such a file the way the program reads any file: through a DOS view of its own whose
// drive C: is the file's directory, over the current view's file-system calls and with its
// critical-error handler, so that injected faults and the program's critical-error box meet
// these reads too. The view is current while the FileDrive lives: keep it short-lived (load,
// then let it go). A DOS view must be current when one is made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/dos/dos.h"

namespace host {

class FileDrive {
 public:
  explicit FileDrive(const std::filesystem::path& file);
  FileDrive(const FileDrive&) = delete;
  FileDrive& operator=(const FileDrive&) = delete;

  // False when the file's directory does not exist (nothing can be opened then).
  bool ready() const { return view_.has_value(); }
  Dos& dos() { return *view_; }
  // The file's DOS path in the view: "C:\NAME".
  std::string dosPath() const { return "C:\\" + name_; }

 private:
  std::string name_;
  std::optional<Dos> view_;
};

// The whole file, read through a FileDrive: 0 and the bytes, or the DOS error of the open or
// of a read (after the critical-error handler has answered), and then no bytes. 3 when its
// directory does not exist.
struct [[nodiscard]] FileBytesRead {
  DosError error;
  std::vector<std::uint8_t> bytes;
};
FileBytesRead readWholeFile(const std::filesystem::path& file);

}  // namespace host
