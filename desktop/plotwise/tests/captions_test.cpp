// The database windows' captions under a language file: every caption comes from the [LANGUAGE]
// section, none from [PHRASES] (the messages' section). The file gives each key a distinct text
// in each section, so that a caption shows which section it was read from.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

#include "main/airportform.h"
#include "main/beaconslist.h"
#include "main/moready.h"
#include "main/pointslist.h"
#include "main/settings.h"
#include "sample_program.h"

using namespace plotwise;
using plotwise::testing::SampleProgramWindows;

namespace {

// Serves as the airport id for the airport form, runway editor, MO points list and MO point
// editor, and as the point id for the point editor's editing case.
constexpr qint64 kUuee = 1;  // a sample airport with runways

// Every key the windows below read, as the file writes them.
const QStringList kKeys = {
    "FPunktsTitle", "Close", "Add", "Delete", "Edit", "Airport", "ID", "Name", "Type",
    "Frequency", "Latitude", "Longitude", "MagDec", "EnterTheInitialSymbolsForSearching",
    "PointType", "PointID", "PointName", "Save", "Cancel", "ManualEnteringMD", "EditPoint",
    "AddPoint", "FRSBNTitle", "Angle", "Channel", "RangeKM", "EditVORDMERSBN", "AddVORDMERSBN",
    "RSBN", "Runways", "Elevation", "Ft", "Mt", "FLTransition", "HeightTransition", "ATIS",
    "VORDMERSBN", "MOPoints", "Select", "Remove", "Runway", "DPRM", "BPRM", "ILSFreq", "MD", "MC",
    "IZPU", "MagneticCourse", "RunwayButtEnd", "AddRunway", "EditRunway", "FromDB",
    "CalculatingMO", "ShowOnlyReadyMO", "Calculate", "Properties", "RWReadyForMO",
};

// The text the [LANGUAGE] section gives a key: for "Add" it is "L~Add", and the checks look for
// exactly this string among a window's texts.
QString Caption(const QString& key) { return "L~" + key; }
// The [PHRASES] section prefixes each key's text with this mark, so any shown text containing it
// was read from that section.
constexpr char kPhraseMark[] = "P~";

// Both sections are built in one pass over kKeys with CRLF line ends, [LANGUAGE] written first:
// for "Add" the file holds "Add=L~Add" in the first section and "Add=P~Add" in the second.
QByteArray LanguageFile() {
  QByteArray language = "[LANGUAGE]\r\n";
  QByteArray phrases = "[PHRASES]\r\n";
  for (const QString& key : kKeys) {
    language += key.toLatin1() + "=" + Caption(key).toLatin1() + "\r\n";
    phrases += key.toLatin1() + "=" + kPhraseMark + key.toLatin1() + "\r\n";
  }
  return language + phrases;
}

// What the window shows as its texts: title, labels, buttons, group titles, actions, tool tips
// and grid titles.
QStringList TextsOf(QWidget* window) {
  // findChildren searches recursively, so texts of nested widgets count too; empty titles and tool
  // tips are collected as well, but they contain no mark and match no caption.
  QStringList texts{window->windowTitle(), window->toolTip()};
  for (auto* label : window->findChildren<QLabel*>()) texts << label->text();
  for (auto* button : window->findChildren<QAbstractButton*>()) texts << button->text();
  for (auto* group : window->findChildren<QGroupBox*>()) texts << group->title();
  for (auto* action : window->findChildren<QAction*>()) texts << action->text();
  // Covers every child widget's tool tip, including the labels and buttons already read above for
  // their text.
  for (auto* widget : window->findChildren<QWidget*>()) texts << widget->toolTip();
  // Grid titles come from each table's model, one per column, read from the horizontal header's
  // default display role.
  for (auto* grid : window->findChildren<QTableView*>()) {
    const QAbstractItemModel* model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
      texts << model->headerData(column, Qt::Horizontal).toString();
    }
  }
  return texts;
}

}  // namespace

// SampleProgramWindows is a private base here; QtTest calls init before and cleanup after each
// private slot below.
class CaptionsTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // Triggers the main window's direct child action with this object name, then returns the widget
  // of whichever MDI subwindow is current afterwards, or null when none is, so the action must
  // make its window current.
  QWidget* Child(const char* action) {
    main_->findChild<QAction*>(action, Qt::FindDirectChildrenOnly)->trigger();
    QMdiSubWindow* child = main_->Children()->currentSubWindow();
    return child != nullptr ? child->widget() : nullptr;
  }

 private slots:
  // Runs before each test: the program directory is set up, marks.lng is written there, and then
  // the setting naming it is written, so StartMain loads this file.
  void init() {
    SetUpProgram();
    QFile file(ProgramDir() + "/marks.lng");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile::write returns -1 on failure; requiring more than zero rejects both a failed and an
    // empty write.
    QVERIFY(file.write(LanguageFile()) > 0);
    file.close();
    QVERIFY(WriteLanguageSetting(ProgramDir(), "marks.lng"));
  }
  // Runs after each test, including a failed one, so the next test starts from a fresh program.
  void cleanup() { TearDownProgram(); }

  void everyWindowTakesItsCaptionsFromTheLanguageSection() {
    QVERIFY(StartMain());
    QCOMPARE(state_.language, QString("marks.lng"));
    const RouteDb& db = Db();
    QWidget* parent = main_.get();
    // Wraps a window the case creates so that it is destroyed when `owned` goes out of scope at
    // the end of its loop pass; MDI children come back with an empty owner instead.
    auto dialog = [](QDialog* d) { return std::unique_ptr<QWidget>(d); };
    struct Case {
      const char* window;
      // Sets *shown to the window whose texts are checked and returns its owner, or an empty
      // pointer when the window is not the case's to destroy.
      std::function<std::unique_ptr<QWidget>(QWidget** shown)> open;
      QStringList keys;
    };
    const Case cases[] = {
        {"points list",
         [&](QWidget** shown) {
           *shown = Child("APoints");
           return std::unique_ptr<QWidget>();
         },
         {"FPunktsTitle", "Close", "Add", "Delete", "Edit", "Airport", "ID", "Name", "Type",
          "Frequency", "Latitude", "Longitude", "MagDec", "EnterTheInitialSymbolsForSearching"}},
        {"point editor",
         [&](QWidget** shown) {
           // With id 0 the editor must show the AddPoint caption; the next case opens it with
           // kUuee and expects EditPoint instead.
           auto w = dialog(new PointEditor(db, state_, *prompter_, 0, parent));
           *shown = w.get();
           return w;
         },
         {"PointType", "PointID", "PointName", "Latitude", "Longitude", "Frequency", "Save",
          "Cancel", "ManualEnteringMD", "AddPoint"}},
        {"point editor, editing",
         [&](QWidget** shown) {
           auto w = dialog(new PointEditor(db, state_, *prompter_, kUuee, parent));
           *shown = w.get();
           return w;
         },
         {"EditPoint"}},
        {"beacons list",
         [&](QWidget** shown) {
           *shown = Child("ABeacons");
           return std::unique_ptr<QWidget>();
         },
         {"FRSBNTitle", "Close", "Add", "Delete", "Edit", "ID", "Name", "Type", "Angle",
          "Latitude", "Longitude", "Channel", "Frequency", "EnterTheInitialSymbolsForSearching"}},
        {"beacon editor",
         [&](QWidget** shown) {
           auto w = dialog(new BeaconEditor(db, state_, *prompter_, 0, parent));
           *shown = w.get();
           return w;
         },
         {"Type", "ID", "Name", "Latitude", "Longitude", "Frequency", "Angle", "Channel",
          "RangeKM", "Save", "Cancel", "AddVORDMERSBN"}},
        {"beacon editor, editing",
         [&](QWidget** shown) {
           auto w = dialog(new BeaconEditor(db, state_, *prompter_, 1, parent));
           *shown = w.get();
           return w;
         },
         {"EditVORDMERSBN"}},
        {"airport form",
         [&](QWidget** shown) {
           auto* form = new AirportForm(db, state_, *prompter_, kUuee, parent);
           // Open is called before the texts are read, so the checks also cover whatever Open
           // fills in.
           form->Open();
           *shown = form;
           return dialog(form);
         },
         {"Airport", "Runways", "Elevation", "Ft", "Mt", "FLTransition", "HeightTransition",
          "ATIS", "VORDMERSBN", "Add", "Edit", "Delete", "Close", "MOPoints", "Select",
          "Remove", "Runway", "DPRM", "BPRM", "ILSFreq", "Latitude", "Longitude", "MD", "MC",
          "IZPU", "EnterTheInitialSymbolsForSearching"}},
        {"runway editor",
         [&](QWidget** shown) {
           auto w = dialog(new RunwayEditor(db, state_, *prompter_, kUuee, 0, parent));
           *shown = w.get();
           return w;
         },
         {"Runway", "Frequency", "MagneticCourse", "DPRM", "BPRM", "Save", "Cancel",
          "ManualEnteringMD", "RunwayButtEnd", "Latitude", "Longitude", "AddRunway"}},
        {"MO points list",
         [&](QWidget** shown) {
           auto* list = new MoPointsList(db, state_, *prompter_, kUuee, parent);
           list->Open();
           *shown = list;
           return dialog(list);
         },
         {"MOPoints", "Airport", "Add", "FromDB", "Edit", "Delete", "Close", "ID", "Latitude",
          "Longitude", "EnterTheInitialSymbolsForSearching"}},
        {"MO point editor",
         [&](QWidget** shown) {
           auto w = dialog(new MoPointEditor(db, state_, *prompter_, kUuee, 0, parent));
           *shown = w.get();
           return w;
         },
         {"ID", "Latitude", "Longitude", "Save", "Cancel", "AddPoint"}},
        {"MO window",
         [&](QWidget** shown) {
           *shown = Child("ACMO");
           return std::unique_ptr<QWidget>();
         },
         {"CalculatingMO", "ShowOnlyReadyMO", "Calculate", "Properties", "Close", "ID", "Name",
          "RWReadyForMO", "EnterTheInitialSymbolsForSearching"}},
    };
    // Each case in turn is opened, its texts gathered and checked; the window it owns is destroyed
    // before the next case opens.
    for (const Case& c : cases) {
      QWidget* shown = nullptr;
      const std::unique_ptr<QWidget> owned = c.open(&shown);
      QVERIFY2(shown != nullptr, c.window);
      const QStringList texts = TextsOf(shown);
      for (const QString& key : c.keys) {
        // Every listed key must appear as its exact caption; on failure the message shows all
        // gathered texts joined by '|'.
        QVERIFY2(texts.contains(Caption(key)),
                 qPrintable(QString("%1: no caption %2 in %3")
                                .arg(c.window, key, texts.join('|'))));
      }
      for (const QString& text : texts) {
        // A substring test rather than equality also catches texts that only embed a phrase, such
        // as "P~Add:".
        QVERIFY2(!text.contains(kPhraseMark),
                 qPrintable(QString("%1: %2 read from [PHRASES]").arg(c.window, text)));
      }
      // Checked after every case, so a prompter error raised while opening a window fails at that
      // case.
      QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    }
  }

  // The beacons list names a short-range beacon by the main window's word for one.
  void beaconsListNamesShortRangeBeaconsInTheLanguage() {
    BeaconsList* list = OpenChild<BeaconsList>("ABeacons");
    QVERIFY(list != nullptr);
    // The kinds column must show the language file's RSBN caption for short-range beacons, while
    // "VORDME" appears as written.
    const QStringList kinds = Column(list->Grid(), kRsbnFvor);
    QVERIFY(kinds.contains(Caption("RSBN")));
    QVERIFY(kinds.contains("VORDME"));
  }
};

// QTEST_MAIN supplies main() to run this test object; the .moc include is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
