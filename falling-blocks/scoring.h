// tumbleon's score rules and its hall of fame of ten places (place 1 the best), kept with the
// preferences in TUMBLEON.PRF (preferences.h). The score itself is gGame.score (state.h).
#pragma once

#include <array>
#include <string_view>

namespace tumbleon {

inline constexpr int kPlaces = 10;
inline constexpr int kNameLimit = 21;  // characters of a name
inline constexpr int kDefaultPlaceScore = 1000;

// S(1..5), read from the built-in table text.
extern std::array<int, 6> gSizeScores;
// Throws std::logic_error when the built-in text is not five integers (a build fault).
void readSizeScores();

// + S(n)·m after a normal piece of n squares is stored.
void addSizeScore(int squares);
// + m·(H − r) for logical row r removed after a normal piece.
void addRowScore(int row);
// + (S(k) + k)·m for k rows removed at once after a normal piece.
void addRemovalBonus(int rows);

// A name of at most 21 characters; no heap.
class PlayerName {
 public:
  PlayerName() = default;
  // The first 21 characters of text.
  explicit PlayerName(std::string_view text) { assign(text); }
  void assign(std::string_view text);
  [[nodiscard]] std::string_view view() const { return {chars_.data(), length_}; }
  [[nodiscard]] std::size_t size() const { return length_; }
  // False, and nothing changes, at 21 characters.
  [[nodiscard]] bool append(char c);
  // False on an empty name.
  [[nodiscard]] bool dropLast();
  friend bool operator==(const PlayerName& a, const PlayerName& b) { return a.view() == b.view(); }

 private:
  std::array<char, kNameLimit> chars_{};
  std::size_t length_ = 0;
};

struct Place {
  int score = kDefaultPlaceScore;
  PlayerName name{" "};
};

struct HallOfFame {
  std::array<Place, kPlaces + 1> places{};  // 1..10 (0 unused)
  int newPlace = 0;                         // the place just taken, shown in colour 14; 0 none
};
extern HallOfFame gHallOfFame;

// Every score 1000, every name " ".
void resetHallOfFame();
// Whether a score at a game over enters the hall of fame: strictly above the tenth place.
[[nodiscard]] bool entersHallOfFame(int score);
// Puts the score into its place with an empty name, the places below it moving down one and
// the tenth dropping out; the place it took (also gHallOfFame.newPlace), or 0 when it does
// not enter. Ties go below: a score equal to a place's goes under it. Places are taken as
// they stand, in order or not: the score goes just below the lowest place, counted from
// the tenth up, that is not lower than it, and never overwrites one above it.
int insertIntoHallOfFame(int score);

// The name editor's model: what a key code does to the name being typed.
enum class NameKey {
  Finish,    // Enter or Ctrl-C
  Appended,  // the character went on the end
  Erased,    // Backspace took the last character
  Ignored,   // a control code, Backspace on an empty name, any character at 21
};
[[nodiscard]] NameKey editName(PlayerName& name, int code);

}  // namespace tumbleon
