// trax1, the move utility: files named by a source of drive, a few letters of a directory's
// name and a file name or pattern move to a destination of the same form, by renaming on
// one drive and by copying and deleting across drives.
//
// The run works on the process's DOS (host::Dos::current()) and text console
// (host::TextConsole::current()); main makes both through fileutils::runUtility.
#pragma once

#include <cstddef>
#include <string>

#include "file-utils/runner.h"

namespace trax1 {

// trax1 for the runner (fileutils::runProgram, fileutils::runUtility). Its exit codes as the
// shell sees them: 0, 1 (a file cannot be opened for copying), 3 (a directory cache cannot be
// created), 254 (out of memory), 255 (no copy buffer or a full destination disk).
const fileutils::UtilityProgram& program();

// Ends the run with the code (does not return): the user's colour, " Have a nice day!", the
// cursor shown.
[[noreturn]] void quitProgram(int code);

// A name field (width 8) or an extension field (width 4, with its dot) that holds a "*" is cut
// at its first "*" and filled with "?" to the width: AB* gives AB??????, .T* gives .T??.
// A field without "*" stays as it is.
void expandStarsToQuestionMarks(std::string& field, std::size_t width);

}  // namespace trax1
