// plotwise's words for a failed whole-file write; the writer itself is tested in the
// platform layer (platform/tests/whole_file_test.cc).
#include "main/wholefile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/whole_file.h"
#include "test_support.h"

namespace plotwise {
namespace {

QString Reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Each failing step names the file written (or its folder where no file could be made there)
// and the system's reason; the old file stays.
TEST(WholeFileMessagesTest, AFailingStepIsSaidWithTheFileAndTheReason) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plotwise.ini");
  ASSERT_TRUE(testing::WriteFile(path, "[SETUP]\r\nFSPath=old\r\n"));
  const QString folder = QDir::toNativeSeparators(dir.path());
  const QString file = QDir::toNativeSeparators(path);
  struct Case {
    platform::WholeFileStep step;
    int code;
    QString message;
  };
  const Case cases[] = {
      {platform::WholeFileStep::kCheckTarget, EACCES, "The file is read-only: " + file},
      {platform::WholeFileStep::kReadAccessList, EACCES,
       "Cannot read the access list of " + file + ": " + Reason(EACCES)},
      {platform::WholeFileStep::kCreate, EACCES,
       "Cannot create a file in " + folder + ": " + Reason(EACCES)},
      {platform::WholeFileStep::kWrite, ENOSPC, "Cannot write " + file + ": " + Reason(ENOSPC)},
      {platform::WholeFileStep::kKeepOwner, EIO,
       "Cannot keep the owner of " + file + ": " + Reason(EIO)},
      {platform::WholeFileStep::kKeepMode, EPERM,
       "Cannot keep the permissions of " + file + ": " + Reason(EPERM)},
      {platform::WholeFileStep::kFlush, EIO, "Cannot flush " + file + ": " + Reason(EIO)},
      {platform::WholeFileStep::kCheckSize, EIO,
       "Cannot write " + file + ": the file was cut short"},
      {platform::WholeFileStep::kClose, EIO, "Cannot write " + file + ": " + Reason(EIO)},
      {platform::WholeFileStep::kRename, EXDEV, "Cannot replace " + file + ": " + Reason(EXDEV)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    QString error;
    {
      platform::ScopedWholeFileFault fault(c.step, c.code);
      EXPECT_FALSE(WriteFileWhole(path, "[SETUP]\r\nFSPath=new\r\n", &error));
    }
    EXPECT_EQ(error.toStdString(), c.message.toStdString());
    QFile read(path);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "[SETUP]\r\nFSPath=old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plotwise.ini"});
  }
}

// A file whose owner cannot be handed on is written in place; where that write fails and cannot
// be undone, the message also names the backup file that holds the old content, whichever way
// the content is written: held whole, made as it is written, or given up by its maker part-way
// (the file is then not as it was either, and that is said).
TEST(WholeFileMessagesTest, AWriteInPlaceThatCannotBeUndoneNamesTheBackup) {
  const struct {
    const char* what;
    std::function<bool(const QString& path, QString* error, QString* kept)> write;
    QString reason;
  } cases[] = {
      {"held whole",
       [](const QString& path, QString* error, QString*) {
         return WriteFileWhole(path, "[SETUP]\r\nFSPath=new\r\n", error);
       },
       Reason(ENOSPC)},
      {"made as it is written",
       [](const QString& path, QString* error, QString* kept) {
         return WriteFileWholeBy(
                    path, [](QIODevice& out) { return out.write("[SETUP]\r\n") == 9; }, error,
                    kept) == WholeFileOutcome::kWritten;
       },
       Reason(ENOSPC)},
      {"given up",
       [](const QString& path, QString* error, QString* kept) {
         return WriteFileWholeBy(
                    path, [](QIODevice&) { return false; }, error, kept) ==
                WholeFileOutcome::kWritten;
       },
       Reason(ECANCELED)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("plotwise.ini");
    ASSERT_TRUE(testing::WriteFile(path, "[SETUP]\r\nFSPath=old\r\n"));
    const bool givenUp = c.reason == Reason(ECANCELED);
    platform::SetWholeFileFaultHookForTesting([givenUp](platform::WholeFileStep step) {
      switch (step) {
        case platform::WholeFileStep::kKeepOwner:
          return EPERM;
        case platform::WholeFileStep::kWrite:
          return givenUp ? 0 : ENOSPC;
        case platform::WholeFileStep::kRestore:
          return EIO;
        default:
          return 0;
      }
    });
    QString error;
    QString kept = "unset";
    const bool written = c.write(path, &error, &kept);
    platform::SetWholeFileFaultHookForTesting(nullptr);
    EXPECT_FALSE(written);
    const QStringList backups =
        QDir(dir.path()).entryList(QStringList{".plotwise.ini.*.bak"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(backups.size(), 1);
    const QString backup = dir.filePath(backups.front());
    const QString what = givenUp ? "Cannot make the content of " : "Cannot write ";
    EXPECT_EQ(error.toStdString(),
              (what + QDir::toNativeSeparators(path) + ": " + c.reason +
               ". Its earlier content is kept in " + QDir::toNativeSeparators(backup))
                  .toStdString());
    if (kept != "unset") {  // the writers that hand it back
      EXPECT_EQ(kept.toStdString(), backup.toStdString());
    }
    QFile read(backup);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "[SETUP]\r\nFSPath=old\r\n");
  }
}

// What is refused before anything is written; a link is named by the file it leads to.
TEST(WholeFileMessagesTest, RefusedFilesAreSaidByName) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  ASSERT_TRUE(QFile::link("b.ini", dir.filePath("a.ini")));
  ASSERT_TRUE(QFile::link("a.ini", dir.filePath("b.ini")));
  ASSERT_TRUE(folder.mkdir("folder.ini"));
  ASSERT_TRUE(QFile::link("folder.ini", dir.filePath("link.ini")));
  ASSERT_TRUE(testing::WriteFile(dir.filePath("kept.ini"), "[SETUP]\r\n"));
  ASSERT_TRUE(QFile::setPermissions(dir.filePath("kept.ini"), QFileDevice::ReadOwner));
  const auto native = [&](const char* name) {
    return QDir::toNativeSeparators(dir.filePath(name));
  };
  const struct {
    const char* name;
    QString message;
  } cases[] = {
      {"a.ini", "Too many symbolic links on the way to " + native("a.ini")},
      {"folder.ini", "Not a file: " + native("folder.ini")},
      {"link.ini", "Not a file: " + native("folder.ini")},
      {"kept.ini", "The file is read-only: " + native("kept.ini")},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(WriteFileWhole(dir.filePath(c.name), "x", &error));
    EXPECT_EQ(error.toStdString(), c.message.toStdString());
  }
}

// A file written as it is made, through a device: a large one whole, from many small writes;
// given up by its writer, nothing (the old file as it was, nothing beside it); a device write that
// fails, said as any failed write, and every write after it refused.
TEST(WholeFileMessagesTest, AFileWrittenAsItIsMade) {
  QTemporaryDir dir;
  const QString path = dir.filePath("route.xml");
  ASSERT_TRUE(testing::WriteFile(path, "old"));
  QByteArray expected;
  for (int i = 0; i < 30000; ++i) expected += "<Row>" + QByteArray::number(i) + "</Row>\n";
  const auto writeRows = [](QIODevice& out) {
    for (int i = 0; i < 30000; ++i) {
      const QByteArray row = "<Row>" + QByteArray::number(i) + "</Row>\n";
      if (out.write(row) != row.size()) return false;
    }
    return true;
  };
  const auto read = [&path] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const auto names = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
  QString error;
  EXPECT_EQ(WriteFileWholeBy(path, writeRows, &error), WholeFileOutcome::kWritten);
  EXPECT_EQ(read(), expected);

  EXPECT_EQ(
      WriteFileWholeBy(
          path, [](QIODevice& out) { return out.write("<Workbook>") == 10 && false; }, &error),
      WholeFileOutcome::kGivenUp);
  EXPECT_EQ(read(), expected);
  EXPECT_EQ(names(), QStringList{"route.xml"});

  bool refused = false;
  {
    platform::ScopedWholeFileFault full(platform::WholeFileStep::kWrite, ENOSPC);
    EXPECT_EQ(WriteFileWholeBy(
                  path,
                  [&](QIODevice& out) {
                    const bool written = writeRows(out);
                    refused = out.write("more") == -1;
                    return written;
                  },
                  &error),
              WholeFileOutcome::kFailed);
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(
      error.toStdString(),
      ("Cannot write " + QDir::toNativeSeparators(path) + ": " + Reason(ENOSPC)).toStdString());
  EXPECT_EQ(read(), expected);
  EXPECT_EQ(names(), QStringList{"route.xml"});
}

TEST(WholeFileMessagesTest, AttributesThatCannotBeReadAreSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(testing::WriteFile(dir.filePath("temp.pwb"), "copy"));
  ASSERT_TRUE(testing::WriteFile(dir.filePath("route.jpg"), "page"));
  QString error;
  {
    platform::ScopedWholeFileFault unreadable(platform::WholeFileStep::kReadAccessList, EIO);
    EXPECT_FALSE(KeepAttributes(dir.filePath("route.jpg"), dir.filePath("temp.pwb"), &error));
  }
  EXPECT_EQ(error.toStdString(),
            ("Cannot read the access list of " +
             QDir::toNativeSeparators(dir.filePath("route.jpg")) + ": " + Reason(EIO))
                .toStdString());
  EXPECT_FALSE(KeepAttributes(dir.filePath("gone.pwb"), dir.filePath("temp.pwb"), &error));
  EXPECT_EQ(error.toStdString(),
            ("Cannot read the attributes of " + QDir::toNativeSeparators(dir.filePath("gone.pwb")) +
             ": " + Reason(ENOENT))
                .toStdString());
}

}  // namespace
}  // namespace plotwise
