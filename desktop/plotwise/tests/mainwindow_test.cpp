// The route calculator's windows on the offscreen platform: start-up on the sample database,
// the simulator-folder check, the routes list and its actions, the settings dialog, the folder
// chooser and the about box.
#include "main/mainwindow.h"

#include <sys/stat.h>

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>

#include "data/magvar.h"
#include "data/routedb.h"
#include "event_waits.h"
#include "fake_prompter.h"
#include "main/aboutbox.h"
#include "main/appstate.h"
#include "main/folderchooser.h"
#include "main/inifile.h"
#include "main/paths.h"
#include "main/prompter.h"
#include "main/settings.h"
#include "main/setupdialog.h"
#include "main/splash.h"
#include "platform/whole_file.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::DeliverPendingEvents;
using desktop::testing::kEventWaitMs;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;

namespace {

// Builds a grid file image: kMagVarGridOffset leading bytes, then two bytes for each cell with
// every cell zero. Only the cell read by the start-up check gets the given value. Cells run column
// by column, so a cell lies at column times kMagVarRows plus row.
QByteArray Grid(qint16 valueAtTestPoint) {
  QByteArray bytes(kMagVarGridOffset + 2 * kMagVarColumns * kMagVarRows, '\0');
  // The start-up check reads N57*20.00 E061*55.00: column 62, row 147.
  const qint64 offset = kMagVarGridOffset + 2 * (62 * kMagVarRows + 147);
  // The low byte comes first. For example, 2549 is stored as 245 and then 9, because 9 times 256
  // plus 245 makes 2549.
  bytes[offset] = static_cast<char>(valueAtTestPoint & 0xFF);
  bytes[offset + 1] = static_cast<char>((valueAtTestPoint >> 8) & 0xFF);
  return bytes;
}

// A file that cannot be opened reads as empty, so it looks the same as an empty file.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folders are made first, and the result of that step is not checked. The call gives
// true only when the open succeeds and every byte is written.
bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// QtTest runs init before each private slot and cleanup after it. Each test therefore starts from
// a fresh copy of the sample program in its own temporary folder.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Resetting it in cleanup deletes the temporary folder together with everything the test wrote.
  std::unique_ptr<QTemporaryDir> dir_;
  // The window and the dialogs are given this state, and the tests read the settings they leave in
  // it, such as the chosen simulator folder.
  AppState state_;
  // Holds the folder answers handed out in order, and records every question, error, warning, info
  // and splash state that the code under test shows.
  std::unique_ptr<FakePrompter> prompter_;

  QString ProgramDir() const { return dir_->filePath("program"); }
  // A simulator folder whose variation grid gives value at the test point.
  QString SimulatorFolder(const QString& name, qint16 value) {
    // The trailing slash matches the form in which the program stores the simulator folder.
    const QString fs = dir_->filePath(name) + "/";
    Write(fs + "Scenery/BASE/Scenery/magdec.bgl", Grid(value));
    return fs;
  }
  // The routes grid's titles and widths, left to right.
  static QStringList GridTitles(const MainWindow& w) {
    QStringList titles;
    QHeaderView* h = w.RoutesGrid()->horizontalHeader();
    // logicalIndex maps each on-screen position to the model column shown there. The titles
    // therefore come out in the order the user sees.
    for (int visual = 0; visual < 6; ++visual) {
      titles << w.RoutesGrid()
                    ->model()
                    ->headerData(h->logicalIndex(visual), Qt::Horizontal)
                    .toString();
    }
    return titles;
  }
  static QList<int> GridWidths(const MainWindow& w) {
    QList<int> widths;
    QHeaderView* h = w.RoutesGrid()->horizontalHeader();
    for (int visual = 0; visual < 6; ++visual) widths << h->sectionSize(h->logicalIndex(visual));
    return widths;
  }
  // Settings naming a usable simulator folder, so that start-up asks nothing.
  void SettingsWithSimulatorFolder() {
    // Writes the defaults, then stores a folder whose grid gives 2549 units (about 14.0 degrees)
    // at the test point, so Start has no reason to prompt.
    WriteDefaultSettings(ProgramDir());
    Settings s = ReadSettings(ProgramDir());
    s.fsPath = SimulatorFolder("FS9", 2549);
    WriteSettings(ProgramDir(), s, {});
  }
  // The file's identity on the disk: a compacted database put in its place has another.
  static QString Inode(const QString& path) {
    // The result is "device:inode", or an empty string when stat fails.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0
               ? QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino)
               : QString();
  }
  int Count(const MainWindow& w, const QString& statement) {
    QSqlQuery q(w.Database().Connection());
    // Gives -1 when the statement fails or returns no row.
    return q.exec(statement) && q.next() ? q.value(0).toInt() : -1;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(CopySampleProgram(ProgramDir(), false));
    // The state is cleared so that settings loaded by one test cannot carry into the next.
    state_ = AppState{};
    state_.programDir = ProgramDir();
    prompter_ = std::make_unique<FakePrompter>();
  }
  void cleanup() {
    // The prompter goes before the folder, in the reverse of the order init made them.
    prompter_.reset();
    dir_.reset();
  }

  void startsOnTheSampleDatabase() {
    // Exactly one answer is queued, because the sample settings start with an empty simulator
    // folder.
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    auto* splash = new SplashForm;
    QPointer<SplashForm> watch(splash);
    MainWindow w(state_, *prompter_, splash);
    // The settings file is checked before Start: constructing the window alone writes the
    // defaults.
    QVERIFY(SettingsFileExists(ProgramDir()));  // defaults written on first start
    w.show();
    QVERIFY(w.Start());
    QVERIFY(prompter_->errors.isEmpty());
    QCOMPARE(prompter_->folderQuestions, 1);  // FSPath empty at first
    QCOMPARE(splash->Position(), kStartupSteps);
    QCOMPARE(splash->Status(), QString("Opening routes..."));
    // Runs any pending deleteLater, so the QPointer shows whether the splash was freed after its
    // last step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watch.isNull());  // freed
    QCOMPARE(w.windowTitle(), QString(" Navigational calculator - Plotwise 5.1.0"));
    QCOMPARE(w.RouteCount(), 2);
    QCOMPARE(w.CurrentRouteName(), QString("Moscow - St Petersburg"));
    QVERIFY(w.Action("AREdit")->isEnabled());
    QVERIFY(w.Action("ARDel")->isEnabled());

    // Grid columns in order, with their display formats.
    QTableView* g = w.RoutesGrid();
    QHeaderView* h = g->horizontalHeader();
    QStringList titles, cells;
    for (int visual = 0; visual < 6; ++visual) {
      const int logical = h->logicalIndex(visual);
      titles << g->model()->headerData(logical, Qt::Horizontal).toString();
      cells << g->model()->index(0, logical).data().toString();
    }
    QCOMPARE(titles,
             (QStringList{"Name", "Dep. airport", "Dest. airport", "Distance", "Fork", "FL"}));
    QCOMPARE(cells,
             (QStringList{"Moscow - St Petersburg", "UUEE", "ULLI", "599", "-5.1", "8 100"}));
    // Only the first column's width is checked here; emptyRoutesKeepTheGridColumns checks all six.
    QCOMPARE(g->columnWidth(h->logicalIndex(0)), 250);
    QCOMPARE(h->sortIndicatorSection(), h->logicalIndex(0));
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);

    // The chosen simulator folder is stored.
    const Settings stored = ReadSettings(ProgramDir());
    // The folder answered to the prompt is written back to the settings file, trailing slash
    // included.
    QCOMPARE(stored.fsPath, dir_->filePath("FS9") + "/");
    QCOMPARE(stored.naDataPathVk730, QString("Gauges\\Vk730m_cfg\\"));
  }

  // The settings the build puts beside the program name the sample simulator folder in the tree:
  // the program opens on it without a question.
  void startsOnTheSampleSimulatorFolder() {
    // PLOTWISE_SAMPLE_SETTINGS names a settings file, set at build time, whose simulator folder
    // already holds a variation file.
    QVERIFY(QFile::copy(PLOTWISE_SAMPLE_SETTINGS, SettingsFilePath(ProgramDir())));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QCOMPARE(prompter_->folderQuestions, 0);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(w.RouteCount(), 2);
    // The stored simulator folder resolves to a real variation file.
    QVERIFY(QFileInfo(ResolveBelow(state_.settings.fsPath, kMagVarRelativePath)).isFile());
  }

  void existingVariationFileIsAcceptedWithoutAsking() {
    WriteDefaultSettings(ProgramDir());
    Settings s = ReadSettings(ProgramDir());
    s.fsPath = SimulatorFolder("FS9", 0);  // even a grid of zeros: not read when present
    WriteSettings(ProgramDir(), s, {});
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QCOMPARE(prompter_->folderQuestions, 0);
    QCOMPARE(w.RouteCount(), 2);
  }

  // Without the database file, Start fails after a single error message that names the missing
  // file.
  void missingDatabaseEndsTheProgram() {
    QFile::remove(ProgramDir() + "/plotwisedb.pwb");
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(!w.Start());
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors[0].startsWith("File of database not found\n\r"));
    QVERIFY(prompter_->errors[0].endsWith("plotwisedb.pwb"));
  }

  // Three answers are queued: a folder with no variation file, a grid that reads zero at the test
  // point, and a grid that reads -1000. The first two are refused with an error each, so the
  // prompt comes three times and the third folder is kept.
  void simulatorFolderIsAskedUntilUsable() {
    const QString none = dir_->filePath("empty") + "/";
    QDir().mkpath(none);
    prompter_->folders = {none, SimulatorFolder("Zero", 0), SimulatorFolder("Good", -1000)};
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QCOMPARE(prompter_->folderQuestions, 3);
    QCOMPARE(prompter_->errors.size(), 2);
    QVERIFY(prompter_->errors[0].startsWith("The file of the magnetic declensions not found\n\r"));
    QVERIFY(prompter_->errors[1].endsWith("\n\ris not a file of the magnetic declensions"));
    QCOMPARE(state_.settings.fsPath, dir_->filePath("Good") + "/");
  }

  // No answers are queued, so the fake prompter cancels the first folder question. Start then
  // stops before the database is opened.
  void cancellingTheFolderChoiceEndsTheProgram() {
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(!w.Start());
    QCOMPARE(prompter_->folderQuestions, 1);
    QVERIFY(!w.Database().IsOpen());
  }

  void deleteRemovesTheRouteAndItsPoints() {
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    // A refused confirmation leaves both routes in place.
    prompter_->answer = false;
    w.DeleteRoute();
    QCOMPARE(w.RouteCount(), 2);
    prompter_->answer = true;
    w.DeleteRoute();
    QCOMPARE(prompter_->questions.last(), QString("Delete route Moscow - St Petersburg ?"));
    QCOMPARE(w.RouteCount(), 1);
    // Deleting route 1 also deletes its points, while route 2 keeps all five of its own.
    QCOMPARE(Count(w, "SELECT count(*) FROM Points WHERE Route = 1"), 0);
    QCOMPARE(Count(w, "SELECT count(*) FROM Points WHERE Route = 2"), 5);
    QCOMPARE(w.CurrentRouteName(), QString("Moscow - Yekaterinburg"));
    w.DeleteRoute();
    QCOMPARE(w.RouteCount(), 0);
    // With no route left, the edit and delete actions are disabled.
    QVERIFY(!w.Action("AREdit")->isEnabled());
    QVERIFY(!w.Action("ARDel")->isEnabled());
    QVERIFY(prompter_->errors.isEmpty());
  }

  void titleClicksSortTheRoutes() {
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    // Start leaves the grid sorted by name ascending, so a click on the same column reverses the
    // order.
    w.SortByColumn(0);  // name, now descending
    QCOMPARE(w.RoutesGrid()->model()->index(0, 0).data().toString(),
             QString("Moscow - Yekaterinburg"));
    // A click on a new column sorts it ascending.
    w.SortByColumn(3);  // distance ascending: the uncalculated route (no distance) first
    QCOMPARE(w.RoutesGrid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The FL column ignores the click, so the indicator keeps the previous order.
    w.SortByColumn(5);  // FL is not sortable
    QCOMPARE(w.RoutesGrid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  }

  // No Start here: menus and shortcuts are built in the constructor. The argument to
  // UpdateMainActions is the object name of the active child, and an empty string means that no
  // child is active.
  void actionsAndMenusFollowTheActiveChild() {
    MainWindow w(state_, *prompter_, nullptr);
    QCOMPARE(w.Action("AREdit")->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(w.Action("ARCreate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QCOMPARE(w.Action("ARDel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCOMPARE(w.Action("ARImport")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QCOMPARE(w.Action("AQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(w.Action("AHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w.Action("AClose")->shortcut(), QKeySequence(Qt::Key_Escape));
    QStringList menus;
    for (int i = 0; i < 6; ++i) menus << w.TopMenu(i)->title();
    QCOMPARE(menus, (QStringList{"&Route", "&MO", "&Databases", "&Tools", "&Help", "&Window"}));
    // The Window menu stays hidden while no child is open.
    QVERIFY(!w.TopMenu(5)->menuAction()->isVisible());
    QVERIFY(!w.Action("AClose")->isEnabled());

    // While the points list is open, the Route and Tools menus hide, the Window menu shows, and
    // all three list actions are disabled.
    w.UpdateMainActions("F_Points");
    QVERIFY(!w.TopMenu(0)->menuAction()->isVisible());
    QVERIFY(!w.TopMenu(3)->menuAction()->isVisible());
    QVERIFY(w.TopMenu(5)->menuAction()->isVisible());
    QVERIFY(!w.Action("ASettings")->isEnabled());
    QVERIFY(w.Action("AClose")->isEnabled());
    for (const char* name : {"ACMO", "ABeacons", "APoints"}) QVERIFY(!w.Action(name)->isEnabled());
    QVERIFY(!w.RoutesPanel()->isVisibleTo(&w));

    // While the beacons list is open, only its own action is disabled and the points action works
    // again.
    w.UpdateMainActions("F_RSBN");
    QVERIFY(!w.Action("ABeacons")->isEnabled());
    QVERIFY(w.Action("APoints")->isEnabled());

    // With no active child, everything returns to the start-up state.
    w.UpdateMainActions(QString());
    QVERIFY(w.TopMenu(0)->menuAction()->isVisible());
    QVERIFY(w.Action("ASettings")->isEnabled());
    QVERIFY(w.RoutesPanel()->isVisibleTo(&w));
  }

  void databaseActionsOpenTheirListsAndHelpSaysItIsMissing() {
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    const std::pair<const char*, const char*> lists[] = {
        {"APoints", "F_Punkts"}, {"ABeacons", "F_RSBN"}, {"ACMO", "F_GOReady"}};
    // Each action opens the child whose object name is paired with it, and that action is then
    // disabled while the child is active.
    for (const auto& [action, child] : lists) {
      w.Action(action)->trigger();
      QCOMPARE(w.Children()->currentSubWindow()->widget()->objectName(), QString(child));
      QVERIFY2(!w.Action(action)->isEnabled(), action);
    }
    QVERIFY(prompter_->infos.isEmpty());
    // The sample program has no help file, so Help gives a single warning.
    w.Action("AHelp")->trigger();
    QCOMPARE(prompter_->warnings, QStringList{"Help file not found\n"});
  }

  void createWithoutAirportsSaysSo() {
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QSqlQuery q(w.Database().Connection());
    // Every point is retyped so that no airport remains.
    QVERIFY(q.exec("UPDATE Punkts SET Type = 'Intersection'"));
    w.CreateRoute();
    // Without airports, CreateRoute gives an info message instead of opening a route.
    QCOMPARE(prompter_->infos, QStringList{"Aeroports are absent in database"});
  }

  void languageFileAppliesToTheMainWindow() {
    // A language file in the Cyrillic Windows code page, lacking most keys.
    Write(ProgramDir() + "/rus.lng",
          "[LANGUAGE]\r\nRoutes=\xCC\xE0\xF0\xF8\xF0\xF3\xF2\xFB\r\nQuit=\xC2\xFB\xF5\xEE\xE4\r\n"
          "Name=\xC8\xEC\xFF\r\n");
    // A help file whose name follows the language file is written, so HelpFile can find it.
    Write(ProgramDir() + "/Help/help_rus.hlp", "help");
    WriteDefaultSettings(ProgramDir());
    WriteLanguageSetting(ProgramDir(), "rus.lng");
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QCOMPARE(w.findChild<QLabel*>("LRoutes")->text(), QString::fromUtf8("Маршруты"));
    QCOMPARE(w.Action("AQuit")->text(), QString::fromUtf8("Выход"));
    QCOMPARE(w.Action("AQuit")->toolTip(), QString::fromUtf8("Выход"));
    // A key missing from the language file keeps its English text.
    QCOMPARE(w.Action("AAbout")->text(), QString("About"));  // missing key: English
    QCOMPARE(w.RoutesGrid()
                 ->model()
                 ->headerData(w.RoutesGrid()->horizontalHeader()->logicalIndex(0), Qt::Horizontal)
                 .toString(),
             QString::fromUtf8("Имя"));
    QVERIFY(w.HelpFile().endsWith("help_rus.hlp"));

    // Back to English through the settings dialog.
    SetupDialog* setup = w.Setup();
    // Prepare loads the current language into the dialog. Checking the main language and
    // confirming then rebuilds the window texts and clears the stored language.
    setup->Prepare();
    QVERIFY(setup->AdditionalLanguageChoice()->isChecked());
    QCOMPARE(setup->LanguageFiles()->currentItem()->text(), QString("rus.lng"));
    setup->MainLanguageChoice()->setChecked(true);
    setup->Confirm();
    QCOMPARE(w.findChild<QLabel*>("LRoutes")->text(), QString("Routes"));
    QCOMPARE(ReadLanguageSetting(ProgramDir()), QString());
    // English looks for Help\help_eng.hlp, which is absent here, so no help file is named.
    QVERIFY(w.HelpFile().isEmpty());  // no Help\help_eng.hlp here
  }

  void settingsDialogShowsEnglishForAMissingFileAndWritesOnlyChanges() {
    WriteDefaultSettings(ProgramDir());
    Write(ProgramDir() + "/ukr.lng", "[LANGUAGE]\nSettings=Nalashtuvannia\n");
    // The named language file does not exist.
    state_.language = "gone.lng";
    SetupDialog setup(state_, *prompter_, {});
    setup.Prepare();
    // A language file that cannot be found is shown as the main language, and the list of files
    // stays hidden.
    QVERIFY(setup.MainLanguageChoice()->isChecked());
    QVERIFY(setup.LanguageFiles()->isHidden());
    QCOMPARE(setup.FolderField(0)->text(), state_.settings.naDataPathVk730);

    state_.language = "ukr.lng";
    // A marker value is stored first: any write of the language setting would replace it.
    WriteLanguageSetting(ProgramDir(), "marker.lng");
    int applied = 0;
    // The callback counts how many times the dialog applies a language.
    SetupDialog again(state_, *prompter_, [&] { ++applied; });
    again.Prepare();
    QVERIFY(again.AdditionalLanguageChoice()->isChecked());
    again.Confirm();  // the same file again: nothing applied, nothing written
    QCOMPARE(applied, 0);
    QCOMPARE(ReadLanguageSetting(ProgramDir()), QString("marker.lng"));
  }

  // Each chooser writes into state_.settings directly. A chosen folder is stored relative to the
  // simulator folder, with backslashes and a closing backslash.
  void folderChooserStoresFoldersBelowTheSimulatorFolder() {
    const QString fs = SimulatorFolder("FS9", 2549);
    QDir().mkpath(fs + "Gauges/Data");
    QDir().mkpath(dir_->filePath("Elsewhere"));
    state_.settings = ReadSettings(ProgramDir());
    state_.settings.fsPath = fs;
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kK58);
      QCOMPARE(chooser.windowTitle(), QString("Choose directory: K-58 Path"));
      chooser.SelectFolder(fs + "Gauges/Data");
      QVERIFY(chooser.ConfirmSelection());
      // fs + "Gauges/Data" is stored as "Gauges\Data\".
      QCOMPARE(state_.settings.k58Path, QString("Gauges\\Data\\"));
    }
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kVk730);
      QCOMPARE(chooser.windowTitle(), QString("Choose directory: NA QV VK-730B2"));
      const QString before = state_.settings.naDataPathVk730;
      // A folder outside the simulator folder is refused with one error, and the stored path stays
      // as it was.
      chooser.SelectFolder(dir_->filePath("Elsewhere"));
      QVERIFY(!chooser.ConfirmSelection());
      QCOMPARE(prompter_->errors.size(), 1);
      QCOMPARE(state_.settings.naDataPathVk730, before);
    }
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kSimulator);
      QCOMPARE(chooser.windowTitle(), QString("Choose FS9 directory"));
      chooser.reject();
      QVERIFY(state_.settings.fsPath.isEmpty());
    }
  }

  void aboutBoxShowsTheVersionAndNoPlaceholderAddresses() {
    // Made with new, because the box frees itself on close.
    AboutBox* about = new AboutBox(state_);
    QCOMPARE(about->windowTitle(), QString("About"));
    QCOMPARE(about->VersionText(), QString("Version: 5.1.0"));
    for (const QLabel* label : about->findChildren<QLabel*>()) {
      // No label may carry a placeholder domain or a link.
      QVERIFY2(!label->text().contains("example.org"), qPrintable(label->text()));
      QVERIFY2(!label->text().contains("href"), qPrintable(label->text()));
    }
    QPointer<AboutBox> watch(about);
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watch.isNull());  // frees itself when closed
  }

  void settingsThatCannotBeWrittenAreReported() {
    // A folder stands where the settings file belongs: every write of it fails.
    QVERIFY(QDir().mkpath(ProgramDir() + "/plotwise.ini/inside"));
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    // At start only the write of the settings is refused, with one error naming the file.
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of saving settings"),
             qPrintable(prompter_->errors[0]));
    QVERIFY(prompter_->errors[0].contains("plotwise.ini"));
    QCOMPARE(w.RouteCount(), 2);  // the program goes on
    prompter_->errors.clear();
    // Closing writes the settings again, and that failure is reported once more.
    w.close();
    QCOMPARE(prompter_->errors.size(), 1);
  }

  void secondCopySaysTheDatabaseIsInUse() {
    // Settings already name a usable folder, so neither copy prompts.
    SettingsWithSimulatorFolder();
    {
      MainWindow first(state_, *prompter_, nullptr);
      QVERIFY(first.Start());
      AppState otherState;
      otherState.programDir = ProgramDir();
      FakePrompter other;
      {
        // A second window over the same program folder cannot open the database while the first
        // holds it.
        MainWindow second(otherState, other, nullptr);
        QVERIFY(!second.Start());
        QCOMPARE(other.errors.size(), 1);
        QVERIFY2(other.errors[0].contains("another copy"), qPrintable(other.errors[0]));
        QVERIFY(!second.Database().IsOpen());
      }
      // The first copy still writes to its database.
      first.DeleteRoute();
      QCOMPARE(first.RouteCount(), 1);
      QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    }
    // Once the first copy has ended, the next one starts.
    MainWindow next(state_, *prompter_, nullptr);
    QVERIFY(next.Start());
    QCOMPARE(next.RouteCount(), 1);
  }

  void emptyRoutesKeepTheGridColumns() {
    {
      RouteDb db;
      QString error;
      QVERIFY(db.Open(ProgramDir() + "/plotwisedb.pwb", &error));
      QVERIFY(db.Exec("DELETE FROM Points", {}, &error));
      QVERIFY(db.Exec("DELETE FROM Routes", {}, &error));
    }
    SettingsWithSimulatorFolder();
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    QCOMPARE(w.RouteCount(), 0);
    QCOMPARE(GridTitles(w),
             (QStringList{"Name", "Dep. airport", "Dest. airport", "Distance", "Fork", "FL"}));
    // The widths still apply to an empty grid, in on-screen order.
    QCOMPARE(GridWidths(w), (QList<int>{250, 80, 80, 81, 58, 65}));
  }

  void rowNumbersFollowTheSortedRows() {
    SettingsWithSimulatorFolder();
    MainWindow w(state_, *prompter_, nullptr);
    QVERIFY(w.Start());
    // Column 0 comes twice, so both sort orders of the names are covered.
    for (int column : {0, 3, 0}) {
      w.SortByColumn(column);
      const QAbstractItemModel* model = w.RoutesGrid()->model();
      for (int row = 0; row < model->rowCount(); ++row) {
        // The row headers number the rows as they are shown, 1 to n, whatever the sort.
        QCOMPARE(model->headerData(row, Qt::Vertical).toString(), QString::number(row + 1));
      }
    }
  }

  void hugeStoredWindowSizeIsClampedToTheScreen() {
    SettingsWithSimulatorFolder();
    IniFile ini = IniFile::Load(SettingsFilePath(ProgramDir()));
    // Stored sizes far larger than any screen.
    ini.SetValue("MAINFORM", "Width", "32767");
    ini.SetValue("MAINFORM", "Height", "40000");
    QVERIFY(ini.Save(SettingsFilePath(ProgramDir())));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    {
      MainWindow w(state_, *prompter_, nullptr);
      QVERIFY(w.Start());
      w.show();
      // Once shown, the window fits the primary screen's available area.
      QVERIFY(w.width() <= screen.width());
      QVERIFY(w.height() <= screen.height());
      w.close();
    }
    MainFormGeometry geometry;
    // The sizes written back on close are clamped as well.
    ReadSettings(ProgramDir(), &geometry);
    QVERIFY(geometry.width <= screen.width());
    QVERIFY(geometry.height <= screen.height());
  }

  void settingsDialogFollowsTheLanguageAfterARestart() {
    // A language file, in a single-byte code page, that holds only the settings title.
    Write(ProgramDir() + "/rus.lng",
          "[LANGUAGE]\r\nSettings=\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\r\n");
    WriteDefaultSettings(ProgramDir());
    WriteLanguageSetting(ProgramDir(), "rus.lng");
    MainWindow w(state_, *prompter_, nullptr);
    // The settings dialog is built in the constructor, before Start, and it already shows the
    // stored language.
    QCOMPARE(w.Setup()->windowTitle(), QString::fromUtf8("Настройки"));
  }

  void splashStaysAboveTheWindowAndStepsAsideForBoxes() {
    const QString none = dir_->filePath("empty") + "/";
    QDir().mkpath(none);
    // Two answers are queued: a folder without a variation file, which is refused, and then a
    // usable one.
    prompter_->folders = {none, SimulatorFolder("Good", -1000)};
    auto* splash = new SplashForm;
    splash->show();
    prompter_->splash = splash;
    // The prompter is given the splash, so it records whether the splash was showing each time a
    // box came up.
    MainWindow w(state_, *prompter_, splash);
    w.show();
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.Start());
    // Two folder questions and one box between them: the splash never covered one.
    QCOMPARE(prompter_->splashVisibleAtBox, (QList<bool>{false, false, false}));
  }

  void unreadableRoutesCloseTheSplashBeforeTheirBox() {
    SettingsWithSimulatorFolder();
    {
      RouteDb db;
      QString error;
      QVERIFY2(db.Open(ProgramDir() + "/plotwisedb.pwb", &error), qPrintable(error));
      // Renaming the table makes the routes query fail when the window opens it.
      QVERIFY2(db.Exec("ALTER TABLE Routes RENAME TO Gone", {}, &error), qPrintable(error));
    }
    auto* splash = new SplashForm;
    QPointer<SplashForm> watch(splash);
    splash->show();
    prompter_->splash = splash;
    MainWindow w(state_, *prompter_, splash);
    w.show();
    // The failed query is reported, yet Start still succeeds.
    QVERIFY(w.Start());  // the program runs on
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors[0].startsWith("Error of query opening [Routes]"));
    QCOMPARE(prompter_->splashVisibleAtBox, QList<bool>{false});
    // Gone for good: nothing opened afterwards is hidden under it.
    QVERIFY(watch.isNull() || !watch->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watch.isNull());
  }

  // What stands in the program folder under "temp.pwb" (the name of an earlier version's
  // compacted copy: a folder, a link wherever it leads, the database itself behind the program's
  // link) stays as it is, and every start compacts the database without a word.
  void whatStandsUnderTheOldCopysNameStays() {
    SettingsWithSimulatorFolder();
    const QString elsewhere = dir_->filePath("elsewhere");
    QVERIFY(Write(elsewhere + "/file.pwb", "the user's file"));
    const QString name = ProgramDir() + "/temp.pwb";
    const QString database = ProgramDir() + "/plotwisedb.pwb";
    // Each call acts as a fresh program start, with a new prompter and a new state. The inode is
    // taken through canonicalFilePath, so a link is followed to the real file. A new inode there
    // shows that the compacted copy took the file's place.
    auto start = [&] {
      const QString inode = Inode(QFileInfo(database).canonicalFilePath());
      prompter_ = std::make_unique<FakePrompter>();
      state_ = AppState{};
      state_.programDir = ProgramDir();
      MainWindow w(state_, *prompter_, nullptr);
      QVERIFY(w.Start());
      QVERIFY2(prompter_->warnings.isEmpty(), qPrintable(prompter_->warnings.join('|')));
      QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
      QCOMPARE(w.RouteCount(), 2);
      QVERIFY(Inode(QFileInfo(database).canonicalFilePath()) != inode);  // compacted
    };
    // First case: a folder holding a file.
    QVERIFY(Write(name + "/inside.txt", "kept"));
    start();
    QCOMPARE(QDir(name).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"inside.txt"});
    QVERIFY(QDir(name).removeRecursively());

    // Second and third cases: a link to a missing file and a link to the user's own file. Each
    // link must keep its target.
    for (const QString& leadsTo : {elsewhere + "/missing.pwb", elsewhere + "/file.pwb"}) {
      QVERIFY(QFile::link(leadsTo, name));
      start();
      QCOMPARE(QFileInfo(name).symLinkTarget(), leadsTo);
      QVERIFY(QFile::remove(name));
    }
    // The file behind the link is never written.
    QCOMPARE(ReadFile(elsewhere + "/file.pwb"), QByteArray("the user's file"));

    // The database is "temp.pwb", behind the program's link.
    QVERIFY(QFile::rename(database, name));
    QVERIFY(QFile::link("temp.pwb", database));
    start();
    // A second start checks that the first left the link and its target usable.
    start();
    QVERIFY(QFileInfo(database).isSymLink());
    QCOMPARE(QFileInfo(database).symLinkTarget(), name);
    // The ".*" filter catches any hidden file left behind, such as a backup or a temporary copy;
    // only the two names may remain.
    QCOMPARE(QDir(ProgramDir()).entryList(QStringList{"*.pwb", ".*"}, QDir::Files | QDir::Hidden),
             QStringList({"plotwisedb.pwb", "temp.pwb"}));
  }

  // A compaction written in place (the database has a second name) that fails part-way and
  // cannot be undone (a failing disk) is said at start, with the backup that holds the database's
  // earlier content, and the program ends there rather than work on a database that may be
  // damaged; the backup holds it whole.
  void aCompactionThatCannotBeUndoneIsSaidAndEndsTheStart() {
    SettingsWithSimulatorFolder();
    const QString database = ProgramDir() + "/plotwisedb.pwb";
    const QString second = dir_->filePath("data/routes.pwb");
    QVERIFY(QDir().mkpath(dir_->filePath("data")));
    std::error_code linked;
    // The hard link gives the database a second name, so the compaction must write the file in
    // place.
    std::filesystem::create_hard_link(database.toStdString(), second.toStdString(), linked);
    QVERIFY2(!linked, linked.message().c_str());
    const QByteArray before = ReadFile(database);
    // Only the database is written in place: the settings the start writes are not.
    bool inPlace = false;
    // The hook returns the errno to inject at a step, or 0 to let the step run. Writes succeed
    // until the backup step, then every write fails, and the restore fails too.
    platform::SetWholeFileFaultHookForTesting([&inPlace](platform::WholeFileStep step) {
      if (step == platform::WholeFileStep::kBackUp) inPlace = true;
      if (inPlace && step == platform::WholeFileStep::kWrite) return EIO;
      return step == platform::WholeFileStep::kRestore ? EIO : 0;
    });
    auto* splash = new SplashForm;
    splash->show();
    prompter_->splash = splash;
    // Starts as true, so the check below can only pass if Start really returned false.
    bool started = true;
    {
      MainWindow w(state_, *prompter_, splash);
      w.show();
      started = w.Start();
    }
    platform::SetWholeFileFaultHookForTesting(nullptr);
    QVERIFY(!started);
    const QStringList backups =
        QDir(ProgramDir())
            .entryList(QStringList{".plotwisedb.pwb.*.bak"}, QDir::Files | QDir::Hidden);
    // Exactly one hidden backup named after the database is left.
    QCOMPARE(backups.size(), 1);
    const QString backup = QDir::toNativeSeparators(ProgramDir() + "/" + backups.front());
    // The single error names the write that failed, its reason and the backup that holds the
    // earlier content.
    QCOMPARE(prompter_->errors,
             QStringList{"Error of the connection to database file\r\nThe database was not "
                         "compacted and may be damaged: Cannot write " +
                         QDir::toNativeSeparators(database) + ": " +
                         QString::fromLocal8Bit(strerror(EIO)) +
                         ". Its earlier content is kept in " + backup +
                         ".\r\nPut that file back in the database's place before the program is "
                         "started again."});
    QCOMPARE(prompter_->splashVisibleAtBox, QList<bool>{false});
    // The backup holds the database's content from before the start.
    QCOMPARE(ReadFile(ProgramDir() + "/" + backups.front()), before);
  }

  // A database kept elsewhere behind a symbolic link (another disk, a synchronised folder) is
  // compacted at start where the link leads, and stays behind its link: nothing takes the link's
  // place, and the file it names holds the compacted database the program opened.
  void aLinkedDatabaseIsCompactedWhereTheLinkLeads() {
    SettingsWithSimulatorFolder();
    const QString database = ProgramDir() + "/plotwisedb.pwb";
    const QString synced = dir_->filePath("synced");
    QVERIFY(QDir().mkpath(synced));
    // The real database moves to another folder, and the program's name becomes a symbolic link to
    // it.
    const QString real = synced + "/plotwisedb.pwb";
    QVERIFY(QFile::rename(database, real));
    QVERIFY(QFile::link(real, database));
    {  // free pages for the compaction to drop
      // A separate connection under its own name fills a table and then drops it, which leaves
      // free pages in the file.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "grow");
      db.setDatabaseName(real);
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec("CREATE TABLE Scratch (x TEXT)"));
      for (int i = 0; i < 200; ++i) {
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO Scratch VALUES ('%1')").arg(QString(500, u'x'))));
      }
      QVERIFY(q.exec("DROP TABLE Scratch"));
      // The query is released before closing, so nothing still uses the connection when it is
      // closed and removed.
      q = QSqlQuery();
      db.close();
    }
    QSqlDatabase::removeDatabase("grow");
    const QString inode = Inode(real);
    const qint64 size = QFileInfo(real).size();
    {
      MainWindow w(state_, *prompter_, nullptr);
      QVERIFY(w.Start());
      QVERIFY2(prompter_->warnings.isEmpty(), qPrintable(prompter_->warnings.join('|')));
      QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
      QCOMPARE(w.RouteCount(), 2);
      // A freelist count of zero shows the free pages were dropped.
      QCOMPARE(Count(w, "PRAGMA freelist_count"), 0);
    }
    QVERIFY(QFileInfo(database).isSymLink());
    // The program's name is still the same link with the same target.
    QCOMPARE(QFileInfo(database).symLinkTarget(), real);
    QVERIFY(Inode(real) != inode);  // the compacted copy in the file's own place
    QVERIFY(QFileInfo(real).size() < size);
    // Nothing but the database is left beside it, hidden files included.
    QCOMPARE(QDir(synced).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"plotwisedb.pwb"});
    QVERIFY(!QFileInfo::exists(ProgramDir() + "/temp.pwb"));
  }

  void folderChooserListsHiddenFoldersAndTakesATypedPath() {
    const QString home = dir_->filePath("home");
    // The simulator folder lies below a hidden folder.
    const QString fs = home + "/.wine/drive_c/FS9";
    QVERIFY(QDir().mkpath(fs + "/Gauges/Data"));
    state_.settings = ReadSettings(ProgramDir());
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kSimulator);
      auto* model = chooser.findChild<QFileSystemModel*>();
      const QModelIndex homeIndex = model->index(home);
      QVERIFY(homeIndex.isValid());
      // The model lists folders in the background, so the check polls until the single row
      // arrives.
      model->fetchMore(homeIndex);
      VK_TRY_COMPARE(model->rowCount(homeIndex), 1);
      // The one entry listed under the home folder is the hidden folder.
      QCOMPARE(model->index(0, 0, homeIndex).data().toString(), QString(".wine"));

      auto* edit = chooser.findChild<QLineEdit*>("Edit1");
      edit->clear();
      // A typed path is accepted as the simulator folder and stored with a closing slash.
      QTest::keyClicks(edit, fs);
      QVERIFY(chooser.ConfirmSelection());
      QCOMPARE(state_.settings.fsPath, fs + "/");
      // A path typed from the home folder.
      edit->clear();
      // A lone "~" stands for the home folder.
      QTest::keyClicks(edit, "~");
      QVERIFY(chooser.ConfirmSelection());
      QCOMPARE(state_.settings.fsPath, QDir::homePath() + "/");
      // The simulator folder is put back, so the K-58 chooser below judges paths against it.
      state_.settings.fsPath = fs + "/";
    }
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kK58);
      auto* edit = chooser.findChild<QLineEdit*>("Edit1");
      // The home folder lies outside the simulator folder, and the other path does not exist; each
      // is refused with an error, and the stored path stays.
      for (const QString& refused : {home, fs + "/Missing"}) {
        edit->clear();
        QTest::keyClicks(edit, refused);
        QVERIFY2(!chooser.ConfirmSelection(), qPrintable(refused));
      }
      QCOMPARE(prompter_->errors.size(), 2);
      QCOMPARE(state_.settings.k58Path, QString("Gauges\\k58_cfg\\"));
      edit->clear();
      QTest::keyClicks(edit, fs + "/Gauges/Data");
      QVERIFY(chooser.ConfirmSelection());
      QCOMPARE(state_.settings.k58Path, QString("Gauges\\Data\\"));
    }
  }

  void folderChooserOpensAtTheNearestFolderThatExists() {
    const QString fs = SimulatorFolder("FS9", 2549);
    state_.settings = ReadSettings(ProgramDir());
    state_.settings.fsPath = fs;
    state_.settings.k58Path = "Gauges\\Missing\\";
    {
      FolderChooser chooser(state_, *prompter_, FolderTarget::kK58);
      // The stored K-58 folder is missing, so the chooser opens at the simulator folder, shown
      // without its closing slash.
      QCOMPARE(chooser.SelectedPath(), QDir::cleanPath(fs));
    }
    state_.settings.fsPath.clear();
    FolderChooser first(state_, *prompter_, FolderTarget::kSimulator);
    // With no simulator folder stored, the chooser opens at the home folder.
    QCOMPARE(first.SelectedPath(), QDir::homePath());
  }

  // The chosen folder stays in view while the tree fills in and sorts itself: checked once every
  // folder on its way has been listed and each listing's sort has run.
  void folderTreeStaysAtTheChosenFolder() {
    const QString fs = SimulatorFolder("FS9", 2549);
    // 200 sibling folders give the listing and sorting of Gauges real work, with the chosen d150
    // in the middle.
    for (int i = 0; i < 200; ++i)
      QVERIFY(QDir().mkpath(fs + QStringLiteral("Gauges/d%1").arg(i, 3, 10, QChar(u'0'))));
    state_.settings = ReadSettings(ProgramDir());
    state_.settings.fsPath = fs;
    state_.settings.k58Path = "Gauges\\d150\\";
    FolderChooser chooser(state_, *prompter_, FolderTarget::kK58);
    auto* tree = chooser.findChild<QTreeView*>("Shell1");
    auto* model = chooser.findChild<QFileSystemModel*>();
    // The tree lists each folder on the way to the chosen one, from the root down; connected
    // before the event loop runs, so no listing is missed.
    QStringList onTheWay;
    // Collects Gauges and every folder above it. cdUp fails at the root, so the root is collected
    // before the loop ends.
    for (QDir folder(fs + "Gauges");;) {
      onTheWay << folder.absolutePath();
      if (!folder.cdUp()) break;
    }
    QStringList listed;
    connect(model, &QFileSystemModel::directoryLoaded, this,
            [&](const QString& path) { listed << QDir(path).absolutePath(); });
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser, kEventWaitMs));
    // The check polls until every folder on the way has been listed.
    VK_TRY_VERIFY2(std::all_of(onTheWay.begin(), onTheWay.end(),
                               [&](const QString& folder) { return listed.contains(folder); }),
                   qPrintable(listed.join(u'|')));
    // The model sorts a listing on a timer it starts as the listing comes in.
    QVERIFY(DeliverPendingEvents());
    const QModelIndex current = tree->currentIndex();
    QCOMPARE(model->filePath(current), QDir::cleanPath(fs + "Gauges/d150"));
    // The current index is the chosen folder, and its row lies inside the visible part of the
    // tree.
    QVERIFY(tree->viewport()->rect().contains(tree->visualRect(current)));
  }

  void folderChooserIconsDoNotReadFileContents() {
    const QString fs = SimulatorFolder("FS9", 2549);
    // One file starts with image signature bytes and the other holds plain text. An icon provider
    // that looked at content would treat them differently.
    Write(fs + "picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + QByteArray(64, '\0'));
    Write(fs + "notes", "plain words\n");
    state_.settings = ReadSettings(ProgramDir());
    state_.settings.fsPath = fs;
    FolderChooser chooser(state_, *prompter_, FolderTarget::kSimulator);
    const QAbstractFileIconProvider* icons = chooser.findChild<QFileSystemModel*>()->iconProvider();
    QVERIFY(icons != nullptr);
    // The same kind of entry gets the same type and icon whatever the file holds.
    QCOMPARE(icons->type(QFileInfo(fs + "picture")), icons->type(QFileInfo(fs + "notes")));
    QCOMPARE(icons->icon(QFileInfo(fs + "picture")).cacheKey(),
             icons->icon(QFileInfo(fs + "notes")).cacheKey());
  }

  void closingStoresTheGeometry() {
    prompter_->folders.push_back(SimulatorFolder("FS9", 2549));
    {
      MainWindow w(state_, *prompter_, nullptr);
      QVERIFY(w.Start());
      w.show();
      // The window is resized after it is shown, so the stored size is the size at close.
      w.resize(900, 640);
      w.close();
    }
    MainFormGeometry geometry;
    ReadSettings(ProgramDir(), &geometry);
    QCOMPARE(geometry.width, 900);
    QCOMPARE(geometry.height, 640);
    // A window state of 0 records a window that was neither maximised nor minimised.
    QCOMPARE(geometry.windowState, 0);
  }
};

// Creates the application and runs every private slot, each between init and cleanup.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
