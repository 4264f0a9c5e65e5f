// klon, the copy utility: a source of drive, a few letters of a directory's name and a file
// name or pattern is copied to up to nine destinations of the same form joined by "+"; each
// partial directory name is found through the drive's directory cache.
//
// The run works on the process's DOS (host::Dos::current()) and text console
// (host::TextConsole::current()); main makes both through fileutils::runUtility.
#pragma once

#include "file-utils/runner.h"

namespace klon {

// klon for the runner (fileutils::runProgram, fileutils::runUtility). Its exit codes as the
// shell sees them: 0, 2 (a file cannot be opened or created for copying), 3 (a directory
// cache cannot be created), 254 (out of memory), 255 (no copy buffer or a full destination
// disk).
const fileutils::UtilityProgram& program();

// Ends the run with the code (does not return): the user's colour, " Have a nice day!", the
// cursor shown, the start drive current again. The code is the program's own (-1, -2, 0, 2,
// 3); the runner turns it into what the shell sees.
[[noreturn]] void quitProgram(int code);

}  // namespace klon
