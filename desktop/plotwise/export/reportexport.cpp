#include "export/reportexport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "main/wholefile.h"
#include "report/htmlscan.h"
#include "report/rowcells.h"

namespace plotwise {
namespace {

// JPEG pages: resolution and quality.
constexpr int kJpegDpi = 150;
constexpr int kJpegQuality = 90;

// A page of the report as an image of the whole sheet at kJpegDpi.
QImage RenderPage(PagedReport& report, const QPageLayout& layout, int page) {
  const QRect full = layout.fullRectPixels(kJpegDpi);
  const QRect paint = layout.paintRectPixels(kJpegDpi);
  QImage image(full.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = paint.width() / report.PageSize().width();
    painter.translate(paint.topLeft());
    painter.scale(scale, scale);
    report.DrawPage(&painter, page);
  }
  // Stated only now: the document laid out its text for the screen's resolution.
  const int dotsPerMeter = qRound(kJpegDpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

QString CellText(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  // XML 1.0 takes no other control characters.
  text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
  return text.trimmed();
}

bool IsPlainNumber(const QString& text) {
  if (text.isEmpty() || text.size() > 20) return false;
  qsizetype i = text.startsWith(u'-') ? 1 : 0;
  bool digits = false, dot = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      digits = true;
    } else if (text[i] == u'.' && !dot && digits) {
      dot = true;
    } else {
      return false;
    }
  }
  return digits && !text.endsWith(u'.');
}

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      tables << table;
    } else {
      CollectTables(child, tables);
    }
  }
}

}  // namespace

QByteArray ReportHtmlBytes(const QTextDocument& document) { return document.toHtml().toUtf8(); }

namespace {

// A cell of a table as the spreadsheet takes it: the column it starts in, the columns it spans
// and its text.
struct SheetCell {
  int column, span;
  QString text;
};
using SheetRow = std::vector<SheetCell>;

// The table's rows from fromRow on; a cell spanning rows or columns once, where it starts.
std::vector<SheetRow> SheetRows(QTextTable* table, int fromRow = 0) {
  std::vector<SheetRow> rows;
  for (int row = fromRow; row < table->rows(); ++row) {
    SheetRow& cells = rows.emplace_back();
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
      cells.push_back({column, cell.columnSpan(), CellText(cell)});
    }
  }
  return rows;
}

// An XML Spreadsheet 2003 of one sheet, written table by table to a device as it is made.
class SpreadsheetWriter {
 public:
  explicit SpreadsheetWriter(QIODevice* out) : xml_(out) {
    xml_.setAutoFormatting(true);
    xml_.writeStartDocument();
    xml_.writeProcessingInstruction("mso-application", "progid=\"Excel.Sheet\"");
    xml_.writeDefaultNamespace(ns_);
    xml_.writeNamespace(ns_, "ss");
    xml_.writeStartElement(ns_, "Workbook");
    xml_.writeStartElement(ns_, "Worksheet");
    xml_.writeAttribute(ns_, "Name", "Report");
    xml_.writeStartElement(ns_, "Table");
  }

  // A table's rows; rows that continue the last table written get no blank row before them.
  void Table(const std::vector<SheetRow>& rows, bool continued = false) {
    if (!first_ && !continued) xml_.writeEmptyElement(ns_, "Row");  // a blank row between tables
    first_ = false;
    for (const SheetRow& row : rows) {
      xml_.writeStartElement(ns_, "Row");
      int expected = 0;  // the column the next written cell lands in
      for (const SheetCell& cell : row) {
        xml_.writeStartElement(ns_, "Cell");
        if (cell.column != expected) {
          xml_.writeAttribute(ns_, "Index", QString::number(cell.column + 1));
        }
        if (cell.span > 1) xml_.writeAttribute(ns_, "MergeAcross", QString::number(cell.span - 1));
        expected = cell.column + cell.span;
        xml_.writeStartElement(ns_, "Data");
        xml_.writeAttribute(ns_, "Type", IsPlainNumber(cell.text) ? "Number" : "String");
        xml_.writeCharacters(cell.text);
        xml_.writeEndElement();
        xml_.writeEndElement();
      }
      xml_.writeEndElement();
    }
  }

  // False when the device took not all of it.
  bool Finish() {
    xml_.writeEndDocument();
    return !xml_.hasError();
  }

 private:
  QXmlStreamWriter xml_;
  const QString ns_ = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
  bool first_ = true;
};

// The rows of a long report between two steps of its exports' progress, and at most in one
// document made of rows that are not read from their markup.
constexpr int kExportStepRows = 500;

bool IsBlank(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f'; }

// A row read from its markup, each cell's blanks as written, and each cell's class; and the cells
// read in ways that Qt's reading of rows must have shown for their column and class before they
// are taken (a run of blanks folded, a comment passed over, a picture).
struct PlainRow {
  SheetRow cells;
  QStringList classes;
  std::vector<bool> unusual;
};

// A row's cells read from its markup, without making a document of it, when the markup is plain:
// one row of exactly `columns` cells, each with at most a class, holding text, bold text, line
// breaks and pictures, with no blank at a line's start or end, every entity decoded as Qt's
// reader decodes it. Such a row's cells are those Qt's HTML reader gives, but that a blank may
// become a no-break space (as it does in a cell whose style keeps its lines whole); a run of
// blanks between words is one blank, a comment is passed over with the blanks after it, and a
// picture is the object character Qt's reading gives it, as far as Qt's reading of earlier rows
// showed (PlainRow::unusual); anything else is left to the reader (nothing). The tags are read by
// the program's HTML reader; each but a picture's must be written in its plain form: <tr>, <td>,
// <td class="name">, <b>, <br> and the end tags </tr>, </td>, </b>, in any letter case.
std::optional<PlainRow> ReadPlainRow(const QString& html, int columns) {
  PlainRow plain;
  SheetRow& row = plain.cells;
  bool opened = false, closed = false, inCell = false, unusual = false;
  QString text;
  // The text between two tags, or after the last: blanks outside the cells, the cell's text
  // within one. A "<" there is markup the reader passed over: a comment, else a declaration.
  auto readText = [&](qsizetype from, qsizetype to) {
    bool blanks = false;  // a run of blanks, or what follows a comment, being passed over
    for (qsizetype i = from; i < to; ++i) {
      const QChar c = html[i];
      if (c == u'<') {
        const qsizetype end = html.indexOf(QStringLiteral("-->"), i);
        if (!inCell || !QStringView(html).sliced(i).startsWith(u"<!--") || end < 0 ||
            end + 3 > to) {
          return false;
        }
        i = end + 2;
        unusual = blanks = true;
        continue;
      }
      if (!inCell) {
        if (!IsBlank(c)) return false;
        continue;
      }
      QString decoded(c);
      if (c == u'&') {
        const qsizetype semi = html.indexOf(u';', i);
        if (semi < 0 || semi >= to || semi - i > 9) return false;
        decoded.clear();
        if (!DecodeText(QStringView(html).sliced(i, semi + 1 - i), u' ', decoded) ||
            decoded.isEmpty()) {
          return false;
        }
        i = semi;
      } else if (c == u' ') {
        // One blank between words; a blank after another, or after a comment, is folded.
        if (text.isEmpty() || text.endsWith(u'\n')) return false;
        if (blanks || text.endsWith(u' ')) {
          unusual = true;
          continue;
        }
        blanks = true;
      } else if (c.unicode() < 0x20 || (c.isSpace() && c != QChar::Nbsp) ||
                 c.category() == QChar::Other_Format || c.isSurrogate()) {
        return false;
      }
      if (c != u' ') blanks = false;
      text += decoded;
    }
    return true;
  };
  HtmlScan scan(html);
  qsizetype at = 0;
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (!readText(at, tag->start) || !tag->closed) return std::nullopt;
    at = tag->end;
    // The tag as written: "<", "/" for an end tag, its name, ">"; a cell's class the only
    // attribute it may have.
    const qsizetype plainLength = tag->name.size() + (tag->endTag ? 3 : 2);
    const qsizetype length = tag->end - tag->start;
    const QString& name = tag->name;
    if (name == u"td" && !tag->endTag && length != plainLength) {
      if (!opened || closed || inCell || tag->attributes.size() != 1) return std::nullopt;
      const HtmlAttribute& cls = tag->attributes.front();
      // class="name", nothing else
      const QStringView value = scan.Value(cls);
      if (cls.name != u"class" || !cls.quoted || !cls.quoteClosed ||
          html[cls.valueStart - 1] != u'"' || value.isEmpty() || cls.nameStart != tag->start + 4 ||
          html[cls.nameEnd] != u'=' || cls.valueStart != cls.nameEnd + 2 ||
          cls.valueEnd + 2 != tag->end) {
        return std::nullopt;
      }
      for (const QChar n : value) {
        if (!(n.isLetterOrNumber() && n.unicode() < 0x80) && n != u'-' && n != u'_') {
          return std::nullopt;
        }
      }
      plain.classes << value.toString();
      inCell = true;
      unusual = false;
      text.clear();
      continue;
    }
    if (name == u"img" && !tag->endTag) {
      // A picture: the object character Qt's reading gives it.
      if (!inCell) return std::nullopt;
      text += QChar(QChar::ObjectReplacementCharacter);
      unusual = true;
      continue;
    }
    if (length != plainLength) return std::nullopt;
    if (name == u"tr" && !tag->endTag) {
      if (opened) return std::nullopt;
      opened = true;
    } else if (name == u"tr") {
      if (!opened || closed || inCell) return std::nullopt;
      closed = true;
    } else if (name == u"td" && !tag->endTag) {
      if (!opened || closed || inCell) return std::nullopt;
      plain.classes << QString();
      inCell = true;
      unusual = false;
      text.clear();
    } else if (name == u"td") {
      if (!inCell || text.endsWith(u' ')) return std::nullopt;
      row.push_back({static_cast<int>(row.size()), 1, text.trimmed()});
      plain.unusual.push_back(unusual);
      inCell = false;
    } else if (name == u"b") {
      if (!inCell) return std::nullopt;
    } else if (name == u"br" && !tag->endTag) {
      if (!inCell || text.endsWith(u' ')) return std::nullopt;
      text += u'\n';
    } else {
      return std::nullopt;
    }
  }
  if (!readText(at, html.size())) return std::nullopt;
  if (!closed || inCell || static_cast<int>(row.size()) != columns) return std::nullopt;
  return plain;
}

// What a blank in a cell of a column and class becomes, and whether its cells read in the unusual
// ways of a plain row read as Qt reads them, learnt from rows Qt has read.
class Blanks {
 public:
  // Learns from a plain row and the same row as Qt read it; false when they differ otherwise.
  bool Learn(const PlainRow& row, const SheetRow& read) {
    if (row.cells.size() != read.size()) return false;
    for (size_t i = 0; i < read.size(); ++i) {
      const SheetCell& mine = row.cells[i];
      if (mine.column != read[i].column || mine.span != read[i].span) return false;
      if (row.unusual[i]) unusual_.insert(Key(row, i));
      if (!mine.text.contains(u' ')) {
        if (mine.text != read[i].text) return false;
        continue;
      }
      QString kept = mine.text;
      kept.replace(u' ', QChar(QChar::Nbsp));
      const bool nbsp = kept == read[i].text;
      if (!nbsp && mine.text != read[i].text) return false;
      const auto [at, added] = nbsp_.emplace(Key(row, i), nbsp);
      if (!added && at->second != nbsp) return false;
    }
    return true;
  }
  // The row's cells as Qt would read them; nothing when a cell has blanks where none was learnt.
  std::optional<SheetRow> Apply(PlainRow row) const {
    for (size_t i = 0; i < row.cells.size(); ++i) {
      if (row.unusual[i] && unusual_.count(Key(row, i)) == 0) return std::nullopt;
      QString& text = row.cells[i].text;
      if (!text.contains(u' ')) continue;
      const auto at = nbsp_.find(Key(row, i));
      if (at == nbsp_.end()) return std::nullopt;
      if (at->second) text.replace(u' ', QChar(QChar::Nbsp));
    }
    return std::move(row.cells);
  }

 private:
  static std::pair<int, QString> Key(const PlainRow& row, size_t cell) {
    return {row.cells[cell].column, row.classes.value(static_cast<qsizetype>(cell))};
  }
  std::map<std::pair<int, QString>, bool> nbsp_;
  std::set<std::pair<int, QString>> unusual_;
};

}  // namespace

namespace {

// A document's spreadsheet written to `out`; false when `out` took not all of it.
bool WriteSpreadsheet(const QTextDocument& document, QIODevice& out) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  SpreadsheetWriter sheet(&out);
  for (QTextTable* table : tables) sheet.Table(SheetRows(table));
  return sheet.Finish();
}

// How a report's spreadsheet was written.
enum class SheetWritten {
  kAll,
  kStopped,  // cancelled, or `out` took not all of it
  kWhole,    // the rows proved not to be readable a few hundred at a time, after some were
             // written: only the whole document's spreadsheet is right, written anew
};

// The whole document's spreadsheet, with a progress of one step.
SheetWritten WriteWholeSpreadsheet(PagedReport& report, QIODevice& out,
                                   const PagedReport::Progress& progress) {
  if (progress && !progress(0, 1)) return SheetWritten::kStopped;
  if (!WriteSpreadsheet(report.Whole(), out)) return SheetWritten::kStopped;
  if (progress && !progress(1, 1)) return SheetWritten::kStopped;
  return SheetWritten::kAll;
}

// The report's spreadsheet written to `out` as it is made, a few hundred rows at a time: of a
// report of up to kExportStepRows rows, or whose rows cannot be read apart, the whole document's.
SheetWritten WriteReportSpreadsheet(PagedReport& report, QIODevice& out,
                                    const PagedReport::Progress& progress) {
  const PagedReport::RowsReading reading = report.ReadingByRows();
  const QStringList& rows = report.Parts().rows;
  const int count = static_cast<int>(rows.size());
  const int steps = (count + kExportStepRows - 1) / kExportStepRows + 1;
  if (!reading.usable || count <= kExportStepRows) {
    return WriteWholeSpreadsheet(report, out, progress);
  }
  if (progress && !progress(0, steps)) return SheetWritten::kStopped;
  // The head's tables and the first rows, as Qt reads them. Their rows read from their markup,
  // where it is plain, must be the same but for what blanks become, or no row is read so.
  int columns = 0;
  bool plain = true;
  Blanks blanks;
  std::optional<SpreadsheetWriter> sheet;
  {
    const auto first = report.RowsDocument(0, kExportStepRows, false);
    QList<QTextTable*> tables;
    CollectTables(first->rootFrame(), tables);
    if (tables.isEmpty()) return WriteWholeSpreadsheet(report, out, progress);
    sheet.emplace(&out);
    QTextTable* table = tables.last();
    columns = table->columns();
    const int header = table->rows() - kExportStepRows;
    for (QTextTable* each : tables) sheet->Table(SheetRows(each));
    const std::vector<SheetRow> read = SheetRows(table, std::max(0, header));
    plain = header >= 0 && static_cast<int>(read.size()) == kExportStepRows;
    for (int i = 0; plain && i < kExportStepRows; ++i) {
      const std::optional<PlainRow> row = ReadPlainRow(rows[i], columns);
      plain = !row || blanks.Learn(*row, read[static_cast<size_t>(i)]);
    }
  }
  // The later rows: a plain row from its markup, the others as Qt reads them, a few hundred at
  // most in a document after the rows' table's opening, whose repeated rows are skipped.
  auto plainRow = [&](int index) -> std::optional<SheetRow> {
    if (!plain) return std::nullopt;
    std::optional<PlainRow> row = ReadPlainRow(rows[index], columns);
    return row ? blanks.Apply(std::move(*row)) : std::nullopt;
  };
  int next = kExportStepRows;
  while (next < count) {
    if (progress && !progress(next / kExportStepRows, steps)) return SheetWritten::kStopped;
    const int stepEnd = std::min(count, next + kExportStepRows);
    while (next < stepEnd) {
      std::optional<SheetRow> row = plainRow(next);
      if (row) {
        sheet->Table({std::move(*row)}, true);
        ++next;
        continue;
      }
      int end = next + 1;
      while (end < stepEnd && !plainRow(end)) ++end;
      const auto document = report.RowsDocument(next, end, false);
      QList<QTextTable*> tables;
      CollectTables(document->rootFrame(), tables);
      if (tables.size() != 1) return SheetWritten::kWhole;
      sheet->Table(SheetRows(tables[0], reading.repeatedRows), true);
      next = end;
    }
  }
  // The tail: the rest of the rows' table, then the tail's own tables.
  {
    const auto last = report.RowsDocument(count, count, true);
    QList<QTextTable*> tables;
    CollectTables(last->rootFrame(), tables);
    if (tables.isEmpty()) return SheetWritten::kWhole;
    for (qsizetype i = 0; i < tables.size(); ++i) {
      sheet->Table(SheetRows(tables[i], i == 0 ? reading.repeatedRows : 0), i == 0);
    }
  }
  if (!sheet->Finish()) return SheetWritten::kStopped;
  if (progress && !progress(steps, steps)) return SheetWritten::kStopped;
  return SheetWritten::kAll;
}

}  // namespace

QByteArray ReportSpreadsheetBytes(const QTextDocument& document) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WriteSpreadsheet(document, buffer);
  return bytes;
}

std::optional<QByteArray> ReportSpreadsheetBytes(PagedReport& report,
                                                 const PagedReport::Progress& progress) {
  QByteArray bytes;
  SheetWritten written;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    written = WriteReportSpreadsheet(report, buffer, progress);
  }
  if (written == SheetWritten::kWhole) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    written = WriteWholeSpreadsheet(report, buffer, progress);
  }
  if (written != SheetWritten::kAll) return std::nullopt;
  return bytes;
}

WholeFileOutcome WriteReportSpreadsheetFile(PagedReport& report, const QString& path,
                                            const PagedReport::Progress& progress, QString* error) {
  bool whole = false;
  WholeFileOutcome outcome = WriteFileWholeBy(
      path,
      [&](QIODevice& out) {
        const SheetWritten written = WriteReportSpreadsheet(report, out, progress);
        whole = written == SheetWritten::kWhole;
        return written == SheetWritten::kAll;
      },
      error);
  if (outcome == WholeFileOutcome::kGivenUp && whole) {
    outcome = WriteFileWholeBy(
        path,
        [&](QIODevice& out) {
          return WriteWholeSpreadsheet(report, out, progress) == SheetWritten::kAll;
        },
        error);
  }
  return outcome;
}

std::optional<QByteArray> ReportHtmlBytes(PagedReport& report,
                                          const PagedReport::Progress& progress) {
  const int count = static_cast<int>(report.Parts().rows.size());
  if (!report.Filled()) {
    if (progress && !progress(0, 1)) return std::nullopt;
    QByteArray bytes = ReportHtmlBytes(report.Whole());
    if (progress && !progress(1, 1)) return std::nullopt;
    return bytes;
  }
  // A filled report's HTML, whatever its length, is its filled markup itself, said to be UTF-8:
  // Qt's rendition of it would have to be read into documents first, a quarter of a millisecond
  // a row, and is five times as long.
  const int steps = (count + kExportStepRows - 1) / kExportStepRows;
  const ReportParts& parts = report.Parts();
  QByteArray bytes = WithCharset(parts.head).toUtf8();
  for (int step = 0; step < steps; ++step) {
    if (progress && !progress(step, steps)) return std::nullopt;
    const int end = std::min(count, (step + 1) * kExportStepRows);
    for (int i = step * kExportStepRows; i < end; ++i) bytes += parts.rows[i].toUtf8();
  }
  bytes += parts.tail.toUtf8();
  if (progress && !progress(steps, steps)) return std::nullopt;
  return bytes;
}

namespace {

// The bytes of an HTML file a browser reads first, looking for the charset its markup declares: a
// declaration counts for it only when it lies whole within them.
constexpr qsizetype kEncodingScanBytes = 1024;

// Where the charset a Content-Type value names lies in it (from its start), as a browser finds
// it: after "charset", blanks and "=", quoted or up to a blank or ";". Nothing without one, or
// when its quote is not closed.
std::optional<std::pair<qsizetype, qsizetype>> ContentCharset(QStringView content) {
  for (qsizetype from = 0;;) {
    const qsizetype found = content.indexOf(u"charset", from, Qt::CaseInsensitive);
    if (found < 0) return std::nullopt;
    qsizetype at = found + 7;
    while (at < content.size() && IsBlank(content[at])) ++at;
    if (at >= content.size() || content[at] != u'=') {
      from = found + 7;
      continue;
    }
    ++at;
    while (at < content.size() && IsBlank(content[at])) ++at;
    if (at < content.size() && (content[at] == u'"' || content[at] == u'\'')) {
      const qsizetype close = content.indexOf(content[at], at + 1);
      if (close < 0) return std::nullopt;
      return std::pair{at + 1, close};
    }
    qsizetype end = at;
    while (end < content.size() && !IsBlank(content[end]) && content[end] != u';') ++end;
    return std::pair{at, end};
  }
}

// Whether a declared value can name a charset: letters, figures and the marks charsets' names
// use, blanks around them, or nothing (which gets "utf-8" here). A value that runs on into the
// markup after it, from a quote left open until a later quote, names none: a browser finds no
// declaration there.
bool CouldNameACharset(QStringView value) {
  for (const QChar c : value.trimmed()) {
    const bool letter = c.unicode() < 0x80 && c.isLetterOrNumber();
    if (!letter && c != u'-' && c != u'_' && c != u'.' && c != u':' && c != u'(' && c != u')' &&
        c != u'+') {
      return false;
    }
  }
  return true;
}

qsizetype Utf8Length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
               QChar::isLowSurrogate(text[i + 1].unicode())) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

}  // namespace

QString WithCharset(const QString& head) {
  // The export is written in UTF-8 whatever the template says: a charset its markup declares (a
  // template carried over from a Windows code page says "windows-1251") would have a browser read
  // the bytes wrongly, so each declaration's value becomes "utf-8". A declaration is a <meta> tag's
  // charset, or the charset of its content where its http-equiv is Content-Type, read as a
  // browser's first scan reads it: one inside a comment, or whose quote is left open, is none.
  struct Edit {
    qsizetype start, end;
    QString text;
  };
  std::vector<Edit> edits;
  auto setUtf8 = [&edits, &head](qsizetype start, qsizetype end) {
    const QStringView value = QStringView(head).sliced(start, end - start);
    if (value.compare(u"utf-8", Qt::CaseInsensitive) != 0 &&
        value.compare(u"utf8", Qt::CaseInsensitive) != 0) {
      edits.push_back({start, end, QStringLiteral("utf-8")});
    }
  };
  HtmlScan scan(head, HtmlScan::Mode::kEncodingScan);
  bool hasHead = false;
  // After the openings of the head and of the document, and after the first declaration.
  qsizetype headEnd = -1, htmlEnd = -1, declaredEnd = -1;
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->endTag) continue;
    if (tag->name == u"head") {
      hasHead = true;
      if (tag->closed && headEnd < 0) headEnd = tag->end;
    }
    if (tag->name == u"html" && tag->closed && htmlEnd < 0) htmlEnd = tag->end;
    if (tag->name != u"meta" || !tag->closed) continue;
    bool declares = false;
    if (const HtmlAttribute* charset = tag->Attribute(u"charset")) {
      if (!charset->valued) {
        edits.push_back({charset->nameEnd, charset->nameEnd, QStringLiteral("=\"utf-8\"")});
        declares = true;
      } else if (charset->quoteClosed && CouldNameACharset(scan.Value(*charset))) {
        setUtf8(charset->valueStart, charset->valueEnd);
        declares = true;
      }
    }
    const HtmlAttribute* equiv = tag->Attribute(u"http-equiv");
    const HtmlAttribute* content = tag->Attribute(u"content");
    if (equiv != nullptr && content != nullptr && content->quoteClosed &&
        scan.Value(*equiv).compare(u"content-type", Qt::CaseInsensitive) == 0) {
      const QStringView value = scan.Value(*content);
      if (const auto charset = ContentCharset(value);
          charset &&
          CouldNameACharset(value.sliced(charset->first, charset->second - charset->first))) {
        setUtf8(content->valueStart + charset->first, content->valueStart + charset->second);
        declares = true;
      }
    }
    if (declares && declaredEnd < 0) declaredEnd = tag->end;
  }
  QString declared = head;
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    declared.replace(it->start, it->end - it->start, it->text);
  }
  // A place in the head as it was, in the markup declared.
  auto placed = [&edits](qsizetype at) {
    for (const Edit& edit : edits) {
      if (edit.start < at) at += edit.text.size() - (edit.end - edit.start);
    }
    return at;
  };
  // Whether markup inserted there ends within the bytes a browser scans first.
  auto scanned = [&declared](qsizetype at, const QString& inserted) {
    return Utf8Length(QStringView(declared).first(at)) + Utf8Length(inserted) <= kEncodingScanBytes;
  };
  if (declaredEnd >= 0 && scanned(placed(declaredEnd), QString())) return declared;
  // The export's own declaration, where a browser's first scan finds it: right after the head's
  // opening; else (a long comment before them, say) right after the document's opening, with a
  // head of its own when the markup has none, or after the document type (before it, a browser
  // would read the document in quirks mode), or first. Each right after a ">", where the
  // declaration is read as one whatever follows.
  const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
  const QString ownHead = QStringLiteral("<head>") + meta + QStringLiteral("</head>");
  const qsizetype first = std::max<qsizetype>(0, scan.DoctypeEnd());
  if (headEnd >= 0 && scanned(placed(headEnd), meta)) {
    declared.insert(placed(headEnd), meta);
  } else if (htmlEnd >= 0 && !hasHead && scanned(placed(htmlEnd), ownHead)) {
    declared.insert(placed(htmlEnd), ownHead);
  } else if (htmlEnd >= 0 && hasHead && scanned(placed(htmlEnd), meta)) {
    declared.insert(placed(htmlEnd), meta);
  } else if (scanned(placed(first), meta)) {
    declared.insert(placed(first), meta);
  } else if (declaredEnd < 0) {
    // No place within the first bytes (a kilobyte of comment before the document type): the
    // declaration after the document type, though a browser's first scan misses it; the
    // template's own, made UTF-8, where it is.
    declared.insert(placed(first), meta);
  }
  return declared;
}

QString JpegPagePath(const QString& path, int page) {
  if (page <= 1) return path;
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
  const QString tail = QStringLiteral("_%1").arg(page);
  return suffix.isEmpty() ? base + tail : base + tail + u'.' + suffix;
}

namespace {

// A page of a JPEG export carries a comment segment (marker FF FE) that marks it as that export's
// page: the page's number, the name of the export's page 1, and the SHA-256 digest of the file
// without this segment, so that a page changed since (by an image editor that keeps comments) is
// told from the page as written. The segment follows the start of the image and its JFIF header.
constexpr uchar kMarkerLead = 0xFF;
constexpr uchar kStartOfImage = 0xD8;
constexpr uchar kJfifHeader = 0xE0;
constexpr uchar kComment = 0xFE;
constexpr qsizetype kMaxSegmentPayload = 0xFFFF - 2;  // its length field counts itself
constexpr qsizetype kSha256HexSize = 64;

// The mark of page `page` of an export to `path` up to its digest.
QByteArray PageMarkLead(const QString& path, int page) {
  return QByteArrayLiteral("Plotwise report page ") + QByteArray::number(page) +
         QByteArrayLiteral(" of ") + QFileInfo(path).fileName().toUtf8() +
         QByteArrayLiteral(", SHA-256 ");
}

// Where the mark goes in a JPEG file: after the start of the image and a JFIF header right after
// it; -1 when the bytes do not start so.
qsizetype MarkPlace(const QByteArray& jpeg) {
  auto byte = [&jpeg](qsizetype i) { return static_cast<uchar>(jpeg[i]); };
  if (jpeg.size() < 4 || byte(0) != kMarkerLead || byte(1) != kStartOfImage) return -1;
  if (byte(2) != kMarkerLead || byte(3) != kJfifHeader) return 2;
  if (jpeg.size() < 6) return -1;
  const qsizetype length = (qsizetype{byte(4)} << 8) | byte(5);
  if (length < 2 || 4 + length > jpeg.size()) return -1;
  return 2 + 2 + length;
}

QByteArray Sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A page's JPEG bytes with the mark of page `page` of an export to `path`; as they are when they
// have no place for it (the page then counts as no page of the export's, and is asked about).
QByteArray MarkedPage(const QByteArray& jpeg, const QString& path, int page) {
  const qsizetype at = MarkPlace(jpeg);
  const QByteArray mark = PageMarkLead(path, page) + Sha256(jpeg);
  if (at < 0 || mark.size() > kMaxSegmentPayload) return jpeg;
  const qsizetype length = mark.size() + 2;
  QByteArray segment;
  segment.reserve(length + 2);
  segment += static_cast<char>(kMarkerLead);
  segment += static_cast<char>(kComment);
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment += mark;
  QByteArray marked = jpeg;
  marked.insert(at, segment);
  return marked;
}

}  // namespace

JpegPageState JpegExportPageState(const QString& file, const QString& path, int page) {
  if (!QFileInfo(file).isFile()) return JpegPageState::kNone;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return JpegPageState::kNone;
  // The mark lies within the first bytes; the file is read whole only when they hold it.
  const QByteArray lead = PageMarkLead(path, page);
  QByteArray bytes = in.read(2 + 2 + 0xFFFF + 4 + lead.size() + kSha256HexSize);
  const qsizetype at = MarkPlace(bytes);
  const qsizetype payload = at + 4;
  if (at < 0 || bytes.size() < payload + lead.size() + kSha256HexSize ||
      static_cast<uchar>(bytes[at]) != kMarkerLead ||
      static_cast<uchar>(bytes[at + 1]) != kComment) {
    return JpegPageState::kNone;
  }
  const qsizetype length =
      (qsizetype{static_cast<uchar>(bytes[at + 2])} << 8) | static_cast<uchar>(bytes[at + 3]);
  if (length != 2 + lead.size() + kSha256HexSize || bytes.mid(payload, lead.size()) != lead) {
    return JpegPageState::kNone;
  }
  // The page's mark: from here on the file is that page, as written or changed since.
  const QByteArray digest = bytes.mid(payload + lead.size(), kSha256HexSize);
  bytes += in.readAll();
  if (in.error() != QFileDevice::NoError) return JpegPageState::kChanged;
  bytes.remove(at, 2 + length);
  return Sha256(bytes) == digest ? JpegPageState::kAsWritten : JpegPageState::kChanged;
}

bool IsJpegExportPage(const QString& file, const QString& path, int page) {
  return JpegExportPageState(file, path, page) == JpegPageState::kAsWritten;
}

namespace {

// The pages of a JPEG export, written all or none. Each page is written whole to a hidden folder
// beside the pages' files, under its file's name; only when every page is there do they take
// their files' places: each old page is moved into the folder (its permissions and owner given
// to the new page first) and the new one renamed in its place, and the pages an earlier export
// under the same name left after the new last page (LaterPages) go into the folder too. Should a
// rename fail, whatever was moved is moved back. The folder goes with what it holds: the new pages
// when the export stops short, else the old pages. A later page's file that is no page of an
// earlier export under this name (Foreign) is replaced only when the question agrees.
class JpegPageFiles {
 public:
  JpegPageFiles(const QString& path, const ReplaceQuestion& mayReplace)
      : path_(path), mayReplace_(mayReplace), folder_(StagingFolderBeside(path)) {}
  ~JpegPageFiles() { Undo(); }
  JpegPageFiles(const JpegPageFiles&) = delete;
  JpegPageFiles& operator=(const JpegPageFiles&) = delete;

  // For an export of `pages` pages: kAll when it may go on; kFailed, saying why, when a page's
  // file cannot be written; kDeclined when a file it would replace may not be.
  PagesWritten Begin(int pages, QString* error) {
    pages_ = pages;
    if (!folder_.isValid()) {
      *error = FileFault(QStringLiteral("Cannot create a file in"), QFileInfo(path_).absolutePath(),
                         folder_.errorString());
      return PagesWritten::kFailed;
    }
    if (!Check(error)) return PagesWritten::kFailed;
    return MayReplace() ? PagesWritten::kAll : PagesWritten::kDeclined;
  }

  bool Add(int page, const QByteArray& bytes, QString* error) {
    return WriteFileWhole(Staged(page), bytes, error);
  }

  // Puts every page in its file's place.
  PagesWritten Finish(QString* error) {
    if (!Check(error)) return PagesWritten::kFailed;
    if (!MayReplace()) return PagesWritten::kDeclined;
    for (int page = 1; page <= pages_; ++page) {
      const QString target = Target(page);
      if (QFileInfo::exists(target) && !KeepAttributes(target, Staged(page), error)) {
        return PagesWritten::kFailed;
      }
    }
    const QString old = folder_.filePath(QStringLiteral("old"));
    if (!QDir().mkpath(old)) {
      *error = FileFault(QStringLiteral("Cannot create a file in"), folder_.path());
      return PagesWritten::kFailed;
    }
    for (int page = 1; page <= pages_; ++page) {
      const QString target = Target(page);
      if (QFileInfo::exists(target) &&
          !Move(target, QStringLiteral("%1/page-%2").arg(old).arg(page), target, error)) {
        return PagesWritten::kFailed;
      }
      if (!Move(Staged(page), target, target, error)) return PagesWritten::kFailed;
    }
    for (const QString& later : LaterPages()) {
      if (!Move(later, old + QStringLiteral("/later-") + QFileInfo(later).fileName(), later,
                error)) {
        return PagesWritten::kFailed;
      }
    }
    moved_.clear();
    return PagesWritten::kAll;
  }

 private:
  QString Staged(int page) const {
    return folder_.filePath(JpegPagePath(QFileInfo(path_).fileName(), page));
  }

  // The file page `page` takes the place of: symbolic links followed, as files are written
  // through them.
  QString Target(int page) const {
    const QString path = JpegPagePath(path_, page);
    if (!QFileInfo(path).isSymLink()) return path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(NativePath(path), error);
    return error ? path : QString::fromStdU16String(target.u16string());
  }

  // Whether every page's file may be replaced: none is a folder or read-only.
  bool Check(QString* error) const {
    for (int page = 1; page <= pages_; ++page) {
      const QString target = Target(page);
      const QFileInfo info(target);
      if (!info.exists()) continue;
      if (!info.isFile()) {
        *error = FileFault(QStringLiteral("Not a file:"), target);
        return false;
      }
      if (IsReadOnlyFile(target)) {
        *error = FileFault(QStringLiteral("The file is read-only:"), target);
        return false;
      }
    }
    return true;
  }

  // The files of pages 2 to N there are that are not an earlier export's pages under this name
  // as written: the user's own, and such pages changed since. Page 1's is the name the user
  // chose.
  QList<FileToReplace> Foreign() const {
    QList<FileToReplace> foreign;
    for (int page = 2; page <= pages_; ++page) {
      const QString path = JpegPagePath(path_, page);
      if (!QFileInfo::exists(path)) continue;
      const JpegPageState state = JpegExportPageState(path, path_, page);
      if (state != JpegPageState::kAsWritten) {
        foreign.push_back({path, state == JpegPageState::kChanged});
      }
    }
    return foreign;
  }

  // Whether every foreign file may be replaced: the question is asked about those it was not
  // asked about before.
  bool MayReplace() {
    QList<FileToReplace> ask = Foreign();
    ask.removeIf([this](const FileToReplace& file) { return agreed_.contains(file.path); });
    if (ask.isEmpty()) return true;
    if (!mayReplace_ || !mayReplace_(ask)) return false;
    for (const FileToReplace& file : ask) agreed_ << file.path;
    return true;
  }

  // The pages an earlier export under this name left after the new last page: the files N+1,
  // N+2, ... that are its pages, up to the first number without one. A file of such a name that
  // is none of its pages (a user's own image, text or folder) stays, and so does what follows it.
  QStringList LaterPages() const {
    QStringList later;
    for (int page = pages_ + 1; page < std::numeric_limits<int>::max(); ++page) {
      const QString path = JpegPagePath(path_, page);
      if (!IsJpegExportPage(path, path_, page)) break;
      later << path;
    }
    return later;
  }

  // Renames from over to, noted to be undone; `named` is the user's file the failure names.
  bool Move(const QString& from, const QString& to, const QString& named, QString* error) {
    std::error_code failure;
    std::filesystem::rename(NativePath(from), NativePath(to), failure);
    if (failure) {
      *error = FileFault(QStringLiteral("Cannot replace"), named,
                         QString::fromLocal8Bit(failure.message()));
      Undo();
      return false;
    }
    moved_.emplace_back(from, to);
    return true;
  }

  // Moves back what was moved, the last first.
  void Undo() {
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
      std::error_code ignored;
      std::filesystem::rename(NativePath(it->second), NativePath(it->first), ignored);
    }
    moved_.clear();
  }

  QString path_;
  const ReplaceQuestion& mayReplace_;
  QStringList agreed_;  // the foreign files the question agreed to replace
  int pages_ = 0;
  QTemporaryDir folder_;
  std::vector<std::pair<QString, QString>> moved_;  // (from, to), in order
};

}  // namespace

// The report's pages as JPEG images at kJpegDpi: page 1 at path, page N at JpegPagePath(path, N),
// all or none, each with its mark, the pages an earlier export under that name left after the
// last page removed.
PagesWritten WriteJpegPages(PagedReport& report, const QPageLayout& layout, const QString& path,
                            const PagedReport::Progress& progress,
                            const ReplaceQuestion& mayReplace, QString* error) {
  // Every page laid out first, so that the count the files are named by is final; a page's
  // layout costs about a third of its image, and the progress counts it so.
  constexpr int kImageSteps = 3;
  const auto told = [&](int done, int total) { return !progress || progress(done, total); };
  if (!report.CheckPages(
          [&](int done, int total) { return told(done, (1 + kImageSteps) * total + 1); })) {
    return PagesWritten::kCancelled;
  }
  const int pages = report.PageCount();
  const int total = (1 + kImageSteps) * pages + 1;
  JpegPageFiles files(path, mayReplace);
  if (const PagesWritten begun = files.Begin(pages, error); begun != PagesWritten::kAll) {
    return begun;
  }
  for (int page = 1; page <= pages; ++page) {
    if (!told(pages + kImageSteps * (page - 1), total)) return PagesWritten::kCancelled;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderPage(report, layout, page).save(&buffer, "JPG", kJpegQuality)) {
      *error = QStringLiteral("The page %1 cannot be made a JPEG image").arg(page);
      return PagesWritten::kFailed;
    }
    if (!files.Add(page, MarkedPage(bytes, path, page), error)) return PagesWritten::kFailed;
  }
  if (!told(total - 1, total)) return PagesWritten::kCancelled;
  return files.Finish(error);
}

}  // namespace plotwise
