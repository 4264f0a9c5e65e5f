#include "falling-blocks/prefs_screen.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "falling-blocks/key_poll.h"
#include "falling-blocks/pace.h"
#include "falling-blocks/preferences.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

using host::basic::Display;

constexpr int kCtrlC = 3;
constexpr int kUp = 572, kLeft = 575, kRight = 577, kDown = 580;
constexpr int kTextColour = 15, kHelpColour = 7, kEraseColour = 0;
// Option rows 1..7: the piece sizes, the specials, the four three-way rows 3..6 (size,
// speed, initial blocks, show next: preferences 13..16) and the two switches of row 7.
constexpr int kMiscRow = 7;
constexpr int kFirstThreeWayPreference = 10;  // + the option row

struct PageText {
  int row;
  int column;
  std::string_view text;
};

constexpr PageText kPage[] = {
    {1, 24, "Tumbleon Preferences"},
    {3, 1, "Blocks"},
    {5, 1, "     Mono  :       Di    :       Tri   :       Tetra :        Penta:"},
    {7, 1, "Special Blocks"},
    {9, 1, "     Bomb  :       Weight:       Water :       A lot :"},
    {11, 1, "Size"},
    {13, 1, "     Small :       Medium:       Large :"},
    {15, 1, "Speed"},
    {17, 1, "     Slow  :       Normal:       Fast  :"},
    {19, 1, "Initial Blocks"},
    {21, 1, "     None  :       Some  :       Many  :"},
    {23, 1, "Show Next"},
    {25, 1, "     None  :       One   :       Two   :"},
    {27, 1, "Misc"},
    {29, 1, "Enable Flip:            Show Statistics:"},
};

constexpr PageText kKeyHelp[] = {
    {21, 60, "Arrow key : Select"},  {22, 60, "Space bar : Set"},   {24, 60, "S         : Save"},
    {25, 60, "D         : Default"}, {27, 60, "Enter     : Start"}, {28, 60, "Esc       : Cancel"},
};

struct Cursor {
  int row = 1;    // the option row 1..7
  int place = 1;  // 1..5 on row 1, 1..4 on row 2, 1..3 on rows 3..6, 1 or 3 on row 7
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

void printAll(Display& d, std::span<const PageText> texts) {
  for (const PageText& t : texts) {
    d.locate(t.row, t.column);
    d.print(t.text);
  }
}

void printPage(Display& d) {
  d.setColour(kTextColour);
  printAll(d, kPage);
  d.setColour(kHelpColour);
  printAll(d, kKeyHelp);
  d.setColour(kTextColour);
}

void drawBox(Display& d, const Cursor& c, int colour) {
  const int k = c.place, r = c.row;
  d.box(112 * k - 12, 64 * r - 2, 112 * k + 18, 64 * r + 17, colour);
}

// The mark of one place of an option row: its cell is the one the box of that place frames.
void mark(Display& d, int optionRow, int place, bool set) {
  d.locate(4 * optionRow + 1, 14 * place + 1);
  d.print(set ? "*" : " ");
}

void showChoices(Display& d, const Cursor& cursor) {
  const PreferenceValues& w = gPreferences.working;
  drawBox(d, cursor, kTextColour);
  for (int k = 1; k <= 5; ++k) mark(d, 1, k, w[kPrefMono + k - 1] == 1);
  for (int k = 1; k <= 4; ++k) mark(d, 2, k, w[kPrefBomb + k - 1] == 1);
  for (int r = 3; r <= 6; ++r) {
    for (int k = 1; k <= 3; ++k) mark(d, r, k, w[kFirstThreeWayPreference + r] == k - 1);
  }
  mark(d, kMiscRow, 1, w[kPrefFlip] == 1);
  mark(d, kMiscRow, 3, w[kPrefStatistics] == 1);
}

// Where a cursor key takes the cursor, kept on the places of the rows; false for a key that
// is no cursor key. A move that would leave the places keeps the cursor where it is.
bool moved(int code, Cursor& c) {
  switch (code) {
    case kLeft:
    case '4':
      if (c.place > 1) c.place -= c.row == kMiscRow ? 2 : 1;
      return true;
    case kRight:
    case '6':
      if (c.place < 3 || (c.place == 3 && c.row == 2) || (c.place < 5 && c.row == 1))
        c.place += c.row == kMiscRow ? 2 : 1;
      return true;
    case kUp:
    case '8':
      if (c.row > 1) --c.row;
      return true;
    case kDown:
    case '2':
      if (c.row < kMiscRow) {
        ++c.row;
        if (c.row == kMiscRow && c.place == 2) c.place = 1;
        if (c.row == 3 && c.place == 4) c.place = 3;
        if (c.row == 2 && c.place == 5) c.place = 4;
      }
      return true;
    default: return false;
  }
}

void toggle(int number) {
  int& value = gPreferences.working[number];
  value = 1 - value;
}

void setOption(const Cursor& c) {
  if (c.row == 1) {
    toggle(kPrefMono + c.place - 1);
  } else if (c.row == 2) {
    toggle(kPrefBomb + c.place - 1);
  } else if (c.row < kMiscRow) {
    gPreferences.working[kFirstThreeWayPreference + c.row] = c.place - 1;
  } else if (c.place == 1) {
    toggle(kPrefFlip);
  } else if (c.place == 3) {
    toggle(kPrefStatistics);
  }
}

// Copies preferences first..last of one table into another.
void copyPreferences(const PreferenceValues& from, PreferenceValues& to, int first, int last) {
  std::copy(from.begin() + first, from.begin() + last + 1, to.begin() + first);
}

}  // namespace

int editPreferences() {
  Display& d = host::basic::runtime().display();
  d.setGraphicsMode();
  emptyKeyboard();
  // The unused 17..20 of the working copy keep what they held: S saves them as they are.
  copyPreferences(gPreferences.inForce, gPreferences.working, 1, kPrefShowNext);
  printPage(d);
  Cursor cursor;
  for (;;) {
    showChoices(d, cursor);
    for (bool changed = false; !changed;) {
      const int code = waitForKey();
      Cursor to = cursor;
      if (code == kKeyEsc) return kKeyEsc;
      if (code == kKeyEnter || code == kCtrlC) {
        copyPreferences(gPreferences.working, gPreferences.inForce, 1, kPrefShowNext);
        computeSizeOdds();
        return kKeyEnter;
      }
      if (code == 'S' || code == 's') {
        copyPreferences(gPreferences.working, gPreferences.saved, 1, kPreferences);
        // A failure has beeped; the screen goes on with the values in memory.
        (void)savePreferences();
      } else if (code == 'D' || code == 'd') {
        copyPreferences(gPreferences.defaults, gPreferences.working, 1, kPreferences);
        changed = true;
      } else if (moved(code, to)) {
        if (to == cursor) continue;
        drawBox(d, cursor, kEraseColour);
        cursor = to;
        drawBox(d, cursor, kTextColour);
      } else {
        setOption(cursor);
        changed = true;
      }
    }
  }
}

}  // namespace tumbleon
