#include "export/k58ppm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "access_list.h"
#include "main/wholefile.h"
#include "platform/whole_file.h"
#include "test_support.h"
#include "watchers.h"

namespace plotwise {
namespace {

constexpr char kHead[] =
    "[device]\r\n"
    "mode=2\n"
    "[ppm]\r\n";

// Sets the process's umask while it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

class K58PpmTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    settings_.fsPath = dir_.filePath("sim") + u'/';
    settings_.k58Path = "Gauges\\k58_cfg\\";
    // Folder and file exist in other cases, as Windows may spell them.
    folder_ = dir_.filePath("sim/GAUGES/K58_Cfg");
    ASSERT_TRUE(QDir().mkpath(folder_));
    file_ = QDir(folder_).filePath("k58_ppm.cfg");
    old_ = QByteArray(kHead) + "ppm_01=1*00.00,001*00.00\r\nppm_02=2*00.00,002*00.00\r\n";
    ASSERT_TRUE(testing::WriteFile(file_, old_));
  }

  // A route of n points at latitudes N01, N02, ... (the first one the departure).
  qint64 Route(int n) {
    const qint64 route = AddRouteRow("k58");
    for (int i = 1; i <= n; ++i) {
      const QString lat = QStringLiteral("N%1*00.00").arg(i % 90, 2, 10, QChar(u'0'));
      AddPoint(route, i, AddPunkt(QString("P%1").arg(i), lat, "E061*55.00", 0));
    }
    return route;
  }

  ExchangeOutcome Export(qint64 route) { return ExportK58Ppm(db_, Language(), settings_, route); }

  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Every name in the folder, hidden files and folders included.
  QStringList Entries() const {
    QStringList names = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }

  Settings settings_;
  QString folder_;
  QString file_;
  QByteArray old_;
};

TEST(K58Coordinate, SignReplacesHemisphere) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"N57*20.00", "57*20.00"},  {"E061*55.00", "061*55.00"},
               {"S33*56.00", "-33*56.00"}, {"W070*12.50", "-070*12.50"},
               {"s33*56,00", "-33*56.00"}, {"w070*12.50", "-070*12.50"},
               {"n00*00.00", "00*00.00"}};
  for (const Case& c : cases) EXPECT_EQ(K58Coordinate(c.in), c.out) << c.in;
}

TEST(K58Configuration, HeadIsKeptByteForByte) {
  const std::vector<K58Point> route = {
      {"N55*58.33", "E037*24.88"}, {"N57*20.00", "E061*55.00"}, {"S33*56.00", "W070*12.50"}};
  EXPECT_EQ(K58Configuration("a\n[ppm] x\r\nppm_01=old\r\n", route),
            "a\n[ppm] x\r\n"
            "ppm_01=57*20.00,061*55.00\r\n"
            "ppm_02=-33*56.00,-070*12.50\r\n");
  // Without a "[ppm" line every line stays; a last line without its end gets one.
  EXPECT_EQ(K58Configuration("a\r\nb", {route[0], route[1]}),
            "a\r\nb\r\nppm_01=57*20.00,061*55.00\r\n");
  EXPECT_EQ(K58Configuration("", {route[0], route[1]}), "ppm_01=57*20.00,061*55.00\r\n");
}

TEST_F(K58PpmTest, ThreePointsWriteTheTwoAfterTheDeparture) {
  const ExchangeOutcome outcome = Export(Route(3));
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  EXPECT_EQ(Read(file_), QByteArray(kHead) +
                             "ppm_01=02*00.00,061*55.00\r\n"
                             "ppm_02=03*00.00,061*55.00\r\n");
}

TEST_F(K58PpmTest, NinetyTwoPointsWriteNinetyUpToNinetyNine) {
  ASSERT_TRUE(Export(Route(92)).ok);
  const QList<QByteArray> lines = Read(file_).mid(qsizetype(sizeof kHead) - 1).split('\n');
  QList<QByteArray> waypoints;
  int emptyLines = 0;
  for (const QByteArray& line : lines) {
    if (line == "\r") ++emptyLines;
    if (line.startsWith("ppm_")) waypoints << line.left(line.indexOf('='));
  }
  ASSERT_EQ(waypoints.size(), 90);
  EXPECT_EQ(waypoints.front(), "ppm_01");
  EXPECT_EQ(waypoints[8], "ppm_09");
  EXPECT_EQ(waypoints[9], "ppm_11");
  EXPECT_EQ(waypoints.back(), "ppm_99");
  EXPECT_EQ(emptyLines, 10);
  // An empty line after each nine: ppm_09, then the empty line, then ppm_11.
  EXPECT_TRUE(Read(file_).contains("ppm_09=10*00.00,061*55.00\r\n\r\nppm_11=11*00.00"));
  // Point 92 (latitude N02 again) is not written: the last is point 91.
  EXPECT_TRUE(Read(file_).endsWith("ppm_99=01*00.00,061*55.00\r\n\r\n"));
}

TEST_F(K58PpmTest, FirstConfigurationStaysAsTheCopy) {
  ASSERT_TRUE(Export(Route(3)).ok);
  const QString copy = file_ + ".org";
  EXPECT_EQ(Read(copy), old_);
  const QByteArray afterFirst = Read(file_);
  ASSERT_TRUE(Export(Route(4)).ok);
  EXPECT_EQ(Read(copy), old_);
  EXPECT_NE(Read(file_), afterFirst);
}

// The copy is the user's configuration: it has the configuration's permissions and owner, never
// those of a new file, even where the umask would let every user read new files; it takes its
// name only with them, and nothing else is left in the folder.
TEST_F(K58PpmTest, TheCopyKeepsTheConfigurationsModeAndOwner) {
  const ScopedUmask anyoneReadsNewFiles(0);
  const QString copy = file_ + ".org";
  // Root hands the configuration to another user, as the simulator's installer may have.
  constexpr uid_t kOtherUser = 4321;
  constexpr gid_t kOtherGroup = 4322;
  const bool handedOver = ::geteuid() == 0;
  const qint64 route = Route(3);
  for (const mode_t mode : {0600, 0640, 0644, 0660}) {
    SCOPED_TRACE(QString::number(mode, 8).toStdString());
    QFile::remove(copy);
    ASSERT_TRUE(testing::WriteFile(file_, old_));
    ASSERT_EQ(::chmod(QFile::encodeName(file_).constData(), mode), 0);
    if (handedOver) {
      ASSERT_EQ(::chown(QFile::encodeName(file_).constData(), kOtherUser, kOtherGroup), 0);
    }
    // At every step of the writing, what stands beside the configuration is a folder only this
    // user may open, or a file that lets nobody do more than the configuration does.
    QStringList opened;
    platform::SetWholeFileFaultHookForTesting([&](platform::WholeFileStep) {
      for (const QString& name : Entries()) {
        struct stat seen {};
        const QString path = QDir(folder_).filePath(name);
        if (name == "k58_ppm.cfg" || ::lstat(QFile::encodeName(path).constData(), &seen) != 0) {
          continue;
        }
        const bool closed = S_ISDIR(seen.st_mode) ? (seen.st_mode & 0077) == 0
                                                  : (seen.st_mode & 07777 & ~mode) == 0;
        if (!closed && !opened.contains(name)) opened << name;
      }
      return 0;
    });
    const ExchangeOutcome outcome = Export(route);
    platform::SetWholeFileFaultHookForTesting(nullptr);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(opened.join(u' ').toStdString(), "");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    if (handedOver) {
      EXPECT_EQ(st.st_uid, kOtherUser);
      EXPECT_EQ(st.st_gid, kOtherGroup);
    }
    EXPECT_EQ(Read(copy), old_);
    EXPECT_EQ(Entries(), QStringList({"k58_ppm.cfg", "k58_ppm.cfg.org"}));
  }
}

// A configuration with an access list keeps it, and its first copy has it too: a private
// configuration that one other user and one other group may read never becomes readable by its
// owning group, neither written anew nor copied.
TEST_F(K58PpmTest, TheConfigurationAndItsCopyKeepTheAccessList) {
  const std::string list = platform::test::PrivateReadByOthersNamed();
  const int code = platform::test::PutAccessList(NativePath(file_), list);
  if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
  ASSERT_EQ(code, 0);
  const ExchangeOutcome outcome = Export(Route(3));
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  for (const QString& path : {file_, file_ + ".org"}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(platform::test::AccessListOf(NativePath(path)), list);
    EXPECT_EQ(platform::test::PermissionBitsOf(NativePath(path)), 0640u);
  }
  EXPECT_EQ(Read(file_ + ".org"), old_);
  EXPECT_NE(Read(file_), old_);
}

// Nobody whom the configuration's access list keeps out opens its first copy or its new content
// at any moment of the export, in a folder whose list would give new files to a user the
// configuration's list does not name and to a group it refuses: at every step of the writing,
// the other users of the machine try every file in the folder and below it.
TEST_F(K58PpmTest, NobodyTheConfigurationKeepsOutOpensItsCopyOrItsNewContent) {
  namespace fs = std::filesystem;
  using platform::test::OpenedBy;
  const int code = platform::test::PutAccessList(NativePath(file_), platform::test::RefusingList());
  if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
  ASSERT_EQ(code, 0);
  const fs::path folder = NativePath(folder_);
  ASSERT_EQ(platform::test::PutAccessList(folder, platform::test::FolderList(),
                                          platform::test::kDefaultListName),
            0);
  // The other users may look in, down to the configuration's folder.
  for (const QString& path :
       {dir_.path(), dir_.filePath("sim"), dir_.filePath("sim/GAUGES"), folder_}) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
  }
  const std::vector<platform::test::Watcher> watchers = platform::test::Watchers();
  std::vector<bool> mayOpen;
  for (const auto& w : watchers)
    mayOpen.push_back(!OpenedBy(w, {NativePath(file_)}, folder).empty());
  int watched = 0;
  std::string seen;  // who may open what, at the last look
  platform::SetWholeFileFaultHookForTesting([&](platform::WholeFileStep step) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && !fs::equivalent(entry.path(), NativePath(file_))) {
        files.push_back(entry.path());
      }
    }
    if (files.empty()) return 0;
    ++watched;
    if (platform::test::AccessState(files) == seen) return 0;  // as at the last look
    seen = platform::test::AccessState(files);
    for (std::size_t i = 0; i < watchers.size(); ++i) {
      if (mayOpen[i]) continue;
      const std::set<std::string> opened = OpenedBy(watchers[i], files, folder);
      EXPECT_TRUE(opened.empty()) << watchers[i].who << " opened " << *opened.begin() << " at step "
                                  << static_cast<int>(step);
    }
    return 0;
  });
  const ExchangeOutcome outcome = Export(Route(3));
  platform::SetWholeFileFaultHookForTesting(nullptr);
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  EXPECT_GT(watched, 0);
  for (const QString& path : {file_, file_ + ".org"}) {
    EXPECT_EQ(platform::test::AccessListOf(NativePath(path)), platform::test::RefusingList())
        << path.toStdString();
  }
  EXPECT_EQ(Entries(), QStringList({"k58_ppm.cfg", "k58_ppm.cfg.org"}));
}

// A configuration whose access list cannot be read (a security module, a network file system)
// is neither copied nor written, and the message names it and its access list.
TEST_F(K58PpmTest, AnAccessListThatCannotBeReadIsSaid) {
  const qint64 route = Route(3);
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "copy made before" : "first export");
    if (copied) {
      ASSERT_TRUE(testing::WriteFile(file_ + ".org", old_));
    }
    ExchangeOutcome outcome;
    {
      platform::ScopedWholeFileFault unreadable(platform::WholeFileStep::kReadAccessList, EACCES);
      outcome = Export(route);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message.toStdString(),
              ("Error of saving to file\r\nCannot read the access list of " +
               QDir::toNativeSeparators(file_) + ": " + QString::fromLocal8Bit(strerror(EACCES)))
                  .toStdString());
    EXPECT_EQ(Read(file_), old_);
    EXPECT_EQ(Entries(), copied ? QStringList({"k58_ppm.cfg", "k58_ppm.cfg.org"})
                                : QStringList{"k58_ppm.cfg"});
  }
}

TEST_F(K58PpmTest, MissingFolderOrFileIsReported) {
  ASSERT_TRUE(QFile::remove(file_));
  const ExchangeOutcome noFile = Export(Route(2));
  EXPECT_FALSE(noFile.ok);
  EXPECT_EQ(
      noFile.message,
      "File not found " + QDir::toNativeSeparators(QDir(folder_).filePath("K58_PPM.CFG")) + "!");
  settings_.k58Path = "Gauges\\none\\";
  const ExchangeOutcome noFolder = Export(Route(2));
  EXPECT_FALSE(noFolder.ok);
  EXPECT_EQ(noFolder.message,
            "Directory not found [" + K58Folder(settings_) + "] !\r\nExport impossible");
  EXPECT_TRUE(noFolder.message.contains("none"));
}

TEST_F(K58PpmTest, FailedWriteKeepsTheOldConfiguration) {
  const qint64 route = Route(3);
  // Each fails the copy first, its permissions and owner included.
  const struct {
    platform::WholeFileStep step;
    int code;
  } faults[] = {{platform::WholeFileStep::kCreate, EACCES},
                {platform::WholeFileStep::kWrite, ENOSPC},
                {platform::WholeFileStep::kRename, EACCES},
                {platform::WholeFileStep::kKeepOwner, EIO},
                {platform::WholeFileStep::kKeepMode, EIO}};
  for (const auto& f : faults) {
    SCOPED_TRACE(static_cast<int>(f.step));
    platform::ScopedWholeFileFault fault(f.step, f.code);
    const ExchangeOutcome outcome = Export(route);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith("Error of saving to file\r\n"))
        << outcome.message.toStdString();
    EXPECT_EQ(Read(file_), old_);
    EXPECT_EQ(Entries(), QStringList{"k58_ppm.cfg"});
  }
  // A read-only configuration is refused and stays.
  ASSERT_TRUE(QFile::setPermissions(file_, QFile::ReadOwner));
  EXPECT_FALSE(Export(route).ok);
  EXPECT_EQ(Read(file_), old_);
  // Nothing but the configuration and its copy is left in the folder.
  EXPECT_EQ(Entries(), QStringList({"k58_ppm.cfg", "k58_ppm.cfg.org"}));
}

TEST_F(K58PpmTest, AirportNamesNeverNameAFile) {
  const qint64 route = Route(3);
  Insert("UPDATE Routes SET AP_V = '..\\..\\x', AP_P = '../../y' WHERE Code = :r", {{":r", route}});
  ASSERT_TRUE(Export(route).ok);
  QStringList files;
  for (QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();) {
    files << QDir(dir_.path()).relativeFilePath(it.next());
  }
  files.sort();
  EXPECT_EQ(files, QStringList({"plotwisedb.pwb", "sim/GAUGES/K58_Cfg/k58_ppm.cfg",
                                "sim/GAUGES/K58_Cfg/k58_ppm.cfg.org"}));
}

}  // namespace
}  // namespace plotwise
