/*
 * Splits a byte source into lines through a one-byte lookahead: peek refills the buffer when it is
 * used up, and the other methods build on it.
 */
#include "host/basic/text_lines.h"

namespace host::basic {

int LineReader::peek() {
  if (position_ == filled_) {
    if (ended_) return -1;
    position_ = 0;
    filled_ = source_(buffer_.data(), buffer_.size());
    if (filled_ > buffer_.size()) filled_ = buffer_.size();
    if (filled_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  // Unsigned, so that byte FFh reads as 255 and not as the end mark -1.
  return static_cast<unsigned char>(buffer_[position_]);
}

int LineReader::take() {
  const int c = peek();
  if (c >= 0) ++position_;
  return c;
}

bool LineReader::atEnd() { return peek() < 0; }

LineReader::Result LineReader::next(std::string& line) {
  line.clear();
  if (atEnd()) return Result::kEnd;
  for (;;) {
    const int c = peek();
    if (c < 0) return Result::kLine;
    if (c == '\n' || c == '\r') {
      take();
      // This peek may refill the buffer, so a CR LF split between two pieces still ends one line.
      if (c == '\r' && peek() == '\n') take();
      return Result::kLine;
    }
    // Tested after the line end, so a line of exactly kMaxLine bytes still passes.
    if (line.size() == kMaxLine) return Result::kTooLong;
    take();
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace host::basic
