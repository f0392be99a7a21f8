// The load and trim sheet on the offscreen platform: its fields and pictograms, what it shows when
// it opens, the echoes, the rendered picture, printing to a PDF printer and saving by suffix, with
// the dialogs and the clock replaced.
#include "load_scheme_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <memory>
#include <set>

#include "platform/whole_file.h"
#include "load_sheet_form.h"

using namespace loadsheet;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// The fields the user types; every other field is read-only.
const std::set<QString> kUserFields = {"edtAirportDeparture1",
                                       "edtFlightNumber1",
                                       "edtFlightTime1",
                                       "edtAirportDestination1",
                                       "edtAirportRefuel",
                                       "edtAirline",
                                       "edtAircraftOwner",
                                       "edtCaptain",
                                       "edtStay",
                                       "edtShift",
                                       "edtAircraftNumber1",
                                       "edtAircraftNumber2",
                                       "edtDateFilght3"};
// The fields that show what the user types into the first part.
const std::set<QString> kEchoFields = {"edtAirportDeparture2", "edtFlightNumber2", "edtFlightTime2",
                                       "edtAirportDestination2"};

bool IsBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

// 25 passengers, 1300 kg in the holds and the rest of a main window's figures.
LoadSheetSource Source() {
  LoadSheetSource s;
  s.cargoTexts = {"1000", "0", "0", "0", "300", "0", "0"};
  s.cargoValues = {1000, 0, 0, 0, 300, 0, 0};
  s.numberSeat = 164;
  s.occupiedSeats = 25;
  s.pilotsNumber = 4;
  s.pilotsMass = 320;
  s.serviceNumber = 5;
  s.serviceMass = 300;
  s.foodMass = 250;
  s.currentLoadWeight = "3325";
  s.limitLoadWeight = "18000";
  s.landingWeight = "64000";
  s.takeoffWeight = "77089";
  s.emptyWeight = "54928";
  s.fuelTotal = "17966";
  s.flightFuel = "12785";
  s.limitTakeoffWeight = "92785";
  s.emptyMac = "45.6647398843931";
  s.macWithoutFuel = "30.125";
  s.macWithFuel = "28.5";
  s.macLanding = "29.25";
  s.macWithFuelWithoutPassengers = "33.75";
  return s;
}

}  // namespace

class SheetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QStringList messages_;
  QDateTime now_;
  QStringList saveAnswers_;  // what the save dialog returns in turn
  std::function<bool(QPrinter&)> printAnswer_;

  QString Folder() const { return dir_->path(); }

  SheetEnvironment Env() {
    SheetEnvironment env;
    env.programFolder = Folder();
    env.now = [this] { return now_; };
    env.showMessage = [this](QMessageBox::Icon, const QString&, const QString& text) {
      messages_ << text;
    };
    env.chooseSaveFile = [this](QWidget*) {
      return saveAnswers_.isEmpty() ? QString() : saveAnswers_.takeFirst();
    };
    env.choosePrinter = [this](QPrinter& printer, QWidget*) {
      return printAnswer_ ? printAnswer_(printer) : false;
    };
    return env;
  }

  std::unique_ptr<LoadSchemeDialog> Open(const LoadSheetSource& source = Source()) {
    auto dialog = std::make_unique<LoadSchemeDialog>(source, Env());
    dialog->show();
    return dialog;
  }

  static QRect PictogramRect(const LoadSchemeDialog& dialog, const char* name) {
    return dialog.Pictogram(name)->geometry();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QDir().mkpath(Folder() + "/img");
    for (const char* file : {"2_Pilot.bmp", "DispGravity.bmp", "DispLoad.bmp"}) {
      QVERIFY(QFile::copy(QString(LOADSHEET_DATA) + "/img/" + file, Folder() + "/img/" + file));
    }
    messages_.clear();
    now_ = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1));
    saveAnswers_.clear();
    printAnswer_ = nullptr;
  }

  // Every field in its labelled box on the monochrome sheet, in the field font, read-only but
  // for the user's fields; the pictograms at their places; the menu and the client area.
  void sheetHasEveryFieldInItsBox() {
    auto dialog = Open();
    const QImage& sheet = dialog->BlankSheet();
    QCOMPARE(sheet.size(), QSize(793, 1076));
    QCOMPARE(sheet.format(), QImage::Format_Mono);

    std::set<QString> filled;
    for (const auto& [name, text] : FillLoadSheet(Source())) filled.insert(name.c_str());
    std::vector<QRect> boxes;
    for (const SheetFieldPlace& place : SheetFieldPlaces()) {
      QLineEdit* field = dialog->Field(place.name);
      QVERIFY2(field, place.name);
      QVERIFY2(filled.count(place.name) || kUserFields.count(place.name) ||
                   kEchoFields.count(place.name),
               place.name);
      QCOMPARE(field->isReadOnly(), kUserFields.count(place.name) == 0);
      QVERIFY(!field->hasFrame());
      QVERIFY(field->alignment() & Qt::AlignRight);
      QCOMPARE(field->font().family(), QString("Courier"));
      QCOMPARE(field->font().pixelSize(), 16);
      QCOMPARE(field->font().styleHint(), QFont::Monospace);
      const QRect box = field->geometry();
      QVERIFY2(QRect(QPoint(1, 1), sheet.size() - QSize(2, 2)).contains(box), place.name);
      for (const QRect& other : boxes) QVERIFY2(!other.intersects(box), place.name);
      for (const PictogramPlace& pictogram : PictogramPlaces()) {
        QVERIFY2(!PictogramRect(*dialog, pictogram.name).intersects(box), place.name);
      }
      boxes.push_back(box);
      // The box drawn round the field, one pixel outside it.
      const int middle = box.y() + box.height() / 2;
      QVERIFY2(IsBlack(sheet, box.left() - 1, middle) && IsBlack(sheet, box.right() + 1, middle),
               place.name);
      QVERIFY2(!IsBlack(sheet, box.center().x(), middle), place.name);
    }
    // edtDateFilght3 is filled and the user's.
    QCOMPARE(boxes.size(), filled.size() + kUserFields.size() + kEchoFields.size() - 1);

    const std::map<QString, QPoint> pictograms = {{"img2_Pilot", {472, 976}},
                                                  {"imgDispGravity_1", {152, 208}},
                                                  {"imgDispGravity_2", {136, 976}},
                                                  {"imgDispLoad_1", {424, 208}},
                                                  {"imgDispLoad_2", {288, 976}}};
    for (const auto& [name, at] : pictograms) {
      QCOMPARE(PictogramRect(*dialog, qPrintable(name)), QRect(at, QSize(138, 68)));
      QVERIFY(!dialog->Pictogram(name)->pixmap().isNull());
    }

    QStringList items;
    for (QAction* action : dialog->findChild<QMenuBar*>()->actions()) items << action->text();
    QCOMPARE(items, (QStringList{"Print", "SaveToFile"}));
    QCOMPARE(dialog->findChild<QScrollArea*>()->size(), QSize(818, 512));
    QVERIFY(messages_.isEmpty());
  }

  // The clock's date and time in 24 hours, the passengers of 25 occupied seats, 1300 kg of
  // cargo for them and the fixed maximum take-off weight.
  void opensWithTheClockAndTheFigures() {
    now_ = QDateTime(QDate(2024, 12, 31), QTime(21, 5, 9));
    auto dialog = Open();
    const std::pair<const char*, const char*> expected[] = {
        {"edtDateTime1", "31.12.24 21:05:09"},
        {"edtDateTime2", "31.12.24 21:05:09"},
        {"edtDateFilght1", "31.12"},
        {"edtDateFilght2", "31.12"},
        {"edtDateFilght3", "31.12"},
        {"edtTotalPassenger", "25"},
        {"edtPassenger2_1", "2"},
        {"edtPassenger3_1", "1"},
        {"edtPassenger1_1", "23"},
        {"edtCloudWeight", "46"},
        {"edtBaggage1", "300"},
        {"edtMail1", "92"},
        {"edtLoad1", "908"},
        {"edtMaxTakeoffWeight", "100000"},
        {"edtCrewLoad", "870"},
        {"edtWithoutFuelLoad", "59123"},
        {"edtCurrentLoad", "73764"},
        {"edtMacUnknown", "33.75"},
        {"edtAirline", ""},
    };
    for (const auto& [name, text] : expected) QCOMPARE(dialog->Field(name)->text(), QString(text));
  }

  void echoesCopyTheTypedFields() {
    auto dialog = Open();
    const std::pair<const char*, const char*> echoes[] = {
        {"edtAirportDeparture1", "edtAirportDeparture2"},
        {"edtFlightNumber1", "edtFlightNumber2"},
        {"edtFlightTime1", "edtFlightTime2"},
        {"edtAirportDestination1", "edtAirportDestination2"},
    };
    for (const auto& [from, to] : echoes) {
      QTest::keyClicks(dialog->Field(from), "UUEE 7");
      QCOMPARE(dialog->Field(to)->text(), QString("UUEE 7"));
      QVERIFY(dialog->Field(to)->isReadOnly());
      QTest::keyClick(dialog->Field(from), Qt::Key_Backspace);
      QCOMPARE(dialog->Field(to)->text(), QString("UUEE "));
    }
  }

  // Each field's text is drawn into its cleared box, ending at the box's right edge; nothing
  // outside the fields and the pictograms changes, a text too long for its box included.
  void renderedTextEndsAtTheRightEdge() {
    auto dialog = Open();
    dialog->Field("edtTotalCargo1")->setText("1234");
    dialog->Field("edtAirline")->setText(QString(40, 'W'));
    const QImage blank = dialog->BlankSheet().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = dialog->RenderLoadScheme();
    QCOMPARE(rendered.format(), QImage::Format_RGB32);
    QCOMPARE(rendered.size(), blank.size());

    std::vector<QRect> changing;
    for (const SheetFieldPlace& place : SheetFieldPlaces()) {
      changing.push_back(dialog->Field(place.name)->geometry());
    }
    for (const PictogramPlace& place : PictogramPlaces()) {
      changing.push_back(PictogramRect(*dialog, place.name));
    }
    for (int y = 0; y < blank.height(); ++y) {
      for (int x = 0; x < blank.width(); ++x) {
        bool inside = false;
        for (const QRect& rect : changing) inside = inside || rect.contains(x, y);
        if (!inside && rendered.pixel(x, y) != blank.pixel(x, y)) {
          QFAIL(qPrintable(QString("%1,%2 changed outside the fields").arg(x).arg(y)));
        }
      }
    }

    const QRect box = dialog->Field("edtTotalCargo1")->geometry();
    int left = box.right() + 1;
    int right = box.left() - 1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        if (IsBlack(rendered, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    QVERIFY2(right >= box.right() - 3 && right <= box.right(), qPrintable(QString::number(right)));
    const int advance =
        QFontMetrics(dialog->Field("edtTotalCargo1")->font()).horizontalAdvance("1234");
    QVERIFY2(left >= box.right() + 1 - advance, qPrintable(QString::number(left)));
    QVERIFY(left > box.left() + box.width() / 2);

    // An empty field's box is white.
    const QRect empty = dialog->Field("edtCaptain")->geometry();
    for (int x = empty.left(); x <= empty.right(); ++x) {
      QVERIFY(!IsBlack(rendered, x, empty.center().y()));
    }
  }

  // The pictograms are ANDed with the sheet: black stays black, and where a pictogram is white
  // the sheet shows as it was (the signature line runs on under the signature pictograms).
  void pictogramWhiteLeavesTheSheet() {
    auto dialog = Open();
    const QImage blank = dialog->BlankSheet().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = dialog->RenderLoadScheme();
    int linesKept = 0;
    for (const PictogramPlace& place : PictogramPlaces()) {
      const QImage pictogram = QImage(Folder() + "/img/" + QString(place.file).section('\\', -1))
                                   .convertToFormat(QImage::Format_RGB32);
      QVERIFY(!pictogram.isNull());
      int black = 0;
      for (int y = 0; y < pictogram.height(); ++y) {
        for (int x = 0; x < pictogram.width(); ++x) {
          const QRgb expected = blank.pixel(place.x + x, place.y + y) & pictogram.pixel(x, y);
          QCOMPARE(rendered.pixel(place.x + x, place.y + y), expected);
          black += IsBlack(pictogram, x, y) ? 1 : 0;
          if (!IsBlack(pictogram, x, y) && IsBlack(blank, place.x + x, place.y + y)) ++linesKept;
        }
      }
      QVERIFY2(black > 100, place.name);  // the pictogram is drawn
    }
    QVERIFY(linesKept > 0);
  }

  // A missing pictogram is named once, although two images use it; the sheet shows and renders
  // without it, the other pictograms with.
  void missingPictogramIsNamedAndLeftOut() {
    QVERIFY(QFile::remove(Folder() + "/img/DispLoad.bmp"));
    auto dialog = Open();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].count("DispLoad.bmp"), 1);
    QVERIFY(!messages_[0].contains("DispGravity"));
    QVERIFY(dialog->Pictogram("imgDispLoad_1")->pixmap().isNull());
    const QImage blank = dialog->BlankSheet().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = dialog->RenderLoadScheme();
    for (const char* name : {"imgDispLoad_1", "imgDispLoad_2"}) {
      const QRect rect = PictogramRect(*dialog, name);
      QCOMPARE(rendered.copy(rect), blank.copy(rect));
    }
    const QRect drawn = PictogramRect(*dialog, "imgDispGravity_1");
    QVERIFY(rendered.copy(drawn) != blank.copy(drawn));
  }

  // A whole multiple of the sheet on each axis: 6 at 600 dpi (not 6.25), 3 at 300 dpi, and at
  // least once on a printer under 96 dpi, which the quotient alone would scale by 0.
  void printsAtTheWholeScaleOfThePrinter() {
    auto dialog = Open();
    const std::pair<int, int> cases[] = {{600, 6}, {300, 3}, {72, 1}};
    for (const auto& [dpi, scale] : cases) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      const QString pdf = Folder() + QString("/sheet%1.pdf").arg(dpi);
      printer.setOutputFileName(pdf);
      printer.setResolution(dpi);
      QCOMPARE(printer.logicalDpiX(), dpi);
      QCOMPARE(dialog->PrintSheet(printer), QRect(0, 0, 793 * scale, 1076 * scale));
      QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    }
    QVERIFY(messages_.isEmpty());
  }

  // "Print" offers the printer with margins the sheet fits within on A4, prints only when the
  // dialog is confirmed, and says so when the printer fails.
  void printClickPrintsWhenConfirmed() {
    auto dialog = Open();
    const QString pdf = Folder() + "/printed.pdf";
    QRect paintArea;
    auto toPdf = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setResolution(600);
      printer.setPageSize(QPageSize(QPageSize::A4));
      paintArea = printer.pageLayout().paintRectPixels(600);
    };
    printAnswer_ = [&](QPrinter& printer) {
      toPdf(printer);
      return false;  // cancelled
    };
    dialog->findChild<QAction*>("Print")->trigger();
    QVERIFY(!QFile::exists(pdf));
    QVERIFY2(paintArea.width() >= 793 * 6 && paintArea.height() >= 1076 * 6,
             qPrintable(QString("%1 x %2").arg(paintArea.width()).arg(paintArea.height())));

    printAnswer_ = [&](QPrinter& printer) {
      toPdf(printer);
      return true;
    };
    dialog->findChild<QAction*>("Print")->trigger();
    QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    QVERIFY(messages_.isEmpty());

    printAnswer_ = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Folder() + "/no/such/folder/x.pdf");
      return true;
    };
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    dialog->findChild<QAction*>("Print")->trigger();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].contains("could not be printed"));
  }

  // The file holds what its name says: "default.jpg" a JPEG, "sheet.bmp" a bitmap, "sheet.png"
  // a PNG; the lossless ones hold the rendered sheet pixel for pixel.
  void savesEncodedBySuffix() {
    auto dialog = Open();
    dialog->Field("edtAirline")->setText("Skarnwerk Air");
    struct Case {
      const char* name;
      QByteArray signature;
      bool lossless;
    };
    const Case cases[] = {
        {"default.jpg", "\xFF\xD8\xFF", false},
        {"SHEET.JPEG", "\xFF\xD8\xFF", false},
        {"sheet.bmp", "BM", true},
        {"sheet.png", "\x89PNG", true},
        {"sheet", "BM", true},
    };
    const QImage rendered = dialog->RenderLoadScheme();
    for (const Case& c : cases) {
      const QString path = Folder() + "/" + c.name;
      saveAnswers_ << path;
      dialog->findChild<QAction*>("SaveToFile")->trigger();
      const QByteArray bytes = ReadAll(path);
      QVERIFY2(bytes.startsWith(c.signature), c.name);
      const QImage saved = QImage::fromData(bytes);
      QCOMPARE(saved.size(), QSize(793, 1076));
      if (c.lossless) QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), rendered);
    }
    QVERIFY(messages_.isEmpty());
    // Cancelled: nothing is written.
    const QStringList before = QDir(Folder()).entryList(QDir::Files);
    dialog->findChild<QAction*>("SaveToFile")->trigger();
    QCOMPARE(QDir(Folder()).entryList(QDir::Files), before);
  }

  // A write that fails keeps the old file and says why.
  void failedSaveKeepsTheOldFile() {
    auto dialog = Open();
    const QString path = Folder() + "/sheet.png";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
      platform::ScopedWholeFileFault full(platform::WholeFileStep::kWrite, ENOSPC);
      QVERIFY(!dialog->SaveSheet(path));
    }
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith("The load sheet was not saved."));
    QCOMPARE(QDir(Folder()).entryList(QDir::Files), QStringList{"sheet.png"});
  }

  // The program's save dialog proposes "default" with the extension "jpg".
  void saveDialogProposesDefaultJpg() {
    SheetEnvironment env = SheetEnvironment::Default(Folder());
    QString suffix;
    QStringList selected;
    // Looked for from the event loop until it shows.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
          look.stop();
          suffix = dialog->defaultSuffix();
          selected = dialog->selectedFiles();
          dialog->reject();
        }
      }
    });
    look.start();
    QCOMPARE(env.chooseSaveFile(nullptr), QString());
    QCOMPARE(suffix, QString("jpg"));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(QFileInfo(selected[0]).fileName(), QString("default.jpg"));
  }
};

QTEST_MAIN(SheetTest)
#include "load_scheme_dialog_test.moc"
