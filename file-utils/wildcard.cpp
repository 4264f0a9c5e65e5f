#include "file-utils/wildcard.h"

#include <cstdint>
#include <vector>

namespace fileutils {

namespace {

struct PatternChar {
  char c;
  bool marked;
  bool is(char other) const { return c == other; }
  bool isWild() const { return c == '*' || c == '?'; }
  bool operator==(const PatternChar&) const = default;
};
using Pattern = std::vector<PatternChar>;

Pattern parsePattern(std::string_view text) {
  Pattern out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kWildMark) {
      if (i + 1 < text.size()) out.push_back({text[++i], true});
      // A mark with nothing after it marks nothing.
    } else {
      out.push_back({text[i], false});
    }
  }
  return out;
}

void appendChar(std::string& out, PatternChar p) {
  if (p.marked) out.push_back(kWildMark);
  out.push_back(p.c);
}

// Matching of a parsed pattern against a name. Failures after a star run are remembered by
// (pattern index, name index), so patterns with many stars stay polynomial on long names.
class Matcher {
 public:
  Matcher(const Pattern& pattern, std::string_view name) : p_(pattern), name_(name) {}

  bool matchFrom(std::size_t i, std::size_t j) {
    if (!walkLiterals(i, j)) return false;
    if (i == p_.size()) return j == name_.size();
    return firstStarStretch(i, j) >= 0;
  }

  // The literal walk: steps i and j to the first star (returning true), or decides the
  // match at the end of both (true with i at the end), or fails (false).
  bool walkLiterals(std::size_t& i, std::size_t& j) const {
    while (i < p_.size() && !p_[i].is('*')) {
      const PatternChar pc = p_[i];
      const bool nameEnd = j == name_.size();
      if (pc.is('?')) {
        if (pc.marked && (nameEnd || name_[j] == '.')) {
          ++i;
          continue;
        }
        if (nameEnd) return false;
        ++i, ++j;
        continue;
      }
      if (pc.marked && pc.is('.') && nameEnd) {
        ++i;
        continue;
      }
      if (nameEnd || pc.c != name_[j]) return false;
      ++i, ++j;
    }
    return true;
  }

  // i stands at a star run: steps over it and returns the longest stretch of the name from
  // j that lets the rest of the pattern match, or -1. i is left after the run.
  std::ptrdiff_t firstStarStretch(std::size_t& i, std::size_t j) {
    bool mayCrossDot = false;
    while (i < p_.size() && p_[i].is('*')) mayCrossDot |= !p_[i++].marked;
    std::size_t limit = name_.size();
    if (!mayCrossDot) {
      const std::size_t dot = name_.find('.', j);
      if (dot != std::string_view::npos) limit = dot;
    }
    for (std::size_t pos = limit + 1; pos-- > j;) {
      if (restMatches(i, pos)) return static_cast<std::ptrdiff_t>(pos - j);
    }
    return -1;
  }

 private:
  bool restMatches(std::size_t i, std::size_t j) {
    if (i == p_.size()) return j == name_.size();
    const std::size_t key = i * (name_.size() + 1) + j;
    if (failed_.empty()) failed_.assign((p_.size() + 1) * (name_.size() + 1), 0);
    if (failed_[key]) return false;
    const bool ok = matchFrom(i, j);
    if (!ok) failed_[key] = 1;
    return ok;
  }

  const Pattern& p_;
  std::string_view name_;
  std::vector<std::uint8_t> failed_;
};

// matchedPrefixLength on the pattern from index i.
std::ptrdiff_t prefixLength(const Pattern& pattern, std::size_t i, std::string_view name) {
  Matcher m(pattern, name);
  std::size_t j = 0;
  while (i < pattern.size() && !pattern[i].isWild()) {
    const PatternChar pc = pattern[i];
    const bool nameEnd = j == name.size();
    if (pc.marked && pc.is('.') && nameEnd) {
      ++i;
      continue;
    }
    if (nameEnd || pc.c != name[j]) return -1;
    ++i, ++j;
  }
  const auto count = static_cast<std::ptrdiff_t>(j);
  if (i == pattern.size()) return j == name.size() ? count : -1;
  if (pattern[i].is('?')) {
    const bool nameEnd = j == name.size();
    if (pattern[i].marked && (nameEnd || name[j] == '.')) return count;
    if (nameEnd) return -1;
    return count + 1;
  }
  const std::ptrdiff_t stretch = m.firstStarStretch(i, j);
  return stretch < 0 ? -1 : count + stretch;
}

bool plainDosName(const Pattern& name) {
  std::size_t i = 0;
  auto part = [&](std::size_t most) {
    const std::size_t start = i;
    while (i < name.size() && !name[i].is('.')) {
      if (name[i].is('*')) return false;
      ++i;
    }
    return i - start >= 1 && i - start <= most;
  };
  if (!part(8)) return false;
  if (i == name.size()) return true;
  ++i;  // the dot
  return part(3) && i == name.size();
}

// The last step of both mappings: marked dots at the end go, every mark goes.
std::string finishOutput(Pattern& out) {
  while (!out.empty() && out.back().marked && out.back().is('.')) out.pop_back();
  std::string text;
  text.reserve(out.size());
  for (const PatternChar& pc : out) text.push_back(pc.c);
  return text;
}

// Characters copied from a pattern into a name keep only the mark of a ".", the one mark
// that the finishing step still looks at.
PatternChar copiedFromPattern(PatternChar pc) { return {pc.c, pc.marked && pc.is('.')}; }

}  // namespace

std::string markChar(char c) { return std::string{kWildMark, c}; }

int wildMatch(std::string_view pattern, std::string_view name) {
  const Pattern p = parsePattern(pattern);
  return Matcher(p, name).matchFrom(0, 0) ? 1 : 0;
}

int hasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos ? 1 : 0;
}

int isPlainDosName(std::string_view name) { return plainDosName(parsePattern(name)) ? 1 : 0; }

std::ptrdiff_t matchedPrefixLength(std::string_view pattern, std::string_view name) {
  return prefixLength(parsePattern(pattern), 0, name);
}

void collapseStars(std::string& pattern) {
  const Pattern p = parsePattern(pattern);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < p.size();) {
    if (!p[i].is('*')) {
      appendChar(out, p[i++]);
      continue;
    }
    bool allMarked = true;
    while (i < p.size() && p[i].is('*')) allMarked &= p[i++].marked;
    appendChar(out, {'*', allMarked});
  }
  pattern = std::move(out);
}

int mapByQuestionMarks(std::string_view foundName, std::string_view destinationPattern,
                       std::string& output) {
  const Pattern dest = parsePattern(destinationPattern);
  Pattern out;
  std::size_t f = 0;
  auto atEndOrDot = [&] { return f == foundName.size() || foundName[f] == '.'; };
  for (const PatternChar& pc : dest) {
    if (pc.is('?')) {
      if (!atEndOrDot()) out.push_back({foundName[f++], false});
      continue;
    }
    out.push_back(copiedFromPattern(pc));
    if (pc.is('.')) {
      const std::size_t dot = foundName.find('.', f);
      f = dot == std::string_view::npos ? foundName.size() : dot + 1;
    } else if (!atEndOrDot()) {
      ++f;
    }
  }
  output = finishOutput(out);
  return isPlainDosName(output) ? 0 : -1;
}

int mapWildName(std::string& sourcePattern, std::string_view foundName,
                std::string& destinationPattern, std::string& output) {
  if (destinationPattern.empty()) return -1;
  if (isPlainDosName(sourcePattern) && isPlainDosName(foundName) &&
      isPlainDosName(destinationPattern))
    return mapByQuestionMarks(foundName, destinationPattern, output);

  collapseStars(sourcePattern);
  collapseStars(destinationPattern);
  const Pattern src = parsePattern(sourcePattern);
  const Pattern dst = parsePattern(destinationPattern);

  // Each destination wildcard takes what the source wildcard in the same place covered, so
  // the two must be the same kind, mark included, and the source must have enough.
  {
    std::size_t s = 0;
    for (const PatternChar& d : dst) {
      if (!d.isWild()) continue;
      while (s < src.size() && !src[s].isWild()) ++s;
      if (s == src.size() || !(src[s] == d)) return -1;
      ++s;
    }
  }

  Pattern out;
  std::size_t si = 0, di = 0, fi = 0;
  while (di < dst.size()) {
    std::ptrdiff_t n = prefixLength(src, si, foundName.substr(fi));
    if (n < 0) {
      output.clear();
      return -1;
    }
    while (di < dst.size() && !dst[di].isWild()) out.push_back(copiedFromPattern(dst[di++]));
    for (; si < src.size() && !src[si].isWild(); ++si) {
      if (n > 0) --n, ++fi;
    }
    if (di < dst.size()) {
      for (; n > 0 && fi < foundName.size(); --n) out.push_back({foundName[fi++], false});
    }
    if (si < src.size()) ++si;
    if (di < dst.size()) ++di;
  }
  output = finishOutput(out);
  return 0;
}

}  // namespace fileutils
