/*
 * Checks how terminal input bytes become BIOS key words, with the scan code in the high byte and
 * the character in the low one. The table calls decodeKey on one buffer at a time, together with
 * the state of the input, because the same bytes can mean different things while more may still
 * follow. The last test runs a whole byte string through ByteKeySource, which has to move past
 * each decoded key and drop the sequences that are no keys.
 */
#include "host/text/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

using Kind = KeyDecode::Kind;

struct Case {
  const char* name;
  std::string bytes;
  // Whether more bytes may still come; it settles a lone Esc, an unfinished sequence and an empty
  // buffer.
  InputState state;
  Kind kind;
  // For example 1E61h is scan code 1Eh with 'a' (61h). Cursor and function keys have a low byte of
  // 0, and results that are not a key have 0 for the whole word.
  std::uint16_t keyWord;
  // Bytes the result uses up from the front of the buffer: "yes" gives 1 and leaves "es" for the
  // next call. It is 0 for NeedMore and EndOfInput, but a skipped sequence has its full length so
  // that the caller can get past it.
  std::size_t length;
};

// More may arrive, so a lone Esc gives NeedMore.
constexpr InputState kOpen = InputState::Open;
// Nothing followed in time: a lone Esc is now the key 011Bh, but an empty buffer is still
// NeedMore, not the end.
constexpr InputState kPaused = InputState::Paused;
// No more will come: a lone Esc is a key here too, and only in this state does an empty buffer
// give EndOfInput.
constexpr InputState kEnded = InputState::Ended;

// In the sequences with a second parameter, 2 is Shift and 5 is Ctrl: ESC [ 1 ; 5 D is Ctrl-Left,
// 7300h, while Shift-Up keeps the plain 4800h. A byte that cannot start a longer form is taken
// alone: in E9h followed by "x" the second byte does not continue a UTF-8 character, so E9h counts
// as a code page character of length 1 and "x" stays in the buffer.
TEST(KeyDecoder, Table) {
  const Case cases[] = {
      // Plain keys on the US layout.
      {"a", "a", kOpen, Kind::Key, 0x1E61, 1},
      {"A", "A", kOpen, Kind::Key, 0x1E41, 1},
      {"y of several", "yes", kOpen, Kind::Key, 0x1579, 1},
      {"digit", "1", kOpen, Kind::Key, 0x0231, 1},
      {"!", "!", kOpen, Kind::Key, 0x0221, 1},
      {"space", " ", kOpen, Kind::Key, 0x3920, 1},
      {"slash", "/", kOpen, Kind::Key, 0x352F, 1},
      {"Enter", "\r", kOpen, Kind::Key, 0x1C0D, 1},
      {"LF from a pipe", "\n", kOpen, Kind::Key, 0x1C0D, 1},
      {"Backspace (DEL)", "\x7f", kOpen, Kind::Key, 0x0E08, 1},
      {"Backspace (BS)", "\b", kOpen, Kind::Key, 0x0E08, 1},
      {"Tab", "\t", kOpen, Kind::Key, 0x0F09, 1},
      {"Ctrl-C", "\x03", kOpen, Kind::Key, 0x2E03, 1},
      {"Ctrl-A", "\x01", kOpen, Kind::Key, 0x1E01, 1},
      {"Ctrl-Z", "\x1a", kOpen, Kind::Key, 0x2C1A, 1},
      // Esc: alone only once nothing follows.
      {"lone Esc waits", "\x1b", kOpen, Kind::NeedMore, 0, 0},
      {"lone Esc after the pause", "\x1b", kPaused, Kind::Key, 0x011B, 1},
      {"lone Esc at the end", "\x1b", kEnded, Kind::Key, 0x011B, 1},
      {"Esc then a letter", "\x1bx", kOpen, Kind::Key, 0x011B, 1},
      {"Esc Esc", "\x1b\x1b", kOpen, Kind::Key, 0x011B, 1},
      {"unfinished CSI waits", "\x1b[1;", kOpen, Kind::NeedMore, 0, 0},
      {"unfinished CSI after the pause", "\x1b[", kPaused, Kind::Key, 0x011B, 1},
      // Cursor keys, both modes.
      {"Up", "\x1b[A", kOpen, Kind::Key, 0x4800, 3},
      {"Down", "\x1b[B", kOpen, Kind::Key, 0x5000, 3},
      {"Right", "\x1b[C", kOpen, Kind::Key, 0x4D00, 3},
      {"Left", "\x1b[D", kOpen, Kind::Key, 0x4B00, 3},
      {"Up (application)", "\x1bOA", kOpen, Kind::Key, 0x4800, 3},
      {"Left (application)", "\x1bOD", kOpen, Kind::Key, 0x4B00, 3},
      {"Shift-Up", "\x1b[1;2A", kOpen, Kind::Key, 0x4800, 6},
      {"Ctrl-Left", "\x1b[1;5D", kOpen, Kind::Key, 0x7300, 6},
      {"Ctrl-Right", "\x1b[1;5C", kOpen, Kind::Key, 0x7400, 6},
      {"Ctrl-Up: function 10h only", "\x1b[1;5A", kOpen, Kind::Skip, 0, 6},
      // Home, End and the editing block.
      {"Home CSI H", "\x1b[H", kOpen, Kind::Key, 0x4700, 3},
      {"End CSI F", "\x1b[F", kOpen, Kind::Key, 0x4F00, 3},
      {"Home SS3 H", "\x1bOH", kOpen, Kind::Key, 0x4700, 3},
      {"End SS3 F", "\x1bOF", kOpen, Kind::Key, 0x4F00, 3},
      {"Home 1~", "\x1b[1~", kOpen, Kind::Key, 0x4700, 4},
      {"Home 7~", "\x1b[7~", kOpen, Kind::Key, 0x4700, 4},
      {"Ins", "\x1b[2~", kOpen, Kind::Key, 0x5200, 4},
      {"Del", "\x1b[3~", kOpen, Kind::Key, 0x5300, 4},
      {"End 4~", "\x1b[4~", kOpen, Kind::Key, 0x4F00, 4},
      {"End 8~", "\x1b[8~", kOpen, Kind::Key, 0x4F00, 4},
      {"PgUp", "\x1b[5~", kOpen, Kind::Key, 0x4900, 4},
      {"PgDn", "\x1b[6~", kOpen, Kind::Key, 0x5100, 4},
      {"Ctrl-Home", "\x1b[1;5H", kOpen, Kind::Key, 0x7700, 6},
      {"Ctrl-PgDn", "\x1b[6;5~", kOpen, Kind::Key, 0x7600, 6},
      // Function keys.
      {"F1", "\x1bOP", kOpen, Kind::Key, 0x3B00, 3},
      {"F2", "\x1bOQ", kOpen, Kind::Key, 0x3C00, 3},
      {"F3", "\x1bOR", kOpen, Kind::Key, 0x3D00, 3},
      {"F4", "\x1bOS", kOpen, Kind::Key, 0x3E00, 3},
      {"F1 11~", "\x1b[11~", kOpen, Kind::Key, 0x3B00, 5},
      {"F4 14~", "\x1b[14~", kOpen, Kind::Key, 0x3E00, 5},
      {"F5", "\x1b[15~", kOpen, Kind::Key, 0x3F00, 5},
      {"F6", "\x1b[17~", kOpen, Kind::Key, 0x4000, 5},
      {"F7", "\x1b[18~", kOpen, Kind::Key, 0x4100, 5},
      {"F8", "\x1b[19~", kOpen, Kind::Key, 0x4200, 5},
      {"F9", "\x1b[20~", kOpen, Kind::Key, 0x4300, 5},
      {"F10", "\x1b[21~", kOpen, Kind::Key, 0x4400, 5},
      {"F11", "\x1b[23~", kOpen, Kind::Key, 0x8500, 5},
      {"F12", "\x1b[24~", kOpen, Kind::Key, 0x8600, 5},
      {"Shift-F1", "\x1b[1;2P", kOpen, Kind::Key, 0x5400, 6},
      {"Ctrl-F10", "\x1b[21;5~", kOpen, Kind::Key, 0x6700, 7},
      {"Shift-F12", "\x1b[24;2~", kOpen, Kind::Key, 0x8800, 7},
      {"Linux console F1", "\x1b[[A", kOpen, Kind::Key, 0x3B00, 4},
      {"Linux console F5", "\x1b[[E", kOpen, Kind::Key, 0x3F00, 4},
      {"Shift-Tab", "\x1b[Z", kOpen, Kind::Key, 0x0F00, 3},
      // Sequences that are no keys are dropped whole.
      {"unknown tilde code", "\x1b[99~", kOpen, Kind::Skip, 0, 5},
      {"cursor report", "\x1b[12;40R", kOpen, Kind::Skip, 0, 8},
      {"bracketed paste mark", "\x1b[200~", kOpen, Kind::Skip, 0, 6},
      {"private report", "\x1b[?1;2c", kOpen, Kind::Skip, 0, 7},
      {"focus in", "\x1b[I", kOpen, Kind::Skip, 0, 3},
      // UTF-8: code page 437 characters, as an Alt-keypad entry delivers them.
      {"e acute", "\xc3\xa9", kOpen, Kind::Key, 0x0082, 2},
      {"full block", "\xe2\x96\x88", kOpen, Kind::Key, 0x00DB, 3},
      {"not in the code page", "\xe2\x82\xac", kOpen, Kind::Skip, 0, 3},
      {"half a character waits", "\xc3", kOpen, Kind::NeedMore, 0, 0},
      {"a lone high byte", "\xe9x", kOpen, Kind::Key, 0x00E9, 1},
      // End of input.
      {"nothing yet", "", kOpen, Kind::NeedMore, 0, 0},
      {"nothing after the pause", "", kPaused, Kind::NeedMore, 0, 0},
      {"end of input", "", kEnded, Kind::EndOfInput, 0, 0},
  };
  for (const Case& c : cases) {
    const KeyDecode d = decodeKey(c.bytes, c.state);
    EXPECT_EQ(d.kind, c.kind) << c.name;
    // The message shows the word in hex because the check itself prints decimal numbers.
    EXPECT_EQ(d.keyWord, c.keyWord) << c.name << std::hex << " got 0x" << d.keyWord;
    EXPECT_EQ(d.length, c.length) << c.name;
  }
}

TEST(KeyDecoder, ByteSourceReadsKeysThenTheEnd) {
  // Four pieces: "y", Up, an unknown sequence and a lone Esc. The Esc is a key at once, as nothing
  // can follow it.
  ByteKeySource keys("y\x1b[A\x1b[99~\x1b");
  EXPECT_EQ(keys.waitKey(), (KeyRead{false, 0x1579}));
  // Polling and waiting take from the same position, so the two can be mixed.
  EXPECT_EQ(keys.pollKey(), (KeyRead{false, 0x4800}));
  EXPECT_EQ(keys.waitKey(), (KeyRead{false, 0x011B}));  // the unknown sequence is skipped
  EXPECT_EQ(keys.waitKey(), (KeyRead{true, 0}));
  // The end is not used up by reading it; each further read reports it again.
  EXPECT_EQ(keys.waitKey(), (KeyRead{true, 0}));
}

}  // namespace
}  // namespace host
