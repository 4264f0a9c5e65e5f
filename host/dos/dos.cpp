#include "host/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <optional>

namespace host {

namespace de = dos_error;

int dosErrorFromErrno(int error) {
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
    case EACCES:
    case EPERM: return de::kDeniedByHost;
    default: return de::kGeneralFailure;
  }
}

namespace {

int criticalCode(int error) {
  switch (error) {
    case EROFS: return kCriticalWriteProtect;
    case ENOMEDIUM: return kCriticalNotReady;
    case EIO: return kCriticalGeneralFailure;
    default: return -1;
  }
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Length of a leading "X:", 0 when there is none.
std::size_t drivePrefix(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && driveLetter(path[0]) != 0 ? 2 : 0;
}

std::string joinPath(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool lookupable(std::string_view name) {
  return isDosWritableName(name) && name != "." && name != "..";
}

// The real name for name in dir: an exact match wins, else the first case-insensitive
// match in byte order.
std::optional<std::string> lookupName(const std::string& dir, const std::string& name) {
  if (!lookupable(name)) return std::nullopt;
  struct stat st {};
  if (::lstat(joinPath(dir, name).c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (!lookupable(n) || !equalsIgnoringAsciiCase(n, name)) continue;
    if (!best || n < std::string_view(*best)) best = std::string(n);
  }
  ::closedir(d);
  return best;
}

FileTime modificationTime(const struct stat& st) {
  return FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec),
                  static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

struct Entry {
  std::string name;
  std::uint8_t attribute = 0;
  DosStamp stamp;
  std::uint64_t size = 0;
};

// The entry as find reports it; false when it is gone.
bool describe(const std::string& path, const std::string& name, Entry& out) {
  struct stat ls {};
  if (::lstat(path.c_str(), &ls) != 0) return false;
  struct stat st = ls;
  std::uint8_t attr = 0;
  if (S_ISLNK(ls.st_mode)) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
      st = target;
      if (S_ISDIR(target.st_mode))
        attr |= kAttrDirectory | kAttrSystem;
      else if (!S_ISREG(target.st_mode))
        attr |= kAttrSystem;
    } else {
      attr |= kAttrSystem;  // dangling
    }
  } else if (S_ISDIR(ls.st_mode)) {
    attr |= kAttrDirectory;
  } else if (!S_ISREG(ls.st_mode)) {
    attr |= kAttrSystem;
  }
  const bool regular = S_ISREG(st.st_mode);
  if (regular && (st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (name[0] == '.') attr |= kAttrHidden;
  out.name = name;
  out.attribute = attr;
  out.stamp = packDosStamp(modificationTime(st));
  out.size = regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

bool maskAllows(std::uint8_t attribute, std::uint16_t mask) {
  return (attribute & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~mask) == 0;
}

}  // namespace

struct FindSearch {
  std::vector<Entry> entries;
  std::size_t next = 0;
};

namespace {

int fill(FindRecord& record) {
  FindSearch& s = *record.search;
  if (s.next >= s.entries.size()) return de::kNoMoreFiles;
  const Entry& e = s.entries[s.next++];
  record.attribute = e.attribute;
  record.time = e.stamp.time;
  record.date = e.stamp.date;
  record.size = e.size;
  record.name = e.name;
  return de::kNone;
}

}  // namespace

std::string ResolvedPath::dosPath() const {
  std::string out{drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out += '\\';
    out += components[i];
  }
  return out;
}

// ---- Dos: set-up and drives.

Dos::Dos(DriveMap drives, const std::string& workingDirectory) : drives_(std::move(drives)) {
  // A write past the file-size limit must come back as EFBIG (disk full), not kill us.
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });

  std::string wd;
  if (char* real = ::realpath(workingDirectory.c_str(), nullptr)) {
    wd = real;
    std::free(real);
  }
  current_ = drives_.startDriveFor(wd);
  if (current_ == 0 && !drives_.empty()) current_ = drives_.letters().front();
  if (current_ != 0 && !wd.empty()) {
    const std::string& root = drives_.root(current_);
    if (wd.compare(0, root.size(), root) == 0 && wd.size() > root.size()) {
      std::vector<std::string>& dir = currentDirs_[current_ - 'A'];
      std::size_t pos = root == "/" ? 1 : root.size() + 1;
      while (pos < wd.size()) {
        std::size_t end = wd.find('/', pos);
        if (end == std::string::npos) end = wd.size();
        dir.push_back(wd.substr(pos, end - pos));
        pos = end + 1;
      }
    }
  }
}

Dos::~Dos() = default;

std::unique_ptr<Dos> Dos::fromEnvironment() {
  std::string wd;
  if (char* cwd = ::getcwd(nullptr, 0)) {
    wd = cwd;
    std::free(cwd);
  }
  const DosSettings settings = DosSettings::fromEnvironment();
  auto dos = std::make_unique<Dos>(DriveMap::fromSettings(settings), wd);
  dos->setVersion(settings.version);
  return dos;
}

int Dos::selectDrive(char letter) {
  const char l = driveLetter(letter);
  if (!drives_.has(l)) return de::kInvalidDrive;
  current_ = l;
  return de::kNone;
}

std::string Dos::currentDirectory(char letter) const {
  const char l = letter == 0 ? current_ : driveLetter(letter);
  if (!drives_.has(l)) return {};
  std::string out;
  for (const std::string& c : currentDirs_[l - 'A']) out += "\\" + c;
  return out.empty() ? "\\" : out;
}

std::string Dos::hostDirectory(char drive, const std::vector<std::string>& components) const {
  std::string p = drives_.root(drive);
  for (const std::string& c : components) p = joinPath(p, c);
  return p;
}

ResolvedPath Dos::resolve(const std::string& path) const {
  ResolvedPath r;
  const std::size_t start = drivePrefix(path);
  r.drive = start != 0 ? driveLetter(path[0]) : current_;
  if (!drives_.has(r.drive)) {
    r.error = de::kPathNotFound;
    return r;
  }
  const bool absolute = start < path.size() && isSeparator(path[start]);
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (!isSeparator(path[i])) {
      part += path[i];
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  const bool endsInName = !part.empty();
  if (endsInName) parts.push_back(std::move(part));

  std::vector<std::string> comps;
  if (!absolute) comps = currentDirs_[r.drive - 'A'];
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::string name = parts[k];
    const bool last = endsInName && k + 1 == parts.size();
    if (name == ".") continue;
    if (name == "..") {
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    if (last && name.back() == '.') name.pop_back();
    const std::string dir = hostDirectory(r.drive, comps);
    const std::optional<std::string> real = lookupName(dir, name);
    if (last) {
      r.hasName = true;
      r.typedName = name;
      if (real) {
        comps.push_back(*real);
      } else {
        // A name that cannot be looked up cannot be made either.
        r.error = lookupable(name) ? de::kFileNotFound : de::kPathNotFound;
        comps.push_back(name);
      }
    } else if (!real || !isDirectory(joinPath(dir, *real))) {
      r.error = de::kPathNotFound;
      comps.push_back(name);
      break;
    } else {
      comps.push_back(*real);
    }
  }
  r.hostPath = hostDirectory(r.drive, comps);
  r.components = std::move(comps);
  return r;
}

int Dos::changeDirectory(const std::string& path) {
  const std::size_t start = drivePrefix(path);
  const char drive = start != 0 ? driveLetter(path[0]) : current_;
  if (!drives_.has(drive)) return de::kPathNotFound;
  if (start == path.size()) return de::kNone;
  const ResolvedPath r = resolve(path);
  if (r.error != 0 || !isDirectory(r.hostPath)) return de::kPathNotFound;
  currentDirs_[r.drive - 'A'] = r.components;
  return de::kNone;
}

// ---- Faults and critical errors.

int Dos::injected(FaultOp op, const std::string& path, const std::string& other) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->op != FaultOp::Any && it->op != op) continue;
    // The in-kernel copy is no operation of its own to Any rules: they meet its reads and
    // writes.
    if (op == FaultOp::CopyRange && it->op != FaultOp::CopyRange) continue;
    if (!it->pathContains.empty() && path.find(it->pathContains) == std::string::npos &&
        (other.empty() || other.find(it->pathContains) == std::string::npos))
      continue;
    const int error = it->error;
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    return error;
  }
  return 0;
}

Dos::WriteLimit Dos::writeLimit(const std::string& path, std::uint64_t position) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->op != FaultOp::Any && it->op != FaultOp::Write) continue;
    if (!it->pathContains.empty() && path.find(it->pathContains) == std::string::npos) continue;
    if (it->op == FaultOp::Write && position < it->afterBytes) return {0, true, it->afterBytes};
    const int error = it->error;
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    return {error, false, 0};
  }
  return {};
}

int Dos::attempt(FaultOp op, char drive, bool writing, const std::function<int()>& call,
                 const std::string& path, const std::string& other) {
  for (;;) {
    // Writes look at their rules themselves: they may be cut short instead of failing.
    int error = op == FaultOp::Write ? 0 : injected(op, path, other);
    if (error == 0) error = call();
    if (error == 0) return 0;
    const int code = criticalCode(error);
    if (code < 0 || !critical_) return error;
    const CriticalError info{code, drive, writing, dosErrorFromErrno(error)};
    if (critical_(info) != CriticalAnswer::Retry) return error;
  }
}

CriticalHandler Dos::setCriticalHandler(CriticalHandler handler) {
  std::swap(handler, critical_);
  return handler;
}

// ---- Find.

int Dos::findFirst(const std::string& pattern, std::uint16_t attributes, FindRecord& record) {
  record = FindRecord{};
  const std::size_t start = drivePrefix(pattern);
  const std::size_t sep = pattern.find_last_of("\\/");
  const std::size_t split = sep == std::string::npos || sep < start ? start : sep + 1;
  const ResolvedPath dir = resolve(pattern.substr(0, split));
  std::string name = pattern.substr(split);
  if (dir.error != 0 || !isDirectory(dir.hostPath)) return de::kPathNotFound;
  if (name != "." && name != ".." && !name.empty() && name.back() == '.') name.pop_back();
  if (name.empty() || (attributes & kAttrVolume) != 0) return de::kNoMoreFiles;

  DIR* d = nullptr;
  const int error = attempt(
      FaultOp::ReadDir, dir.drive, false,
      [&] {
        d = ::opendir(dir.hostPath.c_str());
        return d != nullptr ? 0 : errno;
      },
      dir.hostPath);
  if (error != 0) return error == ENOENT ? de::kPathNotFound : dosErrorFromErrno(error);

  auto search = std::make_shared<FindSearch>();
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (!lookupable(n) || !dosPatternMatch(name, n)) continue;
    Entry entry;
    if (describe(joinPath(dir.hostPath, n), n, entry) && maskAllows(entry.attribute, attributes))
      search->entries.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(search->entries.begin(), search->entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });

  // As in DOS, a directory below the root lists "." and ".." first, as plain directories.
  if (!dir.components.empty() && (attributes & kAttrDirectory) != 0) {
    std::vector<std::string> parent = dir.components;
    parent.pop_back();
    const std::pair<std::string, std::string> dotDirs[] = {{".", dir.hostPath},
                                                           {"..", hostDirectory(dir.drive, parent)}};
    std::vector<Entry> dots;
    for (const auto& [dotName, host] : dotDirs) {
      Entry entry;
      if (!dosPatternMatch(name, dotName) || !describe(host, dotName, entry)) continue;
      entry.attribute = kAttrDirectory;
      entry.size = 0;
      dots.push_back(std::move(entry));
    }
    search->entries.insert(search->entries.begin(), dots.begin(), dots.end());
  }
  record.search = std::move(search);
  return fill(record);
}

int Dos::findNext(FindRecord& record) {
  if (!record.search) return de::kNoMoreFiles;
  return fill(record);
}

// ---- Files.

int Dos::open(const std::string& path, OpenMode mode, DosFile& out) {
  out = DosFile{};
  const ResolvedPath r = resolve(path);
  if (r.error != 0) return r.error;
  if (!r.hasName) return de::kPathNotFound;
  const bool writing = mode != OpenMode::Read;
  struct stat st {};
  // Never open a device or a pipe, not even to look at it.
  if (::stat(r.hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return de::kAccessDenied;
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  int fd = -1;
  const int error = attempt(
      FaultOp::Open, r.drive, writing,
      [&] {
        fd = ::open(r.hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        return fd >= 0 ? 0 : errno;
      },
      r.hostPath);
  if (error != 0) return dosErrorFromErrno(error);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writing && (st.st_mode & S_IWUSR) == 0)) {
    ::close(fd);
    return de::kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.dos_ = this;
  out.fd_ = fd;
  out.drive_ = r.drive;
  out.path_ = r.hostPath;
  return de::kNone;
}

int Dos::createResolved(const ResolvedPath& r, bool exclusive, DosFile& out) {
  out = DosFile{};
  if (r.error == de::kPathNotFound || !r.hasName) return de::kPathNotFound;
  if (r.error == 0) {
    if (exclusive) return de::kFileExists;
    struct stat st {};
    if (::stat(r.hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
      return de::kAccessDenied;
  }
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | (exclusive ? O_EXCL : O_TRUNC);
  int fd = -1;
  const int error = attempt(
      FaultOp::Create, r.drive, true,
      [&] {
        fd = ::open(r.hostPath.c_str(), flags, 0666);
        return fd >= 0 ? 0 : errno;
      },
      r.hostPath);
  if (error == EEXIST && exclusive) return de::kFileExists;
  if (error == ENOENT) return de::kPathNotFound;
  if (error != 0) return dosErrorFromErrno(error);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return de::kAccessDenied;
  }
  out.dos_ = this;
  out.fd_ = fd;
  out.drive_ = r.drive;
  out.path_ = r.hostPath;
  return de::kNone;
}

int Dos::create(const std::string& path, DosFile& out) {
  return createResolved(resolve(path), false, out);
}

int Dos::createNew(const std::string& path, DosFile& out) {
  return createResolved(resolve(path), true, out);
}

int Dos::renameNoReplace(const std::string& from, const std::string& to, char drive) {
  int error = attempt(
      FaultOp::Rename, drive, true,
      [&] {
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
      },
      from, to);
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  // The file system cannot rename without replacing; a hard link never replaces either.
  error = attempt(
      FaultOp::Link, drive, true, [&] { return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno; },
      from, to);
  if (error == 0) {
    const int unlinked = attempt(
        FaultOp::Delete, drive, true, [&] { return ::unlink(from.c_str()) == 0 ? 0 : errno; }, from);
    if (unlinked != 0) ::unlink(to.c_str());
    return unlinked;
  }
  if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
  // Directories, and file systems without hard links: look first, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return attempt(
      FaultOp::Rename, drive, true, [&] { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; },
      from, to);
}

int Dos::rename(const std::string& from, const std::string& to) {
  const ResolvedPath a = resolve(from);
  if (a.error != 0) return a.error;
  if (!a.hasName) return de::kPathNotFound;
  const ResolvedPath b = resolve(to);
  if (b.error == de::kPathNotFound || !b.hasName) return de::kPathNotFound;
  if (a.drive != b.drive) return de::kNotSameDevice;
  std::string target = b.hostPath;
  if (b.error == 0) {
    // The one existing target allowed is the source itself under another case.
    if (b.hostPath != a.hostPath || b.typedName == b.components.back()) return de::kAccessDenied;
    std::vector<std::string> parent = b.components;
    parent.pop_back();
    target = joinPath(hostDirectory(b.drive, parent), b.typedName);
  }
  const int error = renameNoReplace(a.hostPath, target, a.drive);
  if (error == ENOENT) {
    struct stat st {};
    return ::lstat(a.hostPath.c_str(), &st) == 0 ? de::kPathNotFound : de::kFileNotFound;
  }
  return dosErrorFromErrno(error);
}

int Dos::remove(const std::string& path) {
  const ResolvedPath r = resolve(path);
  if (r.error != 0) return r.error;
  if (!r.hasName) return de::kPathNotFound;
  struct stat st {};
  if (::lstat(r.hostPath.c_str(), &st) != 0) return de::kFileNotFound;
  if (::stat(r.hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
    return de::kAccessDenied;
  const int error = attempt(
      FaultOp::Delete, r.drive, true, [&] { return ::unlink(r.hostPath.c_str()) == 0 ? 0 : errno; },
      r.hostPath);
  return dosErrorFromErrno(error);
}

int Dos::getFileTime(const std::string& path, FileTime& out) {
  const ResolvedPath r = resolve(path);
  if (r.error != 0) return r.error;
  struct stat st {};
  const int error = attempt(
      FaultOp::Stat, r.drive, false, [&] { return ::stat(r.hostPath.c_str(), &st) == 0 ? 0 : errno; },
      r.hostPath);
  if (error != 0) return dosErrorFromErrno(error);
  out = modificationTime(st);
  return de::kNone;
}

int Dos::setFileTime(const std::string& path, const FileTime& time) {
  const ResolvedPath r = resolve(path);
  if (r.error != 0) return r.error;
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  const int error = attempt(
      FaultOp::SetTime, r.drive, true,
      [&] { return ::utimensat(AT_FDCWD, r.hostPath.c_str(), times, 0) == 0 ? 0 : errno; }, r.hostPath);
  return dosErrorFromErrno(error);
}

int Dos::freeSpace(char letter, DiskSpace& out) {
  const char l = letter == 0 ? current_ : driveLetter(letter);
  if (!drives_.has(l)) return de::kInvalidDrive;
  // The current directory may lie on another file system mounted inside the drive.
  std::string dir = hostDirectory(l, currentDirs_[l - 'A']);
  if (!isDirectory(dir)) dir = drives_.root(l);
  struct statvfs vfs {};
  const int error = attempt(
      FaultOp::FreeSpace, l, false, [&] { return ::statvfs(dir.c_str(), &vfs) == 0 ? 0 : errno; }, dir);
  if (error != 0) return dosErrorFromErrno(error);
  out.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  out.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return de::kNone;
}

int Dos::identity(const std::string& path, FileIdentity& out) {
  const ResolvedPath r = resolve(path);
  if (r.error != 0) return r.error;
  struct stat st {};
  const int error = attempt(
      FaultOp::Stat, r.drive, false, [&] { return ::stat(r.hostPath.c_str(), &st) == 0 ? 0 : errno; },
      r.hostPath);
  if (error != 0) return dosErrorFromErrno(error);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  return de::kNone;
}

int Dos::beginReplace(const std::string& path, ReplaceFile& out) {
  out.abandon();
  const ResolvedPath r = resolve(path);
  if (r.error == de::kPathNotFound || !r.hasName) return de::kPathNotFound;
  mode_t keepMode = 0;
  if (r.error == 0) {
    struct stat st {};
    if (::stat(r.hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
      return de::kAccessDenied;
    keepMode = st.st_mode & 0777;
  }
  std::vector<std::string> parent = r.components;
  const std::string name = parent.back().substr(0, 200);  // room for the suffix in NAME_MAX
  parent.pop_back();
  const std::string dir = hostDirectory(r.drive, parent);

  static unsigned counter = 0;
  for (int tries = 0; tries < 100; ++tries) {
    // A hidden name, so that finds of ordinary files pass over it.
    const std::string temp = joinPath(dir, "." + name + "." + std::to_string(::getpid()) + "-" +
                                               std::to_string(++counter) + ".tmp");
    int fd = -1;
    const int error = attempt(
        FaultOp::Create, r.drive, true,
        [&] {
          fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
          return fd >= 0 ? 0 : errno;
        },
        temp, r.hostPath);
    if (error == EEXIST) continue;
    if (error == ENOENT) return de::kPathNotFound;
    if (error != 0) return dosErrorFromErrno(error);
    if (keepMode != 0) ::fchmod(fd, keepMode);
    out.file_.dos_ = this;
    out.file_.fd_ = fd;
    out.file_.drive_ = r.drive;
    out.file_.path_ = temp;
    out.tempPath_ = temp;
    out.targetPath_ = r.hostPath;
    return de::kNone;
  }
  return de::kAccessDenied;
}

// ---- DosFile.

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : dos_(other.dos_), fd_(other.fd_), drive_(other.drive_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    dos_ = other.dos_;
    fd_ = other.fd_;
    drive_ = other.drive_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

IoResult DosFile::read(void* buffer, std::size_t count) {
  IoResult res;
  if (fd_ < 0) {
    res.error = de::kInvalidHandle;
    return res;
  }
  char* p = static_cast<char*>(buffer);
  while (res.bytes < count) {
    ssize_t got = 0;
    const int error = dos_->attempt(
        FaultOp::Read, drive_, false,
        [&] {
          do {
            got = ::read(fd_, p + res.bytes, count - res.bytes);
          } while (got < 0 && errno == EINTR);
          return got < 0 ? errno : 0;
        },
        path_);
    if (error != 0) {
      res.error = dosErrorFromErrno(error);
      break;
    }
    if (got == 0) break;
    res.bytes += static_cast<std::size_t>(got);
  }
  return res;
}

IoResult DosFile::write(const void* data, std::size_t count) {
  IoResult res;
  if (fd_ < 0) {
    res.error = de::kInvalidHandle;
    return res;
  }
  const char* p = static_cast<const char*>(data);
  while (res.bytes < count) {
    const int error = dos_->attempt(
        FaultOp::Write, drive_, true,
        [&] {
          const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
          const Dos::WriteLimit limit = dos_->writeLimit(path_, pos < 0 ? 0 : static_cast<std::uint64_t>(pos));
          if (limit.error != 0) return limit.error;
          std::size_t n = count - res.bytes;
          if (limit.limited) n = std::min<std::uint64_t>(n, limit.upTo - static_cast<std::uint64_t>(pos));
          ssize_t put = 0;
          do {
            put = ::write(fd_, p + res.bytes, n);
          } while (put < 0 && errno == EINTR);
          if (put < 0) return errno;
          if (put == 0) return ENOSPC;
          res.bytes += static_cast<std::size_t>(put);
          return 0;
        },
        path_);
    if (error != 0) {
      res.error = dosErrorFromErrno(error);
      break;
    }
  }
  return res;
}

CopyOutcome DosFile::copyTo(DosFile& to, void* buffer, std::size_t bufferSize) {
  CopyOutcome res;
  if (fd_ < 0) {
    res.readError = de::kInvalidHandle;
    return res;
  }
  if (to.fd_ < 0) {
    res.writeError = de::kInvalidHandle;
    return res;
  }
  // Large enough that the calls cost nothing, small enough that a signal is seen soon.
  constexpr std::size_t kKernelChunk = std::size_t{16} << 20;
  for (;;) {
    // The source's read rules, met as a read meets them (with the critical-error handler).
    const int readFailure = dos_->attempt(FaultOp::Read, drive_, false, [] { return 0; }, path_);
    if (readFailure != 0) {
      res.readError = dosErrorFromErrno(readFailure);
      return res;
    }
    ssize_t moved = 0;
    bool fallBack = false;
    const int writeFailure = to.dos_->attempt(
        FaultOp::Write, to.drive_, true,
        [&] {
          const off_t pos = ::lseek(to.fd_, 0, SEEK_CUR);
          const std::uint64_t at = pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
          const Dos::WriteLimit limit = to.dos_->writeLimit(to.path_, at);
          if (limit.error != 0) return limit.error;
          std::size_t n = kKernelChunk;
          if (limit.limited)
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, limit.upTo - at));
          int error = to.dos_->injected(FaultOp::CopyRange, path_, to.path_);
          if (error == 0) {
            do {
              moved = ::copy_file_range(fd_, nullptr, to.fd_, nullptr, n, 0);
            } while (moved < 0 && errno == EINTR);
            if (moved < 0) error = errno;
          }
          if (error == ENOSPC || error == EDQUOT || error == EFBIG) return error;
          if (error != 0) {
            // Other file systems, kernels without the call, and errors that do not say which
            // file failed: read and write go on from where the kernel stopped and tell.
            moved = 0;
            fallBack = true;
          }
          return 0;
        },
        to.path_);
    if (writeFailure != 0) {
      res.writeError = dosErrorFromErrno(writeFailure);
      return res;
    }
    // Nothing moved: the end of the file, unless the file system only claims so (files whose
    // size says 0); a read finds out.
    if (fallBack || moved == 0) break;
    res.bytes += static_cast<std::uint64_t>(moved);
  }

  std::vector<char> own;
  if (buffer == nullptr || bufferSize == 0) {
    try {
      own.resize(std::size_t{64} << 10);
    } catch (const std::bad_alloc&) {
      res.readError = de::kOutOfMemory;
      return res;
    }
    buffer = own.data();
    bufferSize = own.size();
  }
  for (;;) {
    const IoResult got = read(buffer, bufferSize);
    if (got.error != 0) {
      res.readError = got.error;
      return res;
    }
    if (got.bytes == 0) return res;
    const IoResult put = to.write(buffer, got.bytes);
    res.bytes += put.bytes;
    if (put.error != 0) {
      res.writeError = put.error;
      return res;
    }
  }
}

int DosFile::seek(std::int64_t offset, Origin origin, std::uint64_t* position) {
  if (fd_ < 0) return de::kInvalidHandle;
  const int whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) return errno == EINVAL ? de::kInvalidFunction : dosErrorFromErrno(errno);
  if (position != nullptr) *position = static_cast<std::uint64_t>(pos);
  return de::kNone;
}

int DosFile::size(std::uint64_t& out) const {
  if (fd_ < 0) return de::kInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorFromErrno(errno);
  out = static_cast<std::uint64_t>(st.st_size);
  return de::kNone;
}

int DosFile::getTime(FileTime& out) const {
  if (fd_ < 0) return de::kInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorFromErrno(errno);
  out = modificationTime(st);
  return de::kNone;
}

int DosFile::setTime(const FileTime& time) {
  if (fd_ < 0) return de::kInvalidHandle;
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  return dosErrorFromErrno(dos_->attempt(
      FaultOp::SetTime, drive_, true, [&] { return ::futimens(fd_, times) == 0 ? 0 : errno; }, path_));
}

int DosFile::close() {
  if (fd_ < 0) return de::kInvalidHandle;
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 ? de::kNone : dosErrorFromErrno(errno);
}

// ---- ReplaceFile.

ReplaceFile::~ReplaceFile() { abandon(); }

ReplaceFile::ReplaceFile(ReplaceFile&& other) noexcept
    : file_(std::move(other.file_)),
      tempPath_(std::move(other.tempPath_)),
      targetPath_(std::move(other.targetPath_)) {
  other.tempPath_.clear();
}

ReplaceFile& ReplaceFile::operator=(ReplaceFile&& other) noexcept {
  if (this != &other) {
    abandon();
    file_ = std::move(other.file_);
    tempPath_ = std::move(other.tempPath_);
    targetPath_ = std::move(other.targetPath_);
    other.tempPath_.clear();
  }
  return *this;
}

void ReplaceFile::abandon() {
  if (file_.isOpen()) file_.close();
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  targetPath_.clear();
}

int ReplaceFile::commit(Flush flush) {
  if (!active() || !file_.isOpen()) return de::kInvalidHandle;
  Dos* dos = file_.dos_;
  const char drive = file_.drive_;
  const int fd = file_.fd_;
  // Looked at now, not at the start: a file may have come under the target's name meanwhile.
  // Anything but "it is not there" counts as there.
  struct stat st {};
  const bool durable =
      flush == Flush::Always || ::lstat(targetPath_.c_str(), &st) == 0 || errno != ENOENT;
  int error = 0;
  if (durable)
    error = dos->attempt(
        FaultOp::Fsync, drive, true, [&] { return ::fsync(fd) == 0 ? 0 : errno; }, tempPath_);
  if (::close(fd) != 0 && error == 0) error = errno;
  file_.fd_ = -1;
  if (error == 0)
    error = dos->attempt(
        FaultOp::Rename, drive, true,
        [&] { return ::rename(tempPath_.c_str(), targetPath_.c_str()) == 0 ? 0 : errno; }, tempPath_,
        targetPath_);
  if (error != 0) {
    abandon();
    return dosErrorFromErrno(error);
  }
  // Make the new name itself durable; a failure here no longer endangers the old data.
  if (durable) {
    const std::size_t slash = targetPath_.rfind('/');
    const std::string dir = slash == 0 ? "/" : targetPath_.substr(0, slash);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  tempPath_.clear();
  targetPath_.clear();
  return de::kNone;
}

}  // namespace host
