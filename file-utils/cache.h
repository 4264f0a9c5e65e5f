// The directory cache of klon and trax1: ZKD3.FIL, a text file per drive that lists every
// directory below the drive's root, so that a directory is found by the first letters of
// its name without walking the disk. Both programs read what the other wrote, so the file
// format, where the file lives and every routine that reads or writes it are here.
//
// Format: two lines per directory, its name as a find lists it (the Linux name, case kept)
// and its full path without drive ("\DATA\LETTERS"); CR LF written, CR LF or LF read; no
// header. A rescan writes the directories depth first, each level in byte order of the
// names; later additions are appended, so the file is not sorted, but a path is never
// appended when it is listed already. A record whose path line does not begin with "\" or
// does not end in its name line, or a name line without its path line, means the file is
// out of step (damaged): it is read no further and the search rescans the drive.
//
// Where: "ZKD3.FIL" in the drive's root (found whatever its case). When the root is not
// writable, is "/", or holds a link or anything but a regular file under that name, the
// file lives in the user's cache directory instead ($XDG_CACHE_HOME or ~/.cache, below
// "pchost/zkd3"), under a name made from the drive's Linux directory; so it does when a
// rescan could not write it in the root. A link is never written through.
//
// Several runs may use the file at once: appends are whole or not made at all, under an
// advisory lock, and a rescan writes a new file that replaces the old one whole
// (host/dos/shared_file.h).
//
// One run state for the whole program (directoryCache()), set up by the program at start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "file-utils/cache_records.h"
#include "host/dos/dos_error.h"
#include "host/dos/dos_names.h"
#include "host/dos/shared_file.h"

namespace fileutils {

inline constexpr std::size_t kCacheBufferSize = 32767;  // the read buffer of the run
inline constexpr std::size_t kCacheBlockSize = 32000;   // of it, what an open file reads by

struct CacheLocation {
  bool inRoot = true;  // in the drive's root
  // "X:\ZKD3.FIL", or the Linux path of the file in the user's cache directory. This is
  // also the name that the messages give.
  std::string path;
  std::string hostPath;  // the Linux path; empty for a drive that is not mapped
};

// Where the cache file of a drive is written (see above): in its root, or in the user's
// cache directory. A drive whose root is usable but holds no file there is read from the
// user's cache directory when a file is there.
CacheLocation cacheLocation(char drive);

// An open cache file: records read in file order, records appended at the end.
class CacheFile {
 public:
  CacheFile();
  ~CacheFile();
  CacheFile(CacheFile&& other) noexcept;
  CacheFile& operator=(CacheFile&& other) noexcept;
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;

  [[nodiscard]] bool isOpen() const;
  // The next record; false at the end of the file, and at a record that is out of step
  // (see above), after which outOfStep() is true and nothing more is read.
  [[nodiscard]] bool readRecord(std::string& name, std::string& path);
  [[nodiscard]] bool outOfStep() const { return records_.outOfStep(); }
  // Whether any record of the whole file (and what was appended) has this path line; the
  // reading position stays.
  [[nodiscard]] bool lists(std::string_view path);
  // Appends a record without looking at what is listed; written out by flush (or when
  // enough has gathered), whole or not at all; dropped when a rescan has replaced the
  // file meanwhile. 0 or the DOS error of an earlier write.
  host::DosError append(std::string_view name, std::string_view path);
  host::DosError flush();
  // The packed DOS date and time of the file's last change. 0 or a DOS error.
  host::DosError stamp(host::DosStamp& out) const;
  // Flushes and closes; with touch the file's time becomes now even when nothing was
  // written. 0 or the first DOS error of the file's writes, flush and close.
  host::DosError close(bool touch = false);

  friend int openCacheFile(char drive, CacheFile& file);

 private:
  void start(host::SharedFile file);

  host::SharedFile file_;
  std::shared_ptr<char[]> buffer_;  // the run's read buffer when it was held at opening
  std::size_t bufferSize_ = 0;
  CacheRecordReader records_;
  std::uint64_t readPosition_ = 0;  // file offset of the next refill
  std::string pending_;             // appended, not yet written
  bool lineEndChecked_ = false;     // whether the file's last line was looked at
  std::optional<std::unordered_set<std::string>> paths_;
  host::DosError error_;
};

// 0 when the drive's cache file exists and is open for reading and writing, else -1.
[[nodiscard]] int openCacheFile(char drive, CacheFile& file);
// Writes the drive's cache file anew with content, whole: where cacheLocation says, and
// when that is the root and fails, in the user's cache directory (where the rest of the
// run then finds it). False when neither could be written.
[[nodiscard]] bool writeCacheFile(char drive, std::string_view content);
// Deletes the drive's cache file (in the root and in the user's cache directory). 0 or the
// DOS error.
host::DosError removeCacheFile(char drive);

// The rescan counters of one drive.
struct RescanCounters {
  std::uint8_t attempts = 0;   // rescans asked for since the last reset
  std::uint8_t completed = 0;  // rescans finished since the last reset
};

struct DirectoryCacheState {
  // Set by the program at start-up.
  char startDrive = 0;
  std::string startDirectory = "\\";   // plain form: "\" or "\DATA\LETTERS"
  std::uint8_t announceColour = 0x0E;  // "Bernoulli search ..." (klon: path, trax1: usage)
  std::uint8_t failureColour = 0xCF;   // the creation failure (klon: error, trax1: alert)
  // The program's quitProgram; it must not return.
  std::function<void(int)> quit;
  // Whether a drive's root (its Linux directory) takes new files; empty: ask the system.
  std::function<bool(const std::string&)> rootWritable;

  // The run.
  bool listed = false;                 // the start directory is known to be in its drive's cache
  // Per drive, so that the first search of every drive may rescan it.
  std::array<RescanCounters, 27> rescanCounters{};
  std::array<bool, 26> inUserCache{};  // a rescan of the drive fell back to the user's cache
  std::shared_ptr<char[]> readBuffer;  // held while set
  CacheFile file;                      // the search's open cache file

  bool bufferHeld() const { return readBuffer != nullptr; }
  // The counters of a drive ("A" to "Z", either case; anything else shares one set).
  RescanCounters& rescans(char drive) { return rescanCounters[rescanIndex(drive)]; }
  const RescanCounters& rescans(char drive) const { return rescanCounters[rescanIndex(drive)]; }
  static std::size_t rescanIndex(char drive);
  // Both counters of every drive back to 0.
  void resetRescans() { rescanCounters.fill(RescanCounters{}); }
};

DirectoryCacheState& directoryCache();
// Back to the state at program start (for tests that run several programs in one process).
void resetDirectoryCache();

// The read buffer, allocated once after the command line; a failure only means there is
// none. Files opened while it is held read through it.
void allocateCacheBuffer();
void freeCacheBuffer();

// Appends the record unless the file lists the path already, and writes it out; sets the
// listed flag. 0 or a DOS error.
host::DosError appendCacheRecord(CacheFile& file, std::string_view name, std::string_view path);
// The record of the start directory: its last component and the directory itself (none
// for the root, which is never listed); sets the listed flag.
host::DosError appendCurrentDirRecord(CacheFile& file);

// The full rescan of a drive ("X:", or "" for the current drive): rewrites its cache file
// from a walk of the whole drive, which ends with its root as the drive's current directory
// (the start directory again on the start drive). Does nothing once more than two rescans
// of the drive were asked for since the last reset. When the file can be written neither
// in the root nor in the user's cache directory it writes the message and ends the run
// with exit code 3 through quit. 0 (3 only when quit returned).
[[nodiscard]] int rebuildDirectoryCache(std::string_view driveText);

// The start-up update: the current directory's subdirectories made since the current
// drive's cache file was last closed are appended to it; the file's time becomes now.
void updateCacheAtStartUp();

// Makes sure the start directory has a record in the start drive's cache file, reading the
// whole file for it.
void ensureCurrentDirInCache();

}  // namespace fileutils
