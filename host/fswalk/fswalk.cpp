#include "host/fswalk/fswalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

namespace {

// A directory of the walk: what it lists, filled by whichever thread reads it.
struct WalkNode {
  std::string name;
  std::string path;  // Linux path
  std::uint64_t inode = 0;
  const WalkNode* parent = nullptr;
  std::uint32_t depth = 0;
  std::vector<std::unique_ptr<WalkNode>> children;  // kept entries, in byte order
};

// Directories waiting to be read, taken by the threads of the walk until none is left
// and none is being read (which could add more).
class WalkQueue {
 public:
  explicit WalkQueue(WalkNode* top) : waiting_{top} {}

  // The next directory to read; null when the walk is over.
  WalkNode* take() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_.empty() || busy_ == 0; });
    if (waiting_.empty()) return nullptr;
    WalkNode* node = waiting_.back();
    waiting_.pop_back();
    ++busy_;
    return node;
  }
  // The directory taken last by this thread has been read; found are to be read next.
  void done(const std::vector<WalkNode*>& found) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Last in, first out, so that the walk goes deep and few directories wait at a time.
      waiting_.insert(waiting_.end(), found.rbegin(), found.rend());
      --busy_;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WalkNode*> waiting_;
  int busy_ = 0;
};

bool isAncestor(const WalkNode* node, std::uint64_t inode) {
  for (; node != nullptr; node = node->parent)
    if (node->inode == inode) return true;
  return false;
}

void readNode(WalkNode& node, std::uint64_t device,
              const std::function<bool(const DirectoryEntry&)>& keep,
              std::vector<WalkNode*>& found) {
  found.clear();
  std::vector<DirectoryEntry> entries;
  if (listDirectory(node.path, entries) != 0) return;  // listed by its parent, not entered
  for (DirectoryEntry& e : entries) {
    if (!keep(e)) continue;
    auto child = std::make_unique<WalkNode>();
    child->name = std::move(e.name);
    child->depth = node.depth + 1;
    if (e.isDirectory && !e.isSymlink && e.device == device && !isAncestor(&node, e.inode)) {
      child->path = node.path == "/" ? "/" + child->name : node.path + "/" + child->name;
      child->inode = e.inode;
      child->parent = &node;
      found.push_back(child.get());
    }
    node.children.push_back(std::move(child));
  }
}

}  // namespace

int walkTree(const std::string& top, const std::function<bool(const DirectoryEntry&)>& keep,
             std::vector<TreeEntry>& out, unsigned threads) {
  out.clear();
  DirectoryEntry described;
  if (const int error = describePath(top, described)) return error;
  WalkNode root;
  root.path = top;
  root.inode = described.inode;
  const std::uint64_t device = described.device;

  // Reading directories waits on the disk and the kernel's locks, not on this process, so
  // a few threads go several times as fast; more gain little on one disk.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  WalkQueue queue(&root);
  const auto work = [&] {
    std::vector<WalkNode*> found;
    while (WalkNode* node = queue.take()) {
      readNode(*node, device, keep, found);
      queue.done(found);
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads there are do the walk
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();

  // The order of the records is the tree's, whichever thread read what.
  std::vector<const WalkNode*> stack;
  for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    const WalkNode* node = stack.back();
    stack.pop_back();
    out.push_back(TreeEntry{node->name, node->depth});
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      stack.push_back(it->get());
  }
  return 0;
}

bool liesWithin(const std::string& top, const std::string& path) {
  char* realTop = ::realpath(top.c_str(), nullptr);
  char* realPath = ::realpath(path.c_str(), nullptr);
  bool inside = false;
  if (realTop != nullptr && realPath != nullptr) {
    const std::string t = realTop, p = realPath;
    inside = t == "/" || p == t ||
             (p.size() > t.size() && p.compare(0, t.size(), t) == 0 && p[t.size()] == '/');
  }
  std::free(realTop);
  std::free(realPath);
  return inside;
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
