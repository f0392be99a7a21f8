// The route exchanges as the user reaches them, on the offscreen platform and a copy of the
// sample database: the main window's flight-plan import, the route editor's flight-plan and K-58
// exports and the export dialog. File dialogs are answered by a script.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "data/magvar.h"
#include "event_waits.h"
#include "export/k58ppm.h"
#include "export/nvudata.h"
#include "export/routecsv.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/exportdialog.h"
#include "main/inifile.h"
#include "main/mainwindow.h"
#include "main/paths.h"
#include "main/routeeditor.h"
#include "main/settings.h"
#include "progress_boxes.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::DeliverPendingEvents;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::ProgressBoxes;
using plotwise::testing::ReadFile;
using plotwise::testing::SampleProgramWindows;
using plotwise::testing::WriteFile;

namespace {

// Sample route 1, "Moscow - St Petersburg" (calculated, five points, UUEE to ULLI); route 2 is
// not calculated.
constexpr qint64 kRoute1 = 1;
constexpr qint64 kRoute2 = 2;

}  // namespace

// Each test starts a main window on the program that init sets up and cleanup tears down. Modal
// dialogs are driven by timers that poll QApplication::activeModalWidget: picker_ answers file
// dialogs from picks_, and each timer in looks_ acts on one export dialog. A modal exec blocks the
// test's call until one of these timers closes the dialog from the nested event loop.
class ExchangeWindowTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // The answers to the file dialogs, in turn: the file to pick (empty: Cancel); and what each
  // dialog proposed.
  std::deque<QString> picks_;
  // Holds only the file name (QFileInfo::fileName) of each answered dialog's first selected file,
  // in the order the dialogs showed; PickFiles clears it.
  QStringList proposed_;
  // Created in initTestCase with the test object as parent. It polls every 10 ms and stops itself
  // once the last pick is used.
  QTimer* picker_ = nullptr;

  // QVERIFY in this void helper only returns from the helper, so a failed start does not stop the
  // caller; callers that go on check what they get back.
  void Start(qint64 route) {
    // The window shares the test's state_ and the fake prompter, so the settings and boxes it
    // produces can be read back here.
    main_ = std::make_unique<MainWindow>(state_, *prompter_, nullptr);
    QVERIFY(main_->Start());
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    main_->show();
    // Exports go to a simulator folder of the test's own.
    state_.settings.fsPath = SimDir();
    QVERIFY(main_->SelectRoute(route));
  }
  // Returns null if the editor did not open, which is why every caller verifies the pointer before
  // using it.
  RouteEditor* OpenEditor(qint64 route) {
    Start(route);
    main_->EditRoute();
    return main_->Editor();
  }
  // Answers the next file dialogs from picks_.
  void PickFiles(std::initializer_list<QString> picks) {
    // Replaces any picks left unused by an earlier call.
    picks_.assign(picks);
    proposed_.clear();
    // The timer must run before the call that opens the dialog, because that call does not return
    // until the dialog is closed.
    picker_->start();
  }
  // Acts on the export dialog once it shows, looking from the event loop until it does.
  void WhenExportDialogShows(std::function<void(ExportDialog*)> act) {
    // The timer is owned by looks_ rather than by the lambda, so cleanup can see whether it is
    // still active. The raw pointer captured below stays valid until cleanup clears looks_.
    auto* look = looks_.emplace_back(std::make_unique<QTimer>()).get();
    look->setInterval(5);
    connect(look, &QTimer::timeout, this, [look, act] {
      auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
      // Polling continues while no dialog is modal yet, or while a different kind of modal window
      // is up.
      if (dialog == nullptr || !dialog->isVisible()) return;
      look->stop();
      act(dialog);
      // An act that leaves the dialog open, such as the screenshot's, is closed with Cancel here,
      // so the export call returns.
      if (dialog->isVisible()) dialog->reject();
    });
    look->start();
  }
  std::vector<std::unique_ptr<QTimer>> looks_;  // WhenExportDialogShows'

 private slots:
  void initTestCase() {
    picker_ = new QTimer(this);
    picker_->setInterval(10);
    connect(picker_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // The property marks a dialog as answered, so a dialog still modal on the next 10 ms tick
      // after accept is not answered a second time.
      if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool()) {
        return;
      }
      dialog->setProperty("answered", true);
      // This records the dialog's proposed name before selectFile replaces it.
      proposed_ << QFileInfo(dialog->selectedFiles().value(0)).fileName();
      // A queue with nothing left in it answers Cancel.
      const QString pick = picks_.empty() ? QString() : picks_.front();
      if (!picks_.empty()) picks_.pop_front();
      // Once stopped, the timer answers no further dialog until the next PickFiles.
      if (picks_.empty()) picker_->stop();
      if (pick.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(pick);
        // Through QDialog, as the dialog's own button does.
        static_cast<QDialog*>(dialog)->accept();
      }
    });
  }

  // If SetUpProgram fails, the test is already failed and the grid copy is skipped.
  void init() {
    SetUpProgram();
    if (QTest::currentTestFailed()) return;
    // The test's simulator folder with the sample's variation grid.
    QVERIFY(CopyMagVarGridToSim());
  }
  // The picker is stopped so that leftover picks cannot answer a dialog in the next test.
  void cleanup() {
    picker_->stop();
    // A look still active means its act never ran. This is measured before looks_ is cleared, and
    // verified only after TearDownProgram, so the program is torn down even when the check fails.
    const bool waiting = std::any_of(looks_.begin(), looks_.end(),
                                     [](const auto& look) { return look->isActive(); });
    looks_.clear();
    TearDownProgram();
    QVERIFY2(!waiting, "an export dialog the test waited for never showed");
  }

  // Imports a long-form plan, with three leading fields before each id, that names a new point
  // NEWPT of kind U. The test then calculates it with F9 and closes the editor with Esc, following
  // the keyboard focus at each step.
  void importOpensTheNewRouteInTheEditor() {
    const QString plans = dir_->filePath("plans");
    const QString plan = plans + "/UUEE to ULLI.pln";
    QVERIFY(WriteFile(plan,
                      "[flightplan]\r\n"
                      "cruising_altitude=33136\r\n"
                      "departure_id=UUEE, N55* 58.33', E37* 24.88', +000622.00\r\n"
                      "destination_id=ULLI, N59* 48.03', E30* 15.70', +000079.00\r\n"
                      "waypoint.0=, UUEE, , UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
                      "waypoint.1=, NEWPT, , NEWPT, U, N57* 00.00', E34* 00.00', +000000.00, \r\n"
                      "waypoint.2=, ULLI, , ULLI, A, N59* 48.03', E30* 15.70', +000079.00, \r\n"));
    Start(kRoute1);
    // The window must be active for the focus checks below to see the editor's grid.
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    const int routes = main_->RouteCount();
    PickFiles({plan});
    // The file dialog opens inside this call and is answered by picker_ with the plan's path.
    main_->ImportPlan();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(main_->RouteCount(), routes + 1);
    RouteEditor* editor = main_->Editor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->NameEdit()->text(), QString("UUEE to ULLI"));
    // The three points come from waypoint.0 to waypoint.2.
    QCOMPARE(editor->PointCount(), 3);
    // The keys reach the editor at once, as after View/Edit: F9 in the focused grid calculates.
    // Its progress box shows, as on a machine too slow to calculate within half a second.
    VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor->Grid()));
    ProgressBoxes boxes;
    // Each progress box is shown at once, so exactly one box is expected for the single F9
    // calculation.
    boxes.ShowEachAtOnce(kEventWaitMs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    VK_TRY_VERIFY(editor->RouteCalculated());
    QCOMPARE(boxes.shown, 1);
    // NEWPT was written with kind U and is stored as Intersection.
    QCOMPARE(Value(QString("SELECT Type FROM Punkts WHERE ID = 'NEWPT'")).toString(),
             QString("Intersection"));
    // The grid has the keys back once the box has closed; Esc closes the editor and the keys go
    // back to the routes list.
    VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor->Grid()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(main_->RoutesGrid()));
    // The folder of the plan is remembered, in the settings file too.
    const QString folder = WithTrailingSeparator(QDir::toNativeSeparators(plans));
    QCOMPARE(state_.settings.plnPath, folder);
    QCOMPARE(ReadSettings(ProgramDir()).plnPath, folder);
  }

  // The plan's waypoint.1 has "high" where an altitude belongs. The import reports the file and
  // the waypoint, opens no editor, and still lists a new route named after the file, with no
  // points added.
  void failedImportShowsWhyAndListsTheEmptyRoute() {
    const QString plan = dir_->filePath("bad.pln");
    QVERIFY(WriteFile(plan,
                      "[flightplan]\r\n"
                      "waypoint.0=UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
                      "waypoint.1=NEWPT, I, N57* 00.00', E34* 00.00', high, \r\n"));
    Start(kRoute1);
    const int routes = main_->RouteCount();
    // This counts all route points in the database before the import, so the check below shows the
    // failed import added none.
    const int points = Value("SELECT count(*) FROM Points").toInt();
    PickFiles({plan});
    main_->ImportPlan();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of reading the file bad.pln\r\nwaypoint.1"),
             qPrintable(prompter_->errors[0]));
    QVERIFY(main_->Editor() == nullptr);
    QCOMPARE(main_->RouteCount(), routes + 1);
    QCOMPARE(main_->CurrentRouteName(), QString("bad"));
    QCOMPARE(Value("SELECT count(*) FROM Points").toInt(), points);
  }

  void importCancelledDoesNothing() {
    Start(kRoute1);
    const int routes = main_->RouteCount();
    // A single empty pick cancels the dialog. proposed_ then proves that the dialog did show.
    PickFiles({QString()});
    main_->ImportPlan();
    QCOMPARE(main_->RouteCount(), routes);
    QCOMPARE(proposed_.size(), 1);
    QVERIFY(prompter_->errors.isEmpty());
  }

  void exportPlnProposesItsNameAndAsksBeforeReplacing() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    // This sets the remembered plan folder to the temporary folder, so the check after the export
    // shows that exporting leaves it unchanged.
    state_.settings.plnPath = QDir::toNativeSeparators(dir_->path()) + QDir::separator();
    const QString kept = state_.settings.plnPath;
    const QString first = dir_->filePath("first");
    PickFiles({first});
    // The pick "first" has no extension, and the file is written as first.PLN.
    editor->ExportPln();
    // The proposed name is built from the route's departure and destination.
    QCOMPARE(proposed_, QStringList({"UUEE to ULLI (by Plotwise).PLN"}));
    QCOMPARE(prompter_->infos, QStringList({"Export is made successfully"}));
    const QByteArray written = ReadFile(first + ".PLN");
    QVERIFY(written.startsWith("[flightplan]\r\ntitle=UUEE to ULLI\r\n"));
    // The five points of route 1 are numbered waypoint.0 to waypoint.4, so ULLI is waypoint.4.
    QVERIFY(written.contains("waypoint.4=ULLI, A, "));
    QCOMPARE(state_.settings.plnPath, kept);

    // An existing file: No asks for another name, Yes replaces it.
    const QString other = dir_->filePath("other.pln");
    QVERIFY(WriteFile(first + ".PLN", "old"));
    // The prompter answers No, so the second pick, other.pln, answers the dialog that asks for
    // another name.
    prompter_->answer = false;
    PickFiles({first + ".PLN", other});
    editor->ExportPln();
    // Only one replace question was asked, for the existing file; other.pln did not exist.
    QCOMPARE(prompter_->questions,
             QStringList({"File exists: " + QDir::toNativeSeparators(first + ".PLN") +
                          "\r\nReplace the file?"}));
    QCOMPARE(ReadFile(first + ".PLN"), QByteArray("old"));
    QVERIFY(ReadFile(other).startsWith("[flightplan]"));
    prompter_->answer = true;
    PickFiles({first + ".PLN"});
    editor->ExportPln();
    // Answering Yes replaces "old" with the same text the first export wrote.
    QCOMPARE(ReadFile(first + ".PLN"), written);
  }

  // Each export is refused before any file dialog shows, so proposed_ stays empty. The single
  // Cancel pick stands ready in case a dialog shows, so the test cannot hang.
  void exportsNeedACalculatedRoute() {
    RouteEditor* editor = OpenEditor(kRoute2);
    QVERIFY(editor != nullptr);
    PickFiles({QString()});
    editor->ExportPln();
    editor->ExportK58();
    editor->ExportNa();
    QCOMPARE(proposed_.size(), 0);
    QCOMPARE(prompter_->errors.size(), 3);
    for (const QString& error : prompter_->errors) QCOMPARE(error, QString("Route no calculate "));
  }

  void exportDialogWritesTheChosenCell() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    // The cell folder must exist for the NA export to succeed; exportNaReportsAMissingFolder
    // covers its absence.
    const QString cells = NvuDataFolder(state_.settings);
    QVERIFY(QDir().mkpath(cells));
    WhenExportDialogShows([](ExportDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Export to NA"));
      QCOMPARE(d->AircraftGroup()->button(0)->text(), QString("QV VK-730B2"));
      QCOMPARE(d->AircraftGroup()->button(1)->text(),
               QString("QV RM-48M (Temporarily inaccessible)"));
      QCOMPARE(d->AircraftGroup()->button(2)->text(), QString("PZ-33RV"));
      QVERIFY(d->AircraftGroup()->button(0)->isChecked());
      QCOMPARE(d->CellBox()->title(), QString("Choose number of cell"));
      // The cells are buttons named B01 to B20, and B01 starts checked.
      QCOMPARE(d->CellGroup()->buttons().size(), 20);
      QVERIFY(d->CellGroup()->exclusive());
      QVERIFY(d->findChild<QAbstractButton*>("B01")->isChecked());
      QCOMPARE(d->findChild<QAbstractButton*>("B20")->text(), QString("20"));
      QCOMPARE(d->Cell(), 1);
      d->findChild<QAbstractButton*>("B07")->click();
      QCOMPARE(d->Cell(), 7);
      QVERIFY(!d->findChild<QAbstractButton*>("B01")->isChecked());
      // Choosing the third aircraft hides the cell box, and choosing the first shows it again.
      d->AircraftGroup()->button(2)->click();
      QVERIFY(!d->CellBox()->isVisible());
      d->AircraftGroup()->button(0)->click();
      QVERIFY(d->CellBox()->isVisible());
      d->Action("AOK")->trigger();
      QVERIFY(!d->isVisible());
    });
    editor->ExportNa();
    QCOMPARE(prompter_->infos, QStringList({"Export is made successfully"}));
    // Only the chosen cell's file, nvu_dat_7.dat, is written, with kNvuFileBytes bytes.
    QCOMPARE(ReadFile(QDir(cells).filePath("nvu_dat_7.dat")).size(), kNvuFileBytes);
    QVERIFY(!QFileInfo::exists(QDir(cells).filePath("nvu_dat_1.dat")));

    // The dialog stays with the editor: its cell is still 7.
    WhenExportDialogShows([](ExportDialog* d) { QCOMPARE(d->Cell(), 7); });
    editor->ExportNa();
  }

  void exportDialogOtherAircraft() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    WhenExportDialogShows([this](ExportDialog* d) {
      // The RM-48 choice is refused with an information box and leaves the dialog open. The PZ-33
      // choice then exports and closes it.
      d->SetAircraft(ExportDialog::kRm48);
      d->Confirm();
      QCOMPARE(prompter_->infos, QStringList({"Temporarily inaccessible"}));
      QVERIFY(d->isVisible());
      d->SetAircraft(ExportDialog::kPz33);
      d->Confirm();
      QVERIFY(!d->isVisible());
    });
    editor->ExportNa();
    // There are two boxes: the refusal, then the success.
    QCOMPARE(prompter_->infos.size(), 2);
    QCOMPARE(prompter_->infos[1], QString("Export is made successfully"));
    const QByteArray csv =
        ReadFile(QDir(RoutePlannerFolder(state_.settings)).filePath("UUEE-ULLI.dat"));
    // The PZ-33 file holds four CRLF-ended lines, one of which ends with the quoted name
    // "UUEE-TVR".
    QCOMPARE(csv.count("\r\n"), 4);
    QVERIFY2(csv.contains(",\"UUEE-TVR\"\r\n"), csv.constData());
  }

  void exportNaReportsAMissingFolder() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    // No cell folder is made here, so confirming reports the missing folder, whose path contains
    // Vk730.
    WhenExportDialogShows([](ExportDialog* d) { d->Confirm(); });
    editor->ExportNa();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(prompter_->errors[0].startsWith("The folder does not exist:\n"));
    QVERIFY(prompter_->errors[0].contains("Vk730"));

    // In the language's words, from [PHRASES] as the folder chooser's.
    QVERIFY(
        WriteFile(ProgramDir() + "/marker.lng", "[PHRASES]\r\nFolderNotFound=Kein Ordner:\r\n"));
    // Setting the language in state_ affects the export that follows.
    state_.language = "marker.lng";
    WhenExportDialogShows([](ExportDialog* d) { d->Confirm(); });
    editor->ExportNa();
    QCOMPARE(prompter_->errors.size(), 2);
    QVERIFY2(prompter_->errors[1].startsWith("Kein Ordner:\n"), qPrintable(prompter_->errors[1]));
  }

  void exportK58WritesTheWaypoints() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    // The K-58 folder does not exist yet, so this first export only reports it.
    editor->ExportK58();
    QCOMPARE(prompter_->errors, QStringList({"Directory not found [" + K58Folder(state_.settings) +
                                             "] !\r\nExport impossible"}));
    const QString file = QDir(K58Folder(state_.settings)).filePath(kK58FileName);
    QVERIFY(WriteFile(file, "[k58]\r\n[ppm]\r\nppm_01=0*00.00,000*00.00\r\n"));
    editor->ExportK58();
    QCOMPARE(prompter_->infos, QStringList({"Export is made successfully"}));
    // Splitting on '\n' leaves an empty last element after the final line break.
    const QList<QByteArray> lines = ReadFile(file).split('\n');
    QCOMPARE(lines.size(), 2 + 4 + 1);  // the head, four points after UUEE, the empty end
    QVERIFY(lines[2].startsWith("ppm_01="));
    QVERIFY(lines[5].startsWith("ppm_04="));
    // The file as it stood before the export is kept beside it with a .org extension.
    QCOMPARE(ReadFile(file + ".org"), QByteArray("[k58]\r\n[ppm]\r\nppm_01=0*00.00,000*00.00\r\n"));
  }

  // With PLOTWISE_EXPORT_SCREENSHOT set (a folder; run under a real display), saves the export
  // dialog over the route editor, for the first aircraft and for the third.
  void screenshot() {
    const QByteArray target = qgetenv("PLOTWISE_EXPORT_SCREENSHOT");
    // The test is skipped unless the variable is set.
    if (target.isEmpty()) QSKIP("PLOTWISE_EXPORT_SCREENSHOT not set");
    const QDir folder(QString::fromLocal8Bit(target));
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    main_->resize(900, 620);
    WhenExportDialogShows([&folder, this](ExportDialog* d) {
      d->findChild<QAbstractButton*>("B07")->click();
      // Events are delivered so the click on B07 is painted before the grab.
      QVERIFY(DeliverPendingEvents());
      QVERIFY(d->grab().save(folder.filePath("export-dialog.png")));
      QVERIFY(main_->grab().save(folder.filePath("editor.png")));
      d->SetAircraft(ExportDialog::kPz33);
      QVERIFY(DeliverPendingEvents());
      QVERIFY(d->grab().save(folder.filePath("export-dialog-csv.png")));
    });
    editor->ExportNa();
  }
};

QTEST_MAIN(ExchangeWindowTest)
#include "exchange_window_test.moc"
