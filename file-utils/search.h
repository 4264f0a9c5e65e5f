// The directory search of klon and trax1: the few letters typed for a directory become one
// directory of a drive, found in the drive's cache file (rescanned when nothing matches),
// picked from a lettered menu when several match, and checked before it is taken.
//
// One run state for the whole program (directorySearch()), set up by the program at start;
// the cache run state it shares is directoryCache() (cache.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fileutils {

inline constexpr int kMaxMatches = 22;  // lettered match lines; one more is "too many"

enum class SearchPhase { From, To };

// Results of findDirectory.
inline constexpr int kSearchDecided = 0;
inline constexpr int kSearchFailed = -1;       // failed or cancelled; the message is written
inline constexpr int kSearchFileMissing = -5;  // a menu pick failed its file test (no message)

struct SearchColours {
  std::uint8_t error = 0xCF;   // too many matches, the menu's error mark; klon: the picked
                               // directory does not exist; trax1: the not-found message
  std::uint8_t alert = 0x5F;   // klon: "cannot find matching directory"
  std::uint8_t menu = 0x2F;    // lettered lines
  std::uint8_t prompt = 0x1F;  // the pick prompt
  std::uint8_t usage = 0x0E;   // trax1: the picked directory does not exist
};

struct SearchState {
  // Set by the program at start-up.
  bool trax1 = false;
  SearchColours colours;
  std::string* command = nullptr;  // the equivalent command, extended by each search

  // The run.
  SearchPhase phase = SearchPhase::From;           // set by the caller before each resolution
  int calls = 0;                                   // searches started this run
  std::array<std::string, kMaxMatches + 1> slots;  // [1..22]: path lines of the matches
  int chosen = 1;
  int nextLine = 1;  // one more than the lettered lines printed by this search
};

SearchState& directorySearch();
// Back to the state at program start (for tests that run several programs in one process).
void resetDirectorySearch();

// The path (without drive, "\" for the root) that the last findDirectory decided on.
const std::string& chosenDirectory();

// Resolves the search pattern (the typed letters and "*", or "\" for the root) on the drive
// ("X:", or "" for the current drive), fileName being the file name or pattern that goes with
// it. kSearchDecided (the equivalent command has " X:\PATH\NAME" added), kSearchFailed or
// kSearchFileMissing, which the caller reports by the phase: in the FROM phase the source
// file is missing, in the TO phase the destination cannot be written.
[[nodiscard]] int findDirectory(std::string_view driveText, std::string_view pattern,
                                std::string_view fileName);

// One lettered line of the menu, in the menu colour: kind 2 a match (name line and path
// line of the record), kind 1 "Rescan directory structure", kind 0 "I changed my mind-return
// me to DOS". The letter is that of the next line; kind 2 and 1 advance it.
void addMenuLine(int kind, std::string_view driveText, std::string_view name = {},
                 std::string_view path = {});

// The lettered line for a directory taken without search (the root or the start
// directory); the letter is the character 63 + index ("A" for 2). path loses its trailing
// backslash (the root keeps its single one).
void showImplicitDirectory(std::string_view driveText, std::string& path, int index);

}  // namespace fileutils
