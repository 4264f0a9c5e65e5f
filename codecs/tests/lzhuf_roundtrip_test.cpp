// The coder against both decoders: every kind of data through both longest matches, long
// enough that the tree is rebuilt, and the tiny inputs; and the coder's references stay
// inside what a decoder's ring holds.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/lzhuf_decode.h"
#include "codecs/lzhuf_encode.h"
#include "codecs/tests/sample_data.h"

namespace codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct RoundTripCase {
  std::string name;
  std::function<Bytes()> make;
  bool rebuilds;  // the stream has more symbols than the root takes to reach 8000h
};

struct Combination {
  RoundTripCase data;
  LongestMatch f;
};

void PrintTo(const Combination& c, std::ostream* os) { *os << c.data.name; }

class RoundTripTest : public ::testing::TestWithParam<Combination> {};

// Reads a sized file through the pull decoder in steps of piece bytes, the last one shorter:
// 100000 bytes in steps of 509 end with 236. The step must be above 0 unless size is 0, or the
// loop would not advance.
Bytes pullAll(const Bytes& file, std::size_t size, LongestMatch f, std::size_t piece) {
  MemorySource source(file);
  LzhReader reader(f);
  EXPECT_EQ(lzhOpen(reader, source), 0);
  EXPECT_EQ(reader.decodedSize(), size);
  Bytes out(size);
  for (std::size_t at = 0; at < size; at += piece) {
    const std::size_t n = std::min(piece, size - at);
    EXPECT_EQ(lzhRead(reader, std::span(out).subspan(at, n)), 0);
  }
  return out;
}

TEST_P(RoundTripTest, DecodesToItsInputWithEitherDecoder) {
  const Combination& c = GetParam();
  const Bytes data = c.data.make();
  const std::vector<LzhToken> tokens = lzhParse(data, c.f);
  // The root starts at the number of symbols and gains 1 per token, so for F30 32768 - 284 = 32484
  // tokens fill it and one more triggers the rebuild.
  const std::size_t rebuildAfter = 0x8000 - static_cast<std::size_t>(lzhParams(c.f).symbols);
  EXPECT_EQ(tokens.size() > rebuildAfter, c.data.rebuilds) << tokens.size() << " symbols";

  const Bytes stream = lzhEncode(data, c.f);
  // Filled with 0xEE so that a byte the decoder never writes does not pass for a decoded zero.
  Bytes whole(data.size(), 0xEE);
  EXPECT_EQ(lzhExpand(stream, whole, c.f), data.size());
  EXPECT_EQ(whole, data);
  if (data.empty()) {
    EXPECT_TRUE(stream.empty());
    EXPECT_THROW((void)lzhEncodeSized(data, c.f), std::length_error);
    return;
  }
  const Bytes file = lzhEncodeSized(data, c.f);
  EXPECT_EQ(Bytes(file.begin() + 4, file.end()), stream);
  EXPECT_EQ(pullAll(file, data.size(), c.f, data.size()), data);
  // Steps of 509 can end inside a match, so the reader has to carry the rest of it into the next
  // call.
  EXPECT_EQ(pullAll(file, data.size(), c.f, 509), data);
}

TEST_P(RoundTripTest, ReferencesOnlyWhatTheRingHolds) {
  const Combination& c = GetParam();
  const Bytes data = c.data.make();
  const LzhParams p = lzhParams(c.f);
  std::size_t done = 0;
  // Replays only the positions: done is the output offset at which the token starts. What a match
  // copies is checked by the decoding test.
  for (const LzhToken& t : lzhParse(data, c.f)) {
    if (t.length == 0) {
      ASSERT_EQ(t.byte, data[done]);
      ++done;
      continue;
    }
    ASSERT_GE(t.length, kMinMatch);
    ASSERT_LE(t.length, p.longestMatch);
    ASSERT_GE(t.distance, 1);
    // For F30 the first token may reach back 4066 at most; from 30 bytes of output on, the ring
    // size is the limit that counts.
    ASSERT_LE(t.distance, kRingSize);
    // Back into the blanks at most: ring positions past them are not written yet.
    ASSERT_LE(t.distance, done + static_cast<std::size_t>(p.ringStart)) << "at " << done;
    done += t.length;
  }
  EXPECT_EQ(done, data.size());
}

std::vector<Combination> combinations() {
  // The sizes settle the last field: even with every match 60 long, 2500000 repetitive bytes need
  // more than 41666 symbols, past the 32454 that F60 takes to fill the root.
  const std::vector<RoundTripCase> cases = {
      {"incompressible", [] { return sample::incompressible(100000); }, true},
      {"skewed_random", [] { return sample::skewedRandom(150000); }, true},
      {"text", [] { return sample::text(400000); }, true},
      {"picture", [] { return sample::picture(700000); }, true},
      {"repetitive", [] { return sample::repetitive(2500000); }, true},
      {"repetitive_short", [] { return sample::repetitive(40000); }, false},
      {"leading_blanks",
       [] {
         // Blanks from the very first byte can be matched against those the ring starts with, and
         // 5000 of them go more than once round its 4096 places.
         Bytes b(5000, ' ');
         b.push_back('x');
         return b;
       },
       false},
      {"empty", [] { return Bytes{}; }, false},
      {"one_byte", [] { return Bytes{0x41}; }, false},
      {"two_bytes",
       [] {
         return Bytes{0x00, 0xFF};
       },
       false},
  };
  std::vector<Combination> all;
  for (const RoundTripCase& c : cases)
    for (LongestMatch f : {LongestMatch::F30, LongestMatch::F60}) all.push_back({c, f});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Data, RoundTripTest, ::testing::ValuesIn(combinations()),
                         [](const auto& info) {
                           // Both longest matches run the same data, so the name needs the suffix
                           // to stay unique in the suite.
                           return info.param.data.name +
                                  (info.param.f == LongestMatch::F30 ? "_F30" : "_F60");
                         });

TEST(LzhWriterTest, RefusesWhatTheStreamCannotCode) {
  LzhWriter writer(LongestMatch::F30);
  EXPECT_THROW(writer.match(2, 1), std::invalid_argument);
  EXPECT_THROW(writer.match(31, 1), std::invalid_argument);
  EXPECT_THROW(writer.match(3, 0), std::invalid_argument);
  EXPECT_THROW(writer.match(3, 4097), std::invalid_argument);
  writer.match(30, 4096);  // the longest and the farthest are fine
}

// F30 codes 284 symbols and F60 314, so the two trees differ from the start and the same bits lead
// to other leaves. The output buffer has the length of the text, so the comparison turns on
// content alone.
TEST(LzhWriterTest, TheLongestMatchDecidesTheCode) {
  const Bytes text = sample::text(2000);
  const Bytes stream = lzhEncode(text, LongestMatch::F30);
  Bytes wrong(text.size());
  (void)lzhExpand(stream, wrong, LongestMatch::F60);
  EXPECT_NE(wrong, text);
}

}  // namespace
}  // namespace codecs
