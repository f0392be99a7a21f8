// The airport form and the runway editor on the offscreen platform, on a copy of the sample
// database, opened from the points list as the user opens them.
#include "main/airportform.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "data/routedb.h"
#include "fake_prompter.h"
#include "fit_checks.h"
#include "main/appstate.h"
#include "main/beaconchoicedialog.h"
#include "main/fitsizes.h"
#include "main/mainwindow.h"
#include "main/pointslist.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "sample_program.h"

using namespace plotwise;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;
using plotwise::testing::SampleProgramWindows;

namespace {
// Sample airports: UUEE (code 1, two runways with thresholds, beacon SHR), UWKD (code 4, one
// runway without threshold, beacon KZN).
constexpr qint64 kUuee = 1, kUwkd = 4;
// Code of SHR in the RSBN table; choosing a beacon for UUEE is expected to store exactly this code
// in the airport's RSBN column.
constexpr qint64 kShr = 1;
}  // namespace

// Each slot runs on a fresh program: init and cleanup run around every slot, so the database edits
// one test makes never reach another.
class AirportFormTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private slots:
  void init() { SetUpProgram(); }
  void cleanup() { TearDownProgram(); }

  // The points list is opened through the main window's own APoints action, so the test follows
  // the user's path rather than building the list directly.
  void pointsListOpensTheAirportForm() {
    QVERIFY(StartMain());
    main_->findChild<QAction*>("APoints", Qt::FindDirectChildrenOnly)->trigger();
    auto* list = qobject_cast<PointsList*>(main_->Children()->currentSubWindow()->widget());
    QVERIFY(list != nullptr);
    // Requery with UUEE's code makes it the current row, the one the AAP action must act on.
    list->Requery(kUuee);
    qint64 shown = 0;
    // Replacing the showAirport hook records the code asked for instead of opening a form, so only
    // the list's choice of airport is checked.
    list->showAirport = [&shown](qint64 code) { shown = code; };
    list->Action("AAP")->trigger();
    QCOMPARE(shown, kUuee);
  }

  // Feet and metres are linked both ways with 0.3048 m per foot: 1000 ft gives 304.8 m, and 304.8
  // m gives back 1000 ft.
  void elevationInFeetAndMetresKeptInStep() {
    QVERIFY(StartMain());
    AirportForm form(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(form.Open());
    QCOMPARE(Get<QLineEdit>(&form, "PID")->text(), QString("UUEE"));
    QCOMPARE(Get<QLineEdit>(&form, "RSBNName")->text(), QString("SHR Sheremetyevo"));
    auto* feet = Get<QSpinBox>(&form, "PHFt");
    auto* metres = Get<QDoubleSpinBox>(&form, "PHMt");
    feet->setValue(1000);
    QCOMPARE(metres->value(), 304.8);
    // Feet are reset to 0 first, so that only the metres edit can bring them back to 1000; without
    // this the next check would pass unchanged.
    feet->setValue(0);
    metres->setValue(304.8);
    QCOMPARE(feet->value(), 1000);
    // Accepting stores the elevation in the H column as the feet value, 1000, not as metres.
    form.accept();
    QCOMPARE(Value("SELECT H FROM Punkts WHERE Code = 1").toInt(), 1000);
  }

  // The form opens wide enough for its runway grid, every column whole; its caption and a short
  // message box's caption have room in the title bar.
  void formAndBoxesAreWideEnoughForWhatTheyShow() {
    QVERIFY(StartMain());
    AirportForm form(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(form.Open());
    // The form must be shown so that the grid and the title bar get their real geometry before
    // widths are compared.
    form.show();
    auto* grid = form.findChild<SearchGrid*>();
    QVERIFY(grid != nullptr && grid->isVisible());
    QCOMPARE(plotwise::testing::CutColumns(grid), QStringList());
    QVERIFY2(grid->width() >= GridWidth(grid),
             qPrintable(QString("%1 < %2").arg(grid->width()).arg(GridWidth(grid))));
    // The header length is the sum of all column widths, so a viewport at least that wide shows
    // every column without a horizontal scroll.
    QVERIFY(grid->viewport()->width() >= grid->horizontalHeader()->length());
    QVERIFY(form.width() >= TitleWidth(&form, form.windowTitle()));
    // Sixty wide letters make a caption far longer than the default one, checking that the form
    // grows with its title rather than only fitting the caption it opens with.
    form.setWindowTitle(QString(60, QChar('W')));
    QVERIFY(form.width() >= TitleWidth(&form, form.windowTitle()));
  }

  void shortMessageBoxesShowTheirCaptionWhole() {
    QVERIFY(StartMain());
    // One very short text and one longer text: the box must be at least as wide as its caption
    // even when the message itself is narrower.
    for (const char* text : {"OK", "Export is made successfully"}) {
      std::unique_ptr<QMessageBox> box =
          MakeMessageBox(main_.get(), QMessageBox::Information, text, QMessageBox::Ok);
      box->show();
      QCOMPARE(box->windowTitle(), QString(kProgramTitle));
      QVERIFY2(box->width() >= TitleWidth(box.get(), box->windowTitle()), text);
    }
  }

  // UWKD starts with one runway. The runEditor hook stands in for showing the editor, naming the
  // new runways r1, r2 and so on and saving each one.
  void addingStopsAtTenRunways() {
    QVERIFY(StartMain());
    AirportForm form(Db(), state_, *prompter_, kUwkd, main_.get());
    QVERIFY(form.Open());
    int added = 0;
    form.runEditor = [&added](RunwayEditor& editor) {
      QCOMPARE(editor.windowTitle(), QString("Add runway"));
      Get<QLineEdit>(&editor, "PRunway")->setText(QStringLiteral("r%1").arg(++added));
      QVERIFY(editor.Save());
    };
    while (form.Action("AAdd")->isEnabled() && added < 20) form.AddRunway();
    QCOMPARE(added, 9);  // UWKD had one
    QCOMPARE(form.Grid()->model()->rowCount(), 10);
    QVERIFY(!form.Action("AAdd")->isEnabled());
  }

  void choosingAndRemovingTheBeaconRecomputesTheOffsets() {
    QVERIFY(StartMain());
    QSqlQuery q(Db().Connection());
    // The setup clears UUEE's beacon and every runway offset, then adds runway X with FT 0 and
    // offsets set, so the test can tell which runways the choice computes and which it clears.
    QVERIFY(q.exec("UPDATE Punkts SET RSBN = NULL WHERE Code = 1"));
    QVERIFY(q.exec("UPDATE Runways SET IZPU_P = NULL, Sm_P = NULL, Zm_P = NULL"));
    QVERIFY(
        q.exec("INSERT INTO Runways (AP, Runway, FT, IZPU_P, Sm_P, Zm_P) "
               "VALUES (1, 'X', 0, 1, 2, 3)"));
    AirportForm form(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(form.Open());
    // With no beacon linked to UUEE there is nothing to remove, so removal is disabled.
    QVERIFY(!form.Action("ARSBNDel")->isEnabled());
    form.runChoice = [](BeaconChoiceDialog& choice) {
      QVERIFY(choice.Open());
      QVERIFY(choice.Grid()->model()->rowCount() > 0);
      // The nearest candidate first: SHR, half a kilometre away.
      choice.Grid()->SelectRow(0);
      choice.Confirm();
    };
    form.ChooseBeacon();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Value("SELECT RSBN FROM Punkts WHERE Code = 1").toLongLong(), kShr);
    // Only UUEE's two runways with FT 1 get offsets; X, with FT 0, loses the offsets it was given.
    QCOMPARE(
        Value("SELECT COUNT(*) FROM Runways WHERE AP = 1 AND FT = 1 AND Sm_P IS NOT NULL").toInt(),
        2);
    QVERIFY(Value("SELECT Sm_P FROM Runways WHERE Runway = 'X'").isNull());
    QCOMPARE(Get<QLineEdit>(&form, "RSBNName")->text(), QString("SHR Sheremetyevo"));
    QVERIFY(form.Action("ARSBNDel")->isEnabled());
    // Removal asks exactly one question and then clears the offsets of all three of UUEE's
    // runways, X included.
    form.RemoveBeacon();
    QCOMPARE(prompter_->questions, QStringList{"Remove RSBN?"});
    QCOMPARE(Value("SELECT COUNT(*) FROM Runways WHERE AP = 1 AND Sm_P IS NULL").toInt(), 3);
    QCOMPARE(Get<QLineEdit>(&form, "RSBNName")->text(), QString());
  }

  void runwayEditorStaysOpenAfterAFailedStore() {
    QVERIFY(StartMain());
    QSqlQuery q(Db().Connection());
    // The trigger aborts every update of Runways, so any store of an edited runway fails at the
    // database.
    QVERIFY(
        q.exec("CREATE TRIGGER ForcedFailure BEFORE UPDATE ON Runways BEGIN "
               "SELECT RAISE(ABORT, 'forced failure'); END"));
    AirportForm form(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(form.Open());
    form.runEditor = [](RunwayEditor& editor) {
      QCOMPARE(editor.windowTitle(), QString("Edit runway"));
      // The current runway of UUEE is one with a threshold, so the editor opens in edit mode with
      // CFT checked.
      QVERIFY(Get<QCheckBox>(&editor, "CFT")->isChecked());
      Get<QLineEdit>(&editor, "PRunway")->setText("07");
      // A failed store makes Save return false and leave SavedCode at 0, and the editor stays open
      // with the user's text.
      QVERIFY(!editor.Save());
      QCOMPARE(editor.SavedCode(), qint64(0));
    };
    form.EditRunway();
    QCOMPARE(prompter_->errors.size(), 1);
    // The failure reaches the user through the prompter as a single error naming the QAP record,
    // and the rename to 07 is not written.
    QVERIFY(prompter_->errors[0].startsWith("Error of saving record [QAP]"));
    QCOMPARE(Value("SELECT COUNT(*) FROM Runways WHERE Runway = '07'").toInt(), 0);
  }
};

// QTEST_MAIN creates the application and runs every private slot in turn; the moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AirportFormTest)
#include "airportform_test.moc"
