// The report generator: an HTML template with placeholders, filled from named variables and named
// data sets, and turned into a paginated QTextDocument for the preview, printing and the exports.
// The syntax is described in desktop/plotwise/README.md. Values are always inserted as escaped
// text: nothing in a value or in the template is ever evaluated, so a name with an apostrophe,
// "<" or "&" prints as it is written.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace plotwise {

// One data set: its column names and its rows, each row one value per column, in column order.
struct ReportDataSet {
  QStringList columns;
  std::vector<QVariantList> rows;

  // The value of the row's column; an invalid QVariant for an unknown column or row.
  QVariant Value(int row, const QString& column) const;
};

// What a report is filled from: variables and data sets, each by name.
struct ReportData {
  std::map<QString, QVariant> variables;
  std::map<QString, ReportDataSet> dataSets;
};

// How a placeholder shows its value: "abs" drops a number's sign, "0" / "0.0" / "0.00" ... fix
// the number of decimals. A value that is no number shows as its text either way.
struct ValueFormat {
  bool absolute = false;
  int decimals = -1;  // -1: as the value is
};

// The text of a value, before escaping: Null as nothing, numbers without trailing zeros (or with
// the format's decimals), texts as they are.
QString ReportValueText(const QVariant& value, const ValueFormat& format = {});

// A value's text escaped for HTML text and quoted attributes; a run of blanks stays as long.
QString EscapeReportText(const QString& text);

struct TemplateNode;

// A filled report cut around its longest repeated block: the markup before its first row, each
// row's markup, and the markup after its last row. head + every row + tail is the filled HTML.
struct ReportParts {
  QString head;
  QStringList rows;
  QString tail;
};

class ReportTemplate {
 public:
  // Reads a template from its bytes: UTF-8 text of an HTML document (a byte-order mark allowed)
  // whose first markup is "<!DOCTYPE html" or "<html". Anything else, a file of another report
  // engine included, is refused with the reason in error (and the line where the template
  // breaks its syntax).
  static std::optional<ReportTemplate> Parse(const QByteArray& bytes, QString* error);
  // Parse of the file at path; a missing or unreadable file is an error that says so.
  static std::optional<ReportTemplate> Load(const QString& path, QString* error);

  ReportTemplate();
  ~ReportTemplate();
  ReportTemplate(ReportTemplate&&) noexcept;
  ReportTemplate& operator=(ReportTemplate&&) noexcept;

  // The filled HTML. Every placeholder is checked against the data first, blocks of empty data
  // sets included: an unknown variable, data set or column, or a column outside a block of its
  // data set, is an error that names it.
  std::optional<QString> Fill(const ReportData& data, QString* error) const;
  // Fill, cut around the outermost block with the most rows (no rows and everything in head when
  // the template has no outermost block).
  std::optional<ReportParts> FillParts(const ReportData& data, QString* error) const;

 private:
  std::unique_ptr<std::vector<TemplateNode>> nodes_;
};

// Templates larger than this are refused (a report template is a few kilobytes).
inline constexpr qint64 kMaxTemplateBytes = 4 * 1024 * 1024;

// The page of a new report: A4 portrait with 15 mm margins.
QPageLayout DefaultReportPageLayout();

// The document's page in its own units (1/96 inch): the printable area of the layout, so that
// printing and the exports scale it evenly onto the page.
QSizeF ReportPageSize(const QPageLayout& layout);

// The filled HTML as a document paginated for the layout.
std::unique_ptr<QTextDocument> MakeReportDocument(const QString& html, const QPageLayout& layout);
// Paginates an existing document anew (after a page setup).
void PaginateReport(QTextDocument& document, const QPageLayout& layout);

}  // namespace plotwise
