// The graphics file: the cmpd.dat the build made, read with the game's requests, is the
// generator's pictures byte for byte; the open and read faults that are reported (a file
// under 4 bytes, a size of 0, a read error also in the last picture) and the ends of file
// that are not.
#include <algorithm>
#include <cerrno>
#include <memory>

#include "codecs/lzhuf_decode.h"
#include "tools/tileart/tile_art.h"
#include "word-tiles/graphics_file.h"
#include "word-tiles/tests/model_fixture.h"

namespace crossmere {
namespace {

// The pictures in the order the game requests them.
Bytes flatten(const Pictures& p) {
  Bytes out;
  const auto append = [&out](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  for (const TilePicture& tile : p.tiles) append(tile);
  for (const TilePicture& tile : p.highlightedTiles) append(tile);
  append(p.cursor);
  append(p.cursorMask);
  append(p.board);
  return out;
}

// A file in memory handed out at most 64 bytes a read, failing (for good) at the read that
// would reach past failAt, so an error can be placed at any point of the stream.
class ChunkSource final : public codecs::ByteSource {
 public:
  ChunkSource(const Bytes& bytes, std::size_t failAt) : bytes_(bytes), failAt_(failAt) {}
  std::size_t read(std::span<std::uint8_t> into) override {
    const std::size_t n = std::min({into.size(), bytes_.size() - at_, std::size_t{64}});
    if (failed_ || (n != 0 && at_ + n > failAt_)) {
      failed_ = true;
      return 0;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, into.begin());
    at_ += n;
    return n;
  }
  bool failed() const override { return failed_; }
  std::size_t position() const { return at_; }

 private:
  const Bytes& bytes_;
  std::size_t failAt_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

class GraphicsFileTest : public CrossmereModelTest {
 protected:
  std::unique_ptr<Pictures> pictures = std::make_unique<Pictures>();
};

TEST_F(GraphicsFileTest, TheBuiltFileHoldsTheGeneratorsPictures) {
  const Bytes file = builtFile("cmpd.dat");
  ASSERT_GE(file.size(), 4u);
  // The declared size, least significant byte first: 42,272 = 0x0000A520.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x20, 0xA5, 0x00, 0x00}));
  writeFile("cmpd.dat", file);
  ASSERT_TRUE(loadGraphics(dos, "C:\\CMPD.DAT", *pictures));
  const Bytes drawn = art::graphicsImage();
  ASSERT_EQ(drawn.size(), kGraphicsDecodedSize);
  EXPECT_TRUE(flatten(*pictures) == drawn);
}

TEST_F(GraphicsFileTest, TheTilesShowTwentySixDifferentLetters) {
  // Each tile has letter ink (blue, or red when highlighted) and no two are alike.
  for (int highlighted = 0; highlighted < 2; ++highlighted) {
    std::vector<Bytes> seen;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const art::Pixels tile = art::letterTile(letter, highlighted != 0);
      const std::uint8_t ink = highlighted ? 4 : 1;
      EXPECT_GT(std::count(tile.colours.begin(), tile.colours.end(), ink), 20) << letter;
      EXPECT_EQ(std::find(seen.begin(), seen.end(), tile.colours), seen.end()) << letter;
      seen.push_back(tile.colours);
    }
  }
}

struct OpenCase {
  std::string name;
  Bytes file;
  bool expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class GraphicsOpenTest : public GraphicsFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GraphicsOpenTest, OnlyAFileWithoutItsSizeIsRefused) {
  writeFile("cmpd.dat", GetParam().file);
  EXPECT_EQ(loadGraphics(dos, "cmpd.dat", *pictures), GetParam().expected);
}

Bytes truncatedBuiltFile() {
  Bytes file = builtFile("cmpd.dat");
  file.resize(file.size() / 2);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GraphicsOpenTest,
    ::testing::Values(OpenCase{"empty", {}, false}, OpenCase{"one_byte", {0x20}, false},
                      OpenCase{"three_bytes", {0x20, 0xA5, 0x00}, false},
                      OpenCase{"size_zero", {0, 0, 0, 0, 0xC8, 0x00}, false},
                      // The decoder reads past a stream's end as zero bits: garbled, no error.
                      OpenCase{"size_only", {0x20, 0xA5, 0x00, 0x00}, true},
                      OpenCase{"half_the_stream", truncatedBuiltFile(), true}),
    [](const auto& info) { return info.param.name; });

TEST_F(GraphicsFileTest, AMissingFileIsReported) {
  EXPECT_FALSE(loadGraphics(dos, "cmpd.dat", *pictures));
}

TEST_F(GraphicsFileTest, AReadErrorAtTheStartIsReported) {
  writeFile("cmpd.dat", builtFile("cmpd.dat"));
  faults.inject({host::FaultOp::Read, "cmpd.dat", EIO, -1});
  EXPECT_FALSE(loadGraphics(dos, "cmpd.dat", *pictures));
}

TEST_F(GraphicsFileTest, AReadErrorInTheLastPictureIsReported) {
  const Bytes file = builtFile("cmpd.dat");
  {
    // Without a fault the last bytes of the file are read only for the board picture:
    // the stream ends in it.
    ChunkSource whole(file, SIZE_MAX);
    auto reader = std::make_unique<codecs::LzhReader>();
    ASSERT_EQ(codecs::lzhOpen(*reader, whole), 0);
    Bytes before(kGraphicsDecodedSize - kBoardPictureBytes);
    ASSERT_EQ(codecs::lzhRead(*reader, before), 0);
    ASSERT_LT(whole.position() + 64, file.size());
  }
  ChunkSource failing(file, file.size() - 1);
  EXPECT_FALSE(readGraphics(failing, *pictures));
  ChunkSource sound(file, SIZE_MAX);
  EXPECT_TRUE(readGraphics(sound, *pictures));
}

}  // namespace
}  // namespace crossmere
