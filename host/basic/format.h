#pragma once
// How the run time writes numbers: PRINT's form, a sign place (a blank or "-") before the
// digits and one blank after (" 5 ", "-3 "), which the screen and the sequential files
// share; and PRINT USING's picture of "#" places ("#####"), right-aligned.
#include <string>
#include <string_view>

namespace host::basic {

// PRINT n: " 5 ", "-3 ", " 0 ".
std::string formatNumber(int value);

// PRINT USING picture; value. The run of "#" in the picture is the field, one place a digit
// and one for a minus sign, the number right-aligned in it; text before and after the run is
// written as it is. A number wider than its field is written whole behind a "%", as BASIC
// did, so no digit is lost. A picture without "#" is written as it is, followed by the
// number in PRINT's form.
std::string formatUsing(std::string_view picture, int value);

}  // namespace host::basic
