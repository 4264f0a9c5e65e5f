#pragma once
// The lines of a sequential text file as LINE INPUT # reads them: a line ends at CR LF, at a
// lone CR or at a lone LF (files written on Linux), and the last line needs no line end. The
// bytes come from a source in pieces, so a file of any size is read in bounded memory; a
// line longer than kMaxLine bytes is refused (BASIC's strings hold no more), so a damaged
// or hostile file cannot make a line grow without end. Free of the host, for its fuzz target.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace host::basic {

class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 32767;
  // Fills up to `count` bytes into `buffer` and returns how many; 0 at the end of the file.
  // A failure is the source's to throw.
  using Source = std::function<std::size_t(char* buffer, std::size_t count)>;

  explicit LineReader(Source source) : source_(std::move(source)) {}

  enum class Result { kLine, kEnd, kTooLong };
  // The next line, without its line end, into `line`. kEnd when no byte is left (line is
  // then empty); kTooLong when the line passes kMaxLine: `line`
  // holds its first kMaxLine bytes and the next read goes on from there.
  [[nodiscard]] Result next(std::string& line);
  // Whether no byte is left to read (EOF).
  [[nodiscard]] bool atEnd();

 private:
  // The next byte, or -1 at the end; peek leaves it in place.
  int peek();
  int take();

  Source source_;
  std::vector<char> buffer_ = std::vector<char>(512);
  std::size_t position_ = 0, filled_ = 0;
  bool ended_ = false;
};

}  // namespace host::basic
