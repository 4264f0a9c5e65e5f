#include "file-utils/cache.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "file-utils/find.h"
#include "file-utils/messages.h"
#include "file-utils/screen.h"
#include "file-utils/strings.h"
#include "host/dos/dos.h"
#include "host/fswalk/fswalk.h"
#include "host/text/console.h"

namespace fileutils {

namespace {

namespace de = host::dos_error;

constexpr char kCacheName[] = "ZKD3.FIL";
constexpr char kFallbackFolder[] = "pchost/zkd3";
constexpr char kActivated[] = "Bernoulli search algorithm activated.....";
constexpr char kFinished[] = "Bernoulli search algorithm finished......";
constexpr std::size_t kOwnBlockSize = 4096;  // without the run's read buffer

DirectoryCacheState gState;

host::Dos& dos() { return host::Dos::current(); }

char upperDrive(char c) { return host::driveLetter(c); }

std::string driveText(char drive) { return std::string{drive, ':'}; }

// The name of a drive's file in the user's cache directory: the drive's Linux directory
// with every byte other than letters, digits, "-", "_" and "." written as %XX, so that no
// "/" of it makes a folder; a very long one keeps its start and a hash of the whole.
std::string fallbackName(const std::string& root) {
  static const char hex[] = "0123456789ABCDEF";
  std::string name;
  for (const unsigned char c : root) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.') {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += hex[c >> 4];
      name += hex[c & 15];
    }
  }
  if (name.size() > 200) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : root) h = (h ^ c) * 1099511628211ull;
    name.resize(180);
    name += '-';
    for (int shift = 60; shift >= 0; shift -= 4) name += hex[(h >> shift) & 15];
  }
  return name + "." + kCacheName;
}

bool rootIsWritable(const std::string& root) {
  return gState.rootWritable ? gState.rootWritable(root) : host::isWritableDirectory(root);
}

// What a find with the directory mask keeps, and what can be written in a DOS path: real
// directories (links to them are system entries), not hidden dot names.
bool listable(const host::DirectoryEntry& e) {
  return e.isDirectory && !e.isSymlink && !e.name.empty() && e.name[0] != '.' &&
         host::isDosWritableName(e.name);
}

bool notOlder(const host::DosStamp& entry, const host::DosStamp& file) {
  return entry.date > file.date || (entry.date == file.date && entry.time >= file.time);
}

std::string lastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- Where the file lives.

namespace {

host::FileSystemCalls& calls() { return dos().fileSystemCalls(); }

// The Linux path of the drive's file in the user's cache directory; empty without one.
std::string userCachePath(char letter) {
  const std::string base = host::userCacheDirectory();
  if (base.empty()) return {};
  return base + "/" + kFallbackFolder + "/" + fallbackName(dos().drives().root(letter));
}

// The Linux path of "ZKD3.FIL" in the drive's root (whatever its case), when the root can
// keep the file: writable, not "/" (the whole system is no one run's drive), and no link
// or other non-file under that name.
std::string usableRootPath(char letter) {
  const std::string& root = dos().drives().root(letter);
  if (root == "/" || !rootIsWritable(root)) return {};
  const host::ResolvedPath r = dos().resolve(driveText(letter) + "\\" + kCacheName);
  if (r.error && r.error != de::kFileNotFound) return {};
  host::DirectoryEntry there;
  if (host::describePath(r.hostPath, there) == 0 && (there.isSymlink || there.isDirectory))
    return {};
  return r.hostPath;
}

host::DosError removeHostFile(const std::string& path) {
  return host::dosErrorFromErrno(host::removeSharedFile(calls(), path));
}

}  // namespace

CacheLocation cacheLocation(char drive) {
  const char letter = upperDrive(drive);
  CacheLocation where;
  where.path = driveText(letter != 0 ? letter : drive) + "\\" + kCacheName;
  if (letter == 0 || !dos().driveExists(letter)) return where;
  if (!gState.inUserCache[letter - 'A']) where.hostPath = usableRootPath(letter);
  if (!where.hostPath.empty()) return where;
  where.hostPath = userCachePath(letter);
  if (where.hostPath.empty()) return where;
  where.inRoot = false;
  where.path = where.hostPath;
  return where;
}

// ---- The open file.

CacheFile::CacheFile() = default;
CacheFile::~CacheFile() { (void)close(); }  // a destructor has no one to tell
CacheFile::CacheFile(CacheFile&& other) noexcept = default;
CacheFile& CacheFile::operator=(CacheFile&& other) noexcept {
  if (this != &other) {
    (void)close();  // dropped as by the destructor
    file_ = std::move(other.file_);
    buffer_ = std::move(other.buffer_);
    bufferSize_ = other.bufferSize_;
    records_ = other.records_;
    readPosition_ = other.readPosition_;
    pending_ = std::move(other.pending_);
    lineEndChecked_ = other.lineEndChecked_;
    paths_ = std::move(other.paths_);
    error_ = other.error_;
  }
  return *this;
}

bool CacheFile::isOpen() const { return file_.isOpen(); }

void CacheFile::start(host::SharedFile file) {
  (void)close();  // the file was left for the new one
  file_ = std::move(file);
  // The file keeps its share of the run's buffer, so freeing the buffer while the search's
  // file is still open cannot pull it away.
  if (gState.readBuffer) {
    buffer_ = gState.readBuffer;
    bufferSize_ = kCacheBlockSize;
  } else {
    buffer_ = std::shared_ptr<char[]>(new char[kOwnBlockSize]);
    bufferSize_ = kOwnBlockSize;
  }
}

bool CacheFile::readRecord(std::string& name, std::string& path) {
  if (!file_.isOpen()) return false;
  const auto fill = [&](char* data, std::size_t capacity) -> std::size_t {
    // What was appended is part of the file; a failure stays in error_ for close.
    if (pending_.size() > 0) (void)flush();
    std::size_t got = 0;
    if (file_.readAt(readPosition_, data, capacity, got) != 0) return 0;
    readPosition_ += got;
    return got;
  };
  return records_.readRecord(buffer_.get(), bufferSize_, fill, name, path);
}

bool CacheFile::lists(std::string_view path) {
  if (!file_.isOpen()) return false;
  if (!paths_) {
    // A pass of its own over the whole file, so the reading position does not move.
    (void)flush();  // a failure stays in error_ for close
    paths_.emplace();
    std::vector<char> block(kOwnBlockSize * 8);
    std::uint64_t offset = 0;
    std::string line;
    bool pathLine = false;
    for (;;) {
      std::size_t got = 0;
      if (file_.readAt(offset, block.data(), block.size(), got) != 0 || got == 0) break;
      offset += got;
      const char* p = block.data();
      const char* end = p + got;
      while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (lf == nullptr) {
          line.append(p, end);
          break;
        }
        line.append(p, lf);
        p = lf + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (pathLine) paths_->insert(line);
        pathLine = !pathLine;
        line.clear();
      }
    }
    if (pathLine && !line.empty()) {
      if (line.back() == '\r') line.pop_back();
      paths_->insert(line);
    }
  }
  return paths_->count(std::string(path)) != 0;
}

host::DosError CacheFile::append(std::string_view name, std::string_view path) {
  if (!file_.isOpen()) return de::kInvalidHandle;
  if (!lineEndChecked_) {
    // A last line without its line end would take the new name into it.
    lineEndChecked_ = true;
    std::uint64_t size = 0;
    char last = '\n';
    std::size_t got = 0;
    if (file_.size(size) == 0 && size > 0 && file_.readAt(size - 1, &last, 1, got) == 0 &&
        got == 1 && last != '\n')
      pending_ += "\r\n";
  }
  pending_.append(name);
  pending_ += "\r\n";
  pending_.append(path);
  pending_ += "\r\n";
  if (paths_) paths_->insert(std::string(path));
  if (pending_.size() >= kCacheBlockSize) (void)flush();  // its error is error_, returned next
  return error_;
}

host::DosError CacheFile::flush() {
  if (!file_.isOpen()) return de::kInvalidHandle;
  if (!pending_.empty()) {
    const int e = file_.appendWhole(pending_.data(), pending_.size());
    // A file replaced by a rescan meanwhile was written after these records were due.
    if (e != 0 && e != ESTALE && !error_) error_ = host::dosErrorFromErrno(e);
    pending_.clear();
  }
  return error_;
}

host::DosError CacheFile::stamp(host::DosStamp& out) const {
  if (!file_.isOpen()) return de::kInvalidHandle;
  host::FileTime t;
  if (const int e = file_.modified(t)) return host::dosErrorFromErrno(e);
  out = host::packDosStamp(t);
  return de::kNone;
}

host::DosError CacheFile::close(bool touch) {
  if (!file_.isOpen()) return de::kInvalidHandle;
  host::DosError result = flush();
  if (touch) {
    const host::DosError e = host::dosErrorFromErrno(file_.touch());
    if (!result) result = e;
  }
  const host::DosError e = host::dosErrorFromErrno(file_.close());
  if (!result) result = e;
  buffer_.reset();
  bufferSize_ = 0;
  records_ = CacheRecordReader{};
  readPosition_ = 0;
  pending_.clear();
  lineEndChecked_ = false;
  paths_.reset();
  error_ = de::kNone;
  return result;
}

int openCacheFile(char drive, CacheFile& file) {
  (void)file.close();  // whatever it held is given up for the drive's file
  const CacheLocation where = cacheLocation(drive);
  if (where.hostPath.empty()) return -1;
  host::SharedFile f;
  int error = host::SharedFile::open(calls(), where.hostPath, f);
  // A rescan that could not write the root left the file in the user's cache directory.
  if (error == ENOENT && where.inRoot) {
    const std::string other = userCachePath(upperDrive(drive));
    if (!other.empty()) error = host::SharedFile::open(calls(), other, f);
  }
  if (error != 0) return -1;
  file.start(std::move(f));
  return 0;
}

bool writeCacheFile(char drive, std::string_view content) {
  const char letter = upperDrive(drive);
  const CacheLocation where = cacheLocation(drive);
  if (where.hostPath.empty()) return false;
  const std::string userPath = where.inRoot ? userCachePath(letter) : where.hostPath;
  const auto writeUserCache = [&] {
    if (userPath.empty()) return false;
    std::error_code ec;  // a folder that cannot be made fails the write, next
    std::filesystem::create_directories(std::filesystem::path(userPath).parent_path(), ec);
    return host::replaceSharedFile(calls(), userPath, content) == 0;
  };
  if (!where.inRoot) return writeUserCache();
  if (host::replaceSharedFile(calls(), where.hostPath, content) == 0) {
    // One file for the drive: an old one in the user's cache would be read when this one
    // goes. Nothing more to be done when that fails.
    if (!userPath.empty()) (void)removeHostFile(userPath);
    return true;
  }
  if (!writeUserCache()) return false;
  gState.inUserCache[letter - 'A'] = true;
  // The old file in the root would be read instead by the next run.
  (void)removeHostFile(where.hostPath);  // nothing more to be done when that fails
  return true;
}

host::DosError removeCacheFile(char drive) {
  const CacheLocation where = cacheLocation(drive);
  if (where.hostPath.empty()) return de::kFileNotFound;
  host::DosError result = removeHostFile(where.hostPath);
  if (where.inRoot) {
    const std::string other = userCachePath(upperDrive(drive));
    if (!other.empty() && !removeHostFile(other) && result == de::kFileNotFound) result = de::kNone;
  }
  return result;
}

// ---- Run state.

DirectoryCacheState& directoryCache() { return gState; }

void resetDirectoryCache() { gState = DirectoryCacheState{}; }

void allocateCacheBuffer() {
  if (gState.readBuffer) return;
  gState.readBuffer = std::shared_ptr<char[]>(new (std::nothrow) char[kCacheBufferSize]);
}

void freeCacheBuffer() { gState.readBuffer.reset(); }

// ---- Records.

host::DosError appendCacheRecord(CacheFile& file, std::string_view name, std::string_view path) {
  host::DosError result;
  if (!file.lists(path)) {
    (void)file.append(name, path);  // its error is the flush's, next
    result = file.flush();
  }
  gState.listed = true;
  return result;
}

host::DosError appendCurrentDirRecord(CacheFile& file) {
  if (gState.startDirectory == "\\") {  // the root is never listed
    gState.listed = true;
    return de::kNone;
  }
  return appendCacheRecord(file, lastComponent(gState.startDirectory), gState.startDirectory);
}

// ---- The rescan.

namespace {

// The records of every directory below the drive's Linux root, in the order of the walk
// (depth first, each level in byte order). Links are never followed, and another file
// system's directory is listed but not entered. A directory that cannot be read is listed
// and not entered.
std::string writeTreeRecords(const std::string& root) {
  std::vector<host::TreeEntry> tree;
  std::string records;
  if (host::walkTree(root, listable, tree) != 0) return records;
  std::string path;
  std::vector<std::size_t> ends{0};  // ends[d]: the length of path at depth d
  for (const host::TreeEntry& e : tree) {
    path.resize(ends[e.depth - 1]);
    path += '\\';
    path += e.name;
    ends.resize(e.depth);
    ends.push_back(path.size());
    records += e.name;
    records += "\r\n";
    records += path;
    records += "\r\n";
  }
  return records;
}

}  // namespace

std::size_t DirectoryCacheState::rescanIndex(char drive) {
  const char letter = upperDrive(drive);
  return letter != 0 ? static_cast<std::size_t>(letter - 'A') : 26;
}

int rebuildDirectoryCache(std::string_view driveTextArg) {
  // An empty drive text means the current drive, for the walk and the file alike.
  const char named = driveTextArg.empty() ? 0 : upperDrive(driveTextArg.front());
  const char drive = named != 0 ? named : dos().currentDrive();
  RescanCounters& counters = gState.rescans(drive);
  if (counters.attempts < 255) ++counters.attempts;
  if (counters.attempts > 2) return 0;

  putString("\n\r");
  setTextColour(gState.announceColour);
  printMessageLine(kActivated, true);
  host::TextConsole::current().flush();  // seen while the walk runs, which may take minutes

  // The walk reads the drive's Linux directory; the DOS current directory only follows it.
  (void)setCurrentDirectory(driveText(drive) + "\\");
  const std::string records =
      dos().driveExists(drive) ? writeTreeRecords(dos().drives().root(drive)) : std::string();
  if (!writeCacheFile(drive, records)) {
    setTextColour(gState.failureColour);
    putString("\a\n\rtrouble opening " + cacheLocation(drive).path + "--program terminating!");
    freeCacheBuffer();
    if (gState.quit) gState.quit(3);
    return 3;
  }

  // A start directory removed during the walk leaves the root current, which is harmless.
  if (drive == gState.startDrive)
    (void)setCurrentDirectory(driveText(drive) + gState.startDirectory);
  gState.listed = true;
  setCursorColumn(0);
  setTextColour(0x70);
  printMessageLine(kFinished, true);
  if (counters.completed < 255) ++counters.completed;
  return 0;
}

// ---- The start-up update and the current-directory record.

void updateCacheAtStartUp() {
  const char drive = dos().currentDrive();
  CacheFile file;
  if (openCacheFile(drive, file) != 0) return;
  host::DosStamp fileStamp;
  if (file.stamp(fileStamp)) return;

  const std::string current = dos().currentDirectory(drive);
  const host::ResolvedPath dir = dos().resolve(driveText(drive) + current);
  std::vector<host::DirectoryEntry> entries;
  if (!dir.error) host::listDirectory(dir.hostPath, entries);
  const std::string prefix = current == "\\" ? "" : current;
  for (const host::DirectoryEntry& e : entries) {
    if (!listable(e) || !notOlder(host::packDosStamp(e.bornOrChanged), fileStamp)) continue;
    const std::string path = prefix + "\\" + e.name;
    if (!file.lists(path)) (void)file.append(e.name, path);  // told by close, next
  }
  // The next run compares with this one. A failure costs only a later rescan.
  (void)file.close(true);
}

void ensureCurrentDirInCache() {
  if (gState.startDirectory == "\\") gState.listed = true;  // the root is never listed
  if (gState.listed) return;
  CacheFile file;
  if (openCacheFile(gState.startDrive, file) != 0) return;
  std::string name, path;
  while (file.readRecord(name, path)) {
    if (path == gState.startDirectory) {
      gState.listed = true;
      break;
    }
  }
  // A record that cannot be written costs only a later rescan; a file out of step is
  // rescanned by the search, not added to.
  if (!gState.listed && !file.outOfStep()) (void)appendCurrentDirRecord(file);
  (void)file.close();
}

}  // namespace fileutils
