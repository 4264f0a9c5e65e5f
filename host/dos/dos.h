// DOS file services over the Linux file system: drives with their own current directories,
// DOS paths, find first/next, file handles, rename, delete, file times, free space, DOS
// error codes and the critical-error hook; the printer device PRN (dos_printer.cpp). Programs
// talk to files and to the printer only through here.
//
// Paths. "X:\A\B", "\A\B" (root of the current drive), "A\B" and "X:A" (from the current
// directory of the current drive or of X:); "/" separates as "\" does; "." is skipped and
// ".." never climbs above the drive's root. Each component is looked up ignoring ASCII case:
// an exact match wins, else the first case-insensitive match in byte order. A trailing "."
// on the last component is dropped ("NOTE." names NOTE), so names given without extension
// the DOS way still match.
//
// Attributes. Read-only when the owner-write bit of a file is clear (never on a directory);
// hidden for names beginning with "."; directory for directories; system for anything that
// is neither a regular file nor a directory and for symbolic links to directories (so that
// finds without the system bit skip them, and walks of the tree do not loop). The
// read-only bit is enforced here, not by the kernel, so it holds when running as root.
//
// Errors are DOS error codes (DosError, in dos_error.h); kNone is success. Failures the DOS rules
// define (a read-only file, an existing target, a directory where a file is wanted) give 5;
// a refusal by the Linux permissions gives 65, never 5, because callers read 5 after a
// rename as "the target exists" and after a create as "read-only".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/current.h"
#include "host/core/settings.h"
#include "host/dos/dos_error.h"
#include "host/dos/dos_names.h"
#include "host/dos/drive_map.h"
#include "host/printer/printer.h"

namespace host {

class FileSystemCalls;
FileSystemCalls& posixFileSystemCalls();

// Directory-entry attribute bits.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrVolume = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

struct FindSearch;  // the state of one search, kept by its record

// What find first/next report, in a record the caller owns.
struct FindRecord {
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;  // packed DOS time of the last change
  std::uint16_t date = 0;  // packed DOS date of the last change
  std::uint64_t size = 0;  // 0 for directories and other non-regular entries
  std::string name;        // the Linux name as it is (case kept)
  std::shared_ptr<FindSearch> search;
};

struct [[nodiscard]] IoResult {
  std::size_t bytes = 0;  // bytes moved, also when error is set
  DosError error;         // kDiskFull when a write ran out of room
};

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct DiskSpace {
  std::uint64_t freeBytes = 0;  // available to this user
  std::uint64_t totalBytes = 0;
};

// Critical errors, DOS's interrupt 24h: the device refused, and the program may say to try
// again. Codes: 0 write-protected (EROFS), 2 drive not ready (ENOMEDIUM; a printer that does
// not respond), 9 printer out of paper, 0Ah write fault (of a printer), 12 general failure
// (EIO).
inline constexpr int kCriticalWriteProtect = 0;
inline constexpr int kCriticalNotReady = 2;
inline constexpr int kCriticalOutOfPaper = 9;
inline constexpr int kCriticalWriteFault = 0x0A;
inline constexpr int kCriticalGeneralFailure = 12;
// Bit 15 of a device header's attribute word: a character device (PRN), not a drive.
inline constexpr std::uint16_t kDeviceCharacter = 0x8000;
struct CriticalError {
  int code = 0;
  char drive = 0;  // the drive of the path (upper case); 0 for a character device
  bool writing = false;
  DosError dosError;  // what the call returns when the answer is Fail
  // The failing device's header, as DOS shows it to the handler: its attribute word (0 for a
  // drive) and, for a character device, its name.
  std::uint16_t deviceAttribute = 0;
  std::string deviceName{};
  bool characterDevice() const { return (deviceAttribute & kDeviceCharacter) != 0; }
};
enum class CriticalAnswer { Retry, Fail };
using CriticalHandler = std::function<CriticalAnswer(const CriticalError&)>;

// What DosFile::copyTo reports.
struct [[nodiscard]] CopyOutcome {
  std::uint64_t bytes = 0;  // bytes copied, also when an error is set
  DosError readError;       // reading the source
  DosError writeError;      // writing the destination; kDiskFull when it ran out of room
};

class Dos;

// An open file, closed when the object goes. Only closing it (also by the destructor) may
// come after the Dos that opened it has gone: it needs just the Dos's FileSystemCalls.
// A printer handle (PRN, the standard printer) writes to the printer, reads no bytes, has no
// position, size or time (those give 6), and ends the print run when it is closed.
class DosFile {
 public:
  enum class Origin { Start, Current, End };

  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool isOpen() const { return fd_ >= 0 || printer_ != nullptr; }
  // Reads until count bytes or the end of the file.
  IoResult read(void* buffer, std::size_t count);
  // Writes all count bytes, going on after short writes; a full disk ends it with kDiskFull
  // and the bytes written so far.
  IoResult write(const void* data, std::size_t count);
  DosError seek(std::int64_t offset, Origin origin, std::uint64_t* position = nullptr);
  DosError size(std::uint64_t& out) const;
  DosError getTime(FileTime& out) const;
  DosError setTime(const FileTime& time);
  DosError close();
  // Copies from this file's position to its end into `to` at its position, both positions
  // moving on. The bytes move inside the kernel (copy_file_range) where the file systems
  // allow it, else through buffer (bufferSize bytes; null: one of its own) by read and write.
  // Errors are those of read and write, on the side that failed.
  CopyOutcome copyTo(DosFile& to, void* buffer = nullptr, std::size_t bufferSize = 0);
  // The Linux path the file was opened under (empty for the printer).
  const std::string& hostPath() const { return path_; }

 private:
  friend class Dos;
  friend class ReplaceFile;
  DosError closePrinter();  // dos_printer.cpp
  Dos* dos_ = nullptr;
  FileSystemCalls* calls_ = nullptr;
  int fd_ = -1;
  char drive_ = 0;
  std::string path_;
  std::shared_ptr<Printer> printer_;  // a printer handle's: kept while the handle is open
};

// A new version of a file, written where no one else can read it and put in place of its
// target on commit, so that the old file stays whole until the new one is complete. The new
// file is unnamed (O_TMPFILE) where the file system allows it, so that even a killed process
// leaves nothing behind; elsewhere it is a hidden file of mode 0600 beside the target. It
// gets its final permissions only on commit. Dropped without commit (or when commit fails),
// the new file is removed. The replaced file is a new file: other hard links to the old one
// keep the old contents.
class ReplaceFile {
 public:
  ReplaceFile() = default;
  ~ReplaceFile();
  ReplaceFile(ReplaceFile&& other) noexcept;
  ReplaceFile& operator=(ReplaceFile&& other) noexcept;
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  // When commit flushes the new file (and then the directory) to the disk. Always: a move
  // deletes its source next. WhenReplacing: only when a file of the target's name is there
  // to be replaced, so that a crash never trades a whole old file for a partial new one; a
  // file under a new name needs no flush for that.
  enum class Flush { Always, WhenReplacing };

  bool active() const { return !targetPath_.empty(); }
  DosFile& file() { return file_; }
  // The named file being written, for a clean-up on a signal; empty when it is unnamed.
  const std::string& temporaryPath() const { return tempPath_; }
  // Flushes to the disk (as flush says), sets the final permissions, and puts the new file
  // in place of the target in one step.
  DosError commit(Flush flush = Flush::Always);
  void abandon();

 private:
  friend class Dos;
  DosError putInPlace(bool replacing);
  DosFile file_;
  std::string tempPath_, targetPath_;
  // The final permissions: the mode bits; with setOwner, the owner and group to give it
  // first, where the process may (when it may not, the set-user-ID and set-group-ID bits go).
  std::uint32_t mode_ = 0600;
  bool setOwner_ = false;
  std::uint32_t owner_ = 0, group_ = 0;
};

// Whose permissions the new file of Dos::beginReplace takes when it replaces no file (a
// replaced file keeps the old one's mode, owner and group, where the process may set them).
enum class NewFileMode {
  Default,  // 0666 less the umask, as a created file
  Copy,     // the source's permission bits less the umask, as cp gives a new file
  Move,     // the source's mode, owner and group where the process may set them, as mv
};

// A DOS path resolved to a Linux path.
struct [[nodiscard]] ResolvedPath {
  DosError error;  // 0 found; 2 the last component is missing; 3 the path is not found
  char drive = 0;
  std::vector<std::string> components;  // real names below the drive root; a missing last
                                        // component as typed
  std::string hostPath;                 // the Linux path (also for a missing last component)
  bool hasName = false;   // the path ends in a name (not in "\", ".", ".." or a bare drive)
  std::string typedName;  // that name as typed, trailing dot dropped
  // "X:\A\B" with the real names.
  std::string dosPath() const;
};

class Dos {
 public:
  // The drives, and the canonical Linux working directory that picks the start drive and
  // its current directory (the other drives start at their roots). Every call to the file
  // system goes through calls, which must outlive the Dos (tests put a fault layer there).
  Dos(DriveMap drives, const std::string& workingDirectory,
      FileSystemCalls& calls = posixFileSystemCalls());
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The DOS settings (PCHOST_DRIVES, PCHOST_DOS_VERSION) and the process's working
  // directory. Programs make their Dos with this in main.
  static std::unique_ptr<Dos> fromEnvironment();
  // The most recently constructed Dos still alive. Throws std::logic_error when there is
  // none: nothing falls back to the real environment (see host/core/current.h).
  static Dos& current() { return CurrentRegistration<Dos>::current(); }
  static Dos* currentOrNull() { return CurrentRegistration<Dos>::currentOrNull(); }

  // Function 30h, get DOS version: 6.22 unless set (fromEnvironment takes the setting).
  DosVersion version() const { return version_; }
  void setVersion(DosVersion version) { version_ = version; }

  const DriveMap& drives() const { return drives_; }
  // Whether the working directory given at construction was there: when it was not (the
  // directory was deleted under the shell), the current drive is the first one, at its
  // root, and a program should not take that for where it was started.
  bool foundWorkingDirectory() const { return foundWorkingDirectory_; }
  // The calls this Dos reaches the file system through, for host services of their own
  // that must meet the same (test) layer.
  FileSystemCalls& fileSystemCalls() const { return calls_; }

  // ---- Drives and directories.
  char currentDrive() const { return current_; }
  bool driveExists(char letter) const { return drives_.has(letter); }
  // 0, or kInvalidDrive (the current drive stays).
  DosError selectDrive(char letter);
  // The drive's current directory with a leading backslash: "\" or "\DATA\LETTERS" (real
  // names). letter 0 is the current drive. Empty for a drive that is not mapped.
  std::string currentDirectory(char letter = 0) const;
  // Changes the current directory of the path's drive (not the current drive); "" or "X:"
  // change nothing. 0 or kPathNotFound.
  DosError changeDirectory(const std::string& path);
  ResolvedPath resolve(const std::string& path) const;

  // ---- Find first/next. The directory is read once, at findFirst: the matching entries in
  // byte order of their names, with "." and ".." first in a directory below the root (as
  // plain directories, attribute 10h, so the directory mask alone finds them). An
  // entry is found when its hidden, system and directory bits are all in the attribute
  // mask; a mask with the volume bit finds nothing (there are no labels). findFirst: 0, 3
  // (the directory is not found) or 18 (nothing matches); findNext: 0 or 18.
  DosError findFirst(const std::string& pattern, std::uint16_t attributes, FindRecord& record);
  DosError findNext(FindRecord& record);

  // ---- Files.
  enum class OpenMode { Read, Write, ReadWrite };
  // An existing regular file; writing a read-only file is refused (5). open and create of a
  // name PRN or LPT1 (either case, a trailing ":" allowed, in any directory) give a printer
  // handle instead.
  DosError open(const std::string& path, OpenMode mode, DosFile& out);
  // Creates or truncates for reading and writing; 5 on a read-only file or a directory.
  DosError create(const std::string& path, DosFile& out);
  // Creates a file that must not exist yet (80 when it does).
  DosError createNew(const std::string& path, DosFile& out);
  // Renames a file or directory, never replacing an existing name: 5 when the target
  // exists, 2 or 3 when the source or a directory is missing, 17 across drives. A change of
  // case only ("a.txt" to "A.TXT") is allowed.
  DosError rename(const std::string& from, const std::string& to);
  // Renames a regular file over an existing one in one step (rename(2)), so that a failure
  // leaves the old target as it was: 5 when the source or the target is not a regular file
  // or the target is read-only, 2 or 3 when the source or a directory is missing, 17
  // across drives. Only for a replace the user agreed to; rename is for everything else.
  DosError renameReplacing(const std::string& from, const std::string& to);
  // Deletes a regular file; 5 for a read-only file, a directory or anything else.
  DosError remove(const std::string& path);
  DosError getFileTime(const std::string& path, FileTime& out);
  DosError setFileTime(const std::string& path, const FileTime& time);
  // letter 0 is the current drive. 0 or kInvalidDrive, or the device's error.
  DosError freeSpace(char letter, DiskSpace& out);
  // Device and inode: two paths name the same file exactly when these are equal.
  DosError identity(const std::string& path, FileIdentity& out);
  // Begins writing a new version of path (which may exist; 5 when it is read-only or not a
  // regular file). A replaced file's mode, owner and group pass to the new file; a new
  // name takes its permissions as mode says, from source (required for Copy and Move).
  DosError beginReplace(const std::string& path, ReplaceFile& out, const DosFile* source = nullptr,
                        NewFileMode mode = NewFileMode::Default);
  // The names in the pattern's directory that match it and the attribute mask as a find
  // would, but that no DOS path can carry (a "\", a control byte or a line end in them), so
  // that finds pass over them: a caller can say they were left out. 0 or 3.
  DosError findUnnamable(const std::string& pattern, std::uint16_t attributes,
                         std::vector<std::string>& out);

  // ---- The critical-error hook.
  // Installs the handler called for device failures; returns the previous one. Without a
  // handler the call fails at once.
  CriticalHandler setCriticalHandler(CriticalHandler handler);
  const CriticalHandler& criticalHandler() const { return critical_; }

  // ---- The printer (dos_printer.cpp). A Dos starts with a printer that is off;
  // fromEnvironment gives it the one PCHOST_PRINTER names. A write the printer fails is a
  // critical error of the character device PRN: code 9 and DOS error 28 for paper out, 2 and
  // 21 for a printer not responding, 0Ah and 29 for a write fault; Retry writes again.
  Printer& printer() { return *printer_; }
  // Handles opened before keep the printer they were opened on.
  void setPrinter(std::unique_ptr<Printer> printer);
  // Function 5, printer output: one byte to the printer.
  DosError printerOutput(std::uint8_t byte);
  // Handle 4, the standard printer, open for the Dos's lifetime.
  DosFile& standardPrinter() { return standardPrinter_; }

 private:
  friend class DosFile;
  friend class ReplaceFile;

  // Runs call (returning 0 or errno) under the critical-error handler: a device failure on
  // drive is offered to it, and Retry calls again. 0 or the errno of the failure that stands.
  int attempt(char drive, bool writing, const std::function<int()>& call);
  std::string hostDirectory(char drive, const std::vector<std::string>& components) const;
  DosError createResolved(const ResolvedPath& r, bool exclusive, DosFile& out);
  // The open descriptor becomes out's, which closes it (out must be closed already).
  void adopt(DosFile& out, int fd, char drive, const std::string& path);
  int renameNoReplace(const std::string& from, const std::string& to, char drive);
  static bool namesPrinter(const std::string& path);
  DosError openPrinter(DosFile& out);
  // Writes to the printer under the critical-error handler.
  IoResult writeToPrinter(Printer& printer, const void* data, std::size_t count);
  // Both paths of a rename, with its errors for missing paths and two drives.
  DosError resolveRename(const std::string& from, const std::string& to, ResolvedPath& a,
                         ResolvedPath& b) const;

  DriveMap drives_;
  char current_ = 0;
  std::array<std::vector<std::string>, 26> currentDirs_;
  FileSystemCalls& calls_;
  CriticalHandler critical_;
  DosVersion version_;
  std::shared_ptr<Printer> printer_;
  DosFile standardPrinter_;  // after printer_: it goes first
  bool foundWorkingDirectory_ = false;
  CurrentRegistration<Dos> registration_{*this};
};

// Opens /dev/null on each of the standard handles 0, 1 and 2 that is closed, before anything
// else is opened: otherwise the next file opened would become that handle, and a program
// would read its answers from it or write its messages into it. Call it first in main.
void openMissingStandardHandles();

}  // namespace host
