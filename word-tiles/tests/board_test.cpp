// The deal: the fixed table dealt from its end, the preview, and a new game's reset.
#include "word-tiles/tests/model_fixture.h"

namespace crossmere {
namespace {

using BoardTest = CrossmereModelTest;

TEST_F(BoardTest, TheDealGivesTheTableBackwards) {
  // "RROTEBRJILKIABETSOIROFXADA" read from position 25 down to 1.
  const std::string expected = "ADAXFORIOSTEBAIKLIJRBETOR";
  std::string dealt;
  for (int n = 0; n < kCellCount; ++n) {
    const std::uint8_t preview = peekTile();
    const std::uint8_t tile = nextTile();
    EXPECT_EQ(preview, tile) << "tile " << n + 1;
    dealt.push_back(static_cast<char>(tile));
  }
  EXPECT_EQ(dealt, expected);
  EXPECT_EQ(gDealCounter, 0);
  EXPECT_EQ(peekTile(), 'R');  // position 0, shown after the 25th tile and never dealt
}

TEST_F(BoardTest, ANewDealStartsAgainOnAnEmptyBoard) {
  for (int n = 0; n < 7; ++n) (void)nextTile();
  gBoard[12] = 'Q';
  newDeal();
  EXPECT_EQ(peekTile(), 'A');
  EXPECT_EQ(gBoard, Board{});
  EXPECT_EQ(nextTile(), 'A');
  EXPECT_EQ(nextTile(), 'D');
}

TEST_F(BoardTest, PastTheDealOnlyNoTileComes) {
  for (int n = 0; n < kCellCount; ++n) (void)nextTile();
  EXPECT_EQ(nextTile(), 'R');  // counter 0 -> -1 gives position 0
  EXPECT_EQ(peekTile(), kNoTile);
  EXPECT_EQ(nextTile(), kNoTile);
  EXPECT_EQ(gDealCounter, -1);
}

}  // namespace
}  // namespace crossmere
