/*
 * Answers the file-system interface with direct Linux calls and turns their different ways of
 * reporting failure into 0 or an errno value. Two helpers do most of the converting, one for calls
 * that return 0 on success and one for calls that return a byte count; calls that return a
 * descriptor, an offset or a pointer check it in place and set the out-parameter last. The class
 * holds no data, so one object serves the whole process. An unnamed file is created, written and
 * then linked, in that order and through the same open descriptor.
 */
#include "host/dos/file_system_calls.h"

#include <dirent.h>
#include <sys/file.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>

namespace host {

namespace {

// Fits only calls whose success value is 0: a descriptor such as 5 would be taken for a failure
// here. errno is read at once, before another call can change it.
int result(int returned) { return returned == 0 ? 0 : errno; }

// A call that moves bytes (returning their count, or -1), made again after EINTR.
template <typename Call>
int bytesMoved(const Call& call, std::size_t& out) {
  // Signed, so that -1 can be told from a count; cast to size_t before the check, it would become
  // a huge number of bytes.
  ssize_t moved = 0;
  do {
    moved = call();
  } while (moved < 0 && errno == EINTR);
  if (moved < 0) return errno;
  out = static_cast<std::size_t>(moved);
  return 0;
}

int names(const std::string& directory, std::vector<std::string>& out) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return errno;
  // Gathered apart from out, which keeps its old content when the directory cannot be opened and
  // is replaced, not added to, on success.
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") found.emplace_back(n);
  }
  ::closedir(d);
  out = std::move(found);
  return 0;
}

// The kernel's link to what the descriptor has open, such as /proc/self/fd/7. It holds only within
// this process and while fd stays open.
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

class PosixFileSystemCalls final : public FileSystemCalls {
 public:
  int lookUp(const std::string& path, Links links, struct stat& out) override {
    return result(links == Links::Follow ? ::stat(path.c_str(), &out)
                                         : ::lstat(path.c_str(), &out));
  }
  int lookUpNames(const std::string& directory, std::vector<std::string>& out) override {
    return names(directory, out);
  }
  int realPath(const std::string& path, std::string& out) override {
    // Given a null buffer, realpath allocates one of the needed size, which has to be freed here
    // once it is copied.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return errno;
    out = real;
    std::free(real);
    return 0;
  }
  int fileStatus(int fd, struct stat& out) override { return result(::fstat(fd, &out)); }
  int seek(int fd, off_t offset, int whence, off_t& out) override {
    const off_t pos = ::lseek(fd, offset, whence);
    if (pos < 0) return errno;
    out = pos;
    return 0;
  }
  int makeBlocking(int fd) override {
    // The present flags are read first because F_SETFL sets them as a whole: others, such as
    // O_APPEND, would be lost.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return errno;
    return result(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
  }
  int changeMode(int fd, mode_t mode) override { return result(::fchmod(fd, mode)); }
  int changeOwner(int fd, uid_t owner, gid_t group) override {
    return result(::fchown(fd, owner, group));
  }
  int creationMask(mode_t& out) override {
    // Between the two calls the mask is 077, so a file another thread creates in that moment gets
    // no permissions for group or others.
    out = ::umask(077);
    ::umask(out);
    return 0;
  }
  // Made once, even after EINTR: Linux has released the number by then, and a second close could
  // hit a file opened under it meanwhile.
  int close(int fd) override { return result(::close(fd)); }
  int syncDirectory(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Kept before the close, which may change errno.
    const int error = result(::fsync(fd));
    ::close(fd);
    return error;
  }
  int truncate(int fd, off_t length) override {
    int error = 0;
    do {
      error = result(::ftruncate(fd, length));
    } while (error == EINTR);
    return error;
  }
  int lockExclusive(int fd) override {
    int error = 0;
    // A signal can break off the wait for another holder; the wait then begins again.
    do {
      error = result(::flock(fd, LOCK_EX));
    } while (error == EINTR);
    return error;
  }
  int unlock(int fd) override { return result(::flock(fd, LOCK_UN)); }

  int open(const std::string& path, int flags, mode_t mode, int& out) override {
    const int fd = ::open(path.c_str(), flags, mode);
    if (fd < 0) return errno;
    out = fd;
    return 0;
  }
  int createUnnamed(const std::string& path, int flags, mode_t mode, int& out) override {
    const std::size_t slash = path.rfind('/');
    // O_TMPFILE takes the directory, not the file name: "/a/b" gives "/a", and "/b" gives "/"
    // where the cut alone would leave an empty string. The path must contain a slash.
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), flags | O_TMPFILE, mode);
    if (fd < 0) return errno;
    // The file is named later through /proc; without it, it never could be.
    if (::access(procPath(fd).c_str(), F_OK) != 0) {
      ::close(fd);
      return EOPNOTSUPP;
    }
    out = fd;
    return 0;
  }
  int linkUnnamed(int fd, const std::string& to) override {
    // The /proc entry is itself a symbolic link. AT_SYMLINK_FOLLOW makes linkat name the file
    // behind it instead of trying to link the entry.
    return result(
        ::linkat(AT_FDCWD, procPath(fd).c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW));
  }
  int read(int fd, void* buffer, std::size_t count, std::size_t& out) override {
    return bytesMoved([&] { return ::read(fd, buffer, count); }, out);
  }
  int write(int fd, const void* data, std::size_t count, std::size_t& out) override {
    return bytesMoved([&] { return ::write(fd, data, count); }, out);
  }
  int sync(int fd) override { return result(::fsync(fd)); }
  int renameNoReplace(const std::string& from, const std::string& to) override {
    return result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
  }
  int rename(const std::string& from, const std::string& to) override {
    return result(::rename(from.c_str(), to.c_str()));
  }
  int link(const std::string& from, const std::string& to) override {
    return result(::link(from.c_str(), to.c_str()));
  }
  int unlink(const std::string& path) override { return result(::unlink(path.c_str())); }
  int listDirectory(const std::string& directory, std::vector<std::string>& out) override {
    return names(directory, out);
  }
  int stat(const std::string& path, struct stat& out) override {
    return result(::stat(path.c_str(), &out));
  }
  int setTimes(const std::string& path, const struct timespec times[2]) override {
    return result(::utimensat(AT_FDCWD, path.c_str(), times, 0));
  }
  int setTimes(int fd, const struct timespec times[2]) override {
    return result(::futimens(fd, times));
  }
  int fileSystemStatus(const std::string& path, struct statvfs& out) override {
    return result(::statvfs(path.c_str(), &out));
  }
  int copyRange(int from, int to, std::size_t count, std::size_t& out) override {
    // Null offsets make the kernel use and advance both files' own positions, so repeated calls
    // carry on where the last one stopped.
    return bytesMoved([&] { return ::copy_file_range(from, nullptr, to, nullptr, count, 0); }, out);
  }
};

}  // namespace

FileSystemCalls& posixFileSystemCalls() {
  static PosixFileSystemCalls calls;
  return calls;
}

std::string hiddenTemporaryPath(const std::string& dir, const std::string& name,
                                std::string_view suffix) {
  static std::atomic<unsigned> counter{0};
  // For name "x", process 12, the first call and suffix ".new" this gives ".x.12-1.new". The
  // atomic counter keeps names apart between threads too.
  const std::string hidden = "." + name.substr(0, 200) + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(++counter) + std::string(suffix);
  // Tested first, since back() must not be called on an empty string.
  if (dir.empty()) return hidden;
  return dir.back() == '/' ? dir + hidden : dir + "/" + hidden;
}

}  // namespace host
