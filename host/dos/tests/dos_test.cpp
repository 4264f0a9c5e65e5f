#include "host/dos/dos.h"
#include "host/dos/file_drive.h"
#include "host/dos/testing/fault_calls.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/tests/scoped_env.h"
#include "host/testing/temporary_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;
namespace de = dos_error;

// A temporary tree with c/ and d/ mapped as C: and D:. Tests run as root, so read-only files
// are made with chmod and stay writable to the kernel: what refuses them is the DOS layer.
class DosTree : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = temporary_.string();
    fs::create_directories(base_ + "/c");
    fs::create_directories(base_ + "/d");
  }
  void TearDown() override { dos_.reset(); }

  std::string at(const std::string& rel) const { return base_ + "/" + rel; }
  void put(const std::string& rel, const std::string& content) {
    fs::create_directories(fs::path(at(rel)).parent_path());
    std::ofstream(at(rel), std::ios::binary) << content;
  }
  void dir(const std::string& rel) { fs::create_directories(at(rel)); }
  std::string get(const std::string& rel) const {
    std::ifstream in(at(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(at(rel))); }
  std::vector<std::string> listing(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(at(rel))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // C: = c/, D: = d/, started in working (relative to the base).
  Dos& start(const std::string& working = "c") {
    DriveMap map;
    EXPECT_TRUE(map.set('C', at("c")));
    EXPECT_TRUE(map.set('d', at("d")));
    dos_.reset();
    faults_.clear();  // a new Dos starts without failures
    dos_ = std::make_unique<Dos>(map, at(working), faults_);
    return *dos_;
  }

  // Names of a whole search, as find first/next return them.
  std::vector<std::string> found(const std::string& pattern, std::uint16_t mask) {
    std::vector<std::string> names;
    FindRecord r;
    for (DosError e = dos_->findFirst(pattern, mask, r); !e; e = dos_->findNext(r))
      names.push_back(r.name);
    return names;
  }

  host::test_support::TemporaryDirectory temporary_{"host-dos-test"};
  std::string base_;
  FaultCalls faults_;  // the calls of every Dos start() makes
  std::unique_ptr<Dos> dos_;
};

// ---- Drives.

TEST_F(DosTree, DriveMapParsingAndStartDrive) {
  dir("a/b/x");
  dir("a/bb");
  std::vector<std::string> problems;
  DriveMap map = DriveMap::parse(
      "c=" + at("a") + ";;D=" + at("x-missing") + ";D=" + at("a/b") + ";Q=relative;1=/;E",
      &problems);
  EXPECT_EQ(map.letters(), (std::vector<char>{'C', 'D'}));
  EXPECT_EQ(map.root('d'), at("a/b"));
  EXPECT_EQ(problems.size(), 4u);  // missing directory, relative path, bad letter, no "="

  // Longest whole-component prefix; nothing covering the directory maps "/" to E:.
  EXPECT_EQ(map.startDriveFor(at("a/b/x")), 'D');
  EXPECT_EQ(map.startDriveFor(at("a/b")), 'D');
  EXPECT_EQ(map.startDriveFor(at("a/bb")), 'C');
  EXPECT_EQ(map.startDriveFor(at("a")), 'C');
  EXPECT_EQ(map.startDriveFor(base_), 'E');
  EXPECT_EQ(map.root('E'), "/");
  EXPECT_EQ(map.startDriveFor(base_), 'E');

  // The start drive's current directory is the working directory.
  DriveMap overlap = DriveMap::parse("C=" + at("a") + ";D=" + at("a/b"));
  Dos dos(overlap, at("a/b/x"));
  EXPECT_EQ(dos.currentDrive(), 'D');
  EXPECT_EQ(dos.currentDirectory(), "\\x");
  EXPECT_EQ(dos.currentDirectory('c'), "\\");
  EXPECT_EQ(dos.currentDirectory('q'), "");
}

// The drive setting as the settings reader hands it over: the directories are checked here,
// and every problem is reported on stderr with the setting's name.
TEST_F(DosTree, DriveMapFromTheSettingOrTheDefaults) {
  ScopedEnv home("HOME", base_.c_str());  // the default C:
  const std::string c = at("c"), d = at("d"), missing = at("missing");
  struct Case {
    const char* name;
    const char* setting;  // null: not given
    std::vector<std::pair<char, std::string>> roots;
    std::string warnings;
  };
  const Case cases[] = {
      {"not given: C is home, D is the root", nullptr, {{'C', base_}, {'D', "/"}}, ""},
      {"given", "C=@c;e=@d", {{'C', c}, {'E', d}}, ""},
      {"bad entries are reported, the rest kept",
       "C=@c;X;D=@missing",
       {{'C', c}},
       "warning: PCHOST_DRIVES: \"X\": not LETTER=DIRECTORY\n"
       "warning: PCHOST_DRIVES: \"D=@missing\": no such directory\n"},
      {"a letter given twice takes the later",
       "C=@c;C=@d",
       {{'C', d}},
       "warning: PCHOST_DRIVES: \"C=@d\": the letter is given twice; the later one is used\n"},
      {"no usable drive gives the defaults",
       "Q=relative",
       {{'C', base_}, {'D', "/"}},
       "warning: PCHOST_DRIVES: \"Q=relative\": the directory is not an absolute path\n"
       "warning: PCHOST_DRIVES names no usable drive; the default is used\n"},
  };
  // "@c" stands for the test tree's c/, and so on.
  auto expand = [&](std::string text) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"@c", c}, {"@d", d}, {"@missing", missing}}) {
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from))
        text.replace(at, from.size(), to);
    }
    return text;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DosSettings settings;
    if (k.setting != nullptr) {
      settings.drivesGiven = true;
      settings.drives = parseDriveSetting(expand(k.setting));
    }
    testing::internal::CaptureStderr();
    const DriveMap map = DriveMap::fromSettings(settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expand(k.warnings));
    std::vector<char> letters;
    for (const auto& [letter, root] : k.roots) {
      letters.push_back(letter);
      EXPECT_EQ(map.root(letter), fs::canonical(root).string()) << letter;
    }
    EXPECT_EQ(map.letters(), letters);
  }
}

TEST_F(DosTree, FromEnvironmentTakesTheDrivesAndTheVersion) {
  ScopedEnv env("PCHOST_DRIVES", ("C=" + at("c")).c_str());
  env.set("PCHOST_DOS_VERSION", "3.30");
  const std::unique_ptr<Dos> dos = Dos::fromEnvironment();
  EXPECT_EQ(dos->drives().root('C'), fs::canonical(at("c")).string());
  EXPECT_EQ(dos->version(), (DosVersion{3, 30}));
  EXPECT_EQ(&Dos::current(), dos.get());
}

TEST_F(DosTree, VersionIsSixTwentyTwoUnlessSet) {
  Dos& dos = start();
  EXPECT_EQ(dos.version(), (DosVersion{6, 22}));
  dos.setVersion({5, 0});
  EXPECT_EQ(dos.version(), (DosVersion{5, 0}));
}

// No Dos made, no Dos: a test or program that forgets to make one fails at once instead of
// working on the real home directory.
TEST_F(DosTree, CurrentIsTheLatestAliveAndNoneIsAnError) {
  ASSERT_EQ(Dos::currentOrNull(), nullptr);
  try {
    Dos::current();
    ADD_FAILURE() << "no Dos is current";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("host::Dos"), std::string::npos) << e.what();
  }
  Dos& outer = start();
  EXPECT_EQ(&Dos::current(), &outer);
  {
    Dos inner(outer.drives(), at("c"));
    EXPECT_EQ(&Dos::current(), &inner);
  }
  EXPECT_EQ(&Dos::current(), &outer);
  dos_.reset();
  EXPECT_EQ(Dos::currentOrNull(), nullptr);
}

TEST_F(DosTree, DriveAndDirectoryChanges) {
  dir("c/Data/Sub");
  put("c/NOTE", "n");
  Dos& dos = start("c/Data");
  EXPECT_EQ(dos.currentDrive(), 'C');
  EXPECT_EQ(dos.currentDirectory(), "\\Data");

  EXPECT_EQ(dos.selectDrive('q'), de::kInvalidDrive);
  EXPECT_EQ(dos.currentDrive(), 'C');
  EXPECT_EQ(dos.selectDrive('d'), de::kNone);
  EXPECT_EQ(dos.currentDrive(), 'D');

  // A drive prefix changes that drive's directory, not the current drive.
  EXPECT_EQ(dos.changeDirectory("C:"), de::kNone);
  EXPECT_EQ(dos.currentDirectory('C'), "\\Data");
  EXPECT_EQ(dos.changeDirectory("c:\\data\\SUB\\"), de::kNone);
  EXPECT_EQ(dos.currentDirectory('C'), "\\Data\\Sub");
  EXPECT_EQ(dos.currentDrive(), 'D');
  EXPECT_EQ(dos.changeDirectory("C:..\\..\\..\\.."), de::kNone);
  EXPECT_EQ(dos.currentDirectory('C'), "\\");

  for (const char* bad : {"C:\\NOTE", "C:\\Missing", "Q:\\", "Q:"})
    EXPECT_EQ(dos.changeDirectory(bad), de::kPathNotFound) << bad;
  EXPECT_EQ(dos.currentDirectory('C'), "\\");
}

// ---- Paths.

struct PathCase {
  const char* path;
  DosError error;
  const char* dosPath;  // for kNone and kFileNotFound
};

TEST_F(DosTree, PathResolution) {
  put("c/Data/Letters/Edit/letter.doc", "x");
  dir("c/DATA");
  put("c/NOTE", "n");
  put("c/note.txt", "t");
  put("d/SUB/inner.txt", "i");
  Dos& dos = start("c/Data");
  ASSERT_EQ(dos.changeDirectory("D:\\SUB"), de::kNone);

  const PathCase cases[] = {
      // An exact match wins; else the first case-insensitive match in byte order.
      {"C:\\DATA", de::kNone, "C:\\DATA"},
      {"C:\\Data", de::kNone, "C:\\Data"},
      {"C:\\dAtA", de::kNone, "C:\\DATA"},
      {"C:\\data\\letters", de::kFileNotFound,
       "C:\\DATA\\letters"},  // "data" is DATA, which has no Letters
      {"C:\\Data\\letters\\EDIT\\Letter.DOC", de::kNone, "C:\\Data\\Letters\\Edit\\letter.doc"},
      // Both separators, repeated ones, "." and "..".
      {"c:/Data/Letters//Edit/", de::kNone, "C:\\Data\\Letters\\Edit"},
      {"C:\\Data\\.\\Letters\\..\\Letters", de::kNone, "C:\\Data\\Letters"},
      {"C:\\..\\..\\NOTE", de::kNone, "C:\\NOTE"},
      {"..\\..\\..\\NOTE", de::kNone, "C:\\NOTE"},
      {"\\", de::kNone, "C:\\"},
      {"", de::kNone, "C:\\Data"},
      // Relative to the current directory of the current drive or of the named drive.
      {"Letters\\Edit", de::kNone, "C:\\Data\\Letters\\Edit"},
      {"C:Letters", de::kNone, "C:\\Data\\Letters"},
      {"D:inner.TXT", de::kNone, "D:\\SUB\\inner.txt"},
      {"d:..\\SUB", de::kNone, "D:\\SUB"},
      // A trailing dot on the last component is dropped, but never makes a "..".
      {"\\NOTE.", de::kNone, "C:\\NOTE"},
      {"\\NOTE.TXT.", de::kNone, "C:\\note.txt"},
      {"C:\\Data\\...", de::kPathNotFound, nullptr},
      // Missing pieces.
      {"C:\\Missing", de::kFileNotFound, "C:\\Missing"},
      {"C:\\Missing.", de::kFileNotFound, "C:\\Missing"},
      {"C:\\Missing\\x", de::kPathNotFound, nullptr},
      {"C:\\NOTE\\x", de::kPathNotFound, nullptr},
      {"X:\\NOTE", de::kPathNotFound, nullptr},
      {"C:\\bad\x01name", de::kPathNotFound, nullptr},
  };
  for (const PathCase& c : cases) {
    const ResolvedPath r = dos.resolve(c.path);
    EXPECT_EQ(r.error, c.error) << c.path;
    if (c.dosPath != nullptr && r.error == c.error) {
      EXPECT_EQ(r.dosPath(), c.dosPath) << c.path;
    }
  }
  EXPECT_EQ(dos.resolve("c:letters\\edit\\LETTER.DOC").hostPath,
            at("c/Data/Letters/Edit/letter.doc"));
  EXPECT_EQ(dos.resolve("NEW.TXT.").hostPath, at("c/Data/NEW.TXT"));
}

// ---- Find.

class DosFind : public DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    for (const char* name : {"b", "B", "a.txt", "_x", "Z", "-dash", ".hidden", "ro.txt"})
      put(std::string("c/Dir/") + name, "12345");
    ::chmod(at("c/Dir/ro.txt").c_str(), 0444);
    dir("c/Dir/sub");
    fs::create_directory_symlink("sub", at("c/Dir/link"));
    ASSERT_EQ(::mkfifo(at("c/Dir/pipe").c_str(), 0644), 0);
    // Names a DOS path cannot carry.
    put("c/Dir/back\\slash", "");
    put("c/Dir/cr\r", "");
    start();
  }
};

TEST_F(DosFind, SnapshotInByteOrderWithDotsFirst) {
  EXPECT_EQ(found("C:\\Dir\\*.*", kAttrHidden | kAttrSystem | kAttrDirectory),
            (std::vector<std::string>{".", "..", "-dash", ".hidden", "B", "Z", "_x", "a.txt", "b",
                                      "link", "pipe", "ro.txt", "sub"}));

  // What find-first saw is what find-next returns, whatever happens in between.
  FindRecord r;
  ASSERT_EQ(dos_->findFirst("C:\\Dir\\*", 0, r), de::kNone);
  EXPECT_EQ(r.name, "-dash");
  put("c/Dir/a", "new");
  fs::remove(at("c/Dir/b"));
  std::vector<std::string> rest;
  while (!dos_->findNext(r)) rest.push_back(r.name);
  EXPECT_EQ(rest, (std::vector<std::string>{"B", "Z", "_x", "b"}));
  EXPECT_EQ(dos_->findNext(r), de::kNoMoreFiles);

  // The root lists no "." or "..".
  EXPECT_EQ(found("C:\\*.*", kAttrDirectory), (std::vector<std::string>{"Dir"}));
}

TEST_F(DosFind, AttributeMasks) {
  const std::vector<std::string> plain = {"-dash", "B", "Z", "_x", "a.txt", "b", "ro.txt"};
  auto with = [&](std::vector<std::string> extra) {
    std::set<std::string> s(plain.begin(), plain.end());
    s.insert(extra.begin(), extra.end());
    return s;
  };
  const struct {
    std::uint16_t mask;
    std::set<std::string> names;
  } cases[] = {
      {0, with({})},
      {kAttrArchive | kAttrReadOnly, with({})},
      {kAttrDirectory, with({".", "..", "sub"})},
      {kAttrHidden, with({".hidden"})},
      {kAttrSystem, with({"pipe"})},
      {kAttrSystem | kAttrDirectory, with({".", "..", "sub", "link", "pipe"})},
      {kAttrVolume, {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> names = found("C:\\Dir\\*.*", c.mask);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.names) << "mask " << c.mask;
  }

  const struct {
    const char* name;
    std::uint8_t attribute;
    std::uint64_t size;
  } entries[] = {
      {"a.txt", 0, 5},
      {"ro.txt", kAttrReadOnly, 5},
      {".hidden", kAttrHidden, 5},
      {"sub", kAttrDirectory, 0},
      {"link", kAttrDirectory | kAttrSystem, 0},
      {"pipe", kAttrSystem, 0},
  };
  for (const auto& e : entries) {
    FindRecord r;
    ASSERT_EQ(dos_->findFirst(std::string("C:\\DIR\\") + e.name, 0x16, r), de::kNone) << e.name;
    EXPECT_EQ(r.name, e.name);
    EXPECT_EQ(r.attribute, e.attribute) << e.name;
    EXPECT_EQ(r.size, e.size) << e.name;
  }
}

TEST_F(DosFind, PatternsAndFailures) {
  EXPECT_EQ(found("C:\\Dir\\A.TXT", 0), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(found("C:\\Dir\\*.", 0), (std::vector<std::string>{"-dash", "B", "Z", "_x", "b"}));
  EXPECT_EQ(found("C:\\dir\\b", 0), (std::vector<std::string>{"B", "b"}));
  ASSERT_EQ(dos_->changeDirectory("C:\\Dir\\sub"), de::kNone);
  EXPECT_EQ(found("C:..\\*.TXT", 0), (std::vector<std::string>{"a.txt", "ro.txt"}));
  EXPECT_EQ(found("*.*", kAttrDirectory), (std::vector<std::string>{".", ".."}));

  FindRecord r;
  EXPECT_EQ(dos_->findFirst("C:\\Dir\\*.doc", 0, r), de::kNoMoreFiles);
  EXPECT_EQ(dos_->findNext(r), de::kNoMoreFiles);
  EXPECT_EQ(dos_->findFirst("C:\\Nowhere\\*.*", 0, r), de::kPathNotFound);
  EXPECT_EQ(dos_->findFirst("C:\\Dir\\a.txt\\*.*", 0, r), de::kPathNotFound);
  EXPECT_EQ(dos_->findFirst("Q:\\*.*", 0, r), de::kPathNotFound);
  FindRecord never;
  EXPECT_EQ(dos_->findNext(never), de::kNoMoreFiles);
}

// ---- Rename.

TEST_F(DosTree, RenameNeverReplaces) {
  put("c/a.txt", "A");
  put("c/b.txt", "B");
  put("c/Sub/keep", "k");
  put("d/other", "o");
  Dos& dos = start();
  const struct {
    const char* from;
    const char* to;
    DosError error;
  } cases[] = {
      {"C:\\a.txt", "C:\\b.txt", de::kAccessDenied},
      {"C:\\a.txt", "C:\\B.TXT", de::kAccessDenied},  // exists under another case
      {"C:\\a.txt", "C:\\a.txt", de::kAccessDenied},
      {"C:\\a.txt", "C:\\Sub", de::kAccessDenied},
      {"C:\\missing", "C:\\x", de::kFileNotFound},
      {"C:\\nodir\\a.txt", "C:\\x", de::kPathNotFound},
      {"C:\\a.txt", "C:\\nodir\\x", de::kPathNotFound},
      {"C:\\a.txt", "D:\\a.txt", de::kNotSameDevice},
      {"C:\\a.txt", "C:\\", de::kPathNotFound},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos.rename(c.from, c.to), c.error) << c.from << " -> " << c.to;
  EXPECT_EQ(get("c/a.txt"), "A");
  EXPECT_EQ(get("c/b.txt"), "B");

  // A change of case is no replacement.
  EXPECT_EQ(dos.rename("C:\\a.txt", "C:\\A.TXT"), de::kNone);
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"A.TXT", "Sub", "b.txt"}));
  EXPECT_EQ(dos.rename("C:\\a.txt.", "C:\\sub\\Moved."), de::kNone);
  EXPECT_EQ(get("c/Sub/Moved"), "A");
}

TEST_F(DosTree, RenameErrorMapping) {
  const struct {
    int error;
    DosError dos;
  } cases[] = {
      {EEXIST, de::kAccessDenied}, {ENOTEMPTY, de::kAccessDenied},
      {ENOENT, de::kPathNotFound},  // the source is there, so a directory went missing
      {EXDEV, de::kNotSameDevice}, {EACCES, de::kDeniedByHost},
      {EPERM, de::kDeniedByHost},  {EROFS, de::kWriteProtected},
      {ENOSPC, de::kDiskFull},     {EDQUOT, de::kDiskFull},
      {EIO, de::kGeneralFailure},  {EBUSY, de::kSharingViolation},
      {ENOMEDIUM, de::kNotReady},
  };
  put("c/a.txt", "A");
  Dos& dos = start();
  for (const auto& c : cases) {
    faults_.inject({FaultOp::Rename, "a.txt", c.error});
    EXPECT_EQ(dos.rename("C:\\a.txt", "C:\\new.txt"), c.dos) << "errno " << c.error;
    EXPECT_TRUE(exists("c/a.txt"));
    EXPECT_FALSE(exists("c/new.txt"));
  }
}

TEST_F(DosTree, RenameFallsBackToLinkAndUnlink) {
  put("c/a.txt", "A");
  put("c/Dir/x", "x");
  Dos& dos = start();
  // A file system without RENAME_NOREPLACE answers EINVAL.
  faults_.inject({FaultOp::Rename, "a.txt", EINVAL});
  EXPECT_EQ(dos.rename("C:\\a.txt", "C:\\b.txt"), de::kNone);
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"Dir", "b.txt"}));
  EXPECT_EQ(get("c/b.txt"), "A");

  // The link refuses to replace a target that appeared in between.
  put("c/a.txt", "A2");
  faults_.inject({FaultOp::Rename, "a.txt", EINVAL});
  faults_.inject({FaultOp::Link, "a.txt", EEXIST});
  EXPECT_EQ(dos.rename("C:\\a.txt", "C:\\c.txt"), de::kAccessDenied);
  EXPECT_EQ(get("c/a.txt"), "A2");

  // Directories cannot be linked; they are renamed after a look at the target.
  faults_.inject({FaultOp::Rename, "Dir", EINVAL});
  EXPECT_EQ(dos.rename("C:\\dir", "C:\\Moved"), de::kNone);
  EXPECT_EQ(get("c/Moved/x"), "x");
}

// ---- Read-only files, delete, create, open.

TEST_F(DosTree, ReadOnlyFilesAndNonFiles) {
  put("c/ro.txt", "keep");
  ::chmod(at("c/ro.txt").c_str(), 0444);
  put("c/rw.txt", "data");
  dir("c/Sub");
  ASSERT_EQ(::mkfifo(at("c/pipe").c_str(), 0644), 0);
  Dos& dos = start();
  DosFile f;
  ReplaceFile rf;

  EXPECT_EQ(dos.remove("C:\\RO.TXT"), de::kAccessDenied);
  EXPECT_EQ(dos.create("C:\\ro.txt", f), de::kAccessDenied);
  EXPECT_EQ(dos.open("C:\\ro.txt", Dos::OpenMode::Write, f), de::kAccessDenied);
  EXPECT_EQ(dos.open("C:\\ro.txt", Dos::OpenMode::ReadWrite, f), de::kAccessDenied);
  EXPECT_EQ(dos.beginReplace("C:\\ro.txt", rf), de::kAccessDenied);
  EXPECT_EQ(get("c/ro.txt"), "keep");
  EXPECT_EQ(dos.open("C:\\ro.txt", Dos::OpenMode::Read, f), de::kNone);
  EXPECT_TRUE(f.isOpen());

  // Directories and pipes are not files (and opening the pipe must not wait for a writer).
  for (const char* p : {"C:\\Sub", "C:\\pipe"}) {
    EXPECT_EQ(dos.remove(p), de::kAccessDenied) << p;
    EXPECT_EQ(dos.open(p, Dos::OpenMode::Read, f), de::kAccessDenied) << p;
    EXPECT_EQ(dos.create(p, f), de::kAccessDenied) << p;
    EXPECT_FALSE(f.isOpen());
  }
  EXPECT_TRUE(exists("c/Sub"));
  EXPECT_TRUE(exists("c/pipe"));

  EXPECT_EQ(dos.remove("C:\\missing"), de::kFileNotFound);
  EXPECT_EQ(dos.remove("C:\\nodir\\x"), de::kPathNotFound);
  EXPECT_EQ(dos.open("C:\\missing", Dos::OpenMode::Read, f), de::kFileNotFound);
  EXPECT_EQ(dos.createNew("C:\\RW.TXT", f), de::kFileExists);
  EXPECT_EQ(get("c/rw.txt"), "data");
  EXPECT_EQ(dos.remove("C:\\rw.txt."), de::kNone);
  EXPECT_FALSE(exists("c/rw.txt"));
}

TEST_F(DosTree, FileReadWriteSeekAndTimes) {
  Dos& dos = start();
  DosFile f;
  ASSERT_EQ(dos.create("C:\\Data.bin", f), de::kNone);
  EXPECT_EQ(f.write("hello world", 11).bytes, 11u);
  std::uint64_t pos = 0;
  EXPECT_EQ(f.seek(6, DosFile::Origin::Start, &pos), de::kNone);
  char buf[16] = {};
  IoResult r = f.read(buf, sizeof buf);
  EXPECT_EQ(r.error, de::kNone);
  EXPECT_EQ(std::string(buf, r.bytes), "world");
  EXPECT_EQ(f.seek(-1, DosFile::Origin::Start), de::kInvalidFunction);
  std::uint64_t size = 0;
  EXPECT_EQ(f.size(size), de::kNone);
  EXPECT_EQ(size, 11u);

  // Times keep their nanoseconds, by handle and by path.
  const FileTime t1{1'000'000'123, 456'789'012};
  EXPECT_EQ(f.setTime(t1), de::kNone);
  FileTime back;
  EXPECT_EQ(f.getTime(back), de::kNone);
  EXPECT_EQ(back, t1);
  EXPECT_EQ(f.close(), de::kNone);
  EXPECT_EQ(f.close(), de::kInvalidHandle);
  const FileTime t2{1'700'000'000, 1};
  EXPECT_EQ(dos.setFileTime("C:\\DATA.BIN", t2), de::kNone);
  EXPECT_EQ(dos.getFileTime("c:\\data.bin", back), de::kNone);
  EXPECT_EQ(back, t2);
  EXPECT_EQ(dos.getFileTime("C:\\none", back), de::kFileNotFound);

  DiskSpace space;
  EXPECT_EQ(dos.freeSpace('c', space), de::kNone);
  EXPECT_GT(space.totalBytes, 0u);
  EXPECT_LE(space.freeBytes, space.totalBytes);
  EXPECT_EQ(dos.freeSpace('q', space), de::kInvalidDrive);
}

// ---- Safe replace.

TEST_F(DosTree, SafeReplaceKeepsTheOldFileOnFailure) {
  const struct {
    const char* what;
    Fault fault;
    DosError writeError;  // of writing the 10 new bytes
    DosError commitError;
  } cases[] = {
      {"disk full after 4 bytes",
       {FaultOp::Write, "OUT.TXT", ENOSPC, -1, 4},
       de::kDiskFull,
       de::kNone},
      {"quota at once", {FaultOp::Write, "OUT.TXT", EDQUOT, -1, 0}, de::kDiskFull, de::kNone},
      {"file too large", {FaultOp::Write, "OUT.TXT", EFBIG, -1, 8}, de::kDiskFull, de::kNone},
      {"flush fails", {FaultOp::Fsync, "OUT.TXT", EIO}, de::kNone, de::kGeneralFailure},
      {"rename fails", {FaultOp::Rename, "OUT.TXT", EACCES}, de::kNone, de::kDeniedByHost},
  };
  for (const auto& c : cases) {
    put("c/OUT.TXT", "old data");
    Dos& dos = start();
    ReplaceFile rf;
    ASSERT_EQ(dos.beginReplace("C:\\out.txt", rf), de::kNone) << c.what;
    faults_.inject(c.fault);
    const IoResult w = rf.file().write("0123456789", 10);
    EXPECT_EQ(w.error, c.writeError) << c.what;
    if (!w.error) {
      EXPECT_EQ(rf.commit(), c.commitError) << c.what;
    } else {
      EXPECT_EQ(w.bytes, c.fault.afterBytes) << c.what;
      rf.abandon();
    }
    EXPECT_FALSE(rf.active());
    EXPECT_EQ(get("c/OUT.TXT"), "old data") << c.what;
    EXPECT_EQ(listing("c"), (std::vector<std::string>{"OUT.TXT"})) << c.what;
  }
}

TEST_F(DosTree, SafeReplaceCommitsAndCleansUp) {
  put("c/OUT.TXT", "old data");
  ::chmod(at("c/OUT.TXT").c_str(), 0640);
  Dos& dos = start();
  {
    ReplaceFile dropped;
    ASSERT_EQ(dos.beginReplace("C:\\OUT.TXT", dropped), de::kNone);
    ASSERT_EQ(dropped.file().write("half", 4).error, de::kNone);
    // The half-written file has no name at all, so nothing of it can be left behind.
    EXPECT_EQ(listing("c"), (std::vector<std::string>{"OUT.TXT"}));
    EXPECT_EQ(dropped.temporaryPath(), "");
  }
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"OUT.TXT"}));

  ReplaceFile rf;
  ASSERT_EQ(dos.beginReplace("C:\\out.txt", rf), de::kNone);
  EXPECT_EQ(rf.file().write("new", 3).bytes, 3u);
  EXPECT_EQ(rf.commit(), de::kNone);
  EXPECT_EQ(get("c/OUT.TXT"), "new");
  EXPECT_EQ(fs::status(at("c/OUT.TXT")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"OUT.TXT"}));

  ASSERT_EQ(dos.beginReplace("C:\\fresh.txt", rf), de::kNone);
  ASSERT_EQ(rf.file().write("f", 1).error, de::kNone);
  EXPECT_EQ(rf.commit(), de::kNone);
  EXPECT_EQ(get("c/fresh.txt"), "f");
  EXPECT_EQ(dos.beginReplace("C:\\nodir\\x", rf), de::kPathNotFound);
}

// Where the file system has no unnamed files, the new file is a hidden name only its owner
// can read until it is complete.
TEST_F(DosTree, SafeReplaceWithoutUnnamedFilesUsesAPrivateName) {
  for (const int unsupported : {EOPNOTSUPP, EISDIR, EINVAL}) {
    SCOPED_TRACE(unsupported);
    put("c/OUT.TXT", "old data");
    ::chmod(at("c/OUT.TXT").c_str(), 0644);
    Dos& dos = start();
    faults_.inject({FaultOp::Create, "OUT.TXT", unsupported, 1});  // the unnamed file only
    ReplaceFile rf;
    ASSERT_EQ(dos.beginReplace("C:\\OUT.TXT", rf), de::kNone);
    ASSERT_EQ(rf.file().write("new", 3).error, de::kNone);
    ASSERT_EQ(listing("c").size(), 2u);
    ASSERT_FALSE(rf.temporaryPath().empty());
    struct stat st {};
    ASSERT_EQ(::stat(rf.temporaryPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(rf.commit(), de::kNone);
    EXPECT_EQ(get("c/OUT.TXT"), "new");
    ASSERT_EQ(::stat(at("c/OUT.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(listing("c"), (std::vector<std::string>{"OUT.TXT"}));
  }
}

// The /proc path of the process's unnamed file in dir (the kernel shows it as "dir/#inode
// (deleted)"); empty when there is none.
std::string unnamedFileIn(const std::string& dir) {
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = fs::read_symlink(e.path(), ec).string();
    if (!ec && target.rfind(dir + "/#", 0) == 0) return e.path().string();
  }
  return {};
}

// The umask for the length of a test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// A new file takes the source's bits less the umask (as cp), or all of its mode (as mv); a
// replaced file keeps the old one's mode; none is readable by others while it is written.
TEST_F(DosTree, SafeReplacePermissionsAsCpAndMvGiveThem) {
  const ScopedUmask mask(027);
  const struct {
    const char* what;
    const char* target;  // in c/; "OLD.TXT" exists with mode 0604
    NewFileMode mode;
    mode_t expected;
  } cases[] = {
      // 0777 & ~027 = 0750
      {"copy to a new name", "NEW1.TXT", NewFileMode::Copy, 0750},
      // the mode as it is, umask or not
      {"move to a new name", "NEW2.TXT", NewFileMode::Move, 0777},
      // 0666 & ~027 = 0640
      {"a created file", "NEW3.TXT", NewFileMode::Default, 0640},
      {"copy over a file", "OLD.TXT", NewFileMode::Copy, 0604},
      {"move over a file", "OLD.TXT", NewFileMode::Move, 0604},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("d/SRC.TXT", "source");
    ::chmod(at("d/SRC.TXT").c_str(), 0777);
    put("c/OLD.TXT", "old");
    ::chmod(at("c/OLD.TXT").c_str(), 0604);
    Dos& dos = start();
    DosFile source;
    ASSERT_EQ(dos.open("D:\\SRC.TXT", Dos::OpenMode::Read, source), de::kNone);
    const std::vector<std::string> before = listing("c");
    ReplaceFile rf;
    ASSERT_EQ(dos.beginReplace(std::string("C:\\") + c.target, rf, &source, c.mode), de::kNone);
    ASSERT_EQ(rf.file().write("new", 3).error, de::kNone);
    // Until it is complete, the new file is no name anyone could open.
    EXPECT_EQ(listing("c"), before);
    struct stat st {};
    ASSERT_EQ(::stat(unnamedFileIn(at("c")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(rf.commit(), de::kNone);
    ASSERT_EQ(::stat(at(std::string("c/") + c.target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(get(std::string("c/") + c.target), "new");
  }
}

// As root, a move hands the new file its source's owner and group, and a replace the old
// file's; a copy's new file is the process's own, as cp makes it.
TEST_F(DosTree, SafeReplaceOwnersAsCpAndMvGiveThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
  const uid_t other = 65534;
  const gid_t otherGroup = 65534;
  const struct {
    const char* what;
    const char* target;
    NewFileMode mode;
    uid_t owner;
  } cases[] = {
      {"move", "NEW1.TXT", NewFileMode::Move, other},
      {"copy", "NEW2.TXT", NewFileMode::Copy, 0},
      {"replace", "OLD.TXT", NewFileMode::Copy, other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("d/SRC.TXT", "source");
    ASSERT_EQ(::chmod(at("d/SRC.TXT").c_str(), 06755), 0);
    ASSERT_EQ(::chown(at("d/SRC.TXT").c_str(), other, otherGroup), 0);
    ASSERT_EQ(::chmod(at("d/SRC.TXT").c_str(), 06755), 0);  // chown cleared the set-ID bits
    put("c/OLD.TXT", "old");
    ASSERT_EQ(::chown(at("c/OLD.TXT").c_str(), other, otherGroup), 0);
    Dos& dos = start();
    DosFile source;
    ASSERT_EQ(dos.open("D:\\SRC.TXT", Dos::OpenMode::Read, source), de::kNone);
    ReplaceFile rf;
    ASSERT_EQ(dos.beginReplace(std::string("C:\\") + c.target, rf, &source, c.mode), de::kNone);
    ASSERT_EQ(rf.file().write("new", 3).error, de::kNone);
    EXPECT_EQ(rf.commit(), de::kNone);
    struct stat st {};
    ASSERT_EQ(::stat(at(std::string("c/") + c.target).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner);
    if (c.mode == NewFileMode::Move) {
      EXPECT_EQ(st.st_mode & 07777, 06755u);  // as mv keeps it
    }
    if (c.owner == 0) {
      EXPECT_EQ(st.st_mode & 06000, 0u);  // no set-ID bits on a copy
    }
  }
}

// A replaced file is a new file: another hard link to the old one keeps the old contents.
TEST_F(DosTree, SafeReplaceLeavesHardLinksToTheOldFile) {
  put("c/OUT.TXT", "old data");
  ASSERT_EQ(::link(at("c/OUT.TXT").c_str(), at("c/LINK.TXT").c_str()), 0);
  Dos& dos = start();
  ReplaceFile rf;
  ASSERT_EQ(dos.beginReplace("C:\\OUT.TXT", rf), de::kNone);
  ASSERT_EQ(rf.file().write("new", 3).error, de::kNone);
  EXPECT_EQ(rf.commit(), de::kNone);
  EXPECT_EQ(get("c/OUT.TXT"), "new");
  EXPECT_EQ(get("c/LINK.TXT"), "old data");
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"LINK.TXT", "OUT.TXT"}));
}

TEST_F(DosTree, RenameReplacingIsOneStep) {
  const struct {
    const char* what;
    std::vector<Fault> faults;
    mode_t targetMode;
    DosError error;
    const char* target;  // the contents of c/B.TXT afterwards
  } cases[] = {
      {"replaces", {}, 0644, de::kNone, "from a"},
      {"a read-only target", {}, 0444, de::kAccessDenied, "old b"},
      {"a failed rename",
       {{FaultOp::Rename, "A.TXT", EIO, -1}},
       0644,
       de::kGeneralFailure,
       "old b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("c/A.TXT", "from a");
    put("c/B.TXT", "old b");
    ::chmod(at("c/B.TXT").c_str(), c.targetMode);
    Dos& dos = start();
    for (const Fault& f : c.faults) faults_.inject(f);
    EXPECT_EQ(dos.renameReplacing("C:\\A.TXT", "C:\\b.txt"), c.error);
    EXPECT_EQ(get("c/B.TXT"), c.target);
    EXPECT_EQ(exists("c/A.TXT"), c.error != de::kNone);
  }
  Dos& dos = start();
  EXPECT_EQ(dos.renameReplacing("C:\\NONE.TXT", "C:\\B.TXT"), de::kFileNotFound);
  EXPECT_EQ(dos.renameReplacing("C:\\B.TXT", "D:\\B.TXT"), de::kNotSameDevice);
  EXPECT_EQ(dos.renameReplacing("C:\\B.TXT", "C:\\NODIR\\B.TXT"), de::kPathNotFound);
  dir("c/Sub");
  EXPECT_EQ(dos.renameReplacing("C:\\B.TXT", "C:\\Sub"), de::kAccessDenied);
  EXPECT_EQ(get("c/B.TXT"), "old b");
}

TEST_F(DosTree, FindUnnamableListsWhatFindsPassOver) {
  put("c/ok.txt", "");
  put("c/back\\slash.txt", "");
  put("c/line\nend.txt", "");
  put("c/bell\a.doc", "");
  dir("c/dir\\name.txt");
  Dos& dos = start();
  std::vector<std::string> names;
  EXPECT_EQ(dos.findUnnamable("C:\\*.TXT", kAttrArchive, names), de::kNone);
  EXPECT_EQ(names, (std::vector<std::string>{"back\\slash.txt", "line\nend.txt"}));
  EXPECT_EQ(dos.findUnnamable("C:\\*.*", kAttrArchive | kAttrDirectory, names), de::kNone);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(dos.findUnnamable("C:\\NODIR\\*.*", kAttrArchive, names), de::kPathNotFound);
  EXPECT_EQ(found("C:\\*.TXT", kAttrArchive), (std::vector<std::string>{"ok.txt"}));
}

TEST_F(DosTree, AWorkingDirectoryThatIsGoneIsReported) {
  dir("c/gone");
  EXPECT_TRUE(start("c/gone").foundWorkingDirectory());
  fs::remove(at("c/gone"));
  EXPECT_FALSE(start("c/gone").foundWorkingDirectory());
}

// A closed standard handle gets /dev/null before anything else can take its number.
TEST(StandardHandles, ClosedOnesAreOpenedOnDevNull) {
  for (const int closed : {0, 1, 2}) {
    SCOPED_TRACE(closed);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(closed);
      openMissingStandardHandles();
      struct stat handle {
      }, null{};
      if (::fstat(closed, &handle) != 0 || ::stat("/dev/null", &null) != 0) ::_exit(1);
      ::_exit(handle.st_rdev == null.st_rdev && S_ISCHR(handle.st_mode) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// ---- Identity.

TEST_F(DosTree, IdentityAcrossLinksAndOverlappingDrives) {
  put("c/share/f", "same");
  put("c/share/g", "other");
  fs::create_hard_link(at("c/share/f"), at("c/hard"));
  DriveMap map;
  map.set('C', at("c"));
  map.set('D', at("c/share"));
  Dos dos(map, at("c"));
  FileIdentity f, hard, viaD, g;
  ASSERT_EQ(dos.identity("C:\\share\\f", f), de::kNone);
  ASSERT_EQ(dos.identity("C:\\HARD", hard), de::kNone);
  ASSERT_EQ(dos.identity("D:\\F", viaD), de::kNone);
  ASSERT_EQ(dos.identity("D:\\g", g), de::kNone);
  EXPECT_EQ(f, hard);
  EXPECT_EQ(f, viaD);
  EXPECT_NE(f, g);
  EXPECT_EQ(dos.identity("D:\\none", g), de::kFileNotFound);
}

// ---- Critical errors.

TEST_F(DosTree, CriticalErrorsAskTheHandler) {
  const struct {
    int error, code;
    DosError dos;
  } cases[] = {
      {EROFS, kCriticalWriteProtect, de::kWriteProtected},
      {ENOMEDIUM, kCriticalNotReady, de::kNotReady},
      {EIO, kCriticalGeneralFailure, de::kGeneralFailure},
  };
  Dos& dos = start();
  for (const auto& c : cases) {
    std::vector<CriticalError> calls;
    CriticalAnswer answer = CriticalAnswer::Retry;
    dos.setCriticalHandler([&](const CriticalError& e) {
      calls.push_back(e);
      return answer;
    });
    // Retry after a passing failure: the call goes through.
    faults_.inject({FaultOp::Create, "new.txt", c.error});
    DosFile f;
    EXPECT_EQ(dos.create("C:\\new.txt", f), de::kNone) << c.error;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, c.code);
    EXPECT_EQ(calls[0].drive, 'C');
    EXPECT_TRUE(calls[0].writing);
    EXPECT_EQ(calls[0].dosError, c.dos);

    // Fail: the call returns the DOS error.
    answer = CriticalAnswer::Fail;
    faults_.inject({FaultOp::Read, "new.txt", c.error, -1});
    char b;
    EXPECT_EQ(f.read(&b, 1).error, c.dos);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].writing);

    // No handler: it fails at once.
    dos.setCriticalHandler(nullptr);
    EXPECT_EQ(f.read(&b, 1).error, c.dos);
    faults_.clear();
    EXPECT_EQ(calls.size(), 2u);
  }
  // Ordinary errors never reach the handler.
  int calls = 0;
  dos.setCriticalHandler([&](const CriticalError&) {
    ++calls;
    return CriticalAnswer::Retry;
  });
  faults_.inject({FaultOp::Open, "", ENOSPC});
  DosFile f;
  EXPECT_EQ(dos.open("C:\\new.txt", Dos::OpenMode::Read, f), de::kDiskFull);
  EXPECT_EQ(calls, 0);
}

// ---- Copying between open files.

std::string patterned(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& ch : s) {
    x = x * 1664525u + 1013904223u;
    ch = static_cast<char>(x >> 24);
  }
  return s;
}

class DosCopy : public DosTree {
 protected:
  // Opens c/SRC.BIN holding data and a new d/OUT.BIN.
  void open(const std::string& data) {
    put("c/SRC.BIN", data);
    Dos& dos = start();
    ASSERT_EQ(dos.open("C:\\SRC.BIN", Dos::OpenMode::Read, in_), de::kNone);
    ASSERT_EQ(dos.create("D:\\OUT.BIN", out_), de::kNone);
  }
  DosFile in_, out_;
};

// Every size in the kernel and through read and write (the in-kernel call refused as by
// another file system), with a buffer of the caller's or the file's own; copying starts at
// both files' positions and moves them on.
TEST_F(DosCopy, CopiesFromThePositionToTheEndBothWays) {
  const std::size_t sizes[] = {0, 1, 32767, 200000, (std::size_t{33} << 20) + 7};
  const struct {
    const char* what;
    int refusal;  // errno of the in-kernel call, 0: it works
    std::size_t buffer;
  } ways[] = {
      {"in the kernel", 0, 0},
      {"other file systems, own buffer", EXDEV, 0},
      {"no such call, odd buffer", ENOSYS, 32767},
      {"not supported", EOPNOTSUPP, 1000},
      {"unsuitable files", EINVAL, 4096},
  };
  for (const std::size_t size : sizes) {
    const std::string data = patterned(size, static_cast<unsigned>(size));
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.what) + ", " + std::to_string(size) + " bytes");
      open("ab" + data);
      if (way.refusal != 0) faults_.inject({FaultOp::CopyRange, "", way.refusal, -1});
      std::vector<char> buffer(way.buffer);
      ASSERT_EQ(in_.seek(2, DosFile::Origin::Start), de::kNone);
      ASSERT_EQ(out_.write("head", 4).bytes, 4u);
      const CopyOutcome r = in_.copyTo(out_, way.buffer ? buffer.data() : nullptr, way.buffer);
      EXPECT_EQ(r.readError, de::kNone);
      EXPECT_EQ(r.writeError, de::kNone);
      EXPECT_EQ(r.bytes, size);
      std::uint64_t at = 0;
      EXPECT_EQ(in_.seek(0, DosFile::Origin::Current, &at), de::kNone);
      EXPECT_EQ(at, size + 2);
      EXPECT_EQ(out_.seek(0, DosFile::Origin::Current, &at), de::kNone);
      EXPECT_EQ(at, size + 4);
      // At the end there is nothing more to copy.
      const CopyOutcome again = in_.copyTo(out_);
      EXPECT_EQ(again.bytes, 0u);
      EXPECT_EQ(again.readError, de::kNone);
      EXPECT_EQ(again.writeError, de::kNone);
      EXPECT_EQ(out_.close(), de::kNone);
      EXPECT_TRUE(get("d/OUT.BIN") == "head" + data);
      EXPECT_EQ(in_.copyTo(out_).writeError, de::kInvalidHandle);
      ASSERT_EQ(in_.close(), de::kNone);
      EXPECT_EQ(in_.copyTo(out_).readError, de::kInvalidHandle);
    }
  }
}

// A full disk stops the copy exactly where the fault layer puts it, in the kernel and
// through read and write; a failing source is a read error, and an error of the in-kernel
// call that names no side is tried again by read and write, which tell.
TEST_F(DosCopy, FailuresAreReportedOnTheSideThatFailed) {
  const std::string data = patterned(300000, 9);
  const struct {
    const char* what;
    std::vector<Fault> faults;
    DosError readError, writeError;
    std::uint64_t bytes;
  } cases[] = {
      {"full after 100000 bytes",
       {{FaultOp::Write, "OUT", ENOSPC, -1, 100000}},
       de::kNone,
       de::kDiskFull,
       100000},
      {"full at once", {{FaultOp::Write, "OUT", ENOSPC, -1, 0}}, de::kNone, de::kDiskFull, 0},
      {"quota", {{FaultOp::Write, "OUT", EDQUOT, -1, 5}}, de::kNone, de::kDiskFull, 5},
      {"too large", {{FaultOp::Write, "OUT", EFBIG, -1, 65536}}, de::kNone, de::kDiskFull, 65536},
      {"full, through read and write",
       {{FaultOp::CopyRange, "", EXDEV, -1}, {FaultOp::Write, "OUT", ENOSPC, -1, 100000}},
       de::kNone,
       de::kDiskFull,
       100000},
      {"the kernel's own disk full",
       {{FaultOp::CopyRange, "", ENOSPC, 1}},
       de::kNone,
       de::kDiskFull,
       0},
      {"the kernel's own file too large",
       {{FaultOp::CopyRange, "", EFBIG, 1}},
       de::kNone,
       de::kDiskFull,
       0},
      {"source fails", {{FaultOp::Read, "SRC", EIO, 1}}, de::kGeneralFailure, de::kNone, 0},
      {"source fails, through read and write",
       {{FaultOp::CopyRange, "", EXDEV, -1}, {FaultOp::Read, "SRC", EIO, 1}},
       de::kGeneralFailure,
       de::kNone,
       0},
      {"source fails after the kernel's error",
       {{FaultOp::CopyRange, "", EIO, 1}, {FaultOp::Read, "SRC", EIO, 1}},
       de::kGeneralFailure,
       de::kNone,
       0},
      {"the kernel's error alone",
       {{FaultOp::CopyRange, "", EIO, 1}},
       de::kNone,
       de::kNone,
       300000},
      {"an Any rule on the destination",
       {{FaultOp::Any, "OUT", ENOSPC, 1}},
       de::kNone,
       de::kDiskFull,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(data);
    for (const Fault& f : c.faults) faults_.inject(f);
    const CopyOutcome r = in_.copyTo(out_);
    EXPECT_EQ(r.readError, c.readError);
    EXPECT_EQ(r.writeError, c.writeError);
    EXPECT_EQ(r.bytes, c.bytes);
    std::uint64_t held = 0;
    EXPECT_EQ(out_.size(held), de::kNone);
    EXPECT_EQ(held, c.bytes);
    faults_.clear();
    ASSERT_EQ(out_.close(), de::kNone);
    EXPECT_TRUE(get("d/OUT.BIN") == data.substr(0, c.bytes));
  }
}

// Device errors go to the critical-error handler with the side that failed.
TEST_F(DosCopy, DeviceErrorsAskTheHandlerForTheirSide) {
  open(patterned(100000, 4));
  std::vector<bool> writing;
  dos_->setCriticalHandler([&](const CriticalError& e) {
    writing.push_back(e.writing);
    return CriticalAnswer::Retry;
  });
  faults_.inject({FaultOp::Read, "SRC", EIO, 1});
  faults_.inject({FaultOp::Write, "OUT", EIO, 1, 50000});
  const CopyOutcome r = in_.copyTo(out_);
  EXPECT_EQ(r.readError, de::kNone);
  EXPECT_EQ(r.writeError, de::kNone);
  EXPECT_EQ(r.bytes, 100000u);
  EXPECT_EQ(writing, (std::vector<bool>{false, true}));
}

// The kernel's file size limit (SIGXFSZ ignored, as a Dos sets up) ends the copy at the limit
// as a full disk.
TEST_F(DosCopy, AFileSizeLimitIsADiskFull) {
  open(patterned(300000, 5));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const struct rlimit limit = {65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const CopyOutcome r = in_.copyTo(out_);
    ::_exit(r.writeError == de::kDiskFull && !r.readError && r.bytes == 65536 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs::file_size(at("d/OUT.BIN")), 65536u);
}

// Flush::WhenReplacing flushes (and so can fail on the flush) only over an existing file.
TEST_F(DosTree, SafeReplaceFlushesWhenItReplaces) {
  put("c/OLD.TXT", "old data");
  Dos& dos = start();
  const struct {
    const char* path;
    ReplaceFile::Flush flush;
    DosError commitError;
  } cases[] = {
      {"C:\\OLD.TXT", ReplaceFile::Flush::WhenReplacing, de::kGeneralFailure},
      {"C:\\OLD.TXT", ReplaceFile::Flush::Always, de::kGeneralFailure},
      {"C:\\NEW.TXT", ReplaceFile::Flush::Always, de::kGeneralFailure},
      {"C:\\NEW.TXT", ReplaceFile::Flush::WhenReplacing, de::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReplaceFile rf;
    ASSERT_EQ(dos.beginReplace(c.path, rf), de::kNone);
    ASSERT_EQ(rf.file().write("new", 3).bytes, 3u);
    faults_.inject({FaultOp::Fsync, "", EIO, -1});
    EXPECT_EQ(rf.commit(c.flush), c.commitError);
    faults_.clear();
  }
  EXPECT_EQ(get("c/OLD.TXT"), "old data");
  EXPECT_EQ(get("c/NEW.TXT"), "new");
  EXPECT_EQ(listing("c"), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));

  // A file that came under the name after the start is replaced as a file: flushed.
  ReplaceFile rf;
  ASSERT_EQ(dos.beginReplace("C:\\LATE.TXT", rf), de::kNone);
  put("c/LATE.TXT", "came meanwhile");
  faults_.inject({FaultOp::Fsync, "", EIO, -1});
  EXPECT_EQ(rf.commit(ReplaceFile::Flush::WhenReplacing), de::kGeneralFailure);
  EXPECT_EQ(get("c/LATE.TXT"), "came meanwhile");
}

}  // namespace
// ---- Whole files by their Linux path, through a view of their own directory.

TEST_F(DosTree, ReadWholeFileMeetsTheCurrentViewsFaultsAndHandler) {
  Dos& dos = start();
  // Around the 16384-byte read size: a file that fills the buffer exactly needs one more read.
  for (const std::size_t size : {std::size_t{0}, std::size_t{16383}, std::size_t{16384},
                                 std::size_t{16385}, std::size_t{40000}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7);
    put("data/f.bin", content);
    const FileBytesRead got = readWholeFile(at("data/f.bin"));
    EXPECT_EQ(got.error, DosError{}) << size;
    EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), content) << size;
  }
  EXPECT_EQ(readWholeFile(at("data/none.bin")).error, dos_error::kFileNotFound);
  EXPECT_EQ(readWholeFile(at("nowhere/f.bin")).error, dos_error::kPathNotFound);

  // The current view's handler is asked about a device error and its Retry reads again; the
  // view of its own is gone afterwards, so the program's view is current again.
  int asked = 0;
  (void)dos.setCriticalHandler([&](const CriticalError&) {
    ++asked;
    return CriticalAnswer::Retry;
  });
  faults_.inject({FaultOp::Read, "f.bin", EIO, 1});
  const FileBytesRead retried = readWholeFile(at("data/f.bin"));
  EXPECT_EQ(retried.error, DosError{});
  EXPECT_EQ(retried.bytes.size(), 40000u);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(&Dos::current(), &dos);
  // Not a device error: no question, the read's error and no bytes.
  faults_.inject({FaultOp::Read, "f.bin", EACCES, 1});
  const FileBytesRead failed = readWholeFile(at("data/f.bin"));
  EXPECT_TRUE(failed.error);
  EXPECT_TRUE(failed.bytes.empty());
  EXPECT_EQ(asked, 1);
}

}  // namespace host
