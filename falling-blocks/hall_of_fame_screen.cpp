/*
 * Takes a game's score through the hall of fame: the test, the insertion, the table, the typed
 * name and the save. The order matters, since the editor types on a row the table has just drawn,
 * and newPlace has to stay set until that row has its colour.
 */
#include "falling-blocks/hall_of_fame_screen.h"

#include <string>
#include <string_view>

#include "falling-blocks/hooks.h"
#include "falling-blocks/key_poll.h"
#include "falling-blocks/preferences.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

using host::basic::Display;

constexpr int kColumns = 40;
constexpr int kNameColumn = 8, kScoreColumn = 30;
constexpr int kNewPlaceColour = 14, kPlaceColour = 15;
constexpr int kHallOfFameSound = 1;

// Every other row is used: place 1 is on row 4 and place 10 on row 22.
int placeRow(int place) { return 2 * place + 2; }

void printAt(Display& d, int row, int column, std::string_view text) {
  d.locate(row, column);
  d.print(text);
}

}  // namespace

void showHallOfFame() {
  Display& d = host::basic::runtime().display();
  d.setTextMode(kColumns);
  d.clear();
  d.setColour(4);
  printAt(d, 1, 9, "Tumbleon");
  d.setColour(9);
  d.print(" Hall of Fame");
  for (int p = 1; p <= kPlaces; ++p) {
    const Place& place = gHallOfFame.places[p];
    const int row = placeRow(p);
    d.setColour(p == gHallOfFame.newPlace ? kNewPlaceColour : kPlaceColour);
    // Numbers come with a sign place before them; 10 starts a column left so the units
    // line up.
    d.locate(row, p == 10 ? 4 : 5);
    d.printNumber(p);
    printAt(d, row, kNameColumn, place.name.view());
    d.locate(row, kScoreColumn);
    d.printNumber(place.score);
  }
}

PlayerName editPlayerName(int row) {
  Display& d = host::basic::runtime().display();
  d.setColour(kNewPlaceColour);
  PlayerName name;
  int column = kNameColumn;
  printAt(d, row, column, "_");
  for (;;) {
    const int code = waitForKey();
    const NameKey result = editName(name, code);
    if (result == NameKey::Finish) break;
    if (result == NameKey::Erased) {
      // The column is the mark's own, one past the last character. After "AB" the mark stands in
      // column 10; Backspace blanks it there, and the new mark in column 9 covers the B.
      printAt(d, row, column, " ");
      --column;
    } else if (result == NameKey::Appended) {
      printAt(d, row, column, std::string(1, static_cast<char>(code)));
      ++column;
    } else {
      continue;
    }
    printAt(d, row, column, "_");
  }
  printAt(d, row, column, " ");
  return name;
}

int enterHallOfFame(int score) {
  if (!entersHallOfFame(score)) return 0;
  hooks().playSound(kHallOfFameSound);
  const int place = insertIntoHallOfFame(score);
  showHallOfFame();
  gHallOfFame.places[place].name = editPlayerName(placeRow(place));
  // Cleared only after the table is drawn, so that a later showing marks no place as new.
  gHallOfFame.newPlace = 0;
  Display& d = host::basic::runtime().display();
  d.setColour(kPlaceColour);
  // A failure has beeped; the entry stays in memory for the rest of the run.
  (void)savePreferences();
  d.setGraphicsMode();
  return place;
}

}  // namespace tumbleon
