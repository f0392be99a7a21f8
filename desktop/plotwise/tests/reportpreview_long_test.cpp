// The report preview of long reports (paginated page by page), as a user meets it on the offscreen
// platform: the JPEG export of many pages, under a progress bar with Cancel and written all or
// nothing, the pages an earlier export left after the new last page removed with nothing else; and
// a new page chosen in the page settings whose pagination is cancelled, which keeps the pages the
// preview had.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "event_waits.h"
#include "export/reportexport.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "paged_checks.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::FilledParts;
using plotwise::testing::PagedRows;
using plotwise::testing::ReadPagedRows;

namespace {

// A route report in small, a row a line: the title with the number of points, the points' table
// with its header row, a closing line; in `style`, the template's style sheet.
QByteArray Template(const QByteArray& style = {}) {
  return "<!DOCTYPE html><html><head><style>" + style +
         "</style></head><body>"
         "<h1>Route of {{Count}} points</h1>"
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\">"
         "<thead><tr><th>#</th><th>Point</th><th>Lat</th><th>Lon</th></tr></thead>"
         "{{#R}}<tr><td>{{R.N}}</td><td>{{R.ID}}</td><td>{{R.Lat}}</td><td>{{R.Lon}}</td></tr>"
         "{{/R}}</table><p>CLOSING LINE</p></body></html>";
}

// The small report of `rows` points, each named as `name` gives it (by default P and its index).
ReportParts Parts(int rows, const QByteArray& text = Template(),
                  const std::function<QString(int)>& name = {}) {
  ReportData data;
  data.variables["Count"] = rows;
  ReportDataSet set;
  set.columns = {"N", "ID", "Lat", "Lon"};
  for (int i = 0; i < rows; ++i) {
    set.rows.push_back({i + 1, name ? name(i) : QStringLiteral("P%1").arg(i),
                        QStringLiteral("N55*%1.00").arg(i % 60, 2, 10, QChar('0')),
                        QStringLiteral("E037*%1.60").arg(i % 60, 2, 10, QChar('0'))});
  }
  data.dataSets["R"] = set;
  return FilledParts(text, data);
}

// The small report, some of its rows set apart by the style given (by default its first row under
// the header on each page set in large type), and most points named at length: a long name there
// takes three lines where the first row's takes one, so that pages with such a row first are
// taller than estimated from the first row.
ReportParts FirstRowApartParts(int rows,
                               const QByteArray& style = "thead + tr td { font-size: 30pt; }") {
  return Parts(rows, Template(style), [](int i) {
    return i % 3 == 0 ? QStringLiteral("P%1").arg(i)
                      : QStringLiteral(
                            "Novoye Devyatkino Vsevolozhsky District of the Leningrad "
                            "Region, the crossing at the old road");
  });
}

// What a folder holds, hidden entries and folders included: each file's bytes, a folder as "/".
std::map<QString, QByteArray> Contents(const QString& folder) {
  std::map<QString, QByteArray> contents;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString name = QDir(folder).relativeFilePath(it.filePath());
    if (it.fileInfo().isDir()) {
      contents[name] = "/";
    } else {
      QFile file(it.filePath());
      contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
  }
  return contents;
}

QStringList Names(const std::map<QString, QByteArray>& contents) {
  QStringList names;
  for (const auto& entry : contents) names << entry.first;
  return names;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Calls `step` from the event loop, also while a box or a progress bar runs its own, until it
// says it is done.
class Watcher {
 public:
  explicit Watcher(std::function<bool()> step) : step_(std::move(step)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (step_()) timer_.stop();
    });
    timer_.start(0);
  }

 private:
  std::function<bool()> step_;
  QTimer timer_;
};

// Landscape chosen in the next page setup dialog, and the dialog accepted; chosen tells whether
// the dialog had the choice.
Watcher ChooseLandscape(bool* chosen) {
  return Watcher([chosen] {
    auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
    if (setup == nullptr) return false;
    if (auto* landscape = setup->findChild<QAbstractButton*>("landscape")) {
      landscape->click();
      *chosen = true;
    }
    setup->accept();
    return true;
  });
}

// Cancels the next progress dialog once its bar is half full, from the bar's own signal: also
// before the dialog is shown, while it lets no events run.
class CancelAtHalf : public QObject {
 public:
  CancelAtHalf() { QCoreApplication::instance()->installEventFilter(this); }
  ~CancelAtHalf() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool cancelled = false;
  int maximum = 0;  // the bar's, when cancelled

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The dialog's children are added as it is made, the bar before others.
    if (event->type() != QEvent::ChildAdded || bar_ != nullptr) return false;
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog == nullptr) return false;
    bar_ = dialog->findChild<QProgressBar*>();
    if (bar_ != nullptr) {
      connect(bar_, &QProgressBar::valueChanged, this, [this, dialog](int value) {
        if (!cancelled && bar_->maximum() > 1 && value >= bar_->maximum() / 2) {
          cancelled = true;
          maximum = bar_->maximum();
          dialog->cancel();
        }
      });
    }
    return false;
  }

 private:
  QPointer<QProgressBar> bar_;
};

}  // namespace

class ReportPreviewLongTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  AppState state_;
  std::unique_ptr<FakePrompter> prompter_;

  // The preview of a report of `rows` points, shown (paginated page by page from the program's
  // threshold on).
  std::unique_ptr<ReportPreview> ShowReport(int rows) { return ShowReport(Parts(rows)); }
  std::unique_ptr<ReportPreview> ShowReport(ReportParts parts) {
    const QPageLayout layout = DefaultReportPageLayout();
    auto report = std::make_unique<PagedReport>(std::move(parts), layout);
    if (!report->Paginate(layout)) return nullptr;
    return ShowReport(std::move(report));
  }
  std::unique_ptr<ReportPreview> ShowReport(std::unique_ptr<PagedReport> report) {
    auto preview = std::make_unique<ReportPreview>(std::move(report), state_, *prompter_);
    preview->SetFileOpener([](const QUrl&) { return true; });
    preview->show();
    if (!QTest::qWaitForWindowExposed(preview.get(), kEventWaitMs)) return nullptr;
    return preview;
  }
  // Exports the preview to JPEG through its action, under the name `name` in the test's folder.
  void ExportJpeg(ReportPreview* preview, const QString& name) {
    const QString path = dir_->filePath(name);
    preview->SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview->Action("AJPEG")->trigger();
  }
  // The names of the pages of a JPEG export "route.jpg" of `pages` pages.
  static QStringList PageNames(int pages) {
    QStringList names;
    for (int page = 1; page <= pages; ++page) names << JpegPagePath("route.jpg", page);
    return names;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    state_ = AppState{};
    state_.programDir = dir_->path() + "/program";
    prompter_ = std::make_unique<FakePrompter>();
  }
  void cleanup() {
    prompter_.reset();
    dir_.reset();
  }

  // A long report exported (18 pages here), then one half as long under the same name (9 pages):
  // the shorter one's pages, and of the longer one's only what is none of its pages. Files of the
  // pages' names that are no page of it stay (a text file, a folder, a JPEG image of the user's
  // after a gap), and so do files near the pages' names (a JPEG image "notes_3.jpg" among them).
  void jpegExportOfAShorterReportRemovesOnlyTheEarlierExportsLaterPages() {
    auto preview = ShowReport(930);
    QVERIFY(preview != nullptr);
    const int longPages = preview->PageCount();
    ExportJpeg(preview.get(), "route.jpg");
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(!preview->isVisible());
    QStringList names = PageNames(longPages);
    names.sort();
    QCOMPARE(Names(Contents(dir_->path())), names);
    const QByteArray longFirst = Contents(dir_->path())["route.jpg"];
    const QByteArray jpeg = Contents(dir_->path())["route_2.jpg"];

    // Files near the pages' names that are none of them, and files of the names of pages far
    // beyond the last one: a text, a JPEG image, a folder.
    const QStringList others = {"route_x.jpg",   "route_07.jpg",  "route_99.jpeg", "route_99.JPG",
                                "Route_99.jpg",  "other_99.jpg",  "route_99",      "route_2_3.jpg",
                                "route_99.jpg~", ".route_99.jpg", "route_-3.jpg",  "route_+99.jpg",
                                "xroute_99.jpg", "route_120.jpg"};
    for (const QString& name : others) QVERIFY(WriteFile(dir_->filePath(name), name.toUtf8()));
    const QStringList images = {"route_2024.jpg", "notes_3.jpg"};
    for (const QString& name : images) QVERIFY(WriteFile(dir_->filePath(name), jpeg));
    QVERIFY(QDir(dir_->path()).mkdir("route_100.jpg"));
    QVERIFY(WriteFile(dir_->filePath("route_100.jpg/route_101.jpg"), "inside"));

    preview = ShowReport(465);
    QVERIFY(preview != nullptr);
    const int shortPages = preview->PageCount();
    QVERIFY(shortPages > 1 && shortPages < longPages);
    ExportJpeg(preview.get(), "route.jpg");
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(!preview->isVisible());

    const std::map<QString, QByteArray> contents = Contents(dir_->path());
    names = PageNames(shortPages) + others + images +
            QStringList{"route_100.jpg", "route_100.jpg/route_101.jpg"};
    names.sort();
    QCOMPARE(Names(contents), names);
    for (const QString& name : others) QCOMPARE(contents.at(name), name.toUtf8());
    for (const QString& name : images) QCOMPARE(contents.at(name), jpeg);
    QCOMPARE(contents.at("route_100.jpg/route_101.jpg"), QByteArray("inside"));
    QVERIFY(contents.at("route.jpg") != longFirst);
    for (const QString& name : PageNames(shortPages)) {
      QImage page;
      QVERIFY2(page.loadFromData(contents.at(name), "JPG"), qPrintable(name));
      QVERIFY(qAbs(page.width() - 1240) <= 2 && qAbs(page.height() - 1754) <= 2);
    }
  }

  // A page that cannot be written: the box naming it, the earlier export whole and nothing else
  // left, the preview open.
  void jpegExportThatCannotWriteAPageKeepsTheEarlierExport_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in the place of a new page") << "route_20.jpg" << true;
    QTest::newRow("a read-only earlier page") << "route_3.jpg" << false;
    QTest::newRow("a read-only first page") << "route.jpg" << false;
  }
  void jpegExportThatCannotWriteAPageKeepsTheEarlierExport() {
    QFETCH(QString, blocked);
    QFETCH(bool, folder);
    // The earlier export: five pages of it, say.
    for (const QString& name : PageNames(5)) {
      QVERIFY(WriteFile(dir_->filePath(name), "old " + name.toUtf8()));
    }
    const QString path = dir_->filePath(blocked);
    if (folder) {
      QVERIFY(QDir(dir_->path()).mkdir(blocked));
    } else {
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const std::map<QString, QByteArray> before = Contents(dir_->path());

    auto preview = ShowReport(1200);
    QVERIFY(preview != nullptr);
    QVERIFY(preview->PageCount() >= 20);
    ExportJpeg(preview.get(), "route.jpg");
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].startsWith("Error of saving to file\r\n"),
             qPrintable(prompter_->errors[0]));
    QVERIFY2(prompter_->errors[0].contains(QDir::toNativeSeparators(path)),
             qPrintable(prompter_->errors[0]));
    QVERIFY(Contents(dir_->path()) == before);
    QVERIFY(preview->isVisible());
    if (!folder) QVERIFY(!(QFile::permissions(path) & QFile::WriteOwner));
  }

  // A page that cannot be renamed in place once every page is made (its file, named through a
  // symbolic link, lies on another file system): the pages already in place are put back.
  void jpegExportFailingWhilePuttingThePagesInPlaceKeepsTheEarlierExport() {
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/plotwise-XXXXXX"));
    struct stat here {
    }, there{};
    if (!elsewhere.isValid() || ::stat(QFile::encodeName(dir_->path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 ||
        here.st_dev == there.st_dev) {
      QSKIP("needs /dev/shm on another file system than the temporary folder");
    }
    for (const QString& name : PageNames(5)) {
      if (name == u"route_3.jpg") continue;
      QVERIFY(WriteFile(dir_->filePath(name), "old " + name.toUtf8()));
    }
    const QString linked = elsewhere.filePath("page3.jpg");
    QVERIFY(WriteFile(linked, "old linked page"));
    QVERIFY(QFile::link(linked, dir_->filePath("route_3.jpg")));
    const std::map<QString, QByteArray> before = Contents(dir_->path());

    auto preview = ShowReport(600);
    QVERIFY(preview != nullptr);
    QVERIFY(preview->PageCount() > 5);
    ExportJpeg(preview.get(), "route.jpg");
    QCOMPARE(prompter_->errors.size(), 1);
    QVERIFY2(prompter_->errors[0].contains(linked), qPrintable(prompter_->errors[0]));
    QVERIFY(Contents(dir_->path()) == before);
    QVERIFY(QFileInfo(dir_->filePath("route_3.jpg")).isSymLink());
    QCOMPARE(Contents(elsewhere.path()),
             (std::map<QString, QByteArray>{{"page3.jpg", "old linked page"}}));
    QVERIFY(preview->isVisible());
  }

  // Pages that Qt lays out otherwise than estimated (rows taller where they stand: the first
  // under the header of each page, or every row from the third on, in large type): paging through
  // the preview, each page shows its rows whole, the count shown follows the pages as they are
  // laid out, words Qt breaks on the pages shown are said above them as soon as such a page is
  // shown, and the JPEG export writes as many pages as the preview then shows.
  void pagesLaidOutOtherwiseShowTheirCount_data() {
    QTest::addColumn<QByteArray>("style");
    // Words broken on the pages where the widths kept every word measured whole: said only once
    // a page shows them.
    QTest::addColumn<bool>("saidByPages");
    QTest::newRow("the first row under the header in large type")
        << QByteArray("thead + tr td { font-size: 30pt; }") << false;
    QTest::newRow("rows from the third on in large type")
        << QByteArray("tr + tr + tr td { font-size: 30pt; }") << true;
  }
  void pagesLaidOutOtherwiseShowTheirCount() {
    QFETCH(QByteArray, style);
    QFETCH(bool, saidByPages);
    constexpr int kRows = 240;
    const QPageLayout layout = DefaultReportPageLayout();
    auto paginated = std::make_unique<PagedReport>(FirstRowApartParts(kRows, style), layout);
    QVERIFY(paginated->Paginate(layout));
    // The widths keep every measured word whole: said once a page shows otherwise (page 1 here).
    if (saidByPages) QCOMPARE(paginated->ColumnsOnPages(), PagedReport::Columns::kWhole);
    auto preview = ShowReport(std::move(paginated));
    QVERIFY(preview != nullptr);
    PagedReport& report = preview->Report();
    bool said = false;
    for (int page = 1;; ++page) {
      QVERIFY(desktop::testing::DeliverPendingEvents());
      QCOMPARE(preview->CurrentPage(), page);
      QCOMPARE(preview->PageCount(), report.PageCount());
      QCOMPARE(preview->PageText(),
               QStringLiteral("Page %1 of %2").arg(page).arg(report.PageCount()));
      // What the bar says follows the pages laid out so far, and once said stays.
      const bool broken = report.ColumnsOnPages() != PagedReport::Columns::kWhole;
      QCOMPARE(preview->PageWarning()->isVisible(), broken);
      QVERIFY(broken || !said);
      said = broken;
      if (page == preview->PageCount()) break;
      preview->Action("ANext")->trigger();
    }
    if (saidByPages) {
      QVERIFY(said);
      QVERIFY2(preview->PageWarning()->text().contains("words are broken"),
               qPrintable(preview->PageWarning()->text()));
    }
    // The template is made so that some pages are laid out otherwise than planned.
    QVERIFY(report.PagesVersion() > 0);
    const PagedRows read = ReadPagedRows(report);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QCOMPARE(read.numbers.size(), kRows);
    const int pages = preview->PageCount();
    ExportJpeg(preview.get(), "route.jpg");
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    for (const QString& name : PageNames(pages)) QVERIFY(QFile::exists(dir_->filePath(name)));
    QVERIFY(!QFile::exists(dir_->filePath(JpegPagePath("route.jpg", pages + 1))));
  }

  // Cancel while the pages are made: the earlier export as it was, nothing else, no box, the
  // preview open.
  void cancelledJpegExportKeepsTheEarlierExport() {
    for (const QString& name : PageNames(5)) {
      QVERIFY(WriteFile(dir_->filePath(name), "old " + name.toUtf8()));
    }
    const std::map<QString, QByteArray> before = Contents(dir_->path());
    auto preview = ShowReport(1200);
    QVERIFY(preview != nullptr);
    // Cancelled halfway through.
    const CancelAtHalf cancel;
    ExportJpeg(preview.get(), "route.jpg");
    QVERIFY(cancel.cancelled);
    // Each page laid out, then each page's image (three steps), then putting them in place.
    QCOMPARE(cancel.maximum, 4 * preview->PageCount() + 1);
    QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    QVERIFY(Contents(dir_->path()) == before);
    QVERIFY(preview->isVisible());
  }

  // A new page in the page settings: the report paginated anew under a progress bar; cancelled,
  // the preview keeps the pages it had, as they were, and the page it had.
  void cancelledRepaginationKeepsThePreviousPages() {
    auto preview = ShowReport(1200);
    QVERIFY(preview != nullptr);
    PagedReport& report = preview->Report();
    const int pages = preview->PageCount();
    const QPageLayout portrait = report.Layout();
    const PagedRows rows = ReadPagedRows(report);
    QVERIFY2(rows.fault.isEmpty(), qPrintable(rows.fault));
    // The page documents the preview has made: a pagination anew would make them again.
    for (int page : {1, 2, pages}) report.PageSource(page).first->setProperty("kept", page);

    // The page settings set landscape; their pagination is cancelled when half done.
    bool chosen = false;
    {
      const Watcher setup = ChooseLandscape(&chosen);
      const CancelAtHalf cancel;
      preview->Action("ASettings")->trigger();
      QVERIFY(chosen);
      QVERIFY(cancel.cancelled);
    }
    QVERIFY(report.Layout().isEquivalentTo(portrait));
    QCOMPARE(preview->PageCount(), pages);
    for (int page : {1, 2, pages}) {
      QCOMPARE(report.PageSource(page).first->property("kept").toInt(), page);
    }
    const PagedRows kept = ReadPagedRows(report);
    QVERIFY2(kept.fault.isEmpty(), qPrintable(kept.fault));
    QCOMPARE(kept.numbers, rows.numbers);

    // Chosen again and left to finish: the report on the landscape page, every row once.
    chosen = false;
    {
      const Watcher setup = ChooseLandscape(&chosen);
      preview->Action("ASettings")->trigger();
      QVERIFY(chosen);
    }
    QCOMPARE(report.Layout().orientation(), QPageLayout::Landscape);
    QVERIFY(preview->PageCount() > pages);
    const PagedRows landscape = ReadPagedRows(report);
    QVERIFY2(landscape.fault.isEmpty(), qPrintable(landscape.fault));
    QCOMPARE(landscape.numbers, rows.numbers);
  }
};

QTEST_MAIN(ReportPreviewLongTest)
#include "reportpreview_long_test.moc"
