// The few facts about Linux directories that a walk of a whole drive needs and that the DOS
// services do not give: the file system an entry lives on, its inode, whether it is a link,
// and when a directory was made; and the walk itself, which reads directories on a few
// threads. Plain C++; the system calls stay in fswalk.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/dos/dos_names.h"

namespace host {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a directory itself; a link to one is only isSymlink
  bool isSymlink = false;
  // Filled for directories (and by describePath for anything); zero for other entries of
  // a listing, which cost no call of their own.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  FileTime changed;        // last change of the contents
  FileTime bornOrChanged;  // birth time where the file system keeps one, else changed
};

// The entries of the directory at the Linux path, "." and ".." left out, sorted by name in
// byte order. 0, or the errno of opening or reading the directory (out is then empty).
int listDirectory(const std::string& path, std::vector<DirectoryEntry>& out);

// The same facts for one path, a final link not followed; the name is the last component.
// 0 or errno.
int describePath(const std::string& path, DirectoryEntry& out);

// One directory found by walkTree.
struct TreeEntry {
  std::string name;
  std::uint32_t depth = 1;  // 1 for a directory in the walk's top directory
};

// Every directory below top, depth first: each directory before those below it, each level
// in byte order of the names. keep says which entries are listed (it sees every entry of
// every directory read, and may be called from several threads at once); a kept entry is
// entered when it is a real directory (never a link) on top's file system and not one of
// its own ancestors. One that cannot be read is listed and not entered. threads: how many
// threads read directories, 0 for a few as the machine has them; the result is the same
// for any number. 0, or the errno of describing top (out is then empty).
int walkTree(const std::string& top, const std::function<bool(const DirectoryEntry&)>& keep,
             std::vector<TreeEntry>& out, unsigned threads = 0);

// Whether the real location of path, every link in it followed, is top's or lies below
// it; false when either cannot be resolved.
bool liesWithin(const std::string& top, const std::string& path);

// Whether this process may make files in the directory: its effective ids, and false on a
// read-only file system (also for root).
bool isWritableDirectory(const std::string& path);

// The user's cache directory: $XDG_CACHE_HOME when it is absolute, else ~/.cache; empty
// when no home is known.
std::string userCacheDirectory();

}  // namespace host
