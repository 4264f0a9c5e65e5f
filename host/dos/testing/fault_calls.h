// Injected file-system failures for tests: a FileSystemCalls layer over another one (the
// real calls by default) that fails the operations its rules name. A test makes one, hands
// it to the Dos it constructs (it must outlive that Dos), and adds rules as it goes:
//
//   host::FaultCalls faults;
//   host::Dos dos(drives, workingDirectory, faults);
//   faults.inject({host::FaultOp::Write, "OUT", ENOSPC, -1, 4096});
//
// A rule fails an operation of its kind on a Linux path containing pathContains with errno
// value error, the next `times` times (negative: every time). Any matches every kind but
// CopyRange. A Create rule meets the file a replacement writes beside its target (whose name
// holds the target's; an unnamed file is known by its target's path, and a Rename rule meets
// the link that names it, which puts it in place as a rename would). A Write rule lets writes through until the file holds afterBytes
// bytes (the write that crosses the mark is cut short there) and fails the writes after
// that. The in-kernel copy (DosFile::copyTo) meets the source's Read rules and the
// destination's Write rules as reads and writes do: it stops at a Write rule's mark, and
// where a rule would fail it, it steps aside so that the reads and writes that take over
// meet the rule (with the critical-error handler); a CopyRange rule, matched on either file,
// fails the copy call itself. The look-ups and bookkeeping calls are never failed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/dos/file_system_calls.h"

namespace host {

enum class FaultOp {
  Any,
  Open,
  Create,
  Read,
  Write,
  Fsync,
  Rename,
  Link,
  Delete,
  ReadDir,
  Stat,
  SetTime,
  FreeSpace,
  CopyRange
};
struct Fault {
  FaultOp op = FaultOp::Any;
  std::string pathContains;  // empty: every path
  int error = 0;
  int times = 1;
  std::uint64_t afterBytes = 0;
};

class FaultCalls final : public FileSystemCalls {
 public:
  explicit FaultCalls(FileSystemCalls& inner = posixFileSystemCalls()) : inner_(inner) {}

  void inject(Fault fault) { faults_.push_back(std::move(fault)); }
  void clear() { faults_.clear(); }

  int lookUp(const std::string& path, Links links, struct stat& out) override {
    return inner_.lookUp(path, links, out);
  }
  int lookUpNames(const std::string& directory, std::vector<std::string>& out) override {
    return inner_.lookUpNames(directory, out);
  }
  int realPath(const std::string& path, std::string& out) override {
    return inner_.realPath(path, out);
  }
  int fileStatus(int fd, struct stat& out) override { return inner_.fileStatus(fd, out); }
  int seek(int fd, off_t offset, int whence, off_t& out) override {
    return inner_.seek(fd, offset, whence, out);
  }
  int makeBlocking(int fd) override { return inner_.makeBlocking(fd); }
  int changeMode(int fd, mode_t mode) override { return inner_.changeMode(fd, mode); }
  int changeOwner(int fd, uid_t owner, gid_t group) override {
    return inner_.changeOwner(fd, owner, group);
  }
  int creationMask(mode_t& out) override { return inner_.creationMask(out); }
  int close(int fd) override;
  int syncDirectory(const std::string& path) override { return inner_.syncDirectory(path); }
  int truncate(int fd, off_t length) override { return inner_.truncate(fd, length); }
  int lockExclusive(int fd) override { return inner_.lockExclusive(fd); }
  int unlock(int fd) override { return inner_.unlock(fd); }

  int open(const std::string& path, int flags, mode_t mode, int& out) override;
  int createUnnamed(const std::string& path, int flags, mode_t mode, int& out) override;
  int linkUnnamed(int fd, const std::string& to) override;
  int read(int fd, void* buffer, std::size_t count, std::size_t& out) override;
  int write(int fd, const void* data, std::size_t count, std::size_t& out) override;
  int sync(int fd) override;
  int renameNoReplace(const std::string& from, const std::string& to) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int listDirectory(const std::string& directory, std::vector<std::string>& out) override;
  int stat(const std::string& path, struct stat& out) override;
  int setTimes(const std::string& path, const struct timespec times[2]) override;
  int setTimes(int fd, const struct timespec times[2]) override;
  int fileSystemStatus(const std::string& path, struct statvfs& out) override;
  int copyRange(int from, int to, std::size_t count, std::size_t& out) override;

 private:
  // What the rules say about writing at the file's position: fail with error, or (limited)
  // write no more than room bytes.
  struct WriteLimit {
    int error = 0;
    bool limited = false;
    std::uint64_t room = 0;  // bytes left before the mark
  };
  std::vector<Fault>::iterator match(FaultOp op, const std::string& path, const std::string& other);
  // The errno of the rule for op on either path, counted as met; 0 when none.
  int take(FaultOp op, const std::string& path, const std::string& other = {});
  // consume: count a failing rule as met.
  WriteLimit writeLimit(int fd, bool consume);
  const std::string& pathOf(int fd) const;

  FileSystemCalls& inner_;
  std::vector<Fault> faults_;
  std::map<int, std::string> paths_;  // of the descriptors opened through this layer
};

}  // namespace host
