/*
 * Tests of IniFile, the text decoder and Language, each writing files into a fresh temporary
 * folder and then reading them back through the code under test. IniFile tests load a file with
 * IniFile::Load, query it with Value or IntValue, edit it with SetValue and Save, and then compare
 * the exact bytes on disk. A fixture runs three shared case tables through files, giving each case
 * a file of its own. The Save failure tests fork a child process under a file-size limit and send
 * its error text back through a pipe. Language tests check per-phrase fallback and the refusal of
 * names that contain a folder part.
 */
#include "main/inifile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>
#include <utility>

#include "ini_cases.h"
#include "main/language.h"
#include "main/textcodec.h"
#include "test_support.h"

namespace plotwise {
namespace {

using testing::WriteFile;

TEST(IniFileTest, ReadsWithWindowsProfileSemantics) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  ASSERT_TRUE(WriteFile(path,
                        "; comment\r\n"
                        "[Setup]\r\n"
                        "  fspath  =  C:\\FS9\\  \r\n"
                        "FSPATH=second\r\n"
                        "Quoted=\"  spaced  \"\r\n"
                        "Single='x'\r\n"
                        "Mismatched=\"x'\r\n"
                        "Width= -12abc\r\n"
                        "Empty=\r\n"
                        "[setup]\r\n"
                        "Other=from the second section\r\n"));
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Value("SETUP", "FSPath", "d"), "C:\\FS9\\");  // first match, trimmed
  EXPECT_EQ(ini.Value("setup", "quoted", "d"), "  spaced  ");
  EXPECT_EQ(ini.Value("SETUP", "Single", "d"), "x");
  // Quotes that do not match are kept in the value unchanged, not stripped.
  EXPECT_EQ(ini.Value("SETUP", "Mismatched", "d"), "\"x'");
  EXPECT_EQ(ini.Value("SETUP", "Empty", "d"), "");
  EXPECT_EQ(ini.Value("SETUP", "Missing", "d"), "d");
  EXPECT_EQ(ini.Value("Nowhere", "FSPath", "d"), "d");
  // Only the first section of a name is searched, as the Windows functions do.
  EXPECT_EQ(ini.Value("SETUP", "Other", "d"), "d");
  // The blank before the number is skipped and reading stops at the first non-digit, so " -12abc"
  // gives -12.
  EXPECT_EQ(ini.IntValue("SETUP", "Width", 5), -12);
  // The key exists but its text is not a number, so the result is 0 and not the default 5.
  EXPECT_EQ(ini.IntValue("SETUP", "Quoted", 5), 0);
  EXPECT_EQ(ini.IntValue("SETUP", "Missing", 5), 5);
}

TEST(IniFileTest, MissingFileGivesDefaults) {
  const IniFile ini = IniFile::Load("/nonexistent/folder/x.ini");
  EXPECT_EQ(ini.Value("A", "B", "default"), "default");
  EXPECT_EQ(ini.IntValue("A", "B", 7), 7);
}

// The settings file keeps its own line ends: an LF file stays LF.
TEST(IniFileTest, WriteKeepsOtherLinesLineEndsAndKeySpelling) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  // The file uses LF line ends and has the key spelled FsPath, so both can be checked after the
  // save.
  ASSERT_TRUE(WriteFile(path, "[SETUP]\nLanguage=rus.lng\nFsPath=old\n\n[MAINFORM]\nWidth=1\n"));
  IniFile ini = IniFile::Load(path);
  // Section and key match without regard to case: the existing line keeps its spelling FsPath, and
  // the new key PLNPath goes at the end of that section, before its blank line.
  ini.SetValue("setup", "FSPATH", "new");
  ini.SetValue("Setup", "PLNPath", "pln");
  // A section that does not exist yet is appended at the end of the file, with no blank line
  // before it.
  ini.SetValue("Extra", "Key", "v");
  ASSERT_TRUE(ini.Save(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            "[SETUP]\nLanguage=rus.lng\nFsPath=new\nPLNPath=pln\n\n"
            "[MAINFORM]\nWidth=1\n[Extra]\nKey=v\n");
}

TEST(IniFileTest, Windows1251FileIsReadAndSavedAsUtf8) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  // The value is stored as windows-1251 bytes; after the edit, Save writes the whole file as UTF-8
  // and keeps the CRLF line ends.
  ASSERT_TRUE(WriteFile(path, "[LANGUAGE]\r\nquit=\xC2\xFB\xF5\xEE\xE4\r\n"));
  IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Value("language", "QUIT", "d"), QString::fromUtf8("Выход"));
  ini.SetValue("LANGUAGE", "about", QString::fromUtf8("О программе"));
  ASSERT_TRUE(ini.Save(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            QString::fromUtf8("[LANGUAGE]\r\nquit=Выход\r\nabout=О программе\r\n").toUtf8());
}

// The shared INI case table (platform/tests/cases/ini_cases.h), through files on disk.
class IniFileCaseTest : public ::testing::Test {
 protected:
  // Each call gives a new name (case0.ini, case1.ini, ...), so no case reads a file left behind by
  // an earlier one.
  QString NewFile() { return dir_.filePath(QString("case%1.ini").arg(count_++)); }

  QTemporaryDir dir_;
  int count_ = 0;
};

TEST_F(IniFileCaseTest, ReadsAsTheProfileFunctions) {
  for (const ini_cases::ReadCase& c : ini_cases::kReadCases) {
    // Only the cases that ini_cases::ReadsOneValue accepts are run here.
    if (!ini_cases::ReadsOneValue(c)) continue;
    SCOPED_TRACE(c.what);
    const QString path = NewFile();
    // A null text writes no file, so Load is checked on a path that does not exist.
    if (c.text != nullptr) {
      ASSERT_TRUE(WriteFile(path, c.text));
    }
    const IniFile ini = IniFile::Load(path);
    // Only the first c.length bytes of the expected string take part in the comparison.
    EXPECT_EQ(ini.Value(c.section, c.key, c.defaultValue).toUtf8().toStdString(),
              c.expected.substr(0, c.length));
  }
}

TEST_F(IniFileCaseTest, ReadsIntegersAsTheProfileFunctions) {
  for (const ini_cases::IntCase& c : ini_cases::kIntCases) {
    // Cases with no section or no key are skipped.
    if (c.section == nullptr || c.key == nullptr) continue;
    SCOPED_TRACE(c.what);
    const QString path = NewFile();
    ASSERT_TRUE(WriteFile(path, QByteArray::fromStdString(ini_cases::TextOf(c))));
    EXPECT_EQ(IniFile::Load(path).IntValue(c.section, c.key, c.defaultValue),
              static_cast<int>(c.expected));
  }
}

TEST_F(IniFileCaseTest, WritesAsTheProfileFunctions) {
  for (const ini_cases::WriteCase& c : ini_cases::kWriteCases) {
    // Only the cases that ini_cases::OnlySetsValues accepts are run here.
    if (!ini_cases::OnlySetsValues(c)) continue;
    SCOPED_TRACE(c.what);
    const QString path = NewFile();
    if (c.before != nullptr) {
      ASSERT_TRUE(WriteFile(path, c.before));
    }
    for (const ini_cases::WriteStep& step : c.steps) {
      // Each step loads, sets and saves again, so every step reads the file that the step before
      // it wrote.
      IniFile ini = IniFile::Load(path);
      ini.SetValue(step.section, step.key, step.value);
      ASSERT_TRUE(ini.Save(path));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), c.after);
    const IniFile ini = IniFile::Load(path);
    // The saved file is read back, and "-" marks a key that was not found.
    for (const ini_cases::Lookup& lookup : c.lookups) {
      EXPECT_EQ(ini.Value(lookup.section, lookup.key, "-").toStdString(), lookup.expected)
          << lookup.section << "/" << lookup.key;
    }
  }
}

TEST(IniFileTest, SaveFailureLeavesOldFile) {
  QTemporaryDir dir;
  // A default-constructed IniFile is not tied to any file.
  IniFile ini;
  ini.SetValue("A", "B", "C");
  QString error;
  // The folder does not exist, so Save must fail and fill in the error text.
  EXPECT_FALSE(ini.Save(dir.filePath("missing-folder/a.ini"), &error));
  EXPECT_FALSE(error.isEmpty());
}

// Saves in a child process whose files may not grow past limitBytes (as on a full disk); returns
// whether Save reported success, and its message.
std::pair<bool, QString> SaveUnderFileSizeLimit(const IniFile& ini, const QString& path,
                                                rlim_t limitBytes) {
  // The pipe carries the child's error message back to the parent.
  int pipeFds[2];
  // If no pipe can be made, the function reports success with a message, so a test that expects
  // failure fails visibly.
  if (::pipe(pipeFds) != 0) return {true, "no pipe"};
  // The size limit is set only in the child, so the test process itself keeps writing normally.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    // The soft and hard limits are both set, so the child cannot raise the limit again.
    const rlimit limit{limitBytes, limitBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool ok = ini.Save(path, &error);
    const QByteArray message = error.toUtf8();
    // The message may be empty; the exit status alone carries the success or failure.
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], message.data(), message.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  QByteArray message;
  char buffer[256];
  // Reading ends at end of file, which comes once the child exits, because the parent has already
  // closed its own write end.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Success means the child exited normally with status 0; a crash counts as a failure.
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(message)};
}

// A save that cannot write the whole text says so and leaves the old file as it was, also when
// nothing at all could be written.
TEST(IniFileTest, SaveThatFailsPartWayKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plotwise.ini");
  const QByteArray old = "[SETUP]\r\nFSPath=C:\\FS9\\\r\nLanguage=rus.lng\r\n";
  ASSERT_TRUE(WriteFile(path, old));
  IniFile ini = IniFile::Load(path);
  // A value of 300 characters makes the new text longer than every limit tried, so each save is
  // cut short, and the 0 limit lets nothing be written at all.
  ini.SetValue("SETUP", "PLNPath", QString(300, u'p'));
  for (rlim_t limit : {rlim_t{0}, rlim_t{64}, rlim_t{300}}) {
    SCOPED_TRACE(limit);
    const auto [ok, error] = SaveUnderFileSizeLimit(ini, path, limit);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // Hidden files are listed too, so any temporary or partial file left next to the settings file
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plotwise.ini"});
  }
  // 4096 bytes is enough for the whole text, so the same save now succeeds.
  EXPECT_TRUE(SaveUnderFileSizeLimit(ini, path, 4096).first);
  EXPECT_EQ(IniFile::Load(path).Value("SETUP", "PLNPath", ""), QString(300, u'p'));
}

// A settings file that is a symbolic link is written through the link; the file keeps its mode.
TEST(IniFileTest, SaveWritesThroughASymbolicLinkAndKeepsTheMode) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
  const QString target = dir.filePath("real/settings.ini");
  const QString link = dir.filePath("plotwise.ini");
  ASSERT_TRUE(WriteFile(target, "[SETUP]\nFSPath=old\n"));
  const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(target, mode));
  // The relative target is resolved against the link's own folder, the real subfolder.
  ASSERT_TRUE(QFile::link("real/settings.ini", link));
  IniFile ini = IniFile::Load(link);
  ini.SetValue("SETUP", "FSPath", "new");
  QString error;
  ASSERT_TRUE(ini.Save(link, &error)) << error.toStdString();
  // The link must still be a link, not replaced by a regular file.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(IniFile::Load(target).Value("SETUP", "FSPath", ""), "new");
  const QFileDevice::Permissions all =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  // The mask keeps only the nine permission bits, so other flags do not affect the comparison.
  EXPECT_EQ(QFileInfo(target).permissions() & all, mode);
  EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"settings.ini"});
}

// A settings file that nobody may write stays as it is, also for root.
TEST(IniFileTest, SaveLeavesAReadOnlyFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plotwise.ini");
  ASSERT_TRUE(WriteFile(path, "[SETUP]\nFSPath=old\n"));
  // Nobody may write the file: owner and group can only read it.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  IniFile ini = IniFile::Load(path);
  ini.SetValue("SETUP", "FSPath", "new");
  QString error;
  // A root process could open the file anyway, so this passes there only if Save refuses based on
  // the mode bits themselves.
  EXPECT_FALSE(ini.Save(path, &error));
  EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
  EXPECT_EQ(IniFile::Load(path).Value("SETUP", "FSPath", ""), "old");
}

TEST(TextCodecTest, DecodesUtf8OrWindows1251) {
  // The leading EF BB BF is the UTF-8 byte order mark, and it must not appear in the result.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF"
                           "Маршрут"),
            QString::fromUtf8("Маршрут"));
  // "Маршрут" in windows-1251 is not valid UTF-8.
  EXPECT_EQ(DecodeTextFile("\xCC\xE0\xF0\xF8\xF0\xF3\xF2"), QString::fromUtf8("Маршрут"));
  // The last byte has no character in this mapping, so it becomes U+FFFD.
  EXPECT_EQ(DecodeWindows1251("\xA8\xB8\xB9\x88\x98"), QString::fromUtf8("Ёё№€\uFFFD"));
  EXPECT_EQ(DecodeTextFile("plain"), "plain");
}

class LanguageTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
};

TEST_F(LanguageTest, MissingPhraseFallsBackForThatPhraseOnly) {
  ASSERT_TRUE(
      WriteFile(dir_.filePath("rus.lng"),
                "[PHRASES]\r\n"
                "ReadingSettings=\xD7\xF2\xE5\xED\xE8\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE5\xEA...\r\n"
                "[LANGUAGE]\r\nquit=\xC2\xFB\xF5\xEE\xE4\r\n"));
  const Language language(dir_.path(), "rus.lng");
  EXPECT_EQ(language.Phrase("ReadingSettings", "Reading settings..."),
            QString::fromUtf8("Чтение настроек..."));
  EXPECT_EQ(language.Phrase("ConnectingToDB", "Connecting to database..."),
            "Connecting to database...");
  // The file holds the key as "quit", but the caption is found under "Quit", so the caption lookup
  // ignores case.
  const Captions captions(language);
  EXPECT_EQ(captions("Quit", "Quit"), QString::fromUtf8("Выход"));
  EXPECT_EQ(captions("About", "About"), "About");
}

TEST_F(LanguageTest, NoFileOrMissingFileGivesEnglish) {
  // Both an empty name and an absent file give the English text passed in.
  EXPECT_EQ(Language(dir_.path(), "").Phrase("Error", "Error"), "Error");
  EXPECT_EQ(Language(dir_.path(), "gone.lng").Phrase("Error", "Error"), "Error");
}

TEST_F(LanguageTest, NameWithFolderPartIsNoLanguageFile) {
  QDir(dir_.path()).mkdir("sub");
  ASSERT_TRUE(WriteFile(dir_.filePath("outside.lng"), "[PHRASES]\nError=Outside\n"));
  const QString program = dir_.filePath("sub");
  // A relative name with a forward slash or a backslash, and an absolute path, are all refused
  // even though outside.lng exists, and FilePath stays empty.
  for (const QString& name :
       QStringList{"../outside.lng", "..\\outside.lng", dir_.filePath("outside.lng")}) {
    EXPECT_EQ(Language(program, name).Phrase("Error", "Error"), "Error") << name.toStdString();
    EXPECT_TRUE(Language(program, name).FilePath().isEmpty());
  }
}

}  // namespace
}  // namespace plotwise
