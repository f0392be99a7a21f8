// The beacons list and the beacon editor on the offscreen platform, on a copy of the sample
// database: the main window opens the list as it does for the user.
#include "main/beaconslist.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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
using desktop::testing::kEventWaitMs;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;
using plotwise::testing::SampleProgramWindows;

namespace {
// Sample beacons: SHR (short-range, UUEE's beacon), BLG (VOR-DME, on route 1's TVR leg).
constexpr qint64 kShr = 1, kBlg = 4;
}  // namespace

class BeaconsListTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // OpenChild opens the list through the main window's ABeacons action, the path the user takes.
  BeaconsList* OpenList() { return OpenChild<BeaconsList>("ABeacons"); }
  static QStringList Column(const BeaconsList* list, int column) {
    return SampleProgramWindows::Column(list->Grid(), column);
  }

 private slots:
  // init and cleanup run around every slot, so deletions and edits in one test do not reach
  // another.
  void init() { SetUpProgram(); }
  void cleanup() { TearDownProgram(); }

  // The list opens sorted by id. The kind column shows VORDME or RSBN, the angle appears only for
  // VOR-DMEs, and the kind text of the first row, BLG, is blue.
  void listsKindsAnglesAndFrequencies() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    QCOMPARE(list->objectName(), QString("F_RSBN"));
    QCOMPARE(Column(list, kRsbnId), (QStringList{"BLG", "KLC", "KZN", "PLK", "SHR"}));
    QCOMPARE(Column(list, kRsbnFvor), (QStringList{"VORDME", "RSBN", "VORDME", "RSBN", "RSBN"}));
    QCOMPARE(Column(list, kRsbnAngle), (QStringList{"10.0", "", "11.0", "", ""}));
    QCOMPARE(Column(list, kRsbnFreq).first(), QString("114.300"));
    QCOMPARE(list->Grid()->model()->index(0, kRsbnFvor).data(Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::blue));
  }

  // Every column shows its title ("Frequency" included, here a long one) and its texts whole.
  void columnsShowTheirTitlesAndTextsWhole() {
    // A language file gives the Frequency title a long text, so the list must widen that column
    // instead of cutting the title.
    QVERIFY(plotwise::testing::UseLongTexts(state_, "long.lng",
                                            {{"Frequency", "Frequency of the beacon, MHz"}}));
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    QCOMPARE(plotwise::testing::CutColumns(list->Grid()), QStringList());
  }

  void editorSavesAShortRangeBeaconWithRange360() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    // The runEditor hook stands in for showing the editor, so Add runs it and saves within the
    // test.
    list->runEditor = [](BeaconEditor& editor) {
      QCOMPARE(editor.windowTitle(), QString("Add VORDME/RSBN"));
      QCOMPARE(Get<QSpinBox>(&editor, "PRange")->value(), 360);
      QVERIFY(Get<QSpinBox>(&editor, "PChannel")->isHidden());
      Get<QDoubleSpinBox>(&editor, "PAngle")->setValue(12.3);
      Get<QSpinBox>(&editor, "PRange")->setValue(150);
      // The angle and range are set while the editor shows a VOR-DME; switching to short-range
      // hides the angle and shows the channel, and the stored row then ignores both values.
      editor.SetKind(false);
      QVERIFY(Get<QDoubleSpinBox>(&editor, "PAngle")->isHidden());
      QVERIFY(!Get<QSpinBox>(&editor, "PChannel")->isHidden());
      Get<QLineEdit>(&editor, "PID")->setText("NEW");
      // The coordinates are typed as bare digits without the asterisk; the editor shows a stored
      // latitude as "57*52.00".
      Get<QLineEdit>(&editor, "PLAT")->setText("5500.00");
      Get<QLineEdit>(&editor, "PLON")->setText("03700.00");
      // The first save is refused for the missing channel, and the editor stays open so the
      // channel can be filled in and saved again.
      QVERIFY(!editor.Save());  // no channel yet
      Get<QSpinBox>(&editor, "PChannel")->setValue(7);
      QVERIFY(editor.Save());
    };
    list->Add();
    // The refusal reaches the prompter as its only error, and the second save stores range 360,
    // angle 0.0 and channel 7 as "07".
    QCOMPARE(prompter_->errors, QStringList{"Field not filled [Channel]"});
    QCOMPARE(Value("SELECT Range || ' ' || Angle || ' ' || FVOR || ' ' || Channel FROM RSBN "
                   "WHERE ID = 'NEW'")
                 .toString(),
             QString("360 0.0 0 07"));
    // After the add the new beacon is the current row of the list.
    QCOMPARE(Column(list, kRsbnId).at(list->Grid()->CurrentRow()), QString("NEW"));
  }

  void movingAVorDmeClearsItsUse() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    // BLG is used by route points in the sample, so this count tells whether its use survives each
    // edit.
    const QString used = QStringLiteral("SELECT COUNT(*) FROM Points WHERE RSBN = %1").arg(kBlg);
    QVERIFY(Value(used).toInt() > 0);
    list->Requery(kBlg);
    list->runEditor = [](BeaconEditor& editor) {
      QCOMPARE(Get<QLineEdit>(&editor, "PLAT")->text(), QString("57*52.00"));
      Get<QLineEdit>(&editor, "PName")->setText("Renamed");
      QVERIFY(editor.Save());
    };
    // Renaming alone keeps the route points on BLG.
    list->Edit();
    QVERIFY(Value(used).toInt() > 0);
    list->runEditor = [](BeaconEditor& editor) {
      Get<QLineEdit>(&editor, "PLAT")->setText("5752.01");
      QVERIFY(editor.Save());
    };
    // Moving the latitude by 0.01 minute clears every route point's use of BLG, while route 1
    // stays marked as calculated.
    list->Edit();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Value(used).toInt(), 0);
    QCOMPARE(Value("SELECT FCalc FROM Routes WHERE Code = 1").toInt(), 1);
  }

  void tabInTheGridMovesToAddAndTitlesSort() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    // The main window must be active for key focus to move, so the test waits for activation
    // before pressing Tab.
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    list->Grid()->setFocus();
    QTest::keyClick(list->Grid(), Qt::Key_Tab);
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(focused != nullptr);
    QCOMPARE(focused->text(), QString("Add"));
    // The list is already ascending by id, so a click on the id title reverses it to descending.
    emit list->Grid()->horizontalHeader()->sectionClicked(kRsbnId);
    QCOMPARE(Column(list, kRsbnId), (QStringList{"SHR", "PLK", "KZN", "KLC", "BLG"}));
    // The angle title does not sort, so SHR stays first after the click.
    emit list->Grid()->horizontalHeader()->sectionClicked(kRsbnAngle);  // not sortable
    QCOMPARE(Column(list, kRsbnId).first(), QString("SHR"));
  }

  void deleteAsksAndKeepsTheRowNumber() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    // SHR is the last of the five rows, index 4, in the ascending order the list opens with.
    list->Requery(kShr);  // the last row
    // Answering no keeps all five rows, and the same question is asked only once.
    prompter_->answer = false;
    list->Delete();
    QCOMPARE(prompter_->questions, QStringList{"Delete record?"});
    QCOMPARE(Column(list, kRsbnId).size(), 5);
    prompter_->answer = true;
    list->Delete();
    QCOMPARE(Column(list, kRsbnId).size(), 4);
    // Deleting the last row leaves the current row at 3, now the last of four; deleting SHR also
    // clears UUEE's beacon.
    QCOMPARE(list->Grid()->CurrentRow(), 3);
    QVERIFY(Value(QStringLiteral("SELECT RSBN FROM Punkts WHERE Code = 1")).isNull());
    list->Grid()->SelectRow(0);
    list->Delete();
    // Deleting the first row keeps the current row at 0.
    QCOMPARE(list->Grid()->CurrentRow(), 0);
  }
  void titleClicksSortAscendingThenDescending() {
    BeaconsList* list = OpenList();
    QVERIFY(list != nullptr);
    // The shared helper checks sorting by clicking the id and name titles.
    CheckTitleSorting(list->Grid(), kRsbnId, kRsbnName);
  }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(BeaconsListTest)
#include "beaconslist_test.moc"
