// The points list and the point editor on the offscreen platform, on a copy of the sample
// database: the main window opens the list as it does for the user.
#include "main/pointslist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "data/routedb.h"
#include "event_waits.h"
#include "fake_prompter.h"
#include "fit_checks.h"
#include "main/appstate.h"
#include "main/mainwindow.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::DeliverPendingEvents;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;
using plotwise::testing::SampleProgramWindows;

namespace {
// Sample points: UUEE (airport, code 1), TVR (intersection, code 5) on route 1 only.
constexpr qint64 kUuee = 1, kTvr = 5;
}  // namespace

// Each test slot gets a fresh copy of the sample program, because Qt Test runs init before every
// slot and cleanup after it; main_, prompter_, Db, Value and Get come from SampleProgramWindows.
class PointsListTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // Opens the list through OpenChild with the name "APoints"; every test checks the result against
  // nullptr before using it.
  PointsList* OpenList() { return OpenChild<PointsList>("APoints"); }
  static QStringList Column(const PointsList* list, int column) {
    return SampleProgramWindows::Column(list->Grid(), column);
  }
  // Gives -1 when no row shows that ID, since QStringList::indexOf does; the delete test relies on
  // this to see a row gone.
  static int RowOf(const PointsList* list, const QString& id) {
    return Column(list, kPunktId).indexOf(id);
  }

 private slots:
  void init() { SetUpProgram(); }
  void cleanup() { TearDownProgram(); }

  void opensSortedByIdWithTypeColoursAndHandMark() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    QCOMPARE(list->objectName(), QString("F_Punkts"));
    QVERIFY(main_->Children()->currentSubWindow()->isMaximized());
    QSqlQuery q(Db().Connection());
    // TVR's hand variation is set in the database behind the list's back, then Requery(kTvr)
    // reloads the grid so the new values can be read from its model.
    QVERIFY(q.exec("UPDATE Punkts SET FHMS = 1, MS = 3.2 WHERE Code = 5"));
    list->Requery(kTvr);
    QStringList ids = Column(list, kPunktId);
    QStringList sorted = ids;
    // The expected order is a case-insensitive comparison of the IDs, so "abc" and "ABD" sort as
    // a, then b.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(ids, sorted);
    const int tvr = RowOf(list, "TVR");
    const QAbstractItemModel* model = list->Grid()->model();
    // FHMS = 1 shows as "*" in the hand-mark column, while UUEE, left untouched, shows an empty
    // text there.
    QCOMPARE(model->index(tvr, kPunktFhms).data().toString(), QString("*"));
    QCOMPARE(model->index(tvr, kPunktMs).data().toString(), QString("3.2"));
    QCOMPARE(model->index(tvr, kPunktType).data(Qt::ForegroundRole).value<QColor>(), kGreen);
    QCOMPARE(model->index(RowOf(list, "UUEE"), kPunktFhms).data().toString(), QString());
    QCOMPARE(model->index(RowOf(list, "UUEE"), kPunktType).data(Qt::ForegroundRole).value<QColor>(),
             kFuchsia);
    // Only an airport row offers its airport.
    list->Grid()->SelectRow(tvr);
    QVERIFY(!list->Action("AAP")->isEnabled());
    list->Grid()->SelectRow(RowOf(list, "UUEE"));
    QVERIFY(list->Action("AAP")->isEnabled());
    // A title click on Name sorts by name, a second one the other way; Latitude does nothing.
    QHeaderView* header = list->Grid()->horizontalHeader();
    // Emitting sectionClicked stands for a user's click on the title without any mouse events.
    emit header->sectionClicked(kPunktName);
    QStringList names = Column(list, kPunktName);
    QVERIFY(names.first().compare(names.last(), Qt::CaseInsensitive) <= 0);
    // UUEE, selected just before, stays the current point after the rows are sorted again.
    QCOMPARE(list->CurrentCode(), kUuee);
    emit header->sectionClicked(kPunktName);
    names = Column(list, kPunktName);
    QVERIFY(names.first().compare(names.last(), Qt::CaseInsensitive) >= 0);
    emit header->sectionClicked(kPunktLat);
    // A click on Latitude leaves the sort indicator on Name, so that column offers no sorting.
    QCOMPARE(header->sortIndicatorSection(), int(kPunktName));
  }

  // Names show whole, and the names column takes the grid's spare width instead of leaving it
  // empty; so do the other columns' titles and texts.
  void namesShowWholeAndTakeTheSpareWidth() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    QTableView* grid = list->Grid();
    // Once the grid's layout and its columns' delayed fitting have run.
    QVERIFY(DeliverPendingEvents());
    // An empty list from CutColumns means no column shows its text cut short.
    QCOMPARE(plotwise::testing::CutColumns(grid), QStringList());
    const QHeaderView* header = grid->horizontalHeader();
    // A header at least as long as the viewport leaves no empty strip to the right of the last
    // column.
    QVERIFY(header->length() >= grid->viewport()->width());
    QVERIFY(header->sectionSize(kPunktName) > plotwise::testing::ContentWidth(grid, kPunktName));
  }

  void editorAddsAPointWithHandVariation() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    // runEditor takes the place of running the editor for the user: the lambda fills the form and
    // saves, and Add then continues with what was saved.
    list->runEditor = [](PointEditor& editor) {
      QCOMPARE(editor.windowTitle(), QString("Add point"));
      Get<QComboBox>(&editor, "PType")->setCurrentText("NDB");
      Get<QLineEdit>(&editor, "PID")->setText("NEW");
      Get<QLineEdit>(&editor, "PName")->setText("New beacon");
      Get<QLineEdit>(&editor, "PLAT")->setText("5512.34");
      Get<QLineEdit>(&editor, "PLON")->setText("03701.50");
      QComboBox* ew = Get<QComboBox>(&editor, "PEW");
      // Digit keys pick the hemisphere in these combo boxes: 4 gives W in PEW and 2 gives S in
      // PNS, as the checks below show.
      QTest::keyClick(ew, Qt::Key_4);
      QCOMPARE(ew->currentText(), QString("W"));
      QComboBox* ns = Get<QComboBox>(&editor, "PNS");
      QTest::keyClick(ns, Qt::Key_2);
      QCOMPARE(ns->currentText(), QString("S"));
      QDoubleSpinBox* variation = Get<QDoubleSpinBox>(&editor, "PHMS");
      // The variation box stays hidden until CHMS is checked, and checking it shows the box.
      QVERIFY(variation->isHidden());
      Get<QCheckBox>(&editor, "CHMS")->setChecked(true);
      QVERIFY(!variation->isHidden());
      variation->setValue(-7.3);
      QVERIFY(editor.Save());
    };
    list->Add();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Column(list, kPunktId).at(list->Grid()->CurrentRow()), QString("NEW"));
    // The typed "5512.34" and "03701.50" are stored with the hemisphere letter and a star, as
    // "S55*12.34" and "W037*01.50", next to MS -7.3, FHMS 1 and the type.
    QCOMPARE(Value("SELECT LAT || ' ' || LON || ' ' || MS || ' ' || FHMS || ' ' || Type "
                   "FROM Punkts WHERE ID = 'NEW'")
                 .toString(),
             QString("S55*12.34 W037*01.50 -7.3 1 NDB"));
  }

  void editorRefusesZeroCoordinatesAndStaysOpen() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    list->runEditor = [](PointEditor& editor) {
      Get<QLineEdit>(&editor, "PID")->setText("ZERO");
      Get<QLineEdit>(&editor, "PLAT")->setText("000000");
      Get<QLineEdit>(&editor, "PLON")->setText("0000000");
      // Zero coordinates make Save fail with no code saved, so nothing is inserted; the one error
      // reaches the fake prompter.
      QVERIFY(!editor.Save());
      QCOMPARE(editor.SavedCode(), qint64(0));
    };
    list->Add();
    QCOMPARE(prompter_->errors, QStringList{"Error of entering coordinates"});
    QCOMPARE(Value("SELECT COUNT(*) FROM Punkts WHERE ID = 'ZERO'").toInt(), 0);
  }

  void editingTheLatitudeClearsTheRoutesFCalcOnClose() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    // Route 1 contains TVR and starts with FCalc 1; the latitude edit must bring it to 0.
    QCOMPARE(Value("SELECT FCalc FROM Routes WHERE Code = 1").toInt(), 1);
    list->Grid()->SelectRow(RowOf(list, "TVR"));
    list->runEditor = [](PointEditor& editor) {
      QCOMPARE(editor.windowTitle(), QString("Edit point"));
      // The editor shows the stored latitude "56*51.50", and the new one is typed in the short
      // form "5651.60".
      QCOMPARE(Get<QLineEdit>(&editor, "PLAT")->text(), QString("56*51.50"));
      Get<QLineEdit>(&editor, "PLAT")->setText("5651.60");
      Get<QCheckBox>(&editor, "CHMS")->setChecked(true);
      QVERIFY(editor.Save());
    };
    list->Edit();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Value("SELECT FCalc FROM Routes WHERE Code = 1").toInt(), 0);
    QCOMPARE(list->CurrentCode(), kTvr);
    list->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Children()->currentSubWindow() == nullptr);
  }

  void deleteRefusedForARoutePointOrAskedAndDone() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    list->Grid()->SelectRow(RowOf(list, "TVR"));
    // TVR lies on route 1, so deleting it is refused with a single error, and no question is asked
    // first.
    list->Delete();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY(
        prompter_->errors[0].startsWith("Deleting impossible, point there is in route:\n\r\r\n"));
    QVERIFY(prompter_->questions.isEmpty());

    QSqlQuery q(Db().Connection());
    // FREE belongs to no route, so its delete goes to the question; a runway row pointing at it
    // through AP lets the test check that it is removed along with the point.
    QVERIFY(
        q.exec("INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
               "VALUES ('FREE', 'Free', 'Airport', 'N50*00.00', 'E030*00.00', 5)"));
    const qint64 free = q.lastInsertId().toLongLong();
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Runways (AP, Runway) VALUES (%1, '09')").arg(free)));
    list->Requery(free);
    // With the answer no the point stays listed; with yes it goes from both the grid and the
    // database.
    prompter_->answer = false;
    list->Delete();
    QCOMPARE(prompter_->questions, QStringList{"Delete point [FREE Free]?"});
    QVERIFY(RowOf(list, "FREE") >= 0);
    prompter_->answer = true;
    list->Delete();
    QCOMPARE(RowOf(list, "FREE"), -1);
    QCOMPARE(Value(QStringLiteral("SELECT COUNT(*) FROM Runways WHERE AP = %1").arg(free)).toInt(),
             0);
  }
  void titleClicksSortAscendingThenDescending() {
    PointsList* list = OpenList();
    QVERIFY(list != nullptr);
    // CheckTitleSorting runs the ascending-then-descending title clicks on the ID and Name
    // columns.
    CheckTitleSorting(list->Grid(), kPunktId, kPunktName);
  }
};

QTEST_MAIN(PointsListTest)
#include "pointslist_test.moc"
