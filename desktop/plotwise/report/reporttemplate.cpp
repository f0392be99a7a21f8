/*
 * Turns an HTML report template into a tree of nodes (markup, variables, SET.COLUMN values and
 * blocks repeated once per row of a data set) and fills that tree with report data. Parse decodes
 * and screens the bytes, and ParseNodes builds the tree into nodes_. Fill and FillParts first run
 * Check over the whole tree, and only then call Render, whose at() lookups depend on every name
 * having passed Check. FillParts splits the top level at its largest block into a head, one markup
 * string per row and a tail, which is what PagedReport pages. The helpers at the end size the
 * document page from a QPageLayout.
 */
#include "report/reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <cmath>
#include <utility>

namespace plotwise {

// A node of the parsed template: kind decides what text and column hold, and line is the template
// line where the node starts, quoted in every error about it.
struct TemplateNode {
  enum class Kind { kText, kVariable, kColumn, kBlock };
  Kind kind = Kind::kText;
  QString text;    // kText: the markup; kVariable: the variable; kColumn, kBlock: the data set
  QString column;  // kColumn
  ValueFormat format;
  int line = 0;
  std::vector<TemplateNode> children;  // kBlock: what is repeated once per row
};

namespace {

using Kind = TemplateNode::Kind;
using Nodes = std::vector<TemplateNode>;

// Blocks nest at most this deep (a report has a handful of data sets).
constexpr int kMaxBlockDepth = 16;
// IsName rejects longer names, so a data set, column or variable name has at most 64 characters.
constexpr int kMaxNameLength = 64;
// A decimals filter is "0." followed by one to this many zeros.
constexpr int kMaxDecimals = 6;

// A letter or underscore first, then letters, digits or underscores, in ASCII only: "set2" and
// "_x" pass, but "2set", "a-b" and the empty name do not.
bool IsName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxNameLength) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

QString AtLine(int line, const QString& what) {
  return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// Always gives false, so a caller can return it directly; the message is written only when error
// is given.
bool Fail(QString* error, int line, const QString& what) {
  if (error != nullptr) *error = AtLine(line, what);
  return false;
}

// "abs", "0", "0.0", "0.00" ...
bool ParseFormat(const QString& filter, ValueFormat* format) {
  // Each filter sets its own field of one shared format, so "abs|0.00" sets both, and a later
  // decimals filter overrides an earlier one. "0.000" has size 5 and gives 3 decimals, while "0."
  // alone (size 2) and "0.0000000" (seven zeros) are refused.
  if (filter == u"abs") {
    format->absolute = true;
    return true;
  }
  if (filter == u"0") {
    format->decimals = 0;
    return true;
  }
  if (filter.size() < 3 || filter.size() > 2 + kMaxDecimals || !filter.startsWith(u"0.")) {
    return false;
  }
  for (qsizetype i = 2; i < filter.size(); ++i) {
    if (filter[i] != u'0') return false;
  }
  format->decimals = static_cast<int>(filter.size() - 2);
  return true;
}

// A placeholder that shows a value: NAME or SET.COLUMN, then "|FORMAT" filters.
bool ParseValue(const QString& inner, int line, TemplateNode* node, QString* error) {
  // Filters are checked before the reference, so an unknown format is reported even when the name
  // is also wrong.
  const QStringList parts = inner.split(u'|');
  const QString reference = parts.front().trimmed();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    if (!ParseFormat(parts[i].trimmed(), &node->format)) {
      return Fail(error, line, QStringLiteral("unknown format \"%1\"").arg(parts[i].trimmed()));
    }
  }
  node->line = line;
  // The first dot splits set from column, so "a.b.c" gives the column "b.c", which IsName then
  // refuses.
  const qsizetype dot = reference.indexOf(u'.');
  if (dot < 0) {
    if (!IsName(reference)) {
      return Fail(error, line, QStringLiteral("\"{{%1}}\" is no placeholder").arg(inner));
    }
    node->kind = Kind::kVariable;
    node->text = reference;
    return true;
  }
  node->kind = Kind::kColumn;
  node->text = reference.left(dot);
  node->column = reference.mid(dot + 1);
  if (!IsName(node->text) || !IsName(node->column)) {
    return Fail(error, line, QStringLiteral("\"{{%1}}\" is no placeholder").arg(inner));
  }
  return true;
}

// Walks from each "{{" to the next "}}". The markup between placeholders becomes kText nodes, and
// the line count advances by the newlines in both markup and placeholders, so each error names the
// line where its placeholder starts.
bool ParseNodes(const QString& text, Nodes* root, QString* error) {
  std::vector<TemplateNode> open;  // the blocks not closed yet, outermost first
  // Evaluated again for every push, because open.back() changes as blocks open and close; the root
  // receives nodes only when no block is open.
  auto target = [&]() -> Nodes& { return open.empty() ? *root : open.back().children; };
  int line = 1;
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype start = text.indexOf(u"{{", pos);
    const qsizetype textEnd = start < 0 ? text.size() : start;
    if (textEnd > pos) {
      TemplateNode markup;
      markup.text = text.mid(pos, textEnd - pos);
      markup.line = line;
      line += static_cast<int>(markup.text.count(u'\n'));
      target().push_back(std::move(markup));
    }
    if (start < 0) break;
    // The search begins after the "{{", so "{{}}" gives an empty name, which ParseValue refuses.
    const qsizetype end = text.indexOf(u"}}", start + 2);
    if (end < 0) return Fail(error, line, QStringLiteral("\"{{\" without its \"}}\""));
    const QString raw = text.mid(start + 2, end - start - 2);
    const int placeLine = line;
    line += static_cast<int>(raw.count(u'\n'));
    pos = end + 2;
    const QString inner = raw.trimmed();
    if (inner.startsWith(u'#')) {
      const QString name = inner.mid(1).trimmed();
      if (!IsName(name)) {
        return Fail(error, placeLine, QStringLiteral("\"{{%1}}\" names no data set").arg(inner));
      }
      // Render keys its current row by the data set's name, so a block nested in a block of the
      // same set would overwrite the outer row and then erase it.
      for (const TemplateNode& block : open) {
        if (block.text == name) {
          return Fail(error, placeLine,
                      QStringLiteral("a block of %1 inside a block of %1").arg(name));
        }
      }
      // This bounds the recursion depth of Check and Render.
      if (open.size() >= kMaxBlockDepth) {
        return Fail(error, placeLine, QStringLiteral("blocks nested too deep"));
      }
      TemplateNode block;
      block.kind = Kind::kBlock;
      block.text = name;
      block.line = placeLine;
      open.push_back(std::move(block));
    } else if (inner.startsWith(u'/')) {
      const QString name = inner.mid(1).trimmed();
      if (open.empty()) {
        return Fail(error, placeLine, QStringLiteral("\"{{%1}}\" closes no block").arg(inner));
      }
      // A close must name the innermost open block; "{{/a}}" while b is open inside a is an error.
      if (open.back().text != name) {
        return Fail(
            error, placeLine,
            QStringLiteral("\"{{%1}}\" where the block of %2 ends").arg(inner, open.back().text));
      }
      // The finished block moves into its parent, which is the enclosing block once this one is
      // popped, or the root.
      TemplateNode block = std::move(open.back());
      open.pop_back();
      target().push_back(std::move(block));
    } else {
      TemplateNode value;
      if (!ParseValue(inner, placeLine, &value, error)) return false;
      target().push_back(std::move(value));
    }
  }
  // Only the innermost unclosed block is reported, at the line where it opened.
  if (!open.empty()) {
    return Fail(error, open.back().line,
                QStringLiteral("the block of %1 is not closed").arg(open.back().text));
  }
  return true;
}

// Every placeholder against the data, before anything is written.
bool Check(const Nodes& nodes, const ReportData& data, QStringList& inside, QString* error) {
  for (const TemplateNode& node : nodes) {
    switch (node.kind) {
      case Kind::kText:
        break;
      case Kind::kVariable:
        if (data.variables.count(node.text) == 0) {
          return Fail(error, node.line, QStringLiteral("unknown variable \"%1\"").arg(node.text));
        }
        break;
      case Kind::kColumn: {
        const auto set = data.dataSets.find(node.text);
        if (set == data.dataSets.end()) {
          return Fail(error, node.line, QStringLiteral("unknown data set \"%1\"").arg(node.text));
        }
        if (!set->second.columns.contains(node.column)) {
          return Fail(error, node.line,
                      QStringLiteral("unknown column \"%1\" of %2").arg(node.column, node.text));
        }
        if (!inside.contains(node.text)) {
          return Fail(error, node.line,
                      QStringLiteral("%1.%2 outside a block of %1").arg(node.text, node.column));
        }
        break;
      }
      case Kind::kBlock:
        if (data.dataSets.count(node.text) == 0) {
          return Fail(error, node.line, QStringLiteral("unknown data set \"%1\"").arg(node.text));
        }
        inside.append(node.text);
        if (!Check(node.children, data, inside, error)) return false;
        inside.removeLast();
        break;
    }
  }
  return true;
}

// rows holds the current row of each enclosing block's data set. Markup is copied as written and
// values are escaped. A block over an empty data set writes nothing.
void Render(const Nodes& nodes, const ReportData& data, std::map<QString, int>& rows,
            QString& out) {
  for (const TemplateNode& node : nodes) {
    switch (node.kind) {
      case Kind::kText:
        out += node.text;
        break;
      case Kind::kVariable:
        out += EscapeReportText(ReportValueText(data.variables.at(node.text), node.format));
        break;
      case Kind::kColumn:
        out += EscapeReportText(ReportValueText(
            data.dataSets.at(node.text).Value(rows.at(node.text), node.column), node.format));
        break;
      case Kind::kBlock: {
        const ReportDataSet& set = data.dataSets.at(node.text);
        for (size_t row = 0; row < set.rows.size(); ++row) {
          rows[node.text] = static_cast<int>(row);
          Render(node.children, data, rows, out);
        }
        rows.erase(node.text);
        break;
      }
    }
  }
}

// Bool and Char are left out, so they print as their own strings and are never formatted as
// numbers.
bool IsNumberType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// Integers print through toString unless formatted, so a large one keeps every digit instead of
// rounding to 15 significant digits.
bool IsIntegerType(const QVariant& value) {
  return IsNumberType(value) && value.typeId() != QMetaType::Double &&
         value.typeId() != QMetaType::Float;
}

// The markup before the first tag must be nothing but blanks, and the first tag the document's.
bool LooksLikeHtml(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  const QStringView rest = QStringView(text).mid(i);
  return rest.startsWith(u"<!doctype html", Qt::CaseInsensitive) ||
         rest.startsWith(u"<html", Qt::CaseInsensitive);
}

}  // namespace

// Gives an invalid QVariant when the column is unknown, the row is out of range, or the row holds
// fewer values than there are columns; ReportValueText prints that as empty text.
QVariant ReportDataSet::Value(int row, const QString& column) const {
  const qsizetype index = columns.indexOf(column);
  if (index < 0 || row < 0 || static_cast<size_t>(row) >= rows.size()) return {};
  const QVariantList& values = rows[static_cast<size_t>(row)];
  return index < values.size() ? values[index] : QVariant();
}

// Numbers are formatted, and so are strings that parse as numbers when a format is given: " 12.5 "
// with "0.0" gives "12.5". Anything else, a non-finite value, or a string with no format is
// printed as it stands.
QString ReportValueText(const QVariant& value, const ValueFormat& format) {
  if (!value.isValid() || value.isNull()) return {};
  const bool formatted = format.absolute || format.decimals >= 0;
  bool numeric = IsNumberType(value);
  double x = 0;
  if (numeric) {
    x = value.toDouble();
  } else if (formatted && value.typeId() == QMetaType::QString) {
    x = value.toString().trimmed().toDouble(&numeric);
  }
  if (!numeric || !std::isfinite(x)) return value.toString();
  if (!formatted && IsIntegerType(value)) return value.toString();
  if (format.absolute) x = std::fabs(x);
  // Without a decimals filter, a floating value gets up to 15 significant digits: 0.1 gives "0.1".
  QString text =
      format.decimals >= 0 ? QString::number(x, 'f', format.decimals) : QString::number(x, 'g', 15);
  // A value that rounds to zero shows no sign.
  if (text.startsWith(u'-') && text.mid(1).toDouble() == 0.0) text.remove(0, 1);
  return text;
}

// toHtmlEscaped leaves the apostrophe, hence the extra replacement.
QString EscapeReportText(const QString& text) {
  QString escaped = text.toHtmlEscaped();
  escaped.replace(u'\'', QStringLiteral("&#39;"));
  // HTML folds a run of blanks into one; a value keeps its own ("UUEE  Moscow").
  escaped.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
  escaped.replace(QStringLiteral("&nbsp; "), QStringLiteral("&nbsp;&nbsp;"));
  return escaped;
}

// The tree sits behind a unique_ptr; the destructor and moves are defaulted here, where
// TemplateNode is complete, as that pointer's deleter needs.
ReportTemplate::ReportTemplate() : nodes_(std::make_unique<Nodes>()) {}
ReportTemplate::~ReportTemplate() = default;
ReportTemplate::ReportTemplate(ReportTemplate&&) noexcept = default;
ReportTemplate& ReportTemplate::operator=(ReportTemplate&&) noexcept = default;

// The size check comes before decoding. A UTF-8 byte order mark is dropped, and the stateless
// decoder reports malformed bytes through hasError.
std::optional<ReportTemplate> ReportTemplate::Parse(const QByteArray& bytes, QString* error) {
  if (bytes.size() > kMaxTemplateBytes) {
    if (error != nullptr) *error = QStringLiteral("the template is too large");
    return std::nullopt;
  }
  QByteArrayView body(bytes);
  if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(body);
  if (decoder.hasError()) {
    if (error != nullptr) *error = QStringLiteral("the template is not UTF-8 text");
    return std::nullopt;
  }
  if (!LooksLikeHtml(text)) {
    if (error != nullptr) {
      *error = QStringLiteral("not an HTML report template (it must begin with <!DOCTYPE html>)");
    }
    return std::nullopt;
  }
  ReportTemplate parsed;
  if (!ParseNodes(text, parsed.nodes_.get(), error)) return std::nullopt;
  return parsed;
}

// isFile is checked first so that a missing path reads as not found rather than as an open error.
// Every message is prefixed with the absolute native path.
std::optional<ReportTemplate> ReportTemplate::Load(const QString& path, QString* error) {
  QFile file(path);
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  if (!QFileInfo(path).isFile()) {
    if (error != nullptr) *error = QStringLiteral("File not found: %1").arg(shown);
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr) *error = QStringLiteral("%1: %2").arg(shown, file.errorString());
    return std::nullopt;
  }
  if (file.size() > kMaxTemplateBytes) {
    if (error != nullptr) *error = QStringLiteral("%1: the template is too large").arg(shown);
    return std::nullopt;
  }
  // One byte past the limit is read, so a file that grew after the size check still fails Parse's
  // size check instead of being cut short.
  const QByteArray bytes = file.read(kMaxTemplateBytes + 1);
  QString why;
  std::optional<ReportTemplate> parsed = Parse(bytes, &why);
  if (!parsed && error != nullptr) *error = QStringLiteral("%1: %2").arg(shown, why);
  return parsed;
}

// Nothing is rendered unless every placeholder passed Check.
std::optional<QString> ReportTemplate::Fill(const ReportData& data, QString* error) const {
  QStringList inside;
  if (!Check(*nodes_, data, inside, error)) return std::nullopt;
  QString html;
  std::map<QString, int> rows;
  Render(*nodes_, data, rows, html);
  return html;
}

QPageLayout DefaultReportPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

// The paint rect in points times 96/72 gives document units: A4 less two 15 mm margins is 180 mm,
// which is 510.24 pt and about 680.3 units wide.
QSizeF ReportPageSize(const QPageLayout& layout) {
  constexpr double kUnitsPerPoint = 96.0 / 72.0;
  const QRectF paint = layout.paintRect(QPageLayout::Point);
  return QSizeF(paint.width() * kUnitsPerPoint, paint.height() * kUnitsPerPoint);
}

// With a zero document margin, only the page layout's margins frame the text; the page size makes
// QTextDocument paginate at the paint rect.
void PaginateReport(QTextDocument& document, const QPageLayout& layout) {
  document.setDocumentMargin(0);
  document.setPageSize(ReportPageSize(layout));
}

std::unique_ptr<QTextDocument> MakeReportDocument(const QString& html, const QPageLayout& layout) {
  auto document = std::make_unique<QTextDocument>();
  document->setHtml(html);
  PaginateReport(*document, layout);
  return document;
}

// Only top-level blocks are candidates; nested blocks render inside the head, the rows or the
// tail. With no block at all, everything goes into the head and rows and tail stay empty.
std::optional<ReportParts> ReportTemplate::FillParts(const ReportData& data,
                                                    QString* error) const {
  QStringList inside;
  if (!Check(*nodes_, data, inside, error)) return std::nullopt;
  const Nodes& nodes = *nodes_;
  size_t cut = nodes.size();
  size_t most = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].kind != Kind::kBlock) continue;
    const size_t rows = data.dataSets.at(nodes[i].text).rows.size();
    // The first block is taken even with no rows, and a later block replaces it only with strictly
    // more rows: blocks of 10 and 10 rows keep the first, while 10 and 12 take the second.
    if (cut == nodes.size() || rows > most) {
      cut = i;
      most = rows;
    }
  }
  ReportParts parts;
  std::map<QString, int> rows;
  const auto begin = nodes.begin();
  const Nodes before(begin, begin + static_cast<std::ptrdiff_t>(cut));
  Render(before, data, rows, parts.head);
  if (cut == nodes.size()) return parts;
  const TemplateNode& block = nodes[cut];
  const ReportDataSet& set = data.dataSets.at(block.text);
  parts.rows.reserve(static_cast<qsizetype>(set.rows.size()));
  // Each row is rendered on its own so that PagedReport can place the rows on pages one at a time.
  for (size_t row = 0; row < set.rows.size(); ++row) {
    rows[block.text] = static_cast<int>(row);
    QString html;
    Render(block.children, data, rows, html);
    parts.rows << html;
  }
  rows.erase(block.text);
  const Nodes after(begin + static_cast<std::ptrdiff_t>(cut) + 1, nodes.end());
  Render(after, data, rows, parts.tail);
  return parts;
}

}  // namespace plotwise
