/*
 * Keeps the table that ties drive letters A to Z to Linux directories, where an empty string marks
 * a free letter. Settings pass through fromEntries, which collects complaints and carries on, and
 * defaults step in when no setting is given or none of its drives is usable. Roots entered through
 * set are canonical existing directories, which lets startDriveFor find the drive for a directory
 * by comparing path prefixes.
 */
#include "host/dos/drive_map.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace host {

char driveLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

namespace {

// realpath of an existing directory, or empty.
std::string canonicalDirectory(const std::string& dir) {
  // realpath allocates its result with malloc, so the pointer frees it on each return path.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  if (!real) return {};
  struct stat st {};
  if (::stat(real.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return real.get();
}

// dir lies in root or is root, comparing whole components.
bool covers(const std::string& root, const std::string& dir) {
  // "/" already ends in a slash, so the component test below would refuse "/home", whose byte
  // after the root is "h".
  if (root == "/") return !dir.empty() && dir[0] == '/';
  // Root "/home/al" covers "/home/al/src" but not "/home/alba", where the next byte is "b". A dir
  // shorter than root fails the compare first, so the index stays in range.
  return dir.compare(0, root.size(), root) == 0 &&
         (dir.size() == root.size() || dir[root.size()] == '/');
}

std::string homeDirectory() {
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "/";
}

}  // namespace

DriveMap DriveMap::fromEntries(const std::vector<DriveSettingEntry>& entries,
                               std::vector<std::string>* problems) {
  DriveMap map;
  auto problem = [&](const DriveSettingEntry& entry, const std::string& why) {
    if (problems != nullptr) problems->push_back("\"" + entry.text + "\": " + why);
  };
  for (const DriveSettingEntry& entry : entries) {
    if (!entry.problem.empty()) {
      problem(entry, entry.problem);
      continue;
    }
    if (map.has(entry.letter)) problem(entry, "the letter is given twice; the later one is used");
    if (!map.set(entry.letter, entry.directory)) problem(entry, "no such directory");
  }
  return map;
}

// The slot is written only after both checks pass, so a failed call leaves an earlier root in
// place.
bool DriveMap::set(char letter, const std::string& directory) {
  const char l = driveLetter(letter);
  if (l == 0) return false;
  std::string real = canonicalDirectory(directory);
  if (real.empty()) return false;
  roots_[l - 'A'] = std::move(real);
  return true;
}

bool DriveMap::has(char letter) const {
  const char l = driveLetter(letter);
  return l != 0 && !roots_[l - 'A'].empty();
}

// The reference points into the map itself, so it must not outlive the map and a later set on that
// letter changes what it shows. A free letter and a non-letter both give an empty string.
const std::string& DriveMap::root(char letter) const {
  static const std::string none;
  const char l = driveLetter(letter);
  return l == 0 ? none : roots_[l - 'A'];
}

std::vector<char> DriveMap::letters() const {
  std::vector<char> out;
  for (int i = 0; i < 26; ++i)
    if (!roots_[i].empty()) out.push_back(static_cast<char>('A' + i));
  return out;
}

DriveMap DriveMap::parse(const std::string& setting, std::vector<std::string>* problems) {
  return fromEntries(parseDriveSetting(setting), problems);
}

DriveMap DriveMap::defaults() {
  DriveMap map;
  if (!map.set('C', homeDirectory())) map.set('C', "/");
  map.set('D', "/");
  return map;
}

DriveMap DriveMap::fromSettings(const DosSettings& settings) {
  if (!settings.drivesGiven) return defaults();
  std::vector<std::string> problems;
  DriveMap map = fromEntries(settings.drives, &problems);
  for (const std::string& p : problems)
    std::fprintf(stderr, "warning: PCHOST_DRIVES: %s\n", p.c_str());
  if (map.empty()) {
    std::fprintf(stderr, "warning: PCHOST_DRIVES names no usable drive; the default is used\n");
    return defaults();
  }
  return map;
}

// The longest covering root wins: with C on "/home/al" and D on "/", "/home/al/src" starts on C
// and "/etc" on D. On equal roots the earlier letter stays. When no root covers dir, this changes
// the map by putting "/" on a free letter.
char DriveMap::startDriveFor(const std::string& dir) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::string& r = roots_[i];
    if (r.empty() || !covers(r, dir)) continue;
    if (best < 0 || r.size() > roots_[best].size()) best = i;
  }
  if (best >= 0) return static_cast<char>('A' + best);
  for (int k = 0; k < 26; ++k) {
    const int i = (k + 2) % 26;  // C to Z, then A and B
    if (roots_[i].empty()) {
      roots_[i].assign(1, '/');  // (a literal here trips a false -Wrestrict in GCC 12)
      return static_cast<char>('A' + i);
    }
  }
  // Reached only when all 26 letters are taken and none covers dir, so callers must expect 0.
  return 0;
}

}  // namespace host
