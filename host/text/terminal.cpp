#include "host/text/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/text/cp437.h"

namespace host {
namespace {

std::uint64_t nowMicros() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;  // the reader is gone; nothing sensible is left to do with the output
    }
  }
}

// ---------------------------------------------------------------------------------------
// What a signal handler needs to put the terminal back, kept where it can reach it without
// locks or allocation.
struct SignalRescue {
  int outputFd = -1;
  int termiosFds[2] = {-1, -1};  // the input terminal, and one opened for the cursor query
  struct termios termios[2];
  // The input terminal's mode during the run, taken again after a stop.
  int rawFd = -1;
  struct termios raw;
  // On a terminal: the bytes that reset colours, show the cursor and move below the drawing.
  // To a pipe or a file: the text the program wrote that has not gone out yet (at most 25
  // rows of 80 glyphs of 3 bytes). Two buffers so the handler never sees one half written.
  char exitBytes[2][8192];
  volatile std::sig_atomic_t exitLength[2] = {0, 0};
  volatile std::sig_atomic_t current = 0;
  // The exit bytes are text for a pipe: written once, at the end, never on a stop.
  volatile std::sig_atomic_t plainOutput = 0;
  // Set when the process was continued after a stop: the drawing must be made again.
  volatile std::sig_atomic_t resumed = 0;
  bool installed = false;
  struct sigaction previous[3];
  struct sigaction previousStop[2];
};
SignalRescue gRescue;
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStopSignals[2] = {SIGTSTP, SIGCONT};

void writeExitBytes() {
  const int i = gRescue.current;
  if (gRescue.outputFd >= 0 && gRescue.exitLength[i] > 0) {
    ssize_t ignored = ::write(gRescue.outputFd, gRescue.exitBytes[i],
                              static_cast<std::size_t>(gRescue.exitLength[i]));
    (void)ignored;
  }
}

void handBackTerminal() {
  for (int k = 0; k < 2; ++k) {
    if (gRescue.termiosFds[k] >= 0)
      ::tcsetattr(gRescue.termiosFds[k], TCSANOW, &gRescue.termios[k]);
  }
}

// Takes the terminal's run mode again, unless the process now runs in the background (where
// changing the mode would stop it once more).
void takeTerminalAgain() {
  if (gRescue.rawFd < 0) return;
  const pid_t foreground = ::tcgetpgrp(gRescue.rawFd);  // -1: not our controlling terminal
  if (foreground == -1 || foreground == ::getpgrp())
    ::tcsetattr(gRescue.rawFd, TCSANOW, &gRescue.raw);
}

extern "C" void continueTerminal(int) {
  const int savedErrno = errno;
  takeTerminalAgain();
  gRescue.resumed = 1;
  errno = savedErrno;
}

// Ctrl-Z: the terminal as the shell wants it, then the stop itself; on the way back (SIGCONT)
// the run's mode again.
extern "C" void suspendTerminal(int) {
  const int savedErrno = errno;
  if (gRescue.plainOutput == 0) writeExitBytes();
  handBackTerminal();
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  takeTerminalAgain();
  gRescue.resumed = 1;
  errno = savedErrno;
}

extern "C" void rescueTerminal(int sig) {
  const int savedErrno = errno;
  writeExitBytes();
  handBackTerminal();
  // SA_RESETHAND put the default action back; the raised signal ends the process once this
  // handler returns.
  ::raise(sig);
  errno = savedErrno;
}

void setExitBytes(const std::string& bytes) {
  const int next = 1 - gRescue.current;
  const std::size_t n = std::min(bytes.size(), sizeof gRescue.exitBytes[0]);
  std::memcpy(gRescue.exitBytes[next], bytes.data(), n);
  gRescue.exitLength[next] = static_cast<std::sig_atomic_t>(n);
  gRescue.current = next;
}

void installSignalHandlers() {
  if (gRescue.installed) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = rescueTerminal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int k = 0; k < 3; ++k) ::sigaction(kSignals[k], &sa, &gRescue.previous[k]);
  struct sigaction stop;
  std::memset(&stop, 0, sizeof stop);
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  for (int k = 0; k < 2; ++k) {
    stop.sa_handler = kStopSignals[k] == SIGTSTP ? suspendTerminal : continueTerminal;
    ::sigaction(kStopSignals[k], &stop, &gRescue.previousStop[k]);
  }
  gRescue.installed = true;
}

void removeSignalHandlers() {
  if (!gRescue.installed) return;
  for (int k = 0; k < 3; ++k) ::sigaction(kSignals[k], &gRescue.previous[k], nullptr);
  for (int k = 0; k < 2; ++k) ::sigaction(kStopSignals[k], &gRescue.previousStop[k], nullptr);
  gRescue.installed = false;
  gRescue.rawFd = -1;
  gRescue.plainOutput = 0;
  gRescue.resumed = 0;
  gRescue.outputFd = -1;
  gRescue.termiosFds[0] = gRescue.termiosFds[1] = -1;
  gRescue.exitLength[0] = 0;
  gRescue.exitLength[1] = 0;
}

// Non-canonical input without echo for as long as it lives. Signals (Ctrl-C, Ctrl-Z) stay on.
class RawMode {
 public:
  RawMode(int fd, int rescueSlot) : fd_(fd), slot_(rescueSlot) {
    if (::tcgetattr(fd_, &saved_) != 0) {
      fd_ = -1;
      return;
    }
    struct termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (slot_ == 1) {
      gRescue.termios[1] = saved_;
      gRescue.termiosFds[1] = fd_;
    } else {
      gRescue.raw = raw;
      gRescue.rawFd = fd_;
    }
    ::tcsetattr(fd_, TCSANOW, &raw);
  }
  ~RawMode() {
    if (fd_ < 0) return;
    if (slot_ == 0) gRescue.rawFd = -1;  // first, so a stop now cannot take it again
    ::tcsetattr(fd_, TCSANOW, &saved_);
    if (slot_ == 1) gRescue.termiosFds[1] = -1;
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  int fd_;
  int slot_;
  struct termios saved_;
};

bool sameTerminal(int a, int b) {
  struct stat sa, sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) &&
         sa.st_rdev == sb.st_rdev;
}

// ---------------------------------------------------------------------------------------
// The two file descriptors and what the renderer and the keys share about them.
struct Tty {
  int inputFd = 0, outputFd = 1;
  bool inputIsTty = false, outputIsTty = false;
  bool inputIsOutputTerminal = false;
  bool handleSignals = false;

  std::string pending;  // bytes read and not yet decoded
  std::uint64_t lastByteMicros = 0;
  bool ended = false;
  // Draws the screen again after the process was stopped and continued.
  std::function<void()> onResume;
  // Keys typed at any time of the run, also while the program is busy or beeps, are neither
  // echoed nor held back for a whole line: the terminal is in this mode for the whole run.
  std::optional<RawMode> raw;

  Tty(const TerminalSetup& s) : inputFd(s.inputFd), outputFd(s.outputFd) {
    inputIsTty = ::isatty(inputFd) == 1;
    outputIsTty = ::isatty(outputFd) == 1;
    inputIsOutputTerminal = inputIsTty && outputIsTty && sameTerminal(inputFd, outputFd);
    handleSignals = s.handleSignals;
    ended = inputFd < 0;
    if (handleSignals) {
      gRescue.outputFd = outputFd;
      gRescue.plainOutput = outputIsTty ? 0 : 1;
      if (inputIsTty && ::tcgetattr(inputFd, &gRescue.termios[0]) == 0)
        gRescue.termiosFds[0] = inputFd;
      installSignalHandlers();
    }
    if (inputIsTty) raw.emplace(inputFd, 0);
  }
  ~Tty() {
    raw.reset();
    if (handleSignals) removeSignalHandlers();
  }

  void resumeIfContinued() {
    if (gRescue.resumed == 0) return;
    gRescue.resumed = 0;
    if (onResume) onResume();
  }
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Reads what has arrived, waiting up to `timeoutMillis` (-1: for ever) for the first byte.
  // False when nothing came in time.
  bool readInput(int timeoutMillis) {
    if (ended) return true;
    for (;;) {
      pollfd p{inputFd, POLLIN, 0};
      const int r = ::poll(&p, 1, timeoutMillis);
      if (r < 0 && errno == EINTR) {
        resumeIfContinued();
        continue;
      }
      if (r == 0) return false;
      char buf[512];
      const ssize_t n = ::read(inputFd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      if (n <= 0) {
        ended = true;
      } else {
        pending.append(buf, static_cast<std::size_t>(n));
        lastByteMicros = nowMicros();
      }
      return true;
    }
  }
};

// ---------------------------------------------------------------------------------------
class FdKeySource final : public KeySource {
 public:
  explicit FdKeySource(std::shared_ptr<Tty> tty) : tty_(std::move(tty)) {}

  KeyRead waitKey() override {
    for (;;) {
      if (auto k = decodePending(false)) return *k;
      // Nothing to decode yet, or the start of a sequence: a lone ESC waits only briefly.
      const bool partial = !tty_->pending.empty();
      if (!tty_->readInput(partial ? kLoneEscapeMillis : -1)) {
        if (auto k = decodePending(true)) return *k;
      }
    }
  }

  std::optional<KeyRead> pollKey() override {
    while (tty_->readInput(0) && !tty_->ended) {
    }
    if (auto k = decodePending(false)) return k;
    if (!tty_->pending.empty() && nowMicros() - tty_->lastByteMicros >= kLoneEscapeMillis * 1000ull)
      return decodePending(true);
    return std::nullopt;
  }

 private:
  std::optional<KeyRead> decodePending(bool paused) {
    for (;;) {
      const InputState state = tty_->ended ? InputState::Ended
                               : paused    ? InputState::Paused
                                           : InputState::Open;
      const KeyDecode d = decodeKey(tty_->pending, state);
      switch (d.kind) {
        case KeyDecode::Kind::Key:
          tty_->pending.erase(0, d.length);
          return KeyRead{false, d.keyWord};
        case KeyDecode::Kind::Skip: tty_->pending.erase(0, d.length); break;
        case KeyDecode::Kind::EndOfInput: return KeyRead{true, 0};
        case KeyDecode::Kind::NeedMore: return std::nullopt;
      }
    }
  }

  std::shared_ptr<Tty> tty_;
};

// ---------------------------------------------------------------------------------------
constexpr int kRows = ScreenView::kRows;
constexpr int kColumns = ScreenView::kColumns;
constexpr std::size_t kRowBytes = 2u * kColumns;

bool blank(std::uint8_t c) { return c == 0x20 || c == 0x00; }

// Draws in the normal screen of a terminal. Lines are counted from the screen's row 0 at the
// start ("virtual lines"); a scroll of the whole screen moves the screen's row 0 down by as
// many lines and leaves the lines above where they are, in the terminal's scrollback.
class TerminalRenderer final : public TextRenderer {
 public:
  TerminalRenderer(std::shared_ptr<Tty> tty, bool colour, int replyMillis)
      : tty_(std::move(tty)),
        colour_(colour),
        replyMillis_(replyMillis),
        shadow_(kRowBytes * kRows) {
    tty_->onResume = [this] { redrawAfterStop(); };
  }

  ~TerminalRenderer() override {
    tty_->onResume = nullptr;
    if (tty_->handleSignals) setExitBytes(std::string());
  }

  void start(const ScreenView& screen) override {
    std::copy_n(screen.cells, shadow_.size(), shadow_.begin());
    readSize();
    const long row = std::clamp(screen.cursorRow, 0, kRows - 1);
    const auto reply = queryCursor();
    if (reply && reply->second > 1) {
      // Something stands on the cursor's line already: the screen's cursor row is the next.
      curLine_ = lastLine_ = row - 1;
      absTop_ = reply->first - row;
    } else {
      // Without an answer the cursor is taken to be on the last line, the worst case: lines
      // above it are only drawn on while they are known to be on the terminal.
      const long at = reply ? reply->first - 1 : height_ - 1;
      curLine_ = lastLine_ = row;
      absTop_ = at - row;
      staleLine_ = row;
    }
  }

  void present(const ScreenView& screen, PresentReason) override {
    if (finished_) return;
    tty_->resumeIfContinued();
    lastView_ = screen;
    readSize();
    noteBlink(screen);
    for (int row = 0; row < kRows; ++row) drawRow(screen, row);
    if (screen.cursorVisible && screen.cursorOnScreen()) {
      const long line = screenTop_ + screen.cursorRow;
      materialize(line);
      if (reachable(line)) {
        const int column = std::min(screen.cursorColumn, width_ - 1);
        // A present that changed nothing leaves the terminal alone.
        if (!out_.empty() || line != curLine_ || column != cursorColumn_ || cursorShown_ != 1) {
          moveToLine(line);
          moveToColumn(column);
          cursorColumn_ = column;
        }
        if (cursorShown_ != 1) out_ += "\x1b[?25h";
        cursorShown_ = 1;
      }
    } else if (cursorShown_ != 0) {
      out_ += "\x1b[?25l";
      cursorShown_ = 0;
    }
    flushOut();
    if (tty_->handleSignals) setExitBytes(exitSequence(screen));
  }

  void scrollingUp(const ScreenView& before, int lines) override {
    if (finished_) return;
    present(before, PresentReason::Update);
    screenTop_ += lines;
    const std::size_t moved = kRowBytes * static_cast<std::size_t>(lines);
    std::copy(shadow_.begin() + static_cast<long>(moved), shadow_.end(), shadow_.begin());
    for (std::size_t i = shadow_.size() - moved; i < shadow_.size(); i += 2) {
      shadow_[i] = 0x20;
      shadow_[i + 1] = 0x07;
    }
  }

  void bell() override {
    if (finished_) return;
    out_ += '\a';
    flushOut();
  }

  void finish(const ScreenView& screen) override {
    if (finished_) return;
    present(screen, PresentReason::Update);
    const long line = screenTop_ + screen.endRow();
    materialize(line);
    if (reachable(line)) moveToLine(line);
    out_ += '\r';
    defaultColours();
    if (cursorShown_ != 1) out_ += "\x1b[?25h";
    flushOut();
    finished_ = true;
    if (tty_->handleSignals) setExitBytes(std::string());
  }

 private:
  // Continued after a stop: the shell has written below the drawing, and the cursor stands at
  // the start of a fresh line. The screen is drawn again from there, from its first row with
  // anything on it, as on a terminal that has not seen it.
  void redrawAfterStop() {
    if (finished_ || lastView_.cells == nullptr) return;  // nothing drawn yet
    const std::vector<std::uint8_t> shown = shadow_;
    ScreenView v = lastView_;
    v.cells = shown.data();
    int first = v.cursorVisible && v.cursorOnScreen() ? v.cursorRow : kRows;
    for (int row = 0; row < first && row < kRows; ++row) {
      bool empty = true;
      for (int c = 0; c < kColumns && empty; ++c)
        empty = blank(v.character(row, c)) && v.attribute(row, c) == 0x07;
      if (!empty) first = row;
    }
    readSize();
    for (std::size_t i = 0; i < shadow_.size(); i += 2) {
      shadow_[i] = 0x20;
      shadow_[i + 1] = 0x07;
    }
    screenTop_ = -std::min(first, kRows - 1);
    curLine_ = lastLine_ = 0;
    absTop_ = height_ - 1;  // not known: the worst case, the last line
    staleLine_ = 0;
    sgr_ = -1;
    cursorShown_ = -1;
    cursorColumn_ = -1;
    present(v, PresentReason::Update);
  }

  void readSize() {
    struct winsize ws;
    if (::ioctl(tty_->outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      height_ = ws.ws_row;
      width_ = ws.ws_col;
    }
  }

  // Asks the terminal where its cursor is (row and column from 1). Bytes that come with the
  // answer are keys typed ahead.
  std::optional<std::pair<long, long>> queryCursor() {
    if (replyMillis_ <= 0) return std::nullopt;
    int fd = -1;
    bool own = false;
    if (tty_->inputIsOutputTerminal) {
      fd = tty_->inputFd;
    } else {
      fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return std::nullopt;
      own = true;
      if (!sameTerminal(fd, tty_->outputFd)) {
        ::close(fd);
        return std::nullopt;
      }
    }
    std::optional<std::pair<long, long>> result;
    std::string got;
    {
      std::optional<RawMode> raw;  // the input terminal is in it already
      if (own) raw.emplace(fd, 1);
      static constexpr char kQuery[] = "\x1b[6n";
      writeAll(tty_->outputFd, kQuery, sizeof kQuery - 1);
      const std::uint64_t deadline = nowMicros() + static_cast<std::uint64_t>(replyMillis_) * 1000;
      while (!result) {
        const std::uint64_t now = nowMicros();
        if (now >= deadline) break;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>((deadline - now + 999) / 1000));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        result = takeReply(got);
      }
    }
    if (own) {
      ::close(fd);
    } else if (!got.empty()) {
      tty_->pending += got;
      tty_->lastByteMicros = nowMicros();
    }
    return result;
  }

  // Finds ESC [ row ; column R in `got` and removes it.
  static std::optional<std::pair<long, long>> takeReply(std::string& got) {
    for (std::size_t at = got.find("\x1b["); at != std::string::npos;
         at = got.find("\x1b[", at + 1)) {
      std::size_t i = at + 2;
      long numbers[2] = {0, 0};
      int n = 0;
      bool digits = false;
      for (; i < got.size(); ++i) {
        const char c = got[i];
        if (c >= '0' && c <= '9') {
          numbers[n] = std::min(numbers[n] * 10 + (c - '0'), 100000L);
          digits = true;
        } else if (c == ';' && n == 0 && digits) {
          n = 1;
          digits = false;
        } else {
          break;
        }
      }
      if (i < got.size() && got[i] == 'R' && n == 1 && digits) {
        got.erase(at, i + 1 - at);
        return std::make_pair(numbers[0], numbers[1]);
      }
    }
    return std::nullopt;
  }

  bool reachable(long line) const { return line <= lastLine_ && absTop_ + line >= 0; }

  void moveToLine(long line) {
    const long delta = line - curLine_;
    if (delta > 0) out_ += "\x1b[" + std::to_string(delta) + "B";
    if (delta < 0) out_ += "\x1b[" + std::to_string(-delta) + "A";
    curLine_ = line;
  }

  void moveToColumn(int column) {
    out_ += "\x1b[" + std::to_string(column + 1) + "G";
    cursorColumn_ = -1;  // known again only where the cursor is placed for the screen
  }

  void defaultColours() {
    if (colour_ && sgr_ >= 0 && sgr_ != 0x07) {
      out_ += "\x1b[0m";
      sgr_ = 0x07;
    }
  }

  // Makes the terminal have lines down to `line`: line feeds from the last one, which scroll
  // the terminal at its bottom. New lines are cleared, as the cells they stand for are blank.
  void materialize(long line) {
    if (line <= lastLine_) return;
    moveToLine(lastLine_);
    defaultColours();
    for (long v = lastLine_ + 1; v <= line; ++v) out_ += "\r\n\x1b[2K";
    lastLine_ = curLine_ = line;
    if (absTop_ + line > height_ - 1) absTop_ = height_ - 1 - line;
  }

  void drawRow(const ScreenView& screen, int row) {
    const std::uint8_t* now = screen.cells + row * kRowBytes;
    std::uint8_t* shown = shadow_.data() + row * kRowBytes;
    const int columns = std::min(kColumns, width_);
    auto differs = [&](int c) {
      return now[2 * c] != shown[2 * c] || now[2 * c + 1] != shown[2 * c + 1];
    };
    int first = 0;
    while (first < columns && !differs(first)) ++first;
    if (first == columns) {
      std::copy_n(now, kRowBytes, shown);
      return;
    }
    const long line = screenTop_ + row;
    materialize(line);
    if (!reachable(line)) {
      std::copy_n(now, kRowBytes, shown);  // gone into the scrollback; it stays as it was
      return;
    }
    moveToLine(line);
    if (line == staleLine_) {
      // The line still shows whatever was there before the program: clear it first.
      defaultColours();
      out_ += "\r\x1b[2K";
      staleLine_ = -1;
      for (std::size_t i = 0; i < kRowBytes; i += 2) {
        shown[i] = 0x20;
        shown[i + 1] = 0x07;
      }
      first = 0;
    }
    int next = -1;  // the column the terminal's cursor stands on after the last glyph
    for (int c = first; c < columns; ++c) {
      if (!differs(c)) continue;
      if (next >= 0 && c > next && c - next <= 4) {
        for (int k = next; k < c; ++k) drawCell(screen, now, k);  // cheaper than a move
      } else if (c != next) {
        moveToColumn(c);
      }
      drawCell(screen, now, c);
      next = c + 1 < width_ ? c + 1 : -1;
    }
    std::copy_n(now, kRowBytes, shown);
  }

  void drawCell(const ScreenView& screen, const std::uint8_t* rowCells, int column) {
    const std::uint8_t a = rowCells[2 * column + 1];
    if (colour_) {
      const int key =
          a == 0x07 ? 0x07 : a | (screen.blink ? 0x100 : 0) | (screen.monochrome ? 0x200 : 0);
      if (key != sgr_) {
        out_ += screen.monochrome ? sgrForMonochromeAttribute(a, screen.blink)
                                  : sgrForAttribute(a, screen.blink);
        sgr_ = key;
      }
    }
    out_ += cp437ToUtf8(rowCells[2 * column]);
  }

  // Bit 7 changed meaning (blink or bright background): cells that have it are drawn again.
  void noteBlink(const ScreenView& screen) {
    if (screen.blink == shadowBlink_) return;
    shadowBlink_ = screen.blink;
    for (std::size_t i = 0; i < shadow_.size(); i += 2) {
      if (shadow_[i + 1] & 0x80) shadow_[i] ^= 1;
    }
  }

  // Back to default colours, the cursor shown, on the line after the drawing: what the
  // shell expects to find when the program ends (normally or by a signal).
  std::string exitSequence(const ScreenView& screen) const {
    std::string s;
    if (colour_ && sgr_ >= 0 && sgr_ != 0x07) s += "\x1b[0m";
    const long target = screenTop_ + screen.endRow();
    const long stop = std::min(target, lastLine_);
    if (stop > curLine_) s += "\x1b[" + std::to_string(stop - curLine_) + "B";
    if (stop < curLine_) s += "\x1b[" + std::to_string(curLine_ - stop) + "A";
    s += '\r';
    for (long v = lastLine_; v < target; ++v) s += "\n";
    if (cursorShown_ != 1) s += "\x1b[?25h";
    return s;
  }

  void flushOut() {
    if (out_.empty()) return;
    writeAll(tty_->outputFd, out_.data(), out_.size());
    out_.clear();
  }

  std::shared_ptr<Tty> tty_;
  bool colour_;
  int replyMillis_;
  int height_ = 24, width_ = 80;
  long absTop_ = 0;      // terminal row (from 0) of virtual line 0; negative: scrolled away
  long screenTop_ = 0;   // virtual line of the screen's row 0
  long lastLine_ = 0;    // the lowest line that exists on the terminal
  long curLine_ = 0;     // the line of the terminal's cursor
  long staleLine_ = -1;  // a line not yet cleared
  std::vector<std::uint8_t> shadow_;  // what the terminal shows for each screen row
  ScreenView lastView_;               // the last screen presented, without its cells
  bool shadowBlink_ = true;
  int sgr_ = -1;  // attribute the terminal draws in (with the blink flag in bit 8); -1 unknown
  int cursorShown_ = -1;
  int cursorColumn_ = -1;  // the terminal's cursor column where the screen's cursor was put
  bool finished_ = false;
  std::string out_;
};

// ---------------------------------------------------------------------------------------
// Standard output is a file or a pipe: the rows the program wrote, once each, as plain lines.
// A row goes out when the screen scrolls it away, when a key is awaited (the rows above the
// cursor, and the cursor's row as far as it goes) and at the end.
class PlainRenderer final : public TextRenderer {
 public:
  explicit PlainRenderer(std::shared_ptr<Tty> tty) : tty_(std::move(tty)) {}

  void start(const ScreenView& screen) override {
    done_ = std::clamp(screen.cursorRow, 0, kRows - 1);
  }

  ~PlainRenderer() override {
    if (tty_->handleSignals) setExitBytes(std::string());
  }

  // Rows go out before a key is awaited and before the program is busy for a while (Flush);
  // what other presents show is kept for a signal that ends the run first.
  void present(const ScreenView& screen, PresentReason reason) override {
    if (finished_) return;
    if (reason == PresentReason::Update) {
      keepForSignal(screen);
      return;
    }
    const int boundary = screen.cursorRow >= 0 && screen.cursorRow < kRows
                             ? screen.cursorRow
                             : screen.lastContentRow() + 1;
    for (; done_ < boundary; ++done_) emitRest(screen, done_, true);
    if (done_ == boundary && done_ < kRows) emitRest(screen, done_, false);
    flushOut();
    keepForSignal(screen);
  }

  void scrollingUp(const ScreenView& before, int lines) override {
    if (finished_) return;
    for (; done_ < lines; ++done_) emitRest(before, done_, true);
    done_ -= lines;
    flushOut();
    if (tty_->handleSignals) setExitBytes(std::string());  // the next present tells the rest
  }

  void bell() override {}

  void finish(const ScreenView& screen) override {
    if (finished_) return;
    emitToEnd(screen);
    flushOut();
    finished_ = true;
    if (tty_->handleSignals) setExitBytes(std::string());
  }

 private:
  void emitToEnd(const ScreenView& screen) {
    const int end = screen.endRow();
    for (; done_ < end; ++done_) emitRest(screen, done_, true);
  }

  // What finish would write now, for the signal handler to write if the run ends by a
  // signal before it.
  void keepForSignal(const ScreenView& screen) {
    if (!tty_->handleSignals) return;
    const int done = done_, emitted = emitted_;
    emitToEnd(screen);
    setExitBytes(out_);
    out_.clear();
    done_ = done;
    emitted_ = emitted;
  }

  void emitRest(const ScreenView& screen, int row, bool complete) {
    int end = kColumns;
    while (end > 0 && blank(screen.character(row, end - 1))) --end;
    for (int c = emitted_; c < end; ++c) out_ += cp437ToUtf8(screen.character(row, c));
    emitted_ = std::max(emitted_, end);
    if (complete) {
      out_ += '\n';
      emitted_ = 0;
    }
  }

  void flushOut() {
    if (out_.empty()) return;
    writeAll(tty_->outputFd, out_.data(), out_.size());
    out_.clear();
  }

  std::shared_ptr<Tty> tty_;
  int done_ = 0;     // rows above this one have gone out
  int emitted_ = 0;  // characters of row done_ already out
  bool finished_ = false;
  std::string out_;
};

}  // namespace

TerminalParts openTerminal(const TerminalSetup& setup) {
  auto tty = std::make_shared<Tty>(setup);
  TerminalParts parts;
  if (tty->outputIsTty)
    parts.renderer =
        std::make_unique<TerminalRenderer>(tty, setup.colour, setup.positionReplyMillis);
  else
    parts.renderer = std::make_unique<PlainRenderer>(tty);
  parts.keys = std::make_unique<FdKeySource>(tty);
  return parts;
}

bool colourFromEnvironment() {
  const char* v = std::getenv("NO_COLOR");
  return v == nullptr || *v == '\0';
}

}  // namespace host
