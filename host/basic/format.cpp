/*
 * Builds padded number text from std::to_string, which already supplies the minus sign.
 */
#include "host/basic/format.h"

namespace host::basic {

std::string formatNumber(int value) {
  std::string digits = std::to_string(value);
  if (value >= 0) digits.insert(digits.begin(), ' ');
  return digits + ' ';
}

std::string formatUsing(std::string_view picture, int value) {
  const std::size_t first = picture.find('#');
  if (first == std::string_view::npos) return std::string(picture) + formatNumber(value);
  // Only the first run is the field: "#.##" with 5 gives "5.##".
  std::size_t last = first;
  while (last < picture.size() && picture[last] == '#') ++last;
  const std::size_t places = last - first;
  std::string number = std::to_string(value);
  // The minus sign counts as a place: -12 in "##" gives "%-12".
  if (number.size() > places)
    number.insert(number.begin(), '%');
  else
    number.insert(number.begin(), places - number.size(), ' ');
  return std::string(picture.substr(0, first)) + number + std::string(picture.substr(last));
}

}  // namespace host::basic
