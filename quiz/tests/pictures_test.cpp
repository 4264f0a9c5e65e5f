#include <map>
#include <set>

#include "tools/ponderoo_art/picture.h"
#include "quiz/tests/fixture.h"
#include "tools/ponderoo_art/pictures.h"

namespace ponderoo::tests {
namespace {

const std::vector<NamedPicture>& pictures() {
  static const std::vector<NamedPicture> all = drawPictures();
  return all;
}

const Picture& picture(const std::string& name) {
  for (const NamedPicture& p : pictures())
    if (p.name == name) return p.picture;
  throw std::out_of_range(name);
}

struct SizeCase {
  std::string name;
  int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FitsItsPlace) {
  const Picture& p = picture(GetParam().name);
  EXPECT_EQ(p.width, GetParam().width);
  EXPECT_EQ(p.height, GetParam().height);
  EXPECT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width * p.height));
}

std::vector<SizeCase> sizeCases() {
  std::vector<SizeCase> cases = {
      // The backgrounds stand at y 0, 151 and 345: 151 - 0, 345 - 151 = 194, 480 - 345 = 135.
      {"VGA_BK1", 640, 151},
      {"VGA_BK2", 640, 194},
      {"VGA_BK3", 640, 135},
      // At (15, 455) round the track x 17 to 17 + 605 - 1 = 621, y 456 to 467: two columns
      // of frame each side, 623 - 15 + 1 = 609; one row above and below, 468 - 455 + 1 = 14.
      {"VGA_BAR", 609, 14},
      // At (22, 32) above the first button (y 123), and at (256, 74) in the about box above
      // its credits (y 157), centred in it: 256 + 128 / 2 = 320 = (73 + 567) / 2.
      {"VGA_LOGO", 128, 72},
      // At (35, 295) under the Esc button (y 281), inside the left plate (to y 340).
      {"VGA_HVLG", 99, 44},
  };
  // Figures at x 20, 96, ..., 476, 542, y 350: the last two 66 apart, above the bar (y 455).
  for (int k = 1; k <= 8; ++k) cases.push_back({"VGA_MAN" + std::to_string(k), 64, 96});
  // Buttons: (36, 123)-(132, 141) and the like, 132 - 36 + 1 = 97 by 141 - 123 + 1 = 19.
  for (const char* b : {"F1U",  "F1D",  "F2ON", "F2OF", "F2D",  "F4U",  "F4D",  "F5U",  "F5D",
                        "F9U",  "F9D",  "ESCU", "ESCD", "ECUP", "ECDN", "CAUP", "CADN", "OKUP",
                        "OKDN", "WAUP", "WADN", "ABUP", "ABDN", "PGUU", "PGDU", "PGUD", "PGDD"})
    cases.push_back({std::string("VGA_") + b, 97, 19});
  for (SizeCase& c : cases) c.name += ".PIC";
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Placements, PictureSize, ::testing::ValuesIn(sizeCases()),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return info.param.name.substr(4, info.param.name.size() - 8);
                         });

TEST(Pictures, AreTheFortyOneInTheOrderOfLoading) {
  std::vector<std::string> names;
  for (const NamedPicture& p : pictures()) names.push_back(p.name.substr(4, p.name.size() - 8));
  const std::vector<std::string> expected = {
      "BK1",  "BK2",  "BK3",  "BAR",  "MAN1", "MAN2", "MAN3", "MAN4", "MAN5", "MAN6", "MAN7",
      "MAN8", "HVLG", "F1U",  "F2ON", "F2OF", "F4U",  "F5U",  "F9U",  "ESCU", "F1D",  "F2D",
      "F4D",  "F5D",  "F9D",  "ESCD", "ECUP", "ECDN", "CAUP", "CADN", "LOGO", "OKUP", "OKDN",
      "WAUP", "WADN", "ABUP", "ABDN", "PGUU", "PGDU", "PGUD", "PGDD"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(sizeCases().size(), 41u);
}

// Every block is a stored chunk's worth at most, and takes the colours of the palette only.
TEST(Pictures, BlocksStayUnder64KiB) {
  for (const NamedPicture& p : pictures()) {
    EXPECT_LE(encodePictureBlock(p.picture).size(), kLargestStoredChunk) << p.name;
    for (std::uint8_t c : p.picture.pixels) ASSERT_LT(c, 16) << p.name;
  }
  // 4 + 194 rows * 4 planes * 80 bytes = 62084, the largest.
  EXPECT_EQ(encodePictureBlock(picture("VGA_BK2.PIC")).size(), 62084u);
}

// A button's down look shows its label one pixel right and down: the label's red key
// letters (colour 4) of the up look are all red one pixel further on in the down look.
TEST(Pictures, DownButtonsShiftTheirLabels) {
  const std::pair<const char*, const char*> pairs[] = {
      {"F1U", "F1D"},   {"F2ON", "F2D"},  {"F4U", "F4D"},   {"F5U", "F5D"},   {"F9U", "F9D"},
      {"ESCU", "ESCD"}, {"ECUP", "ECDN"}, {"CAUP", "CADN"}, {"OKUP", "OKDN"}, {"WAUP", "WADN"},
      {"ABUP", "ABDN"}, {"PGUU", "PGUD"}, {"PGDU", "PGDD"}};
  for (const auto& [up, down] : pairs) {
    const Picture& u = picture(std::string("VGA_") + up + ".PIC");
    const Picture& d = picture(std::string("VGA_") + down + ".PIC");
    int keyPixels = 0;
    for (int y = 3; y < 15; ++y)
      for (int x = 3; x < 75; ++x)
        if (u.at(x, y) == 4) {
          ++keyPixels;
          EXPECT_EQ(d.at(x + 1, y + 1), 4) << up << " at " << x << "," << y;
        }
    if (std::string_view(up).substr(0, 2) != "PG") {
      EXPECT_GT(keyPixels, 8) << up;
    }
    // Lit top-left edge when up (white, 15), shaded when down (dark grey, 8).
    EXPECT_EQ(u.at(1, 1), 15) << up;
    EXPECT_EQ(d.at(1, 1), 8) << down;
  }
}

// The two looks of the sound button differ only in the mark at their right end.
TEST(Pictures, SoundLooksDifferOnlyInTheirMark) {
  const Picture& on = picture("VGA_F2ON.PIC");
  const Picture& off = picture("VGA_F2OF.PIC");
  int differing = 0;
  for (int y = 0; y < on.height; ++y)
    for (int x = 0; x < on.width; ++x)
      if (on.at(x, y) != off.at(x, y)) {
        ++differing;
        EXPECT_GE(x, 80) << x << "," << y;
      }
  EXPECT_GT(differing, 10);
}

// The figures evolve: each stands taller than the one before it (its top row, not counting
// the ground colour 2 and the shadow, is higher).
TEST(Pictures, EachFigureStandsTallerThanTheLast) {
  int lastTop = 96;
  for (int k = 1; k <= 8; ++k) {
    const Picture& p = picture("VGA_MAN" + std::to_string(k) + ".PIC");
    int top = 96;
    for (int y = 0; y < 88 && top == 96; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) != 2) {
          top = y;
          break;
        }
    EXPECT_LT(top, lastTop) << "figure " << k;
    lastTop = top;
  }
}

// The archive the build made holds exactly the drawn pictures, as their blocks.
TEST_F(ArchiveTest, TheBuiltArchiveHoldsTheDrawnPictures) {
  const Bytes archive = readFile(PONDEROO_ARCHIVE);
  ASSERT_FALSE(archive.empty());
  for (const NamedPicture& p : pictures()) {
    const ArchiveLoad got = load(archive, p.name);
    ASSERT_TRUE(got.loaded()) << p.name << got.fatalMessage;
    EXPECT_EQ(got.bytes, encodePictureBlock(p.picture)) << p.name;
    EXPECT_EQ(decodePictureBlock(got.bytes), p.picture) << p.name;
  }
}

struct BlockCase {
  std::string name;
  Picture picture;
  Bytes block;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class PictureBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(PictureBlock, EncodesAndDecodes) {
  EXPECT_EQ(encodePictureBlock(GetParam().picture), GetParam().block);
  EXPECT_EQ(decodePictureBlock(GetParam().block), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PictureBlock,
    ::testing::Values(
        // 1x1 of colour 5 = 0101b: planes 0 and 2 hold bit 7.
        BlockCase{"OnePixel", {1, 1, {5}}, {0, 0, 0, 0, 0x80, 0x00, 0x80, 0x00}},
        // 9x1 of colours 15, 0, ..., 0, 3: plane 0 and 1 bytes 80 80 (x 0 and x 8), planes
        // 2 and 3 80 00; width - 1 = 8.
        BlockCase{"NinePixels",
                  {9, 1, {15, 0, 0, 0, 0, 0, 0, 0, 3}},
                  {8, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80, 0x00}},
        // 2x2, rows from the top: (1, 2) then (4, 8).
        BlockCase{
            "TwoRows", {2, 2, {1, 2, 4, 8}}, {1, 0, 1, 0, 0x80, 0x40, 0, 0, 0, 0, 0x80, 0x40}}),
    CaseName());

TEST(PictureBlocks, OfTheWrongSizeDecodeToNothing) {
  EXPECT_FALSE(decodePictureBlock(Bytes{0, 0, 0}).has_value());
  EXPECT_FALSE(decodePictureBlock(Bytes{0, 0, 0, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(decodePictureBlock(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0}).has_value());
}

}  // namespace
}  // namespace ponderoo::tests
