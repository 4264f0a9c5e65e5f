#include "host/dos/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos/file_system_calls.h"

namespace host {

namespace {

using Links = FileSystemCalls::Links;

constexpr int kOpenFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all count bytes at the descriptor's position; ENOSPC when the disk takes no more.
int writeAll(FileSystemCalls& calls, int fd, const char* data, std::size_t count) {
  while (count > 0) {
    std::size_t wrote = 0;
    if (const int error = calls.write(fd, data, count, wrote)) return error;
    if (wrote == 0) return ENOSPC;
    data += wrote;
    count -= wrote;
  }
  return 0;
}

// Opens the regular file at path (made when create is set and it is missing; created says
// whether this call made it). 0 or errno.
int openRegular(FileSystemCalls& calls, const std::string& path, bool create, int& fd,
                bool& created) {
  created = false;
  int error = calls.open(path, kOpenFlags, 0, fd);
  if (error == ENOENT && create) {
    error = calls.open(path, kOpenFlags | O_CREAT | O_EXCL, 0666, fd);
    created = error == 0;
  }
  if (error != 0) return error;
  struct stat st {};
  if (calls.fileStatus(fd, st) != 0 || !S_ISREG(st.st_mode)) {
    (void)calls.close(fd);  // opened only to be refused
    return EACCES;
  }
  (void)calls.makeBlocking(fd);  // a regular file never blocks anyway
  return 0;
}

// A name beside path that no other run uses.
std::string temporaryName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return hiddenTemporaryPath("", path, ".new");
  return hiddenTemporaryPath(path.substr(0, slash + 1), path.substr(slash + 1), ".new");
}

}  // namespace

SharedFile::~SharedFile() { (void)close(); }  // a destructor has no one to tell

SharedFile::SharedFile(SharedFile&& other) noexcept
    : calls_(other.calls_), fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    (void)close();  // dropped as by the destructor
    calls_ = other.calls_;
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

int SharedFile::open(FileSystemCalls& calls, const std::string& path, SharedFile& out) {
  (void)out.close();  // whatever it held is given up
  int fd = -1;
  bool created = false;
  if (const int error = openRegular(calls, path, false, fd, created)) return error;
  out.calls_ = &calls;
  out.fd_ = fd;
  out.path_ = path;
  return 0;
}

int SharedFile::readAt(std::uint64_t offset, char* data, std::size_t count, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return EBADF;
  off_t at = 0;
  if (const int error = calls_->seek(fd_, static_cast<off_t>(offset), SEEK_SET, at)) return error;
  while (got < count) {
    std::size_t n = 0;
    if (const int error = calls_->read(fd_, data + got, count - got, n)) return error;
    if (n == 0) break;
    got += n;
  }
  return 0;
}

int SharedFile::size(std::uint64_t& out) const {
  if (fd_ < 0) return EBADF;
  struct stat st {};
  if (const int error = calls_->fileStatus(fd_, st)) return error;
  out = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int SharedFile::modified(FileTime& out) const {
  if (fd_ < 0) return EBADF;
  struct stat st {};
  if (const int error = calls_->fileStatus(fd_, st)) return error;
  out = FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec),
                 static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
  return 0;
}

int SharedFile::touch() {
  if (fd_ < 0) return EBADF;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  return calls_->setTimes(fd_, times);
}

bool SharedFile::stillAtPath() {
  struct stat own {
  }, there{};
  return calls_->fileStatus(fd_, own) == 0 &&
         calls_->lookUp(path_, Links::DoNotFollow, there) == 0 && sameFile(own, there);
}

int SharedFile::appendWhole(const char* data, std::size_t count) {
  if (fd_ < 0) return EBADF;
  if (const int error = calls_->lockExclusive(fd_)) return error;
  int error = 0;
  std::uint64_t end = 0;
  off_t at = 0;
  if (!stillAtPath()) {
    error = ESTALE;
  } else if ((error = size(end)) == 0 &&
             (error = calls_->seek(fd_, static_cast<off_t>(end), SEEK_SET, at)) == 0) {
    error = writeAll(*calls_, fd_, data, count);
    // Half a record would put every later one out of step.
    if (error != 0) (void)calls_->truncate(fd_, static_cast<off_t>(end));
  }
  (void)calls_->unlock(fd_);  // closing gives it up at the latest
  return error;
}

int SharedFile::close() {
  if (fd_ < 0) return EBADF;
  const int error = calls_->close(fd_);
  fd_ = -1;
  return error;
}

int replaceSharedFile(FileSystemCalls& calls, const std::string& path, std::string_view content) {
  // The file at path is the lock; when another run has renamed a new file there since it
  // was opened, the lock is taken again on that one.
  for (int tries = 0; tries < 16; ++tries) {
    int lockFd = -1;
    bool created = false;
    if (const int error = openRegular(calls, path, true, lockFd, created)) {
      if (error == EEXIST) continue;  // made by another run in between
      return error;
    }
    struct stat own {
    }, there{};
    if (const int error = calls.lockExclusive(lockFd)) {
      (void)calls.close(lockFd);
      return error;
    }
    if (calls.fileStatus(lockFd, own) != 0 || calls.lookUp(path, Links::DoNotFollow, there) != 0 ||
        !sameFile(own, there)) {
      (void)calls.close(lockFd);  // replaced meanwhile: lock the new one
      continue;
    }

    const std::string temporary = temporaryName(path);
    int fd = -1;
    int error =
        calls.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, fd);
    if (error == 0) {
      // The new file keeps the permissions the old one was given.
      if (!created) (void)calls.changeMode(fd, own.st_mode & 07777);
      error = writeAll(calls, fd, content.data(), content.size());
      const int closed = calls.close(fd);
      if (error == 0) error = closed;
      if (error == 0) error = calls.rename(temporary, path);
      if (error != 0) (void)calls.unlink(temporary);  // nothing else to be done when it fails
    }
    // An empty file made only to be locked must not pass for a cache.
    if (error != 0 && created) (void)calls.unlink(path);
    (void)calls.close(lockFd);  // gives up the lock
    return error;
  }
  return EAGAIN;
}

int removeSharedFile(FileSystemCalls& calls, const std::string& path) { return calls.unlink(path); }

}  // namespace host
