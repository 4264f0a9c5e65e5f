// Both decoders on hand-made streams: the hand vector, the output bounds, zero bits past the
// end, the packed limit, and the pull decoder's requests, spill and open rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "codecs/lzhuf_decode.h"
#include "codecs/lzhuf_encode.h"
#include "codecs/tests/sample_data.h"

namespace codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The 0xEE fill makes a byte the decoder skipped stand out from decoded text or blanks.
Bytes expand(const Bytes& packed, std::size_t size, LongestMatch f) {
  Bytes out(size, 0xEE);
  EXPECT_EQ(lzhExpand(packed, out, f), size);
  return out;
}

// The size is passed apart from the stream, so a test can declare more bytes than the stream
// really codes.
Bytes sized(std::uint32_t size, const Bytes& stream) {
  Bytes out(4 + stream.size());
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(size >> (8 * i));
  std::copy(stream.begin(), stream.end(), out.begin() + 4);
  return out;
}

// A source that counts its reads and can be made to fail.
class ProbeSource final : public ByteSource {
 public:
  // bytes_ is declared before inner_ and so is filled first; swapping the two members would build
  // inner_ from a vector that does not exist yet.
  explicit ProbeSource(Bytes bytes) : bytes_(std::move(bytes)), inner_(bytes_) {}
  std::size_t read(std::span<std::uint8_t> into) override {
    ++reads;
    // Once reached, the failure sticks: failing is never set back here, and failed reads are still
    // counted.
    if (failFromRead != 0 && reads >= failFromRead) failing = true;
    // A failing read hands out 0 bytes, so only failed() tells the caller that this was an error.
    return failing ? 0 : inner_.read(into);
  }
  bool failed() const override { return failing; }
  int reads = 0;
  bool failing = false;
  int failFromRead = 0;  // the read (counted from 1) from which on the source fails; 0 never

 private:
  Bytes bytes_;
  MemorySource inner_;
};

TEST(LzhExpandTest, HandVectorGivesThreeBlanks) {
  // 11001000 is the match symbol of length 3 in the initial tree; the 9 zero bits after it
  // (the last one past the end) are position 0: ring 4065, then the two bytes just copied.
  EXPECT_EQ(expand({0xC8, 0x00}, 3, LongestMatch::F30), bytesOf("   "));
  // The writer codes 8 bits for the symbol, 3 for the upper position and 6 for the lower, 17 in
  // all, hence a third byte. The decode above gets only 16 of them.
  LzhWriter writer(LongestMatch::F30);
  writer.match(3, 1);
  EXPECT_EQ(writer.finish(), (Bytes{0xC8, 0x00, 0x00}));
}

// The read count is the point here: a return value of 0 alone would not show whether the source
// had been touched.
TEST(LzhExpandTest, EmptyDestinationReadsNothing) {
  ProbeSource source({0xC8, 0x00});
  Bytes none;
  EXPECT_EQ(lzhExpand(source, 2, none, LongestMatch::F30), 0u);
  EXPECT_EQ(source.reads, 0);
}

struct BoundCase {
  std::string name;
  std::size_t size;  // the destination, shorter than what the stream codes
};

// GoogleTest finds this by the type's namespace and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class OutputBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(OutputBoundTest, NeverWritesPastTheDestination) {
  // "A" then a match of 60: 61 bytes coded.
  LzhWriter writer(LongestMatch::F60);
  writer.literal('A');
  writer.match(60, 1);
  const Bytes stream = writer.finish();
  const std::size_t size = GetParam().size;
  // The 64 spare bytes are more than one longest match. Even with a destination of 1, a match
  // written in full would end at byte 61 of 65, so an overrun shows up in the check below and does
  // not damage other memory.
  Bytes buffer(size + 64, 0xEE);
  EXPECT_EQ(lzhExpand(stream, std::span(buffer).first(size), LongestMatch::F60), size);
  for (std::size_t i = 0; i < buffer.size(); ++i)
    ASSERT_EQ(buffer[i], i < size ? 'A' : 0xEE) << "byte " << i;
}

// The sizes stop the output at different places: before the match starts, after 1 of its 60 bytes,
// after 29, and after 59.
INSTANTIATE_TEST_SUITE_P(Sizes, OutputBoundTest,
                         ::testing::Values(BoundCase{"literal_only", 1},
                                           BoundCase{"first_match_byte", 2},
                                           BoundCase{"inside_the_match", 30},
                                           BoundCase{"one_before_its_end", 60}),
                         [](const auto& info) { return info.param.name; });

TEST(LzhExpandTest, InputPastItsEndReadsAsZeroBits) {
  const Bytes text = sample::text(3000);
  Bytes stream = lzhEncode(text, LongestMatch::F30);
  stream.resize(stream.size() / 2);
  Bytes padded = stream;
  padded.resize(stream.size() + 4000, 0);
  // Half the stream cannot hold the whole text of 3000 bytes, so asking for 6000 makes the decoder
  // run well past the end of the input. The copy with real zero bytes must then give the same
  // output.
  EXPECT_EQ(expand(stream, 6000, LongestMatch::F30), expand(padded, 6000, LongestMatch::F30));
  // An empty input is the extreme case: every bit is past the end.
  EXPECT_EQ(expand({}, 500, LongestMatch::F60), expand(Bytes(400, 0), 500, LongestMatch::F60));
}

TEST(LzhExpandTest, ReadsNoMoreThanThePackedSize) {
  const Bytes text = sample::text(3000);
  Bytes stream = lzhEncode(text, LongestMatch::F30);
  const std::size_t cut = stream.size() / 2;
  // Real bytes follow the cut, unlike in the test above, so the decoder has to stop at the packed
  // size by itself and not because the source ran dry.
  Bytes followed = stream;
  followed.resize(cut);
  followed.insert(followed.end(), 100, 0xFF);  // the next chunk of an archive, say
  ProbeSource source(followed);
  Bytes limited(text.size());
  ASSERT_EQ(lzhExpand(source, cut, limited, LongestMatch::F30), text.size());
  stream.resize(cut);
  // Past the packed size the decoder must act as if the input had ended, so the result equals that
  // of the stream cut at the same place.
  EXPECT_EQ(limited, expand(stream, text.size(), LongestMatch::F30));
  // The counter-check: without the limit the 0xFF bytes do change the output, so the equality
  // above really shows the limit at work.
  EXPECT_NE(limited, expand(followed, text.size(), LongestMatch::F30));
}

TEST(LzhExpandTest, APackedSizeBeyondTheDataReadsZeros) {
  // A directory entry may claim a longer chunk than the file holds.
  const Bytes text = sample::text(3000);
  Bytes stream = lzhEncode(text, LongestMatch::F60);
  stream.resize(stream.size() / 2);
  ProbeSource source(stream);
  Bytes out(text.size());
  // The claimed size is far above what the source holds; the destination alone ends the decode,
  // and the missing input counts as zero bits.
  EXPECT_EQ(lzhExpand(source, 1u << 30, out, LongestMatch::F60), text.size());
  EXPECT_EQ(out, expand(stream, text.size(), LongestMatch::F60));
}

TEST(LzhExpandTest, FromAFileStopsAtTheChunk) {
  const Bytes picture = sample::picture(20000);
  const Bytes stream = lzhEncode(picture, LongestMatch::F30);
  // The file from tmpfile is deleted when it is closed, and unique_ptr closes it on each way out,
  // including a failed ASSERT.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  ASSERT_NE(file, nullptr);
  // The 17 bytes put the chunk at an odd offset, and the 9000 after it are enough for a decoder
  // that reads whole 4096-byte blocks to run past the chunk.
  const Bytes before(17, 'x'), after(9000, 0x5A);
  for (const Bytes* part : {&before, &stream, &after})
    ASSERT_EQ(std::fwrite(part->data(), 1, part->size(), file.get()), part->size());
  ASSERT_EQ(std::fseek(file.get(), 17, SEEK_SET), 0);
  FileSource source(file.get());
  Bytes out(picture.size());
  EXPECT_EQ(lzhExpand(source, stream.size(), out, LongestMatch::F30), out.size());
  EXPECT_EQ(out, picture);
  // ftell counts the bytes taken from the stream, not what stdio has buffered, so this catches
  // reads beyond the chunk that leave the output correct.
  EXPECT_LE(std::ftell(file.get()), static_cast<long>(17 + stream.size()));
  EXPECT_FALSE(source.failed());
}

// Another stream is decoded between two decodes of the same one. A tree or ring kept from call to
// call would make the second result differ from the first.
TEST(LzhExpandTest, EveryCallStartsAfresh) {
  const Bytes text = sample::text(5000);
  const Bytes stream = lzhEncode(text, LongestMatch::F60);
  const Bytes first = expand(stream, text.size(), LongestMatch::F60);
  (void)expand(lzhEncode(sample::picture(5000), LongestMatch::F60), 5000, LongestMatch::F60);
  EXPECT_EQ(expand(stream, text.size(), LongestMatch::F60), first);
  EXPECT_EQ(first, text);
}

// ---- The pull decoder.

Bytes readAll(LzhReader& reader, const std::vector<std::size_t>& requests) {
  // Each request gets its own buffer and the pieces are joined, so the result can be compared with
  // a decode in one go whatever the request sizes were.
  Bytes out;
  for (std::size_t n : requests) {
    Bytes piece(n, 0xEE);
    EXPECT_EQ(lzhRead(reader, piece), 0);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

struct RequestCase {
  std::string name;
  std::vector<std::size_t> requests;
};

std::vector<std::size_t> crossmereRequests() {
  // 52 * 512 = 26624, and 128 + 32 + 15488 bring the total to 42272, the sum that the test below
  // insists on.
  std::vector<std::size_t> r(52, 512);
  r.insert(r.end(), {128, 32, 15488});
  return r;
}

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class RequestPatternTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestPatternTest, EqualsAOnePieceDecode) {
  const std::vector<std::size_t>& requests = GetParam().requests;
  const std::size_t total = std::accumulate(requests.begin(), requests.end(), std::size_t{0});
  // A pattern that does not add up to the shared total stops here, before it can look like a
  // decoder error.
  ASSERT_EQ(total, 42272u);
  const Bytes pictures = sample::picture(total, 11);
  const Bytes stream = lzhEncode(pictures, LongestMatch::F60);
  const Bytes file = sized(static_cast<std::uint32_t>(total), stream);
  MemorySource source(file);
  LzhReader reader(LongestMatch::F60);
  ASSERT_EQ(lzhOpen(reader, source), 0);
  EXPECT_EQ(reader.decodedSize(), total);
  const Bytes pulled = readAll(reader, requests);
  // Two comparisons: the first sets the pull decoder against the one-piece decoder, the second
  // sets it against the input, which would also show an error common to both decoders.
  EXPECT_EQ(pulled, expand(stream, total, LongestMatch::F60));
  EXPECT_EQ(pulled, pictures);
}

// Whole pieces, then a shorter one for the remainder if there is any: evenly(59, 42272) gives 716
// pieces of 59 and one of 28.
std::vector<std::size_t> evenly(std::size_t piece, std::size_t total) {
  std::vector<std::size_t> r(total / piece, piece);
  if (total % piece) r.push_back(total % piece);
  return r;
}

// Pieces of 59 and 61 lie on either side of the longest match, 60, so request ends drift through
// the matches; single bytes make every match longer than its request.
INSTANTIATE_TEST_SUITE_P(Patterns, RequestPatternTest,
                         ::testing::Values(RequestCase{"crossmere_pictures", crossmereRequests()},
                                           RequestCase{"one_piece", {42272}},
                                           RequestCase{"single_bytes", evenly(1, 42272)},
                                           RequestCase{"longest_match_less_one", evenly(59, 42272)},
                                           RequestCase{"longest_match_plus_one",
                                                       evenly(61, 42272)}),
                         [](const auto& info) { return info.param.name; });

// Literals "abcdefghij", a match of 10 at distance 10, literal 'Z': 21 bytes in 12 symbols.
Bytes tenAndTen() {
  LzhWriter writer(LongestMatch::F60);
  for (char c = 'a'; c <= 'j'; ++c) writer.literal(static_cast<std::uint8_t>(c));
  // Ten bytes come from this one symbol, so the count of decoded bytes jumps from 10 to 20
  // wherever in the match a request ends.
  writer.match(10, 10);
  writer.literal('Z');
  return sized(21, writer.finish());
}

// Returns a string so that a failed comparison prints readable text; the result code is checked
// here for every caller.
std::string pull(LzhReader& reader, std::size_t n) {
  Bytes piece(n, 0xEE);
  EXPECT_EQ(lzhRead(reader, piece), 0);
  return std::string(piece.begin(), piece.end());
}

// One request on the stream of tenAndTen and what it must leave behind.
struct Step {
  std::size_t n;
  std::string bytes;
  // Bytes already decoded but not yet handed out. In each row below, the bytes delivered so far
  // plus these equal produced: after the first request of 15, 15 + 5 = 20.
  std::size_t spilled;
  std::uint64_t produced;  // decoded since the open, spilled bytes included
};

struct SpillCase {
  std::string name;
  std::vector<Step> steps;
};

void PrintTo(const SpillCase& c, std::ostream* os) { *os << c.name; }

class SpillTest : public ::testing::TestWithParam<SpillCase> {};

TEST_P(SpillTest, KeepsTheRestOfAMatchForTheNextRequest) {
  const Bytes file = tenAndTen();
  MemorySource source(file);
  // The stream is coded with F60, so the reader built without an argument has to decode that form.
  LzhReader reader;
  ASSERT_EQ(lzhOpen(reader, source), 0);
  // All steps run on one reader in order, and each starts from the spill the step before it left.
  // They cannot be reordered or run alone.
  for (const Step& step : GetParam().steps) {
    EXPECT_EQ(pull(reader, step.n), step.bytes);
    EXPECT_EQ(reader.spilled(), step.spilled) << "after " << step.bytes;
    EXPECT_EQ(reader.produced(), step.produced) << "after " << step.bytes;
  }
}

// The empty requests are placed both before the first symbol and in the middle of a spill; in
// neither place may they decode anything or lose waiting bytes.
INSTANTIATE_TEST_SUITE_P(
    Requests, SpillTest,
    ::testing::Values(
        // The match's last 5 bytes wait in the spill and come first next time.
        SpillCase{"ending_inside_a_match", {{15, "abcdefghijabcde", 5, 20}, {6, "fghijZ", 0, 21}}},
        // Served from the spill alone: nothing more is decoded, not even at its exact size.
        SpillCase{
            "smaller_than_the_spill",
            {{11, "abcdefghija", 9, 20}, {3, "bcd", 6, 20}, {6, "efghij", 0, 20}, {1, "Z", 0, 21}}},
        // Ending on the last byte of a literal, then of a match: no spill, 'Z' not decoded.
        SpillCase{"ending_on_a_symbol",
                  {{10, "abcdefghij", 0, 10}, {10, "abcdefghij", 0, 20}, {1, "Z", 0, 21}}},
        SpillCase{
            "empty_requests",
            {{0, "", 0, 0}, {12, "abcdefghijab", 8, 20}, {0, "", 8, 20}, {9, "cdefghijZ", 0, 21}}}),
    [](const auto& info) { return info.param.name; });

struct OpenCase {
  std::string name;
  Bytes file;
  // What lzhOpen returns: 0 when the stream is opened, 1 when it is refused.
  int result;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class LzhOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LzhOpenTest, RefusesWhatCannotHoldAStream) {
  MemorySource source(GetParam().file);
  LzhReader reader;
  EXPECT_EQ(lzhOpen(reader, source), GetParam().result);
}

// A size field with no stream behind it still opens, since missing input reads as zeros. The last
// case is 65536, whose low 16 bits are all zero: a zero test on those alone would refuse it.
INSTANTIATE_TEST_SUITE_P(Files, LzhOpenTest,
                         ::testing::Values(OpenCase{"all_zero_size", {0, 0, 0, 0, 0xC8, 0x00}, 1},
                                           OpenCase{"empty_file", {}, 1},
                                           OpenCase{"three_bytes", {3, 0, 0}, 1},
                                           OpenCase{"size_only", {3, 0, 0, 0}, 0},
                                           OpenCase{"size_above_16_bits", {0, 0, 1, 0, 0xC8}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(LzhReadTest, EndOfFileInsideTheStreamIsNoError) {
  const Bytes text = sample::text(4000);
  Bytes stream = lzhEncode(text, LongestMatch::F60);
  stream.resize(stream.size() / 3);
  const Bytes file = sized(4000, stream);
  MemorySource source(file);
  LzhReader reader;
  ASSERT_EQ(lzhOpen(reader, source), 0);
  // The first two requests use up the declared 4000 bytes; the third asks for 500 more and still
  // succeeds, so the size in the file does not limit lzhRead.
  const Bytes pulled = readAll(reader, {1000, 3000, 500});  // even past the declared size
  Bytes whole = expand(stream, 4500, LongestMatch::F60);
  EXPECT_EQ(pulled, whole);
}

TEST(LzhReadTest, AStreamErrorIsReportedAndWritesNothing) {
  ProbeSource source(tenAndTen());
  LzhReader reader;
  ASSERT_EQ(lzhOpen(reader, source), 0);
  EXPECT_EQ(pull(reader, 4), "abcd");
  // Setting this makes failed() true at once, with no further read needed. The short stream fits
  // in one block, so the reader cannot count on another read to notice the error.
  source.failing = true;
  Bytes piece(4, 0xEE);
  EXPECT_EQ(lzhRead(reader, piece), 1);
  // The buffer must be left as it was, so a caller never takes half-decoded bytes for data.
  EXPECT_EQ(piece, Bytes(4, 0xEE));
  // A new reader on the same source must be refused as well: the failure belongs to the source,
  // not to the reader.
  LzhReader again;
  EXPECT_EQ(lzhOpen(again, source), 1);
}

TEST(LzhReadTest, AnErrorWhileTheLastRequestIsDecodedIsReported) {
  // Incompressible bytes pack to more than one 4096-byte block: the second block is read
  // (and fails) inside the one request, after which nothing would look at the stream again.
  const Bytes data = sample::incompressible(6000);
  ProbeSource source(lzhEncodeSized(data, LongestMatch::F60));
  source.failFromRead = 3;  // 1 the size, 2 the first block
  LzhReader reader;
  ASSERT_EQ(lzhOpen(reader, source), 0);
  Bytes all(data.size());
  // One request covers all the data, so this return value is the only chance to report the error.
  EXPECT_EQ(lzhRead(reader, all), 1);
  // Exactly three: the size, the first block and the failed read. The reader does not try the
  // source again after that.
  EXPECT_EQ(source.reads, 3);
}

TEST(LzhReadTest, WithoutAnOpenStreamNothingIsWritten) {
  LzhReader reader;
  Bytes piece(4, 0xEE);
  // The result is 0 although no bytes were delivered, so 0 means no stream error, not that the
  // buffer was filled.
  EXPECT_EQ(lzhRead(reader, piece), 0);
  EXPECT_EQ(piece, Bytes(4, 0xEE));
  const Bytes zeros(4, 0);
  MemorySource zero(zeros);
  EXPECT_EQ(lzhOpen(reader, zero), 1);  // a refused open closes the reader
  EXPECT_EQ(lzhRead(reader, piece), 0);
  EXPECT_EQ(piece, Bytes(4, 0xEE));
}

TEST(LzhReadTest, OpeningAgainStartsOver) {
  const Bytes file = tenAndTen();
  MemorySource first(file);
  LzhReader reader;
  ASSERT_EQ(lzhOpen(reader, first), 0);
  // Stops inside the match on purpose: 5 bytes wait in the spill, and the tree and ring have moved
  // on from their starting state.
  EXPECT_EQ(pull(reader, 15), "abcdefghijabcde");
  MemorySource second(file);
  // Opening must drop all of that. A spill left over would put "fghij" in front, and an old tree
  // would decode other symbols.
  ASSERT_EQ(lzhOpen(reader, second), 0);
  EXPECT_EQ(reader.spilled(), 0u);
  EXPECT_EQ(pull(reader, 21), "abcdefghijabcdefghijZ");
}

}  // namespace
}  // namespace codecs
