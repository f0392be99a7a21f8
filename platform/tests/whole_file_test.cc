#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "access_list.h"
#include "group_member.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "watchers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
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

// A file's identity on the disk: the same after a write in place, another after a replacement.
using FileId = std::pair<dev_t, ino_t>;
FileId FileIdOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_dev, st.st_ino};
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

// Writes `bytes` while the process may write files of at most `limit` bytes: a longer content
// fails part-way (or at once), as on a full disk.
bool WriteUnderSizeLimit(const fs::path& path, const std::string& bytes, rlim_t limit,
                         WholeFileError* error) {
  rlimit saved{};
  if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
  rlimit small = saved;
  small.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteFileWhole(path, bytes, error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  return written;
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

// Another user of the machine never opens a file's new content while it is written unless they
// may read the file: the temporary file is only this user's (and the old owner's) from its
// creation, whatever the old file's mode, and takes that mode once the content is written; a new
// file's has a new file's mode, the one it keeps, from its creation. A write in place writes the
// file itself, whose mode stands, after a backup copy of the old content that is private until
// that content is whole. Every file beside the target is looked at before each step of the write;
// where the test runs as root, a user in none of the file's groups also tries to open the
// temporary file at its first byte, as one watching the folder would.
TEST_F(WholeFileTest, NoOtherUserOpensTheNewContentWhileItIsWritten) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const unsigned newFileMode = 0666u & ~mask;
  struct Case {
    const char* what;
    int oldMode;  // -1: no old file
    bool inPlace;
  };
  const Case cases[] = {
      {"0600", 0600, false},         {"0640", 0640, false},   {"0644", 0644, false},
      {"0666", 0666, false},         {"new file", -1, false}, {"0600 in place", 0600, true},
      {"0644 in place", 0644, true},
  };
  // The folder lets the other user in, as a shared simulator folder would.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const fs::path path = Path("leg.flt.qv730msave");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (c.oldMode >= 0) {
      Put(path, "old content");
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.oldMode)), 0);
    }
    struct Seen {
      WholeFileStep step;
      fs::path file;
      unsigned mode;
    };
    std::vector<Seen> seen;
    std::string opened;  // what the other user opened, if anything
    bool triedToOpen = false;
    SetWholeFileFaultHookForTesting([&](WholeFileStep step) {
      for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
        if (entry.path() == path) continue;
        seen.push_back({step, entry.path(), ModeOf(entry.path())});
        if (step == WholeFileStep::kWrite && !triedToOpen) {
          triedToOpen = true;
          const std::optional<std::string> answer =
              test::RunAs(test::kMember, {test::kMemberGroup}, dir_, [&]() -> std::string {
                const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) return "";
                ::close(fd);
                return entry.path().filename().string();
              });
          if (answer) opened = *answer;
        }
      }
      return c.inPlace && step == WholeFileStep::kKeepOwner ? EPERM : 0;
    });
    WholeFileError error;
    const bool written = WriteFileWhole(path, "new content", &error);
    SetWholeFileFaultHookForTesting(nullptr);
    ASSERT_TRUE(written) << static_cast<int>(error.fault);
    EXPECT_EQ(Get(path), "new content");
    EXPECT_EQ(ModeOf(path), c.oldMode >= 0 ? static_cast<unsigned>(c.oldMode) : newFileMode);
    EXPECT_EQ(Names(dir_), std::set<std::string>{path.filename().string()});

    // The temporary file until it takes the old file's mode, and the backup while it is written.
    bool temporaryWritten = false, backupWritten = false;
    for (const Seen& s : seen) {
      const bool temporary = s.file.extension() == ".tmp";
      const bool backup = s.file.extension() == ".bak";
      EXPECT_TRUE(temporary || backup) << s.file;
      const bool beforeItsMode =
          s.step == WholeFileStep::kKeepOwner || s.step == WholeFileStep::kWrite ||
          s.step == WholeFileStep::kKeepAccessList || s.step == WholeFileStep::kKeepMode;
      if (temporary && beforeItsMode) {
        temporaryWritten = temporaryWritten || s.step == WholeFileStep::kWrite;
        if (c.oldMode >= 0) {
          EXPECT_EQ(s.mode & 077u, 0u) << s.file << " at step " << static_cast<int>(s.step);
        } else {
          EXPECT_EQ(s.mode, newFileMode) << s.file << " at step " << static_cast<int>(s.step);
        }
      }
      if (backup && s.step == WholeFileStep::kBackUp) {
        backupWritten = true;
        EXPECT_EQ(s.mode & 077u, 0u) << s.file;
      }
    }
    EXPECT_EQ(temporaryWritten, !c.inPlace);
    EXPECT_EQ(backupWritten, c.inPlace);
    // The other user, where one could be arranged, opens the temporary file only where they may
    // read the file it becomes.
    if (c.oldMode >= 0 && (c.oldMode & 04) == 0) {
      EXPECT_EQ(opened, "");
    }
  }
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
      // A security module or a network file system that will not tell the file's access list.
      {WholeFileStep::kReadAccessList, EACCES, WholeFileFault::kCannotReadAccessList, false},
      {WholeFileStep::kReadAccessList, EIO, WholeFileFault::kCannotReadAccessList, false},
      {WholeFileStep::kCreate, EACCES, WholeFileFault::kCannotCreate, true},
      {WholeFileStep::kCreate, EROFS, WholeFileFault::kCannotCreate, true},  // a read-only disk
      {WholeFileStep::kWrite, ENOSPC, WholeFileFault::kWriteFailed, true},
      {WholeFileStep::kWrite, EFBIG, WholeFileFault::kWriteFailed, true},
      {WholeFileStep::kKeepOwner, EIO, WholeFileFault::kCannotKeepOwner, false},
      // The file has no list: one the new file took from its folder cannot go.
      {WholeFileStep::kKeepAccessList, EIO, WholeFileFault::kCannotKeepMode, false},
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

// Content made while it is written, in pieces: a file of them whole, piece after piece, however
// many; the size the disk holds is checked against what was made.
TEST_F(WholeFileTest, MadeContentIsWrittenWholePieceByPiece) {
  const fs::path path = Path("report.xml");
  Put(path, "old");
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += "<Row>" + std::to_string(i) + "</Row>\n";
  int calls = 0;
  WholeFileError error;
  ASSERT_TRUE(WriteFileWholeFrom(
      path,
      [&](const WholeFilePut& put) {
        ++calls;
        for (int i = 0; i < 20000; ++i) {
          if (const int code = put("<Row>" + std::to_string(i) + "</Row>\n")) return code;
        }
        return put("");
      },
      &error))
      << static_cast<int>(error.fault);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Get(path), expected);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"report.xml"});
  {
    ScopedWholeFileFault cut(WholeFileStep::kCheckSize, EIO);
    EXPECT_FALSE(WriteFileWholeFrom(path, [](const WholeFilePut& put) { return put("x"); }));
  }
  EXPECT_EQ(Get(path), expected);
}

// A maker that gives up part-way (a cancelled export) or cannot make its content leaves the old
// file as it was and no temporary file, and says so with its own error number. A write that fails
// under it stops it: nothing it puts after is written, and the write's failure is what is said,
// whatever the maker answers.
TEST_F(WholeFileTest, AMakerThatGivesUpOrWhoseWriteFailsKeepsTheOldFile) {
  const fs::path path = Path("report.xml");
  const std::string old = "<Workbook/>";
  Put(path, old);
  WholeFileError error;
  EXPECT_FALSE(WriteFileWholeFrom(
      path,
      [](const WholeFilePut& put) {
        if (const int code = put("<Workbook>")) return code;
        return ECANCELED;
      },
      &error));
  EXPECT_EQ(error.fault, WholeFileFault::kContentNotMade);
  EXPECT_EQ(error.code, ECANCELED);
  EXPECT_EQ(error.target, path);
  EXPECT_EQ(error.temporary.parent_path(), dir_);
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"report.xml"});

  int failedPuts = 0;
  {
    ScopedWholeFileFault full(WholeFileStep::kWrite, ENOSPC);
    EXPECT_FALSE(WriteFileWholeFrom(
        path,
        [&](const WholeFilePut& put) {
          for (int i = 0; i < 3; ++i) {
            if (put("<Row/>") != 0) ++failedPuts;
          }
          return ECANCELED;  // its own answer, after a write failed
        },
        &error));
  }
  EXPECT_EQ(failedPuts, 3);
  EXPECT_EQ(error.fault, WholeFileFault::kWriteFailed);
  EXPECT_EQ(error.code, ENOSPC);
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"report.xml"});
}

// Made content written in place: where the owner cannot be handed on, the maker is asked once;
// where the replacement is refused after its content was written, once more for the same
// content. A maker that gives up while the file is written in place leaves the old content.
TEST_F(WholeFileTest, MadeContentWrittenInPlace) {
  const fs::path path = Path("report.xml");
  for (const auto& [refused, calls] :
       {std::pair{WholeFileStep::kKeepOwner, 1}, std::pair{WholeFileStep::kRename, 2}}) {
    SCOPED_TRACE(static_cast<int>(refused));
    Put(path, std::string(5000, 'o'));
#ifndef _WIN32
    const FileId before = FileIdOf(path);
#endif
    int made = 0;
    {
      ScopedWholeFileFault refusal(refused, EPERM);
      WholeFileError error;
      ASSERT_TRUE(WriteFileWholeFrom(
          path,
          [&made](const WholeFilePut& put) {
            ++made;
            if (const int code = put("<Work")) return code;
            return put("book/>");
          },
          &error))
          << static_cast<int>(error.fault);
      EXPECT_FALSE(WriteFileWholeFrom(
          path, [](const WholeFilePut& put) { return put("<Wor") != 0 ? EIO : ECANCELED; },
          &error));
      EXPECT_EQ(error.fault, WholeFileFault::kContentNotMade);
      EXPECT_EQ(error.code, ECANCELED);
    }
    EXPECT_EQ(made, calls);
    EXPECT_EQ(Get(path), "<Workbook/>");
#ifndef _WIN32
    EXPECT_EQ(FileIdOf(path), before);  // the same file
#endif
    EXPECT_EQ(Names(dir_), std::set<std::string>{"report.xml"});
  }
}

// A user the system does not let hand the old file's owner on, or whose replacement of the file
// the system refuses, still saves: the file is written in place, so that it stays the same file
// with its mode, and no backup is left (the real refusals are below, where they can be arranged).
// KeepAttributes leaves such an owner behind.
TEST_F(WholeFileTest, AFileWhoseOwnerOrReplacementIsRefusedIsWrittenInPlace) {
  for (const WholeFileStep refused : {WholeFileStep::kKeepOwner, WholeFileStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(refused));
    const fs::path path = Path("joy.cfg");
    Put(path, std::string(5000, 'o'));  // longer than the new content: it is cut
#ifndef _WIN32
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const FileId before = FileIdOf(path);
#endif
    {
      ScopedWholeFileFault refusal(refused, EPERM);
      WholeFileError error;
      ASSERT_TRUE(WriteFileWhole(path, "new", &error)) << static_cast<int>(error.fault);
      Put(Path("copy.cfg"), "copy");
      EXPECT_TRUE(KeepAttributes(path, Path("copy.cfg"), &error)) << static_cast<int>(error.fault);
    }
    EXPECT_EQ(Get(path), "new");
#ifndef _WIN32
    EXPECT_EQ(FileIdOf(path), before);
    EXPECT_EQ(ModeOf(path), 0664u);
    EXPECT_EQ(ModeOf(Path("copy.cfg")), 0664u);
#endif
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"copy.cfg", "joy.cfg"}));
  }
}

// A file with more than one name (a hard link: the simulator's folder and a backup folder holding
// one file) is written in place whoever writes it, so that every name keeps naming the one file
// and sees the new content; a replacement would leave the other names with the old content. The
// maker is asked once. A write that fails keeps the old content under every name, and where it
// cannot be undone, the backup holding it is named.
TEST_F(WholeFileTest, AFileWithSeveralNamesIsWrittenInPlace) {
  const fs::path path = Path("Gauges/ap_k.dat");
  const fs::path other = Path("kept/ap_k.dat");
  Put(path, std::string(5000, 'o'));
  fs::create_directories(other.parent_path());
  fs::create_hard_link(path, other);
#ifndef _WIN32
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const FileId before = FileIdOf(path);
#endif
  int made = 0;
  WholeFileError error;
  ASSERT_TRUE(WriteFileWholeFrom(
      path,
      [&made](const WholeFilePut& put) {
        ++made;
        return put("K=1\r\n");
      },
      &error))
      << static_cast<int>(error.fault) << " " << error.code;
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Get(path), "K=1\r\n");
  EXPECT_EQ(Get(other), "K=1\r\n");
#ifndef _WIN32
  EXPECT_EQ(FileIdOf(path), before);
  EXPECT_EQ(ModeOf(path), 0640u);
#endif
  EXPECT_EQ(Names(path.parent_path()), std::set<std::string>{"ap_k.dat"});

  for (const bool undoFails : {false, true}) {
    SCOPED_TRACE(undoFails ? "not undone" : "undone");
    SetWholeFileFaultHookForTesting([undoFails](WholeFileStep step) {
      if (step == WholeFileStep::kWrite) return ENOSPC;
      return step == WholeFileStep::kRestore && undoFails ? EIO : 0;
    });
    const bool written = WriteFileWhole(other, "K=2\r\n", &error);
    SetWholeFileFaultHookForTesting(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.fault, WholeFileFault::kWriteFailed);
    EXPECT_EQ(error.code, ENOSPC);
    if (undoFails) {
      ASSERT_EQ(error.kept.parent_path(), other.parent_path());
      EXPECT_EQ(Get(error.kept), "K=1\r\n");
      fs::remove(error.kept);
    } else {
      EXPECT_TRUE(error.kept.empty());
      EXPECT_EQ(Get(path), "K=1\r\n");
    }
    EXPECT_EQ(Names(other.parent_path()), std::set<std::string>{"ap_k.dat"});
  }
}

// A write in place that fails keeps the old content: a failure before anything is written leaves
// the file alone, one after is undone from the old content read before, and where the undoing
// fails too, the backup copy made before the write is left beside the file, holding the old
// content, and is named. Each failing step is said as for a replacement, naming the file itself
// where writing it failed, and the backup where copying the old content failed.
TEST_F(WholeFileTest, AFailingWriteInPlaceKeepsTheOldContent) {
  struct Case {
    WholeFileStep step;
    int code;
    WholeFileFault fault;
    bool undoFails;
  };
  const Case cases[] = {
      {WholeFileStep::kBackUp, EACCES, WholeFileFault::kCannotCreate, false},
      {WholeFileStep::kWrite, ENOSPC, WholeFileFault::kWriteFailed, false},
      {WholeFileStep::kFlush, EIO, WholeFileFault::kFlushFailed, false},
      {WholeFileStep::kCheckSize, EIO, WholeFileFault::kCutShort, false},
      {WholeFileStep::kWrite, ENOSPC, WholeFileFault::kWriteFailed, true},
      {WholeFileStep::kFlush, EIO, WholeFileFault::kFlushFailed, true},
  };
  const fs::path path = Path("state.qv730msave");
  const std::string old(300, 'o');
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + (c.undoFails ? ", not undone" : ""));
    Put(path, old);
    SetWholeFileFaultHookForTesting([&c](WholeFileStep step) {
      if (step == WholeFileStep::kKeepOwner) return EPERM;
      if (step == WholeFileStep::kRestore && c.undoFails) return EIO;
      return step == c.step ? c.code : 0;
    });
    WholeFileError error;
    const bool written = WriteFileWhole(path, std::string(1000, 'n'), &error);
    SetWholeFileFaultHookForTesting(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.target, path);
    if (c.step == WholeFileStep::kBackUp) {
      EXPECT_EQ(error.temporary.parent_path(), dir_);
      EXPECT_EQ(error.temporary.extension(), ".bak");
    } else {
      EXPECT_EQ(error.temporary, path);
    }
    if (c.undoFails) {
      ASSERT_EQ(error.kept.parent_path(), dir_);
      EXPECT_EQ(Get(error.kept), old);
      EXPECT_EQ(Names(dir_),
                (std::set<std::string>{path.filename().string(), error.kept.filename().string()}));
      fs::remove(error.kept);
    } else {
      EXPECT_EQ(Get(path), old);
      EXPECT_TRUE(error.kept.empty());
      EXPECT_EQ(Names(dir_), std::set<std::string>{path.filename().string()});
    }
  }
}

#ifndef _WIN32
// The simulator's folders and files belong to the account that installed it and are shared with
// a group; a member of the group saves the joystick assignments, the autopilot coefficients and a
// flight's state, as the modules name them, and a file through a link, in folders with and
// without the sticky bit (where only a file's owner may replace it). Each file is written in
// place: it stays its owner's, in its group, with its mode and its links, so that the owner, who
// is not in the group, saves it again afterwards. A file of a group the member is not in, that
// anyone may write, stays its owner's too. A file the member may not write is left alone, and so
// is one the member may write but not read (its old content could not be kept while it is
// written). A save that fails in the middle of the write keeps what the file held.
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
      {"sticky/leg.flt.qv730msave", 0664, "\\sticky\\leg.flt.qv730msave"},
      {"sticky_setgid/joy.cfg", 0660, "\\sticky_setgid\\joy.cfg"},
      {"sim/Aircraft.cfg", 0664, ""},
  };
  for (const Shared& f : files) Put(Path(f.path), "old");
  fs::create_symlink("sim/Aircraft.cfg", Path("Aircraft.cfg"));
  fs::create_hard_link(Path("flights/leg.flt.qv730msave"), Path("flights/linked.qv730msave"));
  for (const char* name : {"anyone.cfg", "locked.cfg", "writeonly.cfg"}) {
    Put(Path("sim") / name, "old");
  }
  const struct {
    const char* path;
    mode_t mode;
  } folders[] = {{"", 0775},
                 {"sim", 0775},
                 {"sim/Gauges", 0775},
                 {"sim/Gauges/vk730m_cfg", 0775},
                 {"sim/Gauges/vk730m_cfg/joy", 0775},
                 {"sim/Gauges/vk730m_cfg/ap", 0775},
                 {"flights", 0775},
                 {"sticky", 01775},
                 {"sticky_setgid", 03775}};
  for (const auto& folder : folders) {
    ASSERT_TRUE(ShareWithGroup(Path(folder.path), folder.mode)) << folder.path;
  }
  for (const Shared& f : files) ASSERT_TRUE(ShareWithGroup(Path(f.path), f.mode)) << f.path;
  ASSERT_EQ(::lchown(Path("Aircraft.cfg").c_str(), kFileOwner, kSharedGroup), 0);  // the link
  ASSERT_EQ(::chown(Path("sim/anyone.cfg").c_str(), kFileOwner, 4399), 0);
  ASSERT_EQ(::chmod(Path("sim/anyone.cfg").c_str(), 0646), 0);
  ASSERT_TRUE(ShareWithGroup(Path("sim/locked.cfg"), 0644));
  ASSERT_TRUE(ShareWithGroup(Path("sim/writeonly.cfg"), 0620));

  // Each file saved with `content` (its path after it), as the modules and programs save it.
  auto saveAll = [&](const std::string& content) {
    std::string failures;
    for (const Shared& f : files) {
      const bool saved = f.moduleName.empty()
                             ? WriteFileWhole(Path("Aircraft.cfg"), content + f.path)
                             : SaveFileWhole(dir_.string() + f.moduleName, content + f.path);
      if (!saved) failures += f.path + " not saved; ";
    }
    return failures;
  };
  const std::optional<std::string> failed = RunAsGroupMember(dir_, [&]() -> std::string {
    std::string failures = saveAll("new ");
    if (!WriteFileWhole(Path("sim/anyone.cfg"), "new")) failures += "anyone.cfg not saved; ";
    WholeFileError error;
    if (WriteFileWhole(Path("sim/locked.cfg"), "new", &error) ||
        error.fault != WholeFileFault::kNotWritable) {
      failures += "locked.cfg not refused; ";
    }
    if (WriteFileWhole(Path("sim/writeonly.cfg"), "new", &error) ||
        error.fault != WholeFileFault::kCannotKeepOwner || error.code != EACCES) {
      failures += "writeonly.cfg not refused; ";
    }
    if (WriteUnderSizeLimit(Path("flights/leg.flt.qv730msave"), std::string(1000, 'x'), 300,
                            &error) ||
        error.fault != WholeFileFault::kWriteFailed || error.code != EFBIG) {
      failures += "the write in the middle did not fail; ";
    }
    Put(Path("sim/copy.cfg"), "copy");
    if (!KeepAttributes(Path("sim/locked.cfg"), Path("sim/copy.cfg"), &error)) {
      failures += "copy.cfg kept no attributes; ";
    }
    return failures;
  });
  if (!failed) GTEST_SKIP() << "cannot act as another user here";
  EXPECT_EQ(*failed, "");

  const FileOwner owner{kFileOwner, kSharedGroup};
  for (const Shared& f : files) {
    SCOPED_TRACE(f.path);
    EXPECT_EQ(Get(Path(f.path)), "new " + f.path);
    EXPECT_EQ(ModeOf(Path(f.path)), f.mode);
    EXPECT_EQ(OwnerOf(Path(f.path)), owner);
  }
  EXPECT_EQ(Get(Path("flights/linked.qv730msave")), "new flights/leg.flt.qv730msave");
  EXPECT_TRUE(fs::is_symlink(Path("Aircraft.cfg")));
  EXPECT_EQ(Get(Path("sim/anyone.cfg")), "new");
  EXPECT_EQ(ModeOf(Path("sim/anyone.cfg")), 0646u);
  EXPECT_EQ(OwnerOf(Path("sim/anyone.cfg")), (FileOwner{kFileOwner, 4399}));
  for (const char* name : {"sim/locked.cfg", "sim/writeonly.cfg"}) {
    EXPECT_EQ(Get(Path(name)), "old") << name;
    EXPECT_EQ(OwnerOf(Path(name)), owner) << name;
  }
  EXPECT_EQ(ModeOf(Path("sim/copy.cfg")), 0644u);
  EXPECT_EQ(OwnerOf(Path("sim/copy.cfg")), (FileOwner{kMember, kSharedGroup}));
  EXPECT_EQ(Names(Path("sim")), (std::set<std::string>{"Aircraft.cfg", "Gauges", "anyone.cfg",
                                                       "copy.cfg", "locked.cfg", "writeonly.cfg"}));
  EXPECT_EQ(Names(Path("sim/Gauges/vk730m_cfg/joy")), std::set<std::string>{"joy.cfg"});
  EXPECT_EQ(Names(Path("sim/Gauges/vk730m_cfg/ap")), std::set<std::string>{"ap_k.dat"});
  EXPECT_EQ(Names(Path("flights")),
            (std::set<std::string>{"leg.flt.qv730msave", "linked.qv730msave"}));
  EXPECT_EQ(Names(Path("sticky")), std::set<std::string>{"leg.flt.qv730msave"});
  EXPECT_EQ(Names(Path("sticky_setgid")), std::set<std::string>{"joy.cfg"});

  // The owner saves every file again.
  const std::optional<std::string> ownerFailed =
      RunAsFileOwner(dir_, [&]() -> std::string { return saveAll("owner's "); });
  ASSERT_TRUE(ownerFailed.has_value());
  EXPECT_EQ(*ownerFailed, "");
  for (const Shared& f : files) {
    SCOPED_TRACE(f.path);
    EXPECT_EQ(Get(Path(f.path)), "owner's " + f.path);
    EXPECT_EQ(ModeOf(Path(f.path)), f.mode);
    EXPECT_EQ(OwnerOf(Path(f.path)), owner);
  }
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
    WholeFileError error;
    EXPECT_FALSE(WriteUnderSizeLimit(path, std::string(1000, 'x'), limit, &error));
    EXPECT_EQ(error.fault, WholeFileFault::kWriteFailed);
    EXPECT_EQ(error.code, EFBIG);
    EXPECT_EQ(Get(path), "[main]\r\nlast_cfg=1\r\n");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"config.cfg"});
  }
}

// The same limit in the middle of a write in place (the owner not handed on): the file held
// 300 bytes of the new content when the write failed, and holds the old content again; where
// putting it back fails too, the backup beside it holds it.
TEST_F(WholeFileTest, AFailureInTheMiddleOfAWriteInPlaceKeepsTheOldContent) {
  const fs::path path = Path("joy.cfg");
  const std::string old = "[JOY]\r\nX=1\r\n";
  for (bool undoFails : {false, true}) {
    SCOPED_TRACE(undoFails ? "not undone" : "undone");
    Put(path, old);
    SetWholeFileFaultHookForTesting([undoFails](WholeFileStep step) {
      if (step == WholeFileStep::kKeepOwner) return EPERM;
      return step == WholeFileStep::kRestore && undoFails ? EIO : 0;
    });
    WholeFileError error;
    const bool written = WriteUnderSizeLimit(path, std::string(1000, 'x'), 300, &error);
    SetWholeFileFaultHookForTesting(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.fault, WholeFileFault::kWriteFailed);
    EXPECT_EQ(error.code, EFBIG);
    EXPECT_EQ(error.temporary, path);
    if (undoFails) {
      EXPECT_EQ(Get(path), std::string(300, 'x'));
      ASSERT_FALSE(error.kept.empty());
      EXPECT_EQ(Get(error.kept), old);
      fs::remove(error.kept);
    } else {
      EXPECT_EQ(Get(path), old);
      EXPECT_TRUE(error.kept.empty());
    }
    EXPECT_EQ(Names(dir_), std::set<std::string>{"joy.cfg"});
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

  {
    ScopedWholeFileFault unreadable(WholeFileStep::kReadAccessList, EACCES);
    EXPECT_FALSE(KeepAttributes(old, copy, &error));
  }
  EXPECT_EQ(error.fault, WholeFileFault::kCannotReadAccessList);
  EXPECT_EQ(error.code, EACCES);
  EXPECT_EQ(error.target, old);

  EXPECT_FALSE(KeepAttributes(Path("gone.pwb"), copy, &error));
  EXPECT_EQ(error.fault, WholeFileFault::kCannotReadAttributes);
  EXPECT_EQ(error.target, Path("gone.pwb"));
  EXPECT_EQ(error.code, ENOENT);
}

#ifndef _WIN32
// A file with an access list keeps it through every writer: a private file whose list lets one
// other user and one other group read it, and not its owning group, never becomes readable by
// that group (the list's mask, in the group bits of its mode, would go to the group with the
// mode alone). A write in place keeps the file itself, and its backup of the old content has the
// list too. A file with no list gets none, though its folder hands one to new files.
TEST_F(WholeFileTest, TheAccessListIsKeptByEveryWriter) {
  using test::AccessListOf;
  using test::PermissionBitsOf;
  const std::string list = test::PrivateReadByOthersNamed();
  {
    Put(Path("probe"), "");
    const int code = test::PutAccessList(Path("probe"), list);
    if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(PermissionBitsOf(Path("probe")), 0640u);
  }
  const fs::path path = Path("Gauges/vk730m_cfg/state.ini");
  struct Case {
    const char* what;
    std::function<bool()> write;
  };
  const std::string modulePath = dir_.string() + "\\Gauges\\vk730m_cfg\\state.ini";
  std::vector<std::string> backupLists;  // seen while a write in place writes
  const Case cases[] = {
      {"replaced", [&] { return WriteFileWhole(path, "[a]\r\nx=1\r\n"); }},
      {"made piece by piece",
       [&] {
         return WriteFileWholeFrom(path, [](const WholeFilePut& put) { return put("[a]\r\n"); });
       }},
      {"a module's save", [&] { return SaveFileWhole(modulePath, "[a]\r\nx=2\r\n"); }},
      {"a profile write", [&] { return WriteProfileString("a", "x", "3", path.string().c_str()); }},
      {"written in place",
       [&] {
         SetWholeFileFaultHookForTesting([&](WholeFileStep step) {
           if (step == WholeFileStep::kKeepOwner) return EPERM;
           if (step == WholeFileStep::kWrite) {
             for (const fs::directory_entry& e : fs::directory_iterator(path.parent_path())) {
               if (e.path() != path) backupLists.push_back(AccessListOf(e.path()));
             }
           }
           return 0;
         });
         const bool written = WriteFileWhole(path, "[a]\r\nx=4\r\n");
         SetWholeFileFaultHookForTesting(nullptr);
         return written;
       }},
      {"attributes given to a copy",
       [&] {
         const fs::path copy = Path("Gauges/copy.ini");
         Put(copy, "copy");
         const bool kept = KeepAttributes(path, copy);
         fs::rename(copy, path);
         return kept;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    Put(path, "[a]\r\nx=0\r\n");
    ASSERT_EQ(test::PutAccessList(path, list), 0);
    ASSERT_TRUE(c.write());
    EXPECT_EQ(AccessListOf(path), list);
    EXPECT_EQ(PermissionBitsOf(path), 0640u);
    EXPECT_EQ(Names(path.parent_path()), std::set<std::string>{"state.ini"});
  }
  ASSERT_FALSE(backupLists.empty());
  for (const std::string& seen : backupLists) EXPECT_EQ(seen, list);

  // No list on the old file: the new one has none either, whatever its folder hands on to new
  // files (here: another user may read and write them).
  const fs::path folder = Path("shared");
  const fs::path plain = folder / "joy.cfg";
  Put(plain, "old");
  ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
  ASSERT_EQ(test::PutAccessList(folder,
                                test::AccessListBytes({{test::AccessEntry::kOwner, 6},
                                                       {test::AccessEntry::kUser, 6, 4321},
                                                       {test::AccessEntry::kOwningGroup, 0},
                                                       {test::AccessEntry::kMask, 6},
                                                       {test::AccessEntry::kOthers, 0}}),
                                test::kDefaultListName),
            0);
  ASSERT_TRUE(WriteFileWhole(plain, "new"));
  EXPECT_EQ(AccessListOf(plain), "");
  EXPECT_EQ(PermissionBitsOf(plain), 0600u);
  Put(folder / "copy.cfg", "copy");  // made with the folder's list
  ASSERT_NE(AccessListOf(folder / "copy.cfg"), "");
  ASSERT_TRUE(KeepAttributes(plain, folder / "copy.cfg"));
  EXPECT_EQ(AccessListOf(folder / "copy.cfg"), "");
  EXPECT_EQ(PermissionBitsOf(folder / "copy.cfg"), 0600u);
}
#endif

#ifndef _WIN32
// Nobody whom a file's access list kept out opens its new content at any moment, whichever way
// it is written and whatever list of access its folder hands to new files: before every step of
// the write, each watcher tries every file beside it (the temporary file, the backup of a write
// in place, a copy given the file's attributes). The old file's list names a user and a group who
// may read it, and a user and a group it refuses; the folder's list would give new files to
// another user and to the refused group. Where the new file cannot take the old file's list, the
// users and groups it refused do not get what others got. Afterwards the file has the old list,
// or, where it could not take it, bits that give nobody more.
TEST_F(WholeFileTest, NobodyTheOldFileKeptOutOpensTheNewContentAtAnyStep) {
  using test::AccessEntry;
  {
    Put(Path("probe"), "");
    const int code = test::PutAccessList(Path("probe"), test::PrivateReadByOthersNamed());
    if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
    ASSERT_EQ(code, 0);
    fs::remove(Path("probe"));
  }
  const std::vector<test::Watcher> watchers = test::Watchers();
  const std::string readByNamed = test::RefusingList();
  // Shown as 0644: everybody may read it but one user and one group.
  const std::string readByOthers =
      test::AccessListBytes({{AccessEntry::kOwner, 6},
                             {AccessEntry::kUser, 0, test::kRefusedUser},
                             {AccessEntry::kOwningGroup, 4},
                             {AccessEntry::kGroup, 0, test::kRefusedGroup},
                             {AccessEntry::kMask, 4},
                             {AccessEntry::kOthers, 4}});
  const std::string folderList = test::FolderList();
  enum class How { kReplaced, kListRefused, kInPlace, kSeveralNames, kCopy, kNewFile };
  struct Case {
    const char* what;
    const std::string* list;  // none: the file has mode 0600 and no list
    bool folderHandsOutAList;
    How how;
  };
  const Case cases[] = {
      {"replaced", &readByNamed, false, How::kReplaced},
      {"replaced in a folder that hands out a list", &readByNamed, true, How::kReplaced},
      {"a file without a list in a folder that hands out one", nullptr, true, How::kReplaced},
      {"the new file cannot take the list", &readByOthers, true, How::kListRefused},
      {"written in place", &readByNamed, true, How::kInPlace},
      {"a file with two names", &readByNamed, true, How::kSeveralNames},
      {"a copy given the file's attributes", &readByNamed, true, How::kCopy},
      // No old file: nobody opens the new one who may not open any new file of that folder.
      {"a new file in a folder that hands out a list", nullptr, true, How::kNewFile},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = Path("case" + std::to_string(++number));
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // the watchers may look in
    if (c.folderHandsOutAList) {
      ASSERT_EQ(test::PutAccessList(folder, folderList, test::kDefaultListName), 0);
    }
    const fs::path path = folder / "state.ini";
    Put(path, "old");
    if (c.how == How::kNewFile) {
      // Made as any program makes a file there: the access every new file of the folder has.
    } else if (c.list != nullptr) {
      ASSERT_EQ(test::PutAccessList(path, *c.list), 0);
    } else {
      ::removexattr(path.c_str(), test::kAccessListName);  // the one it took from the folder
      ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    }
    const unsigned oldBits = ModeOf(path);
    std::vector<bool> mayOpenOld;
    for (const test::Watcher& w : watchers) {
      mayOpenOld.push_back(!test::OpenedBy(w, {path}, folder).empty());
    }
    const std::string newFileList = test::AccessListOf(path);
    if (c.how == How::kNewFile) fs::remove(path);

    const fs::path copy = folder / "copy.ini";
    if (c.how == How::kSeveralNames) fs::create_hard_link(path, folder / "other.ini");
    if (c.how == How::kCopy) {
      const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "new", 3), 3);
      ::close(fd);
    }
    std::set<WholeFileStep> watched;  // the steps at which a file beside it stood
    std::string seen;                 // who may open what, at the last look
    SetWholeFileFaultHookForTesting([&](WholeFileStep step) {
      std::vector<fs::path> beside;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!fs::equivalent(entry.path(), path)) beside.push_back(entry.path());
      }
      if (!beside.empty()) watched.insert(step);
      if (!beside.empty() && test::AccessState(beside) != seen) {
        seen = test::AccessState(beside);
        for (std::size_t i = 0; i < watchers.size(); ++i) {
          if (mayOpenOld[i]) continue;
          const std::set<std::string> opened = test::OpenedBy(watchers[i], beside, folder);
          EXPECT_TRUE(opened.empty()) << watchers[i].who << " opened " << *opened.begin()
                                      << " at step " << static_cast<int>(step);
        }
      }
      if (c.how == How::kListRefused && step == WholeFileStep::kKeepAccessList) return ENOTSUP;
      if (c.how == How::kInPlace && step == WholeFileStep::kKeepOwner) return EPERM;
      return 0;
    });
    WholeFileError error;
    const bool done = c.how == How::kCopy ? KeepAttributes(path, copy, &error)
                                          : WriteFileWhole(path, "new", &error);
    SetWholeFileFaultHookForTesting(nullptr);
    ASSERT_TRUE(done) << static_cast<int>(error.fault) << " " << error.code;
    // The moments between the content and its access were watched (a new file's has its access
    // from the start).
    if (c.how == How::kNewFile) {
      EXPECT_EQ(watched.count(WholeFileStep::kWrite), 1u);
    } else {
      EXPECT_TRUE(watched.count(WholeFileStep::kKeepAccessList) == 1 &&
                  watched.count(WholeFileStep::kKeepMode) == 1);
    }

    const fs::path result = c.how == How::kCopy ? copy : path;
    EXPECT_EQ(Get(result), "new");
    if (c.how == How::kListRefused) {
      EXPECT_EQ(test::AccessListOf(result), "");
      EXPECT_EQ(ModeOf(result), 0600u);  // a user and a group refused: others get nothing
    } else if (c.how == How::kNewFile) {
      EXPECT_EQ(test::AccessListOf(result), newFileList);
      EXPECT_EQ(ModeOf(result), oldBits);
    } else {
      EXPECT_EQ(test::AccessListOf(result), c.list != nullptr ? *c.list : "");
      EXPECT_EQ(ModeOf(result), oldBits);
    }
    for (std::size_t i = 0; i < watchers.size(); ++i) {
      const bool mayOpen = !test::OpenedBy(watchers[i], {result}, folder).empty();
      if (c.how == How::kListRefused) {
        EXPECT_TRUE(!mayOpen || mayOpenOld[i]) << watchers[i].who;
      } else {
        EXPECT_EQ(mayOpen, mayOpenOld[i]) << watchers[i].who;
      }
    }
    std::set<std::string> names{"state.ini"};
    if (c.how == How::kSeveralNames) names.insert("other.ini");
    if (c.how == How::kCopy) names.insert("copy.ini");
    EXPECT_EQ(Names(folder), names);
  }
}

// Where the new file cannot take the old file's list (a file system that keeps none, or refuses
// this one), it gets permission bits that give nobody more than every entry of the list gave: the
// owning group no more than its entry within the mask, nor than any user the list names (who may
// be in that group), and others no more than their entry, nor than any user or group the list
// names. A copy given the file's attributes gets the same.
TEST_F(WholeFileTest, WhereTheNewFileCannotTakeTheListNobodyGainsWhatOthersGet) {
  using test::AccessEntry;
  struct Case {
    const char* what;
    std::vector<AccessEntry> list;
    unsigned bits;
  };
  const Case cases[] = {
      {"read by a named user and group only",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kUser, 4, 4321},
        {AccessEntry::kOwningGroup, 0},
        {AccessEntry::kGroup, 4, 4322},
        {AccessEntry::kMask, 4},
        {AccessEntry::kOthers, 0}},
       0600},
      {"read by all but a refused user",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kUser, 0, 4328},
        {AccessEntry::kOwningGroup, 4},
        {AccessEntry::kMask, 4},
        {AccessEntry::kOthers, 4}},
       0600},
      {"read by all but a refused group",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kOwningGroup, 6},
        {AccessEntry::kGroup, 0, 4330},
        {AccessEntry::kMask, 6},
        {AccessEntry::kOthers, 4}},
       0660},
      {"the owning group and a named user read",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kUser, 4, 4321},
        {AccessEntry::kOwningGroup, 4},
        {AccessEntry::kMask, 4},
        {AccessEntry::kOthers, 0}},
       0640},
      {"a named group reads what others read",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kOwningGroup, 6},
        {AccessEntry::kGroup, 4, 4322},
        {AccessEntry::kMask, 6},
        {AccessEntry::kOthers, 4}},
       0664},
      {"the mask bounds a named user's write",
       {{AccessEntry::kOwner, 6},
        {AccessEntry::kUser, 6, 4321},
        {AccessEntry::kOwningGroup, 6},
        {AccessEntry::kMask, 4},
        {AccessEntry::kOthers, 0}},
       0640},
  };
  const fs::path path = Path("settings.ini");
  const fs::path copy = Path("copy.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(path, "old");
    const int code = test::PutAccessList(path, test::AccessListBytes(c.list));
    if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
    ASSERT_EQ(code, 0);
    Put(copy, "copy");
    ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
    {
      ScopedWholeFileFault refused(WholeFileStep::kKeepAccessList, ENOTSUP);
      WholeFileError error;
      ASSERT_TRUE(KeepAttributes(path, copy, &error)) << static_cast<int>(error.fault);
      ASSERT_TRUE(WriteFileWhole(path, "new", &error)) << static_cast<int>(error.fault);
    }
    for (const fs::path& file : {path, copy}) {
      EXPECT_EQ(test::AccessListOf(file), "") << file;
      EXPECT_EQ(ModeOf(file), c.bits) << file;
    }
    EXPECT_EQ(Get(path), "new");
    fs::remove(path);
    fs::remove(copy);
  }
}
#endif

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
