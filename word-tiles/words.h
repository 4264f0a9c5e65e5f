// The end of a crossmere game: every dictionary word of 3 to 5 letters that stands in a row
// (read left to right) or a column (read top to bottom) of the full board, its score, the
// player's stepping through the found words and the cells of the selected one. Nothing here
// draws; the game draws what these leave in the globals.
#pragma once

#include <array>
#include <cstdint>

#include "word-tiles/board.h"

namespace crossmere {

enum class WordDirection : std::uint8_t { Across = 0, Down = 1 };

struct FoundWord {
  char word[6] = {};        // the letters as read on the board and a NUL
  std::uint8_t length = 0;  // 3 to 5
  std::uint8_t score = 0;   // 2, 5 or 10
  std::uint8_t column = 0;  // of the first letter
  std::uint8_t row = 0;     // of the first letter
  WordDirection direction = WordDirection::Across;
};

// Every place a word can lie: 10 lines of three 3-letter, two 4-letter and one 5-letter
// places. The list therefore never overflows.
inline constexpr int kMaxFoundWords = 60;

// The found words of the last finished game and their count. A new game leaves them; the
// end of the next one replaces them.
extern std::array<FoundWord, kMaxFoundWords> gFoundWords;
extern std::uint16_t gFoundCount;
extern std::uint16_t gSelectedWord;  // index into gFoundWords, 0 after a game's end
// The sum of the found words' scores; the new game sets it to 0.
extern std::uint16_t gTotalScore;
// Non-zero for the cells of the selected word, in board order.
extern std::array<std::uint8_t, kCellCount> gHighlight;

// 2 for 3 letters, 5 for 4, 10 for 5; 0 for another length.
std::uint8_t wordScore(int length);

// Fills gFoundWords from a full board and returns the count: across words by row, start
// column and length, then down words by column, start row and length. Nested, overlapping
// and repeated words each count where they stand.
std::uint16_t findWords(const Board& board);

// The end-of-game scoring, once a game, after the 25th tile: the words found, their scores
// added to gTotalScore, the first word selected. The caller marks the game over, asks for a
// redraw and resets its count of placed tiles.
void scoreFinishedGame(const Board& board);

// The Up and Down keys over the found words: true when the selection moved (the caller then
// redraws); at the first (Up) or last (Down) word nothing moves.
[[nodiscard]] bool selectPreviousWord();
[[nodiscard]] bool selectNextWord();

// gHighlight for the selected word; all clear when no word was found.
void computeHighlight();

}  // namespace crossmere
