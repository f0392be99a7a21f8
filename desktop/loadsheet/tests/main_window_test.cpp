// The load planner's windows on the offscreen platform: start-up, seats, quick fills, spin
// edits, weights, the fuel calculator, the aircraft-file writer and the load sheet it opens, with
// the dialogs and the clock replaced by recorders.
#include "main_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "about_dialog.h"
#include "aircraft_file.h"
#include "balance.h"
#include "event_waits.h"
#include "language.h"
#include "load_scheme_dialog.h"
#include "messages.h"
#include "platform/whole_file.h"
#include "right_just_edit.h"
#include "seat_widget.h"
#include "spin_edit_gauge.h"
#include "text.h"

using namespace loadsheet;
using desktop::testing::DeliverPendingEvents;
using desktop::testing::kEventWaitMs;

namespace {

struct Recorded {
  QStringList messages;
  QStringList titles;  // of the message boxes
  int dialogs = 0;
  QStringList ownWindows;  // the program's own windows run, by class
  QStringList folders;     // where each open dialog started
  QStringList answers;     // returned by the open dialog in turn; empty when used up
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
    QFile::copy(entry.filePath(), to + "/" + entry.fileName());
  }
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  Recorded recorded_;

  QString Folder() const { return dir_->path(); }
  QString AircraftPath() const { return Folder() + "/aircraft/Aircraft.cfg"; }

  Environment Env() {
    Environment env;
    env.programFolder = Folder();
    env.chooseAircraftFile = [this](const QString&, const QString& folder) {
      ++recorded_.dialogs;
      recorded_.folders << folder;
      return recorded_.answers.isEmpty() ? QString() : recorded_.answers.takeFirst();
    };
    env.showMessage = [this](QMessageBox::Icon, const QString& title, const QString& text) {
      recorded_.messages << text;
      recorded_.titles << title;
    };
    int next = 0;
    env.random = [next]() mutable { return next++; };
    // The program's own windows show and close at once; a test may look at them on the way.
    env.runDialog = [this](QDialog& dialog) {
      recorded_.ownWindows << dialog.metaObject()->className();
      dialog.show();
      if (onOwnWindow_) onOwnWindow_(dialog);
      dialog.close();
    };
    env.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(21, 5, 1)); };
    env.chooseSaveFile = [](QWidget*) { return QString(); };
    env.choosePrinter = [](QPrinter&, QWidget*) { return false; };
    return env;
  }

  std::function<void(QDialog&)> onOwnWindow_;

  void WriteConfig(const QString& aircraft, const QString& extra = {}) {
    WriteAll(Folder() + "/config.cfg", ("[main]\r\nshow_scheme=1\r\naircraft_cfg=" + aircraft +
                                        "\r\n" + extra + "lng_file=English.lng\r\n")
                                           .toUtf8());
  }

  std::unique_ptr<MainWindow> Start() {
    std::unique_ptr<MainWindow> window = MainWindow::Create(Env());
    if (window) window->show();
    return window;
  }

  template <typename T>
  static T* Find(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    if (!child) qWarning("no child %s", name);
    return child;
  }

  static QString Text(QWidget* window, const char* name) {
    QLineEdit* edit = Find<QLineEdit>(window, name);
    return edit ? edit->text() : QString("<none>");
  }

  static void ClickSeat(QWidget* window, const char* name, Qt::MouseButton button) {
    SeatWidget* seat = Find<SeatWidget>(window, name);
    QVERIFY(seat);
    QTest::mouseClick(seat, button, Qt::NoModifier, QPoint(5, 5));
  }

  // The first `count` seats, row by row, as the left button takes them.
  static void TakeSeats(MainWindow* window, int count) {
    const TLoadModel& model = window->Model();
    for (size_t r = 0; r < model.rows.size() && count > 0; ++r) {
      for (size_t s = 0; s < model.rows[r].seats.size() && count > 0; ++s, --count) {
        window->SeatMouseDown(static_cast<int>(r), static_cast<int>(s), Qt::LeftButton);
      }
    }
  }

  // The level as the list offers it; a text the list lacks leaves the level empty.
  static void SetFuelInputs(QWidget* window, const QString& distance, const QString& level,
                            const QString& alternate) {
    Find<QLineEdit>(window, "edtFlightDistance")->setText(distance);
    auto* levels = Find<QComboBox>(window, "cmbFlightLevel");
    levels->setCurrentIndex(levels->findText(level));
    Find<QLineEdit>(window, "edtSpareDistance")->setText(alternate);
  }

  static void CalculateFuel(QWidget* window) {
    Find<QPushButton>(window, "btnCalculateFuel")->click();
  }

  using Tanks = std::array<int, 6>;
  static Tanks ModelTanks(const MainWindow* window) {
    Tanks tanks{};
    for (size_t i = 0; i < tanks.size(); ++i) tanks[i] = window->Model().tanks[i].mass;
    return tanks;
  }
  static Tanks SpinTanks(QWidget* window) {
    Tanks tanks{};
    for (size_t i = 0; i < tanks.size(); ++i) {
      tanks[i] = Find<SpinEditGauge>(window, qPrintable(QString("segFuel%1").arg(i)))->Value();
    }
    return tanks;
  }

  static QString CgText(const std::optional<double>& cg) {
    return QString::fromStdString(FormatCg(cg));
  }

  SheetEnvironment SheetEnv() {
    SheetEnvironment env;
    env.programFolder = Folder();
    env.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(21, 5, 1)); };
    env.showMessage = [this](QMessageBox::Icon, const QString& title, const QString& text) {
      recorded_.messages << text;
      recorded_.titles << title;
    };
    return env;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    recorded_ = Recorded();
    onOwnWindow_ = nullptr;
    const QString data = LOADSHEET_DATA;
    for (const char* folder : {"cfg", "lng", "img"}) {
      CopyFolder(data + "/" + folder, Folder() + "/" + folder);
    }
    QDir().mkpath(Folder() + "/aircraft");
    QVERIFY(QFile::copy(LOADSHEET_SAMPLE_AIRCRAFT, AircraftPath()));
    QFile(AircraftPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    WriteConfig(AircraftPath());
  }

  void startsWithEmptyWeightLayoutsAndCaptions() {
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Skarnwerk Trimora Vk730M"));
    // 121254.0 pounds, written with a tab before its comment.
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("54928"));
    QCOMPARE(Text(window.get(), "edtEmptyMac"), QString("45.6647398843931"));
    auto* chooser = Find<QComboBox>(window.get(), "cmbCompartment");
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(0), QString("Vk-730M 164 (two classes)"));
    QCOMPARE(chooser->itemText(1), QString("Vk-730M 180 (economy)"));
    QCOMPARE(Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->text(),
             QString("Write to aircraft.cfg"));
    QCOMPARE(Find<QGroupBox>(window.get(), "grpbxFrontCargo")->title(),
             QString("Front cargo holds"));
    QCOMPARE(window->Model().rows.size(), size_t{29});
    QCOMPARE(window->Model().numberSeat, 164);
    QCOMPARE(window->findChildren<SeatWidget*>().size(), 164);
    QCOMPARE(Find<SeatWidget>(window.get(), "_0_3")->toolTip(), QString("Row 1"));
    // 80000 - 54928 - 870 kg of equipment, capped at 18000.
    QCOMPARE(Text(window.get(), "edtLimitTakeoffWeight"), QString("80000"));
    QCOMPARE(Text(window.get(), "edtLimitLoadWeight"), QString("18000"));
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("18000"));
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString("55798"));
    QVERIFY(!Text(window.get(), "edtMacWithoutFuel").isEmpty());
    QVERIFY(recorded_.messages.isEmpty());
    QCOMPARE(recorded_.dialogs, 0);
  }

  void seatClicksAndQuickFillsChangeThePayload() {
    auto window = Start();
    QVERIFY(window);
    ClickSeat(window.get(), "_3_0", Qt::LeftButton);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("81"));
    QVERIFY(Find<SeatWidget>(window.get(), "_3_0")->Occupied());
    ClickSeat(window.get(), "_3_1", Qt::RightButton);  // an empty seat fills its row
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("486"));
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("17514"));
    ClickSeat(window.get(), "_3_5", Qt::RightButton);  // an occupied one empties it
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));

    Find<QPushButton>(window.get(), "btnRandom5")->click();
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString::number(164 * 81));
    QCOMPARE(window->Model().OccupiedSeats(), 164);
    Find<QPushButton>(window.get(), "btnRandom3")->click();  // draws 0, 1, 2, ...: every other
    QCOMPARE(window->Model().OccupiedSeats(), 82);
    Find<QPushButton>(window.get(), "btnRandom1")->click();
    QCOMPARE(window->Model().OccupiedSeats(), 0);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));
  }

  void cabinSurvivesReactivation() {
    auto window = Start();
    QVERIFY(window);
    window->SelectLayout(1);
    ClickSeat(window.get(), "_2_0", Qt::LeftButton);
    window->hide();  // as when a modal window closes and the main window shows again
    window->show();
    QCOMPARE(window->Model().numberSeat, 180);
    QCOMPARE(window->Model().OccupiedSeats(), 1);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("81"));
  }

  void cargoOverloadAndCentreOfGravity() {
    auto window = Start();
    QVERIFY(window);
    auto* hold = Find<SpinEditGauge>(window.get(), "segCargo0");
    hold->Edit()->setText("5000");  // typed beyond the 1000 kg capacity
    QCOMPARE(hold->Edit()->text(), QString("1000"));
    QCOMPARE(window->Model().holds[0].mass, 1000);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("1000"));

    Find<QPushButton>(window.get(), "btnRandom5")->click();
    for (int i = 1; i < 7; ++i) {
      Find<SpinEditGauge>(window.get(), qPrintable(QString("segCargo%1").arg(i)))->SetValue(9999);
    }
    // 13284 kg of passengers and 7200 kg of cargo exceed the 18000 kg limit.
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("20484"));
    // The overload word in the window's language, whole in its field.
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("Overload"));
    auto* remaining = Find<QLineEdit>(window.get(), "edtMaxLoadWeight");
    QVERIFY(remaining->width() > remaining->fontMetrics().horizontalAdvance("Overload"));

    Find<SpinEditGauge>(window.get(), "segFuel1")->SetValue(5000);
    QCOMPARE(window->Model().tanks[1].mass, 5000);
    BalanceResult expected =
        CalculateBalance(window->Model(), 54928, 45.6647398843931, 0);  // as shown
    QCOMPARE(Text(window.get(), "edtMacWithoutFuel"),
             QString::fromStdString(FormatCg(expected.zeroFuelCg)));
    QCOMPARE(Text(window.get(), "edtMacWithFuel"),
             QString::fromStdString(FormatCg(expected.takeoffCg)));
    QVERIFY(Text(window.get(), "edtMacWithFuel") != Text(window.get(), "edtMacWithoutFuel"));

    // The empty-weight CG as typed, with a decimal comma.
    Find<QLineEdit>(window.get(), "edtEmptyMac")->setText("25,5");
    expected = CalculateBalance(window->Model(), 54928, 25.5, 0);
    QCOMPARE(Text(window.get(), "edtMacWithoutFuel"),
             QString::fromStdString(FormatCg(expected.zeroFuelCg)));
    QVERIFY(recorded_.messages.isEmpty());
  }

  void equipmentChecksChangeTheWeights() {
    auto window = Start();
    QVERIFY(window);
    auto* list = Find<QListWidget>(window.get(), "chlstbxEquipment");
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->item(0)->text(), QString("Flight crew"));
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(list->item(4)->checkState(), Qt::Unchecked);
    list->item(4)->setCheckState(Qt::Checked);  // the spare wheel, 120 kg
    QVERIFY(window->Model().equipment[4].checked);
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString("55918"));
  }

  void fuelStaysWhenTheLayoutChanges() {
    auto window = Start();
    QVERIFY(window);
    Find<SpinEditGauge>(window.get(), "segFuel0")->SetValue(3000);
    Find<SpinEditGauge>(window.get(), "segCargo4")->SetValue(800);
    ClickSeat(window.get(), "_0_0", Qt::LeftButton);
    window->SelectLayout(1);
    QCOMPARE(window->Model().rows.size(), size_t{30});
    QCOMPARE(window->Model().OccupiedSeats(), 0);
    QCOMPARE(window->Model().tanks[0].mass, 3000);
    QCOMPARE(window->Model().holds[4].mass, 0);
    QCOMPARE(Find<SpinEditGauge>(window.get(), "segCargo4")->Value(), 0);
    QCOMPARE(window->findChildren<SeatWidget*>().size(), 180);
  }

  void writeButtonWritesTheStation() {
    auto window = Start();
    QVERIFY(window);
    const QByteArray before = ReadAll(AircraftPath());
    ClickSeat(window.get(), "_3_0", Qt::RightButton);
    const std::string station = StationLoadValue(window->Model());
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    const QByteArray after = ReadAll(AircraftPath());
    QVERIFY(after.contains(("station_load.0 = " + station + "\r\n").c_str()));
    QVERIFY(!after.contains("station_load.1"));
    // Every station after 0 goes, the one behind the gap in the numbering too; the rest of the
    // file (comments, the windows-1251 description, CRLF line ends) stays byte for byte.
    QByteArray expected = before;
    QCOMPARE(expected.count("\nstation_load."), 4);
    expected.replace("station_load.0 = 15000.0, -2.0, 0.0, 0.0, Weight\r\n",
                     ("station_load.0 = " + station + "\r\n").c_str());
    expected.replace("station_load.1 = 400.0, 40.0, 0.0, 0.0, Crew\r\n", "");
    expected.replace("station_load.2 = 170.0, 38.0, 0.0, 0.0, Engineer\r\n", "");
    expected.replace("station_load.4 = 1200.0, 25.0, 0.0, 0.0, Forward hold\r\n", "");
    QCOMPARE(after, expected);
    QCOMPARE(QFile(AircraftPath()).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadUser | QFile::WriteUser |
                                                      QFile::ReadGroup);
    // The load sheet follows and shows what was written; no message box before it.
    QVERIFY(recorded_.messages.isEmpty());
    QCOMPARE(recorded_.ownWindows, QStringList{"loadsheet::LoadSchemeDialog"});
  }

  // With "Show scheme" off the write is still confirmed.
  void writeIsConfirmedWithoutTheScheme() {
    auto window = Start();
    QVERIFY(window);
    window->findChild<QAction*>("S1")->trigger();
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("was written to \"" + AircraftPath() + "\""));
    QVERIFY(!recorded_.messages[0].contains("load sheet"));
    QVERIFY(recorded_.ownWindows.isEmpty());
  }

  // The system refuses the write (injected, so that this holds when the tests run as root, whom
  // the system lets write anything), then the file is marked read-only: said and kept each time.
  void unwritableAircraftFileIsReportedAndKept() {
    auto window = Start();
    QVERIFY(window);
    const QByteArray before = ReadAll(AircraftPath());
    {
      platform::ScopedWholeFileFault refused(platform::WholeFileStep::kCheckTarget, EACCES);
      Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    }
    QCOMPARE(ReadAll(AircraftPath()), before);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("not written"));
    QVERIFY(recorded_.messages[0].contains(QString::fromLocal8Bit(std::strerror(EACCES))));

    QFile(AircraftPath()).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(ReadAll(AircraftPath()), before);
    QCOMPARE(recorded_.messages.size(), 2);
    QVERIFY(recorded_.messages[1].contains("read-only"));
    QCOMPARE(QDir(Folder() + "/aircraft").entryList(QDir::Files | QDir::Hidden),
             QStringList{"Aircraft.cfg"});
  }

  void missingAircraftFileAsksOnceThenEnds() {
    WriteConfig(Folder() + "/deleted/Aircraft.cfg");
    QVERIFY(!MainWindow::Create(Env()));
    QCOMPARE(recorded_.dialogs, 1);
    // The dialog opens where the file was, as near as still exists.
    QCOMPARE(recorded_.folders, QStringList{Folder()});

    recorded_ = Recorded();
    recorded_.answers << AircraftPath();
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(window->AircraftPath(), AircraftPath());
    QVERIFY(ReadAll(Folder() + "/config.cfg").contains(AircraftPath().toUtf8()));
  }

  void malformedCentreOfGravityAsksForAnotherFile() {
    const QString bad = Folder() + "/bad/Aircraft.cfg";
    WriteAll(bad,
             "[WEIGHT_AND_BALANCE]\r\nempty_weight=50000\r\n"
             "empty_weight_CG_position=forward, 0, 0\r\n");
    WriteConfig(bad);
    recorded_.answers << bad;  // the same bad file again, then cancel
    QVERIFY(!MainWindow::Create(Env()));
    QCOMPARE(recorded_.messages.size(), 2);
    QCOMPARE(recorded_.dialogs, 2);

    recorded_ = Recorded();
    recorded_.answers << AircraftPath();
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(recorded_.messages.size(), 1);
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("54928"));
  }

  void centreOfGravityWithoutCommaStarts() {
    const QString plain = Folder() + "/plain/Aircraft.cfg";
    WriteAll(plain,
             "[WEIGHT_AND_BALANCE]\r\nempty_weight=50000\r\nempty_weight_CG_position=-3.5\r\n");
    WriteConfig(plain);
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("22650"));
    QCOMPARE(Text(window.get(), "edtEmptyMac"),
             QString::fromStdString(FormatPlain((4.4 + 3.5) / 17.3 * 100, 15)));
    QVERIFY(recorded_.messages.isEmpty());
  }

  // A file without the weights gives no window with figures computed from nothing: the user is
  // told what is missing and asked for another file.
  void aircraftFileWithoutWeightsIsRefusedByName() {
    struct Case {
      const char* text;
      const char* missing;
    };
    const Case cases[] = {
        {"[fltsim.0]\r\ntitle=Vk-730M\r\n", "has no empty_weight in [WEIGHT_AND_BALANCE]"},
        {"[WEIGHT_AND_BALANCE]\r\nempty_weight =\r\nempty_weight_CG_position = -3.5\r\n",
         "has no empty_weight in [WEIGHT_AND_BALANCE]"},
        {"[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n",
         "has no empty_weight_CG_position in [WEIGHT_AND_BALANCE]"},
    };
    for (const Case& c : cases) {
      recorded_ = Recorded();
      const QString bare = Folder() + "/bare/Aircraft.cfg";
      WriteAll(bare, c.text);
      WriteConfig(bare);
      QVERIFY(!MainWindow::Create(Env()));
      QCOMPARE(recorded_.messages.size(), 1);
      QVERIFY2(recorded_.messages[0].contains(c.missing), qPrintable(recorded_.messages[0]));
      QVERIFY(recorded_.messages[0].contains("Please choose another aircraft file"));
      QCOMPARE(recorded_.dialogs, 1);
    }
  }

  void refusedLayoutIsReportedWithoutSeats() {
    QByteArray layout = ReadAll(Folder() + "/cfg/Vk730M_164.cfg");
    layout.replace("max_cargo=7", "max_cargo=5");
    WriteAll(Folder() + "/cfg/Vk730M_164.cfg", layout);
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("cargo holds"));
    QCOMPARE(window->findChildren<SeatWidget*>().size(), 0);
    Find<SpinEditGauge>(window.get(), "segCargo6")->SetValue(500);  // no hold 6: ignored
    QCOMPARE(Find<SpinEditGauge>(window.get(), "segCargo6")->Value(), 0);
    Find<QPushButton>(window.get(), "btnRandom5")->click();
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));
    window->SelectLayout(1);
    QCOMPARE(window->findChildren<SeatWidget*>().size(), 180);
  }

  void missingPicturesAreReported() {
    QFile::remove(Folder() + "/img/EcoSeatLoad.bmp");
    QFile::remove(Folder() + "/img/Cabin.png");
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(recorded_.messages.size(), 2);
    QVERIFY(recorded_.messages[0].contains("EcoSeatLoad.bmp"));
    QVERIFY(recorded_.messages[1].contains("Cabin.png"));
    ClickSeat(window.get(), "_3_0", Qt::LeftButton);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("81"));
    window->grab();  // draws the fallback seat
  }

  void lastLayoutIndexOutOfRangeSelectsTheFirst() {
    for (const char* index : {"-1", "7"}) {
      WriteConfig(AircraftPath(), QString("last_cfg=%1\r\n").arg(index));
      auto window = Start();
      QVERIFY(window);
      QCOMPARE(Find<QComboBox>(window.get(), "cmbCompartment")->currentIndex(), 0);
      QCOMPARE(window->Model().numberSeat, 164);
    }
    WriteConfig(AircraftPath(), "last_cfg=1\r\n");
    auto window = Start();
    QCOMPARE(window->Model().numberSeat, 180);
    Find<QComboBox>(window.get(), "cmbCompartment")->setCurrentIndex(0);
    window->close();
    QVERIFY(ReadAll(Folder() + "/config.cfg").contains("last_cfg=0"));
  }

  void languageChoiceStoresOnlyPlainFileNames() {
    auto window = Start();
    QVERIFY(window);
    window->LanguageItemClick("../../etc/passwd");
    QVERIFY(!ReadAll(Folder() + "/config.cfg").contains("passwd"));
    window->LanguageItemClick("Russian");
    QVERIFY(ReadAll(Folder() + "/config.cfg").contains("lng_file=Russian.lng"));
    QCOMPARE(recorded_.messages.size(), 2);
    QVERIFY(recorded_.messages[1].contains("You must close application and run again"));

    // The next start reads the windows-1251 file.
    auto russian = Start();
    QCOMPARE(Find<QPushButton>(russian.get(), "btnWriteAircraftCfg")->text(),
             QString("Записать в aircraft.cfg"));
    QCOMPARE(Find<QListWidget>(russian.get(), "chlstbxEquipment")->item(0)->text(),
             QString("Лётный экипаж"));
  }

  // A centre of gravity below a ten-thousandth of a per cent is shown in plain decimals, which
  // the program reads back: no error, now or on any action.
  void tinyEmptyCentreOfGravityIsShownPlain() {
    const QString near = Folder() + "/near/Aircraft.cfg";
    WriteAll(near,
             "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n"
             "empty_weight_CG_position = 4.39999999, 0, 0\r\n");
    WriteConfig(near);
    auto window = Start();
    QVERIFY(window);
    const QString shown = Text(window.get(), "edtEmptyMac");
    QVERIFY2(shown.startsWith("0.0000000578034") && !shown.contains('E'), qPrintable(shown));
    QVERIFY(!Text(window.get(), "edtMacWithoutFuel").isEmpty());
    ClickSeat(window.get(), "_3_0", Qt::LeftButton);
    window->SelectLayout(1);
    QVERIFY(recorded_.messages.isEmpty());
  }

  // While the empty-weight centre of gravity is no number, the weights still follow every change
  // and the centres of gravity stay empty; the message comes once, when the user leaves the
  // field, not at every recomputation (a layout change alone made 21).
  void invalidEmptyCentreOfGravityGivesOneMessagePerAction() {
    auto window = Start();
    QVERIFY(window);
    auto* edit = Find<QLineEdit>(window.get(), "edtEmptyMac");
    edit->setText("aft");
    QVERIFY(Text(window.get(), "edtMacWithoutFuel").isEmpty());
    QVERIFY(edit->property("invalid").toBool());
    window->SelectLayout(1);
    ClickSeat(window.get(), "_3_0", Qt::LeftButton);
    Find<SpinEditGauge>(window.get(), "segFuel0")->SetValue(3000);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("81"));
    QVERIFY(Text(window.get(), "edtMacWithFuel").isEmpty());
    QVERIFY(recorded_.messages.isEmpty());

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("\"aft\" is not a valid centre of gravity"));
    QTest::keyClick(edit, Qt::Key_Return);  // the same text again: nothing new to say
    QCOMPARE(recorded_.messages.size(), 1);
  }

  // Typing the empty-weight centre of gravity recomputes at once.
  void editingTheEmptyCentreOfGravityRecomputes() {
    auto window = Start();
    QVERIFY(window);
    auto* edit = Find<QLineEdit>(window.get(), "edtEmptyMac");
    edit->selectAll();
    QTest::keyClicks(edit, "25,5");
    const BalanceResult expected = CalculateBalance(window->Model(), 54928, 25.5, 0);
    QCOMPARE(Text(window.get(), "edtMacWithoutFuel"),
             QString::fromStdString(FormatCg(expected.zeroFuelCg)));
    QVERIFY(!edit->property("invalid").toBool());
    QVERIFY(recorded_.messages.isEmpty());
  }

  // A layout that cannot be used changes nothing: the cabin, the fuel typed and its bars stay.
  void refusedLayoutKeepsTheCabinAndTheFuel() {
    auto window = Start();
    QVERIFY(window);
    auto* tank = Find<SpinEditGauge>(window.get(), "segFuel0");
    tank->Edit()->setText("2970");  // 90 % of tank 1
    ClickSeat(window.get(), "_3_0", Qt::LeftButton);
    QByteArray layout = ReadAll(Folder() + "/cfg/Vk730M_180.cfg");
    layout.replace("max_fuel=6", "max_fuel=4");
    WriteAll(Folder() + "/cfg/Vk730M_180.cfg", layout);

    auto* chooser = Find<QComboBox>(window.get(), "cmbCompartment");
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("fuel tanks"));
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(window->Model().numberSeat, 164);
    QCOMPARE(window->Model().OccupiedSeats(), 1);
    QCOMPARE(window->Model().tanks[0].mass, 2970);
    QCOMPARE(tank->Value(), 2970);
    QCOMPARE(tank->Edit()->text(), QString("2970"));
    QCOMPARE(tank->GaugeProgress(), 90);
    QCOMPARE(window->findChildren<SeatWidget*>().size(), 164);
  }

  // A cleared hold holds nothing, at once; the field shows 0 when the user leaves it.
  void clearingASpinEditEmptiesItsHold() {
    auto window = Start();
    QVERIFY(window);
    auto* hold = Find<SpinEditGauge>(window.get(), "segCargo4");
    hold->Edit()->setText("600");
    QCOMPARE(window->Model().holds[4].mass, 600);
    QCOMPARE(hold->GaugeProgress(), 50);
    hold->Edit()->clear();
    QCOMPARE(window->Model().holds[4].mass, 0);
    QCOMPARE(hold->GaugeProgress(), 0);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));
    QCOMPARE(hold->Edit()->text(), QString());
    hold->Edit()->setFocus();
    QTest::keyClick(hold->Edit(), Qt::Key_Return);
    QCOMPARE(hold->Edit()->text(), QString("0"));
  }

  // The first start without any configuration speaks English and asks for the aircraft file in
  // the simulator's aircraft folder (here the program folder is the simulator folder).
  void firstStartSpeaksEnglishAndAsksInTheAircraftFolder() {
    QFile::remove(Folder() + "/config.cfg");
    const QString aircraft = Folder() + "/Aircraft/QV_Vk-730M/Aircraft.cfg";
    WriteAll(aircraft, ReadAll(AircraftPath()));
    recorded_.answers << aircraft;
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(recorded_.folders, QStringList{Folder() + "/Aircraft"});
    QCOMPARE(Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->text(),
             QString("Write to aircraft.cfg"));
    // Every tagged control has its caption.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (widget->property("tag").toInt() == 0) continue;
      QString caption;
      if (auto* box = qobject_cast<QGroupBox*>(widget)) caption = box->title();
      if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
      QVERIFY2(!caption.isEmpty(), qPrintable(widget->property("tag").toString()));
    }
    const QByteArray config = ReadAll(Folder() + "/config.cfg");
    QVERIFY(config.contains(aircraft.toUtf8()));
    QVERIFY(!config.contains("lng_file"));  // English until the user chooses
  }

  // On a 1024 x 768 screen the window fits whole with its layout loaded, frame and a desktop
  // panel included, in either language; on a smaller screen (the offscreen platform's) it fits the
  // screen and scrolls. It may be resized.
  void windowFitsA1024By768Screen() {
    for (const char* language : {"English.lng", "Russian.lng"}) {
      WriteAll(Folder() + "/config.cfg", QString("[main]\r\naircraft_cfg=%1\r\nlng_file=%2\r\n")
                                             .arg(AircraftPath(), language)
                                             .toUtf8());
      auto window = Start();
      QVERIFY(window);
      const QSize natural = window->NaturalSize();
      QVERIFY2(
          natural.width() <= 1024 - 12 && natural.height() <= 768 - 40 - 30,
          qPrintable(
              QString("%1: %2 x %3").arg(language).arg(natural.width()).arg(natural.height())));
      const QRect screen = window->screen()->availableGeometry();
      QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
      QVERIFY(window->minimumSize() != window->maximumSize());  // resizable
      if (natural.width() <= screen.width() - 12 && natural.height() <= screen.height() - 40) {
        QCOMPARE(window->size(), natural);
      }
    }
  }

  // The program's own messages, tooltips and the sample layouts' titles come from the language
  // file: in the Russian window they are Russian.
  void ownMessagesSpeakTheWindowsLanguage() {
    WriteAll(Folder() + "/config.cfg",
             QString("[main]\r\naircraft_cfg=%1\r\nlng_file=Russian.lng\r\nshow_scheme=0\r\n")
                 .arg(AircraftPath())
                 .toUtf8());
    auto window = Start();
    QVERIFY(window);
    auto* chooser = Find<QComboBox>(window.get(), "cmbCompartment");
    QCOMPARE(chooser->itemText(1), QString("Vk-730M 180 (эконом)"));
    QCOMPARE(window->findChild<QAction*>("S1")->toolTip(),
             QString("Показывать схему загрузки после записи файла самолёта."));

    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    auto* edit = Find<QLineEdit>(window.get(), "edtEmptyMac");
    edit->setText("aft");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QFile(AircraftPath()).setPermissions(QFile::ReadOwner);
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(recorded_.messages.size(), 3);
    QCOMPARE(recorded_.messages[0], QString("Загрузка записана в «%1».").arg(AircraftPath()));
    QVERIFY(recorded_.messages[1].startsWith("«aft» — не центровка"));
    QCOMPARE(recorded_.messages[2],
             QString("Файл самолёта не записан; он остался прежним.\n«%1» — только для чтения.")
                 .arg(AircraftPath()));
  }

  // Every seat of the sample layouts stands on the cabin floor of the cabin picture, clear of the
  // flight deck, the galleys and the walls.
  void sampleSeatsStandOnTheCabinFloor() {
    auto window = Start();
    QVERIFY(window);
    const QImage cabin(Folder() + "/img/Cabin.png");
    QVERIFY(!cabin.isNull());
    const QRgb floor = qRgb(0xfb, 0xfb, 0xf8);
    auto* picture = Find<QLabel>(window.get(), "imgCompartment");
    for (int layout = 0; layout < 2; ++layout) {
      window->SelectLayout(layout);
      const QList<SeatWidget*> seats = window->findChildren<SeatWidget*>();
      QVERIFY(!seats.isEmpty());
      for (SeatWidget* seat : seats) {
        const QRect place = seat->geometry().translated(-picture->pos());
        QVERIFY2(cabin.rect().contains(place), qPrintable(seat->objectName()));
        for (int y = place.top(); y <= place.bottom(); ++y) {
          for (int x = place.left(); x <= place.right(); ++x) {
            if ((cabin.pixel(x, y) & 0xFFFFFF) != (floor & 0xFFFFFF)) {
              QFAIL(qPrintable(QString("layout %1, seat %2 covers %3,%4 off the floor")
                                   .arg(layout)
                                   .arg(seat->objectName())
                                   .arg(x)
                                   .arg(y)));
            }
          }
        }
      }
    }
  }

  // 2000 km at 10100 m with 300 km to the alternate, then 1000 km at 9100 m without one: the
  // plan shows, trip and total fuel are kept, and the total fills the tanks through their spin
  // edits, so that the weights and the centres of gravity count the same fuel.
  void fuelCalculatorPlansAndFillsTheTanks() {
    auto window = Start();
    QVERIFY(window);
    auto* levels = Find<QComboBox>(window.get(), "cmbFlightLevel");
    QCOMPARE(levels->count(), 6);
    QCOMPARE(levels->itemText(0), QString("9100"));
    QCOMPARE(levels->itemText(5), QString("11600"));
    QCOMPARE(levels->currentText(), QString());  // no level until one is chosen
    QVERIFY(Find<QPushButton>(window.get(), "btnCalculateFuel")->isEnabled());

    SetFuelInputs(window.get(), "2000", "10100", "300");
    CalculateFuel(window.get());
    QVERIFY(recorded_.messages.isEmpty());
    QCOMPARE(Text(window.get(), "edtFlightFuel"), QString("12785"));
    QCOMPARE(Text(window.get(), "edtSpareFuel"), QString("5181"));
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString("17966"));
    QCOMPARE(Text(window.get(), "edtHours"), QString("2"));
    QCOMPARE(Text(window.get(), "edtMinutes"), QString("29"));
    QCOMPARE(window->TripFuel(), 12785);
    QCOMPARE(window->TotalFuel(), 17966);
    const Tanks filled = {3300, 2791, 4542, 0, 2791, 4542};
    QCOMPARE(ModelTanks(window.get()), filled);
    QCOMPARE(SpinTanks(window.get()), filled);
    QCOMPARE(Text(window.get(), "edtLimitTakeoffWeight"), QString("92785"));
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(54928 + 870 + 17966));
    const BalanceResult balance = CalculateBalance(window->Model(), 54928, 45.6647398843931, 12785);
    QCOMPARE(Text(window.get(), "edtMacWithFuel"), CgText(balance.takeoffCg));
    QCOMPARE(Text(window.get(), "edtMacLanding"), CgText(balance.landingCg));

    SetFuelInputs(window.get(), "1000", "9100", "");
    CalculateFuel(window.get());
    QCOMPARE(Text(window.get(), "edtFlightFuel"), QString("8092"));
    QCOMPARE(Text(window.get(), "edtSpareFuel"), QString("5000"));
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString("13092"));
    QCOMPARE(Text(window.get(), "edtHours"), QString("1"));
    QCOMPARE(Text(window.get(), "edtMinutes"), QString("26"));
    QCOMPARE(ModelTanks(window.get()), (Tanks{3300, 1573, 3323, 0, 1573, 3323}));
    QVERIFY(recorded_.messages.isEmpty());
  }

  // Each failed check shows its key's text in a box titled "Error" and changes nothing.
  void fuelChecksShowTheirTextInAnErrorBox() {
    auto window = Start();
    QVERIFY(window);
    const Language english = Language::Open(Folder().toStdString(), "English.lng");
    struct Case {
      const char* distance;
      const char* level;
      const char* alternate;
      const char* key;
    };
    const Case cases[] = {
        {"", "10100", "0", "#151"},       {"0", "10100", "0", "#151"},
        {"5001", "10100", "0", "#151"},   {"1000", "", "0", "#152"},
        {"1000", "9100", "1501", "#153"},
    };
    for (const Case& c : cases) {
      recorded_ = Recorded();
      SetFuelInputs(window.get(), c.distance, c.level, c.alternate);
      CalculateFuel(window.get());
      const QString expected = QString::fromStdString(english.TranslateText(c.key));
      QVERIFY(!expected.isEmpty());
      QCOMPARE(recorded_.messages, QStringList{expected});
      QCOMPARE(recorded_.titles, QStringList{"Error"});
      QCOMPARE(Text(window.get(), "edtFuelTotal"), QString());
      QCOMPARE(window->TotalFuel(), 0);
      QCOMPARE(ModelTanks(window.get()), Tanks{});
    }
    // The longest flight at the highest level, to the farthest alternate, is accepted.
    recorded_ = Recorded();
    SetFuelInputs(window.get(), "5000", "11600", "1500");
    CalculateFuel(window.get());
    QVERIFY(recorded_.messages.isEmpty());
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString("38919"));
  }

  // A language file without the key gives an empty text, still in a box titled "Error".
  void fuelCheckWithoutItsTextShowsAnEmptyBox() {
    QByteArray english = ReadAll(Folder() + "/lng/English.lng");
    const qsizetype at = english.indexOf("\r\n151=");
    QVERIFY(at > 0);
    english.remove(at, english.indexOf("\r\n", at + 2) - at);
    WriteAll(Folder() + "/lng/English.lng", english);
    auto window = Start();
    QVERIFY(window);
    CalculateFuel(window.get());
    QCOMPARE(recorded_.messages, QStringList{QString()});
    QCOMPARE(recorded_.titles, QStringList{"Error"});
  }

  // A total beyond the tanks ("#154"): the plan of the last calculation stays loaded and counted.
  // No inputs give one (the most is 38919 kg), so the total goes in directly.
  void refusedTotalLeavesTheTanksAndTheKeptFuel() {
    auto window = Start();
    QVERIFY(window);
    SetFuelInputs(window.get(), "1000", "9100", "0");
    CalculateFuel(window.get());
    const Tanks loaded = ModelTanks(window.get());
    const QString takeoff = Text(window.get(), "edtTakeoffWeight");
    const QString takeoffCg = Text(window.get(), "edtMacWithFuel");

    QVERIFY(!window->FillTanks(12000, 39751));
    const Language english = Language::Open(Folder().toStdString(), "English.lng");
    QCOMPARE(recorded_.messages, QStringList{QString::fromStdString(english.Text("154"))});
    QCOMPARE(recorded_.titles, QStringList{"Error"});
    QCOMPARE(ModelTanks(window.get()), loaded);
    QCOMPARE(SpinTanks(window.get()), loaded);
    QCOMPARE(window->TripFuel(), 8092);
    QCOMPARE(window->TotalFuel(), 13092);
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), takeoff);
    QCOMPARE(Text(window.get(), "edtLimitTakeoffWeight"), QString("88092"));
    QCOMPARE(Text(window.get(), "edtMacWithFuel"), takeoffCg);

    // The sample tanks (3300, 9500, 5425, tank 4 6600) take the patterns and the maximum whole.
    const std::pair<int, Tanks> totals[] = {
        {30000, {3300, 7925, 5425, 0, 7925, 5425}},
        {21500, {3300, 3675, 5425, 0, 3675, 5425}},
        {39750, {3300, 9500, 5425, 6600, 9500, 5425}},
    };
    for (const auto& [total, tanks] : totals) {
      QVERIFY(window->FillTanks(10000, total));
      QCOMPARE(ModelTanks(window.get()), tanks);
      QCOMPARE(window->TotalFuel(), total);
    }
    QCOMPARE(recorded_.messages.size(), 1);

    // A smaller tank 4 takes what it can: its spin edit clamps the share.
    QByteArray layout = ReadAll(Folder() + "/cfg/Vk730M_180.cfg");
    QVERIFY(layout.contains("fuel_weight.3=6600"));
    layout.replace("fuel_weight.3=6600", "fuel_weight.3=6000");
    WriteAll(Folder() + "/cfg/Vk730M_180.cfg", layout);
    window->SelectLayout(1);
    QVERIFY(window->FillTanks(10000, 39750));
    QCOMPARE(ModelTanks(window.get()), (Tanks{3300, 9500, 5425, 6000, 9500, 5425}));
  }

  // The calculated total reaches the tanks whole: with a large tank 1 (tank 2's share negative)
  // and with an odd total. The take-off weight counts the fuel the tanks hold.
  void calculatedFuelReachesTheTanksWhole() {
    QByteArray layout = ReadAll(Folder() + "/cfg/Vk730M_164.cfg");
    QVERIFY(layout.contains("fuel_weight.0=3300"));
    layout.replace("fuel_weight.0=3300", "fuel_weight.0=11000");
    WriteAll(Folder() + "/cfg/Vk730M_164.cfg", layout);
    auto window = Start();
    QVERIFY(window);
    window->SelectLayout(0);
    struct Case {
      const char* distance;
      const char* level;
      const char* alternate;
      int total;
      Tanks tanks;
    } cases[] = {
        {"1000", "9100", "", 13092, {11000, 0, 1046, 0, 0, 1046}},
        {"777", "10600", "333", 12937, {11000, 0, 969, 0, 0, 968}},
    };
    for (const Case& c : cases) {
      SetFuelInputs(window.get(), c.distance, c.level, c.alternate);
      CalculateFuel(window.get());
      QCOMPARE(Text(window.get(), "edtFuelTotal"), QString::number(c.total));
      QCOMPARE(ModelTanks(window.get()), c.tanks);
      QCOMPARE(SpinTanks(window.get()), c.tanks);
      QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(54928 + 870 + c.total));
    }
    QVERIFY(recorded_.messages.isEmpty());
  }

  // A message box is no activation: the fuel error keeps the layout and the cabin.
  void fuelErrorBoxKeepsTheCabin() {
    auto window = Start();
    QVERIFY(window);
    window->SelectLayout(1);
    ClickSeat(window.get(), "_2_0", Qt::LeftButton);
    SetFuelInputs(window.get(), "", "10100", "0");
    CalculateFuel(window.get());
    QCOMPARE(recorded_.messages.size(), 1);
    QCOMPARE(window->Model().numberSeat, 180);
    QCOMPARE(window->Model().OccupiedSeats(), 1);
  }

  // Closing the about box is no activation: the cabin, the holds, the fuel and the layout in use
  // stay, and so do the figures (even when the stored layout has changed on disk meanwhile).
  void aboutBoxKeepsTheLoad() {
    auto window = Start();
    QVERIFY(window);
    SetFuelInputs(window.get(), "2000", "10100", "300");
    CalculateFuel(window.get());
    auto* chooser = Find<QComboBox>(window.get(), "cmbCompartment");
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    ClickSeat(window.get(), "_2_0", Qt::LeftButton);
    Find<SpinEditGauge>(window.get(), "segCargo4")->SetValue(800);
    QByteArray layout = ReadAll(Folder() + "/cfg/Vk730M_180.cfg");
    layout.replace("fuel_weight.1=9500", "fuel_weight.1=2000");  // tank 2 left
    WriteAll(Folder() + "/cfg/Vk730M_180.cfg", layout);
    const Tanks tanks = ModelTanks(window.get());
    QStringList figures;
    const char* fields[] = {"edtCurrentLoadWeight", "edtTakeoffWeight", "edtLandingWeight",
                            "edtFuelTotal",         "edtMacWithFuel",   "edtMacLanding"};
    for (const char* name : fields) figures << Text(window.get(), name);

    // Through the menu, as the user opens it.
    QAction* about = window->findChild<QAction*>("mitAbout");
    QVERIFY(about);
    about->trigger();
    QCOMPARE(recorded_.ownWindows, QStringList{"loadsheet::AboutDialog"});
    QCOMPARE(chooser->currentIndex(), 1);
    QCOMPARE(window->Model().numberSeat, 180);
    QCOMPARE(window->Model().OccupiedSeats(), 1);
    QVERIFY(Find<SeatWidget>(window.get(), "_2_0")->Occupied());
    QCOMPARE(window->Model().holds[4].mass, 800);
    QCOMPARE(Find<SpinEditGauge>(window.get(), "segCargo4")->Value(), 800);
    QCOMPARE(ModelTanks(window.get()), tanks);
    QCOMPARE(SpinTanks(window.get()), tanks);
    QStringList after;
    for (const char* name : fields) after << Text(window.get(), name);
    QCOMPARE(after, figures);
    QVERIFY(recorded_.messages.isEmpty());
  }

  // A layout refused at start leaves no load to write: the write is refused with the reason, the
  // aircraft file keeps its stations and no sheet opens. A usable layout chosen then writes.
  void refusedLayoutWritesNothing() {
    for (const char* file : {"/cfg/Vk730M_164.cfg", "/cfg/Vk730M_180.cfg"}) {
      QByteArray layout = ReadAll(Folder() + file);
      QVERIFY(layout.contains("\npoint.1="));
      layout.replace("\npoint.1=4,", "\npoint.1=abc,");
      layout.replace("\npoint.1=6,", "\npoint.1=abc,");
      WriteAll(Folder() + file, layout);
    }
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("'abc'") || recorded_.messages[0].contains("\"abc\""));
    const QByteArray before = ReadAll(AircraftPath());
    Find<SpinEditGauge>(window.get(), "segFuel0")->SetValue(1000);  // no tanks: nothing held
    for (bool scheme : {true, false}) {
      window->findChild<QAction*>("S1")->setChecked(scheme);
      Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
      QCOMPARE(ReadAll(AircraftPath()), before);
      QCOMPARE(recorded_.messages.size(), 1 + (scheme ? 1 : 2));
      QVERIFY(recorded_.messages.last().contains("nothing was written"));
      QCOMPARE(recorded_.titles.last(), QString("Error"));
    }
    QVERIFY(recorded_.ownWindows.isEmpty());
    // Choosing a refused layout again changes nothing; a usable one restores the write.
    window->SelectLayout(1);
    QCOMPARE(recorded_.messages.size(), 4);
    WriteAll(Folder() + "/cfg/Vk730M_180.cfg",
             ReadAll(QString(LOADSHEET_DATA) + "/cfg/Vk730M_180.cfg"));
    window->SelectLayout(1);
    QCOMPARE(window->Model().numberSeat, 180);
    window->findChild<QAction*>("S1")->setChecked(false);
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QVERIFY(ReadAll(AircraftPath()) != before);
    QVERIFY(recorded_.messages.last().contains("was written"));
  }

  // Fuel typed into the tanks is the fuel on board: the take-off and landing weights, the total
  // fuel and the limit count it as they count the calculator's, before a calculation and after.
  void typedFuelCountsInEveryWeight() {
    auto window = Start();
    QVERIFY(window);
    const int zeroFuel = 54928 + 870;
    auto* tank1 = Find<SpinEditGauge>(window.get(), "segFuel0");
    auto* tank2 = Find<SpinEditGauge>(window.get(), "segFuel1");
    tank1->Edit()->setFocus();
    tank1->Edit()->selectAll();
    QTest::keyClicks(tank1->Edit(), "3000");
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString("3000"));
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(zeroFuel + 3000));
    QCOMPARE(Text(window.get(), "edtLandingWeight"), QString::number(zeroFuel + 3000));
    QCOMPARE(Text(window.get(), "edtLimitLoadWeight"),
             QString::number(std::min(80000 - zeroFuel - 3000, 18000)));

    SetFuelInputs(window.get(), "2000", "10100", "300");
    CalculateFuel(window.get());
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString("17966"));
    QCOMPARE(Text(window.get(), "edtLandingWeight"), QString::number(zeroFuel + 17966 - 12785));
    // 2791 kg in tank 2 left; the user adds 3000 kg, which lowers the load limit below 18000.
    tank2->Edit()->setText("5791");
    const int total = 17966 + 3000;
    QCOMPARE(window->TotalFuel(), total);
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString::number(total));
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(zeroFuel + total));
    QCOMPARE(Text(window.get(), "edtLandingWeight"), QString::number(zeroFuel + total - 12785));
    QCOMPARE(Text(window.get(), "edtLimitLoadWeight"), QString::number(92785 - zeroFuel - total));
    // The sheet shows the same fuel on board.
    QCOMPARE(QString::fromStdString(window->SheetSource().fuelTotal), QString::number(total));
    // Emptied below the trip fuel: the plane lands with nothing left, at its zero-fuel weight.
    for (int i = 0; i < 6; ++i) {
      Find<SpinEditGauge>(window.get(), qPrintable(QString("segFuel%1").arg(i)))->SetValue(0);
    }
    tank1->SetValue(2000);
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(zeroFuel + 2000));
    QCOMPARE(Text(window.get(), "edtLandingWeight"), QString::number(zeroFuel));
    QCOMPARE(Text(window.get(), "edtMacLanding"), Text(window.get(), "edtMacWithoutFuel"));
    tank1->SetValue(0);
    QCOMPARE(Text(window.get(), "edtFuelTotal"), QString());
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString::number(zeroFuel));
    QVERIFY(recorded_.messages.isEmpty());
  }

  // Tab goes through what the user types or presses and passes every computed figure by: from
  // the alternate distance to the calculate button, not into the trip, reserve and total fuel.
  void tabSkipsTheReadOnlyResults() {
    auto window = Start();
    QVERIFY(window);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get(), kEventWaitMs));
    auto* alternate = Find<QLineEdit>(window.get(), "edtSpareDistance");
    alternate->setFocus();
    VK_TRY_VERIFY(alternate->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(window.get(), "btnCalculateFuel"));
    // The whole chain, once round: no read-only field on it, every input on it.
    QSet<QWidget*> visited;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 200; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      auto* edit = qobject_cast<QLineEdit*>(focus);
      QVERIFY2(!edit || !edit->isReadOnly(), qPrintable(focus->objectName()));
      if (focus == start) break;
      visited.insert(focus);
    }
    for (const char* name : {"edtFlightDistance", "cmbFlightLevel", "edtEmptyMac"}) {
      QVERIFY2(visited.contains(Find<QWidget>(window.get(), name)), name);
    }
    // A click still selects a figure to copy.
    auto* total = Find<QLineEdit>(window.get(), "edtFuelTotal");
    QTest::mouseClick(total, Qt::LeftButton);
    QVERIFY(total->hasFocus());
  }

  // The menus and the sheet's menu speak the window's language; the overload word too, and the
  // layout chooser shows the longest title whole.
  void menusSheetAndChooserSpeakTheLanguage() {
    WriteAll(Folder() + "/config.cfg",
             "[main]\r\nshow_scheme=1\r\naircraft_cfg=" + AircraftPath().toUtf8() +
                 "\r\nlng_file=Russian.lng\r\n");
    auto window = Start();
    QVERIFY(window);
    const Language russian = Language::Open(Folder().toStdString(), "Russian.lng");
    auto lng = [&](int key) { return QString::fromStdString(russian.Text(std::to_string(key))); };
    QStringList menus;
    for (QAction* action : window->menuBar()->actions()) menus << action->text();
    QCOMPARE(menus, (QStringList{lng(390), lng(391), lng(394)}));
    QCOMPARE(menus[1], QString("Настройки"));
    QMenu* options = window->menuBar()->actions()[1]->menu();
    QCOMPARE(options->actions()[0]->text(), lng(392));
    QCOMPARE(window->findChild<QAction*>("S1")->text(), lng(393));

    TakeSeats(window.get(), 164);
    for (int i = 0; i < 7; ++i) {
      Find<SpinEditGauge>(window.get(), qPrintable(QString("segCargo%1").arg(i)))->SetValue(9999);
    }
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("Перегруз"));

    QStringList sheetMenu;
    onOwnWindow_ = [&](QDialog& dialog) {
      for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->objectName() == "Print" || action->objectName() == "SaveToFile") {
          sheetMenu << action->text();
        }
      }
    };
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(sheetMenu, (QStringList{lng(385), lng(386)}));
    QCOMPARE(sheetMenu[0], QString("Печать"));

    auto* chooser = Find<QComboBox>(window.get(), "cmbCompartment");
    QStyleOptionComboBox option;
    option.initFrom(chooser);
    option.editable = false;
    option.frame = true;
    const QRect field = chooser->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, chooser);
    for (int i = 0; i < chooser->count(); ++i) {
      const QString title = chooser->itemText(i);
      // The label keeps a pixel on each side of its text.
      QVERIFY2(chooser->fontMetrics().horizontalAdvance(title) + 2 <= field.width(),
               qPrintable(title));
    }
    QCOMPARE(chooser->itemText(1), lng(206));
  }

  // "Write" with the sheet on: the sheet opens with the cabin's figures under the caption
  // "#800"; when it closes, the window keeps the load the sheet was made from.
  void writeOpensTheFilledSheetAndKeepsTheLoad() {
    auto window = Start();
    QVERIFY(window);
    TakeSeats(window.get(), 25);
    Find<SpinEditGauge>(window.get(), "segCargo0")->SetValue(250);
    SetFuelInputs(window.get(), "2000", "10100", "300");
    CalculateFuel(window.get());
    const QString load = Text(window.get(), "edtCurrentLoadWeight");
    QCOMPARE(load, QString::number(25 * 81 + 250));
    const QString takeoff = Text(window.get(), "edtTakeoffWeight");
    const QString takeoffCg = Text(window.get(), "edtMacWithFuel");
    const BalanceResult balance = CalculateBalance(window->Model(), 54928, 45.6647398843931, 12785);

    QMap<QString, QString> shown;
    QString caption;
    onOwnWindow_ = [&](QDialog& dialog) {
      caption = dialog.windowTitle();
      for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        shown[field->objectName()] = field->text();
      }
    };
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(caption, QString("Load and trim sheet"));
    const QMap<QString, QString> expected = {
        {"edtTotalPassenger", "25"},
        {"edtPassenger2_1", "2"},
        {"edtPassenger3_1", "1"},
        {"edtPassenger1_1", "23"},
        {"edtCloudWeight", "46"},
        {"edtCargo1_1", "250"},
        {"edtCargo1_2", "250"},
        {"edtCargo5_1", "0"},
        {"edtTotalCargo1", "250"},
        {"edtBaggage1", "250"},
        {"edtMail1", "0"},
        {"edtLoad1", "0"},
        {"edtNumberSeat1", "164"},
        {"edtPilots", "4"},
        {"edtServiceMans", "5"},
        {"edtFood", "250"},
        {"edtCommWeight", load},
        {"edtTakeoffLoad", takeoff},
        {"edtEmptyLoad", "54928"},
        {"edtCrewLoad", "870"},
        {"edtFuelTakeoffLoad", "17966"},
        {"edtFuelFlow", "12785"},
        {"edtMaxTakeoffLoad", "92785"},
        {"edtMaxTakeoffWeight", "100000"},
        {"edtWithoutFuelLoad", QString::number(54928 + 870 + load.toInt())},
        {"edtCurrentLoad", QString::number(takeoff.toInt() - load.toInt())},
        {"edtMacEmpty", "45.6647398843931"},
        {"edtMacTakeoff", takeoffCg},
        {"edtMacRange1", takeoffCg},
        {"edtMacUnknown", CgText(balance.cgWithFuelWithoutPassengers)},
        {"edtDateTime1", "07.03.24 21:05:01"},
        {"edtDateTime2", "07.03.24 21:05:01"},
        {"edtDateFilght1", "07.03"},
        {"edtDateFilght3", "07.03"},
        {"edtAirline", ""},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      QVERIFY2(shown.contains(it.key()), qPrintable(it.key()));
      QCOMPARE(shown[it.key()], it.value());
    }
    QVERIFY(!CgText(balance.cgWithFuelWithoutPassengers).isEmpty());
    QCOMPARE(recorded_.ownWindows, QStringList{"loadsheet::LoadSchemeDialog"});
    // On the sheet's return the window still shows what was written: cabin, holds and fuel.
    QCOMPARE(window->Model().OccupiedSeats(), 25);
    QCOMPARE(Find<SpinEditGauge>(window.get(), "segCargo0")->Value(), 250);
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), load);
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), takeoff);
    QCOMPARE(Text(window.get(), "edtMacWithFuel"), takeoffCg);
    QVERIFY(recorded_.messages.isEmpty());
  }

  // 100 passengers with 1000, 2000 and 1300 kg in the holds, as the sheet splits them.
  void sheetSplitsTheWindowsCargo() {
    auto window = Start();
    QVERIFY(window);
    TakeSeats(window.get(), 100);
    struct Case {
      int front;   // segCargo0, at most 1000 kg
      int middle;  // segCargo4
      const char* baggage;
      const char* mail;
      const char* freight;
    };
    const Case cases[] = {
        {1000, 0, "1000", "0", "0"},
        {1000, 1000, "1200", "142", "658"},
        {1000, 300, "1200", "92", "8"},
    };
    for (const Case& c : cases) {
      Find<SpinEditGauge>(window.get(), "segCargo0")->SetValue(c.front);
      Find<SpinEditGauge>(window.get(), "segCargo4")->SetValue(c.middle);
      LoadSchemeDialog sheet(window->SheetSource(), SheetEnv());
      sheet.show();
      QCOMPARE(sheet.Field("edtTotalPassenger")->text(), QString("100"));
      QCOMPARE(sheet.Field("edtTotalCargo2")->text(), QString::number(c.front + c.middle));
      QCOMPARE(sheet.Field("edtBaggage2")->text(), QString(c.baggage));
      QCOMPARE(sheet.Field("edtMail2")->text(), QString(c.mail));
      QCOMPARE(sheet.Field("edtLoad2")->text(), QString(c.freight));
    }
    QVERIFY(recorded_.messages.isEmpty());
  }

  // While the empty-weight centre of gravity is no number, the sheet's centres of gravity are
  // empty, as the window's are.
  void sheetLeavesUndefinedCentresOfGravityEmpty() {
    auto window = Start();
    QVERIFY(window);
    TakeSeats(window.get(), 10);
    Find<QLineEdit>(window.get(), "edtEmptyMac")->setText("aft");
    LoadSchemeDialog sheet(window->SheetSource(), SheetEnv());
    sheet.show();
    for (const char* name : {"edtMacWithoutFuel", "edtMacTakeoff", "edtMacLanding", "edtMacUnknown",
                             "edtMacRange1", "edtMacRange2"}) {
      QVERIFY2(sheet.Field(name)->text().isEmpty(), name);
    }
    QCOMPARE(sheet.Field("edtMacEmpty")->text(), QString("aft"));
    QCOMPARE(sheet.Field("edtTotalPassenger")->text(), QString("10"));
  }

  void spinEditGaugeWithoutMaximumShowsAnEmptyBar() {
    SpinEditGauge spin;
    spin.SetMaximum(100);
    spin.SetValue(90);
    QCOMPARE(spin.GaugeProgress(), 90);
    spin.SetMaximum(0);  // a layout without this hold
    spin.SetValue(spin.Value());
    QCOMPARE(spin.Value(), 0);
    QCOMPARE(spin.GaugeProgress(), 0);
  }

  void spinEditGaugeClampsAndReports() {
    SpinEditGauge spin;
    QSignalSpy changed(&spin, &SpinEditGauge::ValueChanged);
    spin.SetMaximum(9500);
    spin.Edit()->setText("12000");
    QCOMPARE(spin.Edit()->text(), QString("9500"));
    QCOMPARE(spin.GaugeProgress(), 100);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().at(0).toInt(), 9500);
    spin.Edit()->setText("4750");
    QCOMPARE(spin.GaugeProgress(), 50);
    spin.Edit()->setText("-5");
    QCOMPARE(spin.Edit()->text(), QString("0"));
    QCOMPARE(spin.Value(), 0);
    spin.Edit()->setText("12a");  // not a number: nothing happens
    QCOMPARE(spin.Edit()->text(), QString("12a"));
    QCOMPARE(spin.Value(), 0);
    QCOMPARE(changed.size(), 3);
    spin.SetValue(100);
    spin.Spin()->stepBy(5);
    QCOMPARE(spin.Value(), 105);

    SpinEditGauge empty;  // no layout: everything clamps to 0, the bar stays
    empty.Edit()->setText("300");
    QCOMPARE(empty.Edit()->text(), QString("0"));
    QCOMPARE(empty.GaugeProgress(), 0);
  }

  void rightJustEditAlignsRight() {
    RightJustEdit edit;
    QVERIFY(edit.alignment() & Qt::AlignRight);
  }

  void aboutBoxShowsTheVersionAndNoPlaceholderAddress() {
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QString("About"));
    bool version = false;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
      version = version || label->text() == kProgramVersion;
      QVERIFY2(!label->text().contains("example.org"), qPrintable(label->text()));
      QVERIFY2(!label->text().contains("href"), qPrintable(label->text()));
    }
    QVERIFY(version);
  }

  // With LOADSHEET_SCREENSHOT set (run under a real display), saves the window with seats picked,
  // in the language LOADSHEET_SCREENSHOT_LANGUAGE names ("Russian.lng"; English without it).
  void screenshot() {
    const QByteArray target = qgetenv("LOADSHEET_SCREENSHOT");
    if (target.isEmpty()) QSKIP("LOADSHEET_SCREENSHOT not set");
    const QByteArray language = qgetenv("LOADSHEET_SCREENSHOT_LANGUAGE");
    if (!language.isEmpty()) {
      WriteAll(Folder() + "/config.cfg", "[main]\r\naircraft_cfg=" + AircraftPath().toUtf8() +
                                             "\r\nlng_file=" + language + "\r\n");
    }
    auto window = Start();
    QVERIFY(window);
    ClickSeat(window.get(), "_0_0", Qt::LeftButton);
    ClickSeat(window.get(), "_1_2", Qt::RightButton);
    for (int r = 5; r < 20; r += 2) {
      ClickSeat(window.get(), qPrintable(QString("_%1_0").arg(r)), Qt::RightButton);
    }
    ClickSeat(window.get(), "_22_3", Qt::LeftButton);
    Find<SpinEditGauge>(window.get(), "segCargo0")->SetValue(700);
    Find<SpinEditGauge>(window.get(), "segCargo5")->SetValue(900);
    Find<SpinEditGauge>(window.get(), "segFuel0")->SetValue(3300);
    Find<SpinEditGauge>(window.get(), "segFuel1")->SetValue(6000);
    Find<SpinEditGauge>(window.get(), "segFuel4")->SetValue(6000);
    QVERIFY(DeliverPendingEvents());
    QVERIFY(window->grab().save(QString::fromLocal8Bit(target)));
  }

  // With LOADSHEET_SHEET_SCREENSHOT set (a folder; run under a real display), saves the load
  // sheet as it opens after a write from a loaded cabin (sheet.png, the window as shown, and
  // rendered.png, the whole sheet as it prints), in LOADSHEET_SCREENSHOT_LANGUAGE.
  void sheetScreenshot() {
    const QByteArray target = qgetenv("LOADSHEET_SHEET_SCREENSHOT");
    if (target.isEmpty()) QSKIP("LOADSHEET_SHEET_SCREENSHOT not set");
    const QByteArray language = qgetenv("LOADSHEET_SCREENSHOT_LANGUAGE");
    if (!language.isEmpty()) {
      WriteAll(Folder() + "/config.cfg",
               "[main]\r\nshow_scheme=1\r\naircraft_cfg=" + AircraftPath().toUtf8() +
                   "\r\nlng_file=" + language + "\r\n");
    }
    auto window = Start();
    QVERIFY(window);
    TakeSeats(window.get(), 131);
    Find<SpinEditGauge>(window.get(), "segCargo0")->SetValue(700);
    Find<SpinEditGauge>(window.get(), "segCargo1")->SetValue(650);
    Find<SpinEditGauge>(window.get(), "segCargo4")->SetValue(900);
    Find<SpinEditGauge>(window.get(), "segCargo5")->SetValue(420);
    SetFuelInputs(window.get(), "2000", "10100", "300");
    CalculateFuel(window.get());
    onOwnWindow_ = [&](QDialog& dialog) {
      auto& sheet = static_cast<LoadSchemeDialog&>(dialog);
      QTest::keyClicks(sheet.Field("edtFlightNumber1"), "VK 731");
      QTest::keyClicks(sheet.Field("edtAirportDeparture1"), "UUEE");
      QTest::keyClicks(sheet.Field("edtAirportDestination1"), "URSS");
      QTest::keyClicks(sheet.Field("edtFlightTime1"), "09:40");
      QTest::keyClicks(sheet.Field("edtAirline"), "Skarnwerk Air");
      QTest::keyClicks(sheet.Field("edtCaptain"), "A. Petrov");
      QVERIFY(DeliverPendingEvents());
      QVERIFY(sheet.grab().save(QString::fromLocal8Bit(target) + "/sheet.png"));
      QVERIFY(sheet.RenderLoadScheme().save(QString::fromLocal8Bit(target) + "/rendered.png"));
    };
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(recorded_.ownWindows.size(), 1);
  }
};

QTEST_MAIN(WindowTest)
#include "main_window_test.moc"
