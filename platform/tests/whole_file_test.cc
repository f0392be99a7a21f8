#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "group_member.h"
#include "platform/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test in a folder of its own, removed afterwards.
class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("vk_whole_file_") + info->name() + "_" + std::to_string(counter_++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  static void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A failed write leaves no temporary file behind.
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  fs::path dir_;
  static inline int counter_ = 0;
};

// Links, owners and permission bits are the POSIX side's (symbolic links need a privilege on
// Windows that tests do not have).
#ifndef _WIN32
unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 4322;

// Root can hand a file to another user, as the simulator's installer may have; anyone else keeps
// their own. Returns whether the file went to the other user.
bool GiveToAnotherUser(const fs::path& path) {
  return ::geteuid() == 0 && ::chown(path.c_str(), kOtherUser, kOtherGroup) == 0;
}

bool OwnedByAnotherUser(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_uid == kOtherUser && st.st_gid == kOtherGroup;
}

TEST_F(WholeFileTest, WritesThroughSymbolicLinksAndKeepsModeAndOwner) {
  const fs::path target = Path("sim/Aircraft/QV_Vk-730M/Aircraft.cfg");
  Put(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const bool handedOver = GiveToAnotherUser(target);
  // A relative link to a link: each is followed from its own folder.
  fs::create_directories(Path("planner"));
  fs::create_symlink("../sim/Aircraft/QV_Vk-730M/Aircraft.cfg", Path("planner/first.cfg"));
  fs::create_symlink("first.cfg", Path("planner/Aircraft.cfg"));

  WholeFileError error;
  ASSERT_TRUE(WriteFileWhole(Path("planner/Aircraft.cfg"), "new content", &error))
      << static_cast<int>(error.fault) << " " << error.code;

  EXPECT_TRUE(fs::is_symlink(Path("planner/Aircraft.cfg")));
  EXPECT_TRUE(fs::is_symlink(Path("planner/first.cfg")));
  EXPECT_EQ(fs::read_symlink(Path("planner/Aircraft.cfg")), "first.cfg");
  EXPECT_EQ(Get(target), "new content");
  EXPECT_EQ(ModeOf(target), 0640u);
  if (handedOver) {
    EXPECT_TRUE(OwnedByAnotherUser(target));
  }
  EXPECT_EQ(Names(Path("sim/Aircraft/QV_Vk-730M")), std::set<std::string>{"Aircraft.cfg"});
  EXPECT_EQ(Names(Path("planner")), (std::set<std::string>{"Aircraft.cfg", "first.cfg"}));
}

TEST_F(WholeFileTest, LinkToAFileNotYetThereCreatesThatFile) {
  fs::create_symlink("settings/config.cfg", Path("config.cfg"));
  fs::create_directories(Path("settings"));
  ASSERT_TRUE(WriteFileWhole(Path("config.cfg"), "[main]\r\n"));
  EXPECT_TRUE(fs::is_symlink(Path("config.cfg")));
  EXPECT_EQ(Get(Path("settings/config.cfg")), "[main]\r\n");
  // A new file gets the usual permissions of a new file, not the temporary file's.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(ModeOf(Path("settings/config.cfg")), 0666u & ~mask);
}

TEST_F(WholeFileTest, LinkLoopIsRefused) {
  fs::create_symlink("b.cfg", Path("a.cfg"));
  fs::create_symlink("a.cfg", Path("b.cfg"));
  WholeFileError error;
  EXPECT_FALSE(WriteFileWhole(Path("a.cfg"), "x", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kLinkLoop);
  EXPECT_EQ(error.target, Path("a.cfg"));
}
#endif

TEST_F(WholeFileTest, NewFileAndEmptyContentAreWritten) {
  ASSERT_TRUE(WriteFileWhole(Path("new.cfg"), "first"));
  EXPECT_EQ(Get(Path("new.cfg")), "first");
  ASSERT_TRUE(WriteFileWhole(Path("new.cfg"), ""));
  EXPECT_EQ(Get(Path("new.cfg")), "");
  EXPECT_EQ(Names(dir_), std::set<std::string>{"new.cfg"});
}

// What the writer refuses before it makes anything, and the file it names for it.
TEST_F(WholeFileTest, FoldersAndMissingFoldersAreRefused) {
  WholeFileError error;
  fs::create_directories(Path("folder.cfg"));
  EXPECT_FALSE(WriteFileWhole(Path("folder.cfg"), "x", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kNotRegularFile);
  EXPECT_EQ(error.target, Path("folder.cfg"));
  EXPECT_TRUE(fs::is_directory(Path("folder.cfg")));

  EXPECT_FALSE(WriteFileWhole(Path("missing/a.cfg"), "x", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kCannotCreate);
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_EQ(error.temporary.parent_path(), Path("missing"));

#ifndef _WIN32
  // A file stands where a folder on the way should be.
  Put(Path("plain"), "x");
  EXPECT_FALSE(WriteFileWhole(Path("plain/a.cfg"), "x", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kTargetUnreachable);
  EXPECT_EQ(error.code, ENOTDIR);
#endif
}

// Whichever step fails (a refused permission, a full disk, a failed flush to the disk), the
// write says which and with what error, the old file keeps every byte, its mode stays and no
// temporary file is left.
TEST_F(WholeFileTest, AFailingStepKeepsTheOldFile) {
  struct Case {
    WholeFileStep step;
    int code;
    WholeFileFault fault;
    bool namesTemporary;  // the fault concerns the temporary file rather than the target
  };
  const Case cases[] = {
      {WholeFileStep::kCheckTarget, EACCES, WholeFileFault::kNotWritable, false},
      {WholeFileStep::kCreate, EACCES, WholeFileFault::kCannotCreate, true},
      {WholeFileStep::kCreate, EROFS, WholeFileFault::kCannotCreate, true},  // a read-only disk
      {WholeFileStep::kWrite, ENOSPC, WholeFileFault::kWriteFailed, true},
      {WholeFileStep::kWrite, EFBIG, WholeFileFault::kWriteFailed, true},
      {WholeFileStep::kKeepOwner, EIO, WholeFileFault::kCannotKeepOwner, false},
      {WholeFileStep::kKeepMode, EPERM, WholeFileFault::kCannotKeepMode, false},
      {WholeFileStep::kFlush, EIO, WholeFileFault::kFlushFailed, true},
      {WholeFileStep::kFlush, ENOSPC, WholeFileFault::kFlushFailed, true},
      {WholeFileStep::kCheckSize, EIO, WholeFileFault::kCutShort, true},
      {WholeFileStep::kClose, EIO, WholeFileFault::kCloseFailed, true},
      {WholeFileStep::kRename, EXDEV, WholeFileFault::kCannotReplace, false},
  };
  const fs::path path = Path("Aircraft.cfg");
  const std::string old = "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n";
  Put(path, old);
#ifndef _WIN32
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    WholeFileError error;
    {
      ScopedWholeFileFault fault(c.step, c.code);
      EXPECT_FALSE(WriteFileWhole(path, "[WEIGHT_AND_BALANCE]\r\nstation_load.0=1\r\n", &error));
    }
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.target, path);
    if (c.namesTemporary) {
      EXPECT_EQ(error.temporary.parent_path(), dir_);
      EXPECT_NE(error.temporary, path);
    }
    EXPECT_EQ(Get(path), old);
#ifndef _WIN32
    EXPECT_EQ(ModeOf(path), 0604u);
#endif
    EXPECT_EQ(Names(dir_), std::set<std::string>{"Aircraft.cfg"});
  }
  // And with no fault the same write goes through.
  EXPECT_TRUE(WriteFileWhole(path, "new"));
  EXPECT_EQ(Get(path), "new");
}

// A user the system does not let hand the old file's owner on still saves: the new file is
// theirs, with the old mode (the real refusal is below, where it can be arranged).
TEST_F(WholeFileTest, AnOwnerThatCannotBeHandedOnStillSaves) {
  const fs::path path = Path("joy.cfg");
  Put(path, "old");
#ifndef _WIN32
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
#endif
  {
    ScopedWholeFileFault refused(WholeFileStep::kKeepOwner, EPERM);
    WholeFileError error;
    ASSERT_TRUE(WriteFileWhole(path, "new", &error)) << static_cast<int>(error.fault);
    Put(Path("copy.cfg"), "copy");
    EXPECT_TRUE(KeepAttributes(path, Path("copy.cfg"), &error)) << static_cast<int>(error.fault);
  }
  EXPECT_EQ(Get(path), "new");
#ifndef _WIN32
  EXPECT_EQ(ModeOf(path), 0664u);
  EXPECT_EQ(ModeOf(Path("copy.cfg")), 0664u);
#endif
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"copy.cfg", "joy.cfg"}));
}

#ifndef _WIN32
// The simulator's folders and files belong to the account that installed it and are shared with
// a group; a member of the group saves the joystick assignments, the autopilot coefficients and a
// flight's state, as the modules name them, and a file through a link. Each save replaces the old
// file with one of the member's own in the old group, with the old mode. A file shared with a
// group the member is not in, but that anyone may write, becomes wholly the member's; one the
// member may not write is left alone.
TEST_F(WholeFileTest, AGroupMemberSavesFilesAnotherUserOwns) {
  using namespace test;
  if (!CanActAsGroupMember()) GTEST_SKIP() << "only root can hand files to another user";
  struct Shared {
    std::string path;
    mode_t mode;
    std::string moduleName;  // as the modules name it; empty: written through the link
  };
  const Shared files[] = {
      {"sim/Gauges/vk730m_cfg/joy/joy.cfg", 0664, "\\sim\\GAUGES\\Vk730m_cfg\\joy\\joy.cfg"},
      {"sim/Gauges/vk730m_cfg/ap/ap_k.dat", 0660, "\\sim\\gauges\\vk730m_cfg\\ap\\ap_k.dat"},
      {"flights/leg.flt.qv730msave", 0664, "\\flights\\leg.flt.qv730msave"},
      {"sim/Aircraft.cfg", 0620, ""},
  };
  for (const Shared& f : files) Put(Path(f.path), "old");
  fs::create_symlink("sim/Aircraft.cfg", Path("Aircraft.cfg"));
  Put(Path("sim/anyone.cfg"), "old");
  Put(Path("sim/locked.cfg"), "old");
  for (const char* folder : {"", "sim", "sim/Gauges", "sim/Gauges/vk730m_cfg",
                             "sim/Gauges/vk730m_cfg/joy", "sim/Gauges/vk730m_cfg/ap", "flights"}) {
    ASSERT_TRUE(ShareWithGroup(Path(folder), 0775)) << folder;
  }
  for (const Shared& f : files) ASSERT_TRUE(ShareWithGroup(Path(f.path), f.mode)) << f.path;
  ASSERT_EQ(::lchown(Path("Aircraft.cfg").c_str(), kFileOwner, kSharedGroup), 0);  // the link
  ASSERT_EQ(::chown(Path("sim/anyone.cfg").c_str(), kFileOwner, 4399), 0);
  ASSERT_EQ(::chmod(Path("sim/anyone.cfg").c_str(), 0646), 0);
  ASSERT_TRUE(ShareWithGroup(Path("sim/locked.cfg"), 0644));

  const std::optional<std::string> failed = RunAsGroupMember(dir_, [&]() -> std::string {
    std::string failures;
    for (const Shared& f : files) {
      const bool saved = f.moduleName.empty()
                             ? WriteFileWhole(Path("Aircraft.cfg"), "new " + f.path)
                             : SaveFileWhole(dir_.string() + f.moduleName, "new " + f.path);
      if (!saved) failures += f.path + " not saved; ";
    }
    if (!WriteFileWhole(Path("sim/anyone.cfg"), "new")) failures += "anyone.cfg not saved; ";
    WholeFileError error;
    if (WriteFileWhole(Path("sim/locked.cfg"), "new", &error) ||
        error.fault != WholeFileFault::kNotWritable) {
      failures += "locked.cfg not refused; ";
    }
    Put(Path("sim/copy.cfg"), "copy");
    if (!KeepAttributes(Path("sim/locked.cfg"), Path("sim/copy.cfg"), &error)) {
      failures += "copy.cfg kept no attributes; ";
    }
    return failures;
  });
  if (!failed) GTEST_SKIP() << "cannot act as another user here";
  EXPECT_EQ(*failed, "");

  const FileOwner member{kMember, kSharedGroup};
  for (const Shared& f : files) {
    SCOPED_TRACE(f.path);
    EXPECT_EQ(Get(Path(f.path)), "new " + f.path);
    EXPECT_EQ(ModeOf(Path(f.path)), f.mode);
    EXPECT_EQ(OwnerOf(Path(f.path)), member);
  }
  EXPECT_TRUE(fs::is_symlink(Path("Aircraft.cfg")));
  EXPECT_EQ(Get(Path("sim/anyone.cfg")), "new");
  EXPECT_EQ(ModeOf(Path("sim/anyone.cfg")), 0646u);
  EXPECT_EQ(OwnerOf(Path("sim/anyone.cfg")), (FileOwner{kMember, kMemberGroup}));
  EXPECT_EQ(Get(Path("sim/locked.cfg")), "old");
  EXPECT_EQ(OwnerOf(Path("sim/locked.cfg")), (FileOwner{kFileOwner, kSharedGroup}));
  EXPECT_EQ(ModeOf(Path("sim/copy.cfg")), 0644u);
  EXPECT_EQ(OwnerOf(Path("sim/copy.cfg")), member);
  EXPECT_EQ(Names(Path("sim")), (std::set<std::string>{"Aircraft.cfg", "Gauges", "anyone.cfg",
                                                       "copy.cfg", "locked.cfg"}));
  EXPECT_EQ(Names(Path("sim/Gauges/vk730m_cfg/joy")), std::set<std::string>{"joy.cfg"});
  EXPECT_EQ(Names(Path("sim/Gauges/vk730m_cfg/ap")), std::set<std::string>{"ap_k.dat"});
  EXPECT_EQ(Names(Path("flights")), std::set<std::string>{"leg.flt.qv730msave"});
}
#endif

// A temporary name someone else holds: the next name is tried, up to a bound.
TEST_F(WholeFileTest, TakenTemporaryNameTriesAnother) {
  int clashes = 0;
  SetWholeFileFaultHookForTesting([&clashes](WholeFileStep step) {
    return step == WholeFileStep::kCreate && clashes++ < 3 ? EEXIST : 0;
  });
  const bool written = WriteFileWhole(Path("a.cfg"), "x");
  SetWholeFileFaultHookForTesting(nullptr);
  EXPECT_TRUE(written);
  EXPECT_EQ(Get(Path("a.cfg")), "x");

  WholeFileError error;
  {
    ScopedWholeFileFault taken(WholeFileStep::kCreate, EEXIST);
    EXPECT_FALSE(WriteFileWhole(Path("a.cfg"), "y", &error));
  }
  EXPECT_EQ(error.fault, WholeFileFault::kCannotCreate);
  EXPECT_EQ(error.code, EEXIST);
  EXPECT_EQ(Get(Path("a.cfg")), "x");
}

// A file nobody may write is left alone by everyone, root included.
TEST_F(WholeFileTest, ReadOnlyFileIsRefused) {
  const fs::path path = Path("Aircraft.cfg");
  Put(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  WholeFileError error;
  EXPECT_FALSE(WriteFileWhole(path, "new", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kReadOnly);
  EXPECT_EQ(error.target, path);
  EXPECT_EQ(Get(path), "old");
#ifndef _WIN32
  EXPECT_EQ(ModeOf(path), 0444u);
#endif
  EXPECT_EQ(Names(dir_), std::set<std::string>{"Aircraft.cfg"});
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

#ifndef _WIN32
// A real limit rather than an injected one: the process may write files of at most a few bytes,
// so a longer content fails part-way (or at once), as on a full disk.
TEST_F(WholeFileTest, FileSizeLimitKeepsTheOldFile) {
  const fs::path path = Path("config.cfg");
  Put(path, "[main]\r\nlast_cfg=1\r\n");
  for (rlim_t limit : {rlim_t{0}, rlim_t{64}, rlim_t{300}}) {
    SCOPED_TRACE(limit);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    WholeFileError error;
    const bool written = WriteFileWhole(path, std::string(1000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.fault, WholeFileFault::kWriteFailed);
    EXPECT_EQ(error.code, EFBIG);
    EXPECT_EQ(Get(path), "[main]\r\nlast_cfg=1\r\n");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"config.cfg"});
  }
}
#endif

TEST_F(WholeFileTest, ReadOnlyFileIsWhatNobodyMayWriteOrIsMissing) {
  const fs::path path = Path("a.pwb");
  EXPECT_TRUE(IsReadOnlyFile(path));
  Put(path, "x");
  EXPECT_FALSE(IsReadOnlyFile(path));
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_TRUE(IsReadOnlyFile(path));
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

// What a copy made beside a file takes over before it replaces the file.
TEST_F(WholeFileTest, KeepAttributesGivesTheOldFilesModeAndOwner) {
  const fs::path old = Path("plotwise.pwb");
  const fs::path copy = Path("temp.pwb");
  Put(old, "old");
  Put(copy, "copy");
#ifndef _WIN32
  ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
  const bool handedOver = GiveToAnotherUser(old);
#endif
  WholeFileError error;
  ASSERT_TRUE(KeepAttributes(old, copy, &error)) << error.code;
#ifndef _WIN32
  EXPECT_EQ(ModeOf(copy), 0640u);
  if (handedOver) {
    EXPECT_TRUE(OwnedByAnotherUser(copy));
  }
#endif
  {
    ScopedWholeFileFault refused(WholeFileStep::kKeepMode, EPERM);
    EXPECT_FALSE(KeepAttributes(old, copy, &error));
  }
  EXPECT_EQ(error.fault, WholeFileFault::kCannotKeepMode);
  EXPECT_EQ(error.code, EPERM);
  EXPECT_EQ(error.target, old);

  EXPECT_FALSE(KeepAttributes(Path("gone.pwb"), copy, &error));
  EXPECT_EQ(error.fault, WholeFileFault::kCannotReadAttributes);
  EXPECT_EQ(error.target, Path("gone.pwb"));
  EXPECT_EQ(error.code, ENOENT);
}

// A file whose name is as long as the system takes, or (on Windows) whose path is: the temporary
// file still fits beside it, under a name of its own, and nothing is left.
TEST_F(WholeFileTest, TheTemporaryFileFitsWhereverTheTargetDoes) {
#ifdef _WIN32
  const std::size_t length = 259 - dir_.native().size() - 1;  // the whole path 259 characters
#else
  const std::size_t length = 255;  // the longest name
#endif
  ASSERT_GT(length, 20u) << "temporary folder too deep";
  for (const std::string& name :
       {std::string(length, 'n'), std::string(length - 5, 's') + ".cfg~"}) {
    const fs::path path = Path(name);
    Put(path, "old");
    WholeFileError error;
    ASSERT_TRUE(WriteFileWhole(path, "new", &error))
        << static_cast<int>(error.fault) << " " << error.code << " " << error.temporary;
    EXPECT_EQ(Get(path), "new");
    EXPECT_EQ(Names(dir_), std::set<std::string>{name});
    fs::remove(path);
  }
}

// Two writers of one file, or a file left by a writer that stopped half-way: each write takes a
// name of its own, and a file that stands where an older convention put its temporary file
// ("joy.cf~") is neither in the way nor touched.
TEST_F(WholeFileTest, ATemporaryNameIsUniqueBesideLeftovers) {
  Put(Path("joy.cf~"), "left over");
  Put(Path("joy.cfg"), "old");
  std::set<fs::path> temporaries;
  for (int i = 0; i < 3; ++i) {
    WholeFileError error;
    {
      ScopedWholeFileFault stop(WholeFileStep::kRename, EIO);
      EXPECT_FALSE(WriteFileWhole(Path("joy.cfg"), "new", &error));
    }
    EXPECT_EQ(error.temporary.parent_path(), dir_);
    temporaries.insert(error.temporary);
  }
  EXPECT_EQ(temporaries.size(), 3u);
  EXPECT_EQ(temporaries.count(Path("joy.cf~")), 0u);
  ASSERT_TRUE(WriteFileWhole(Path("joy.cfg"), "new"));
  EXPECT_EQ(Get(Path("joy.cfg")), "new");
  EXPECT_EQ(Get(Path("joy.cf~")), "left over");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"joy.cf~", "joy.cfg"}));
}

#ifdef _WIN32
// The attributes a user or an installer gave the file stay with it; a read-only one is refused.
TEST_F(WholeFileTest, KeepsTheFilesAttributes) {
  const fs::path path = Path("joy.cfg");
  Put(path, "old");
  const DWORD given = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), given));
  ASSERT_TRUE(WriteFileWhole(path, "new"));
  EXPECT_EQ(Get(path), "new");
  EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (given | FILE_ATTRIBUTE_READONLY), given);

  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  WholeFileError error;
  EXPECT_FALSE(WriteFileWhole(path, "newer", &error));
  EXPECT_EQ(error.fault, WholeFileFault::kReadOnly);
  EXPECT_EQ(Get(path), "new");
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

// The modules' saves: a Windows-style path as the modules build it (backslashes, any case), the
// file's mode and a link to it kept, the old file whole when the save fails.
TEST_F(WholeFileTest, AModuleSaveKeepsTheFileWholeAtItsWindowsPath) {
  const fs::path path = Path("Gauges/Vk730m_cfg/joy/joy.cfg");
  Put(path, "[JOY]\r\n");
#ifdef _WIN32
  const std::string modulePath = dir_.string() + "\\GAUGES\\vk730m_cfg\\joy\\joy.cfg";
#else
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  fs::create_symlink("joy.cfg", Path("Gauges/Vk730m_cfg/joy/current.cfg"));
  const std::string modulePath = dir_.string() + "\\GAUGES\\vk730m_cfg\\joy\\current.cfg";
#endif
  ASSERT_TRUE(SaveFileWhole(modulePath, "[JOY]\r\nX=1\r\n"));
  EXPECT_EQ(Get(path), "[JOY]\r\nX=1\r\n");
#ifndef _WIN32
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_TRUE(fs::is_symlink(Path("Gauges/Vk730m_cfg/joy/current.cfg")));
  EXPECT_EQ(Names(path.parent_path()), (std::set<std::string>{"current.cfg", "joy.cfg"}));
#else
  EXPECT_EQ(Names(path.parent_path()), std::set<std::string>{"joy.cfg"});
#endif
  {
    ScopedWholeFileFault full(WholeFileStep::kWrite, ENOSPC);
    EXPECT_FALSE(SaveFileWhole(modulePath, "lost"));
  }
  EXPECT_EQ(Get(path), "[JOY]\r\nX=1\r\n");
  EXPECT_FALSE(SaveFileWhole(dir_.string() + "\\Gauges\\", "x"));  // names no file
}

}  // namespace
}  // namespace platform
