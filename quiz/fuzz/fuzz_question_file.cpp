// libFuzzer target for ponderoo's question-file reader: any bytes, read as the quiz reads
// them (the count line, then records until the count or the end), never past the data,
// never a hang, and every kept line within its length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "quiz/question_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ponderoo::MemoryBytes bytes(std::span(data, size));
  ponderoo::LineReader lines(bytes);
  const ponderoo::QuestionCount count = ponderoo::readQuestionCount(lines);
  if (count.count < 0 || count.count > ponderoo::kMostQuestions) __builtin_trap();
  if ((count.status == ponderoo::QuestionCount::Status::None) != (count.count == 0))
    __builtin_trap();
  ponderoo::QuestionRecord record;
  for (int i = 0; i < count.count && ponderoo::readQuestionRecord(lines, record); ++i) {
    if (record.question.size() > ponderoo::kQuestionKeep) __builtin_trap();
    for (const auto& a : record.answers)
      if (a.size() > ponderoo::kAnswerKeep) __builtin_trap();
  }
  return 0;
}
