/*
 * Keeps the open files in a map by number and raises each DOS error as the BASIC error chosen for
 * it. An entry goes into the map only once its DOS file has opened, so a failed open leaves the
 * number free. Input comes through a LineReader that pulls bytes from the DOS file; output gathers
 * in a replacement that close commits.
 */
#include "host/basic/files.h"

#include <optional>

#include "host/basic/error.h"
#include "host/basic/text_lines.h"

namespace host::basic {

namespace de = host::dos_error;

namespace {

// The error BASIC gave for what DOS answered.
ErrorCode errorFor(DosError error) {
  if (error == de::kFileNotFound) return ErrorCode::kFileNotFound;
  if (error == de::kPathNotFound) return ErrorCode::kPathNotFound;
  if (error == de::kAccessDenied) return ErrorCode::kPathFileAccessError;
  if (error == de::kDeniedByHost || error == de::kWriteProtected)
    return ErrorCode::kPermissionDenied;
  if (error == de::kDiskFull) return ErrorCode::kDiskFull;
  if (error == de::kNotReady) return ErrorCode::kDiskNotReady;
  // Every code not picked out above ends here, so a DOS failure always has a BASIC error.
  return ErrorCode::kDeviceIoError;
}

}  // namespace

struct SequentialFiles::File {
  Mode mode = Mode::kInput;
  DosFile input;
  // Declared after input so that it is destroyed first: its callback holds a pointer to input.
  std::unique_ptr<LineReader> lines;
  ReplaceFile output;
  bool writeFailed = false;
};

SequentialFiles::SequentialFiles() = default;
SequentialFiles::~SequentialFiles() = default;

SequentialFiles::File& SequentialFiles::find(int number) {
  const auto it = files_.find(number);
  if (it == files_.end()) raise(ErrorCode::kBadFileNumber);
  return *it->second;
}

void SequentialFiles::open(std::string_view name, Mode mode, int number) {
  if (number < 1 || number > 255) raise(ErrorCode::kBadFileNumber);
  if (isOpen(number)) raise(ErrorCode::kFileAlreadyOpen);
  if (name.empty()) raise(ErrorCode::kBadFileName);
  Dos& dos = Dos::current();
  auto file = std::make_unique<File>();
  file->mode = mode;
  if (mode == Mode::kInput) {
    if (DosError e = dos.open(std::string(name), Dos::OpenMode::Read, file->input))
      raise(errorFor(e));
    // The pointer stays good after the move into the map, since the File itself stays put on the
    // heap.
    DosFile* input = &file->input;
    file->lines = std::make_unique<LineReader>([input](char* buffer, std::size_t count) {
      const IoResult r = input->read(buffer, count);
      if (r.error) raise(errorFor(r.error));
      return r.bytes;
    });
  } else if (DosError e = dos.beginReplace(std::string(name), file->output)) {
    raise(errorFor(e));
  }
  files_.emplace(number, std::move(file));
}

void SequentialFiles::close(int number) {
  const auto it = files_.find(number);
  if (it == files_.end()) return;
  // The entry leaves the map before commit can raise, so the number is free again even when
  // closing fails.
  const std::unique_ptr<File> file = std::move(it->second);
  files_.erase(it);
  if (file->mode == Mode::kInput) {
    (void)file->input.close();  // nothing was written, so nothing can be lost
    return;
  }
  if (file->writeFailed) return;  // the ReplaceFile goes without replacing anything
  if (DosError e = file->output.commit(ReplaceFile::Flush::WhenReplacing)) raise(errorFor(e));
}

void SequentialFiles::closeAll() {
  std::optional<BasicError> first;
  // This ends even when closes fail, because close drops the entry before it raises.
  while (!files_.empty()) {
    try {
      close(files_.begin()->first);
    } catch (const BasicError& error) {
      if (!first) first = error;
    }
  }
  if (first) throw *first;
}

std::string SequentialFiles::lineInput(int number) {
  File& file = find(number);
  if (file.mode != Mode::kInput) raise(ErrorCode::kBadFileMode);
  std::string line;
  switch (file.lines->next(line)) {
    case LineReader::Result::kLine: return line;
    case LineReader::Result::kEnd: raise(ErrorCode::kInputPastEnd);
    case LineReader::Result::kTooLong: raise(ErrorCode::kLineBufferOverflow);
  }
  return line;
}

bool SequentialFiles::eof(int number) {
  File& file = find(number);
  if (file.mode != Mode::kInput) raise(ErrorCode::kBadFileMode);
  return file.lines->atEnd();
}

void SequentialFiles::print(int number, std::string_view text) {
  File& file = find(number);
  if (file.mode != Mode::kOutput) raise(ErrorCode::kBadFileMode);
  // Checked after number and mode, so empty text to a bad number still raises.
  if (text.empty()) return;
  const IoResult r = file.output.file().write(text.data(), text.size());
  if (r.error) {
    // Set before raising and never cleared: a later write that succeeds must not let close commit
    // a file with a gap.
    file.writeFailed = true;
    raise(errorFor(r.error));
  }
}

void SequentialFiles::printLine(int number, std::string_view text) {
  print(number, std::string(text) + "\r\n");
}

}  // namespace host::basic
