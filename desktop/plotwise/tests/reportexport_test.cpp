// The report's exports that are not printed, without the preview: the charset the HTML export
// declares, read as a browser reads it; the names of the JPEG export's pages, their marks, which
// files of an earlier export a shorter one removes, and the question before any other file is
// replaced.
#include "export/reportexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "access_list.h"
#include "main/wholefile.h"
#include "paged_checks.h"
#include "platform/whole_file.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::FilledParts;

namespace {

// A JPEG image of the user's, a photo say, as Qt writes one.
QByteArray PhotoBytes(int seed = 0) {
  QImage image(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, seed * 7));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files and folders of a folder, hidden ones included.
QStringList Entries(const QString& folder) {
  QStringList names = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  names.sort();
  return names;
}

// A report of `pages` pages, whatever the fonts: a page break before each paragraph but the
// first.
std::unique_ptr<PagedReport> PagesReport(int pages) {
  QString html = QStringLiteral("<html><body><p>page 1</p>");
  for (int page = 2; page <= pages; ++page) {
    html += QStringLiteral("<p style=\"page-break-before: always\">page %1</p>").arg(page);
  }
  html += QStringLiteral("</body></html>");
  const QPageLayout layout = DefaultReportPageLayout();
  auto report = std::make_unique<PagedReport>(MakeReportDocument(html, layout));
  if (!report->Paginate(layout) || report->PageCount() != pages) return nullptr;
  return report;
}

// A JPEG export of a report of `pages` pages to `path`; each question asked records what it was
// asked about and takes the next of `answers` (yes once they are used up).
struct Export {
  PagesWritten written = PagesWritten::kFailed;
  QString error;
  QList<QList<FileToReplace>> questions;
};
Export ExportPages(int pages, const QString& path, QList<bool> answers = {},
                   const PagedReport::Progress& progress = {}) {
  Export result;
  const auto report = PagesReport(pages);
  if (report == nullptr) return result;
  result.written = WriteJpegPages(
      *report, DefaultReportPageLayout(), path, progress,
      [&result, &answers](const QList<FileToReplace>& files) {
        result.questions << files;
        return answers.isEmpty() || answers.takeFirst();
      },
      &result.error);
  return result;
}

// A long report paginated page by page: a title, a table of figures, the rows' table with a
// header row and `rows` rows, each of its cells plain (a class, bold text, a line break), and
// a closing line.
ReportParts LongParts(int rows) {
  ReportData data;
  data.variables["Title"] = QStringLiteral("Long route");
  ReportDataSet set;
  set.columns = {"N", "ID", "Name", "C"};
  for (int i = 0; i < rows; ++i) {
    set.rows.push_back(
        {i + 1, QStringLiteral("P%1").arg(i), QStringLiteral("Point %1").arg(i), (i * 7) % 360});
  }
  data.dataSets["R"] = set;
  return plotwise::testing::FilledParts(
      "<!DOCTYPE html><html><head><style>td.n { text-align: right; }</style></head><body>"
      "<h1>TITLE {{Title}}</h1><table border=\"1\"><tr><th>Length</th><td>12.5</td></tr></table>"
      "<table border=\"1\" width=\"100%\"><thead><tr><th>#</th><th>Point</th><th>Course</th>"
      "</tr></thead>{{#R}}<tr><td class=\"n\">{{R.N}}</td><td><b>{{R.ID}}</b><br>{{R.Name}}</td>"
      "<td class=\"n\">{{R.C}}</td></tr>{{/R}}</table><p>CLOSING LINE</p></body></html>",
      data);
}

}  // namespace

class ReportExportTest : public QObject {
  Q_OBJECT

 private slots:
  // The HTML export is written in UTF-8 and its head says so: a charset the template declares
  // becomes UTF-8 (in either form of declaration, quoted or not, in any case); a head without one
  // gets one (or a head of its own). A declaration of UTF-8 stays as written, and so does
  // everything that is no declaration.
  void htmlExportDeclaresUtf8_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("expected");
    const QString meta = "<meta charset=\"utf-8\">";
    QTest::newRow("own charset") << "<!DOCTYPE html><html><head><META CHARSET=utf-8><title>"
                                 << "<!DOCTYPE html><html><head><META CHARSET=utf-8><title>";
    QTest::newRow("http-equiv charset")
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    QTest::newRow("a head") << "<!DOCTYPE html><html lang=\"ru\"><HEAD><style>"
                            << "<!DOCTYPE html><html lang=\"ru\"><HEAD>" + meta + "<style>";
    QTest::newRow("no head") << "<!DOCTYPE html><html><body><header>"
                             << "<!DOCTYPE html><html><head>" + meta + "</head><body><header>";
    QTest::newRow("a code page") << "<html><head><meta charset=\"windows-1251\"><title>"
                                 << "<html><head><meta charset=\"utf-8\"><title>";
    QTest::newRow("http-equiv code page")
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=windows-1251\"><title>"
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=utf-8\"><title>";
    QTest::newRow("unquoted, upper case") << "<HTML><HEAD><META CHARSET=Windows-1251 ><TITLE>"
                                          << "<HTML><HEAD><META CHARSET=utf-8 ><TITLE>";
    QTest::newRow("both forms, single quotes")
        << "<html><head><meta http-equiv='Content-Type' content='text/html;charset=cp1251'>"
           "<meta charset='koi8-r' /></head>"
        << "<html><head><meta http-equiv='Content-Type' content='text/html;charset=utf-8'>"
           "<meta charset='utf-8' /></head>";
    QTest::newRow("a charset in the text only")
        << "<html><head><title>charset=windows-1251</title>"
        << "<html><head>" + meta + "<title>charset=windows-1251</title>";
    // Only a real declaration counts: not one a user has commented out, nor a charset in another
    // tag's attribute. The export then declares UTF-8 of its own, the comment as it was.
    QTest::newRow("a commented-out declaration")
        << "<html><head><!-- was: <meta charset=\"windows-1251\"> --><title>"
        << "<html><head>" + meta + "<!-- was: <meta charset=\"windows-1251\"> --><title>";
    QTest::newRow("a commented-out declaration before a real one")
        << "<html><head><!-- <meta charset=koi8-r> --><meta charset=\"windows-1251\">"
        << "<html><head><!-- <meta charset=koi8-r> --><meta charset=\"utf-8\">";
    QTest::newRow("a commented-out head")
        << "<html><!-- <head><meta charset=koi8-r> --><HEAD><title>"
        << "<html><!-- <head><meta charset=koi8-r> --><HEAD>" + meta + "<title>";
    QTest::newRow("a comment never closed")
        << "<html><head><title>t</title><!-- <meta charset=\"windows-1251\">"
        << "<html><head>" + meta + "<title>t</title><!-- <meta charset=\"windows-1251\">";
    QTest::newRow("a charset in another meta's content")
        << "<html><head><meta name=\"description\" content=\"charset=koi8-r\">"
        << "<html><head>" + meta + "<meta name=\"description\" content=\"charset=koi8-r\">";
    QTest::newRow("a charset in another attribute")
        << "<html><head><meta data-charset=\"koi8-r\" name=\"x\">"
        << "<html><head>" + meta + "<meta data-charset=\"koi8-r\" name=\"x\">";
    QTest::newRow("a quoted > before the declaration")
        << "<html><head><link title=\"a > b\"><meta charset=cp1251>"
        << "<html><head><link title=\"a > b\"><meta charset=utf-8>";
    // An empty or missing value keeps its quotes, and gets UTF-8 between them.
    QTest::newRow("an empty charset") << "<html><head><meta charset=\"\"><title>"
                                      << "<html><head><meta charset=\"utf-8\"><title>";
    QTest::newRow("an empty charset, single quotes") << "<html><head><meta charset=''/>"
                                                     << "<html><head><meta charset='utf-8'/>";
    QTest::newRow("an empty charset, unquoted") << "<html><head><meta charset=>"
                                                << "<html><head><meta charset=utf-8>";
    QTest::newRow("a charset without a value") << "<html><head><meta charset>"
                                               << "<html><head><meta charset=\"utf-8\">";
    QTest::newRow("an empty http-equiv charset")
        << "<head><meta http-equiv=\"content-type\" content=\"text/html; charset=\"><title>"
        << "<head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><title>";
    QTest::newRow("the attributes in another order")
        << "<head><META CONTENT='text/html; Charset = \"cp1251\"' HTTP-EQUIV=Content-Type>"
        << "<head><META CONTENT='text/html; Charset = \"utf-8\"' HTTP-EQUIV=Content-Type>";
    QTest::newRow("only a document type") << "<!DOCTYPE html><body><p>"
                                          << "<!DOCTYPE html>" + meta + "<body><p>";
    // A quote left open is no declaration, as a browser's first scan takes it (the value runs on
    // into the markup after it, or off its end): the head stays as written, and the export's own
    // declaration comes first.
    QTest::newRow("a quote left open")
        << "<html><head><meta charset=\"windows-1251><title>Route</title><style>td.n { }</style>"
           "</head><body><table border=\"1\">"
        << "<html><head>" + meta +
               "<meta charset=\"windows-1251><title>Route</title><style>td.n { }</style>"
               "</head><body><table border=\"1\">";
    // No place within the first 1,024 bytes a browser reads for the encoding (a kilobyte of
    // comment before the document type, which must come first): the template's declaration made
    // UTF-8 where it is, or, without one, the export's after the document type.
    const QString note = "<!-- " + QString(1100, u'n') + " -->";
    QTest::newRow("a kilobyte of comment before the document type")
        << note + "<!DOCTYPE html><html><head><meta charset=\"cp1251\"><title>"
        << note + "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    QTest::newRow("a kilobyte of comment before the document type, no declaration")
        << note + "<!DOCTYPE html><html><head><title>"
        << note + "<!DOCTYPE html>" + meta + "<html><head><title>";
    QTest::newRow("a quote left open to the end")
        << "<html><head><meta charset=\"windows-1251><title>Route</title>"
        << "<html><head>" + meta + "<meta charset=\"windows-1251><title>Route</title>";
    QTest::newRow("a quote left open in a content")
        << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=windows-1251><title>Route</title><p class=\"a\">"
        << "<html><head>" + meta +
               "<meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=windows-1251><title>Route</title><p class=\"a\">";
  }
  void htmlExportDeclaresUtf8() {
    QFETCH(QString, head);
    QFETCH(QString, expected);
    QCOMPARE(WithCharset(head), expected);
  }

  // A browser reads the first 1,024 bytes of a file for its encoding: however long a comment
  // before the document's opening or its head's (in letters of two bytes or one), the export's
  // declaration lies whole within them, the rest of the head as written; a declaration of the
  // template's beyond them gets the export's own within them as well.
  void htmlExportsDeclarationLiesWithinTheFirstKilobyte_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("before");  // the markup before the export's declaration
    const QString note = "<!-- " + QString(3200, u'n') + " -->";
    const QString cyrillic = "<!-- " + QString(600, QChar(0x0416)) + " -->";
    QTest::newRow("a long comment before the document")
        << "<!DOCTYPE html>\n" + note + "\n<html><head><title>Route</title>"
        << "<!DOCTYPE html>";
    QTest::newRow("a long comment before the head")
        << "<!DOCTYPE html><html lang=\"ru\">" + note + "<head><title>Route</title>"
        << "<!DOCTYPE html><html lang=\"ru\">";
    QTest::newRow("a comment of two-byte letters before the head")
        << "<!DOCTYPE html><html>" + cyrillic + "<head><title>Route</title>"
        << "<!DOCTYPE html><html>";
    QTest::newRow("a long comment without a document type") << note + "<html><head><title>"
                                                              << QString();
    QTest::newRow("a code page declared beyond the first bytes")
        << "<!DOCTYPE html>" + note + "<html><head><meta charset=\"windows-1251\"><title>"
        << "<!DOCTYPE html>";
  }
  void htmlExportsDeclarationLiesWithinTheFirstKilobyte() {
    QFETCH(QString, head);
    QFETCH(QString, before);
    const QByteArray meta = "<meta charset=\"utf-8\">";
    const QByteArray exported = WithCharset(head).toUtf8();
    const qsizetype at = exported.indexOf(meta);
    QVERIFY2(at >= 0 && at + meta.size() <= 1024, qPrintable(QString::number(at)));
    QCOMPARE(exported.left(at), before.toUtf8());
    // Else the head as written, but that a code page declared becomes UTF-8.
    QByteArray rest = exported;
    rest.remove(at, meta.size());
    QCOMPARE(rest, head.toUtf8().replace("windows-1251", "utf-8"));
  }

  // A route report from a template carried over from a Windows code page, with Russian names: its
  // HTML export, read as a browser reads it (the charset its head declares), shows the names, of
  // a short report and of one paginated page by page alike.
  void htmlExportOfACodePageTemplateReadsAsWritten_data() {
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<int>("rows");
    const QString equiv =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";
    const QString meta = "<meta charset=\"windows-1251\">";
    QTest::newRow("http-equiv, short") << equiv << 3;
    QTest::newRow("meta charset, short") << meta << 3;
    QTest::newRow("http-equiv, long") << equiv << 700;
    QTest::newRow("meta charset, long") << meta << 700;
  }
  void htmlExportOfACodePageTemplateReadsAsWritten() {
    QFETCH(QString, declaration);
    QFETCH(int, rows);
    const QByteArray text =
        "<!DOCTYPE html><html><head>" + declaration.toUtf8() +
        "<title>{{Title}}</title></head><body><h1>{{Title}}</h1><table border=\"1\">"
        "<thead><tr><th>#</th><th>Point</th></tr></thead>"
        "{{#R}}<tr><td>{{R.N}}</td><td>{{R.Name}}</td></tr>{{/R}}</table></body></html>";
    ReportData data;
    data.variables["Title"] = QStringLiteral("UUEE Шереметьево - ULLI Пулково");
    ReportDataSet set;
    set.columns = {"N", "Name"};
    for (int i = 0; i < rows; ++i) {
      set.rows.push_back(
          {i + 1, i % 2 == 0 ? QStringLiteral("Шереметьево") : QStringLiteral("Новое Девяткино")});
    }
    data.dataSets["R"] = set;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(FilledParts(text, data), layout);
    QVERIFY(report.Paginate(layout));
    const QByteArray bytes = ReportHtmlBytes(report).value();

    QStringDecoder browser = QStringDecoder::decoderForHtml(bytes);
    QVERIFY(browser.isValid());
    QCOMPARE(QString::fromLatin1(browser.name()).toLower().remove(u'-'), QString("utf8"));
    const QString read = browser(bytes);
    QCOMPARE(read.count(QStringLiteral("Шереметьево")), (rows + 1) / 2 + 2);
    QCOMPARE(read.count(QStringLiteral("Новое Девяткино")), rows / 2);
    QVERIFY2(!read.contains("1251"), qPrintable(read.left(300)));
  }

  // The Excel export of a long report is written to its file as it is made: the file is the
  // whole document's spreadsheet. So it is where a row past the first hundreds is not a row of
  // the rows' table alone (it closes the table and opens another with a row of its own): the
  // pagination then lays the report out whole, and the export reads the whole document.
  // Cancelled at any step, or failing (a full disk), the old file stays.
  void spreadsheetFileIsWrittenAsItIsMade_data() {
    QTest::addColumn<int>("closingRow");  // the row that closes the rows' table, or -1
    QTest::newRow("rows read apart") << -1;
    QTest::newRow("a row closing the table") << 1300;
  }
  void spreadsheetFileIsWrittenAsItIsMade() {
    QFETCH(int, closingRow);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.xml");
    QVERIFY(WriteFile(path, "old"));
    const QPageLayout layout = DefaultReportPageLayout();
    ReportParts parts = LongParts(1500);
    if (closingRow >= 0) {
      parts.rows[closingRow] +=
          "</table><p>BETWEEN</p><table border=\"1\"><tr><td>OWN ROW</td></tr>";
    }
    const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
    PagedReport report(std::move(parts), layout, 100);
    QVERIFY(report.Paginate(layout));
    QCOMPARE(report.ReadingByRows().usable, closingRow < 0);
    const QByteArray expected = ReportSpreadsheetBytes(*MakeReportDocument(html, layout));
    // The figures, the header and the rows; a blank row between tables.
    QCOMPARE(expected.count("<ss:Row>"), 1 + 1 + 1500 + (closingRow >= 0 ? 1 : 0));
    QCOMPARE(expected.count("<ss:Row/>"), closingRow >= 0 ? 2 : 1);

    QString error;
    // Read by rows the export takes a step a few hundred rows; read whole, two steps in all.
    const std::vector<int> cancelPoints =
        closingRow < 0 ? std::vector<int>{0, 1, 3} : std::vector<int>{0, 1};
    for (int cancelAt : cancelPoints) {
      int calls = 0;
      QCOMPARE(WriteReportSpreadsheetFile(
                   report, path, [&](int, int) { return calls++ < cancelAt; }, &error),
               WholeFileOutcome::kGivenUp);
      QCOMPARE(ReadFile(path), QByteArray("old"));
    }
    {
      platform::ScopedWholeFileFault full(platform::WholeFileStep::kWrite, ENOSPC);
      QCOMPARE(WriteReportSpreadsheetFile(report, path, {}, &error), WholeFileOutcome::kFailed);
    }
    QVERIFY2(error.startsWith("Cannot write "), qPrintable(error));
    QCOMPARE(ReadFile(path), QByteArray("old"));
    QCOMPARE(Entries(dir.path()), QStringList{"route.xml"});

    QCOMPARE(WriteReportSpreadsheetFile(report, path, {}, &error), WholeFileOutcome::kWritten);
    QCOMPARE(ReadFile(path), expected);
    QCOMPARE(ReportSpreadsheetBytes(report).value(), expected);
  }

  void jpegPagesAreNumberedBeforeTheSuffix() {
    QCOMPARE(JpegPagePath("/a/route.jpg", 1), QString("/a/route.jpg"));
    QCOMPARE(JpegPagePath("/a/route.jpg", 2), QString("/a/route_2.jpg"));
    QCOMPARE(JpegPagePath("/a/route.v1.jpeg", 12), QString("/a/route.v1_12.jpeg"));
    QCOMPARE(JpegPagePath("/a.b/route", 3), QString("/a.b/route_3"));
  }

  // Each page of an export carries its mark: the page of that number of an export under that
  // name, as written. A page changed since with its mark kept (bytes changed, added or cut) is
  // that page changed; a page under another number or of another export's name, a page saved
  // again without its mark, and anything else under a page's name is no such page.
  void jpegPagesCarryTheirExportsMark() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.jpg");
    const Export made = ExportPages(3, path);
    QCOMPARE(made.written, PagesWritten::kAll);
    QVERIFY(made.questions.isEmpty());
    for (int page = 1; page <= 3; ++page) {
      QVERIFY(IsJpegExportPage(JpegPagePath(path, page), path, page));
      QImage image;
      QVERIFY(image.loadFromData(ReadFile(JpegPagePath(path, page)), "JPG"));
    }
    const QByteArray page3 = ReadFile(dir.filePath("route_3.jpg"));

    struct Case {
      const char* name;
      QByteArray bytes;  // written to "other.jpg"
      const char* of;    // the export's first page
      int page;
      JpegPageState state;
    };
    using enum JpegPageState;
    QByteArray changed = page3;
    changed[changed.size() - 100] = static_cast<char>(changed[changed.size() - 100] ^ 0x10);
    QImage reopened;
    QVERIFY(reopened.loadFromData(page3, "JPG"));
    QByteArray resaved;
    {
      QBuffer buffer(&resaved);
      buffer.open(QIODevice::WriteOnly);
      reopened.setText("Comment", "kept");
      QVERIFY(reopened.save(&buffer, "JPG"));
    }
    const Case cases[] = {
        {"the page as written", page3, "route.jpg", 3, kAsWritten},
        {"another page's number", page3, "route.jpg", 4, kNone},
        {"another export's name", page3, "Route.jpg", 3, kNone},
        {"a byte of the image changed", changed, "route.jpg", 3, kChanged},
        {"bytes added", page3 + "x", "route.jpg", 3, kChanged},
        {"cut short", page3.left(page3.size() - 1), "route.jpg", 3, kChanged},
        {"opened and saved again", resaved, "route.jpg", 3, kNone},
        {"a photo", PhotoBytes(), "route.jpg", 3, kNone},
        {"a text", "route_3.jpg", "route.jpg", 3, kNone},
        {"empty", "", "route.jpg", 3, kNone},
    };
    for (const Case& c : cases) {
      QVERIFY(WriteFile(dir.filePath("other.jpg"), c.bytes));
      QVERIFY2(
          JpegExportPageState(dir.filePath("other.jpg"), dir.filePath(c.of), c.page) == c.state,
          c.name);
      QVERIFY2(IsJpegExportPage(dir.filePath("other.jpg"), dir.filePath(c.of), c.page) ==
                   (c.state == kAsWritten),
               c.name);
    }
    QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
    QCOMPARE(JpegExportPageState(dir.filePath("folder.jpg"), path, 3), kNone);
    QCOMPARE(JpegExportPageState(dir.filePath("missing.jpg"), path, 3), kNone);
  }

  // A two-page export over an earlier export of six pages to the same name: of the files after
  // the new last page only the unbroken run of that export's pages from page 3 on goes; a missing
  // number or a file that is none of its pages ends it (a user's image, a page changed since, an
  // earlier page under a later number, a text, a folder), and what follows stays. No question is
  // asked: page 2 is the earlier export's. The export succeeds either way.
  void jpegExportRemovesOnlyTheEarlierExportsRunOfPages_data() {
    QTest::addColumn<QStringList>("changes");  // "name:what": missing, photo, changed, page2, text,
                                               // folder, or a copy of the earlier page 5 (page5)
    QTest::addColumn<QStringList>("removed");  // of the earlier export's pages, what goes
    const QStringList all = {"route_3.jpg", "route_4.jpg", "route_5.jpg", "route_6.jpg"};
    QTest::newRow("the earlier export's pages") << QStringList{} << all;
    QTest::newRow("a missing page ends the run")
        << QStringList{"route_5.jpg:missing"} << QStringList{"route_3.jpg", "route_4.jpg"};
    QTest::newRow("a photo ends the run")
        << QStringList{"route_4.jpg:photo"} << QStringList{"route_3.jpg"};
    QTest::newRow("a page changed since ends the run")
        << QStringList{"route_4.jpg:changed"} << QStringList{"route_3.jpg"};
    QTest::newRow("an earlier page under a later number ends the run")
        << QStringList{"route_3.jpg:page2"} << QStringList{};
    QTest::newRow("a text ends the run")
        << QStringList{"route_5.jpg:text"} << QStringList{"route_3.jpg", "route_4.jpg"};
    QTest::newRow("a folder ends the run")
        << QStringList{"route_4.jpg:folder"} << QStringList{"route_3.jpg"};
    QTest::newRow("pages under other names stay")
        << QStringList{"notes_3.jpg:page5", "route_03.jpg:page5", "Route_3.jpg:page5",
                       "route_7.jpg:missing", "route_8.jpg:page5"}
        << all;
  }
  void jpegExportRemovesOnlyTheEarlierExportsRunOfPages() {
    QFETCH(QStringList, changes);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.jpg");
    QCOMPARE(ExportPages(6, path).written, PagesWritten::kAll);
    const QByteArray page2 = ReadFile(dir.filePath("route_2.jpg"));
    const QByteArray page5 = ReadFile(dir.filePath("route_5.jpg"));
    for (const QString& change : changes) {
      const QString name = change.section(u':', 0, 0), what = change.section(u':', 1);
      const QString file = dir.filePath(name);
      QByteArray bytes = ReadFile(file);
      QFile::remove(file);
      if (what == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(name));
        continue;
      }
      if (what == u"missing") continue;
      if (what == u"photo") bytes = PhotoBytes();
      if (what == u"text") bytes = name.toUtf8();
      if (what == u"page2") bytes = page2;
      if (what == u"page5") bytes = page5;
      if (what == u"changed") bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
      QVERIFY(WriteFile(file, bytes));
    }
    QStringList expected = Entries(dir.path());
    std::map<QString, QByteArray> kept;
    for (const QString& name : expected) {
      if (!name.startsWith("route.") && !name.startsWith("route_2.")) {
        kept[name] = ReadFile(dir.filePath(name));
      }
    }

    const Export made = ExportPages(2, path);
    QCOMPARE(made.written, PagesWritten::kAll);
    QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
    QVERIFY(made.questions.isEmpty());
    for (const QString& name : removed) {
      expected.removeOne(name);
      kept.erase(name);
    }
    QCOMPARE(Entries(dir.path()), expected);
    for (const auto& [name, bytes] : kept) QCOMPARE(ReadFile(dir.filePath(name)), bytes);
    QVERIFY(IsJpegExportPage(dir.filePath("route_2.jpg"), path, 2));
  }

  // The pages replaced keep their access lists: a private page that one other user and one
  // other group may read never becomes readable by its owning group.
  void jpegPagesReplacedKeepTheirAccessLists() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.jpg");
    QCOMPARE(ExportPages(2, path).written, PagesWritten::kAll);
    const std::string list = platform::test::PrivateReadByOthersNamed();
    for (const QString name : {"route.jpg", "route_2.jpg"}) {
      const int code = platform::test::PutAccessList(NativePath(dir.filePath(name)), list);
      if (code == ENOTSUP) QSKIP("the file system keeps no access lists");
      QCOMPARE(code, 0);
    }
    const Export made = ExportPages(3, path);
    QCOMPARE(made.written, PagesWritten::kAll);
    for (const QString name : {"route.jpg", "route_2.jpg"}) {
      QVERIFY(IsJpegExportPage(dir.filePath(name), path, name == u"route.jpg" ? 1 : 2));
      QCOMPARE(platform::test::AccessListOf(NativePath(dir.filePath(name))), list);
      QCOMPARE(platform::test::PermissionBitsOf(NativePath(dir.filePath(name))), 0640u);
    }
    QCOMPARE(Entries(dir.path()), QStringList({"route.jpg", "route_2.jpg", "route_3.jpg"}));

    // A page whose access list cannot be read (a security module, a network file system) is
    // named with its list as the cause, and no page is replaced.
    const QByteArray first = ReadFile(path);
    Export refused;
    {
      platform::ScopedWholeFileFault unreadable(platform::WholeFileStep::kReadAccessList, EACCES);
      refused = ExportPages(2, path);
    }
    QCOMPARE(refused.written, PagesWritten::kFailed);
    QCOMPARE(refused.error, "Cannot read the access list of " + QDir::toNativeSeparators(path) +
                                ": " + QString::fromLocal8Bit(strerror(EACCES)));
    QCOMPARE(ReadFile(path), first);
    QCOMPARE(Entries(dir.path()), QStringList({"route.jpg", "route_2.jpg", "route_3.jpg"}));
  }

  // A file of a later page's name that no earlier export under this name wrote is replaced only
  // when the question agrees; refused, nothing is written. So is one that appears while the pages
  // are made: asked about then.
  void jpegExportAsksBeforeReplacingAFileItDidNotWrite_data() {
    QTest::addColumn<bool>("meanwhile");  // the user's route_5.jpg appears while pages are made
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("yes") << false << QList<bool>{true};
    QTest::newRow("no") << false << QList<bool>{false};
    QTest::newRow("yes, then yes to a file that appears meanwhile")
        << true << QList<bool>{true, true};
    QTest::newRow("yes, then no to a file that appears meanwhile")
        << true << QList<bool>{true, false};
  }
  void jpegExportAsksBeforeReplacingAFileItDidNotWrite() {
    QFETCH(bool, meanwhile);
    QFETCH(QList<bool>, answers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.jpg");
    const QString notes = dir.filePath("route_3.jpg");
    const QString users = dir.filePath("route_5.jpg");
    const QByteArray photo = PhotoBytes();
    QVERIFY(WriteFile(notes, "notes"));
    if (!meanwhile) QVERIFY(WriteFile(users, photo));

    bool appeared = false;
    // The file appears as page 3's image is made: after the 6 pages are laid out, and the images
    // of pages 1 and 2 (three steps each).
    const Export made = ExportPages(6, path, answers, [&](int done, int) {
      if (meanwhile && done == 6 + 3 * 2) appeared = WriteFile(users, photo);
      return true;
    });
    QCOMPARE(appeared, meanwhile);
    const QList<QList<FileToReplace>> asked =
        meanwhile ? QList<QList<FileToReplace>>{{{notes}}, {{users}}}
                  : QList<QList<FileToReplace>>{{{notes}, {users}}};
    QCOMPARE(made.questions, asked);
    QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
    if (!answers.last()) {
      QCOMPARE(made.written, PagesWritten::kDeclined);
      QCOMPARE(Entries(dir.path()), (QStringList{"route_3.jpg", "route_5.jpg"}));
      QCOMPARE(ReadFile(notes), QByteArray("notes"));
      QCOMPARE(ReadFile(users), photo);
      return;
    }
    QCOMPARE(made.written, PagesWritten::kAll);
    for (int page = 1; page <= 6; ++page) {
      QVERIFY(IsJpegExportPage(JpegPagePath(path, page), path, page));
    }
  }

  // An earlier export's pages changed since are asked about as such, with the user's own files
  // (a photo where page 5 would go); No leaves every file as it was. A page whose mark another
  // page number names is the user's file at that place.
  void jpegExportAsksAboutItsPagesChangedSince() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("route.jpg");
    QCOMPARE(ExportPages(6, path).written, PagesWritten::kAll);
    const QString page3 = dir.filePath("route_3.jpg"), page4 = dir.filePath("route_4.jpg");
    const QString page5 = dir.filePath("route_5.jpg"), page6 = dir.filePath("route_6.jpg");
    QByteArray edited = ReadFile(page4);
    edited[edited.size() / 2] = static_cast<char>(~edited[edited.size() / 2]);
    QVERIFY(WriteFile(page4, edited));
    QVERIFY(WriteFile(page5, PhotoBytes()));
    QVERIFY(WriteFile(page6, ReadFile(page3)));
    std::map<QString, QByteArray> before;
    for (const QString& name : Entries(dir.path())) before[name] = ReadFile(dir.filePath(name));

    const Export made = ExportPages(6, path, {false});
    QCOMPARE(made.written, PagesWritten::kDeclined);
    QCOMPARE(made.questions,
             (QList<QList<FileToReplace>>{{{page4, true}, {page5, false}, {page6, false}}}));
    std::map<QString, QByteArray> after;
    for (const QString& name : Entries(dir.path())) after[name] = ReadFile(dir.filePath(name));
    QVERIFY(after == before);
  }

  // Without anything to ask, the user's files stay.
  void jpegExportWithoutAQuestionReplacesNothingItDidNotWrite() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString users = dir.filePath("route_2.jpg");
    QVERIFY(WriteFile(users, PhotoBytes()));
    const auto report = PagesReport(2);
    QVERIFY(report != nullptr);
    QString error;
    QCOMPARE(WriteJpegPages(*report, DefaultReportPageLayout(), dir.filePath("route.jpg"), {}, {},
                            &error),
             PagesWritten::kDeclined);
    QCOMPARE(Entries(dir.path()), QStringList{"route_2.jpg"});
    QCOMPARE(ReadFile(users), PhotoBytes());
  }
};

QTEST_MAIN(ReportExportTest)
#include "reportexport_test.moc"
