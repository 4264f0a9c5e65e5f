/*
 * Carries out DOS file operations on a Unix file system and answers with DOS error codes. A DOS
 * path first goes through resolve, which uses the current drive and the directory remembered for
 * each drive to find real names on disk; the operation then works on the resulting host path
 * through FileSystemCalls. Calls that may meet a critical error are wrapped in attempt, so an
 * installed handler can ask for a retry. findFirst takes a sorted snapshot of a directory that
 * findNext walks through. A DosFile keeps a pointer to its Dos, which must therefore outlive it. A
 * file is replaced by beginReplace, writes to the new file and commit, while abandon drops the new
 * file and leaves the target alone.
 */
#include "host/dos/dos.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <optional>

#include "host/dos/file_system_calls.h"

namespace host {

namespace de = dos_error;

namespace {

// Sorts out the errno values that DOS would report as a critical error. The result -1 means an
// ordinary error, which attempt returns without asking the handler.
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
  // "C:X" gives 2, while "1:X" and "C" give 0. The size is tested first, so path[1] exists when it
  // is read.
  return path.size() >= 2 && path[1] == ':' && driveLetter(path[0]) != 0 ? 2 : 0;
}

std::string joinPath(const std::string& dir, const std::string& name) {
  // The root already ends in a slash: "/" and "A" give "/A", not "//A".
  return dir == "/" ? "/" + name : dir + "/" + name;
}

using Links = FileSystemCalls::Links;

// Links are followed, so a link to a directory can be walked through like a directory. A lookup
// that fails for whatever reason counts as no.
bool isDirectory(FileSystemCalls& calls, const std::string& path) {
  struct stat st {};
  return calls.lookUp(path, Links::Follow, st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps "." and ".." out of name lookups; resolve handles those two itself, without asking the
// file system.
bool lookupable(std::string_view name) {
  return isDosWritableName(name) && name != "." && name != "..";
}

// The real name for name in dir: an exact match wins, else the first case-insensitive
// match in byte order.
std::optional<std::string> lookupName(FileSystemCalls& calls, const std::string& dir,
                                      const std::string& name) {
  if (!lookupable(name)) return std::nullopt;
  struct stat st {};
  // The link itself is looked at, so a dangling link is still found by its exact name.
  if (calls.lookUp(joinPath(dir, name), Links::DoNotFollow, st) == 0) return name;
  std::vector<std::string> names;
  // A directory that cannot be listed looks the same to the caller as one without the name.
  if (calls.lookUpNames(dir, names) != 0) return std::nullopt;
  std::optional<std::string> best;
  for (const std::string& n : names) {
    if (!lookupable(n) || !equalsIgnoringAsciiCase(n, name)) continue;
    // Taking the smallest name makes the choice independent of the order in which the host lists
    // the directory: of "Readme" and "README", typing "readme" finds "README", as 'E' sorts before
    // 'e'.
    if (!best || n < *best) best = n;
  }
  return best;
}

FileTime modificationTime(const struct stat& st) {
  return FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec),
                  static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

// One directory entry with DOS attributes and a DOS time stamp, as findFirst collects it.
struct Entry {
  std::string name;
  std::uint8_t attribute = 0;
  DosStamp stamp;
  std::uint64_t size = 0;
};

// The entry as find reports it; false when it is gone.
bool describe(FileSystemCalls& calls, const std::string& path, const std::string& name,
              Entry& out) {
  struct stat ls {};
  if (calls.lookUp(path, Links::DoNotFollow, ls) != 0) return false;
  // Stamp, size and write permission come from st: the target for a working link, the link itself
  // for a dangling one.
  struct stat st = ls;
  std::uint8_t attr = 0;
  if (S_ISLNK(ls.st_mode)) {
    struct stat target {};
    if (calls.lookUp(path, Links::Follow, target) == 0) {
      st = target;
      // A link to a directory carries both bits, so a search lists it only when its mask asks for
      // system entries as well as directories.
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
    // Devices, pipes and sockets are marked as system entries, which hides them from a plain
    // search.
    attr |= kAttrSystem;
  }
  const bool regular = S_ISREG(st.st_mode);
  // Looks at the owner's write bit, not at what this process may do; open, create and remove use
  // the same bit to refuse a write.
  if (regular && (st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (name[0] == '.') attr |= kAttrHidden;
  out.name = name;
  out.attribute = attr;
  out.stamp = packDosStamp(modificationTime(st));
  out.size = regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

// Hidden, system and directory entries need their bit in the mask; read-only does not matter. A
// hidden directory with a mask of only kAttrDirectory is refused, because kAttrHidden remains
// after the mask is taken away.
bool maskAllows(std::uint8_t attribute, std::uint16_t mask) {
  return (attribute & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~mask) == 0;
}

}  // namespace

// The state behind a FindRecord. Records that point to the same search also share its position, so
// advancing one advances the other.
struct FindSearch {
  std::vector<Entry> entries;
  std::size_t next = 0;
};

namespace {

// Hands out the entry at next and moves on. The caller must have set record.search. At the end the
// record's fields stay as they were, and further calls keep answering kNoMoreFiles.
DosError fill(FindRecord& record) {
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

// The root has no components and gives "C:\"; the components A and B on drive C give "C:\A\B",
// without a separator at the end.
std::string ResolvedPath::dosPath() const {
  std::string out{drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out += '\\';
    out += components[i];
  }
  return out;
}

// ---- Dos: set-up and drives.

Dos::Dos(DriveMap drives, const std::string& workingDirectory, FileSystemCalls& calls)
    : drives_(std::move(drives)), calls_(calls) {
  // A write past the file-size limit must come back as EFBIG (disk full), not kill us.
  static std::once_flag once;
  // The signal setting belongs to the whole process, so it is made once however many Dos objects
  // are created.
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
  // A printer exists from the start, one that leads nowhere, until setPrinter is called with
  // another.
  setPrinter(std::make_unique<Printer>(makeOffSink()));

  std::string wd;
  // None: the first drive, at its root.
  foundWorkingDirectory_ = calls_.realPath(workingDirectory, wd) == 0;
  current_ = drives_.startDriveFor(wd);
  // With no drive found for the working directory the first one is taken; with no drives at all
  // current_ stays 0.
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
  // With a null buffer getcwd allocates the result itself, hence the free. On failure wd stays
  // empty.
  if (char* cwd = ::getcwd(nullptr, 0)) {
    wd = cwd;
    std::free(cwd);
  }
  const DosSettings settings = DosSettings::fromEnvironment();
  auto dos = std::make_unique<Dos>(DriveMap::fromSettings(settings), wd);
  dos->setVersion(settings.version);
  // Takes the place of the sink that the constructor installed.
  dos->setPrinter(Printer::fromSettings(settings.printer));
  return dos;
}

DosError Dos::selectDrive(char letter) {
  const char l = driveLetter(letter);
  if (!drives_.has(l)) return de::kInvalidDrive;
  // Only the drive changes. The directory of each drive stays in currentDirs_ and is there again
  // when the drive is next selected.
  current_ = l;
  return de::kNone;
}

// Letter 0 stands for the current drive. An empty result means that there is no such drive, as the
// root of an existing one is "\".
std::string Dos::currentDirectory(char letter) const {
  const char l = letter == 0 ? current_ : driveLetter(letter);
  if (!drives_.has(l)) return {};
  std::string out;
  // currentDirs_ is indexed by letter, which is valid only after the has check above.
  for (const std::string& c : currentDirs_[l - 'A']) out += "\\" + c;
  return out.empty() ? "\\" : out;
}

// Joins the names as given, without a lookup, so they must already have the spelling found on
// disk.
std::string Dos::hostDirectory(char drive, const std::vector<std::string>& components) const {
  std::string p = drives_.root(drive);
  for (const std::string& c : components) p = joinPath(p, c);
  return p;
}

// Turns a DOS path into real names one component at a time. kFileNotFound means that the directory
// exists and only the last name is missing, which the creating calls accept; kPathNotFound means
// that nothing can be opened or created there.
ResolvedPath Dos::resolve(const std::string& path) const {
  ResolvedPath r;
  const std::size_t start = drivePrefix(path);
  r.drive = start != 0 ? driveLetter(path[0]) : current_;
  if (!drives_.has(r.drive)) {
    r.error = de::kPathNotFound;
    return r;
  }
  // "C:\X" starts at the root of C, "C:X" in the current directory of C, even when another drive
  // is current.
  const bool absolute = start < path.size() && isSeparator(path[start]);
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (!isSeparator(path[i])) {
      part += path[i];
    } else if (!part.empty()) {
      // Only non-empty parts are kept, so repeated separators count as one: "A\\B" with two
      // backslashes gives A and B.
      parts.push_back(std::move(part));
      // A string that was moved from has unspecified contents, so it is emptied before the next
      // part is collected.
      part.clear();
    }
  }
  // "A\B" ends in a name, "A\B\" does not. In the second case B is treated like any directory on
  // the way and must exist.
  const bool endsInName = !part.empty();
  if (endsInName) parts.push_back(std::move(part));

  std::vector<std::string> comps;
  if (!absolute) comps = currentDirs_[r.drive - 'A'];
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::string name = parts[k];
    const bool last = endsInName && k + 1 == parts.size();
    if (name == ".") continue;
    if (name == "..") {
      // At the root ".." has no effect, so a path cannot climb out of the directory that the drive
      // stands for.
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    // A final dot means "no extension": "README." looks for "README". The parts are never empty,
    // so back() is valid.
    if (last && name.back() == '.') name.pop_back();
    const std::string dir = hostDirectory(r.drive, comps);
    const std::optional<std::string> real = lookupName(calls_, dir, name);
    if (last) {
      // Set only when the loop reaches a real last name; a path that ends in ".", ".." or a
      // separator leaves it false, and the file operations refuse such a path.
      r.hasName = true;
      // The spelling as typed, which rename needs for changing only the case of a name.
      r.typedName = name;
      if (real) {
        comps.push_back(*real);
      } else {
        // A name that cannot be looked up cannot be made either.
        r.error = lookupable(name) ? de::kFileNotFound : de::kPathNotFound;
        comps.push_back(name);
      }
    } else if (!real || !isDirectory(calls_, joinPath(dir, *real))) {
      r.error = de::kPathNotFound;
      // The failing name is kept in the result but the walk ends here, since nothing below it can
      // be looked up.
      comps.push_back(name);
      break;
    } else {
      comps.push_back(*real);
    }
  }
  // Filled in for a missing last name too: this is the path at which create makes the new file.
  r.hostPath = hostDirectory(r.drive, comps);
  r.components = std::move(comps);
  return r;
}

DosError Dos::changeDirectory(const std::string& path) {
  const std::size_t start = drivePrefix(path);
  const char drive = start != 0 ? driveLetter(path[0]) : current_;
  if (!drives_.has(drive)) return de::kPathNotFound;
  // An empty path or a bare "D:" succeeds and changes nothing.
  if (start == path.size()) return de::kNone;
  const ResolvedPath r = resolve(path);
  if (r.error || !isDirectory(calls_, r.hostPath)) return de::kPathNotFound;
  // The spelling from the disk is stored, so later paths can be joined without another lookup.
  // Only that drive's directory changes; the current drive stays, even for "D:\X" typed on C.
  currentDirs_[r.drive - 'A'] = r.components;
  return de::kNone;
}

// ---- Critical errors.

int Dos::attempt(char drive, bool writing, const std::function<int()>& call) {
  // Runs call until it succeeds, fails with an ordinary error, or the handler answers something
  // other than Retry. The call may thus run many times and must be written so that repeating it is
  // harmless. The result is an errno value, 0 for success, which callers turn into a DOS error.
  for (;;) {
    const int error = call();
    if (error == 0) return 0;
    const int code = criticalCode(error);
    if (code < 0 || !critical_) return error;
    const CriticalError info{code, drive, writing, dosErrorFromErrno(error)};
    if (critical_(info) != CriticalAnswer::Retry) return error;
  }
}

CriticalHandler Dos::setCriticalHandler(CriticalHandler handler) {
  // After the swap the parameter holds the previous handler, so the caller can put it back later.
  std::swap(handler, critical_);
  return handler;
}

// ---- Find.

DosError Dos::findFirst(const std::string& pattern, std::uint16_t attributes, FindRecord& record) {
  // Drops an earlier search at once, so after a failure findNext finds no search and answers
  // kNoMoreFiles.
  record = FindRecord{};
  const std::size_t start = drivePrefix(pattern);
  const std::size_t sep = pattern.find_last_of("\\/");
  // The separator stays with the directory part: "A\*.TXT" splits into "A\" and "*.TXT", and
  // resolve then requires A to be a directory. "C:*.TXT" splits after the colon and searches the
  // current directory of C.
  const std::size_t split = sep == std::string::npos || sep < start ? start : sep + 1;
  const ResolvedPath dir = resolve(pattern.substr(0, split));
  std::string name = pattern.substr(split);
  if (dir.error || !isDirectory(calls_, dir.hostPath)) return de::kPathNotFound;
  // The patterns "." and ".." keep their dots, as they can match the two directory entries added
  // further down.
  if (name != "." && name != ".." && !name.empty() && name.back() == '.') name.pop_back();
  // Volume labels are not provided, so asking for one ends the search with nothing found, whatever
  // other bits are set.
  if (name.empty() || (attributes & kAttrVolume) != 0) return de::kNoMoreFiles;

  std::vector<std::string> names;
  const int error =
      attempt(dir.drive, false, [&] { return calls_.listDirectory(dir.hostPath, names); });
  // The directory was there a moment ago; ENOENT means it went away in between.
  if (error != 0) return error == ENOENT ? de::kPathNotFound : dosErrorFromErrno(error);

  auto search = std::make_shared<FindSearch>();
  for (const std::string& n : names) {
    // The same filter as in lookupName, so names that resolve would refuse are not listed.
    if (!lookupable(n) || !dosPatternMatch(name, n)) continue;
    Entry entry;
    // describe fails when a file has vanished since the listing; it is then left out and the
    // search goes on.
    if (describe(calls_, joinPath(dir.hostPath, n), n, entry) &&
        maskAllows(entry.attribute, attributes))
      search->entries.push_back(std::move(entry));
  }
  std::sort(search->entries.begin(), search->entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });

  // As in DOS, a directory below the root lists "." and ".." first, as plain directories.
  if (!dir.components.empty() && (attributes & kAttrDirectory) != 0) {
    // The components are not empty here, so there is a last one to remove. For A\B the entry ".."
    // describes A.
    std::vector<std::string> parent = dir.components;
    parent.pop_back();
    const std::pair<std::string, std::string> dotDirs[] = {
        {".", dir.hostPath}, {"..", hostDirectory(dir.drive, parent)}};
    std::vector<Entry> dots;
    for (const auto& [dotName, host] : dotDirs) {
      Entry entry;
      if (!dosPatternMatch(name, dotName) || !describe(calls_, host, dotName, entry)) continue;
      // Replaces what describe found, which would include the hidden bit because of the leading
      // dot.
      entry.attribute = kAttrDirectory;
      entry.size = 0;
      dots.push_back(std::move(entry));
    }
    // Put in front after the sort, because in byte order names such as "!X" would come before ".".
    search->entries.insert(search->entries.begin(), dots.begin(), dots.end());
  }
  record.search = std::move(search);
  return fill(record);
}

DosError Dos::findNext(FindRecord& record) {
  if (!record.search) return de::kNoMoreFiles;
  return fill(record);
}

// ---- Files.

DosError Dos::open(const std::string& path, OpenMode mode, DosFile& out) {
  // Assigning a fresh object first closes whatever out still held, also when the open then fails.
  out = DosFile{};
  if (namesPrinter(path)) return openPrinter(out);
  const ResolvedPath r = resolve(path);
  if (r.error) return r.error;
  // A path such as "A\" or ".." names a directory, not a file.
  if (!r.hasName) return de::kPathNotFound;
  const bool writing = mode != OpenMode::Read;
  struct stat st {};
  // Never open a device or a pipe, not even to look at it.
  if (calls_.lookUp(r.hostPath, Links::Follow, st) == 0 && !S_ISREG(st.st_mode))
    return de::kAccessDenied;
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  int fd = -1;
  // O_NONBLOCK keeps the open from waiting should a pipe have taken the file's place since the
  // look above.
  const int error = attempt(r.drive, writing, [&] {
    return calls_.open(r.hostPath, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0, fd);
  });
  if (error != 0) return dosErrorFromErrno(error);
  // Asked again of the descriptor, as the path may lead elsewhere by now. The write bit is tested
  // too, since a privileged process could open a read-only file for writing.
  if (calls_.fileStatus(fd, st) != 0 || !S_ISREG(st.st_mode) ||
      (writing && (st.st_mode & S_IWUSR) == 0)) {
    (void)calls_.close(fd);  // opened only to be refused
    return de::kAccessDenied;
  }
  (void)calls_.makeBlocking(fd);  // a regular file never blocks anyway
  adopt(out, fd, r.drive, r.hostPath);
  return de::kNone;
}

// Makes out the owner of fd. It must hold no open file at this point, as the old descriptor would
// be overwritten without being closed.
void Dos::adopt(DosFile& out, int fd, char drive, const std::string& path) {
  out.dos_ = this;
  out.calls_ = &calls_;
  out.fd_ = fd;
  out.drive_ = drive;
  out.path_ = path;
}

DosError Dos::createResolved(const ResolvedPath& r, bool exclusive, DosFile& out) {
  out = DosFile{};
  // kFileNotFound passes on purpose: it is the normal case of a new name in an existing directory.
  if (r.error == de::kPathNotFound || !r.hasName) return de::kPathNotFound;
  if (!r.error) {
    if (exclusive) return de::kFileExists;
    struct stat st {};
    if (calls_.lookUp(r.hostPath, Links::Follow, st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & S_IWUSR) == 0)
      return de::kAccessDenied;
  }
  // O_TRUNC empties a file that is already there; O_EXCL makes the kernel refuse one that appeared
  // after resolve looked.
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | (exclusive ? O_EXCL : O_TRUNC);
  int fd = -1;
  const int error =
      attempt(r.drive, true, [&] { return calls_.open(r.hostPath, flags, 0666, fd); });
  if (error == EEXIST && exclusive) return de::kFileExists;
  if (error == ENOENT) return de::kPathNotFound;
  if (error != 0) return dosErrorFromErrno(error);
  struct stat st {};
  if (calls_.fileStatus(fd, st) != 0 || !S_ISREG(st.st_mode)) {
    (void)calls_.close(fd);  // opened only to be refused
    return de::kAccessDenied;
  }
  adopt(out, fd, r.drive, r.hostPath);
  return de::kNone;
}

DosError Dos::create(const std::string& path, DosFile& out) {
  if (namesPrinter(path)) return openPrinter(out);
  return createResolved(resolve(path), false, out);
}

DosError Dos::createNew(const std::string& path, DosFile& out) {
  return createResolved(resolve(path), true, out);
}

// Tries three ways in turn: a rename that refuses to replace, a hard link followed by removing the
// old name, and a look followed by a plain rename. It goes on only after errors that mean the way
// is not supported here; others, EEXIST among them, are returned at once as errno values.
int Dos::renameNoReplace(const std::string& from, const std::string& to, char drive) {
  int error = attempt(drive, true, [&] { return calls_.renameNoReplace(from, to); });
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  // The file system cannot rename without replacing; a hard link never replaces either.
  error = attempt(drive, true, [&] { return calls_.link(from, to); });
  if (error == 0) {
    const int unlinked = attempt(drive, true, [&] { return calls_.unlink(from); });
    if (unlinked != 0) (void)calls_.unlink(to);  // back to one name; the error is unlinked's
    return unlinked;
  }
  if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
  // Directories, and file systems without hard links: look first, then rename.
  struct stat st {};
  // Links are not followed, so a dangling link also counts as an existing target.
  if (calls_.lookUp(to, Links::DoNotFollow, st) == 0) return EEXIST;
  return attempt(drive, true, [&] { return calls_.rename(from, to); });
}

// Resolves both names for the two renaming calls. On success b.error may still be kFileNotFound,
// meaning that the target name is free, so callers must look at it.
DosError Dos::resolveRename(const std::string& from, const std::string& to, ResolvedPath& a,
                            ResolvedPath& b) const {
  a = resolve(from);
  if (a.error) return a.error;
  if (!a.hasName) return de::kPathNotFound;
  b = resolve(to);
  if (b.error == de::kPathNotFound || !b.hasName) return de::kPathNotFound;
  // Compared by DOS letter, so two drives are different devices even when they lie on one host
  // file system.
  if (a.drive != b.drive) return de::kNotSameDevice;
  return de::kNone;
}

DosError Dos::rename(const std::string& from, const std::string& to) {
  ResolvedPath a, b;
  if (const DosError error = resolveRename(from, to, a, b)) return error;
  std::string target = b.hostPath;
  if (!b.error) {
    // The one existing target allowed is the source itself under another case.
    if (b.hostPath != a.hostPath || b.typedName == b.components.back()) return de::kAccessDenied;
    // Example: renaming readme.txt to README.TXT resolves both to readme.txt on disk. The target
    // is therefore rebuilt from the parent directory and the typed README.TXT.
    std::vector<std::string> parent = b.components;
    parent.pop_back();
    target = joinPath(hostDirectory(b.drive, parent), b.typedName);
  }
  const int error = renameNoReplace(a.hostPath, target, a.drive);
  // ENOENT can concern either name. If the source is still there, the target's directory is what
  // is missing.
  if (error == ENOENT) {
    struct stat st {};
    return calls_.lookUp(a.hostPath, Links::DoNotFollow, st) == 0 ? de::kPathNotFound
                                                                  : de::kFileNotFound;
  }
  return dosErrorFromErrno(error);
}

DosError Dos::renameReplacing(const std::string& from, const std::string& to) {
  ResolvedPath a, b;
  if (const DosError error = resolveRename(from, to, a, b)) return error;
  // The files delete would take: a plain file (or a link to one), a writable target.
  struct stat st {};
  // Links are followed for the check only; the rename below moves the link itself.
  if (calls_.lookUp(a.hostPath, Links::Follow, st) != 0 || !S_ISREG(st.st_mode))
    return de::kAccessDenied;
  if (!b.error && (calls_.lookUp(b.hostPath, Links::Follow, st) != 0 || !S_ISREG(st.st_mode) ||
                   (st.st_mode & S_IWUSR) == 0))
    return de::kAccessDenied;
  // An existing target is replaced under its spelling on disk: with data.txt there, a typed
  // DATA.TXT still ends up as data.txt.
  const int error = attempt(a.drive, true, [&] { return calls_.rename(a.hostPath, b.hostPath); });
  if (error == ENOENT) return de::kFileNotFound;
  return dosErrorFromErrno(error);
}

DosError Dos::remove(const std::string& path) {
  const ResolvedPath r = resolve(path);
  if (r.error) return r.error;
  if (!r.hasName) return de::kPathNotFound;
  struct stat st {};
  // The first look, at the name itself, tells a missing file from a dangling link, which the
  // second look turns into access denied. What is removed in the end is the link, not its target.
  if (calls_.lookUp(r.hostPath, Links::DoNotFollow, st) != 0) return de::kFileNotFound;
  if (calls_.lookUp(r.hostPath, Links::Follow, st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_mode & S_IWUSR) == 0)
    return de::kAccessDenied;
  return dosErrorFromErrno(attempt(r.drive, true, [&] { return calls_.unlink(r.hostPath); }));
}

DosError Dos::getFileTime(const std::string& path, FileTime& out) {
  const ResolvedPath r = resolve(path);
  if (r.error) return r.error;
  struct stat st {};
  const int error = attempt(r.drive, false, [&] { return calls_.stat(r.hostPath, st); });
  if (error != 0) return dosErrorFromErrno(error);
  out = modificationTime(st);
  return de::kNone;
}

DosError Dos::setFileTime(const std::string& path, const FileTime& time) {
  const ResolvedPath r = resolve(path);
  if (r.error) return r.error;
  // UTIME_OMIT leaves the access time alone; only the modification time is set.
  const struct timespec times[2] = {
      {0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  return dosErrorFromErrno(
      attempt(r.drive, true, [&] { return calls_.setTimes(r.hostPath, times); }));
}

DosError Dos::freeSpace(char letter, DiskSpace& out) {
  const char l = letter == 0 ? current_ : driveLetter(letter);
  if (!drives_.has(l)) return de::kInvalidDrive;
  // The current directory may lie on another file system mounted inside the drive.
  std::string dir = hostDirectory(l, currentDirs_[l - 'A']);
  // The remembered directory may have been removed on the host since; the root of the drive then
  // answers instead.
  if (!isDirectory(calls_, dir)) dir = drives_.root(l);
  struct statvfs vfs {};
  const int error = attempt(l, false, [&] { return calls_.fileSystemStatus(dir, vfs); });
  if (error != 0) return dosErrorFromErrno(error);
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast comes before
  // the multiplication so that it is done in 64 bits: 1000 blocks of 4096 bytes give 4096000.
  out.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  out.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return de::kNone;
}

// Two paths lead to the same file when device and inode both agree; an inode number alone is
// unique only within one file system.
DosError Dos::identity(const std::string& path, FileIdentity& out) {
  const ResolvedPath r = resolve(path);
  if (r.error) return r.error;
  struct stat st {};
  const int error = attempt(r.drive, false, [&] { return calls_.stat(r.hostPath, st); });
  if (error != 0) return dosErrorFromErrno(error);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  return de::kNone;
}

// Opens an empty new file while the target stays untouched until commit. The source serves only as
// a model for permissions and owner, when the target does not exist yet; its contents are not
// copied here.
DosError Dos::beginReplace(const std::string& path, ReplaceFile& out, const DosFile* source,
                           NewFileMode mode) {
  out.abandon();
  const ResolvedPath r = resolve(path);
  if (r.error == de::kPathNotFound || !r.hasName) return de::kPathNotFound;
  struct stat like {};
  bool keepOwner = false;
  if (!r.error) {
    if (calls_.lookUp(r.hostPath, Links::Follow, like) != 0 || !S_ISREG(like.st_mode) ||
        (like.st_mode & S_IWUSR) == 0)
      return de::kAccessDenied;
    keepOwner = true;  // the old file's
  } else if (mode == NewFileMode::Default || source == nullptr || !source->isOpen() ||
             calls_.fileStatus(source->fd_, like) != 0) {
    // No usable model: ordinary read and write permissions, reduced by the creation mask below.
    like.st_mode = 0666;
  } else {
    // A move takes owner and special bits along; the remaining mode takes over only the plain
    // permissions of the source, less the mask.
    keepOwner = mode == NewFileMode::Move;
  }
  // With the owner kept, the set-ID and sticky bits stay as well. Otherwise 0666 under a mask of
  // 022 becomes 0644.
  std::uint32_t bits = like.st_mode & (keepOwner ? 07777 : 0777);
  if (!keepOwner) {
    mode_t mask = 022;
    (void)calls_.creationMask(mask);  // cannot fail
    bits &= ~static_cast<std::uint32_t>(mask);
  }
  // Only noted here and applied by commit; until then the new file is open to its owner alone
  // (0600).
  out.mode_ = bits;
  out.setOwner_ = keepOwner;
  out.owner_ = like.st_uid;
  out.group_ = like.st_gid;

  const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
  int fd = -1;
  int error =
      attempt(r.drive, true, [&] { return calls_.createUnnamed(r.hostPath, flags, 0600, fd); });
  if (error == 0) {
    adopt(out.file_, fd, r.drive, r.hostPath);
    // tempPath_ stays empty, which tells putInPlace that the file has no name yet and abandon that
    // there is none to remove.
    out.targetPath_ = r.hostPath;
    return de::kNone;
  }
  // These errors mean that unnamed files are not available here; others would hit the named way
  // too and are reported.
  if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL && error != ENOSYS) {
    return error == ENOENT ? de::kPathNotFound : dosErrorFromErrno(error);
  }
  // A file system without unnamed files: a hidden name beside the target that only the
  // owner can read.
  std::vector<std::string> parent = r.components;
  // hasName was checked above, so there is a last component.
  const std::string name = parent.back();
  parent.pop_back();
  const std::string dir = hostDirectory(r.drive, parent);
  for (int tries = 0; tries < 100; ++tries) {
    const std::string temp = hiddenTemporaryPath(dir, name, ".tmp");
    error = attempt(r.drive, true,
                    [&] { return calls_.open(temp, flags | O_CREAT | O_EXCL, 0600, fd); });
    // O_EXCL refuses a name already in use, so an existing file is not taken over; the loop asks
    // for another name, up to 100 times.
    if (error == EEXIST) continue;
    if (error == ENOENT) return de::kPathNotFound;
    if (error != 0) return dosErrorFromErrno(error);
    adopt(out.file_, fd, r.drive, temp);
    // From here on abandon removes this file, until commit has renamed it.
    out.tempPath_ = temp;
    out.targetPath_ = r.hostPath;
    return de::kNone;
  }
  return de::kAccessDenied;
}

// The counterpart of findFirst: collects the entries that match the pattern and the mask but whose
// names isDosWritableName refuses, which findFirst leaves out.
DosError Dos::findUnnamable(const std::string& pattern, std::uint16_t attributes,
                            std::vector<std::string>& out) {
  out.clear();
  const std::size_t start = drivePrefix(pattern);
  const std::size_t sep = pattern.find_last_of("\\/");
  const std::size_t split = sep == std::string::npos || sep < start ? start : sep + 1;
  const ResolvedPath dir = resolve(pattern.substr(0, split));
  std::string name = pattern.substr(split);
  if (dir.error || !isDirectory(calls_, dir.hostPath)) return de::kPathNotFound;
  if (!name.empty() && name.back() == '.') name.pop_back();
  std::vector<std::string> names;
  // A directory that cannot be listed gives an empty list and no error, and the critical-error
  // handler is not asked.
  if (name.empty() || calls_.lookUpNames(dir.hostPath, names) != 0) return de::kNone;
  for (const std::string& n : names) {
    Entry entry;
    if (isDosWritableName(n) || !dosPatternMatch(name, n) ||
        !describe(calls_, joinPath(dir.hostPath, n), n, entry) ||
        !maskAllows(entry.attribute, attributes))
      continue;
    out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return de::kNone;
}

// ---- DosFile.

DosFile::~DosFile() {
  // A destructor has no one to tell.
  if (fd_ >= 0) (void)calls_->close(fd_);
  if (printer_) (void)closePrinter();
}

DosFile::DosFile(DosFile&& other) noexcept
    : dos_(other.dos_),
      calls_(other.calls_),
      fd_(other.fd_),
      drive_(other.drive_),
      path_(std::move(other.path_)),
      printer_(std::move(other.printer_)) {
  // Without this both objects would close the same descriptor, the second time perhaps after it
  // had been given to another file.
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Moving an object to itself must do nothing, as the steps below would first close its own file.
  if (this != &other) {
    // Dropped as by the destructor.
    if (fd_ >= 0) (void)calls_->close(fd_);
    if (printer_) (void)closePrinter();
    dos_ = other.dos_;
    calls_ = other.calls_;
    fd_ = other.fd_;
    drive_ = other.drive_;
    path_ = std::move(other.path_);
    printer_ = std::move(other.printer_);
    other.fd_ = -1;
  }
  return *this;
}

// Collects pieces until count is reached, the file ends or an error comes. Fewer bytes without an
// error mean the end of the file; with an error, bytes still tells how much arrived before it.
IoResult DosFile::read(void* buffer, std::size_t count) {
  IoResult res;
  if (printer_) return res;  // the printer gives nothing to read
  if (fd_ < 0) {
    res.error = de::kInvalidHandle;
    return res;
  }
  char* p = static_cast<char*>(buffer);
  while (res.bytes < count) {
    std::size_t got = 0;
    const int error = dos_->attempt(
        drive_, false, [&] { return calls_->read(fd_, p + res.bytes, count - res.bytes, got); });
    if (error != 0) {
      res.error = dosErrorFromErrno(error);
      break;
    }
    if (got == 0) break;
    res.bytes += got;
  }
  return res;
}

IoResult DosFile::write(const void* data, std::size_t count) {
  if (printer_) return dos_->writeToPrinter(*printer_, data, count);
  IoResult res;
  if (fd_ < 0) {
    res.error = de::kInvalidHandle;
    return res;
  }
  const char* p = static_cast<const char*>(data);
  while (res.bytes < count) {
    const int error = dos_->attempt(drive_, true, [&] {
      std::size_t put = 0;
      const int failed = calls_->write(fd_, p + res.bytes, count - res.bytes, put);
      if (failed != 0) return failed;
      // A write that takes nothing and reports no error is treated as a full disk; otherwise the
      // loop would go on for ever.
      if (put == 0) return ENOSPC;
      // Counted inside the repeated call and only on success, so a retry goes on right after the
      // last byte written.
      res.bytes += put;
      return 0;
    });
    if (error != 0) {
      res.error = dosErrorFromErrno(error);
      break;
    }
  }
  return res;
}

// Copies from the current position of this file to that of the other, first inside the kernel,
// then through a buffer for whatever is left. readError or writeError tells which side failed, and
// bytes counts what was written until then.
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
    std::size_t moved = 0;
    const int error = calls_->copyRange(fd_, to.fd_, kKernelChunk, moved);
    // Running out of space, quota or file size can only concern the file being written, so the
    // error is reported without trying the slower way.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
      res.writeError = dosErrorFromErrno(error);
      return res;
    }
    // Other file systems, kernels without the call, and errors that do not say which file
    // failed: read and write go on from where the kernel stopped and tell. Nothing moved:
    // the end of the file, unless the file system only claims so (files whose size says 0);
    // a read finds out.
    if (error != 0 || moved == 0) break;
    res.bytes += moved;
  }

  std::vector<char> own;
  // Without a buffer from the caller one of 64 KiB is allocated, and only when the kernel copy has
  // not returned already.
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
    if (got.error) {
      res.readError = got.error;
      return res;
    }
    if (got.bytes == 0) return res;
    const IoResult put = to.write(buffer, got.bytes);
    // Added before the error is looked at, so a partly successful write is counted too.
    res.bytes += put.bytes;
    if (put.error) {
      res.writeError = put.error;
      return res;
    }
  }
}

DosError DosFile::seek(std::int64_t offset, Origin origin, std::uint64_t* position) {
  if (fd_ < 0) return de::kInvalidHandle;
  const int whence = origin == Origin::Start     ? SEEK_SET
                     : origin == Origin::Current ? SEEK_CUR
                                                 : SEEK_END;
  off_t pos = 0;
  const int error = calls_->seek(fd_, static_cast<off_t>(offset), whence, pos);
  // The kernel answers EINVAL when the new position would lie before the start of the file.
  if (error != 0) return error == EINVAL ? de::kInvalidFunction : dosErrorFromErrno(error);
  if (position != nullptr) *position = static_cast<std::uint64_t>(pos);
  return de::kNone;
}

// Asks for the file's status instead of seeking to the end, so the position stays where it is.
DosError DosFile::size(std::uint64_t& out) const {
  if (fd_ < 0) return de::kInvalidHandle;
  struct stat st {};
  if (const int error = calls_->fileStatus(fd_, st)) return dosErrorFromErrno(error);
  out = static_cast<std::uint64_t>(st.st_size);
  return de::kNone;
}

DosError DosFile::getTime(FileTime& out) const {
  if (fd_ < 0) return de::kInvalidHandle;
  struct stat st {};
  if (const int error = calls_->fileStatus(fd_, st)) return dosErrorFromErrno(error);
  out = modificationTime(st);
  return de::kNone;
}

// Later writes set the modification time anew, so this belongs after the last one.
DosError DosFile::setTime(const FileTime& time) {
  if (fd_ < 0) return de::kInvalidHandle;
  const struct timespec times[2] = {
      {0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  return dosErrorFromErrno(
      dos_->attempt(drive_, true, [&] { return calls_->setTimes(fd_, times); }));
}

DosError DosFile::close() {
  if (printer_) return closePrinter();
  if (fd_ < 0) return de::kInvalidHandle;
  const int error = calls_->close(fd_);
  // The descriptor is given up even when close reports an error, as its number may already be in
  // use again. A second close answers kInvalidHandle.
  fd_ = -1;
  return dosErrorFromErrno(error);
}

// ---- ReplaceFile.

ReplaceFile::~ReplaceFile() { abandon(); }

// Starts from the members' defaults, so the abandon inside the assignment finds nothing to drop.
ReplaceFile::ReplaceFile(ReplaceFile&& other) noexcept { *this = std::move(other); }

ReplaceFile& ReplaceFile::operator=(ReplaceFile&& other) noexcept {
  if (this != &other) {
    abandon();
    file_ = std::move(other.file_);
    tempPath_ = std::move(other.tempPath_);
    targetPath_ = std::move(other.targetPath_);
    mode_ = other.mode_;
    setOwner_ = other.setOwner_;
    owner_ = other.owner_;
    group_ = other.group_;
    // Strings that were moved from may keep their text. Left there, the path would let the other
    // object's abandon delete the file that now belongs to this one.
    other.tempPath_.clear();
    other.targetPath_.clear();
  }
  return *this;
}

void ReplaceFile::abandon() {
  // Nothing to tell: the new file is dropped whatever becomes of it (an unnamed one goes
  // with its descriptor).
  if (file_.isOpen()) (void)file_.close();
  // Closing resets only the descriptor, so calls_ is still valid here. A second abandon does
  // nothing, since both paths are empty after the first.
  if (!tempPath_.empty()) (void)file_.calls_->unlink(tempPath_);
  tempPath_.clear();
  targetPath_.clear();
}

// The new file, complete, takes the target's place: a named one by rename; an unnamed one
// by a link under the target's name where there is none yet, else under a temporary name
// that is then renamed over the target, so the old file is replaced in one step either way.
DosError ReplaceFile::putInPlace(bool replacing) {
  Dos* dos = file_.dos_;
  FileSystemCalls& calls = dos->calls_;
  const char drive = file_.drive_;
  const int fd = file_.fd_;
  int error = 0;
  if (tempPath_.empty()) {
    // With a target known to exist the direct link could only fail, so EEXIST is set by hand to go
    // straight to the temporary name.
    error = replacing
                ? EEXIST
                : dos->attempt(drive, true, [&] { return calls.linkUnnamed(fd, targetPath_); });
    // Also reached when a file appeared under the target's name after commit looked.
    if (error == EEXIST) {
      const std::size_t slash = targetPath_.rfind('/');
      // For "/X" the slash is at 0 and the part before it would be empty, so the root is named
      // outright.
      const std::string dir = slash == 0 ? "/" : targetPath_.substr(0, slash);
      const std::string name = targetPath_.substr(slash + 1);
      for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
        const std::string temp = hiddenTemporaryPath(dir, name, ".new");
        error = dos->attempt(drive, true, [&] { return calls.linkUnnamed(fd, temp); });
        // Now the file has a name: the rename below applies to it, and abandon will remove it if
        // that fails.
        if (error == 0) tempPath_ = temp;
      }
    }
    if (error != 0) return dosErrorFromErrno(error);
    // The descriptor is left open in this case, and commit closes it.
    if (tempPath_.empty()) return de::kNone;  // in place under the target's name
  }
  // Closed before the rename, so that a late write error still keeps the old file.
  error = calls.close(fd);
  // Marks the file as closed, so that the abandon after a failure does not close the same number
  // again.
  file_.fd_ = -1;
  if (error == 0)
    error = dos->attempt(drive, true, [&] { return calls.rename(tempPath_, targetPath_); });
  return dosErrorFromErrno(error);
}

// The order matters: contents to disk, then owner, then permissions, then the new name, then the
// directory. A failure before the new name is in place drops the new file, and an old one keeps
// its contents.
DosError ReplaceFile::commit(Flush flush) {
  if (!active() || !file_.isOpen()) return de::kInvalidHandle;
  Dos* dos = file_.dos_;
  FileSystemCalls& calls = dos->calls_;
  const char drive = file_.drive_;
  const int fd = file_.fd_;
  // Looked at now, not at the start: a file may have come under the target's name meanwhile.
  // Anything but "it is not there" counts as there.
  struct stat st {};
  const bool replacing = calls.lookUp(targetPath_, Links::DoNotFollow, st) != ENOENT;
  // Replacing always flushes, since the old data is about to go; a new name does so only on
  // request.
  const bool durable = flush == Flush::Always || replacing;
  int error = 0;
  if (durable) error = dos->attempt(drive, true, [&] { return calls.sync(fd); });
  if (error != 0) {
    abandon();
    return dosErrorFromErrno(error);
  }
  // The final permissions only now that the file is complete; the owner first, as a change
  // of owner clears the set-user-ID and set-group-ID bits.
  std::uint32_t bits = mode_;
  if (setOwner_ && calls.fileStatus(fd, st) == 0 && (st.st_uid != owner_ || st.st_gid != group_) &&
      calls.changeOwner(fd, owner_, group_) != 0) {
    // Not ours to give away: the group alone, else the bits that are safe without the owner.
    if (calls.changeOwner(fd, static_cast<uid_t>(-1), group_) != 0) bits &= 0777;
    // Reached when the owner could not be set: the set-user-ID bit would otherwise give the rights
    // of the wrong user.
    bits &= ~static_cast<std::uint32_t>(S_ISUID);
  }
  // Failing, the new file is only less readable than it should be.
  (void)calls.changeMode(fd, bits);
  const DosError placed = putInPlace(replacing);
  if (placed) {
    abandon();
    return placed;
  }
  if (file_.isOpen()) {
    // An unnamed file linked under the target's name; a late write error takes it away again.
    const int closed = calls.close(fd);
    file_.fd_ = -1;
    if (closed != 0) {
      (void)calls.unlink(targetPath_);
      // Makes the object inactive, as nothing is left to put in place.
      targetPath_.clear();
      return dosErrorFromErrno(closed);
    }
  }
  // Make the new name itself durable; a failure here no longer endangers the old data.
  if (durable) {
    const std::size_t slash = targetPath_.rfind('/');
    (void)calls.syncDirectory(slash == 0 ? "/" : targetPath_.substr(0, slash));
  }
  // The file now belongs to its final name. Cleared paths keep the destructor's abandon from
  // touching anything.
  tempPath_.clear();
  targetPath_.clear();
  return de::kNone;
}

// Belongs before other files are opened. With descriptor 2 closed, the next file opened could get
// that number, and messages meant for stderr would end up in it.
void openMissingStandardHandles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // Usually opened equals fd and nothing more is needed; a different number is copied to the
    // right place and then closed.
    if (opened >= 0 && opened != fd) {
      (void)::dup2(opened, fd);
      (void)::close(opened);
    }
  }
}

}  // namespace host
