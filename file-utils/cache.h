// The directory cache of klon and trax1: ZKD3.FIL, a text file per drive that lists every
// directory below the drive's root, so that a directory is found by the first letters of
// its name without walking the disk. Both programs read what the other wrote, so the file
// format, where the file lives and every routine that reads or writes it are here.
//
// Format: two lines per directory, its name as a find lists it (the Linux name, case kept)
// and its full path without drive ("\DATA\LETTERS"); CR LF written, CR LF or LF read; no
// header. A rescan writes the directories depth first, each level in byte order of the
// names; later additions are appended, so the file is not sorted, but a path is never
// appended when it is listed already.
//
// Where: "ZKD3.FIL" in the drive's root (found whatever its case). When the root is not
// writable, the file lives in the user's cache directory instead
// ($XDG_CACHE_HOME or ~/.cache, below "pchost/zkd3"), under a name made from the drive's
// Linux directory.
//
// One run state for the whole program (directoryCache()), set up by the program at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/dos/dos_error.h"
#include "host/dos/dos_names.h"

namespace fileutils {

inline constexpr std::size_t kCacheBufferSize = 32767;  // the read buffer of the run
inline constexpr std::size_t kCacheBlockSize = 32000;   // of it, what an open file reads by

struct CacheLocation {
  bool inRoot = true;  // in the drive's root, opened through DOS
  // "X:\ZKD3.FIL", or the Linux path of the file in the user's cache directory. This is
  // also the name that the messages give.
  std::string path;
};

// The cache file of a drive: in its root when the root is writable (or the drive is not
// mapped, so that opening fails the DOS way), else in the user's cache directory.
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
  // The next record; false at the end of the file. A name line without its path line at
  // the very end is no record.
  [[nodiscard]] bool readRecord(std::string& name, std::string& path);
  // Whether any record of the whole file (and what was appended) has this path line; the
  // reading position stays.
  [[nodiscard]] bool lists(std::string_view path);
  // Appends a record without looking at what is listed; written out by flush (or when
  // enough has gathered). 0 or the DOS error of an earlier write.
  host::DosError append(std::string_view name, std::string_view path);
  host::DosError flush();
  // The packed DOS date and time of the file's last change. 0 or a DOS error.
  host::DosError stamp(host::DosStamp& out) const;
  // Flushes and closes; with touch the file's time becomes now even when nothing was
  // written. 0 or the first DOS error of the file's writes, flush and close.
  host::DosError close(bool touch = false);

  struct Backend;  // how the file is reached: DOS in a drive's root, else the C library

 private:
  friend int openCacheFile(char drive, CacheFile& file);
  friend host::DosError createCacheFile(char drive, CacheFile& file);
  void start(std::unique_ptr<Backend> backend);
  bool readLine(std::string& line);
  bool refill();

  std::unique_ptr<Backend> backend_;
  std::shared_ptr<char[]> buffer_;  // the run's read buffer when it was held at opening
  std::size_t bufferSize_ = 0;
  std::size_t bufferStart_ = 0, bufferEnd_ = 0;
  std::uint64_t readPosition_ = 0;  // file offset of the next refill
  std::string pending_;             // appended, not yet written
  bool lineEndChecked_ = false;     // whether the file's last line was looked at
  std::optional<std::unordered_set<std::string>> paths_;
  host::DosError error_;
};

// 0 when the drive's cache file exists and is open for reading and writing, else -1.
[[nodiscard]] int openCacheFile(char drive, CacheFile& file);
// Creates the drive's cache file, emptying an old one. 0 or the DOS error.
host::DosError createCacheFile(char drive, CacheFile& file);
// Deletes the drive's cache file. 0 or the DOS error.
host::DosError removeCacheFile(char drive);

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
  std::uint8_t attempts = 0;           // rescans asked for since the last reset
  std::uint8_t completed = 0;          // rescans finished since the last reset
  std::shared_ptr<char[]> readBuffer;  // held while set
  CacheFile file;                      // the search's open cache file

  bool bufferHeld() const { return readBuffer != nullptr; }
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
// were asked for since the last reset. When the file cannot be created it writes the
// message and ends the run with exit code 3 through quit. 0 (3 only when quit returned).
[[nodiscard]] int rebuildDirectoryCache(std::string_view driveText);

// The start-up update: the current directory's subdirectories made since the current
// drive's cache file was last closed are appended to it; the file's time becomes now.
void updateCacheAtStartUp();

// Makes sure the start directory has a record in the start drive's cache file, reading the
// whole file for it.
void ensureCurrentDirInCache();

}  // namespace fileutils
