// The report preview on the offscreen platform: its window, actions, zoom, paging and status
// bar, the wheel, its captions, and the exports with their files (a JPEG export's beside the
// user's own).
#include "main/reportpreview.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>
#include <cerrno>
#include <map>
#include <memory>

#include "event_waits.h"
#include "export/reportexport.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/prompter.h"
#include "main/reportpages.h"
#include "message_boxes.h"
#include "platform/whole_file.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::MessageBoxes;

namespace {

// Three pages whatever the fonts: a table on the first, a page break before each other.
const char kThreePages[] =
    "<!DOCTYPE html><html><body><h1>Route O'Hare &lt;North&gt; &amp; Co</h1>"
    "<table border=\"1\"><tr><th>Point</th><th>S</th></tr>"
    "<tr><td>UUEE</td><td>120.5</td></tr><tr><td>TVR &amp; Co</td><td>-3</td></tr></table>"
    "<p style=\"page-break-before: always\">second page</p>"
    "<p style=\"page-break-before: always\">third page</p></body></html>";

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares equal to empty content rather than failing the test here.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written; a short write counts as failure, so the
// callers' QVERIFY catches a partly written fixture.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A report of `pages` pages whatever the fonts, a page break before each paragraph but the first.
QString Pages(int pages) {
  // Each later paragraph forces a break before it, so Pages(3) gives "page 1", then "page 2" and
  // "page 3" each on a page of its own, and PageCount() is 3 whatever the fonts.
  QString html = QStringLiteral("<!DOCTYPE html><html><body><p>page 1</p>");
  for (int page = 2; page <= pages; ++page) {
    html += QStringLiteral("<p style=\"page-break-before: always\">page %1</p>").arg(page);
  }
  return html + QStringLiteral("</body></html>");
}

// A JPEG image of the user's, a photo say.
QByteArray Photo(int seed) {
  // The hue depends on the seed, for example seed 5 gives 85 degrees, so photos with different
  // seeds differ in bytes and a swapped or rewritten photo shows up in a byte comparison.
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor::fromHsv(seed * 17 % 360, 200, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

// The files of a folder, hidden ones and folders included, each with its bytes.
std::map<QString, QByteArray> Files(const QString& folder) {
  // Keyed by bare file name in sorted order, so two snapshots of a folder compare with == by names
  // and bytes at once; an unreadable entry is kept with empty bytes.
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot)) {
    files[name] = ReadAll(QDir(folder).filePath(name));
  }
  return files;
}

}  // namespace

class ReportPreviewTest : public QObject {
  Q_OBJECT

 private:
  // A fresh temporary folder per test, made in init() and removed in cleanup(), holding both the
  // language file and every export.
  std::unique_ptr<QTemporaryDir> dir_;
  // Reset in init() so no language or other setting carries over between tests; its programDir
  // points at the temporary folder.
  AppState state_;
  // Records errors, questions and replace questions, and answers each question with its `answer`
  // field.
  std::unique_ptr<FakePrompter> prompter_;
  // Every URL the preview asked to open after an export, in order; the tests compare it to learn
  // which exports open their file.
  QList<QUrl> opened_;

  std::unique_ptr<ReportPreview> MakePreview(const QString& html = kThreePages,
                                             Prompter* prompter = nullptr) {
    // Uses the given prompter when there is one, else the fixture's FakePrompter, so one test can
    // swap in real message boxes.
    auto preview =
        std::make_unique<ReportPreview>(MakeReportDocument(html, DefaultReportPageLayout()), state_,
                                        prompter != nullptr ? *prompter : *prompter_);
    // Replaces the real file opener: the URL is only recorded and success reported, so no outside
    // program is started.
    preview->SetFileOpener([this](const QUrl& url) {
      opened_ << url;
      return true;
    });
    return preview;
  }
  std::unique_ptr<ReportPreview> ShowPreview(const QString& html = kThreePages,
                                             Prompter* prompter = nullptr) {
    auto preview = MakePreview(html, prompter);
    preview->show();
    // Returns null when the window is not exposed in time, and every caller checks with QVERIFY,
    // so a slow platform fails the test instead of dereferencing null.
    if (!QTest::qWaitForWindowExposed(preview.get(), kEventWaitMs)) return nullptr;
    return preview;
  }
  // Exports through the action, the file name given as the chooser would.
  void ExportThroughAction(ReportPreview* preview, const char* action, const QString& path) {
    // The chooser ignores the export kind and always returns `path`, so no file dialog appears and
    // the action runs straight to writing.
    preview->SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview->Action(action)->trigger();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    state_ = AppState{};
    state_.programDir = dir_->path();
    // A new FakePrompter each test, so recorded errors, questions and the answer start empty and
    // default.
    prompter_ = std::make_unique<FakePrompter>();
    opened_.clear();
  }
  void cleanup() {
    // The prompter goes first because previews made from it hold a reference to it; then the
    // folder and all its files are removed.
    prompter_.reset();
    dir_.reset();
  }

  void opensMaximisedWithTheActionsMenusAndStatusBar() {
    auto preview = MakePreview();
    // The preview is built but not shown yet, so everything up to show() checks the state before
    // pagination.
    QCOMPARE(preview->minimumSize(), QSize(600, 350));
    QVERIFY(preview->windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(preview->windowTitle(), QString("Preview"));
    // Before the pages exist: every action suspended, the hourglass and the busy bar.
    QCOMPARE(preview->PageCount(), 0);
    for (QAction* action : preview->actions())
      QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // A QProgressBar whose maximum is 0, with minimum 0, draws the busy animation instead of a
    // percentage.
    QCOMPARE(preview->Busy()->maximum(), 0);
    QCOMPARE(preview->cursor().shape(), Qt::WaitCursor);

    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview.get(), kEventWaitMs));
    // Showing the window lays out the pages: kThreePages gives 3, and from then on every action is
    // enabled, the bar stops being busy and the cursor is an arrow.
    QCOMPARE(preview->PageCount(), 3);
    for (QAction* action : preview->actions()) QVERIFY(action->isEnabled());
    QVERIFY(preview->Busy()->maximum() != 0);
    QCOMPARE(preview->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(preview->Zoom(), 1.0);
    QCOMPARE(preview->PageText(), QString("Page 1 of 3"));

    const struct {
      const char* name;
      QKeySequence keys;
      const char* text;
    } actions[] = {
        {"ASettings", QKeySequence(Qt::CTRL | Qt::Key_S), "Page settings"},
        {"APrint", QKeySequence(Qt::CTRL | Qt::Key_P), "Print"},
        {"AJPEG", {}, "to JPEG"},
        {"AHTML", {}, "to HTML"},
        {"APDF", {}, "to PDF"},
        {"AExcel", {}, "to Excel"},
        {"AZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal), "Zoom in"},
        {"AZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus), "Zoom out"},
        {"ANoZoom", {}, "No zoom"},
        {"AFirst", {}, "First"},
        {"ALast", {}, "Last"},
        {"APrev", {}, "Previous"},
        {"ANext", {}, "Next"},
        {"AClose", QKeySequence(Qt::Key_Escape), "Close"},
    };
    // Each action is found by object name and must carry exactly the listed shortcut, text and
    // tooltip; an empty QKeySequence means no shortcut.
    for (const auto& a : actions) {
      QAction* action = preview->Action(a.name);
      QVERIFY2(action != nullptr, a.name);
      QCOMPARE(action->shortcut(), a.keys);
      QCOMPARE(action->text(), QString(a.text));
      QCOMPARE(action->toolTip(), QString(a.text));
    }
    QStringList menus;
    for (QAction* menu : preview->MainMenu()->actions()) menus << menu->text();
    QCOMPARE(menus, (QStringList{"Report", "Export", "Zoom", "Pages"}));
    QStringList popup;
    // Separators are skipped so only the captions are compared; the popup's Export entry is a
    // submenu found by the object name "PopupExport".
    for (QAction* entry : preview->Popup()->actions()) {
      if (!entry->isSeparator()) popup << entry->text();
    }
    QCOMPARE(popup, (QStringList{"Page settings", "Print", "Export", "Close"}));
    QStringList popupExports;
    for (QAction* entry : preview->Popup()->findChild<QMenu*>("PopupExport")->actions()) {
      popupExports << entry->text();
    }
    QCOMPARE(popupExports, (QStringList{"to HTML", "to PDF", "to Excel"}));
    // Three sections: the page text, the busy bar, an empty one.
    QCOMPARE(preview->Status()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 2);
    // The first label is the page text section, 200 pixels wide; the busy bar sits in a parent of
    // its own 100 pixels wide.
    QCOMPARE(preview->Status()->findChildren<QLabel*>().first()->width(), 200);
    QCOMPARE(preview->Busy()->parentWidget()->width(), 100);

    // Escape is the Close shortcut, so one key press hides the window.
    QTest::keyClick(preview.get(), Qt::Key_Escape);
    VK_TRY_VERIFY(!preview->isVisible());
  }

  void zoomsInTenthsNeverBelowATenth() {
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    preview->Action("AZoomIn")->trigger();
    // The preview's own zoom and the zoom factor of the widget it shows must agree after every
    // step.
    QCOMPARE(preview->Zoom(), 1.1);
    QCOMPARE(preview->Preview()->zoomFactor(), 1.1);
    preview->Action("AZoomIn")->trigger();
    QCOMPARE(preview->Zoom(), 1.2);
    preview->Action("ANoZoom")->trigger();
    QCOMPARE(preview->Zoom(), 1.0);
    // Each step subtracts a tenth; from 0.1 further steps stay at 0.1, so the last two entries
    // check the floor. QCOMPARE on doubles compares fuzzily, so small rounding from repeated
    // tenths does not fail.
    const double steps[] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1};
    for (double expected : steps) {
      preview->Action("AZoomOut")->trigger();
      QCOMPARE(preview->Zoom(), expected);
      QCOMPARE(preview->Preview()->zoomFactor(), expected);
    }
    // Ctrl+= is the Zoom in shortcut: from the floor of 0.1 one step gives 0.2.
    QTest::keyClick(preview.get(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(preview->Zoom(), 0.2);
    preview->Action("ANoZoom")->trigger();
    QCOMPARE(preview->Zoom(), 1.0);
  }

  void pagesFirstLastPreviousAndNext() {
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->CurrentPage(), 1);
    // On the first page Previous does nothing, and neither the page number nor the status text
    // moves.
    preview->Action("APrev")->trigger();  // on page 1: nothing
    QCOMPARE(preview->CurrentPage(), 1);
    QCOMPARE(preview->PageText(), QString("Page 1 of 3"));
    preview->Action("ANext")->trigger();
    QCOMPARE(preview->CurrentPage(), 2);
    QCOMPARE(preview->PageText(), QString("Page 2 of 3"));
    preview->Action("ALast")->trigger();
    QCOMPARE(preview->PageText(), QString("Page 3 of 3"));
    // On the last page Next does nothing either, so page 3 stays current.
    preview->Action("ANext")->trigger();  // on the last page: nothing
    QCOMPARE(preview->CurrentPage(), 3);
    QCOMPARE(preview->PageText(), QString("Page 3 of 3"));
    preview->Action("APrev")->trigger();
    QCOMPARE(preview->PageText(), QString("Page 2 of 3"));
    preview->Action("AFirst")->trigger();
    QCOMPARE(preview->PageText(), QString("Page 1 of 3"));
  }

  // The wheel over any part of the window, the status bar here, scrolls the preview.
  void wheelAnywhereScrollsThePreview() {
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    QScrollBar* bar = preview->Preview()->verticalScrollBar();
    const int before = bar->value();
    QVERIFY(bar->maximum() > before);
    // The event goes to the busy bar in the status bar, not to the preview widget, so the scroll
    // can only come from the window passing wheel events on.
    QWidget* target = preview->Busy();
    const QPointF at(5, 5);
    // An angle delta of -120 is one notch of the wheel towards the user, which scrolls down, so
    // the scroll bar value must grow from where it started.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    QVERIFY(bar->value() > before);
  }

  void captionsComeFromTheLanguageFile() {
    QFile file(dir_->filePath("other.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only some keys are given: captions with no key, such as Zoom out, keep their English text,
    // as the comparisons below check.
    file.write(
        "[LANGUAGE]\r\nPreview=Vorschau\r\nClose=Schliessen\r\n"
        "[REPORT]\r\nZoomIn=Groesser\r\nPage=Seite\r\nOf=von\r\nPages=Seiten\r\n"
        "Export=Ausgabe\r\n");
    file.close();
    // The name alone is given; the file lies in the temporary folder, which is state_.programDir.
    state_.language = "other.lng";
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->windowTitle(), QString("Vorschau"));
    QCOMPARE(preview->Action("AClose")->text(), QString("Schliessen"));
    QCOMPARE(preview->Action("AZoomIn")->text(), QString("Groesser"));
    QCOMPARE(preview->Action("AZoomIn")->toolTip(), QString("Groesser"));
    QCOMPARE(preview->Action("AZoomOut")->text(), QString("Zoom out"));
    // Menu 3 is Pages and menu 1 is Export in the order Report, Export, Zoom, Pages, and the page
    // text is built from the Page and Of captions: "Seite 1 von 3".
    QCOMPARE(preview->MainMenu()->actions().at(3)->text(), QString("Seiten"));
    QCOMPARE(preview->MainMenu()->actions().at(1)->text(), QString("Ausgabe"));
    QCOMPARE(preview->PageText(), QString("Seite 1 von 3"));
  }

  void pdfExportWritesThePagesOpensTheFileAndCloses() {
    // The test needs the pdftotext program to read the PDF's text, and fails with that message
    // when it is not on the path.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF");
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    const QString path = dir_->filePath("route.pdf");
    ExportThroughAction(preview.get(), "APDF", path);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(ReadAll(path).startsWith("%PDF-"));
    QProcess text;
    // With "-" as output the text goes to standard output, and pdftotext ends each page with a
    // form feed.
    text.start(pdftotext, {"-layout", path, "-"});
    QVERIFY(text.waitForFinished(kEventWaitMs));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    // The heading's entities must come out decoded in the PDF text, as O'Hare <North> & Co.
    QVERIFY2(pages.contains("Route O'Hare <North> & Co"), qPrintable(pages));
    QVERIFY(pages.contains("TVR & Co"));
    // Three form feeds mean three pages; section 1 lies between the first and second feed, so it
    // is page two's text.
    QCOMPARE(pages.count(u'\f'), 3);  // one form feed after each page
    QVERIFY(pages.section(u'\f', 1, 1).contains("second page"));
    QVERIFY(pages.section(u'\f', 2, 2).contains("third page"));
    // A successful PDF export opens the file once and closes the preview.
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(!preview->isVisible());
    // Nothing left beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"route.pdf"});
  }

  void htmlJpegAndExcelExportsWriteTheirFiles() {
    auto preview = ShowPreview();
    QVERIFY(preview != nullptr);
    ExportThroughAction(preview.get(), "AHTML", dir_->filePath("route.html"));
    const QString html = QString::fromUtf8(ReadAll(dir_->filePath("route.html")));
    // The HTML export keeps the heading's characters escaped as entities, as they were in the
    // report.
    QVERIFY2(html.contains("O'Hare &lt;North&gt; &amp; Co"), qPrintable(html));
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(dir_->filePath("route.html"))});
    QVERIFY(!preview->isVisible());

    preview = ShowPreview();
    // A new preview is shown because the HTML export closed the previous one, and each export
    // closes its preview.
    ExportThroughAction(preview.get(), "AJPEG", dir_->filePath("route.jpg"));
    // Page 1 takes the chosen name and later pages get "_N" before the extension, so three pages
    // give route.jpg, route_2.jpg and route_3.jpg and nothing for a fourth.
    for (const char* name : {"route.jpg", "route_2.jpg", "route_3.jpg"}) {
      QImage page;
      QVERIFY2(page.load(dir_->filePath(name), "JPG"), name);
      // A4 at 150 dpi, portrait.
      QVERIFY(qAbs(page.width() - 1240) <= 2 && qAbs(page.height() - 1754) <= 2);
    }
    QVERIFY(!QFile::exists(dir_->filePath("route_4.jpg")));
    // The one URL is still the HTML file from above, so the JPEG export opened nothing.
    QCOMPARE(opened_.size(), 1);  // JPEG and Excel are not opened
    QVERIFY(!preview->isVisible());

    preview = ShowPreview();
    ExportThroughAction(preview.get(), "AExcel", dir_->filePath("route.xml"));
    QVERIFY(!preview->isVisible());
    // Each Row's Data texts are joined with "|" and each Data's SpreadsheetML Type is collected,
    // so the header row gives "Point|S|" and the types String, String.
    QXmlStreamReader xml(ReadAll(dir_->filePath("route.xml")));
    QStringList rows, types;
    QString row;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"Row") row.clear();
      if (xml.isStartElement() && xml.name() == u"Data") {
        types << xml.attributes()
                     .value("urn:schemas-microsoft-com:office:spreadsheet", "Type")
                     .toString();
        row += xml.readElementText() + u'|';
      }
      if (xml.isEndElement() && xml.name() == u"Row") rows << row;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(rows, (QStringList{"Point|S|", "UUEE|120.5|", "TVR & Co|-3|"}));
    // The cells "120.5" and "-3" come out as Number and all other cells as String, the "&" in "TVR
    // & Co" included.
    QCOMPARE(types, (QStringList{"String", "String", "String", "Number", "String", "Number"}));
    QCOMPARE(opened_.size(), 1);
    QVERIFY(prompter_->errors.isEmpty());
  }

  // The user's photos trip_2.jpg ... trip_20.jpg beside a one-page export to a new name,
  // trip.jpg: every photo stays as it was, and nothing is asked.
  void jpegExportLeavesTheUsersPhotosBesideIt() {
    std::map<QString, QByteArray> photos;
    // Nineteen photos trip_2.jpg to trip_20.jpg are exactly the names later pages of a trip.jpg
    // export would take.
    for (int n = 2; n <= 20; ++n) {
      const QString name = QStringLiteral("trip_%1.jpg").arg(n);
      photos[name] = Photo(n);
      QVERIFY(WriteAll(dir_->filePath(name), photos[name]));
    }
    auto preview = ShowPreview(Pages(1));
    QVERIFY(preview != nullptr);
    ExportThroughAction(preview.get(), "AJPEG", dir_->filePath("trip.jpg"));
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(prompter_->questions.isEmpty());
    QVERIFY(!preview->isVisible());
    std::map<QString, QByteArray> files = Files(dir_->path());
    // The export's one page must be marked as page 1 of an export to trip.jpg; once it is left
    // out, the folder must hold the photos byte for byte.
    QVERIFY(IsJpegExportPage(dir_->filePath("trip.jpg"), dir_->filePath("trip.jpg"), 1));
    files.erase("trip.jpg");
    QVERIFY(files == photos);
  }

  // 18 pages exported to route.jpg, then 9: pages 10 to 18 go with nothing asked (pages 2 to 9
  // are the earlier export's); the user's route_19.jpg right after them stays, and so does a copy
  // of page 2 as route_2024.jpg.
  void jpegExportOfFewerPagesRemovesOnlyItsOwnLaterPages() {
    const QString path = dir_->filePath("route.jpg");
    auto preview = ShowPreview(Pages(18));
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->PageCount(), 18);
    ExportThroughAction(preview.get(), "AJPEG", path);
    QVERIFY(!preview->isVisible());
    // route.jpg plus route_2.jpg to route_18.jpg, eighteen files in all.
    QCOMPARE(Files(dir_->path()).size(), size_t{18});
    const std::map<QString, QByteArray> users = {
        {"route_19.jpg", Photo(19)}, {"route_2024.jpg", ReadAll(dir_->filePath("route_2.jpg"))}};
    for (const auto& [name, bytes] : users) QVERIFY(WriteAll(dir_->filePath(name), bytes));

    preview = ShowPreview(Pages(9));
    QVERIFY(preview != nullptr);
    ExportThroughAction(preview.get(), "AJPEG", path);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(prompter_->questions.isEmpty());
    QVERIFY(!preview->isVisible());
    std::map<QString, QByteArray> files = Files(dir_->path());
    for (int page = 1; page <= 9; ++page) {
      // JpegPagePath gives each page's file name; the nine pages are checked and removed from the
      // snapshot so only the user's two files may remain.
      const QString name = QFileInfo(JpegPagePath(path, page)).fileName();
      QVERIFY2(IsJpegExportPage(dir_->filePath(name), path, page), qPrintable(name));
      files.erase(name);
    }
    QVERIFY(files == users);
  }

  // A user's route_5.jpg where the export's page 5 would go: replaced only after the question,
  // which says what No does; No exports nothing and leaves the preview open, every file as it was.
  void jpegExportAsksBeforeReplacingAUsersFile_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void jpegExportAsksBeforeReplacingAUsersFile() {
    QFETCH(bool, answer);
    const QString path = dir_->filePath("route.jpg");
    const QString users = dir_->filePath("route_5.jpg");
    QVERIFY(WriteAll(users, Photo(5)));
    // Both rows export six pages, so route_5.jpg lies where page 5 would go; the answer decides
    // what happens.
    prompter_->answer = answer;
    auto preview = ShowPreview(Pages(6));
    QVERIFY(preview != nullptr);
    ExportThroughAction(preview.get(), "AJPEG", path);
    // The question names the file with native separators and the earlier export's name, lines
    // split by CR LF.
    QCOMPARE(prompter_->questions,
             QStringList{"File exists: " + QDir::toNativeSeparators(users) +
                         "\r\nIt is no page of an earlier export to route.jpg.\r\nReplace the "
                         "file?\r\nNo: nothing is exported, every file stays as it is."});
    // The only question asked went through the replace question.
    QCOMPARE(prompter_->replaceQuestions, prompter_->questions);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    if (!answer) {
      // On No the folder holds only the user's photo, unchanged, and the preview stays open for
      // another try.
      QVERIFY((Files(dir_->path()) == std::map<QString, QByteArray>{{"route_5.jpg", Photo(5)}}));
      QVERIFY(preview->isVisible());
      return;
    }
    QVERIFY(!preview->isVisible());
    // On Yes all six pages are written, route_5.jpg among them, now as the export's page 5.
    QCOMPARE(Files(dir_->path()).size(), size_t{6});
    for (int page = 1; page <= 6; ++page) {
      QVERIFY(IsJpegExportPage(JpegPagePath(path, page), path, page));
    }
  }

  // Return at that question, in its real box, answers No: No is its default button and has the
  // focus, so nothing is written, the user's file stays and the preview stays open. Its text
  // names the file.
  void returnAtTheJpegQuestionReplacesNothing() {
    const QString path = dir_->filePath("route.jpg");
    const QString users = dir_->filePath("route_2.jpg");
    QVERIFY(WriteAll(users, Photo(2)));
    // A prompter showing real message boxes in place of the fake one.
    DialogPrompter dialogs;
    auto preview = ShowPreview(Pages(3), &dialogs);
    QVERIFY(preview != nullptr);
    MessageBoxes boxes(
        [](QMessageBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Return); });
    ExportThroughAction(preview.get(), "AJPEG", path);
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown[0].text.startsWith("File exists: " + QDir::toNativeSeparators(users)),
             qPrintable(boxes.shown[0].text));
    // Return activates the default button, and No is both default and focused, so the press
    // answers No.
    QCOMPARE(boxes.shown[0].defaultButton, QMessageBox::No);
    QCOMPARE(boxes.shown[0].focused, QMessageBox::No);
    // The folder is unchanged: only the user's route_2.jpg with its own bytes, no page written.
    QVERIFY((Files(dir_->path()) == std::map<QString, QByteArray>{{"route_2.jpg", Photo(2)}}));
    QVERIFY(preview->isVisible());
  }

  // Pages of an earlier export changed since (edited in a program that keeps the images'
  // comments) are named as such in the question, apart from the user's own files.
  void jpegQuestionSaysWhichPagesWereChangedSince_data() {
    // The data rows give which pages to alter and the question expected; "%N" stands for page N's
    // native path.
    QTest::addColumn<QStringList>("changes");  // "N:what", what: changed or photo
    QTest::addColumn<QString>("question");     // %N: the native path of page N's file
    const QString no = "No: nothing is exported, every file stays as it is.";
    const QString changedOne = "It is a page of an earlier export to route.jpg, changed since.";
    QTest::newRow("a page changed since")
        << QStringList{"5:changed"}
        << "File exists: %5\r\n" + changedOne + "\r\nReplace the file?\r\n" + no;
    QTest::newRow("two pages changed since")
        << QStringList{"3:changed", "5:changed"}
        << "Files exist (2):\r\n%3\r\n%5\r\n"
           "They are pages of an earlier export to route.jpg, changed since.\r\n"
           "Replace the files?\r\n" +
               no;
    // Changes are listed with 5 first, yet the question lists page 3 before page 5, so files
    // appear in page order, each with its own reason.
    QTest::newRow("a page changed since and a photo")
        << QStringList{"5:changed", "3:photo"}
        << "Files exist (2):\r\n%3\r\nIt is no page of an earlier export to route.jpg.\r\n"
           "%5\r\n" +
               changedOne + "\r\nReplace the files?\r\n" + no;
  }
  void jpegQuestionSaysWhichPagesWereChangedSince() {
    QFETCH(QStringList, changes);
    QFETCH(QString, question);
    const QString path = dir_->filePath("route.jpg");
    auto preview = ShowPreview(Pages(6));
    QVERIFY(preview != nullptr);
    // A first export into the empty folder writes six pages with no question.
    ExportThroughAction(preview.get(), "AJPEG", path);
    QVERIFY(prompter_->questions.isEmpty());
    for (const QString& change : changes) {
      const int page = change.section(u':', 0, 0).toInt();
      const QString file = JpegPagePath(path, page);
      QByteArray bytes = ReadAll(file);
      // A photo's bytes replace the page whole, so the file is no longer a page of the export.
      if (change.endsWith(u":photo")) bytes = Photo(page);
      // A pixel's bytes changed, the mark kept.
      if (change.endsWith(u":changed")) bytes[bytes.size() - 10] = ~bytes[bytes.size() - 10];
      QVERIFY(WriteAll(file, bytes));
      // QStringLiteral("%%1").arg(5) gives "%5", which is swapped for page 5's native path.
      question.replace(QStringLiteral("%%1").arg(page), QDir::toNativeSeparators(file));
    }
    // Snapshot taken after the changes, so a No must leave exactly this.
    const std::map<QString, QByteArray> before = Files(dir_->path());
    prompter_->answer = false;
    preview = ShowPreview(Pages(6));
    QVERIFY(preview != nullptr);
    ExportThroughAction(preview.get(), "AJPEG", path);
    QCOMPARE(prompter_->replaceQuestions, QStringList{question});
    QVERIFY(Files(dir_->path()) == before);
    QVERIFY(preview->isVisible());
  }

  // A file that cannot be written whole: the box, the old file as it was, the preview open.
  void failedExportKeepsTheOldFile() {
    // Each export kind is tried in turn against a file named after the action, for example
    // old-APDF, with a new preview each time.
    for (const char* action : {"APDF", "AHTML", "AJPEG", "AExcel"}) {
      const QString path = dir_->filePath(QStringLiteral("old-%1").arg(action));
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old content");
      old.close();
      prompter_->errors.clear();
      auto preview = ShowPreview();
      QVERIFY(preview != nullptr);
      {
        // Within this scope the write step of a whole-file save fails with ENOSPC; the scope ends
        // before the checks, so reading the file back is not affected.
        platform::ScopedWholeFileFault fault(platform::WholeFileStep::kWrite, ENOSPC);
        ExportThroughAction(preview.get(), action, path);
      }
      // One error box, starting with the save error line, and the old content still intact.
      QCOMPARE(prompter_->errors.size(), 1);
      QVERIFY2(prompter_->errors[0].startsWith("Error of saving to file\r\n"),
               qPrintable(prompter_->errors[0]));
      QCOMPARE(ReadAll(path), QByteArray("old content"));
      QVERIFY(preview->isVisible());
      // A failed export opens nothing and leaves the preview open.
      QVERIFY(opened_.isEmpty());
    }
  }
};

// Creates the application and runs every private slot as a test, init() before and cleanup() after
// each, rows of a _data slot each as a run of its own.
QTEST_MAIN(ReportPreviewTest)
#include "reportpreview_test.moc"
