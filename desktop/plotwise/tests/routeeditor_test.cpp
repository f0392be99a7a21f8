// The route editor, route creation and the beacon and point choices on the offscreen platform,
// on a copy of the sample database: the main window opens the editor as it does for the user.
#include "main/routeeditor.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "calc/beaconrange.h"
#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "event_waits.h"
#include "export/reportexport.h"
#include "fake_prompter.h"
#include "fit_checks.h"
#include "main/appstate.h"
#include "main/beaconchoicedialog.h"
#include "main/mainwindow.h"
#include "main/pointselectdialog.h"
#include "main/reportpreview.h"
#include "main/routecreatedialog.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "paged_checks.h"
#include "progress_boxes.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"
#include "report/routereport.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::CopySampleProgram;
using plotwise::testing::FakePrompter;
using plotwise::testing::ProgressBoxes;

namespace {

// Sample route 1, "Moscow - St Petersburg" (calculated): UUEE, TVR (beacon BLG, a VOR-DME), BLG,
// CHD (beacon PLK, an RSBN), ULLI. Route 2, "Moscow - Yekaterinburg", is not calculated.
constexpr qint64 kRoute1 = 1;
constexpr qint64 kRoute2 = 2;
// Points database codes of the sample.
constexpr qint64 kUuee = 1, kUlli = 2, kTvr = 5, kVld = 8;
// Beacon codes of the sample.
constexpr qint64 kShr = 1, kPlk = 2, kBlg = 4;

}  // namespace

class RouteEditorTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  AppState state_;
  std::unique_ptr<FakePrompter> prompter_;
  std::unique_ptr<MainWindow> main_;
  int dialogsSeen_ = 0;
  std::vector<std::unique_ptr<QTimer>> looks_;  // WhenShown's
  QStringList strays_;                          // modal windows no WhenShown waited for

  QString ProgramDir() const { return dir_->filePath("program"); }

  // The main window started on the sample database, the given route current.
  void StartOn(qint64 route) {
    main_ = std::make_unique<MainWindow>(state_, *prompter_, nullptr);
    QVERIFY(main_->Start());
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    main_->show();
    QVERIFY(main_->SelectRoute(route));
  }
  RouteEditor* OpenEditor(qint64 route) {
    StartOn(route);
    main_->EditRoute();
    return main_->Editor();
  }
  const RouteDb& Db() const { return main_->Database(); }
  bool Exec(const QString& statement) {
    QString error;
    const bool ok = Db().Exec(statement, {}, &error);
    if (!ok) qWarning("%s", qPrintable(error));
    return ok;
  }
  QVariant Value(const QString& statement) {
    QSqlQuery q(Db().Connection());
    return q.exec(statement) && q.next() ? q.value(0) : QVariant();
  }
  int RouteCalculated(qint64 route) {
    return Value(QStringLiteral("SELECT FCalc FROM Routes WHERE Code = %1").arg(route)).toInt();
  }
  // The grid's texts of one column, top to bottom.
  static QStringList Column(const RouteEditor* editor, int column, int role = Qt::DisplayRole) {
    QStringList texts;
    const QAbstractItemModel* model = editor->Grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      texts << model->index(row, column).data(role).toString();
    }
    return texts;
  }
  // Acts on the modal dialog D once the code under test shows it, however long that takes: the
  // active modal window is looked at from the event loop (also the nested loops of dialogs and
  // progress boxes) until it is a D. A progress box on the way is waited through (a report's
  // pagination shows one once it takes half a second); any other modal window is a stray: closed
  // so that the test goes on, and the test fails; so does a D that never shows.
  template <typename D>
  void WhenShown(std::function<void(D*)> act) {
    auto* look = looks_.emplace_back(std::make_unique<QTimer>()).get();
    look->setInterval(5);
    connect(look, &QTimer::timeout, this, [this, look, act] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal)) {
        return;
      }
      if (auto* dialog = qobject_cast<D*>(modal)) {
        look->stop();
        ++dialogsSeen_;
        act(dialog);
      } else {
        strays_ << QString::fromLatin1(modal->metaObject()->className());
        modal->close();
      }
    });
    look->start();
  }
  void ChoosePoint(const QString& id) {
    WhenShown<PointSelectDialog>([id](PointSelectDialog* d) {
      d->Grid()->keyboardSearch(id);
      d->Confirm();
    });
  }
  // A route of the sample's points given by code, numbered in order.
  qint64 MakeRoute(const QString& name, std::initializer_list<qint64> punkts) {
    QString error;
    const qint64 route = AddRoute(Db(), {name, 9100, "UUEE", "ULLI", {}, {}}, &error);
    int number = 0;
    for (qint64 punkt : punkts) {
      Exec(QStringLiteral("INSERT INTO Points (Route, Number, Punkt) VALUES (%1, %2, %3)")
               .arg(route)
               .arg(++number)
               .arg(punkt));
    }
    return route;
  }
  // A calculated route of `points` points, TVR and VLD in turn after UUEE.
  qint64 MakeLongRoute(int points) {
    const qint64 route = MakeRoute("Long", {kUuee});
    if (!Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n "
                             "WHERE x < %1) INSERT INTO Points (Route, Number, Punkt) "
                             "SELECT %2, x, CASE x % 2 WHEN 0 THEN %3 ELSE %4 END FROM n")
                  .arg(points)
                  .arg(route)
                  .arg(kTvr)
                  .arg(kVld))) {
      return -1;
    }
    const CalcOutcome calc = CalculateRoute(Db(), state_.Lang(), route);
    if (!calc.ok) qWarning("%s", qPrintable(calc.error));
    return calc.ok ? route : -1;
  }

  // Reopens the editor on route after the database was changed behind the main window.
  RouteEditor* Reopen(qint64 route) {
    main_->Children()->closeAllSubWindows();
    QString error;
    main_->OpenRoutes(&error);
    main_->SelectRoute(route);
    main_->EditRoute();
    return main_->Editor();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(CopySampleProgram(ProgramDir(), false));
    QVERIFY(QFile::copy(PLOTWISE_REPORT_TEMPLATE, ProgramDir() + "/pp.fr3"));
    QVERIFY(QFile::copy(PLOTWISE_SAMPLE_SETTINGS, SettingsFilePath(ProgramDir())));
    QFile::setPermissions(SettingsFilePath(ProgramDir()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    state_ = AppState{};
    state_.programDir = ProgramDir();
    prompter_ = std::make_unique<FakePrompter>();
    dialogsSeen_ = 0;
    strays_.clear();
  }
  void cleanup() {
    const bool waiting = std::any_of(looks_.begin(), looks_.end(),
                                     [](const auto& look) { return look->isActive(); });
    looks_.clear();
    main_.reset();
    prompter_.reset();
    dir_.reset();
    QVERIFY2(!waiting, "a dialog the test waited for never showed");
    QVERIFY2(strays_.isEmpty(), qPrintable("stray modal windows: " + strays_.join(", ")));
  }

  void opensMaximisedWithoutFrameInPlaceOfTheRouteMenus() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(editor != nullptr);
    QMdiSubWindow* frame = main_->Children()->currentSubWindow();
    QVERIFY(frame->isMaximized());
    QVERIFY(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(editor->objectName(), QString("F_Points"));
    QCOMPARE(editor->windowTitle(), QString("View/edit route"));
    for (int i = 0; i < 4; ++i) QVERIFY(!main_->TopMenu(i)->menuAction()->isVisible());
    QVERIFY(main_->TopMenu(5)->menuAction()->isVisible());
    QVERIFY(!main_->RoutesPanel()->isVisibleTo(main_.get()));
    for (const char* name : {"ACMO", "ABeacons", "APoints"}) {
      QVERIFY(!main_->Action(name)->isEnabled());
    }

    // The header of the route, and its state.
    QCOMPARE(editor->NameEdit()->text(), QString("Moscow - St Petersburg"));
    QCOMPARE(editor->FlightLevelEdit()->text(), QString("8 100"));
    QCOMPARE(editor->findChild<QLineEdit*>("PAP_V")->text(), QString("UUEE"));
    QCOMPARE(editor->findChild<QLineEdit*>("PAP_P")->text(), QString("ULLI"));
    QCOMPARE(editor->DistanceField()->text(), QString("599"));
    QCOMPARE(editor->ForkField()->text(), QString("-5.1"));
    QCOMPARE(editor->Meter()->format(), QString("Route calculate"));
    QCOMPARE(editor->CurrentRow(), 0);
    QVERIFY(editor->Grid()->hasFocus() || !QApplication::focusWidget());

    // The grid: columns, titles, widths, formats.
    QTableView* grid = editor->Grid();
    QStringList titles;
    for (int c = 0; c < RoutePointsModel::kColumnCount; ++c) {
      titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(titles,
             (QStringList{"#", "Point", "Name", "", "MPU", "S", "VORDME /RSBN", "RSBN name", ""}));
    // The widths, the figures' columns wide enough for their figures in this font (the point's
    // number for five digits).
    const int widths[] = {28, 60, 150, 10, 40, 52, 114, 150};
    for (int c = 0; c < 8; ++c) {
      if (c == RoutePointsModel::kMpuColumn || c == RoutePointsModel::kSColumn) {
        QVERIFY(grid->columnWidth(c) >= widths[c]);
        QVERIFY(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance("360.0"));
      } else if (c == RoutePointsModel::kNumberColumn) {
        QVERIFY(grid->columnWidth(c) >= widths[c]);
        QVERIFY(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance("99999"));
      } else {
        QCOMPARE(grid->columnWidth(c), widths[c]);
      }
    }
    QVERIFY(grid->isColumnHidden(RoutePointsModel::kDmColumn));
    QCOMPARE(Column(editor, 0), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(Column(editor, 1), (QStringList{"UUEE", "TVR", "BLG", "CHD", "ULLI"}));
    const QStringList s = Column(editor, RoutePointsModel::kSColumn);
    QVERIFY2(!s[0].isEmpty() && !s[0].startsWith('-'), qPrintable(s[0]));  // stored negative
    QVERIFY(s[4].isEmpty());  // the last point starts no leg
    QVERIFY(QRegularExpression("^\\d+\\.\\d$").match(Column(editor, 4)[0]).hasMatch());

    // The leg's beacon in column 6, by its kind; "*" only for a hand-entered variation.
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconColumn, RoutePointsModel::kDrawnTextRole),
             (QStringList{"", "VORDME - BLG", "", "RSBN - PLK", ""}));
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconNameColumn),
             (QStringList{"", "Bologoye", "", "Pulkovo", ""}));
    QCOMPARE(Column(editor, RoutePointsModel::kMarkColumn, RoutePointsModel::kDrawnTextRole),
             (QStringList{"", "", "", "", ""}));

    // Closing brings the routes back with the route current.
    editor->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    for (int i = 0; i < 4; ++i) QVERIFY(main_->TopMenu(i)->menuAction()->isVisible());
    QVERIFY(main_->RoutesPanel()->isVisibleTo(main_.get()));
    QCOMPARE(main_->CurrentRouteCode(), kRoute1);
    QVERIFY(prompter_->errors.isEmpty());
  }

  // The points' numbers show whole up to five digits: those of a long route's last points, as the
  // user scrolls to them.
  void pointNumbersShowWhole() {
    StartOn(kRoute1);
    const qint64 route = MakeLongRoute(120);
    QVERIFY(route > 0);
    QVERIFY(
        Exec(QStringLiteral("UPDATE Points SET Number = 12345 WHERE Route = %1 AND Number = 120")
                 .arg(route)));
    RouteEditor* editor = Reopen(route);
    QVERIFY(editor != nullptr);
    QTableView* grid = editor->Grid();
    grid->scrollToBottom();
    QCOMPARE(Column(editor, RoutePointsModel::kNumberColumn).mid(118),
             (QStringList{"119", "12345"}));
    const int needed = plotwise::testing::ContentWidth(grid, RoutePointsModel::kNumberColumn);
    QVERIFY2(grid->columnWidth(RoutePointsModel::kNumberColumn) >= needed,
             qPrintable(QString("%1 < %2")
                            .arg(grid->columnWidth(RoutePointsModel::kNumberColumn))
                            .arg(needed)));
  }

  void captionsComeFromTheLanguageFile() {
    QFile file(ProgramDir() + "/other.lng");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[LANGUAGE]\r\nFPointsTitle=Route\r\nRSBN=SRN\r\nCalculate=Go\r\n"
        "[PHRASES]\r\nRouteCalculate=Done\r\n");
    file.close();
    QVERIFY(WriteLanguageSetting(ProgramDir(), "other.lng"));
    RouteEditor* editor = OpenEditor(kRoute1);
    QCOMPARE(editor->windowTitle(), QString("Route"));
    QCOMPARE(editor->Action("ACalculate")->text(), QString("Go"));
    QCOMPARE(editor->Action("ACalculate")->toolTip(), QString("Go"));
    QCOMPARE(editor->Meter()->format(), QString("Done"));
    // The short-range beacons take the main window's caption; VOR-DMEs keep theirs.
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconColumn, RoutePointsModel::kDrawnTextRole),
             (QStringList{"", "VORDME - BLG", "", "SRN - PLK", ""}));
  }

  // Another window or another program in front leaves the editor where it is, and still open.
  void editorStaysWhileAnotherWindowIsActive() {
    RouteEditor* editor = OpenEditor(kRoute1);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, kEventWaitMs));
    QEvent away(QEvent::ApplicationDeactivate);  // another program in front
    QApplication::sendEvent(qApp, &away);
    QVERIFY(editor->isVisibleTo(main_.get()));
    QVERIFY(!main_->RoutesPanel()->isVisibleTo(main_.get()));
    QVERIFY(!main_->TopMenu(0)->menuAction()->isVisible());
    main_->EditRoute();  // one editor at a time
    QCOMPARE(main_->Children()->subWindowList().size(), 1);
    QCOMPARE(main_->Editor(), editor);
  }

  void actionsCarryTheirShortcutsAndThePopupMenu() {
    RouteEditor* editor = OpenEditor(kRoute1);
    struct Case {
      const char* name;
      QKeySequence shortcut;
      const char* text;
    };
    const Case cases[] = {
        {"ACalculate", QKeySequence(Qt::Key_F9), "Calculate"},
        {"AAPointProp", QKeySequence(Qt::CTRL | Qt::Key_S), "Punkt properties"},
        {"AAPProp", QKeySequence(Qt::CTRL | Qt::Key_A), "Airport properties"},
        {"AClose", QKeySequence(Qt::Key_Escape), "Close"},
        {"APoAdd", QKeySequence(Qt::CTRL | Qt::Key_Insert), "Add"},
        {"APoChange", QKeySequence(Qt::CTRL | Qt::Key_F4), "Change"},
        {"APoDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), "Delete"},
        {"ACoSelect", QKeySequence(), "Select beacon"},
        {"ACoDelete", QKeySequence(), "Delete correction"},
        {"APrint", QKeySequence(Qt::CTRL | Qt::Key_P), "Print"},
    };
    for (const Case& c : cases) {
      QAction* action = editor->Action(c.name);
      QVERIFY2(action != nullptr, c.name);
      QCOMPARE(action->shortcut(), c.shortcut);
      QCOMPARE(action->text(), QString(c.text));
    }
    QStringList popup;
    for (QAction* item : editor->Popup()->actions()) {
      popup << (item->menu() != nullptr ? item->menu()->title() : item->text());
    }
    QCOMPARE(popup, (QStringList{"Calculate", "Point", "Correction", "Punkt properties",
                                 "Airport properties"}));

    // The keys reach the editor's actions, not the main window's.
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    editor->SelectRow(1);
    editor->Grid()->setFocus();
    WhenShown<PointSelectDialog>([](PointSelectDialog* d) { d->Cancel(); });
    QTest::keyClick(editor->Grid(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(dialogsSeen_, 1);
    main_->activateWindow();  // the offscreen platform leaves that to the test
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    QTest::keyClick(editor->Grid(), Qt::Key_Escape);
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    // And the main window has them back.
    QCOMPARE(main_->Action("AClose")->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(main_->Action("ARCreate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  }

  void enablingFollowsThePosition() {
    RouteEditor* editor = OpenEditor(kRoute1);
    struct Case {
      int row;
      bool add, change, remove, select, deleteCorrection, airport;
    };
    // UUEE (airport), TVR (beacon), BLG, CHD (beacon), ULLI (airport).
    const Case cases[] = {
        {0, true, false, false, true, false, true},
        {1, true, true, true, true, true, false},
        {2, true, true, true, true, false, false},
        {4, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
      editor->SelectRow(c.row);
      const QByteArray row = QByteArray::number(c.row);
      QVERIFY2(editor->Action("APoAdd")->isEnabled() == c.add, row);
      QVERIFY2(editor->Action("APoChange")->isEnabled() == c.change, row);
      QVERIFY2(editor->Action("APoDelete")->isEnabled() == c.remove, row);
      QVERIFY2(editor->Action("ACoSelect")->isEnabled() == c.select, row);
      QVERIFY2(editor->findChild<QWidget*>("BSelectM")->isEnabled() == c.select, row);
      QVERIFY2(editor->Action("ACoDelete")->isEnabled() == c.deleteCorrection, row);
      QVERIFY2(editor->findChild<QWidget*>("BDelM")->isEnabled() == c.deleteCorrection, row);
      QVERIFY2(editor->Action("AAPProp")->isEnabled() == c.airport, row);
    }

    // A route of one point: nothing to add to, change, delete or correct.
    const qint64 one = MakeRoute("One", {kUuee});
    editor = Reopen(one);
    QCOMPARE(editor->PointCount(), 1);
    for (const char* name : {"APoAdd", "APoChange", "APoDelete", "ACoSelect"}) {
      QVERIFY2(!editor->Action(name)->isEnabled(), name);
    }
  }

  void addWithTheFirstRowSelectedInsertsNumberTwo() {
    StartOn(kRoute1);
    const qint64 three = MakeRoute("Three", {kUuee, kTvr, kUlli});
    Exec(QStringLiteral("UPDATE Routes SET FCalc = 1 WHERE Code = %1").arg(three));
    RouteEditor* editor = Reopen(three);
    editor->SelectRow(0);
    ChoosePoint("VLD");
    editor->Action("APoAdd")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Column(editor, 0), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(Column(editor, 1), (QStringList{"UUEE", "VLD", "TVR", "ULLI"}));
    QCOMPARE(editor->CurrentRow(), 1);  // the new point
    QCOMPARE(RouteCalculated(three), 0);
    QCOMPARE(editor->Meter()->format(), QString("Route no calculate "));

    // Cancelled: nothing changes.
    WhenShown<PointSelectDialog>([](PointSelectDialog* d) { d->Cancel(); });
    editor->Action("APoAdd")->trigger();
    QCOMPARE(editor->PointCount(), 4);
    QVERIFY(prompter_->errors.isEmpty());
  }

  void deletingTheSecondOfThreeSelectsRowTwo() {
    StartOn(kRoute1);
    const qint64 three = MakeRoute("Three", {kUuee, kTvr, kUlli});
    RouteEditor* editor = Reopen(three);
    editor->SelectRow(1);
    prompter_->answer = false;
    editor->Action("APoDelete")->trigger();
    QCOMPARE(prompter_->questions, QStringList{"Delete point 2 - TVR?"});
    QCOMPARE(editor->PointCount(), 3);
    prompter_->answer = true;
    editor->Action("APoDelete")->trigger();
    QCOMPARE(Column(editor, 0), (QStringList{"1", "2"}));
    QCOMPARE(Column(editor, 1), (QStringList{"UUEE", "ULLI"}));
    QCOMPARE(editor->CurrentRow(), 1);
  }

  void changeClearsTheLegAndTheCalculatedFlag() {
    RouteEditor* editor = OpenEditor(kRoute1);
    editor->SelectRow(1);  // TVR, with its beacon
    // The dialog opens on the row's own point; chosen again, the leg still has to be calculated.
    WhenShown<PointSelectDialog>([](PointSelectDialog* d) {
      QCOMPARE(d->Grid()->model()->index(d->Grid()->CurrentRow(), 1).data().toString(),
               QString("TVR"));
      d->Confirm();
    });
    editor->Action("APoChange")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QCOMPARE(Column(editor, 1)[1], QString("TVR"));
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconColumn, RoutePointsModel::kDrawnTextRole)[1],
             QString());
    QVERIFY(Column(editor, RoutePointsModel::kSColumn)[1].isEmpty());
    QCOMPARE(RouteCalculated(kRoute1), 0);
    QCOMPARE(editor->CurrentRow(), 1);
  }

  void choosingTheSameBeaconKeepsTheRouteCalculated() {
    RouteEditor* editor = OpenEditor(kRoute1);
    editor->SelectRow(1);  // TVR, corrected by BLG, a VOR-DME
    WhenShown<BeaconChoiceDialog>([](BeaconChoiceDialog* d) {
      QCOMPARE(d->ShowGroup()->checkedId(), int(BeaconListModel::kVorDmeOnly));
      QCOMPARE(d->List()->rowCount(), 1);
      d->Confirm();
    });
    editor->Action("ACoSelect")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QCOMPARE(RouteCalculated(kRoute1), 1);
    QCOMPARE(editor->Meter()->format(), QString("Route calculate"));

    // Another beacon: SHR, an RSBN, the nearest of all.
    WhenShown<BeaconChoiceDialog>([](BeaconChoiceDialog* d) {
      d->SetShow(BeaconListModel::kAll);
      d->Grid()->SelectRow(0);
      d->Confirm();
    });
    editor->Action("ACoSelect")->trigger();
    QCOMPARE(dialogsSeen_, 2);
    QCOMPARE(RouteCalculated(kRoute1), 0);
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconColumn, RoutePointsModel::kDrawnTextRole)[1],
             QString("RSBN - SHR"));
    QCOMPARE(editor->CurrentRow(), 1);

    // Deleting the correction asks first.
    prompter_->answer = true;
    editor->Action("ACoDelete")->trigger();
    QCOMPARE(prompter_->questions.last(), QString("Delete correction?"));
    QCOMPARE(Column(editor, RoutePointsModel::kBeaconColumn, RoutePointsModel::kDrawnTextRole)[1],
             QString());
    QVERIFY(!editor->Action("ACoDelete")->isEnabled());
    QVERIFY(prompter_->errors.isEmpty());
  }

  void noBeaconInRangeSaysSo() {
    StartOn(kRoute1);
    Exec("UPDATE RSBN SET Range = 1");
    RouteEditor* editor = Reopen(kRoute1);
    editor->SelectRow(1);
    editor->Action("ACoSelect")->trigger();
    QCOMPARE(dialogsSeen_, 0);
    QCOMPARE(prompter_->errors, QStringList{"VORDME/RSBN is not found within range"});
  }

  void beaconListShowsTheCurrentBeaconsKind() {
    StartOn(kRoute1);
    // From TVR: SHR (RSBN) and BLG (VOR-DME) within range, SHR nearer.
    const GeoPoint tvr{CoordTextToRadians("N56*51.50"), CoordTextToRadians("E035*54.00")};
    QString error;
    QCOMPARE(FillBeaconCandidates(Db(), state_.Lang(), tvr, &error), 2);
    struct Case {
      qint64 current;
      int show;
      QStringList ids;
    };
    const Case cases[] = {
        {0, BeaconListModel::kAll, {"SHR", "BLG"}},
        {kShr, BeaconListModel::kRsbnOnly, {"SHR"}},
        {kBlg, BeaconListModel::kVorDmeOnly, {"BLG"}},
        {kPlk, BeaconListModel::kAll, {"SHR", "BLG"}},  // out of range now
    };
    for (const Case& c : cases) {
      BeaconChoiceDialog dialog(Db(), state_, *prompter_, c.current);
      QVERIFY(dialog.Open());
      QCOMPARE(dialog.windowTitle(), QString("Select beacon"));
      QCOMPARE(dialog.ShowGroup()->checkedId(), c.show);
      QStringList ids, types;
      for (int row = 0; row < dialog.List()->rowCount(); ++row) {
        ids << dialog.List()->index(row, BeaconListModel::kIdField).data().toString();
        types << dialog.List()->index(row, BeaconListModel::kFvorField).data().toString();
      }
      QCOMPARE(ids, c.ids);
      if (c.current == 0) {
        QStringList shown;
        for (int column = 0; column < dialog.List()->columnCount(); ++column) {
          if (!dialog.Grid()->isColumnHidden(column)) {
            shown << dialog.List()->headerData(column, Qt::Horizontal).toString();
          }
        }
        QCOMPARE(shown, (QStringList{"ID", "Name", "Type", "Distance"}));
        QCOMPARE(types, (QStringList{"RSBN", "VORDME"}));
        QCOMPARE(dialog.List()->index(0, BeaconListModel::kFvorField).data(Qt::ForegroundRole),
                 QVariant(kGreen));
        QCOMPARE(dialog.List()->index(1, BeaconListModel::kFvorField).data(Qt::ForegroundRole),
                 QVariant(QColor(0, 0, 255)));
        QVERIFY(
            QRegularExpression("^\\d+\\.\\d$")
                .match(dialog.List()->index(0, BeaconListModel::kDistanceField).data().toString())
                .hasMatch());
        // "Show" filters the list.
        dialog.ShowGroup()->button(BeaconListModel::kVorDmeOnly)->click();
        QCOMPARE(dialog.List()->rowCount(), 1);
        dialog.ShowGroup()->button(BeaconListModel::kAll)->click();
        QCOMPARE(dialog.List()->rowCount(), 2);
      }
      dialog.Grid()->SelectRow(0);
      dialog.Cancel();
      QCOMPARE(dialog.ChosenBeacon(), 0);
    }
  }

  void closingARouteWithoutPointsOffersToDeleteIt() {
    StartOn(kRoute1);
    const qint64 empty = MakeRoute("Empty", {});
    const int routes = main_->RouteCount() + 1;
    RouteEditor* editor = Reopen(empty);
    QCOMPARE(editor->PointCount(), 0);
    QVERIFY(editor->Action("APoAdd")->isEnabled());
    QVERIFY(!editor->Action("ACoSelect")->isEnabled());
    prompter_->answer = false;
    editor->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    QCOMPARE(prompter_->questions, QStringList{"In route no nor one point\n\rDelete route?"});
    QCOMPARE(main_->RouteCount(), routes);
    QCOMPARE(main_->CurrentRouteCode(), empty);

    main_->EditRoute();
    prompter_->answer = true;
    main_->Editor()->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    QCOMPARE(main_->RouteCount(), routes - 1);
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM Routes WHERE Code = %1").arg(empty)),
             QVariant(0));
    QVERIFY(prompter_->errors.isEmpty());
  }

  void calculateStepsTheMeterOncePerLeg() {
    RouteEditor* editor = OpenEditor(kRoute2);
    QCOMPARE(editor->Meter()->format(), QString("Route no calculate "));
    QCOMPARE(editor->Meter()->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(editor->DistanceField()->palette().color(QPalette::Base), kNotCalculatedBackground);
    editor->SelectRow(2);
    QList<int> steps;
    connect(editor->Meter(), &QProgressBar::valueChanged, this,
            [&steps](int value) { steps << value; });
    editor->Action("ACalculate")->trigger();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 0}));
    QCOMPARE(editor->Meter()->format(), QString("Route calculate"));
    QCOMPARE(editor->Meter()->palette().color(QPalette::Text), kGreen);
    QCOMPARE(editor->DistanceField()->palette().color(QPalette::Base), kCalculatedBackground);
    QVERIFY(!editor->DistanceField()->text().isEmpty());
    QCOMPARE(RouteCalculated(kRoute2), 1);
    QCOMPARE(editor->CurrentRow(), 2);
    QVERIFY(!Column(editor, RoutePointsModel::kSColumn)[0].isEmpty());

    // A route of one point is refused before anything is calculated.
    const qint64 one = MakeRoute("One", {kUuee});
    editor = Reopen(one);
    editor->Action("ACalculate")->trigger();
    QCOMPARE(prompter_->errors, QStringList{"The route must contain not less two points"});
  }

  // Cancel in the calculation's progress box stops it and leaves the route as it was: nothing of
  // the legs computed before the cancel is kept.
  void calculateCancelledLeavesTheRouteAsItWas() {
    RouteEditor* editor = OpenEditor(kRoute2);
    const QString legs =
        QStringLiteral(
            "SELECT group_concat(ifnull(S, '-') || ',' || ifnull(OZMPU_V, '-') || ',' || "
            "ifnull(Sp, '-'), ';') FROM Points WHERE Route = %1")
            .arg(kRoute2);
    const QVariant before = Value(legs);
    QCOMPARE(RouteCalculated(kRoute2), 0);
    // The first chance the calculation gives the event loop, after its first leg.
    QTimer::singleShot(0, this, [this, editor] {
      auto* progress = editor->window()->findChild<QProgressDialog*>();
      QVERIFY(progress != nullptr);
      ++dialogsSeen_;
      progress->cancel();
    });
    editor->Action("ACalculate")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(RouteCalculated(kRoute2), 0);
    QCOMPARE(Value(legs), before);
    QCOMPARE(editor->Meter()->format(), QString("Route no calculate "));
    QVERIFY(editor->window()->findChild<QProgressDialog*>() == nullptr);
    // Calculated again without a cancel, it is stored whole.
    editor->Action("ACalculate")->trigger();
    QCOMPARE(RouteCalculated(kRoute2), 1);
    QVERIFY(Value(legs) != before);
  }

  // A progress box that has shown (on a machine too slow to finish the work within half a second)
  // and had the keys gives them back to the editor when it closes: the grid has the focus in the
  // active window, and Esc typed there closes the editor. The offscreen platform, like a desktop
  // without a window manager, makes no window active when the box goes.
  void keysComeBackToTheEditorAfterAProgressBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("box");
    QTest::newRow("calculation") << int(Qt::Key_F9) << int(Qt::NoModifier)
                                 << "Calculation of the route";
    QTest::newRow("report, through its preview")
        << int(Qt::Key_P) << int(Qt::ControlModifier) << "Preview";
  }
  void keysComeBackToTheEditorAfterAProgressBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, box);
    RouteEditor* editor = OpenEditor(kRoute1);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    QWidget* grid = editor->Grid();
    VK_TRY_COMPARE(QApplication::focusWidget(), grid);
    if (box == u"Preview") {
      WhenShown<ReportPreview>([](ReportPreview* preview) { preview->close(); });
    }
    ProgressBoxes boxes;
    boxes.ShowEachAtOnce(kEventWaitMs);
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(boxes.labels, QStringList{box});
    QCOMPARE(boxes.shown, 1);
    QCOMPARE(boxes.neverActive, 0);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(RouteCalculated(kRoute1), 1);
    VK_TRY_COMPARE(QApplication::focusWidget(), grid);
    QVERIFY(main_->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    VK_TRY_VERIFY(main_->Editor() == nullptr);
  }

  void headerFieldsTakeEnterAndTurnApostrophesIntoBackquotes() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QMdiSubWindow* frame = main_->Children()->currentSubWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get(), kEventWaitMs));
    QLineEdit* name = editor->NameEdit();
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, "Pilot's way");
    QCOMPARE(name->text(), QString("Pilot`s way"));
    QTest::keyClick(name, Qt::Key_Return);
    VK_TRY_VERIFY(editor->FlightLevelEdit()->hasFocus());
    QSpinBox* fl = editor->FlightLevelEdit();
    QCOMPARE(fl->singleStep(), 100);
    QCOMPARE(fl->maximum(), 99999);
    fl->setValue(10100);
    QCOMPARE(fl->text(), QString("10 100"));
    QTest::keyClick(fl, Qt::Key_Return);
    VK_TRY_VERIFY(editor->Grid()->hasFocus());
    // A pasted apostrophe goes when the field is left.
    name->setText("Pilot's other way");
    name->setFocus();
    editor->Grid()->setFocus();
    QCOMPARE(name->text(), QString("Pilot`s other way"));

    frame->close();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    QCOMPARE(Value("SELECT Name FROM Routes WHERE Code = 1"), QVariant("Pilot`s other way"));
    QCOMPARE(Value("SELECT FL FROM Routes WHERE Code = 1"), QVariant(10100));
    QCOMPARE(main_->CurrentRouteName(), QString("Pilot`s other way"));
  }

  void printAndExportsNeedACalculatedRouteWithPoints() {
    // The exports of a calculated route: exchange_window_test.cpp.
    RouteEditor* editor = OpenEditor(kRoute1);
    WhenShown<ReportPreview>([](ReportPreview* preview) { preview->close(); });
    editor->Action("APrint")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    editor = Reopen(kRoute2);
    prompter_->infos.clear();
    for (const char* name : {"APrint", "AExportPLN", "AExportK58", "AExportNA"}) {
      editor->Action(name)->trigger();
    }
    QCOMPARE(prompter_->errors, QStringList(4, "Route no calculate "));
    QVERIFY(prompter_->infos.isEmpty());
    QCOMPARE(dialogsSeen_, 1);  // no preview
    // Without points nothing happens at all.
    prompter_->errors.clear();
    editor = Reopen(MakeRoute("Empty", {}));
    editor->Action("APrint")->trigger();
    QVERIFY(prompter_->errors.isEmpty() && prompter_->infos.isEmpty());
  }

  // Print: the route's report from pp.fr3 in the preview; names print as written.
  void printShowsTheRouteReport() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QVERIFY(Exec("UPDATE Punkts SET Name = 'O''Hare <North> & Co' WHERE Code = 5"));
    QString text;
    WhenShown<ReportPreview>([&](ReportPreview* preview) {
      QVERIFY(preview->windowState().testFlag(Qt::WindowMaximized));
      QCOMPARE(preview->Zoom(), 1.0);
      QCOMPARE(preview->PageText(), QString("Page 1 of 1"));
      // Blanks a value keeps print as no-break spaces.
      text = preview->Document()->toPlainText().replace(QChar::Nbsp, u' ');
      preview->Action("AClose")->trigger();
    });
    editor->Action("APrint")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    for (const char* shown :
         {"Moscow - St Petersburg", "UUEE  Moscow Sheremetyevo", "ULLI  St Petersburg Pulkovo",
          "O'Hare <North> & Co", "599.0", "06L", "28R", "SHR Sheremetyevo 35"}) {
      QVERIFY2(text.contains(shown), qPrintable(QString("%1 in\n%2").arg(shown, text)));
    }
  }

  // A missing template, one of another report engine and a mistyped one: the report opening box,
  // no preview, and no query left open on the connection.
  void unreadableTemplatesGiveTheReportOpeningBox() {
    RouteEditor* editor = OpenEditor(kRoute1);
    QFile::remove(ProgramDir() + "/pp.fr3");
    editor->Action("APrint")->trigger();
    QCOMPARE(prompter_->errors.size(), 1);
    QCOMPARE(prompter_->errors[0],
             "Error of report opening pp.fr3\r\nFile not found: " +
                 QDir::toNativeSeparators(QFileInfo(ProgramDir() + "/pp.fr3").absoluteFilePath()));
    const struct {
      QByteArray content;
      const char* reason;
    } templates[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Report Version=\"4.7\">"
         "</Report>",
         "not an HTML report template"},
        {"<!DOCTYPE html>\n<p>{{Name}}</p>\n<p>{{Nmae}}</p>", "line 3: unknown variable \"Nmae\""},
    };
    for (const auto& t : templates) {
      QFile file(ProgramDir() + "/pp.fr3");
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(t.content);
      file.close();
      prompter_->errors.clear();
      editor->Action("APrint")->trigger();
      QCOMPARE(prompter_->errors.size(), 1);
      QVERIFY2(prompter_->errors[0].startsWith("Error of report opening pp.fr3\r\n"),
               qPrintable(prompter_->errors[0]));
      QVERIFY2(prompter_->errors[0].contains(t.reason), qPrintable(prompter_->errors[0]));
    }
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // SQLite refuses to drop a table while a statement is open on the connection.
    QVERIFY(Exec("CREATE TABLE Probe (X INTEGER)"));
    QVERIFY(Exec("DROP TABLE Probe"));
  }

  // A route long enough for three pages: the preview pages through them.
  void previewPagesThroughALongRoute() {
    StartOn(kRoute1);
    const qint64 route = MakeRoute("Long", {kUuee});
    int number = 1;
    int pages = 0;
    QString error;
    const auto report = ReportTemplate::Load(ProgramDir() + "/pp.fr3", &error);
    QVERIFY2(report.has_value(), qPrintable(error));
    while (pages < 3 && number < 400) {
      for (int i = 0; i < 5; ++i) {
        ++number;
        Exec(QStringLiteral("INSERT INTO Points (Route, Number, Punkt) VALUES (%1, %2, %3)")
                 .arg(route)
                 .arg(number)
                 .arg(number % 2 == 0 ? kTvr : kVld));
      }
      const CalcOutcome calc = CalculateRoute(Db(), state_.Lang(), route);
      QVERIFY2(calc.ok, qPrintable(calc.error));
      const RouteReportOutcome data = RouteReportData(Db(), state_.Lang(), route);
      QVERIFY2(data.ok, qPrintable(data.error));
      const auto html = report->Fill(data.data, &error);
      QVERIFY2(html.has_value(), qPrintable(error));
      pages = MakeReportDocument(*html, DefaultReportPageLayout())->pageCount();
    }
    QCOMPARE(pages, 3);
    RouteEditor* editor = Reopen(route);
    QStringList texts;
    WhenShown<ReportPreview>([&](ReportPreview* preview) {
      texts << preview->PageText();
      preview->Action("APrev")->trigger();
      texts << preview->PageText();
      preview->Action("ALast")->trigger();
      texts << preview->PageText();
      preview->Action("ANext")->trigger();
      texts << preview->PageText();
      preview->Action("APrev")->trigger();
      texts << preview->PageText();
      preview->close();
    });
    editor->Action("APrint")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QCOMPARE(texts, (QStringList{"Page 1 of 3", "Page 1 of 3", "Page 3 of 3", "Page 3 of 3",
                                 "Page 2 of 3"}));
  }

  // The report of a route too long to lay out whole, paginated page by page from pp.fr3: every
  // point once and in order, each page's rows within the page; its spreadsheet export, made
  // without the whole document, is the whole document's.
  void longRouteReportHasEveryPointOnceInOrder() {
    StartOn(kRoute1);
    constexpr int kPoints = 1500;
    const qint64 route = MakeLongRoute(kPoints);
    QVERIFY(route > 0);
    QString error;
    const auto report = ReportTemplate::Load(ProgramDir() + "/pp.fr3", &error);
    QVERIFY2(report.has_value(), qPrintable(error));
    const RouteReportOutcome data = RouteReportData(Db(), state_.Lang(), route);
    QVERIFY2(data.ok, qPrintable(data.error));
    auto parts = report->FillParts(data.data, &error);
    QVERIFY2(parts.has_value(), qPrintable(error));
    const QString html = parts->head + parts->rows.join(QString()) + parts->tail;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport paged(std::move(*parts), layout);
    QVERIFY(paged.Paginate(layout));
    QVERIFY(paged.Paged());
    const testing::PagedRows read = testing::ReadPagedRows(paged);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QStringList expected;
    for (int i = 1; i <= kPoints; ++i) expected << QString::number(i);
    QCOMPARE(read.numbers, expected);
    QVERIFY(paged.ReadingByRows().usable);
    QTextDocument whole;
    whole.setHtml(html);
    QCOMPARE(ReportSpreadsheetBytes(paged).value(), ReportSpreadsheetBytes(whole));
  }

  // A report too long to lay out whole paginates under a progress bar; cancelling it opens no
  // preview.
  void cancellingALongReportsPaginationOpensNoPreview() {
    StartOn(kRoute1);
    const qint64 route = MakeLongRoute(1500);
    QVERIFY(route > 0);
    RouteEditor* editor = Reopen(route);
    // Cancel in the box as soon as its bar moves, whether it shows by then or not.
    ProgressBoxes boxes(
        [](const QProgressDialog& box, int) { return box.labelText() == "Preview"; });
    bool previewShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<ReportPreview*>(widget) != nullptr) {
          previewShown = true;
          widget->close();
        }
      }
    });
    watch.start(5);
    editor->Action("APrint")->trigger();
    watch.stop();
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(boxes.cancelled, 1);
    QVERIFY(!previewShown);
  }

  // The progress boxes of a long route's report say what they do: the preview's opening, then
  // its PDF export.
  void longReportsProgressBoxesSayWhatTheyDo() {
    StartOn(kRoute1);
    const qint64 route = MakeLongRoute(1500);
    QVERIFY(route > 0);
    RouteEditor* editor = Reopen(route);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString pdf = out.filePath("route.pdf");
    ProgressBoxes boxes;
    WhenShown<ReportPreview>([pdf](ReportPreview* preview) {
      preview->SetSaveNameChooser([pdf](ReportPreview::ExportKind, QWidget*) { return pdf; });
      preview->SetFileOpener([](const QUrl&) { return true; });
      preview->Action("APDF")->trigger();
    });
    editor->Action("APrint")->trigger();
    QCOMPARE(dialogsSeen_, 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(boxes.labels, (QStringList{"Preview", "to PDF"}));
  }

  // The faults of the edits, forced by a failing trigger: the box, and the route as it was.
  void failedEditsShowTheirBoxAndKeepTheRoute() {
    RouteEditor* editor = OpenEditor(kRoute1);
    Exec(
        "CREATE TRIGGER ForcedFailure BEFORE INSERT ON Points "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    editor->SelectRow(0);
    ChoosePoint("VLD");
    editor->Action("APoAdd")->trigger();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of saving record [Points]\r\nforced failure"),
             qPrintable(prompter_->errors[0]));
    QCOMPARE(Column(editor, 0), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(Column(editor, 1), (QStringList{"UUEE", "TVR", "BLG", "CHD", "ULLI"}));
    QCOMPARE(Value("SELECT group_concat(Number) FROM (SELECT Number FROM Points "
                   "WHERE Route = 1 ORDER BY Number)"),
             QVariant("1,2,3,4,5"));
    QCOMPARE(RouteCalculated(kRoute1), 1);
    Exec("DROP TRIGGER ForcedFailure");

    // Deleting: the renumbering fails, the point stays.
    Exec(
        "CREATE TRIGGER ForcedFailure BEFORE UPDATE OF Number ON Points "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    prompter_->errors.clear();
    prompter_->answer = true;
    editor->SelectRow(2);
    editor->Action("APoDelete")->trigger();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of query opening [Points]\r\nforced failure"),
             qPrintable(prompter_->errors[0]));
    QCOMPARE(Column(editor, 1), (QStringList{"UUEE", "TVR", "BLG", "CHD", "ULLI"}));
    QCOMPARE(Value("SELECT count(*) FROM Points WHERE Route = 1"), QVariant(5));
    QCOMPARE(RouteCalculated(kRoute1), 1);
    Exec("DROP TRIGGER ForcedFailure");

    // The header: the box, the typed text kept, the editor left open.
    Exec(
        "CREATE TRIGGER ForcedFailure BEFORE UPDATE OF Name ON Routes "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    prompter_->errors.clear();
    editor->NameEdit()->setText("Typed name");
    editor->FlightLevelEdit()->setValue(9600);
    editor->Action("AClose")->trigger();
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of saving record [Routes]\r\nforced failure"),
             qPrintable(prompter_->errors[0]));
    QCOMPARE(main_->Editor(), editor);
    QCOMPARE(editor->NameEdit()->text(), QString("Typed name"));
    QCOMPARE(editor->FlightLevelEdit()->value(), 9600);
    editor->Action("ACalculate")->trigger();  // saves first: stops at the same box
    QCOMPARE(prompter_->errors.size(), 2);
    QCOMPARE(editor->NameEdit()->text(), QString("Typed name"));
    Exec("DROP TRIGGER ForcedFailure");
    editor->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    QCOMPARE(Value("SELECT Name FROM Routes WHERE Code = 1"), QVariant("Typed name"));
  }

  void pointSelectionModes() {
    StartOn(kRoute1);
    {
      PointSelectDialog dialog(Db(), state_, *prompter_, PointSelectDialog::kLocateCurrent, kVld);
      QVERIFY(dialog.Open());
      QCOMPARE(dialog.windowTitle(), QString("Select point"));
      const QModelIndex current = dialog.Grid()->currentIndex();
      QCOMPARE(dialog.Grid()->model()->index(current.row(), 1).data().toString(), QString("VLD"));
      dialog.Confirm();
      QCOMPARE(dialog.SelectedCode(), kVld);
      QVERIFY(dialog.SelectedId().isEmpty());
    }
    {
      PointSelectDialog dialog(Db(), state_, *prompter_, PointSelectDialog::kIdentifier, 0);
      QVERIFY(dialog.Open());
      QCOMPARE(dialog.Grid()->CurrentRow(), 0);  // the first point
      dialog.Grid()->keyboardSearch("uw");       // incremental search on the identifier
      dialog.Confirm();
      QCOMPARE(dialog.SelectedCode(), 0);
      QCOMPARE(dialog.SelectedId(), QString("UWKD"));
      QCOMPARE(dialog.SelectedLat(), QString("N55*36.35"));
      QCOMPARE(dialog.SelectedLon(), QString("E049*16.70"));
      QVERIFY(dialog.Open());  // shown again: the results cleared
      dialog.Cancel();
      QVERIFY(dialog.SelectedId().isEmpty());
      QCOMPARE(dialog.SelectedCode(), 0);
    }
  }

  void createOpensTheNewRouteInTheEditor() {
    StartOn(kRoute1);
    const int routes = main_->RouteCount();
    WhenShown<RouteCreateDialog>([](RouteCreateDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Creating the route"));
      d->FromGrid()->keyboardSearch("UW");
      d->ToGrid()->keyboardSearch("US");
      QCOMPARE(d->RouteIdField()->text(), QString("UWKD - USSS"));
      QCOMPARE(d->RouteNameField()->text(), QString("Kazan - Yekaterinburg Koltsovo"));
      d->Confirm();
    });
    main_->CreateRoute();
    QCOMPARE(dialogsSeen_, 1);
    RouteEditor* editor = main_->Editor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->NameEdit()->text(), QString("Kazan - Yekaterinburg Koltsovo"));
    QCOMPARE(Column(editor, 1), (QStringList{"UWKD", "USSS"}));
    QCOMPARE(editor->Meter()->format(), QString("Route no calculate "));
    QCOMPARE(Value(QStringLiteral("SELECT Dep_ID || '|' || Dest_ID FROM Routes WHERE Code = %1")
                       .arg(editor->Route())),
             QVariant("UWKD, N55* 36.35', E49* 16.70', +000411.00|"
                      "USSS, N56* 44.59', E60* 48.18', +000764.00"));
    editor->Action("AClose")->trigger();
    VK_TRY_VERIFY(main_->Editor() == nullptr);
    QCOMPARE(main_->RouteCount(), routes + 1);

    // A route whose end points cannot be written is not created at all; the dialog stays.
    Exec(
        "CREATE TRIGGER ForcedFailure BEFORE INSERT ON Points "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    WhenShown<RouteCreateDialog>([this](RouteCreateDialog* d) {
      d->Confirm();
      QVERIFY(d->isVisible());
      QCOMPARE(prompter_->errors.size(), 1);
      QVERIFY2(prompter_->errors[0].startsWith("Error of saving record [Routes]\r\nforced failure"),
               qPrintable(prompter_->errors[0]));
      d->Cancel();
    });
    main_->CreateRoute();
    QCOMPARE(dialogsSeen_, 2);
    QCOMPARE(main_->RouteCount(), routes + 1);
    QCOMPARE(Value("SELECT count(*) FROM Routes"), QVariant(routes + 1));
    QVERIFY(main_->Editor() == nullptr);
    Exec("DROP TRIGGER ForcedFailure");
    prompter_->errors.clear();

    // Cancelled: no route.
    WhenShown<RouteCreateDialog>([](RouteCreateDialog* d) { d->Cancel(); });
    main_->CreateRoute();
    QCOMPARE(main_->RouteCount(), routes + 1);
    QVERIFY(main_->Editor() == nullptr);
    QVERIFY(prompter_->errors.isEmpty());
  }

  void routeCreationTabsFromListToListToOk() {
    StartOn(kRoute1);
    RouteCreateDialog dialog(Db(), state_, *prompter_, main_.get());
    QVERIFY(dialog.Open());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kEventWaitMs));
    dialog.FromGrid()->setFocus();
    QTest::keyClick(dialog.FromGrid(), Qt::Key_Tab);
    VK_TRY_VERIFY(dialog.ToGrid()->hasFocus());
    QTest::keyClick(dialog.ToGrid(), Qt::Key_Tab);
    VK_TRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>("BOK"));
    dialog.Cancel();
  }
  // The points of the route cannot be read: the editor shows the box and closes, the route's
  // name and flight level as they were, the route current in the list and the menus back.
  void failedLoadShowsTheErrorAndClosesTheEditor() {
    for (const char* table : {"Punkts", "RSBN"}) {
      prompter_->errors.clear();
      StartOn(kRoute1);
      const QVariant before = Value(
          "SELECT Name || '|' || FL || '|' || FCalc FROM Routes "
          "WHERE Code = 1");
      QVERIFY(Exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(table)));
      prompter_->errors.clear();
      main_->EditRoute();
      QCOMPARE(prompter_->errors.size(), 1);
      QVERIFY2(prompter_->errors[0].startsWith("Error of query opening [Points]"),
               qPrintable(prompter_->errors[0]));
      VK_TRY_VERIFY(main_->Editor() == nullptr);
      QVERIFY(main_->RoutesPanel()->isVisibleTo(main_.get()));
      for (int i = 0; i < 4; ++i) QVERIFY(main_->TopMenu(i)->menuAction()->isVisible());
      QCOMPARE(main_->CurrentRouteCode(), kRoute1);
      QCOMPARE(prompter_->errors.size(), 1);
      QVERIFY(prompter_->questions.isEmpty());
      QCOMPARE(Value("SELECT Name || '|' || FL || '|' || FCalc FROM Routes WHERE Code = 1"),
               before);
      QCOMPARE(before, QVariant("Moscow - St Petersburg|8100|1"));
      QVERIFY(Exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(table)));
      main_.reset();
    }
  }
};

QTEST_MAIN(RouteEditorTest)
#include "routeeditor_test.moc"
