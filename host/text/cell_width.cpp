#include "host/text/cell_width.h"

#include <locale.h>
#include <clocale>
#include <cwchar>

#include "host/text/cp437.h"

namespace host {
namespace {

// The process's own locale may be "C" (the programs never call setlocale), so widths are
// taken under a UTF-8 locale of their own, made once.
locale_t utf8Locale() {
  static const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

// The thread's locale is the UTF-8 one while this lives.
class Utf8Scope {
 public:
  Utf8Scope()
      : previous_(utf8Locale() != static_cast<locale_t>(0) ? ::uselocale(utf8Locale())
                                                           : static_cast<locale_t>(0)) {}
  ~Utf8Scope() {
    if (previous_ != static_cast<locale_t>(0)) ::uselocale(previous_);
  }
  Utf8Scope(const Utf8Scope&) = delete;
  Utf8Scope& operator=(const Utf8Scope&) = delete;

 private:
  locale_t previous_;
};

constexpr std::uint8_t kNoGlyph = '?';

ScreenGlyph decode(std::string_view text) {
  ScreenGlyph g;
  const auto first = static_cast<unsigned char>(text[0]);
  g.code = first;
  if (first < 0x80 || utf8Locale() == static_cast<locale_t>(0)) return g;
  std::mbstate_t state{};
  wchar_t wc = 0;
  const std::size_t n = std::mbrtowc(&wc, text.data(), text.size(), &state);
  // An invalid or cut-off sequence: its first byte is a cell of its own.
  if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n < 2) return g;
  g.bytes = n;
  if (const auto code = unicodeToCp437(static_cast<char32_t>(wc))) {
    g.code = *code;
    return g;
  }
  g.code = kNoGlyph;
  const int w = ::wcwidth(wc);
  g.cells = w < 0 ? 1 : w > 2 ? 2 : w;
  return g;
}

}  // namespace

ScreenGlyph nextGlyph(std::string_view text) {
  Utf8Scope scope;
  return decode(text);
}

std::size_t cellWidth(std::string_view text) {
  Utf8Scope scope;
  std::size_t cells = 0;
  while (!text.empty()) {
    const ScreenGlyph g = decode(text);
    cells += static_cast<std::size_t>(g.cells);
    text.remove_prefix(g.bytes);
  }
  return cells;
}

std::size_t bytesWithinCells(std::string_view text, std::size_t cells) {
  Utf8Scope scope;
  std::size_t bytes = 0, used = 0;
  while (bytes < text.size()) {
    const ScreenGlyph g = decode(text.substr(bytes));
    if (used + static_cast<std::size_t>(g.cells) > cells) break;
    used += static_cast<std::size_t>(g.cells);
    bytes += g.bytes;
  }
  return bytes;
}

void padToCells(std::string& text, std::size_t cells, char fill) {
  const std::size_t now = cellWidth(text);
  if (now < cells) text.append(cells - now, fill);
}

}  // namespace host
