#include "file-utils/cache.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

host::FileTime now() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return host::FileTime{ns / 1000000000, static_cast<std::uint32_t>(ns % 1000000000)};
}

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

CacheLocation cacheLocation(char drive) {
  const char letter = upperDrive(drive);
  CacheLocation where;
  where.path = driveText(letter != 0 ? letter : drive) + "\\" + kCacheName;
  if (letter == 0 || !dos().driveExists(letter)) return where;
  const std::string& root = dos().drives().root(letter);
  if (rootIsWritable(root)) return where;
  const std::string base = host::userCacheDirectory();
  if (base.empty()) return where;
  where.inRoot = false;
  where.path = base + "/" + kFallbackFolder + "/" + fallbackName(root);
  return where;
}

// ---- The open file: through DOS in a drive's root, through the C library elsewhere.

struct CacheFile::Backend {
  virtual ~Backend() = default;
  virtual host::DosError readAt(std::uint64_t offset, char* data, std::size_t count,
                                std::size_t& got) = 0;
  virtual host::DosError appendAtEnd(const char* data, std::size_t count) = 0;
  virtual host::DosError size(std::uint64_t& out) = 0;
  virtual host::DosError modified(host::FileTime& out) const = 0;
  virtual host::DosError touch() = 0;
  virtual host::DosError close() = 0;
};

namespace {

class DosBackend final : public CacheFile::Backend {
 public:
  explicit DosBackend(host::DosFile file) : file_(std::move(file)) {}
  host::DosError readAt(std::uint64_t offset, char* data, std::size_t count,
                        std::size_t& got) override {
    got = 0;
    if (const host::DosError e =
            file_.seek(static_cast<std::int64_t>(offset), host::DosFile::Origin::Start))
      return e;
    const host::IoResult r = file_.read(data, count);
    got = r.bytes;
    return r.error;
  }
  host::DosError appendAtEnd(const char* data, std::size_t count) override {
    if (const host::DosError e = file_.seek(0, host::DosFile::Origin::End)) return e;
    const host::IoResult r = file_.write(data, count);
    return r.error ? r.error : r.bytes == count ? de::kNone : de::kDiskFull;
  }
  host::DosError size(std::uint64_t& out) override { return file_.size(out); }
  host::DosError modified(host::FileTime& out) const override { return file_.getTime(out); }
  host::DosError touch() override { return file_.setTime(now()); }
  host::DosError close() override { return file_.close(); }

 private:
  host::DosFile file_;
};

class HostBackend final : public CacheFile::Backend {
 public:
  HostBackend(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {
    std::setvbuf(file_, nullptr, _IONBF, 0);  // the cache file buffers itself
  }
  ~HostBackend() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  host::DosError readAt(std::uint64_t offset, char* data, std::size_t count,
                        std::size_t& got) override {
    got = 0;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return error();
    got = std::fread(data, 1, count, file_);
    return std::ferror(file_) != 0 ? error() : de::kNone;
  }
  host::DosError appendAtEnd(const char* data, std::size_t count) override {
    if (std::fseek(file_, 0, SEEK_END) != 0) return error();
    return std::fwrite(data, 1, count, file_) == count ? de::kNone : error();
  }
  host::DosError size(std::uint64_t& out) override {
    if (std::fseek(file_, 0, SEEK_END) != 0) return error();
    const long end = std::ftell(file_);
    if (end < 0) return error();
    out = static_cast<std::uint64_t>(end);
    return de::kNone;
  }
  host::DosError modified(host::FileTime& out) const override {
    host::DirectoryEntry e;
    if (const int errorNumber = host::describePath(path_, e))
      return host::dosErrorFromErrno(errorNumber);
    out = e.changed;
    return de::kNone;
  }
  host::DosError touch() override {
    std::error_code ec;
    std::filesystem::last_write_time(path_, std::filesystem::file_time_type::clock::now(), ec);
    return ec ? host::dosErrorFromErrno(ec.value()) : de::kNone;
  }
  host::DosError close() override {
    std::FILE* f = file_;
    file_ = nullptr;
    return std::fclose(f) == 0 ? de::kNone : error();
  }

 private:
  static host::DosError error() { return host::dosErrorFromErrno(errno != 0 ? errno : EIO); }
  std::FILE* file_;
  std::string path_;
};

}  // namespace

CacheFile::CacheFile() = default;
CacheFile::~CacheFile() { (void)close(); }  // a destructor has no one to tell
CacheFile::CacheFile(CacheFile&& other) noexcept = default;
CacheFile& CacheFile::operator=(CacheFile&& other) noexcept {
  if (this != &other) {
    (void)close();  // dropped as by the destructor
    backend_ = std::move(other.backend_);
    buffer_ = std::move(other.buffer_);
    bufferSize_ = other.bufferSize_;
    bufferStart_ = other.bufferStart_;
    bufferEnd_ = other.bufferEnd_;
    readPosition_ = other.readPosition_;
    pending_ = std::move(other.pending_);
    lineEndChecked_ = other.lineEndChecked_;
    paths_ = std::move(other.paths_);
    error_ = other.error_;
  }
  return *this;
}

bool CacheFile::isOpen() const { return backend_ != nullptr; }

void CacheFile::start(std::unique_ptr<Backend> backend) {
  (void)close();  // the file was left for the new one
  backend_ = std::move(backend);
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

bool CacheFile::refill() {
  if (!backend_) return false;
  std::size_t got = 0;
  // What was appended is part of the file; a failure stays in error_ for close.
  if (pending_.size() > 0) (void)flush();
  if (backend_->readAt(readPosition_, buffer_.get(), bufferSize_, got) || got == 0) return false;
  readPosition_ += got;
  bufferStart_ = 0;
  bufferEnd_ = got;
  return true;
}

bool CacheFile::readLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (bufferStart_ == bufferEnd_ && !refill()) {
      // A last line without its line end may still carry the CR of one.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return any;
    }
    const char* p = buffer_.get() + bufferStart_;
    const std::size_t n = bufferEnd_ - bufferStart_;
    any = true;
    if (const void* lf = std::memchr(p, '\n', n)) {
      const std::size_t len = static_cast<const char*>(lf) - p;
      line.append(p, len);
      bufferStart_ += len + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(p, n);
    bufferStart_ = bufferEnd_;
  }
}

bool CacheFile::readRecord(std::string& name, std::string& path) {
  return readLine(name) && readLine(path);
}

bool CacheFile::lists(std::string_view path) {
  if (!backend_) return false;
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
      if (backend_->readAt(offset, block.data(), block.size(), got) || got == 0) break;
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
  if (!backend_) return de::kInvalidHandle;
  if (!lineEndChecked_) {
    // A last line without its line end would take the new name into it.
    lineEndChecked_ = true;
    std::uint64_t size = 0;
    char last = '\n';
    std::size_t got = 0;
    if (!backend_->size(size) && size > 0 && !backend_->readAt(size - 1, &last, 1, got) &&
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
  if (!backend_) return de::kInvalidHandle;
  if (!pending_.empty()) {
    const host::DosError e = backend_->appendAtEnd(pending_.data(), pending_.size());
    if (e && !error_) error_ = e;
    pending_.clear();
  }
  return error_;
}

host::DosError CacheFile::stamp(host::DosStamp& out) const {
  if (!backend_) return de::kInvalidHandle;
  host::FileTime t;
  if (const host::DosError e = backend_->modified(t)) return e;
  out = host::packDosStamp(t);
  return de::kNone;
}

host::DosError CacheFile::close(bool touch) {
  if (!backend_) return de::kInvalidHandle;
  host::DosError result = flush();
  if (touch) {
    const host::DosError e = backend_->touch();
    if (!result) result = e;
  }
  const host::DosError e = backend_->close();
  if (!result) result = e;
  backend_.reset();
  buffer_.reset();
  bufferSize_ = bufferStart_ = bufferEnd_ = 0;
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
  if (where.inRoot) {
    host::DosFile f;
    if (dos().open(where.path, host::Dos::OpenMode::ReadWrite, f)) return -1;
    file.start(std::make_unique<DosBackend>(std::move(f)));
  } else {
    std::FILE* f = std::fopen(where.path.c_str(), "r+b");
    if (f == nullptr) return -1;
    file.start(std::make_unique<HostBackend>(f, where.path));
  }
  return 0;
}

host::DosError createCacheFile(char drive, CacheFile& file) {
  (void)file.close();  // whatever it held is given up for the drive's file
  const CacheLocation where = cacheLocation(drive);
  if (where.inRoot) {
    host::DosFile f;
    if (const host::DosError e = dos().create(where.path, f)) return e;
    file.start(std::make_unique<DosBackend>(std::move(f)));
  } else {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(where.path).parent_path(), ec);
    errno = 0;
    std::FILE* f = std::fopen(where.path.c_str(), "w+b");
    if (f == nullptr) return host::dosErrorFromErrno(errno != 0 ? errno : EIO);
    file.start(std::make_unique<HostBackend>(f, where.path));
  }
  return de::kNone;
}

host::DosError removeCacheFile(char drive) {
  const CacheLocation where = cacheLocation(drive);
  if (where.inRoot) return dos().remove(where.path);
  return std::remove(where.path.c_str()) == 0 ? de::kNone : host::dosErrorFromErrno(errno);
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

struct Walk {
  CacheFile& out;
  std::uint64_t device = 0;
  std::vector<std::uint64_t> inodes;  // of the directories being walked, against loops
};

// Depth first below the Linux directory dir, whose DOS path without drive is dosPath (""
// for the root). Links are never followed, and another file system's directory is listed
// but not entered. A directory that cannot be read is listed and not entered.
void writeTreeRecords(Walk& walk, const std::string& dir, const std::string& dosPath) {
  std::vector<host::DirectoryEntry> entries;
  if (host::listDirectory(dir, entries) != 0) return;
  for (const host::DirectoryEntry& e : entries) {
    if (!listable(e)) continue;
    const std::string path = dosPath + "\\" + e.name;
    (void)walk.out.append(e.name, path);  // a failed write shows when the file is closed
    if (e.device != walk.device ||
        std::find(walk.inodes.begin(), walk.inodes.end(), e.inode) != walk.inodes.end())
      continue;
    walk.inodes.push_back(e.inode);
    writeTreeRecords(walk, dir == "/" ? "/" + e.name : dir + "/" + e.name, path);
    walk.inodes.pop_back();
  }
}

}  // namespace

int rebuildDirectoryCache(std::string_view driveTextArg) {
  if (gState.attempts < 255) ++gState.attempts;
  if (gState.attempts > 2) return 0;

  putString("\n\r");
  setTextColour(gState.announceColour);
  printMessageLine(kActivated, true);
  host::TextConsole::current().flush();  // seen while the walk runs, which may take minutes

  // An empty drive text means the current drive, for the walk and the file alike.
  const char named = driveTextArg.empty() ? 0 : upperDrive(driveTextArg.front());
  const char drive = named != 0 ? named : dos().currentDrive();
  // The walk reads the drive's Linux directory; the DOS current directory only follows it.
  (void)setCurrentDirectory(driveText(drive) + "\\");

  CacheFile file;
  if (createCacheFile(drive, file)) {
    setTextColour(gState.failureColour);
    putString("\a\n\rtrouble opening " + cacheLocation(drive).path + "--program terminating!");
    freeCacheBuffer();
    if (gState.quit) gState.quit(3);
    return 3;
  }

  const std::string& root = dos().drives().root(drive);
  host::DirectoryEntry top;
  if (host::describePath(root, top) == 0) {
    Walk walk{file, top.device, {top.inode}};
    writeTreeRecords(walk, root, "");
  }

  // A start directory removed during the walk leaves the root current, which is harmless.
  if (drive == gState.startDrive)
    (void)setCurrentDirectory(driveText(drive) + gState.startDirectory);
  gState.listed = true;
  setCursorColumn(0);
  setTextColour(0x70);
  printMessageLine(kFinished, true);

  // A cache that could not be written whole would send later searches astray; without it
  // the next search simply rescans.
  if (file.close()) (void)removeCacheFile(drive);  // nothing more to be done when that fails
  if (gState.completed < 255) ++gState.completed;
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
  // A record that cannot be written costs only a later rescan.
  if (!gState.listed) (void)appendCurrentDirRecord(file);
  (void)file.close();
}

}  // namespace fileutils
