#include "export/reportexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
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
#include <vector>

#include "main/wholefile.h"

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

// An XML Spreadsheet 2003 of one sheet, written table by table.
class SpreadsheetWriter {
 public:
  explicit SpreadsheetWriter(QByteArray* bytes) : xml_(bytes) {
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

  void Finish() { xml_.writeEndDocument(); }

 private:
  QXmlStreamWriter xml_;
  const QString ns_ = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
  bool first_ = true;
};

// The rows of a long report between two steps of its exports' progress, and at most in one
// document made of rows that are not read from their markup.
constexpr int kExportStepRows = 500;

bool IsBlank(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f'; }

// A row read from its markup, each cell's blanks as written, and each cell's class.
struct PlainRow {
  SheetRow cells;
  QStringList classes;
};

// A row's cells read from its markup, without making a document of it, when the markup is plain:
// one row of exactly `columns` cells, each with at most a class, holding text, bold text and line
// breaks, with a single blank between words and none at a line's start or end, and no entity but
// those values are escaped with. Such a row's cells are those Qt's HTML reader gives, but that a
// blank may become a no-break space (as it does in a cell whose style keeps its lines whole);
// anything else is left to the reader (nothing).
std::optional<PlainRow> ReadPlainRow(const QString& html, int columns) {
  PlainRow plain;
  SheetRow& row = plain.cells;
  bool opened = false, closed = false, inCell = false;
  QString text;
  const qsizetype size = html.size();
  for (qsizetype i = 0; i < size; ++i) {
    QChar c = html[i];
    if (c == u'<') {
      const qsizetype close = html.indexOf(u'>', i);
      if (close < 0) return std::nullopt;
      const QString tag = html.mid(i + 1, close - i - 1).toLower();
      i = close;
      if (tag == u"tr") {
        if (opened) return std::nullopt;
        opened = true;
      } else if (tag == u"/tr") {
        if (!opened || closed || inCell) return std::nullopt;
        closed = true;
      } else if (tag == u"td" || tag.startsWith(u"td ")) {
        if (!opened || closed || inCell) return std::nullopt;
        const QString attributes = tag.mid(2).trimmed();
        plain.classes << attributes;
        if (!attributes.isEmpty()) {
          // class="name", nothing else
          if (!attributes.startsWith(u"class=\"") || !attributes.endsWith(u'"') ||
              attributes.size() < 8) {
            return std::nullopt;
          }
          for (QChar n : QStringView(attributes).mid(7, attributes.size() - 8)) {
            if (!(n.isLetterOrNumber() && n.unicode() < 0x80) && n != u'-' && n != u'_') {
              return std::nullopt;
            }
          }
        }
        inCell = true;
        text.clear();
      } else if (tag == u"/td") {
        if (!inCell || text.endsWith(u' ')) return std::nullopt;
        row.push_back({static_cast<int>(row.size()), 1, text.trimmed()});
        inCell = false;
      } else if (tag == u"b" || tag == u"/b") {
        if (!inCell) return std::nullopt;
      } else if (tag == u"br") {
        if (!inCell || text.endsWith(u' ')) return std::nullopt;
        text += u'\n';
      } else {
        return std::nullopt;
      }
      continue;
    }
    if (!inCell) {
      if (!IsBlank(c)) return std::nullopt;
      continue;
    }
    if (c == u'&') {
      const qsizetype semi = html.indexOf(u';', i);
      if (semi < 0 || semi - i > 6) return std::nullopt;
      const QStringView entity = QStringView(html).mid(i + 1, semi - i - 1);
      i = semi;
      if (entity == u"amp") {
        c = u'&';
      } else if (entity == u"lt") {
        c = u'<';
      } else if (entity == u"gt") {
        c = u'>';
      } else if (entity == u"quot") {
        c = u'"';
      } else if (entity == u"#39") {
        c = u'\'';
      } else if (entity == u"nbsp") {
        c = QChar(QChar::Nbsp);
      } else {
        return std::nullopt;
      }
    } else if (c == u' ') {
      // One blank between words: HTML would fold any other.
      if (text.isEmpty() || text.endsWith(u' ') || text.endsWith(u'\n')) return std::nullopt;
    } else if (c.unicode() < 0x20 || (c.isSpace() && c != QChar::Nbsp) ||
               c.category() == QChar::Other_Format || c.isSurrogate()) {
      return std::nullopt;
    }
    text += c;
  }
  if (!closed || inCell || static_cast<int>(row.size()) != columns) return std::nullopt;
  return plain;
}

// What a blank in a cell of a column and class becomes, learnt from rows Qt has read.
class Blanks {
 public:
  // Learns from a plain row and the same row as Qt read it; false when they differ otherwise.
  bool Learn(const PlainRow& row, const SheetRow& read) {
    if (row.cells.size() != read.size()) return false;
    for (size_t i = 0; i < read.size(); ++i) {
      const SheetCell& mine = row.cells[i];
      if (mine.column != read[i].column || mine.span != read[i].span) return false;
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
};

}  // namespace

QByteArray ReportSpreadsheetBytes(const QTextDocument& document) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  QByteArray bytes;
  SpreadsheetWriter sheet(&bytes);
  for (QTextTable* table : tables) sheet.Table(SheetRows(table));
  sheet.Finish();
  return bytes;
}

std::optional<QByteArray> ReportSpreadsheetBytes(PagedReport& report,
                                                 const PagedReport::Progress& progress) {
  const PagedReport::RowsReading reading = report.ReadingByRows();
  const QStringList& rows = report.Parts().rows;
  const int count = static_cast<int>(rows.size());
  const int steps = (count + kExportStepRows - 1) / kExportStepRows + 1;
  auto whole = [&]() -> std::optional<QByteArray> {
    if (progress && !progress(0, 1)) return std::nullopt;
    QByteArray bytes = ReportSpreadsheetBytes(report.Whole());
    if (progress && !progress(1, 1)) return std::nullopt;
    return bytes;
  };
  if (!reading.usable || count <= kExportStepRows) return whole();
  if (progress && !progress(0, steps)) return std::nullopt;
  QByteArray bytes;
  SpreadsheetWriter sheet(&bytes);
  // The head's tables and the first rows, as Qt reads them. Their rows read from their markup,
  // where it is plain, must be the same but for what blanks become, or no row is read so.
  int columns = 0;
  bool plain = true;
  Blanks blanks;
  {
    const auto first = report.RowsDocument(0, kExportStepRows, false);
    QList<QTextTable*> tables;
    CollectTables(first->rootFrame(), tables);
    if (tables.isEmpty()) return whole();
    QTextTable* table = tables.last();
    columns = table->columns();
    const int header = table->rows() - kExportStepRows;
    for (QTextTable* each : tables) sheet.Table(SheetRows(each));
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
    if (progress && !progress(next / kExportStepRows, steps)) return std::nullopt;
    const int stepEnd = std::min(count, next + kExportStepRows);
    while (next < stepEnd) {
      std::optional<SheetRow> row = plainRow(next);
      if (row) {
        sheet.Table({std::move(*row)}, true);
        ++next;
        continue;
      }
      int end = next + 1;
      while (end < stepEnd && !plainRow(end)) ++end;
      const auto document = report.RowsDocument(next, end, false);
      QList<QTextTable*> tables;
      CollectTables(document->rootFrame(), tables);
      if (tables.size() != 1) return whole();
      sheet.Table(SheetRows(tables[0], reading.repeatedRows), true);
      next = end;
    }
  }
  // The tail: the rest of the rows' table, then the tail's own tables.
  {
    const auto last = report.RowsDocument(count, count, true);
    QList<QTextTable*> tables;
    CollectTables(last->rootFrame(), tables);
    if (tables.isEmpty()) return whole();
    for (qsizetype i = 0; i < tables.size(); ++i) {
      sheet.Table(SheetRows(tables[i], i == 0 ? reading.repeatedRows : 0), i == 0);
    }
  }
  sheet.Finish();
  if (progress && !progress(steps, steps)) return std::nullopt;
  return bytes;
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

QString WithCharset(const QString& head) {
  // The export is written in UTF-8 whatever the template says: a charset its head declares (a
  // template carried over from a Windows code page says "windows-1251") would have a browser read
  // the bytes wrongly, so each declaration's value becomes "utf-8".
  static const QRegularExpression metaTag(QStringLiteral("<meta\\s[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression charsetValue(
      QStringLiteral("(charset\\s*=\\s*[\"']?)([^\"'\\s;>/]*)"),
      QRegularExpression::CaseInsensitiveOption);
  QString declared = head;
  bool declares = false;
  for (qsizetype from = 0;;) {
    const QRegularExpressionMatch tag = metaTag.match(declared, from);
    if (!tag.hasMatch()) break;
    QString text = tag.captured(0);
    from = tag.capturedEnd(0);
    const QRegularExpressionMatch value = charsetValue.match(text);
    if (!value.hasMatch()) continue;
    declares = true;
    if (value.captured(2).compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0) continue;
    text.replace(value.capturedStart(2), value.capturedLength(2), QStringLiteral("utf-8"));
    declared.replace(tag.capturedStart(0), tag.capturedLength(0), text);
    from = tag.capturedStart(0) + text.size();
  }
  if (declares) return declared;
  const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
  // After the head's opening; else a head of its own after the document's opening.
  static const QRegularExpression headOpening(QStringLiteral("<head(\\s[^>]*)?>"),
                                              QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression htmlOpening(QStringLiteral("<html(\\s[^>]*)?>"),
                                              QRegularExpression::CaseInsensitiveOption);
  QString marked = head;
  if (const QRegularExpressionMatch at = headOpening.match(head); at.hasMatch()) {
    marked.insert(at.capturedEnd(0), meta);
  } else if (const QRegularExpressionMatch html = htmlOpening.match(head); html.hasMatch()) {
    marked.insert(html.capturedEnd(0), QStringLiteral("<head>") + meta + QStringLiteral("</head>"));
  } else {
    marked.prepend(meta);
  }
  return marked;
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

std::filesystem::path NativePath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// "<what> <file>: <reason>", as the whole-file writer says what failed.
QString FileFault(const QString& what, const QString& path, const QString& reason = {}) {
  QString text = what + u' ' + QDir::toNativeSeparators(path);
  if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
  return text;
}

// Whether the file is a JPEG image, as its first bytes tell (the start-of-image marker and the
// next marker's lead byte).
bool IsJpegImage(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

// The pages of a JPEG export, written all or none. Each page is written whole to a hidden folder
// beside the pages' files, under its file's name; only when every page is there do they take
// their files' places: each old page is moved into the folder (its permissions and owner given
// to the new page first) and the new one renamed in its place, and the pages an earlier export
// under the same name left after the new last page (LaterPages) go into the folder too. Should a
// rename fail, whatever was moved is moved back. The folder goes with what it holds: the new pages
// when the export stops short, else the old pages.
class JpegPageFiles {
 public:
  explicit JpegPageFiles(const QString& path)
      : path_(path),
        folder_(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() +
                QStringLiteral("-XXXXXX")) {}
  ~JpegPageFiles() { Undo(); }
  JpegPageFiles(const JpegPageFiles&) = delete;
  JpegPageFiles& operator=(const JpegPageFiles&) = delete;

  // For an export of `pages` pages; false, saying why, when a page's file cannot be written.
  bool Begin(int pages, QString* error) {
    pages_ = pages;
    if (!folder_.isValid()) {
      *error = FileFault(QStringLiteral("Cannot create a file in"), QFileInfo(path_).absolutePath(),
                         folder_.errorString());
      return false;
    }
    return Check(error);
  }

  bool Add(int page, const QByteArray& bytes, QString* error) {
    return WriteFileWhole(Staged(page), bytes, error);
  }

  // Puts every page in its file's place.
  bool Finish(QString* error) {
    if (!Check(error)) return false;
    for (int page = 1; page <= pages_; ++page) {
      const QString target = Target(page);
      if (QFileInfo::exists(target) && !KeepAttributes(target, Staged(page), error)) return false;
    }
    const QString old = folder_.filePath(QStringLiteral("old"));
    if (!QDir().mkpath(old)) {
      *error = FileFault(QStringLiteral("Cannot create a file in"), folder_.path());
      return false;
    }
    for (int page = 1; page <= pages_; ++page) {
      const QString target = Target(page);
      if (QFileInfo::exists(target) &&
          !Move(target, QStringLiteral("%1/page-%2").arg(old).arg(page), target, error)) {
        return false;
      }
      if (!Move(Staged(page), target, target, error)) return false;
    }
    for (const QString& later : LaterPages()) {
      if (!Move(later, old + QStringLiteral("/later-") + QFileInfo(later).fileName(), later,
                error)) {
        return false;
      }
    }
    moved_.clear();
    return true;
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

  // The pages an earlier export under this name left after the new last page: the files N+1,
  // N+2, ... that are JPEG images, up to the first number without one. A file of such a name that
  // holds anything else (a user's own, or a folder) is no page of ours: it stays, and so does what
  // follows it.
  QStringList LaterPages() const {
    QStringList later;
    for (int page = pages_ + 1; page < std::numeric_limits<int>::max(); ++page) {
      const QString path = JpegPagePath(path_, page);
      if (!IsJpegImage(path)) break;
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
  int pages_ = 0;
  QTemporaryDir folder_;
  std::vector<std::pair<QString, QString>> moved_;  // (from, to), in order
};

}  // namespace

// The report's pages as JPEG images at kJpegDpi: page 1 at path, page N at JpegPagePath(path, N),
// all or none, the pages an earlier export under that name left after the last page removed.
PagesWritten WriteJpegPages(PagedReport& report, const QPageLayout& layout, const QString& path,
                            const PagedReport::Progress& progress, QString* error) {
  const int pages = report.PageCount();
  JpegPageFiles files(path);
  if (!files.Begin(pages, error)) return PagesWritten::kFailed;
  for (int page = 1; page <= pages; ++page) {
    if (progress && !progress(page - 1, pages + 1)) return PagesWritten::kCancelled;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderPage(report, layout, page).save(&buffer, "JPG", kJpegQuality)) {
      *error = QStringLiteral("The page %1 cannot be made a JPEG image").arg(page);
      return PagesWritten::kFailed;
    }
    if (!files.Add(page, bytes, error)) return PagesWritten::kFailed;
  }
  if (progress && !progress(pages, pages + 1)) return PagesWritten::kCancelled;
  return files.Finish(error) ? PagesWritten::kAll : PagesWritten::kFailed;
}

}  // namespace plotwise
