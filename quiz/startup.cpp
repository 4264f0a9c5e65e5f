/*
 * Takes the program from its command line to the main loop and out again. runPonderoo handles the
 * switches, checks the video, seeds the random numbers, loads the colours and draws the screen
 * before it hands over to runMainLoop. Endings with a text go through endWithText, which stores it
 * for printExitText and leaves by exitProgram. Data files are found by findProgramFile, which
 * looks in the directories set by setDataDirectories or, with none set, in the host's own places.
 */
#include "quiz/startup.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/bgi/bgi.h"
#include "host/core/data_files.h"
#include "host/core/host.h"
#include "host/core/settings.h"
#include "host/dos/dos_names.h"
#include "host/dos/file_drive.h"
#include "quiz/boxes.h"
#include "quiz/main_screen.h"
#include "quiz/quiz_run.h"
#include "quiz/video_id.h"

namespace ponderoo {

std::uint16_t gSoundOn = 1;
std::uint16_t gAlwaysRight = 0;
InterfaceColours gColours;
Palette gPalette;

namespace {

std::string gExitText;
std::vector<std::filesystem::path> gDataDirectories;

constexpr char kHeader[] = "\nPONDEROO\nby Ira Stenwick\nVERSION 2.01  (Rev 1)\n\n";

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

[[noreturn]] void endWithText(std::string text) {
  // Stored before exitProgram, since nothing after that call runs here.
  gExitText = std::move(text);
  host::Host::current().exitProgram(0);
}

// The window's close button takes the program's own way out (the quit button, then
// quitWithMessage), put back when the run ends.
class CloseToQuit {
 public:
  CloseToQuit() {
    host::Host::current().setCloseHook([] { requestQuit(); });
  }
  ~CloseToQuit() { host::Host::current().setCloseHook(nullptr); }
  CloseToQuit(const CloseToQuit&) = delete;
  CloseToQuit& operator=(const CloseToQuit&) = delete;
};

}  // namespace

void resetProgramState() {
  gSoundOn = 1;
  gAlwaysRight = 0;
  gColours = {};
  gPalette = {};
  gExitText.clear();
  // Also clears the test's texts and gRunning through releaseQuiz; the two resets after it set the
  // remaining state back.
  releaseAll();
  resetScreenState();
  resetQuizState();
}

// matchSwitch returns an index into this list and runPonderoo compares it with the kSwitch
// constants, so the order here must agree with them.
std::vector<std::string> switchTable() {
  return {"VER", "NOMOUSE", "NOSOUND", "S",
          host::PonderooSettings::fromEnvironment().alwaysRightWord};
}

// Skips everything before the first letter, then looks for a table word that the rest begins with,
// ignoring case. What follows the word does not matter: "/nosound1" matches NOSOUND, and anything
// starting with S matches "S". The first match in table order wins; -1 means no letter or no
// match.
int matchSwitch(std::string_view argument, std::span<const std::string> table) {
  std::size_t start = 0;
  while (start < argument.size() && !isLetter(argument[start])) ++start;
  if (start == argument.size()) return -1;
  const std::string_view rest = argument.substr(start);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& word = table[i];
    if (word.empty()) continue;  // an empty word would match every argument
    std::size_t k = 0;
    while (k < word.size() && k < rest.size() &&
           host::asciiUpper(word[k]) == host::asciiUpper(rest[k]))
      ++k;
    if (k == word.size()) return static_cast<int>(i);
  }
  return -1;
}

ColourFile parseColourFile(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> text;
  text.reserve(bytes.size());
  for (std::uint8_t b : bytes)
    if (b != '\r') text.push_back(b);  // text mode
  auto separator = [](std::uint8_t b) { return b == ' ' || b == '\n'; };
  // Tokens the file does not supply stay 0, so a short file still gives a full set of values.
  std::array<std::uint8_t, kColourTokens> values{};
  std::size_t at = 0;
  for (int t = 0; t < kColourTokens && at < text.size(); ++t) {
    // The token's field holds three characters and its terminator; a longer token counts
    // by its first three, the rest passed over.
    char field[kColourTokenField + 1] = {' ', ' ', ' ', '\0'};
    // Counts only the stored characters, while at passes over the whole token: "1234" reads as
    // 123. A short token keeps the field's trailing blanks, where strtol stops. Values wrap to a
    // byte, so 300 becomes 44.
    std::size_t n = 0;
    for (; at < text.size() && !separator(text[at]); ++at)
      if (n < kColourTokenField) field[n++] = static_cast<char>(text[at]);
    while (at < text.size() && separator(text[at])) ++at;
    values[static_cast<std::size_t>(t)] =
        static_cast<std::uint8_t>(std::strtol(field, nullptr, 10) & 0xFF);
  }
  ColourFile file;
  std::uint8_t* colours[] = {
      &file.colours.highlight, &file.colours.shadow,       &file.colours.face,
      &file.colours.groove,    &file.colours.thermometer,  &file.colours.prompt,
      &file.colours.answer,    &file.colours.choosingFill, &file.colours.choosingText,
      &file.colours.message,   &file.colours.questionArea, &file.colours.printing,
      &file.colours.title,     &file.colours.warranty,     &file.colours.help,
      &file.colours.score};
  // The array above fixes which token sets which colour; its order is the order of the file.
  for (std::size_t i = 0; i < 16; ++i) *colours[i] = values[i];
  // The palette follows the sixteen colours as red, green, blue triples: entry 1 takes values 19,
  // 20 and 21, and entry 15 ends at 63.
  for (std::size_t i = 0; i < 16; ++i)
    file.palette[i] = {values[16 + 3 * i], values[17 + 3 * i], values[18 + 3 * i]};
  return file;
}

void loadColourFile() {
  const std::optional<std::filesystem::path> path = findProgramFile("INFO.PDR");
  if (!path) quitWithMessage("ERROR : Can't find PALETTE file!\n");
  std::error_code error;
  const auto size = std::filesystem::file_size(*path, error);
  // quitWithMessage does not return, so the lines after each of these checks can rely on the check
  // having passed.
  if (error || size == 0) quitWithMessage("ERROR : Can't find PALETTE file!\n");
  const std::optional<std::vector<std::uint8_t>> bytes = readProgramFile("INFO.PDR");
  if (!bytes) quitWithMessage("ERROR : Can't open PALETTE file!\n\n");
  const ColourFile file = parseColourFile(*bytes);
  gColours = file.colours;
  gPalette = file.palette;
}

// Packs the top two bits of each colour into six: bit 7 of blue, green and red goes to bits 0 to
// 2, bit 6 to bits 3 to 5. Red 192 alone gives 4 + 32 = 36; the lower six bits of a component have
// no effect.
std::uint8_t rgbToPaletteValue(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  auto bit = [](std::uint16_t v, int b) { return static_cast<unsigned>((v >> b) & 1); };
  return static_cast<std::uint8_t>(bit(blue, 7) | bit(green, 7) << 1 | bit(red, 7) << 2 |
                                   bit(blue, 6) << 3 | bit(green, 6) << 4 | bit(red, 6) << 5);
}

// Reads gPalette, so loadColourFile has to come first.
void applyPalette() {
  for (int i = 0; i < 16; ++i) {
    const PaletteEntry& e = gPalette[static_cast<std::size_t>(i)];
    host::bgi().writePaletteRegister(i, rgbToPaletteValue(e.red, e.green, e.blue));
  }
}

void setDataDirectories(std::vector<std::filesystem::path> directories) {
  gDataDirectories = std::move(directories);
}

std::optional<std::filesystem::path> findProgramFile(std::string_view name) {
  if (gDataDirectories.empty()) return host::findDataFile("ponderoo", name);
  return host::findDataFileIn(gDataDirectories, name);
}

std::optional<std::vector<std::uint8_t>> readProgramFile(std::string_view name) {
  const std::optional<std::filesystem::path> path = findProgramFile(name);
  if (!path) return std::nullopt;
  host::FileBytesRead read = host::readWholeFile(*path);
  if (read.error) return std::nullopt;
  return std::move(read.bytes);
}

// Closes graphics, frees the pictures and the test, then ends the program. The message is copied
// only after releaseAll, so it must not be a view into gQuestion or gAnswers, which are cleared by
// then.
void quitWithMessage(std::string_view message) {
  host::bgi().closeGraph();
  releaseAll();
  endWithText(std::string(message));
}

void releaseAll() {
  releasePictures();
  releaseQuiz();
}

const std::string& exitText() { return gExitText; }

void printExitText() {
  // Written by length, so a percent sign in the text is not taken as a format.
  std::fwrite(gExitText.data(), 1, gExitText.size(), stdout);
  std::fflush(stdout);
}

std::string helpText() {
  return std::string(kHeader) +
         "/VER     - program version\n"
         "/NOMOUSE - disables mouse\n"
         "/NOSOUND - defaults to no sound\n"
         "/?       - this help\n\n";
}

std::string versionText() {
  return std::string(kHeader) +
         "Developed for use with 100% IBM compatibles\n"
         "that have 640K memory, DOS version 3.3 or later,\n"
         "and VGA display adapters.\n\n\n";
}

void runPonderoo(int argc, const char* const* argv) {
  host::Host& host = host::Host::current();
  bool mouseWanted = true;
  // Tested apart from the table because "/?" has no letter for matchSwitch to start from; it
  // counts only as the first argument.
  if (argc > 1 && host::equalsIgnoringAsciiCase(argv[1], "/?")) endWithText(helpText());
  const std::vector<std::string> table = switchTable();
  for (int i = 1; i < argc; ++i) {
    switch (matchSwitch(argv[i], table)) {
      // endWithText is declared noreturn, so control does not fall into the next case.
      case kSwitchVersion: endWithText(versionText());
      case kSwitchNoMouse: mouseWanted = false; break;
      case kSwitchNoSound:
      case kSwitchSound: gSoundOn = 0; break;
      case kSwitchAlwaysRight: gAlwaysRight = 1; break;
      default: break;
    }
  }
  constexpr char kNoVga[] = "You need a VGA monitor to run this program!\n";
  if (identifyVideo() != kVideoVga) endWithText(kNoVga);
  // The check opened the screen; should graphics still not start, there is nothing to draw
  // on, which is the same refusal.
  if (!host::bgi().initGraph()) endWithText(kNoVga);
  CloseToQuit closeToQuit;

  const host::TimeOfDay now = host.timeOfDay();
  // Hundredths of a second since midnight: 01:02:03.04 gives 372304. The largest value, 8639999,
  // fits an int.
  seedRandom(static_cast<unsigned>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 +
                                   now.hundredths));
  // The colours must be in place before the palette is written and before anything is drawn with
  // gColours.
  loadColourFile();
  applyPalette();
  host::bgi().setSolidFill(gColours.face);
  if (mouseWanted) {
    (void)mouseReset();  // no driver: the program is worked from the keyboard
    mouseShow();
  }
  showAboutBox(AboutForm::StartUp);
  drawPanel(148, 352, 490, 414);
  {
    PointerHidden hidden;
    host::bgi().setColor(gColours.title);
    drawCentredText(0, 640, 380, "Decompressing graphics, please wait.");
  }
  // Comes after the notice above, so that it is on the screen while the pictures load.
  loadScreenPictures();
  drawMainScreen(true);
  runMainLoop();
  quitWithMessage("");
}

}  // namespace ponderoo
