// The load planner's windows on the offscreen platform: start-up, seats, quick fills, spin
// edits, weights and the aircraft-file writer, with the dialogs replaced by recorders.
#include "main_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "about_dialog.h"
#include "aircraft_file.h"
#include "balance.h"
#include "right_just_edit.h"
#include "seat_widget.h"
#include "spin_edit_gauge.h"
#include "text.h"

using namespace loadsheet;

namespace {

struct Recorded {
  QStringList messages;
  int dialogs = 0;
  QStringList answers;  // returned by the open dialog in turn; empty when used up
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
    env.chooseAircraftFile = [this](const QString&) {
      ++recorded_.dialogs;
      return recorded_.answers.isEmpty() ? QString() : recorded_.answers.takeFirst();
    };
    env.showMessage = [this](QMessageBox::Icon, const QString&, const QString& text) {
      recorded_.messages << text;
    };
    int next = 0;
    env.random = [next]() mutable { return next++; };
    return env;
  }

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

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    recorded_ = Recorded();
    const QString data = LOADSHEET_DATA;
    for (const char* folder : {"cfg", "lng", "img"}) {
      CopyFolder(data + "/" + folder, Folder() + "/" + folder);
    }
    QFile::copy(data + "/aircraft/Vk730M/Aircraft.cfg", AircraftPath());
    QDir().mkpath(Folder() + "/aircraft");
    QFile::copy(data + "/aircraft/Vk730M/Aircraft.cfg", AircraftPath());
    WriteConfig(AircraftPath());
  }

  void startsWithEmptyWeightLayoutsAndCaptions() {
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Skarnwerk Trimora Vk730M"));
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("54813"));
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
    // 80000 - 54813 - 870 kg of equipment, capped at 18000.
    QCOMPARE(Text(window.get(), "edtLimitTakeoffWeight"), QString("80000"));
    QCOMPARE(Text(window.get(), "edtLimitLoadWeight"), QString("18000"));
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("18000"));
    QCOMPARE(Text(window.get(), "edtCurrentLoadWeight"), QString("0"));
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString("55683"));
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
    QCOMPARE(Text(window.get(), "edtMaxLoadWeight"), QString("Перегруз"));

    Find<SpinEditGauge>(window.get(), "segFuel1")->SetValue(5000);
    QCOMPARE(window->Model().tanks[1].mass, 5000);
    BalanceResult expected =
        CalculateBalance(window->Model(), 54813, 45.6647398843931, 0);  // as shown
    QCOMPARE(Text(window.get(), "edtMacWithoutFuel"),
             QString::fromStdString(FormatCg(expected.zeroFuelCg)));
    QCOMPARE(Text(window.get(), "edtMacWithFuel"),
             QString::fromStdString(FormatCg(expected.takeoffCg)));
    QVERIFY(Text(window.get(), "edtMacWithFuel") != Text(window.get(), "edtMacWithoutFuel"));

    // The empty-weight CG as typed, with a decimal comma.
    Find<QLineEdit>(window.get(), "edtEmptyMac")->setText("25,5");
    window->Recalculate();
    expected = CalculateBalance(window->Model(), 54813, 25.5, 0);
    QCOMPARE(Text(window.get(), "edtMacWithoutFuel"),
             QString::fromStdString(FormatCg(expected.zeroFuelCg)));
    Find<QLineEdit>(window.get(), "edtEmptyMac")->setText("aft");
    window->Recalculate();
    QCOMPARE(recorded_.messages.size(), 1);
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
    QCOMPARE(Text(window.get(), "edtTakeoffWeight"), QString("55803"));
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
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    const QByteArray after = ReadAll(AircraftPath());
    const std::string station = StationLoadValue(window->Model());
    QVERIFY(after.contains(("station_load.0 = " + station + "\r\n").c_str()));
    QVERIFY(!after.contains("station_load.1"));
    QByteArray expected = before;
    expected.replace("station_load.0 = 15000.0, -2.0, 0.0, 0.0, Weight\r\n",
                     ("station_load.0 = " + station + "\r\n").c_str());
    expected.replace("station_load.1 = 400.0, 40.0, 0.0, 0.0, Crew\r\n", "");
    QCOMPARE(after, expected);
    QCOMPARE(recorded_.messages.size(), 1);  // written; the load sheet is not there yet
    QVERIFY(recorded_.messages[0].contains("not available"));
  }

  void unwritableAircraftFileIsReportedAndKept() {
    auto window = Start();
    QVERIFY(window);
    const QByteArray before = ReadAll(AircraftPath());
    QDir().mkpath(AircraftPath() + ".~tmp");  // the new file cannot be created
    Find<QPushButton>(window.get(), "btnWriteAircraftCfg")->click();
    QCOMPARE(ReadAll(AircraftPath()), before);
    QCOMPARE(recorded_.messages.size(), 1);
    QVERIFY(recorded_.messages[0].contains("not written"));
  }

  void missingAircraftFileAsksOnceThenEnds() {
    WriteConfig(Folder() + "/deleted/Aircraft.cfg");
    QVERIFY(!MainWindow::Create(Env()));
    QCOMPARE(recorded_.dialogs, 1);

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
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("54813"));
  }

  void centreOfGravityWithoutCommaStarts() {
    const QString plain = Folder() + "/plain/Aircraft.cfg";
    WriteAll(plain, "[WEIGHT_AND_BALANCE]\r\nempty_weight=50000\r\n");  // CG defaults to "0"
    WriteConfig(plain);
    auto window = Start();
    QVERIFY(window);
    QCOMPARE(Text(window.get(), "edtEmptyWeight"), QString("22650"));
    QCOMPARE(Text(window.get(), "edtEmptyMac"),
             QString::fromStdString(FormatGeneral(4.4 / 17.3 * 100, 15)));
    QVERIFY(recorded_.messages.isEmpty());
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

  void aboutBoxOpensOnlyWebAddresses() {
    QVERIFY(IsWebAddress(kWebAddress));
    QVERIFY(IsWebAddress("http://example.org/a?b=c"));
    for (const char* text : {"file:///etc/passwd", "calc.exe", "javascript:alert(1)", "https://",
                             "ftp://example.org", "C:\\Windows\\notepad.exe"}) {
      QVERIFY2(!IsWebAddress(text), text);
    }
    AboutDialog about;
    QVERIFY(about.findChild<QLabel*>("lblUrl")->text().contains(kWebAddress));
  }

  // With LOADSHEET_SCREENSHOT set (run under a real display), saves the window with seats picked.
  void screenshot() {
    const QByteArray target = qgetenv("LOADSHEET_SCREENSHOT");
    if (target.isEmpty()) QSKIP("LOADSHEET_SCREENSHOT not set");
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
    QTest::qWait(200);
    QVERIFY(window->grab().save(QString::fromLocal8Bit(target)));
  }
};

QTEST_MAIN(WindowTest)
#include "main_window_test.moc"
