// Just enough of a VT/xterm terminal to follow what the terminal renderer sends: printable
// UTF-8 with autowrap, CR, LF (scrolling into a scrollback), BEL, cursor up/down/column,
// erase line, SGR, cursor show/hide and the cursor query. Anything else fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace host::test {

// Input goes through feed(), which may be called with any split of the stream: a sequence or UTF-8
// glyph cut off at the end of one call waits in escape_ or utf8_ for the next. What the screen
// does not know is recorded as a test failure and the test runs on.
class VtScreen {
 public:
  struct Cell {
    std::string glyph = " ";
    std::string sgr;  // parameters of the SGR in force when drawn; "" = default colours
  };

  VtScreen(int rows, int columns, int cursorRow, int cursorColumn)
      : rows_(rows),
        columns_(columns),
        grid_(rows, std::vector<Cell>(columns)),
        row_(cursorRow),
        column_(cursorColumn) {}

  void setLine(int row, std::string_view ascii) {
    for (std::size_t i = 0; i < ascii.size(); ++i) grid_[row][i].glyph = std::string(1, ascii[i]);
  }

  void feed(std::string_view bytes) {
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      // An open escape sequence takes every byte first, so its parameter digits are never drawn.
      // The first byte from 40h to 7Eh after the bracket ends it.
      if (!escape_.empty()) {
        escape_ += ch;
        if (escape_.size() == 2) {
          if (ch != '[') fail("ESC not followed by [");
        } else if (b >= 0x40 && b <= 0x7E) {
          runSequence();
          escape_.clear();
        }
        continue;
      }
      if (!utf8_.empty() || b >= 0x80) {
        utf8_ += ch;
        const auto lead = static_cast<unsigned char>(utf8_[0]);
        // The lead byte gives the length: E2h waits for three bytes, F0h for four, C3h for two.
        // The whole glyph then fills one cell.
        const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (utf8_.size() == want) {
          put(utf8_);
          utf8_.clear();
        }
        continue;
      }
      switch (b) {
        case 0x1B: escape_ = "\x1b"; break;
        case '\r':
          column_ = 0;
          wrapPending_ = false;
          break;
        // LF moves down without touching the column; a new line at column 0 needs CR as well.
        case '\n':
          lineFeed();
          wrapPending_ = false;
          break;
        case '\a': ++bells; break;
        default:
          if (b < 0x20 || b == 0x7F) {
            fail("control byte " + std::to_string(b));
          } else {
            put(std::string(1, ch));
          }
      }
    }
  }

  std::string line(int row) const { return text(grid_[row]); }
  const Cell& cell(int row, int column) const { return grid_[row][column]; }
  std::vector<std::string> allLines() const {
    std::vector<std::string> all = scrollback_;
    for (const auto& r : grid_) all.push_back(text(r));
    return all;
  }
  const std::vector<std::string>& scrollback() const { return scrollback_; }
  int row() const { return row_; }
  int column() const { return column_; }
  const std::string& sgr() const { return sgr_; }

  bool cursorVisible = true;
  int bells = 0;
  int queries = 0;

 private:
  // Trailing blanks are trimmed, so drawn spaces at a row's end compare equal to cells never
  // written.
  static std::string text(const std::vector<Cell>& cells) {
    std::string s;
    for (const Cell& c : cells) s += c.glyph;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  void fail(const std::string& what) { ADD_FAILURE() << "terminal got " << what; }

  void lineFeed() {
    if (row_ < rows_ - 1) {
      ++row_;
      return;
    }
    // The scrollback keeps trimmed text without colours.
    scrollback_.push_back(text(grid_[0]));
    grid_.erase(grid_.begin());
    grid_.emplace_back(columns_);
  }

  void put(const std::string& glyph) {
    // Wrapping is deferred. With 80 columns the 80th glyph leaves column_ at 79 and sets the flag,
    // and only an 81st moves to the next row. A CR, LF or escape sequence in between cancels the
    // wrap.
    if (wrapPending_) {
      column_ = 0;
      lineFeed();
      wrapPending_ = false;
    }
    grid_[row_][column_] = Cell{glyph, sgr_};
    if (column_ == columns_ - 1)
      wrapPending_ = true;
    else
      ++column_;
  }

  void runSequence() {
    const char final = escape_.back();
    // Cuts off ESC, the bracket and the final byte: for ESC[12G the size is 5, so two characters
    // from index 2 give "12".
    const std::string params = escape_.substr(2, escape_.size() - 3);
    const int n = params.empty() || params[0] == '?' ? 1 : std::stoi(params);
    wrapPending_ = false;
    switch (final) {
      case 'A': row_ = std::max(0, row_ - n); break;
      case 'B': row_ = std::min(rows_ - 1, row_ + n); break;
      // The column parameter counts from 1, so 1 is column_ 0.
      case 'G': column_ = std::min(columns_ - 1, n - 1); break;
      case 'K':
        if (params != "2") fail("erase " + params);
        // Erased cells take the SGR in force, as drawn ones do.
        for (Cell& c : grid_[row_]) c = Cell{" ", sgr_};
        break;
      // Each SGR replaces the last one whole; attributes do not add up across sequences.
      case 'm': sgr_ = params == "0" || params.empty() ? "" : params; break;
      case 'h':
      case 'l':
        if (params != "?25") fail("mode " + params);
        cursorVisible = final == 'h';
        break;
      case 'n':
        if (params != "6") fail("report " + params);
        ++queries;
        break;
      default: fail("sequence " + escape_.substr(1));
    }
  }

  int rows_, columns_;
  std::vector<std::vector<Cell>> grid_;
  std::vector<std::string> scrollback_;
  int row_, column_;
  bool wrapPending_ = false;
  std::string sgr_;
  std::string escape_, utf8_;
};

}  // namespace host::test
