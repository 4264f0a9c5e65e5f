/*
 * Checks the tile pictures and the title letters against sources independent of the drawing code:
 * a written-out colour rule for tiles 0 to 6, the authored text pictures for tiles 7 and up, and a
 * fixed grid for the letters. Tiles are drawn on the fixture's display and read back pixel by
 * pixel, then captured again and compared with the stored image. The colour rule is tested by
 * itself first, because the drawing test takes its expected values from the same function.
 */
#include "falling-blocks/pictures.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "falling-blocks/tests/screens_fixture.h"

namespace tumbleon {
namespace {

using host::basic::Display;

class PicturesTest : public ScreensTest {
 protected:
  PicturesTest() { display().setGraphicsMode(); }

  // An authored picture's pixels, top row first, read straight from its text.
  static std::vector<std::string> authored(const std::string& name) {
    std::ifstream in(std::string(TUMBLEON_ASSETS) + "/" + name);
    std::vector<std::string> rows;
    // Blank lines and lines starting with '#' are skipped, so a picture row cannot begin with '#'.
    // A file that does not open gives no rows, which the caller's row count check reports.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
  }
  // Digits sort below letters in ASCII, and setting bit 0x20 folds upper case to lower: 'B'
  // becomes 'b', giving 11.
  static int hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
};

TEST_F(PicturesTest, BevelledTilesFollowTheirRule) {
  struct Case {
    const char* name;
    int tile, u, v, want;
  };
  // Tile t: dark t + 1, light t + 9. Inner field 3..16: light when u + v is odd; outside
  // it light when u + v <= 18.
  const Case cases[] = {
      {"top-left corner, 0 + 0 <= 18", 0, 0, 0, 9},
      {"outside, 18 + 0 = 18", 0, 18, 0, 9},
      {"outside, 19 + 0 = 19", 0, 19, 0, 1},
      {"outside, 2 + 16 = 18", 0, 2, 16, 9},
      {"outside, 17 + 2 = 19", 0, 17, 2, 1},
      {"bottom-right corner, 38", 0, 19, 19, 1},
      {"inner, 3 + 4 odd", 0, 3, 4, 9},
      {"inner, 3 + 3 even", 0, 3, 3, 1},
      {"inner, 16 + 16 even", 0, 16, 16, 1},
      {"inner, 16 + 15 odd, past 18 still light", 0, 16, 15, 9},
      {"tile 6 light is 15", 6, 0, 0, 15},
      {"tile 6 dark is 7", 6, 19, 19, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bevelledTileColour(c.tile, c.u, c.v), c.want);
  }
}

TEST_F(PicturesTest, EveryTileDrawsItsPicture) {
  const char* files[] = {"tile_07_bomb.txt", "tile_08_blast.txt", "tile_09_weight.txt",
                         "tile_10_landed_weight.txt", "tile_11_water_balloon.txt"};
  for (int t = 0; t < kTileCount; ++t) {
    SCOPED_TRACE("tile " + std::to_string(t));
    const int x = 37, y = 101;  // not on a byte boundary
    display().fillBox(x - 1, y - 1, x + 20, y + 20, 5);
    drawTile(t, x, y);
    const std::vector<std::string> rows =
        t >= 7 ? authored(files[t - 7]) : std::vector<std::string>{};
    // This must stop the test, since the loop below indexes rows directly.
    if (t >= 7) {
      ASSERT_EQ(rows.size(), 20u);
    }
    for (int v = 0; v < 20; ++v)
      for (int u = 0; u < 20; ++u) {
        const int want = t < 7 ? bevelledTileColour(t, u, v) : hex(rows[v][u]);
        ASSERT_EQ(pixel(x + u, y + v), want) << "at " << u << "," << v;
      }
    // Replacing covers exactly 20 by 20: the frame around stays.
    for (int i = -1; i <= 20; ++i) {
      EXPECT_EQ(pixel(x + i, y - 1), 5);
      EXPECT_EQ(pixel(x + i, y + 20), 5);
      EXPECT_EQ(pixel(x - 1, y + i), 5);
      EXPECT_EQ(pixel(x + 20, y + i), 5);
    }
    // The stored image is the run time's own GET of it.
    std::vector<std::int16_t> got(Display::imageWords(20, 20));
    display().getImage(x, y, x + 19, y + 19, got);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), tileImage(t).begin()));
  }
}

TEST_F(PicturesTest, TwoExclusiveOrPutsErase) {
  // The ground is not 0, so a put that replaced pixels instead of combining them would show.
  // Colour 9 over 6 gives 15, and 9 again gives back 6. As each pair restores the ground, one
  // snapshot serves for every tile.
  display().fillBox(100, 100, 140, 140, 6);
  const std::vector<std::uint8_t> before = snapshot();
  for (int t = 0; t < kTileCount; ++t) {
    drawTile(t, 110, 110, Display::PutMode::kXor);
    drawTile(t, 110, 110, Display::PutMode::kXor);
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PicturesTest, NoTwelfthTile) {
  EXPECT_THROW(tileImage(12), std::out_of_range);
  EXPECT_THROW(tileImage(-1), std::out_of_range);
}

TEST_F(PicturesTest, TitleLettersKeepToTheirColumnsAndColours) {
  const int colours[] = {4, 6, 14, 10, 2, 3, 9, 5};
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE("letter " + std::to_string(i));
    const TitleLetter& letter = titleLetters()[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(letter.colour, colours[i - 1]);
    EXPECT_GE(letter.cells.size(), 7u);  // a letter of 3 by 5 cells has at least a stroke
    // Each letter has three columns with one left empty before the next: letter 1 has 1 to 3,
    // letter 2 has 5 to 7, letter 8 has 29 to 31.
    for (const TitleLetter::Cell& c : letter.cells) {
      EXPECT_GE(c.x, 4 * i - 3);
      EXPECT_LE(c.x, 4 * i - 1);
      EXPECT_GE(c.y, 1);
      EXPECT_LE(c.y, 5);
    }
  }
}

}  // namespace
}  // namespace tumbleon
