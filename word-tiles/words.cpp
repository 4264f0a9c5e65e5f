/*
 * Tries every row and column stretch of the board against the dictionary and keeps matches, total,
 * selection and highlight in globals. Scoring refills the list through one pass per direction,
 * then adds up the entries. The selection functions only move an index, so computeHighlight must
 * run again after a move or a new list.
 */
#include "word-tiles/words.h"

#include "word-tiles/dictionary.h"

namespace crossmere {

std::array<FoundWord, kMaxFoundWords> gFoundWords{};
std::uint16_t gFoundCount = 0;
std::uint16_t gSelectedWord = 0;
std::uint16_t gTotalScore = 0;
std::array<std::uint8_t, kCellCount> gHighlight{};

namespace {

// The cell of the k-th letter of a word that starts at (column, row).
int cellOf(int column, int row, WordDirection direction, int k) {
  // On a board of side 5, the third letter (k = 2) of a down word from column 2, row 1 is in cell
  // (1 + 2) * 5 + 2 = 17.
  return direction == WordDirection::Across ? row * kBoardSide + column + k
                                            : (row + k) * kBoardSide + column;
}

// Looks up every word of one direction and records the matches.
void findInDirection(const Board& board, WordDirection direction, std::uint16_t& count) {
  for (int line = 0; line < kBoardSide; ++line) {
    for (int start = 0; start < kBoardSide; ++start) {
      // With side 5, start 2 leaves room for length 3 only, and starts 3 and 4 for none.
      for (int length = kShortestWord; length <= kLongestWord && start + length <= kBoardSide;
           ++length) {
        const int column = direction == WordDirection::Across ? start : line;
        const int row = direction == WordDirection::Across ? line : start;
        char word[kLongestWord + 1] = {};
        for (int k = 0; k < length; ++k)
          word[k] =
              static_cast<char>(board[static_cast<std::size_t>(cellOf(column, row, direction, k))]);
        if (!isDictionaryWord(word, static_cast<std::int16_t>(length))) continue;
        // The count carries on from the across pass into the down pass. Entries past the final
        // count keep older words, so readers must stop at gFoundCount.
        FoundWord& found = gFoundWords[count++];
        found = {};
        for (int k = 0; k <= length; ++k) found.word[k] = word[k];
        found.length = static_cast<std::uint8_t>(length);
        found.score = wordScore(length);
        found.column = static_cast<std::uint8_t>(column);
        found.row = static_cast<std::uint8_t>(row);
        found.direction = direction;
      }
    }
  }
}

}  // namespace

std::uint8_t wordScore(int length) {
  switch (length) {
    case 3: return 2;
    case 4: return 5;
    case 5: return 10;
    default: return 0;
  }
}

std::uint16_t findWords(const Board& board) {
  std::uint16_t count = 0;
  findInDirection(board, WordDirection::Across, count);
  findInDirection(board, WordDirection::Down, count);
  gFoundCount = count;
  return count;
}

void scoreFinishedGame(const Board& board) {
  gSelectedWord = 0;
  // Each call adds to the total again, so a second call for the same board would count its words
  // twice.
  const std::uint16_t count = findWords(board);
  for (std::uint16_t i = 0; i < count; ++i)
    gTotalScore = static_cast<std::uint16_t>(gTotalScore + gFoundWords[i].score);
}

bool selectPreviousWord() {
  if (gSelectedWord == 0) return false;
  --gSelectedWord;
  return true;
}

bool selectNextWord() {
  // With an empty list 0 + 1 >= 0 holds, so the index stays 0.
  if (gSelectedWord + 1 >= gFoundCount) return false;
  ++gSelectedWord;
  return true;
}

void computeHighlight() {
  gHighlight.fill(0);
  // Entry 0 may still hold an earlier game's word here.
  if (gFoundCount == 0) return;
  const FoundWord& w = gFoundWords[gSelectedWord];
  for (int k = 0; k < w.length; ++k)
    gHighlight[static_cast<std::size_t>(cellOf(w.column, w.row, w.direction, k))] = 1;
}

}  // namespace crossmere
