#include "data/compact.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "access_list.h"
#include "main/wholefile.h"
#include "test_support.h"

namespace plotwise {
namespace {

class CompactTest : public testing::DbFixture {
 protected:
  void Fill() {
    for (int i = 0; i < 300; ++i) {
      AddRouteRow(QStringLiteral("route %1 %2").arg(i).arg(QString(200, u'x')));
    }
    Insert("DELETE FROM Routes WHERE Code > 10", {});
    db_.Close();
  }
  QByteArray Bytes() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The file's identity on the disk: a rename over it gives another.
  QString Inode() const {
    struct stat st {};
    return ::stat(QFile::encodeName(path_).constData(), &st) == 0
               ? QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino)
               : QString();
  }
  static constexpr QFileDevice::Permissions kModeBits{
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther};
};

TEST_F(CompactTest, KeepsTheDataAndShrinksTheFile) {
  Fill();
  const qint64 before = QFileInfo(path_).size();
  QString error;
  ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
      << error.toStdString();
  EXPECT_LT(QFileInfo(path_).size(), before);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
  // Keys stay unused after compaction too.
  EXPECT_GT(AddRouteRow("new"), 300);
}

// A folder under the copy's name is no stale copy: it stays with what it holds, the database
// stays as it was, and the caller learns that a folder stands in the way.
TEST_F(CompactTest, AFolderInTheTargetsPlaceStaysAndIsSaid) {
  Fill();
  const QByteArray before = Bytes();
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
    const QString folder = dir_.filePath("temp.pwb");
    ASSERT_TRUE(QDir(dir_.path()).mkpath("temp.pwb"));
    if (!empty) {
      ASSERT_TRUE(testing::WriteFile(folder + "/inside.txt", "kept"));
    }
    QString error;
    EXPECT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kTargetIsFolder);
    EXPECT_EQ(error, "A folder stands in the place of " + folder);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              empty ? QStringList() : QStringList{"inside.txt"});
    ASSERT_TRUE(QDir(folder).removeRecursively());
  }
}

// A symbolic link under the copy's name, wherever it leads, is removed itself and the compaction
// goes ahead; what the link leads to stays as it was.
TEST_F(CompactTest, ALinkInTheTargetsPlaceGoesAndWhatItLeadsToStays) {
  const QString elsewhere = dir_.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere + "/folder"));
  ASSERT_TRUE(testing::WriteFile(elsewhere + "/file.pwb", "the user's file"));
  ASSERT_TRUE(testing::WriteFile(elsewhere + "/folder/inside.txt", "kept"));
  const struct {
    const char* what;
    QString leadsTo;
  } links[] = {{"dangling", elsewhere + "/missing.pwb"},
               {"to a file", elsewhere + "/file.pwb"},
               {"to a folder", elsewhere + "/folder"},
               {"relative, to a file", "elsewhere/file.pwb"}};
  const QString target = dir_.filePath("temp.pwb");
  for (const auto& link : links) {
    SCOPED_TRACE(link.what);
    std::error_code made;
    std::filesystem::create_symlink(link.leadsTo.toStdString(), target.toStdString(), made);
    ASSERT_FALSE(made) << made.message();
    QString error;
    if (!db_.IsOpen()) {
      ASSERT_TRUE(db_.Open(path_, &error)) << error.toStdString();
    }
    Fill();
    const qint64 before = QFileInfo(path_).size();
    EXPECT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
        << error.toStdString();
    EXPECT_LT(QFileInfo(path_).size(), before);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/missing.pwb"));
    QFile file(elsewhere + "/file.pwb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the user's file");
    EXPECT_EQ(QDir(elsewhere + "/folder").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"inside.txt"});
  }
  QString error;
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
}

TEST_F(CompactTest, FailedCopyLeavesTheDatabaseWhole) {
  Fill();
  // A database that cannot be read as one fails the copy; the original bytes stay.
  ASSERT_TRUE(testing::WriteFile(path_, QByteArray(4096, 'z')));
  const QByteArray before = Bytes();
  EXPECT_EQ(CompactDatabase(dir_.path()), CompactOutcome::kNotCompacted);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
}

TEST_F(CompactTest, StaleTargetIsReplaced) {
  Fill();
  ASSERT_TRUE(testing::WriteFile(dir_.filePath("temp.pwb"), "stale"));
  EXPECT_EQ(CompactDatabase(dir_.path()), CompactOutcome::kCompacted);
  QString error;
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
}

// The compacted file takes the place of the original with its permissions.
TEST_F(CompactTest, KeepsTheFileMode) {
  Fill();
  const QFileDevice::Permissions mode =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(path_, mode));
  const qint64 before = QFileInfo(path_).size();
  QString error;
  ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
      << error.toStdString();
  EXPECT_LT(QFileInfo(path_).size(), before);
  EXPECT_EQ(QFileInfo(path_).permissions() & kModeBits, mode);
}

// A database the user made read-only is not compacted: it stays the same file, still read-only.
TEST_F(CompactTest, ReadOnlyDatabaseIsLeftAsItIs) {
  Fill();
  const QFileDevice::Permissions readOnly =
      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(path_, readOnly));
  const QByteArray before = Bytes();
  const QString inode = Inode();
  QString error;
  EXPECT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kNotCompacted);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(QFileInfo(path_).permissions() & kModeBits, readOnly);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
}

// A database kept elsewhere behind a symbolic link (another disk, a synchronised folder) stays
// behind its link: the file the link names is compacted in its own place, with its permissions
// and access list, and nothing is left beside it or in the program's folder.
TEST_F(CompactTest, ALinkedDatabaseIsCompactedWhereTheLinkLeads) {
  namespace fs = std::filesystem;
  Fill();
  const QString elsewhere = dir_.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString real = elsewhere + "/routes.pwb";
  ASSERT_TRUE(QFile::rename(path_, real));
  fs::create_symlink("elsewhere/routes.pwb", NativePath(path_));
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  const std::string list = platform::test::PrivateReadByOthersNamed();
  const bool listKept = platform::test::PutAccessList(NativePath(real), list) == 0;
  const qint64 before = QFileInfo(real).size();
  const QString inode = Inode();

  QString error;
  ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
      << error.toStdString();
  EXPECT_TRUE(fs::is_symlink(NativePath(path_)));
  EXPECT_EQ(fs::read_symlink(NativePath(path_)), fs::path("elsewhere/routes.pwb"));
  EXPECT_NE(Inode(), inode);
  EXPECT_LT(QFileInfo(real).size(), before);
  EXPECT_EQ(platform::test::PermissionBitsOf(NativePath(real)), 0640u);
  if (listKept) {
    EXPECT_EQ(platform::test::AccessListOf(NativePath(real)), list);
  }
  EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"routes.pwb"});
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
  // The next start's changes reach the file the link names.
  AddRouteRow("after");
  db_.Close();
  ASSERT_TRUE(db_.Open(real, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 11);
}

// A database with an access list keeps it: a private database that one other user and one other
// group may read never becomes readable by its owning group.
TEST_F(CompactTest, KeepsTheAccessList) {
  Fill();
  const std::string list = platform::test::PrivateReadByOthersNamed();
  const int code = platform::test::PutAccessList(NativePath(path_), list);
  if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
  ASSERT_EQ(code, 0);
  const QString inode = Inode();
  QString error;
  ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
      << error.toStdString();
  EXPECT_NE(Inode(), inode);
  EXPECT_EQ(platform::test::AccessListOf(NativePath(path_)), list);
  EXPECT_EQ(platform::test::PermissionBitsOf(NativePath(path_)), 0640u);
}

TEST(CompactMissingTest, MissingDatabaseFails) {
  QTemporaryDir dir;
  EXPECT_EQ(CompactDatabase(dir.path()), CompactOutcome::kNotCompacted);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("plotwisedb.pwb")));
}

}  // namespace
}  // namespace plotwise
