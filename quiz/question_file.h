// The question file QUESTION.PDR: a DOS text file (carriage returns dropped, a Ctrl-Z ends
// the data) read one byte at a time. Line 1 gives the number of questions N (its first three
// characters count); then N records of six lines: the question, the correct answer and the
// four others. A question keeps its first 319 characters and an answer its first 37; the
// rest of a line is skipped.
//
// The file may be damaged: a count that is not 1 to 255 and a file that ends before its
// records are reported (QuestionCount, a false readQuestionRecord), never waited on. A last
// line without its line feed still counts as a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ponderoo {

inline constexpr std::size_t kQuestionKeep = 319;
inline constexpr std::size_t kAnswerKeep = 37;
inline constexpr int kMostQuestions = 255;

// Where the bytes come from: the next byte, or -1 at the end (or on a failed read).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int next() = 0;
};

class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int next() override { return at_ < bytes_.size() ? bytes_[at_++] : -1; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Lines of a text-mode file.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}
  // The next line's first `keep` characters (the rest of the line skipped) into `out`.
  // False, with `out` empty, when the data end before the line has a character or its line
  // feed.
  [[nodiscard]] bool readLine(std::size_t keep, std::string& out);

 private:
  int next();  // text mode: CR dropped, Ctrl-Z ends the data
  ByteSource& source_;
  bool ended_ = false;
};

struct QuestionCount {
  enum class Status {
    Ok,       // 1 to 255
    None,     // no line, or a count of 0 or less (also no number at all)
    TooMany,  // above 255: `count` is 255, `given` what the file said
  };
  Status status = Status::None;
  int count = 0;
  int given = 0;
};
// Line 1: at most three characters read as a decimal number.
QuestionCount readQuestionCount(LineReader& lines);

struct QuestionRecord {
  std::string question;                // at most 319 characters
  std::array<std::string, 5> answers;  // in file order, the correct one first; 37 at most
};
// The next record; false when the file ends before its six lines.
// Printing keeps more of each line: questionKeep and answerKeep characters.
[[nodiscard]] bool readQuestionRecord(LineReader& lines, QuestionRecord& out,
                                      std::size_t questionKeep = kQuestionKeep,
                                      std::size_t answerKeep = kAnswerKeep);

}  // namespace ponderoo
