// Numbers as text for the summary lines: file counts and byte counts. The originals had a
// 16-bit and a 32-bit routine; both take 64-bit values here, so counts of files and bytes
// beyond 2 GiB print right.
#pragma once

#include <cstdint>
#include <string>

namespace fileutils {

// value in the radix (digits 0-9, then A, B, ...), "-" in front of a negative value; 0 gives
// "0", a radix below 2 gives no digits. Returns buffer.
std::string& intToText(std::int64_t value, int radix, std::string& buffer);
std::string& longToText(std::int64_t value, int radix, std::string& buffer);

// Puts a comma between every three digits from the right of a decimal text: 1234567890
// becomes 1,234,567,890. A leading "-" stays in front. Returns text.
std::string& groupThousands(std::string& text);

}  // namespace fileutils
