/*
 * Checks the picture parser, the run encoder, the name check and the header writer against fixed
 * tables, then sends encoded runs through the kit and reads the screen back. The tables pin exact
 * bytes and error texts. The round trips show that the encoder and the kit's drawing agree on row
 * order and on runs that cross row ends. The last test does the same with runs compiled in from a
 * generated header.
 */
#include "tools/pixelruns/picture_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "sample_picture.h"  // tests/sample.txt, encoded by pc_encode_pixel_runs

namespace pixelruns {

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(PictureText, ReadsRowsTopFirstAndSkipsWhatDoesNotCount) {
  std::string error;
  // Upper and lower case digits are mixed on purpose: "0aF" gives 0, 10, 15 and "B91" gives 11, 9,
  // 1.
  const auto picture = parsePictureText("# comment\r\n\r\n0aF \t\r\n\n# between\nB91\n", &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->pixels, bytes({0, 10, 15, 11, 9, 1}));
  // The last line needs no line end.
  ASSERT_TRUE(parsePictureText("12", &error));
}

TEST(PictureText, RefusesWhatIsNoPicture) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"nothing", "", "the picture has no rows"},
      {"only comments", "# a\n\n# b\n", "the picture has no rows"},
      {"a shorter row", "123\n12\n", "line 2: a row of 2 pixels, the rows above have 3"},
      {"a longer row after a comment", "12\n# c\n123\n",
       "line 3: a row of 3 pixels, the rows above have 2"},
      {"a letter past f", "1g\n", "line 1: column 2: 'g' is not a hex digit"},
      {"a blank inside a row", "1 2\n", "line 1: column 2: ' ' is not a hex digit"},
      {"a control byte", std::string("1\0", 2) + "\n", "line 1: column 2: 0x00 is not a hex digit"},
      {"a comment not at the start", "1#\n", "line 1: column 2: '#' is not a hex digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(parsePictureText(c.text, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(PictureText, EncodesBottomRowFirstAndJoinsRunsAcrossRows) {
  struct Case {
    const char* what;
    Picture picture;
    std::vector<std::uint8_t> runs;
  };
  // Pixels are listed from the top row, so the sample's last five values, 0 0 10 11 11, come out
  // first as the pairs 0,2 10,1 11,2. Its ten run lengths add up to 15, which is 5 x 3.
  const Case cases[] = {
      // Bottom row 0 0 a b b, then 1 1 1 1 f, then the top row 1 2 3 4 5.
      {"the sample picture",
       {5, 3, bytes({1, 2, 3, 4, 5, 1, 1, 1, 1, 15, 0, 0, 10, 11, 11})},
       bytes({0, 2, 10, 1, 11, 2, 1, 4, 15, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1})},
      // Two rows of two: one run of 4 goes on at the start of the row above.
      {"one colour over two rows", {2, 2, bytes({7, 7, 7, 7})}, bytes({7, 4})},
      // 600 = 255 + 255 + 90.
      {"a run longer than 255",
       {600, 1, std::vector<std::uint8_t>(600, 3)},
       bytes({3, 255, 3, 255, 3, 90})},
      {"one pixel", {1, 1, bytes({12})}, bytes({12, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(encodeRuns(c.picture), c.runs);
  }
}

TEST(PictureText, QualifiedNames) {
  struct Case {
    const char* name;
    bool good;
  };
  // The name ends up in the header as source text, so anything beyond identifiers joined by "::"
  // has to fail.
  const Case cases[] = {
      {"glyphant::logoPicture", true},
      {"a::b::c_1", true},
      {"logoPicture", false},
      {"::logo", false},
      {"glyphant::", false},
      {"a::1b", false},
      {"a:b", false},
      {"a::b;int x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isQualifiedName(c.name), c.good) << c.name;
}

TEST(PictureText, TheHeaderNamesItsSourceOnOneCommentLine) {
  const Picture picture{1, 1, bytes({4})};
  const std::string header = cppHeader(encodeRuns(picture), picture, "a::b::pic", "x\n#y.txt");
  // The line end in the source name must become '?'. Left as it is, it would cut the first line
  // after "x" and the search would find nothing. 26 is where the source name starts in that line,
  // so rewording the comment changes it.
  EXPECT_EQ(header.substr(0, header.find('\n')).find("x?#y.txt"), 26u);
  EXPECT_NE(header.find("namespace a::b {"), std::string::npos);
  EXPECT_NE(header.find("picRunCount = 1;"), std::string::npos);
  EXPECT_NE(header.find("std::array<std::uint8_t, 2> pic{\n    4, 1,\n};"), std::string::npos);
}

// ---- Through the kit ---------------------------------------------------------------------

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kit.setMode(18)); }

  // Draws the runs with their bottom-left corner at (x, y + height - 1) and compares every
  // pixel with the picture's.
  void expectDrawn(const std::vector<std::uint8_t>& runs, const Picture& picture, int x, int y) {
    // One host serves all the cases of a test, so the screen is cleared to keep an earlier picture
    // from matching.
    kit.setColor(0);
    kit.fillRect(0, 0, 639, 479);
    // Runs start with the bottom row, so the pen does too: y 50 and height 3 give 52.
    kit.moveTo(x, y + picture.height - 1);
    EXPECT_EQ(kit.drawPixelRuns(runs, runs.size() / 2, picture.width, picture.height),
              host::PixelRunsResult::kWhole);
    // A failed ASSERT leaves only this helper, so a calling loop still goes on to its next case.
    for (int row = 0; row < picture.height; ++row)
      for (int col = 0; col < picture.width; ++col)
        ASSERT_EQ(h.vga().pixel(0, x + col, y + row),
                  picture.pixels[static_cast<std::size_t>(row * picture.width + col)])
            << col << "," << row;
  }

  // Members are built in this order, so h exists before host::kit() is called.
  host::Host h{host::HostOptions::forTests()};
  host::Kit& kit = host::kit();
};

TEST_F(RoundTrip, RandomPicturesComeBackPixelForPixel) {
  struct Case {
    const char* what;
    int width, height, colours;
  };
  const Case cases[] = {
      {"one pixel", 1, 1, 16},
      {"a whole screen row", 640, 1, 2},
      {"odd sizes, every colour", 37, 23, 16},
      // Few colours and wide rows: long runs that cross row ends.
      {"long runs", 300, 200, 2},
      {"one colour", 96, 46, 1},
  };
  // A fixed seed repeats the same pictures on each run with the same standard library.
  std::mt19937 random(1128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture{c.width, c.height, {}};
    std::uniform_int_distribution<int> colour(0, c.colours - 1);
    // Colours that change only now and then, so runs of every length occur.
    int current = 5 % c.colours;
    // A new colour is picked about once in 97 pixels and may equal the old one, so some runs pass
    // 255. The one-colour case is 96 x 46 = 4416 pixels of 0: 17 runs of 255 and one of 81.
    for (int i = 0; i < c.width * c.height; ++i) {
      if (random() % 97 == 0) current = colour(random);
      picture.pixels.push_back(static_cast<std::uint8_t>(current));
    }
    // x is 0 because the 640-pixel row needs the whole screen width.
    expectDrawn(encodeRuns(picture), picture, 0, 7);
  }
}

TEST_F(RoundTrip, TheHeaderMadeAtBuildTimeDrawsTheSamplePicture) {
  static_assert(test::samplePictureWidth == 5 && test::samplePictureHeight == 3);
  static_assert(test::samplePictureRunCount == 10);
  const std::vector<std::uint8_t> runs(test::samplePicture.begin(), test::samplePicture.end());
  // The same pixels as the encoder table's sample picture, so the generated header and encodeRuns
  // are held to one result.
  expectDrawn(runs, {5, 3, bytes({1, 2, 3, 4, 5, 1, 1, 1, 1, 15, 0, 0, 10, 11, 11})}, 100, 50);
}

}  // namespace

}  // namespace pixelruns
