// The Linux file-system calls the DOS services make, behind one interface, so that tests can
// put a fault-injecting layer (host/dos/testing/fault_calls.h) between Dos and the kernel
// while the services themselves read straight. posixFileSystemCalls() is the real one.
//
// Every call returns 0 or the errno value (positive) of its failure, retries EINTR itself
// and fills its out-parameters only on success. Paths are Linux paths.
//
// The calls come in two groups. Look-ups and bookkeeping (resolving a path, describing the
// entries of a find, checking what a file is before an operation, positions, closing) are
// never subject to injected faults; each of the others stands for one kind of operation a
// DOS service performs, which a fault rule can name.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;

  // ---- Look-ups and bookkeeping.
  enum class Links { Follow, DoNotFollow };
  virtual int lookUp(const std::string& path, Links links, struct stat& out) = 0;
  // The names in a directory, "." and ".." left out, in the order the directory gives.
  virtual int lookUpNames(const std::string& directory, std::vector<std::string>& out) = 0;
  // The canonical absolute path (links and "." and ".." resolved).
  virtual int realPath(const std::string& path, std::string& out) = 0;
  virtual int fileStatus(int fd, struct stat& out) = 0;
  // out: the new offset.
  virtual int seek(int fd, off_t offset, int whence, off_t& out) = 0;
  // Clears O_NONBLOCK (a file is opened non-blocking only so that a FIFO cannot hang it).
  virtual int makeBlocking(int fd) = 0;
  virtual int changeMode(int fd, mode_t mode) = 0;
  // fchown: EPERM where the process may not give the file that owner or group.
  virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
  // The process's umask (read by setting it and putting it back: call it single-threaded).
  virtual int creationMask(mode_t& out) = 0;
  virtual int close(int fd) = 0;
  // Flushes a directory's entries to the disk (after a rename into it).
  virtual int syncDirectory(const std::string& path) = 0;
  // Cuts the open file back to length bytes (a write that could not finish is taken back).
  virtual int truncate(int fd, off_t length) = 0;
  // Waits for the exclusive advisory lock (flock) on the open file, or gives it up; closing
  // the file gives it up too. Runs that share a file take turns by it.
  virtual int lockExclusive(int fd) = 0;
  virtual int unlock(int fd) = 0;

  // ---- Operations.
  // Opening an existing file, or with O_CREAT creating one; out: the descriptor.
  virtual int open(const std::string& path, int flags, mode_t mode, int& out) = 0;
  // An unnamed regular file (O_TMPFILE) on the file system and in the directory of path,
  // which linkUnnamed can later give that name; it vanishes with its last descriptor, so a
  // process killed while writing it leaves nothing behind. EOPNOTSUPP, EISDIR, EINVAL or
  // ENOSYS where the file system or the kernel has no unnamed files, or where the file could
  // not be named afterwards (no /proc). It counts as a creation of path.
  virtual int createUnnamed(const std::string& path, int flags, mode_t mode, int& out) = 0;
  // Gives the unnamed file of fd the name to in its directory, never replacing (EEXIST).
  virtual int linkUnnamed(int fd, const std::string& to) = 0;
  // One read(2): out is the bytes read, 0 at the end of the file.
  virtual int read(int fd, void* buffer, std::size_t count, std::size_t& out) = 0;
  // One write(2): out is the bytes written, which may be fewer than count.
  virtual int write(int fd, const void* data, std::size_t count, std::size_t& out) = 0;
  virtual int sync(int fd) = 0;
  // renameat2 with RENAME_NOREPLACE: EINVAL, ENOSYS or EOPNOTSUPP where the file system or
  // the kernel cannot do it.
  virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;
  // rename(2): replaces an existing target in one step.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  // The names a find lists, as lookUpNames gives them.
  virtual int listDirectory(const std::string& directory, std::vector<std::string>& out) = 0;
  // The status a DOS service reports (a file's time, its identity); links followed.
  virtual int stat(const std::string& path, struct stat& out) = 0;
  // utimensat and futimens: times[0] access, times[1] modification.
  virtual int setTimes(const std::string& path, const struct timespec times[2]) = 0;
  virtual int setTimes(int fd, const struct timespec times[2]) = 0;
  virtual int fileSystemStatus(const std::string& path, struct statvfs& out) = 0;
  // copy_file_range from both files' positions, at most count bytes; out is the bytes
  // moved, 0 at the end of the source.
  virtual int copyRange(int from, int to, std::size_t count, std::size_t& out) = 0;
};

// The calls as the kernel answers them; one for the process.
FileSystemCalls& posixFileSystemCalls();

// A path in dir (empty: the working directory) for a file that stands in for `name` while
// it is written: a dot name, so that finds and walks pass it by, unique to this process and
// call (the process id and a counter), the name cut so that the whole fits NAME_MAX.
std::string hiddenTemporaryPath(const std::string& dir, const std::string& name,
                                std::string_view suffix);

}  // namespace host
