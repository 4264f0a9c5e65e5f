// A file that several runs of the programs use at once (the directory cache of klon and
// trax1): some read it while others append to it or write it anew. Three rules keep it
// whole and keep it where it belongs:
//
// - It is never reached through a symbolic link: a link at its path is refused (ELOOP),
//   so a file planted there cannot make the programs write somewhere else.
// - An append is whole or not made at all: it is written under the file's exclusive
//   advisory lock (flock) at the end as it is then, and a write that stops short (a full
//   disk) is cut back to the old end.
// - Writing it anew goes to a temporary file beside it that is renamed over it, under the
//   lock of the old file, so readers see the old file or the new one, never a mixture,
//   and two runs that rewrite it at once take turns. An append to a file that has been
//   replaced meanwhile is dropped (ESTALE): the new file was written after it.
//
// Paths are Linux paths; every call goes through the FileSystemCalls given (tests put the
// fault layer there). Results are 0 or an errno value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos/dos_names.h"

namespace host {

class FileSystemCalls;

class SharedFile {
 public:
  SharedFile() = default;
  ~SharedFile();
  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // Opens the existing regular file at path for reading and appending. ENOENT when there
  // is none, ELOOP for a link, EACCES for anything but a regular file.
  [[nodiscard]] static int open(FileSystemCalls& calls, const std::string& path, SharedFile& out);

  bool isOpen() const { return fd_ >= 0; }
  // Reads up to count bytes from offset; got is what was read (0 at the end).
  [[nodiscard]] int readAt(std::uint64_t offset, char* data, std::size_t count, std::size_t& got);
  [[nodiscard]] int size(std::uint64_t& out) const;
  // The time of the last change of the contents.
  [[nodiscard]] int modified(FileTime& out) const;
  // Makes the time of the last change now.
  [[nodiscard]] int touch();
  // Appends all count bytes or none (see above); ESTALE when the path names another file
  // now, nothing written.
  [[nodiscard]] int appendWhole(const char* data, std::size_t count);
  int close();

 private:
  // Whether path still names the open file.
  bool stillAtPath();

  FileSystemCalls* calls_ = nullptr;
  int fd_ = -1;
  std::string path_;
};

// Writes the file at path anew with content (see above), making it when it is missing. A
// link at path is refused (ELOOP); a failed write leaves the old file as it was and no
// temporary file behind (ENOSPC for a write that stopped short).
[[nodiscard]] int replaceSharedFile(FileSystemCalls& calls, const std::string& path,
                                    std::string_view content);

// Deletes the file at path; a link there is deleted itself, never what it points to.
[[nodiscard]] int removeSharedFile(FileSystemCalls& calls, const std::string& path);

}  // namespace host
