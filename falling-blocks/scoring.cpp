#include "falling-blocks/scoring.h"

#include <charconv>
#include <stdexcept>

#include "falling-blocks/state.h"

namespace tumbleon {

std::array<int, 6> gSizeScores{};
HallOfFame gHallOfFame;

namespace {

constexpr std::string_view kSizeScoreTable = " 0,0,1,2,5";
constexpr int kEnter = 13, kCtrlC = 3, kBackspace = 8;
// Key codes from here up are extended keys (500 + the scan code); the name takes none.
constexpr int kFirstExtended = 256;

}  // namespace

void readSizeScores() {
  std::string_view text = kSizeScoreTable;
  for (int n = 1; n <= 5; ++n) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), gSizeScores[n]);
    if (error != std::errc{}) throw std::logic_error("the built-in size scores are not integers");
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
}

void addSizeScore(int squares) { addScore(gSizeScores[squares] * gGame.multiplier); }

void addRowScore(int row) { addScore(gGame.multiplier * (gGame.H - row)); }

void addRemovalBonus(int rows) {
  // At most five rows come from one normal piece.
  const int k = rows < 5 ? rows : 5;
  addScore((gSizeScores[k] + k) * gGame.multiplier);
}

void PlayerName::assign(std::string_view text) {
  length_ = text.size() < chars_.size() ? text.size() : chars_.size();
  text.copy(chars_.data(), length_);
}

bool PlayerName::append(char c) {
  if (length_ == chars_.size()) return false;
  chars_[length_++] = c;
  return true;
}

bool PlayerName::dropLast() {
  if (length_ == 0) return false;
  --length_;
  return true;
}

void resetHallOfFame() {
  for (int p = 1; p <= kPlaces; ++p) gHallOfFame.places[p] = Place{};
  gHallOfFame.newPlace = 0;
}

bool entersHallOfFame(int score) { return score > gHallOfFame.places[kPlaces].score; }

int insertIntoHallOfFame(int score) {
  auto& places = gHallOfFame.places;
  int taken = 0;
  // From the tenth place up while the places are lower; a place that is not lower ends it,
  // so that a table out of order (edited by hand) loses nothing above the new score.
  for (int p = kPlaces; p >= 1 && places[p].score < score; --p) {
    if (p < kPlaces) places[p + 1] = places[p];
    places[p] = Place{score, PlayerName{}};
    taken = p;
  }
  gHallOfFame.newPlace = taken;
  return taken;
}

NameKey editName(PlayerName& name, int code) {
  if (code == kEnter || code == kCtrlC) return NameKey::Finish;
  if (code == kBackspace && name.dropLast()) return NameKey::Erased;
  if (code < 32 || code >= kFirstExtended) return NameKey::Ignored;
  return name.append(static_cast<char>(code)) ? NameKey::Appended : NameKey::Ignored;
}

}  // namespace tumbleon
