// The MO calculation window and the MO points list on the offscreen platform, on a copy of the
// sample database with the shipped MO report template.
#include "main/moready.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "data/routedb.h"
#include "fake_prompter.h"
#include "fit_checks.h"
#include "main/appstate.h"
#include "main/fitsizes.h"
#include "main/mainwindow.h"
#include "main/pointselectdialog.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "sample_program.h"

using namespace plotwise;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;
using plotwise::testing::SampleProgramWindows;

namespace {
// Sample airports: UUEE (code 1, two runways with thresholds), UWKD (code 4, none ready).
constexpr qint64 kUuee = 1, kUwkd = 4;
}  // namespace

// Each test slot gets its own copy of the sample program: init builds it and adds the MO report
// template, and cleanup tears it down. Database edits made in one test therefore never reach the
// next.
class MoReadyTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // Opens the MO calculation window as a child named "ACMO". Every test checks the result for null
  // before using it.
  MoReadyWindow* OpenWindow() { return OpenChild<MoReadyWindow>("ACMO"); }
  // Finds the grid row whose column 1 holds the given airport ID. It returns -1 when no row
  // matches, which is how the ready-only filter is shown to hide UWKD.
  static int RowOf(const MoReadyWindow* w, const QString& id) {
    return Column(w->Grid(), 1).indexOf(id);
  }

 private slots:
  void init() {
    SetUpProgram();
    // QFile::copy does not overwrite an existing file, so this check fails if the program folder
    // already holds a pgo.fr3.
    QVERIFY(QFile::copy(PLOTWISE_MO_TEMPLATE, ProgramDir() + "/pgo.fr3"));
  }
  void cleanup() { TearDownProgram(); }

  void readyOnlyListsReadyAirportsAndUncheckedShowsZero() {
    MoReadyWindow* w = OpenWindow();
    QVERIFY(w != nullptr);
    QVERIFY(w->ReadyOnly()->isChecked());
    QVERIFY(RowOf(w, "UUEE") >= 0);
    QCOMPARE(RowOf(w, "UWKD"), -1);
    // Unchecking the filter lists every airport. UWKD then appears with 0 in column 3, the count
    // of ready runways.
    w->ReadyOnly()->setChecked(false);
    const int uwkd = RowOf(w, "UWKD");
    QVERIFY(uwkd >= 0);
    QCOMPARE(w->Grid()->model()->index(uwkd, 3).data().toString(), QString("0"));
    w->Grid()->SelectRow(uwkd);
    // UWKD has no GOPunkts row yet, so the calculation stops at the points check. Once a point is
    // inserted, it stops at the runways check instead. Errors accumulate in the prompter, so the
    // second error is read with last().
    w->Calculate();
    QCOMPARE(prompter_->errors, QStringList{"MO points for airport not found"});
    QSqlQuery q(Db().Connection());
    QVERIFY(
        q.exec("INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (4, 'M', 'N55*40.00', "
               "'E049*20.00')"));
    w->Calculate();
    QCOMPARE(prompter_->errors.last(), QString("MO runways for airport not found"));
  }

  void calculationShowsTheReportWithItsValuesAsText() {
    MoReadyWindow* w = OpenWindow();
    QVERIFY(w != nullptr);
    QSqlQuery q(Db().Connection());
    // The name holds markup and braces. The report must show them escaped and unfilled
    // (&lt;b&gt;{{ID}}) rather than render or substitute them.
    QVERIFY(q.exec("UPDATE Punkts SET Name = '<b>{{ID}}</b>' WHERE Code = 1"));
    QVERIFY(
        q.exec("INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (1, 'MO1', 'N55*59.00', "
               "'E037*25.00')"));
    // Open reloads the grid so that it reflects the renamed airport and the new point before a row
    // is selected.
    w->Open();
    w->Grid()->SelectRow(RowOf(w, "UUEE"));
    QString shown;
    // The report's HTML goes to this callback, so the test can read it instead of a window showing
    // it.
    w->showReport = [&shown](const QString& html) { shown = html; };
    w->Calculate();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    // One successful calculation leaves exactly one row in GOCalc.
    QCOMPARE(Value("SELECT COUNT(*) FROM GOCalc").toInt(), 1);
    QVERIFY(shown.contains("UUEE &nbsp;&lt;b&gt;{{ID}}&lt;/b&gt;"));
    QVERIFY(shown.contains("Calculation for points of MO"));
    QVERIFY(shown.contains("MO1"));
  }

  // Every column shows its title and its texts whole, of the ready airports and of all of them,
  // also under a language whose title is longer.
  void columnsShowTheirTitlesAndTextsWhole_data() {
    QTest::addColumn<QString>("title");
    // An empty title keeps the shipped English texts. The other row replaces the RWReadyForMO
    // caption with a longer one.
    QTest::newRow("English") << QString();
    QTest::newRow("long title") << QString("Runways with a threshold, ready for MO");
  }
  void columnsShowTheirTitlesAndTextsWhole() {
    QFETCH(QString, title);
    if (!title.isEmpty()) {
      QVERIFY(plotwise::testing::UseLongTexts(state_, "long.lng", {{"RWReadyForMO", title}}));
    }
    MoReadyWindow* w = OpenWindow();
    QVERIFY(w != nullptr);
    QSqlQuery q(Db().Connection());
    QVERIFY(
        q.exec("UPDATE Punkts SET Name = 'Yekaterinburg Koltsovo International' "
               "WHERE ID = 'USSS'"));
    // Both filter states are checked, and Open is called after each change. An empty CutColumns
    // result means no column clips its title or its texts.
    for (bool readyOnly : {true, false}) {
      w->ReadyOnly()->setChecked(readyOnly);
      w->Open();
      QVERIFY(Column(w->Grid(), 2).contains("Moscow Sheremetyevo"));
      QCOMPARE(plotwise::testing::CutColumns(w->Grid()), QStringList());
    }
    // This runs after the loop, with the filter off. USSS, with its long name, is listed only
    // among all airports.
    QVERIFY(Column(w->Grid(), 2).contains("Yekaterinburg Koltsovo International"));
  }

  // The MO points window is wide enough for its caption in the title bar.
  void mopointsWindowShowsItsCaptionWhole() {
    QVERIFY(plotwise::testing::UseLongTexts(state_, "long.lng",
                                            {{"MOPoints",
                                              "Points of the missed-approach procedures of this "
                                              "airport and of all of its runways, to calculate"}}));
    QVERIFY(StartMain());
    // The list is built directly for UUEE and parented to the main window, which StartMain has to
    // create first.
    MoPointsList list(Db(), state_, *prompter_, kUuee, main_.get());
    list.show();
    QVERIFY(!list.windowTitle().isEmpty());
    QVERIFY(list.width() >= TitleWidth(&list, list.windowTitle()));
  }

  void titlesSortAndThePopUpMenusOfferTheirActions() {
    MoReadyWindow* w = OpenWindow();
    QVERIFY(w != nullptr);
    w->ReadyOnly()->setChecked(false);
    const QAbstractItemModel* model = w->Grid()->model();
    auto ids = [model] {
      QStringList texts;
      for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->index(row, 1).data().toString();
      }
      return texts;
    };
    QStringList ascending = ids();
    QVERIFY(ascending.size() > 2);
    QStringList sorted = ascending;
    sorted.sort();
    QCOMPARE(ascending, sorted);
    w->Grid()->SelectRow(RowOf(w, "UWKD"));
    QHeaderView* header = w->Grid()->horizontalHeader();
    // The signal is emitted directly instead of simulating a mouse click. The grid opened sorted
    // ascending by ID, so one click turns it descending.
    emit header->sectionClicked(1);  // ID was ascending: now descending
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(ids(), sorted);
    // The selection follows the airport, not the row position, when the order changes.
    QCOMPARE(w->CurrentAirport(), kUwkd);
    // Ready runways ascending, airports without any first; reopening keeps the sort.
    auto ready = [model] {
      QList<int> counts;
      for (int row = 0; row < model->rowCount(); ++row) {
        counts << model->index(row, 3).data().toInt();
      }
      return counts;
    };
    // Clicking a different column starts it in ascending order.
    emit header->sectionClicked(3);
    QCOMPARE(header->sortIndicatorSection(), 3);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const QList<int> counts = ready();
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    // With the filter off, the list starts with an airport that has no ready runways, such as UWKD
    // with 0. It ends with one that has at least two, such as UUEE.
    QCOMPARE(counts.first(), 0);
    QVERIFY(counts.last() >= 2);
    // Reopening reloads the rows but keeps both the sort column and the selected airport.
    QVERIFY(w->Open());
    QCOMPARE(ready(), counts);
    QCOMPARE(w->CurrentAirport(), kUwkd);
    auto entries = [](QWidget* grid) {
      QStringList names;
      // The pop-up menu is found by its object name. A grid without one yields an empty list, so
      // the comparison below then fails.
      const auto* menu = grid->findChild<QMenu*>("PopupMenu");
      if (menu != nullptr) {
        for (const QAction* a : menu->actions()) names << a->objectName();
      }
      return names;
    };
    QCOMPARE(entries(w->Grid()), (QStringList{"ACalc", "AProp"}));
    MoPointsList list(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(list.Open());
    QCOMPARE(entries(list.Grid()), (QStringList{"AAdd", "AFromDB", "AEdit", "ADelete"}));
    QCOMPARE(list.findChild<QLineEdit*>("PID")->text(), QString("UUEE"));
    QCOMPARE(list.findChild<QLabel*>("LMOPoints")->text(), QString("MO points"));
  }

  void pointEditorTakesTheHemisphereKeysAndUpperCase() {
    QVERIFY(OpenWindow() != nullptr);
    MoPointEditor editor(Db(), state_, *prompter_, kUuee, 0, main_.get());
    auto* ns = editor.findChild<QComboBox*>("PNS");
    auto* ew = editor.findChild<QComboBox*>("PEW");
    // Keys 2 and 4 choose S and W in the two hemisphere lists.
    QTest::keyClick(ns, Qt::Key_2);
    QTest::keyClick(ew, Qt::Key_4);
    QCOMPARE(ns->currentText() + ew->currentText(), QString("SW"));
    QTest::keyClick(ns, Qt::Key_6);  // a longitude key leaves the latitude list alone
    QCOMPARE(ns->currentText(), QString("S"));
    auto* id = editor.findChild<QLineEdit*>("PID");
    // Lower-case typing is stored in upper case.
    QTest::keyClicks(id, "mo1");
    QCOMPARE(id->text(), QString("MO1"));
  }

  void fromDatabaseCopiesThePointAndCancelAddsNothing() {
    QVERIFY(OpenWindow() != nullptr);
    MoPointsList list(Db(), state_, *prompter_, kUuee, main_.get());
    QVERIFY(list.Open());
    // FromDatabase hands its selection dialog to runSelect, so the test can cancel or confirm it
    // without user input.
    list.runSelect = [](PointSelectDialog& select) {
      QVERIFY(select.Open());
      select.Cancel();
    };
    list.FromDatabase();
    // A cancelled selection inserts no MO point.
    QCOMPARE(Value("SELECT COUNT(*) FROM GOPunkts").toInt(), 0);
    list.runSelect = [](PointSelectDialog& select) {
      QVERIFY(select.Open());
      // keyboardSearch selects the row starting with TVR. Confirm then copies its ID and
      // coordinates into GOPunkts under airport code 1.
      select.Grid()->keyboardSearch("TVR");
      select.Confirm();
    };
    list.FromDatabase();
    QCOMPARE(Value("SELECT ID || ' ' || Lat || ' ' || Lon || ' ' || AP FROM GOPunkts").toString(),
             QString("TVR N56*51.50 E035*54.00 1"));
    QCOMPARE(list.Grid()->model()->rowCount(), 1);
    Q_UNUSED(kUwkd);
  }
  void titleClicksSortAscendingThenDescending() {
    MoReadyWindow* list = OpenWindow();
    QVERIFY(list != nullptr);
    // Checks that clicking the titles of columns 1 and 2 sorts the grid.
    CheckTitleSorting(list->Grid(), 1, 2);
  }
};

// QTEST_MAIN builds the program's main function. It runs each private slot between init and
// cleanup, once per row of a slot's _data function.
QTEST_MAIN(MoReadyTest)
#include "moready_test.moc"
