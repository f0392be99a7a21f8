#include "data/compact.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "access_list.h"
#include "main/wholefile.h"
#include "platform/whole_file.h"
#include "test_support.h"
#include "watchers.h"

namespace plotwise {
namespace {

namespace fs = std::filesystem;
using platform::WholeFileStep;

class CompactTest : public testing::DbFixture {
 protected:
  // Routes with free pages among them, for the compaction to drop; `width` characters a name.
  void Fill(int rows = 300, int width = 200, int kept = 10) {
    for (int i = 0; i < rows; ++i) {
      AddRouteRow(QStringLiteral("route %1 %2").arg(i).arg(QString(width, u'x')));
    }
    Insert("DELETE FROM Routes WHERE Code > :kept", {{":kept", kept}});
    db_.Close();
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QByteArray Bytes() const { return Bytes(path_); }
  // The file's identity on the disk: a rename over it gives another.
  static QString Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0
               ? QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino)
               : QString();
  }
  QString Inode() const { return Inode(path_); }
  // Everything in a folder, hidden entries included: what a compaction may leave behind.
  static QStringList Entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
  // The database at path holds `routes` routes and passes SQLite's own check.
  static void ExpectWholeDatabase(const QString& path, int routes) {
    RouteDb db;
    QString error;
    ASSERT_TRUE(db.Open(path, &error)) << error.toStdString();
    QSqlQuery query(db.Connection());
    ASSERT_TRUE(query.exec("PRAGMA integrity_check") && query.next());
    EXPECT_EQ(query.value(0).toString(), "ok");
    ASSERT_TRUE(query.exec("SELECT count(*) FROM Routes") && query.next());
    EXPECT_EQ(query.value(0).toInt(), routes);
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
  EXPECT_EQ(Entries(dir_.path()), QStringList{"plotwisedb.pwb"});
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
  // Keys stay unused after compaction too.
  EXPECT_GT(AddRouteRow("new"), 300);
}

// The compaction makes its copy under a name nobody else has, so whatever stands beside the
// database under any name, "temp.pwb" included (a file of the user's, a folder, a symbolic link
// wherever it leads), stays exactly as it was, and the database is compacted all the same.
TEST_F(CompactTest, WhateverStandsBesideTheDatabaseStays) {
  const QString elsewhere = dir_.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere + "/folder"));
  ASSERT_TRUE(testing::WriteFile(elsewhere + "/file.pwb", "the user's file"));
  ASSERT_TRUE(testing::WriteFile(elsewhere + "/folder/inside.txt", "kept"));
  const QString name = dir_.filePath("temp.pwb");
  const struct {
    const char* what;
    QString linkTo;  // empty: a file or a folder of that name
    bool folder;
  } cases[] = {
      {"a file", {}, false},
      {"a folder", {}, true},
      {"a link to a file", elsewhere + "/file.pwb", false},
      {"a relative link to a file", "elsewhere/file.pwb", false},
      {"a link to a folder", elsewhere + "/folder", false},
      {"a dangling link", elsewhere + "/missing.pwb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.linkTo.isEmpty()) {
      std::error_code made;
      fs::create_symlink(NativePath(c.linkTo), NativePath(name), made);
      ASSERT_FALSE(made) << made.message();
    } else if (c.folder) {
      ASSERT_TRUE(testing::WriteFile(name + "/inside.txt", "kept"));
    } else {
      ASSERT_TRUE(testing::WriteFile(name, "the user's own temp.pwb"));
    }
    QString error;
    if (!db_.IsOpen()) {
      ASSERT_TRUE(db_.Open(path_, &error)) << error.toStdString();
    }
    Fill(60);
    const qint64 before = QFileInfo(path_).size();
    ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
        << error.toStdString();
    EXPECT_LT(QFileInfo(path_).size(), before);
    EXPECT_EQ(Entries(dir_.path()), QStringList({"elsewhere", "plotwisedb.pwb", "temp.pwb"}));
    if (!c.linkTo.isEmpty()) {
      EXPECT_EQ(fs::read_symlink(NativePath(name)), NativePath(c.linkTo));
      ASSERT_TRUE(QFile::remove(name));
    } else if (c.folder) {
      EXPECT_EQ(Entries(name), QStringList{"inside.txt"});
      ASSERT_TRUE(QDir(name).removeRecursively());
    } else {
      EXPECT_EQ(Bytes(name), "the user's own temp.pwb");
      ASSERT_TRUE(QFile::remove(name));
    }
    EXPECT_EQ(Bytes(elsewhere + "/file.pwb"), "the user's file");
    EXPECT_EQ(Entries(elsewhere), QStringList({"file.pwb", "folder"}));
    EXPECT_EQ(Entries(elsewhere + "/folder"), QStringList{"inside.txt"});
  }
  ExpectWholeDatabase(path_, 10);
}

// A database that is, or leads through symbolic links to, a file named "temp.pwb" (the name of
// an earlier version's compacted copy) is compacted where it leads, like any database behind a
// link: nothing of it is removed, every link stays, and the routes are all there.
TEST_F(CompactTest, ADatabaseNamedLikeTheOldCopyIsCompactedWhereItIs) {
  Fill();
  const QString program = dir_.filePath("prog");
  const QString data = dir_.filePath("data");
  ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(data));
  const QString real = program + "/temp.pwb";
  ASSERT_TRUE(QFile::rename(path_, real));
  const QString database = program + "/plotwisedb.pwb";
  const struct {
    const char* what;
    std::vector<std::pair<QString, QString>> links;  // name, what it leads to
    bool hardLink;
  } cases[] = {
      {"a link beside it", {{database, "temp.pwb"}}, false},
      {"an absolute link", {{database, real}}, false},
      {"a chain through another folder",
       {{database, "../data/db.pwb"}, {data + "/db.pwb", "../prog/temp.pwb"}},
       false},
      {"a second name of the same file", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, to] : c.links) fs::create_symlink(NativePath(to), NativePath(name));
    if (c.hardLink) fs::create_hard_link(NativePath(real), NativePath(database));
    {  // free pages again
      RouteDb db;
      QString error;
      ASSERT_TRUE(db.Open(real, &error)) << error.toStdString();
      ASSERT_TRUE(db.Exec("CREATE TABLE Scratch (x TEXT)", {}, &error));
      for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(
            db.Exec("INSERT INTO Scratch VALUES (:x)", {{":x", QString(500, u'x')}}, &error));
      }
      ASSERT_TRUE(db.Exec("DROP TABLE Scratch", {}, &error));
    }
    const qint64 before = QFileInfo(real).size();
    QString error;
    ASSERT_EQ(CompactDatabase(program, &error), CompactOutcome::kCompacted) << error.toStdString();
    EXPECT_LT(QFileInfo(real).size(), before);
    for (const auto& [name, to] : c.links) {
      EXPECT_EQ(fs::read_symlink(NativePath(name)), NativePath(to));
    }
    if (c.hardLink) {
      EXPECT_EQ(Inode(database), Inode(real));
    }
    ExpectWholeDatabase(database, 10);
    EXPECT_EQ(Entries(program), QStringList({"plotwisedb.pwb", "temp.pwb"}));
    EXPECT_EQ(Entries(data), c.links.size() > 1 ? QStringList{"db.pwb"} : QStringList());
    for (const auto& [name, to] : c.links) ASSERT_TRUE(QFile::remove(name));
    if (c.hardLink) {
      ASSERT_TRUE(QFile::remove(database));
    }
  }
}

// A database with a second name (a hard link: the program folder's and a data folder's, one
// file) is compacted in place, so that both names keep naming the one database: the program's
// changes reach the other name, and it holds the compacted content too.
TEST_F(CompactTest, AHardLinkedDatabaseIsCompactedInPlace) {
  Fill();
  const QString other = dir_.filePath("data/real.pwb");
  ASSERT_TRUE(QDir().mkpath(dir_.filePath("data")));
  fs::create_hard_link(NativePath(path_), NativePath(other));
  ASSERT_TRUE(QFile::setPermissions(
      path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  const QString inode = Inode();
  const qint64 before = QFileInfo(path_).size();
  QString error;
  ASSERT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kCompacted)
      << error.toStdString();
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(Inode(other), inode);
  EXPECT_LT(QFileInfo(path_).size(), before);
  EXPECT_EQ(QFileInfo(path_).permissions() & kModeBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  EXPECT_EQ(Entries(dir_.path()), QStringList({"data", "plotwisedb.pwb"}));
  EXPECT_EQ(Entries(dir_.filePath("data")), QStringList{"real.pwb"});
  ASSERT_TRUE(db_.Open(path_, &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 10);
  AddRouteRow("after");
  db_.Close();
  ExpectWholeDatabase(other, 11);
}

TEST_F(CompactTest, FailedCopyLeavesTheDatabaseWhole) {
  Fill();
  // A database that cannot be read as one fails the copy; the original bytes stay.
  ASSERT_TRUE(testing::WriteFile(path_, QByteArray(4096, 'z')));
  const QByteArray before = Bytes();
  EXPECT_EQ(CompactDatabase(dir_.path()), CompactOutcome::kNotCompacted);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Entries(dir_.path()), QStringList{"plotwisedb.pwb"});
}

// Whichever step of writing the compacted copy over the database fails, in the program folder,
// behind a symbolic link or under two names, nothing is lost: the database is compacted (a step
// its way of writing does not take), or stays exactly as it was, and nothing is left beside it.
TEST_F(CompactTest, AFailureAtAnyStepLosesNothing) {
  Fill();
  const QString data = dir_.filePath("data");
  ASSERT_TRUE(QDir().mkpath(data));
  const QString real = data + "/real.pwb";
  ASSERT_TRUE(QFile::rename(path_, real));
  const WholeFileStep steps[] = {
      WholeFileStep::kCheckTarget, WholeFileStep::kReadAccessList, WholeFileStep::kCreate,
      WholeFileStep::kKeepOwner,   WholeFileStep::kWrite,          WholeFileStep::kKeepAccessList,
      WholeFileStep::kKeepMode,    WholeFileStep::kFlush,          WholeFileStep::kCheckSize,
      WholeFileStep::kClose,       WholeFileStep::kRename,         WholeFileStep::kBackUp,
  };
  enum class Kind { kPlain, kSymbolicLink, kHardLink };
  for (const Kind kind : {Kind::kPlain, Kind::kSymbolicLink, Kind::kHardLink}) {
    SCOPED_TRACE(static_cast<int>(kind));
    switch (kind) {
      case Kind::kPlain:
        ASSERT_TRUE(QFile::copy(real, path_));
        break;
      case Kind::kSymbolicLink:
        fs::create_symlink("data/real.pwb", NativePath(path_));
        break;
      case Kind::kHardLink:
        fs::create_hard_link(NativePath(real), NativePath(path_));
        break;
    }
    // A write in place (two names) takes the backup and the file's own write, flush and check.
    const std::set<WholeFileStep> inPlace = {
        WholeFileStep::kCheckTarget, WholeFileStep::kReadAccessList, WholeFileStep::kBackUp,
        WholeFileStep::kWrite,       WholeFileStep::kFlush,          WholeFileStep::kCheckSize};
    for (const WholeFileStep step : steps) {
      SCOPED_TRACE(static_cast<int>(step));
      const QByteArray before = Bytes(path_);
      const bool taken =
          kind == Kind::kHardLink ? inPlace.count(step) == 1 : step != WholeFileStep::kBackUp;
      QString error;
      CompactOutcome outcome;
      {
        platform::ScopedWholeFileFault fault(step, EIO);
        outcome = CompactDatabase(dir_.path(), &error);
      }
      if (taken) {
        EXPECT_EQ(outcome, CompactOutcome::kNotCompacted);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Bytes(path_), before);
      } else {
        EXPECT_EQ(outcome, CompactOutcome::kCompacted) << error.toStdString();
      }
      ExpectWholeDatabase(path_, 10);
      EXPECT_EQ(Entries(dir_.path()), QStringList({"data", "plotwisedb.pwb"}));
      EXPECT_EQ(Entries(data), QStringList{"real.pwb"});
      if (kind == Kind::kSymbolicLink) {
        EXPECT_EQ(fs::read_symlink(NativePath(path_)), fs::path("data/real.pwb"));
      }
      if (kind == Kind::kHardLink) {
        EXPECT_EQ(Inode(), Inode(real));
      }
    }
    ASSERT_TRUE(QFile::remove(path_));
  }
}

// A database written in place (two names, or behind a link the user may write but does not own)
// whose compacted copy fails part-way, after its first megabyte, and whose undoing fails too (a
// failing disk): the database is no longer as it was, which is said, with the backup beside it
// that holds its earlier content whole. Where the undoing works, the database is as it was and
// no backup is left.
TEST_F(CompactTest, AWriteInPlaceThatCannotBeUndoneIsSaidWithTheBackup) {
  Fill(700, 2000, 600);  // a compacted copy of more than one piece
  const QString data = dir_.filePath("data");
  ASSERT_TRUE(QDir().mkpath(data));
  const QString real = data + "/real.pwb";
  ASSERT_TRUE(QFile::rename(path_, real));
  const struct {
    const char* what;
    bool hardLink;  // else a symbolic link whose file's owner cannot be handed on
  } cases[] = {{"two names", true}, {"a link to a file of another owner", false}};
  for (const auto& c : cases) {
    for (const bool undoFails : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (undoFails ? ", not undone" : ", undone"));
      if (c.hardLink) {
        fs::create_hard_link(NativePath(real), NativePath(path_));
      } else {
        fs::create_symlink("data/real.pwb", NativePath(path_));
      }
      const QByteArray before = Bytes(real);
      int writes = 0;
      platform::SetWholeFileFaultHookForTesting([&](WholeFileStep step) {
        if (step == WholeFileStep::kKeepOwner) return EPERM;
        if (step == WholeFileStep::kWrite && ++writes == 2) return EIO;
        return step == WholeFileStep::kRestore && undoFails ? EIO : 0;
      });
      QString error;
      const CompactOutcome outcome = CompactDatabase(dir_.path(), &error);
      platform::SetWholeFileFaultHookForTesting(nullptr);
      EXPECT_GE(writes, 2);
      // The backup goes beside the file written: the name the program gives, or where the link
      // leads.
      const QString written = c.hardLink ? dir_.path() : data;
      if (undoFails) {
        EXPECT_EQ(outcome, CompactOutcome::kDatabaseNotWhole);
        const QStringList names = Entries(written);
        const QStringList backups = names.filter(QRegularExpression("^\\..*\\.bak$"));
        ASSERT_EQ(backups.size(), 1) << names.join(' ').toStdString();
        const QString backup = written + "/" + backups.front();
        EXPECT_EQ(Bytes(backup), before);
        EXPECT_NE(Bytes(real), before);  // the first megabyte of the copy over the old content
        EXPECT_EQ(error.toStdString(),
                  ("The database was not compacted and may be damaged: Cannot write " +
                   QDir::toNativeSeparators(c.hardLink ? path_ : real) + ": " +
                   QString::fromLocal8Bit(strerror(EIO)) + ". Its earlier content is kept in " +
                   QDir::toNativeSeparators(backup) +
                   ".\r\nPut that file back in the database's place before the program is "
                   "started again.")
                      .toStdString());
        ASSERT_TRUE(QFile::remove(real));
        ASSERT_TRUE(QFile::rename(backup, real));
      } else {
        EXPECT_EQ(outcome, CompactOutcome::kNotCompacted);
        EXPECT_EQ(Bytes(real), before);
        EXPECT_EQ(Entries(data), QStringList{"real.pwb"});
      }
      EXPECT_EQ(Entries(dir_.path()), QStringList({"data", "plotwisedb.pwb"}));
      ExpectWholeDatabase(real, 600);
      ASSERT_TRUE(QFile::remove(path_));
    }
  }
}

// The compaction that cannot read the database's access list (a security module, a network file
// system) leaves the database as it was and says so, naming the file and its access list.
TEST_F(CompactTest, AnAccessListThatCannotBeReadIsSaid) {
  Fill();
  const QByteArray before = Bytes();
  QString error;
  {
    platform::ScopedWholeFileFault unreadable(WholeFileStep::kReadAccessList, EACCES);
    EXPECT_EQ(CompactDatabase(dir_.path(), &error), CompactOutcome::kNotCompacted);
  }
  EXPECT_EQ(error.toStdString(),
            ("Cannot read the access list of " + QDir::toNativeSeparators(path_) + ": " +
             QString::fromLocal8Bit(strerror(EACCES)))
                .toStdString());
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Entries(dir_.path()), QStringList{"plotwisedb.pwb"});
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
  EXPECT_EQ(Entries(dir_.path()), QStringList{"plotwisedb.pwb"});
}

// A database kept elsewhere behind a symbolic link (another disk, a synchronised folder) stays
// behind its link: the file the link names is compacted in its own place, with its permissions
// and access list, and nothing is left beside it or in the program's folder.
TEST_F(CompactTest, ALinkedDatabaseIsCompactedWhereTheLinkLeads) {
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
  EXPECT_EQ(Entries(elsewhere), QStringList{"routes.pwb"});
  EXPECT_EQ(Entries(dir_.path()), QStringList({"elsewhere", "plotwisedb.pwb"}));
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

// Nobody whom the database's access list keeps out opens its content while it is compacted: at
// every step of writing the copy over it, the other users of the machine try every file in the
// program folder and below it (the compacted copy, the copy being written, the backup of a write
// in place), in a folder whose list would give new files to a user the database's list does not
// name and to a group it refuses.
TEST_F(CompactTest, NobodyTheDatabaseKeepsOutOpensItsCopy) {
  using platform::test::OpenedBy;
  Fill();
  const fs::path folder = NativePath(dir_.path());
  const fs::path database = NativePath(path_);
  const int code = platform::test::PutAccessList(database, platform::test::RefusingList());
  if (code == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
  ASSERT_EQ(code, 0);
  ASSERT_EQ(platform::test::PutAccessList(folder, platform::test::FolderList(),
                                          platform::test::kDefaultListName),
            0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // the other users may look in
  const std::vector<platform::test::Watcher> watchers = platform::test::Watchers();
  std::vector<bool> mayOpenDatabase;
  for (const auto& w : watchers)
    mayOpenDatabase.push_back(!OpenedBy(w, {database}, folder).empty());
  ASSERT_TRUE(mayOpenDatabase.front());  // the user the list lets read

  for (const bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "in place, two names" : "replaced");
    if (hardLink) fs::create_hard_link(database, folder / "second.pwb");
    std::set<WholeFileStep> watched;
    std::string seen;  // who may open what, at the last look
    platform::SetWholeFileFaultHookForTesting([&](WholeFileStep step) {
      std::vector<fs::path> files;
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !fs::equivalent(entry.path(), database)) {
          files.push_back(entry.path());
        }
      }
      if (files.empty()) return 0;
      watched.insert(step);
      if (platform::test::AccessState(files) == seen) return 0;  // as at the last look
      seen = platform::test::AccessState(files);
      for (std::size_t i = 0; i < watchers.size(); ++i) {
        if (mayOpenDatabase[i]) continue;
        const std::set<std::string> opened = OpenedBy(watchers[i], files, folder);
        EXPECT_TRUE(opened.empty()) << watchers[i].who << " opened " << *opened.begin()
                                    << " at step " << static_cast<int>(step);
      }
      return 0;
    });
    QString error;
    const CompactOutcome outcome = CompactDatabase(dir_.path(), &error);
    platform::SetWholeFileFaultHookForTesting(nullptr);
    ASSERT_EQ(outcome, CompactOutcome::kCompacted) << error.toStdString();
    EXPECT_EQ(watched.count(WholeFileStep::kWrite), 1u);
    EXPECT_EQ(platform::test::AccessListOf(database), platform::test::RefusingList());
    for (std::size_t i = 0; i < watchers.size(); ++i) {
      EXPECT_EQ(!OpenedBy(watchers[i], {database}, folder).empty(), mayOpenDatabase[i])
          << watchers[i].who;
    }
    ExpectWholeDatabase(path_, 10);
    if (hardLink) {
      ASSERT_TRUE(QFile::remove(dir_.filePath("second.pwb")));
    }
    EXPECT_EQ(Entries(dir_.path()), QStringList{"plotwisedb.pwb"});
  }
}

TEST(CompactMissingTest, MissingDatabaseFails) {
  QTemporaryDir dir;
  EXPECT_EQ(CompactDatabase(dir.path()), CompactOutcome::kNotCompacted);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("plotwisedb.pwb")));
}

}  // namespace
}  // namespace plotwise
