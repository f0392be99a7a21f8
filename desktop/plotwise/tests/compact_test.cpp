#include "data/compact.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  ASSERT_TRUE(CompactDatabase(dir_.path(), &error)) << error.toStdString();
  EXPECT_LT(QFileInfo(path_).size(), before);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
  // Keys stay unused after compaction too.
  EXPECT_GT(AddRouteRow("new"), 300);
}

TEST_F(CompactTest, UndeletableTargetLeavesTheDatabaseAsItWas) {
  Fill();
  const QByteArray before = Bytes();
  // A non-empty folder named like the target cannot be deleted as a file.
  ASSERT_TRUE(QDir(dir_.path()).mkpath("temp.pwb/inside"));
  QString error;
  EXPECT_FALSE(CompactDatabase(dir_.path(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(CompactTest, FailedCopyLeavesTheDatabaseWhole) {
  Fill();
  // A database that cannot be read as one fails the copy; the original bytes stay.
  ASSERT_TRUE(testing::WriteFile(path_, QByteArray(4096, 'z')));
  const QByteArray before = Bytes();
  EXPECT_FALSE(CompactDatabase(dir_.path()));
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
}

TEST_F(CompactTest, StaleTargetIsReplaced) {
  Fill();
  ASSERT_TRUE(testing::WriteFile(dir_.filePath("temp.pwb"), "stale"));
  EXPECT_TRUE(CompactDatabase(dir_.path()));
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
  ASSERT_TRUE(CompactDatabase(dir_.path(), &error)) << error.toStdString();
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
  EXPECT_FALSE(CompactDatabase(dir_.path(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(QFileInfo(path_).permissions() & kModeBits, readOnly);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("temp.pwb")));
}

TEST(CompactMissingTest, MissingDatabaseFails) {
  QTemporaryDir dir;
  EXPECT_FALSE(CompactDatabase(dir.path()));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("plotwisedb.pwb")));
}

}  // namespace
}  // namespace plotwise
