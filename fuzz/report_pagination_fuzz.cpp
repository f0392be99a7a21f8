// The route report's pagination of a user's template: the bytes are parsed as a template, filled
// from data shaped like a route's (names of their own, some long, figures, beacons) and paginated
// page by page, as the preview does. The pagination reads the head's and each row's markup (where
// the rows' table opens, each row's form and texts), has Qt read each form's probe and the rows
// it cannot take from a form, makes each row's cells again from those and lays them out with Qt's
// text layout, chooses the columns' widths and rewrites the cells that must wrap; whatever the
// template holds, every row lands on exactly one page, in order, and every page is drawn.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

namespace {

using plotwise::PagedReport;
using plotwise::ReportData;
using plotwise::ReportTemplate;

// Data for every placeholder the template spells: each variable its own name; each data set two
// rows, but the one the rows' table repeats (the first the template opens) a route of 24 points
// with names of their own (short and long, one with markup, a hyphen, a no-break space, a
// 58-letter word), figures of one to seven digits and a beacon on every third leg.
ReportData DataFor(const QString& text) {
  static const QRegularExpression placeholder(
      QStringLiteral("\\{\\{\\s*([#/]?)\\s*([A-Za-z_]\\w*)(?:\\.([A-Za-z_]\\w*))?"));
  static const char* const kNames[] = {
      "Klin",
      "Pereslavl-Zalessky",
      "Novoye Devyatkino Vsevolozhsky District",
      "<b>Tver</b> & Co",
      "Spas\xC2\xA0Zaulok",
      "",
      "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch"};
  ReportData data;
  QString rowsSet;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      data.dataSets[m.captured(2)];
      if (rowsSet.isEmpty()) rowsSet = m.captured(2);
    } else if (m.captured(3).isEmpty()) {
      data.variables[m.captured(2)] = m.captured(2);
    } else if (!data.dataSets[m.captured(2)].columns.contains(m.captured(3))) {
      data.dataSets[m.captured(2)].columns << m.captured(3);
    }
  }
  for (auto& [name, set] : data.dataSets) {
    const int rows = name == rowsSet ? 24 : 2;
    for (int i = 0; i < rows; ++i) {
      QVariantList row;
      for (const QString& column : std::as_const(set.columns)) {
        if (column == u"Number") {
          row << i + 1;
        } else if (column == u"ID") {
          row << QStringLiteral("P%1").arg(i);
        } else if (column.startsWith(u"Name")) {
          row << QString::fromUtf8(kNames[i % 7]);
        } else if (column == u"Type") {
          row << (i % 7 == 3 ? "VOR" : "Intersection");
        } else if (column.startsWith(u"ID_")) {
          row << (i % 3 == 0 ? QVariant("BLG") : QVariant());
        } else {
          row << 1234567.8 / (i + 1) * (i % 2 == 0 ? 1 : -1);
        }
      }
      set.rows.push_back(row);
    }
  }
  return data;
}

}  // namespace

// Fontconfig, under Qt's font database, keeps what it reads of the fonts without a pointer that
// leak checking after each input can follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The report's texts are measured in fonts: a Qt application on the offscreen platform, with
  // the project's fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  QString error;
  const std::optional<ReportTemplate> report =
      ReportTemplate::Parse(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (!report) return 0;
  std::optional<plotwise::ReportParts> parts = report->FillParts(
      DataFor(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))), &error);
  if (!parts) return 0;
  const int rows = static_cast<int>(parts->rows.size());
  const QPageLayout layout = plotwise::DefaultReportPageLayout();
  PagedReport paged(std::move(*parts), layout);
  fuzz::Require(paged.Paginate(layout), "a pagination that stopped uncancelled");
  // A report laid out whole (its rows no table's rows) is Qt's document as it is: laying out a
  // mangled one (hundreds of cells in one table row) is Qt's work alone, and can take minutes.
  if (!paged.Paged()) return 0;
  fuzz::Require(paged.PageCount() >= 1, "a report of no page");
  // Every row on one page, in order: the pages' rows follow one another from the first to the
  // last.
  int next = 0;
  for (const auto& [first, end] : paged.PageRows()) {
    fuzz::Require(first == next && end > first, "a row on no page, or on two");
    next = end;
  }
  fuzz::Require(next == rows, "rows after the last page");
  // Every page drawn, as the preview draws it (its document made with the cells that wrap).
  QImage image(64, 64, QImage::Format_RGB32);
  for (int page = 1; page <= paged.PageCount(); ++page) {
    QPainter painter(&image);
    painter.scale(0.05, 0.05);
    paged.DrawPage(&painter, page);
  }
  return 0;
}
