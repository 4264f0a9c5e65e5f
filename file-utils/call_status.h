// The status byte that the field-input and string routines leave for their callers: the
// callers read it right after the call, as the original routines reported through it.
#pragma once

#include <cstdint>

namespace fileutils {

extern std::uint8_t callStatus;

}  // namespace fileutils
