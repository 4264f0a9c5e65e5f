// The file copy of klon and trax1: one file copied in chunks with its date and time, the
// overwrite question, trax1's move to another drive, the names files get in the destination,
// and the byte counts of the result lines and totals.
//
// Safety rules every copy keeps:
// - Source and destination are compared as files (device and inode), never as strings, before
//   anything is asked, replaced or created: hard links, case variants and drives mapped onto
//   the same directory are all caught (kCopySameFile) and nothing is touched.
// - The new file is written unnamed (or, where the file system cannot, under a hidden name
//   only its owner can read) and put in place of the target in one step only when it is
//   complete, so a full disk, an interrupt or even a kill leaves the old destination whole
//   and no partial file. It gets its permissions then: a replaced file's mode, owner and
//   group where the process may set them; else, for a copy, the source's permission bits
//   less the umask (as cp), and for trax1's move, the source's mode, owner and group (as
//   mv). A replaced file is a new file: other hard links to the old one keep the old data. When it replaces an existing file, and always
//   before a move deletes its source, it is flushed to the disk before the rename, so that a
//   crash cannot cost the old data either; a copy to a new name is not flushed (as cp does
//   not). SIGINT, SIGTERM and SIGHUP during a copy remove the temporary file and end the
//   process with exit code 130.
// - The bytes move inside the kernel where the file systems allow it, else through the run's
//   buffer in kCopyChunkBytes reads and writes.
// - Every read, write and close is checked, sizes are 64-bit, and the copied length is compared
//   with the source's; a move deletes its source only after all of that succeeded.
//
// The routines write their own messages in the program's wording and colours and report by
// result code; ending the run is the caller's (copyFailureExitCode gives the code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file-utils/messages.h"

namespace fileutils {

// Bytes moved per read and per write where the copy cannot stay in the kernel.
inline constexpr std::size_t kCopyChunkBytes = 32767;

enum class CopyProgram { Klon, Trax1 };

// The attributes the copy writes in, filled by the program from its colour table.
struct CopyColours {
  std::uint8_t user = 0x07;        // the progress line (the user's colour)
  std::uint8_t error = 0xCF;       // disk full, a file that cannot be opened, created or read;
                                   // trax1 also: the answer's error mark, "Cannot move "
  std::uint8_t alert = 0x5F;       // klon: the answer's error mark, "Cannot copy "
  std::uint8_t duplicate = 0x2F;   // "Duplicate file " (klon: the menu colour)
  std::uint8_t name = 0x2F;        // trax1: the file name in that line; the path after
                                   // "Unable to delete old file "
  std::uint8_t question = 0x0E;    // "Overwrite ?(Y/N/A for all/C to cancel)"
  std::uint8_t path = 0x0E;        // the two paths of a result line
  std::uint8_t label = 0x0A;       // " COPIED TO " / " MOVED TO "
  std::uint8_t count = 0x0B;       // byte counts, "copied" / "moved"
  std::uint8_t files = 0x0E;       // the file count of the totals
  std::uint8_t totalLabel = 0x0B;  // the word "total"
  std::uint8_t warning = 0x4F;     // trax1: "Unable to delete old file "
};

// klon's and trax1's colours for the copy, from one table per program with a column for
// colour screens and one for the monochrome screen (video mode 7); the programs take them
// from here, and userColour is the progress line's.
CopyColours klonCopyColours(std::uint8_t userColour, bool monochrome);
CopyColours trax1CopyColours(std::uint8_t userColour, bool monochrome);

// What lives for the run.
struct CopyRun {
  CopyProgram program = CopyProgram::Klon;
  CopyColours colours;
  bool all = false;               // the question was answered A
  std::uint32_t filesCopied = 0;  // files copied (klon) or moved (trax1)
  std::uint64_t totalBytes = 0;
  std::vector<char> buffer;  // kCopyChunkBytes once allocated
  // trax1: the files this run put in place, as device and inode. A later file of the run
  // never replaces one of them without the question, whatever was answered before: its
  // source is gone, so the replace would lose it for good.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> placed;
};

// Remembers the file at path as put in place by this run; whether the file at path is one.
void notePlaced(CopyRun& run, const std::string& path);
[[nodiscard]] bool wasPlaced(const CopyRun& run, const std::string& path);

// One line for each file the pattern (a find pattern with drive and directory) matches that
// no DOS path can name (a "\", a control byte or a line end in its name), which finds pass
// over: BEL LF CR and "Cannot copy " (klon, alert colour) or "Cannot move " (trax1, error
// colour) and the name, its control bytes shown as "?". Such files are neither copied nor
// counted.
void reportUnnamable(const CopyRun& run, const std::string& pattern);

// 0, or -1 when the memory is not there. The buffer is zeroed.
[[nodiscard]] int allocateCopyBuffer(CopyRun& run);
void freeCopyBuffer(CopyRun& run);

// Results of copyOneFile, copyFileData and moveAcrossDrives.
enum CopyResult : int {
  kCopyDone = 0,
  kCopyCancel = 2,       // the question was answered C (or the input ended): totals, end
  kCopySkip = 3,         // N, or the existing destination cannot be replaced ("Cannot copy ")
  kCopySameFile = 10,    // both paths name one file; nothing was written, nothing asked
  kCopyOpenFailed = 11,  // the source could not be opened or read (or changed while it was
                         // copied), or the destination not created; one error line is
                         // written ("Unable to open file ", "Unable to read file " or
                         // "Unable to create file " and the path), the destination is as it was
  kCopyDiskFull = 12,    // a write, flush, close or the final rename failed; the disk-full
                         // line is written, the destination is as it was
};

// The code the run ends with after kCopyOpenFailed (klon 2, trax1 1) or kCopyDiskFull (-1);
// 0 for the other results.
[[nodiscard]] int copyFailureExitCode(CopyProgram program, int result);

// 1 when both paths name one existing file, else 0.
[[nodiscard]] int isSameFile(const std::string& first, const std::string& second);

// The name a found file gets in the destination, from the typed source name pattern, the
// found name (its real case) and the destination name pattern (both patterns upper case, as
// the command lines make them):
// - a plain destination name is taken as it is;
// - a wildcard source maps through mapWildName (*.TXT, LETTER.TXT, *.BAK gives LETTER.BAK);
//   when that gives nothing, the destination pattern without "*", "." and "?" followed by the
//   found name;
// - a plain source with a wildcard destination takes the DOS rule, each "?" the found name's
//   character in that place of the same part (name, or extension after the last dot) and
//   each "*" the rest of that part (LETTER.TXT to *.BAK gives LETTER.BAK, to X*.* XETTER.TXT).
// A name that comes out as the found name in upper case keeps the found name's case. The
// result never holds "*" or "?": empty when no such name can be made.
[[nodiscard]] std::string destinationNameFor(std::string_view sourcePattern,
                                             std::string_view foundName,
                                             std::string_view destinationPattern);

// The overwrite question, asked when the destination exists. With run.all set the answer is
// Yes at once, without a word, unless evenAfterAll (a file this run put there). A sets run.all and answers Yes; C (and the end of input) writes
// "*****aborted*****" and answers Cancel; other keys write "*****error*****" and ask again.
enum class OverwriteAnswer { Yes, No, Cancel };
[[nodiscard]] OverwriteAnswer askOverwrite(CopyRun& run, const std::string& foundName,
                                           const std::string& destinationDirectory,
                                           bool evenAfterAll = false);

// klon: copies source to destination, asking first when the destination exists (foundName
// and destinationDirectory "D:\DIR\" go into the question). Yes replaces the old file safely
// (there is no "copy again" round: the old file is never deleted first). kCopyDone,
// kCopyCancel, kCopySkip, kCopySameFile, kCopyOpenFailed or kCopyDiskFull. copiedBytes, when
// given, receives the length copied.
[[nodiscard]] int copyOneFile(CopyRun& run, const std::string& source,
                              const std::string& destination, const std::string& foundName,
                              const std::string& destinationDirectory,
                              std::uint64_t* copiedBytes = nullptr);

// trax1: the copy alone; an existing destination is replaced without a question (and the
// new file flushed first, as every replace is; a new name is not flushed, so a caller that
// deletes the source afterwards goes through moveAcrossDrives). trax1 asks first itself.
// kCopyDone, kCopySameFile, kCopyOpenFailed or kCopyDiskFull.
[[nodiscard]] int copyFileData(CopyRun& run, const std::string& source,
                               const std::string& destination,
                               std::uint64_t* copiedBytes = nullptr);

// trax1's move to another drive: the progress line, copyFileData's copy (here always flushed
// to the disk before it is put in place, and a new file given the source's mode, owner and
// group), the result line (counters and total updated), then the
// source deleted, only once the new file is complete, its length checked, flushed, closed and
// in place ("Unable to delete old file " when that fails, and the run goes on), and the
// chirp. kCopyDone, or copyFileData's failure with the source untouched.
[[nodiscard]] int moveAcrossDrives(CopyRun& run, const std::string& source,
                                   const std::string& destination);

// The count right-aligned to end before column 65, with thousands commas, then " bytes "; on
// the next line (same column) when it would pass column 78.
void printByteCount(const CopyRun& run, std::uint64_t count);

// LF CR, the file count with " file(s) copied" (klon) or " file(s) MOVED" (trax1), the byte
// total and "total", LF CR.
void printTotals(const CopyRun& run);

// "GETTING " + path padded with "*" to 80 columns, at column 0 in the user's colour (also the
// fill colour); the cursor goes back to column 0 so that the result line overwrites it.
void printProgressLine(const CopyRun& run, const std::string& sourcePath);

// The destination path of a result line: when it does not fit before column 80, the part that
// fits, LF CR and the rest.
void putSplitPath(const std::string& path);

}  // namespace fileutils
