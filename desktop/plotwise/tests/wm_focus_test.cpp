// The keyboard focus of the route editor under a real X server with a window manager, where a
// window is active only when the window manager has made it so: the keys are typed with xdotool
// into whatever window has the X input focus, as the user types them. Run by run_under_wm.sh.
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "data/magvar.h"
#include "event_waits.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/inifile.h"
#include "main/mainwindow.h"
#include "main/paths.h"
#include "main/prompter.h"
#include "main/reportpreview.h"
#include "main/routeeditor.h"
#include "main/settings.h"
#include "message_boxes.h"
#include "progress_boxes.h"
#include "report/reporttemplate.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::MessageBoxes;
using plotwise::testing::ProgressBoxes;
using plotwise::testing::ReadFile;
using plotwise::testing::SampleProgramWindows;
using plotwise::testing::WriteFile;

namespace {

// Route 2 of the sample, "Moscow - Yekaterinburg", is not calculated.
constexpr qint64 kRoute2 = 2;

// A key typed on the X server's keyboard: it goes to the window that has the input focus.
bool TypeKey(const char* key) {
  return QProcess::execute("xdotool", {"key", "--clearmodifiers", key}) == 0;
}

bool TypeText(const QString& text) {
  return QProcess::execute("xdotool", {"type", "--delay", "15", text}) == 0;
}

// What has the focus, for a failure's message.
QString FocusState() {
  const QWidget* focus = QApplication::focusWidget();
  const QWidget* active = QApplication::activeWindow();
  return QStringLiteral("focus widget %1, active window %2")
      .arg(focus != nullptr ? focus->objectName() + '/' + focus->metaObject()->className()
                            : QStringLiteral("none"),
           active != nullptr ? active->objectName() + '/' + active->metaObject()->className()
                             : QStringLiteral("none"));
}

}  // namespace

class WmFocusTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  // The file the open dialog is answered with (empty: Cancel).
  QString pick_;
  QTimer* picker_ = nullptr;
  int dialogs_ = 0;

  // The main window started and made active by the window manager, as after the program's start.
  void Start() {
    main_ = std::make_unique<MainWindow>(state_, *prompter_, nullptr);
    QVERIFY(main_->Start());
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get(), kEventWaitMs));
    VK_TRY_VERIFY2(main_->RoutesGrid()->hasFocus(), qPrintable(FocusState()));
  }
  // The import as the user starts it, the open dialog answered once the window manager has
  // given it the focus.
  void Import(const QString& pick) {
    pick_ = pick;
    dialogs_ = 0;
    picker_->start();
    QVERIFY(TypeKey("ctrl+i"));
    VK_TRY_COMPARE(dialogs_, 1);
    VK_TRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    picker_->stop();
  }
  // The route editor has the keys: its grid has the focus, and F9 typed on the keyboard
  // calculates its route.
  void CheckEditorTakesKeys(RouteEditor* editor) {
    QVERIFY(editor != nullptr);
    VK_TRY_VERIFY2(editor->Grid()->hasFocus(), qPrintable(FocusState()));
    QVERIFY(!editor->RouteCalculated());
    QVERIFY(TypeKey("F9"));
    VK_TRY_VERIFY2(editor->RouteCalculated(), qPrintable(FocusState()));
  }
  // Esc closes the editor; F4 opens it again on the route made current, and it takes the keys.
  void CheckNextEditorTakesKeys() {
    QVERIFY(TypeKey("Escape"));
    VK_TRY_VERIFY2(main_->Editor() == nullptr, qPrintable(FocusState()));
    QVERIFY(main_->SelectRoute(kRoute2));
    QVERIFY(TypeKey("F4"));
    VK_TRY_VERIFY2(main_->Editor() != nullptr, qPrintable(FocusState()));
    CheckEditorTakesKeys(main_->Editor());
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      QSKIP("needs an X server with a window manager (run_under_wm.sh)");
    }
    picker_ = new QTimer(this);
    picker_->setInterval(20);
    connect(picker_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isActiveWindow() || dialog->property("answered").toBool()) {
        return;
      }
      dialog->setProperty("answered", true);
      ++dialogs_;
      // The name typed into its field, its completion list showing, then Enter; or Esc.
      if (!pick_.isEmpty()) QVERIFY(TypeText(pick_));
      QVERIFY(TypeKey(pick_.isEmpty() ? "Escape" : "Return"));
    });
  }

  void init() {
    SetUpProgram();
    if (QTest::currentTestFailed()) return;
    // The test's simulator folder with the sample's variation grid.
    QVERIFY(CopyMagVarGridToSim());
  }
  void cleanup() {
    picker_->stop();
    TearDownProgram();
  }

  // The route editor that a flight plan's import opens takes the keys at once, and so does every
  // editor opened after it.
  void editorOfAnImportedPlanTakesTheKeys() {
    const QString plan = dir_->filePath("plans/UUEE to ULLI.pln");
    QVERIFY(WriteFile(plan,
                      "[flightplan]\r\n"
                      "cruising_altitude=33000\r\n"
                      "departure_id=UUEE, N55* 58.33', E37* 24.88', +000622.00\r\n"
                      "destination_id=ULLI, N59* 48.03', E30* 15.70', +000079.00\r\n"
                      "waypoint.0=, UUEE, , UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
                      "waypoint.1=, NEWPT, , NEWPT, U, N57* 00.00', E34* 00.00', +000000.00, \r\n"
                      "waypoint.2=, ULLI, , ULLI, A, N59* 48.03', E30* 15.70', +000079.00, \r\n"));
    Start();
    if (QTest::currentTestFailed()) return;
    state_.settings.fsPath = SimDir();
    Import(plan);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    RouteEditor* editor = main_->Editor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->NameEdit()->text(), QString("UUEE to ULLI"));
    CheckEditorTakesKeys(editor);
    if (QTest::currentTestFailed()) return;
    CheckNextEditorTakesKeys();
  }

  // After a progress box that has shown and had the keys, as on a machine too slow to end the
  // work within half a second, the keys typed come back to the route editor: after F9's
  // calculation, and after Ctrl+P's report, whose preview takes them in turn (Esc closes it).
  void keysComeBackToTheEditorAfterItsProgressBoxes() {
    QVERIFY(QFile::copy(PLOTWISE_REPORT_TEMPLATE, ProgramDir() + "/pp.fr3"));
    Start();
    if (QTest::currentTestFailed()) return;
    QVERIFY(main_->SelectRoute(kRoute2));
    QVERIFY(TypeKey("F4"));
    VK_TRY_VERIFY2(main_->Editor() != nullptr, qPrintable(FocusState()));
    RouteEditor* editor = main_->Editor();
    VK_TRY_VERIFY2(editor->Grid()->hasFocus(), qPrintable(FocusState()));
    ProgressBoxes boxes;
    boxes.ShowEachAtOnce(kEventWaitMs);

    QVERIFY(TypeKey("F9"));
    VK_TRY_VERIFY2(editor->RouteCalculated(), qPrintable(FocusState()));
    QCOMPARE(boxes.labels, QStringList{"Calculation of the route"});
    VK_TRY_VERIFY2(editor->Grid()->hasFocus(), qPrintable(FocusState()));

    // The preview, once it has the keys, is closed by Esc typed on the keyboard.
    bool previewClosed = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
      auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
      if (preview == nullptr || !preview->isActiveWindow()) return;
      closer.stop();
      QVERIFY(TypeKey("Escape"));
      previewClosed = true;
    });
    closer.start(20);
    QVERIFY(TypeKey("ctrl+p"));
    VK_TRY_VERIFY2(previewClosed && QApplication::activeModalWidget() == nullptr,
                   qPrintable(FocusState() + u' ' + prompter_->errors.join(u'|')));
    QCOMPARE(boxes.labels, (QStringList{"Calculation of the route", "Preview"}));
    QCOMPARE(boxes.neverActive, 0);
    VK_TRY_VERIFY2(editor->Grid()->hasFocus(), qPrintable(FocusState()));

    QVERIFY(TypeKey("Escape"));
    VK_TRY_VERIFY2(main_->Editor() == nullptr, qPrintable(FocusState()));
  }

  // Return typed on the keyboard at the JPEG export's question whether to replace a user's
  // photo, in its real box, answers No: the photo stays, nothing is written and the preview stays
  // open.
  void returnAtTheJpegQuestionLeavesTheUsersPhoto() {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray photo;
    QBuffer buffer(&photo);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"));
    const QString folder = dir_->filePath("photos");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + "/trip_2.jpg", photo));

    DialogPrompter dialogs;
    ReportPreview preview(
        MakeReportDocument("<html><body><p>page 1</p>"
                           "<p style=\"page-break-before: always\">page 2</p></body></html>",
                           DefaultReportPageLayout()),
        state_, dialogs);
    preview.SetSaveNameChooser(
        [&folder](ReportPreview::ExportKind, QWidget*) { return folder + "/trip.jpg"; });
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview, kEventWaitMs));
    MessageBoxes boxes([](QMessageBox&) { QVERIFY(TypeKey("Return")); });
    preview.Action("AJPEG")->trigger();
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown[0].text.contains("trip_2.jpg"), qPrintable(boxes.shown[0].text));
    QCOMPARE(
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot),
        QStringList{"trip_2.jpg"});
    QCOMPARE(ReadFile(folder + "/trip_2.jpg"), photo);
    QVERIFY(preview.isVisible());
  }

  // After a cancelled import the keys reach the routes list, and F4 opens an editor that takes
  // them.
  void cancelledImportLeavesTheKeysWithTheList() {
    Start();
    if (QTest::currentTestFailed()) return;
    Import(QString());
    if (QTest::currentTestFailed()) return;
    QVERIFY(main_->Editor() == nullptr);
    VK_TRY_VERIFY2(main_->RoutesGrid()->hasFocus(), qPrintable(FocusState()));
    QVERIFY(main_->SelectRoute(kRoute2));
    QVERIFY(TypeKey("F4"));
    VK_TRY_VERIFY2(main_->Editor() != nullptr, qPrintable(FocusState()));
    CheckEditorTakesKeys(main_->Editor());
  }
};

QTEST_MAIN(WmFocusTest)
#include "wm_focus_test.moc"
