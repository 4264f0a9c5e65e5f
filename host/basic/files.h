#pragma once
// Sequential text files (OPEN ... FOR INPUT / FOR OUTPUT AS #n, LINE INPUT #, PRINT #,
// EOF, CLOSE) over the host's DOS file services, so tests reach every failure through the
// DOS layer's fault injection. Names are DOS paths, looked up as the DOS layer does (the
// current directory of the current drive). Failures raise BasicError (error.h).
//
// A file opened for output is written as a new version of the file and takes the old one's
// place only when it is closed after every write went through: a save that fails half-way
// (a full disk, a write error) leaves the old file whole, where BASIC left half a file.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/dos/dos.h"

namespace host::basic {

class LineReader;

class SequentialFiles {
 public:
  enum class Mode { kInput, kOutput };

  SequentialFiles();
  ~SequentialFiles();  // closes what is still open; an output file not closed is dropped
  SequentialFiles(const SequentialFiles&) = delete;
  SequentialFiles& operator=(const SequentialFiles&) = delete;

  // OPEN name FOR mode AS #number, number 1..255 (else kBadFileNumber), not open yet (else
  // kFileAlreadyOpen). Input: kFileNotFound, kPathNotFound, kPathFileAccessError (a
  // directory), kPermissionDenied, kDeviceIoError. Output: the same but kFileNotFound, and
  // kDiskFull. An empty name is kBadFileName. Uses the current Dos (host/dos).
  void open(std::string_view name, Mode mode, int number);
  // CLOSE #number: nothing when it is not open. An output file replaces the old one now;
  // kDiskFull or kDeviceIoError when that fails (the old file stays). An output file a
  // write failed on is dropped without a word: the failure was raised at the write.
  void close(int number);
  // CLOSE: every file, also after a failure; the first failure is raised after all are shut.
  void closeAll();
  bool isOpen(int number) const { return files_.count(number) != 0; }

  // LINE INPUT #number: the next line without its line end (CR LF, CR or LF).
  // kInputPastEnd after the last line, kLineBufferOverflow for a line of more than
  // 32767 bytes, kDeviceIoError when reading fails, kBadFileMode on an output file,
  // kBadFileNumber when not open.
  std::string lineInput(int number);
  // EOF(number): no byte is left to read. kBadFileMode on an output file.
  [[nodiscard]] bool eof(int number);
  // PRINT #number, text; (no line end) and PRINT #number, text (with CR LF). kDiskFull or
  // kDeviceIoError when the write fails; kBadFileMode on an input file.
  void print(int number, std::string_view text);
  void printLine(int number, std::string_view text);

 private:
  struct File;
  File& find(int number);

  std::map<int, std::unique_ptr<File>> files_;
};

}  // namespace host::basic
