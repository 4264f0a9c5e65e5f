/*
 * Turns a byte source into lines, and the lines into the question count and the records. One
 * LineReader carries the position, so the count has to be read first and the records after it, in
 * file order.
 */
#include "quiz/question_file.h"

#include <cstdlib>

namespace ponderoo {

int LineReader::next() {
  // Once ended_ is set the source is not asked again, so bytes after a Ctrl-Z stay unread.
  while (!ended_) {
    const int b = source_.next();
    if (b < 0 || b == 0x1A) {
      ended_ = true;
      break;
    }
    if (b != '\r') return b;
  }
  return -1;
}

bool LineReader::readLine(std::size_t keep, std::string& out) {
  out.clear();
  bool any = false;
  for (int b = next(); b >= 0; b = next()) {
    if (b == '\n') return true;
    // Set for characters past keep too, since they still make a line.
    any = true;
    if (out.size() < keep) out.push_back(static_cast<char>(b));
  }
  return any;
}

QuestionCount readQuestionCount(LineReader& lines) {
  std::string field;
  QuestionCount result;
  if (!lines.readLine(3, field)) return result;
  const long n = std::strtol(field.c_str(), nullptr, 10);
  result.given = static_cast<int>(n);
  if (n <= 0) return result;
  result.count = n > kMostQuestions ? kMostQuestions : static_cast<int>(n);
  result.status = n > kMostQuestions ? QuestionCount::Status::TooMany : QuestionCount::Status::Ok;
  return result;
}

bool readQuestionRecord(LineReader& lines, QuestionRecord& out, std::size_t questionKeep,
                        std::size_t answerKeep) {
  if (!lines.readLine(questionKeep, out.question)) return false;
  for (std::string& answer : out.answers)
    if (!lines.readLine(answerKeep, answer)) return false;
  return true;
}

}  // namespace ponderoo
