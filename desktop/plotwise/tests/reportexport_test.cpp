// The report's exports that are not printed, without the preview: the charset the HTML export
// declares, read as a browser reads it; the names of the JPEG export's pages, and which files of
// an earlier export a shorter one removes.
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
#include <memory>

#include "paged_checks.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::FilledParts;

namespace {

// A small JPEG image, as an earlier export's page is one.
QByteArray JpegBytes() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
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

// The files and folders of a folder, hidden ones included.
QStringList Entries(const QString& folder) {
  QStringList names = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  names.sort();
  return names;
}

}  // namespace

class ReportExportTest : public QObject {
  Q_OBJECT

 private slots:
  // The HTML export is written in UTF-8 and its head says so: a charset the template declares
  // becomes UTF-8 (in either form of declaration, quoted or not, in any case); a head without one
  // gets one (or a head of its own). A declaration of UTF-8 stays as written.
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
  }
  void htmlExportDeclaresUtf8() {
    QFETCH(QString, head);
    QFETCH(QString, expected);
    QCOMPARE(WithCharset(head), expected);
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

  void jpegPagesAreNumberedBeforeTheSuffix() {
    QCOMPARE(JpegPagePath("/a/route.jpg", 1), QString("/a/route.jpg"));
    QCOMPARE(JpegPagePath("/a/route.jpg", 2), QString("/a/route_2.jpg"));
    QCOMPARE(JpegPagePath("/a/route.v1.jpeg", 12), QString("/a/route.v1_12.jpeg"));
    QCOMPARE(JpegPagePath("/a.b/route", 3), QString("/a.b/route_3"));
  }

  // A two-page export over files of the pages' names: of the files after the new last page only
  // the unbroken run of JPEG images from page 3 on goes (an earlier export's pages); a missing
  // number, a file that is no JPEG image or a folder ends it, and what follows stays. The export
  // succeeds either way.
  void jpegExportRemovesOnlyTheEarlierExportsRunOfPages_data() {
    QTest::addColumn<QStringList>("jpegs");    // earlier JPEG images in the folder
    QTest::addColumn<QStringList>("others");   // files that hold text, and folders ("/" at the end)
    QTest::addColumn<QStringList>("removed");  // of those, what the export removes
    QTest::newRow("an earlier export's pages")
        << QStringList{"route_3.jpg", "route_4.jpg", "route_5.jpg"} << QStringList{}
        << QStringList{"route_3.jpg", "route_4.jpg", "route_5.jpg"};
    QTest::newRow("a missing page ends the run")
        << QStringList{"route_3.jpg", "route_4.jpg", "route_6.jpg", "route_2024.jpg"}
        << QStringList{} << QStringList{"route_3.jpg", "route_4.jpg"};
    QTest::newRow("a text file ends the run")
        << QStringList{"route_3.jpg", "route_5.jpg"} << QStringList{"route_4.jpg", "route_120.jpg"}
        << QStringList{"route_3.jpg"};
    QTest::newRow("a text file right after the last page")
        << QStringList{"route_4.jpg"} << QStringList{"route_3.jpg"} << QStringList{};
    QTest::newRow("a folder ends the run")
        << QStringList{"route_3.jpg", "route_5.jpg"} << QStringList{"route_4.jpg/"}
        << QStringList{"route_3.jpg"};
    QTest::newRow("other names") << QStringList{"notes_3.jpg", "route_03.jpg", "Route_3.jpg"}
                                 << QStringList{} << QStringList{};
  }
  void jpegExportRemovesOnlyTheEarlierExportsRunOfPages() {
    QFETCH(QStringList, jpegs);
    QFETCH(QStringList, others);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray jpeg = JpegBytes();
    for (const QString& name : jpegs) QVERIFY(WriteFile(dir.filePath(name), jpeg));
    QStringList before = jpegs;
    for (QString name : others) {
      if (name.endsWith(u'/')) {
        name.chop(1);
        QVERIFY(QDir(dir.path()).mkdir(name));
      } else {
        QVERIFY(WriteFile(dir.filePath(name), name.toUtf8()));
      }
      before << name;
    }

    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(MakeReportDocument(
        "<html><body><p>first page</p><p style=\"page-break-before: always\">second page</p>"
        "</body></html>",
        layout));
    QVERIFY(report.Paginate(layout));
    QCOMPARE(report.PageCount(), 2);
    QString error;
    QCOMPARE(WriteJpegPages(report, layout, dir.filePath("route.jpg"), {}, &error),
             PagesWritten::kAll);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList expected = QStringList{"route.jpg", "route_2.jpg"} + before;
    for (const QString& name : removed) expected.removeOne(name);
    expected.sort();
    QCOMPARE(Entries(dir.path()), expected);
    for (const QString& name : others) {
      if (!name.endsWith(u'/')) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), name.toUtf8());
      }
    }
  }
};

QTEST_MAIN(ReportExportTest)
#include "reportexport_test.moc"
