#include "host/fswalk/fswalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace host {
namespace {

FileTime fromStatx(const struct statx_timestamp& t) {
  return FileTime{static_cast<std::int64_t>(t.tv_sec), t.tv_nsec};
}

// Fills the statx facts of name in the directory dirFd; 0 or errno.
int statEntry(int dirFd, const char* name, DirectoryEntry& out) {
  struct statx sx {};
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_INO | STATX_MTIME | STATX_BTIME, &sx) != 0)
    return errno;
  out.isDirectory = S_ISDIR(sx.stx_mode);
  out.isSymlink = S_ISLNK(sx.stx_mode);
  out.device = (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
  out.inode = sx.stx_ino;
  out.changed = fromStatx(sx.stx_mtime);
  out.bornOrChanged = (sx.stx_mask & STATX_BTIME) != 0 ? fromStatx(sx.stx_btime) : out.changed;
  return 0;
}

}  // namespace

int listDirectory(const std::string& path, std::vector<DirectoryEntry>& out) {
  out.clear();
  // A directory swapped for a link since it was listed is not followed either.
  const int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return errno;
  DIR* d = ::fdopendir(dirFd);
  if (d == nullptr) {
    const int error = errno;
    ::close(dirFd);
    return error;
  }
  const int fd = ::dirfd(d);
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) {
      error = errno;
      break;
    }
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    DirectoryEntry entry;
    entry.name = n;
    // The directory already told the type of most entries; only directories, and entries
    // of unknown type, cost a call.
    if (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN) {
      if (statEntry(fd, n, entry) != 0) continue;  // gone since the listing
    } else {
      entry.isSymlink = e->d_type == DT_LNK;
    }
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  if (error != 0) {
    out.clear();
    return error;
  }
  std::sort(out.begin(), out.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return 0;
}

int describePath(const std::string& path, DirectoryEntry& out) {
  out = DirectoryEntry{};
  const std::size_t slash = path.find_last_of('/');
  out.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return statEntry(AT_FDCWD, path.c_str(), out);
}

bool isWritableDirectory(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string userCacheDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  if (home.empty()) return {};
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? "" : home) + "/.cache";
}

}  // namespace host
