#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace plotwise {
namespace {

// The first rows laid out, with each column's widest row, to settle the columns' widths.
constexpr int kSampleRows = 40;
// The rows tried on a page when no row tells how many fit.
constexpr int kGuessedRows = 64;
// The widest rows of each column kept, to stand in for one another in the sample.
constexpr size_t kWidestRows = 4;
// How much wider than its column's usual text, as a share of the page's width, a row's text is
// to be left out of the sample that settles the columns' widths.
constexpr double kOutlierShare = 0.125;
// The markups of rows whose fonts are read, and how many are read from one document.
constexpr size_t kReadMarkups = 600;
constexpr size_t kMarkupsAtOnce = 100;
// Kinds of rows (as many lines, in the same faces) whose height is measured.
constexpr size_t kMaxKinds = 12;
// What a page of rows of known height leaves below its last row, against the sums' rounding.
constexpr double kHeightMargin = 0.05;
// Page documents kept for drawing again (the pages on the screen and a few around them).
constexpr size_t kCachedDocuments = 6;

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
    CollectTables(child, tables);
  }
}

// The head of the pages after the first: the head's markup up to its body, then from the opening
// of the table the rows belong to (the last table the head opens and leaves open), so that each
// page shows that table's header rows above its rows. Empty when the head has no body.
QString ContinuationHead(const QString& head) {
  const qsizetype body = head.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
  if (body < 0) return {};
  const qsizetype bodyEnd = head.indexOf(u'>', body);
  if (bodyEnd < 0) return {};
  QString continuation = head.left(bodyEnd + 1);
  qsizetype table = head.lastIndexOf(QStringLiteral("<table"), -1, Qt::CaseInsensitive);
  if (table > bodyEnd && head.indexOf(QStringLiteral("</table"), table, Qt::CaseInsensitive) < 0) {
    continuation += head.mid(table);
  }
  return continuation;
}

// Draws the document's page as QTextDocument::print does.
void DrawDocumentPage(QPainter* painter, QTextDocument& document, int page) {
  const QSizeF size = document.pageSize();
  const QRectF view(0, (page - 1) * size.height(), size.width(), size.height());
  painter->save();
  painter->translate(0, -view.top());
  painter->setClipRect(view);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = view;
  context.palette.setColor(QPalette::Text, Qt::black);
  document.documentLayout()->draw(painter, context);
  painter->restore();
}

std::unique_ptr<QTextDocument> LaidOut(const QString& html, const QPageLayout& layout,
                                       int tableIndex = -1,
                                       const std::vector<double>& widths = {}) {
  auto document = MakeReportDocument(html, layout);
  if (!widths.empty()) {
    QList<QTextTable*> tables;
    CollectTables(document->rootFrame(), tables);
    if (tableIndex >= 0 && tableIndex < tables.size() &&
        tables[tableIndex]->columns() == static_cast<int>(widths.size())) {
      QTextTableFormat format = tables[tableIndex]->format();
      QList<QTextLength> constraints;
      for (double width : widths) constraints << QTextLength(QTextLength::FixedLength, width);
      format.setColumnWidthConstraints(constraints);
      tables[tableIndex]->setFormat(format);
    }
  }
  document->pageCount();  // lays it out
  return document;
}

// The table `index` (in document order, nested ones after their parent) of a document.
QTextTable* TableOf(QTextDocument& document, int index) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  return index >= 0 && index < tables.size() ? tables[index] : nullptr;
}

QRectF CellRect(QTextDocument& document, QTextTable* table, int row, int column) {
  const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
  return document.documentLayout()->blockBoundingRect(block);
}

// The fonts of a row's texts, told by a row of the same markup (the same tags with the same
// attributes, so the same styles): the font of the text after each tag within a cell, by the
// tag's place in the row (0 for the first tag), and for each a number that is the same for
// equal fonts.
struct MarkupFonts {
  std::vector<std::optional<QFont>> after;
  std::vector<int> face;
  bool known() const { return !after.empty(); }
};

// A row's cells read from its markup: the width of each cell's widest line, and the lines the
// row takes: each cell's lines, a line too long for its cell's room (when judged) wrapping onto
// between minLines and maxLines lines unless its cell never wraps. The texts are measured in the
// fonts of the row's markup. Unreadable (and so laid out to be judged) when the markup holds
// anything but cells (with any attributes), inline tags whose fonts are known and line breaks,
// a line whose wrapping at blanks cannot be told, or a character the font lacks.
//
// Read loosely (no fonts of the markup known, for the columns' widths alone), the row's tags are
// left out and its texts measured in their columns' fonts, bold within bold tags: the widths are
// then near what a layout gives, and the row is never readable.
struct RowText {
  bool readable = false;
  int minLines = 0, maxLines = 0;
  std::vector<double> widths;
  // The faces of each line's texts, each line closed by 0xFFFF and each cell by 0xFFFE: lines in
  // other faces may be of another height.
  QList<quint16> faces;
};

// A column of the rows' table as the page lays it out: its cells' font, the room for their text
// and whether their lines never wrap.
struct Column {
  QFont font;
  double room = 0;
  bool nowrap = true;
};

// The font of a cell's text outside bold tags: of its first text that is not bold, else (a cell
// bold throughout) of its first text.
QFont CellFont(const QTextTableCell& cell) {
  const QFont first = cell.firstCursorPosition().charFormat().font();
  for (auto block = cell.begin(); !block.atEnd(); ++block) {
    for (auto fragment = block.currentBlock().begin(); !fragment.atEnd(); ++fragment) {
      const QFont font = fragment.fragment().charFormat().font();
      if (!font.bold()) return font;
    }
  }
  return first;
}

// The lines of a word broken between characters to fit `room`.
int BrokenLines(const std::vector<double>& advances, double room) {
  int lines = 1;
  double used = 0;
  for (double advance : advances) {
    if (used > 0 && used + advance > room) {
      ++lines;
      used = 0;
    }
    used += advance;
  }
  return lines;
}

// The lines of a text (its characters and their advances) wrapped at its blanks to fit `room`,
// each line filled with as many words as fit; 0 when a word is wider than the room (it would
// break between its characters).
int WrappedLines(const std::vector<double>& advances, const QString& chars, double room) {
  int lines = 1;
  double used = 0;    // the line up to the end of its last word
  double word = 0;    // the word being read
  double blanks = 0;  // the blanks before it
  auto place = [&]() {
    if (word > room) return false;
    if (used > 0 && used + blanks + word > room) {
      ++lines;
      used = word;
    } else {
      used += (used > 0 ? blanks : 0) + word;
    }
    word = blanks = 0;
    return true;
  };
  for (size_t k = 0; k < advances.size(); ++k) {
    if (chars[static_cast<qsizetype>(k)] == u' ') {
      if (word > 0 && !place()) return 0;
      blanks += advances[k];
    } else {
      word += advances[k];
    }
  }
  if (word > 0 && !place()) return 0;
  return lines;
}

// Tags within a cell that change only the font of their text (and its colour or lines), which
// a row of the same markup tells.
bool InlineTag(QStringView name) {
  if (name.startsWith(u'/')) name = name.mid(1);
  static const char16_t* const kNames[] = {
      u"b",   u"strong", u"i",  u"em",  u"span", u"font", u"u",    u"s", u"strike", u"small",
      u"big", u"code",   u"tt", u"kbd", u"samp", u"var",  u"cite", u"a", u"abbr",   u"dfn"};
  for (const char16_t* known : kNames) {
    if (name == QStringView(known)) return true;
  }
  return false;
}

// The character an entity stands for, or a null character.
QChar EntityChar(QStringView entity) {
  if (entity == u"amp") return u'&';
  if (entity == u"lt") return u'<';
  if (entity == u"gt") return u'>';
  if (entity == u"quot") return u'"';
  if (entity == u"apos" || entity == u"#39") return u'\'';
  if (entity == u"nbsp") return QChar(0xA0);
  return {};
}

RowText ReadRow(const QString& html, const std::vector<Column>& columns, const MarkupFonts& fonts,
                bool judge) {
  const bool loose = !fonts.known();
  RowText text;
  const qsizetype size = html.size();
  bool inCell = false, bold = false, space = false;
  int minLines = 0, maxLines = 0;
  size_t tags = 0;  // the tags read
  double line = 0, widest = 0;
  std::vector<double> advances;  // of the line's characters, when judging
  QString chars;                 // the line's characters, when judging
  std::vector<int> faces;        // of the line's texts
  bool breakable = false;        // the line may break between its words
  bool breaks = false;           // or after other characters than blanks
  QString run;                   // text in one font not yet measured
  auto column = [&]() -> const Column* {
    const size_t index = text.widths.size();
    return index < columns.size() ? &columns[index] : nullptr;
  };
  // The font of the text after the last tag, or null when it is not known.
  auto font = [&]() -> std::optional<QFont> {
    if (loose) {
      QFont used = column()->font;
      if (bold) used.setBold(true);
      return used;
    }
    return tags < fonts.after.size() ? fonts.after[tags] : std::nullopt;
  };
  bool lost = false;  // a text in a font not known
  auto flush = [&]() {
    if (run.isEmpty()) return;
    const std::optional<QFont> used = font();
    if (!used) {
      lost = true;
      run.clear();
      return;
    }
    const QFontMetricsF metrics(*used);
    line += metrics.horizontalAdvance(run);
    if (!loose) faces.push_back(fonts.face[tags]);
    if (judge) {
      for (QChar ch : std::as_const(run)) advances.push_back(metrics.horizontalAdvance(ch));
      chars += run;
    }
    run.clear();
  };
  // False when the line's wrapping cannot be told from its text.
  auto endLine = [&]() {
    if (run.endsWith(u' ')) run.chop(1);
    flush();
    widest = std::max(widest, line);
    bool known = true;
    const Column& at = *column();
    if (!judge || line <= at.room + 0.01 || at.nowrap) {
      // A line that never wraps is one line however wide (the column's widths are fixed, so a
      // wider text changes no other cell's lines).
      ++minLines;
      ++maxLines;
    } else {
      // Counted for a little less room as well, in case the layout's sums differ.
      double sum = 0;
      for (double advance : advances) sum += advance;
      const double margin = std::fabs(sum - line) < 0.01 ? 0.05 : 1.0;  // 1 when kerned
      if (breaks) {
        known = false;
      } else if (breakable) {
        // Words wrapped at their blanks, as long as every word fits the room.
        const int most = WrappedLines(advances, chars, at.room + 0.01);
        const int least = WrappedLines(advances, chars, at.room - margin);
        known = most > 0 && least > 0;
        minLines += most;
        maxLines += least;
      } else {
        // A word longer than its room breaks between characters, each line filled as far as
        // it goes.
        minLines += BrokenLines(advances, at.room + 0.01);
        maxLines += BrokenLines(advances, at.room - margin);
      }
    }
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    for (int face : faces) text.faces << static_cast<quint16>(face);
    text.faces << 0xFFFF;
    line = 0;
    advances.clear();
    chars.clear();
    faces.clear();
    space = breakable = breaks = false;
    return known;
  };
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = html[i];
    if (c == u'<') {
      const qsizetype close = html.indexOf(u'>', i);
      if (close < 0) return {};
      QString tag = html.mid(i + 1, close - i - 1).trimmed().toLower();
      const qsizetype blank = tag.indexOf(u' ');
      const QString name = blank < 0 ? tag : tag.left(blank);
      i = close;
      if (name == u"td") {
        if (inCell || !column()) return {};
        inCell = true;
        bold = space = breakable = breaks = false;
        minLines = maxLines = 0;
        line = widest = 0;
        advances.clear();
        chars.clear();
        faces.clear();
      } else if (name == u"/td") {
        if (!inCell || !endLine()) return {};
        text.widths.push_back(widest);
        text.faces << 0xFFFE;
        text.minLines = std::max(text.minLines, minLines);
        text.maxLines = std::max(text.maxLines, maxLines);
        inCell = false;
      } else if (name == u"br" || name == u"br/") {
        if (!inCell || !endLine()) return {};
      } else if (inCell && (InlineTag(name) || loose)) {
        // Text in another font from here on: the markup's, or bold in the cell's font when read
        // loosely.
        flush();
        if (name == u"b" || name == u"strong") bold = true;
        if (name == u"/b" || name == u"/strong") bold = false;
      } else if (name != u"tr" && name != u"/tr" && !loose) {
        return {};
      }
      ++tags;
      continue;
    }
    QChar ch = c;
    if (c == u'&') {
      const qsizetype semi = html.indexOf(u';', i);
      if (semi < 0) return {};
      ch = EntityChar(QStringView(html).mid(i + 1, semi - i - 1));
      i = semi;
      if (ch.isNull()) {
        if (!loose) return {};
        ch = u'W';  // one character, as wide as most
      }
    }
    if (!inCell) {
      if (!ch.isSpace() && !loose) return {};
      continue;
    }
    if (ch == u' ' || ch == u'\n' || ch == u'\t' || ch == u'\r') {
      // Blanks collapse into one, none at the start of a line.
      if (!space && !(line == 0 && run.isEmpty())) run += u' ';
      space = true;
      continue;
    }
    const std::optional<QFont> used = font();
    if (!used) return {};
    if (space && (line > 0 || !run.isEmpty())) breakable = true;
    space = false;
    if (ch.unicode() > 0x7F) {
      // Other characters than these may break a line or come from another font.
      if (!loose && ch.unicode() != 0xA0 && !(ch.isLetterOrNumber() && ch.unicode() < 0x0530)) {
        return {};
      }
      if (!loose && !QFontMetricsF(*used).inFont(ch)) return {};
    } else if (ch == u'-' || ch == u'/' || ch == u'?' || ch == u'!' || ch == u'%') {
      breakable = breaks = true;
    }
    run += ch;
  }
  if (inCell || lost) return {};
  text.readable = !loose;
  return text;
}

// The columns whose cells never wrap where the row's text is wider than the room they have.
std::vector<int> Overflowing(const RowText& text, const std::vector<Column>& columns) {
  std::vector<int> overflowing;
  for (size_t column = 0; column < text.widths.size() && column < columns.size(); ++column) {
    const Column& at = columns[column];
    if (at.nowrap && at.room > 0 && text.widths[column] > at.room + 0.5) {
      overflowing.push_back(static_cast<int>(column));
    }
  }
  return overflowing;
}

// The row's markup with the cells of the columns given wrapping their lines (white-space:
// normal, over what their styles say).
QString Wrapping(const QString& html, const std::vector<int>& columns) {
  QString wrapped;
  int column = -1;
  qsizetype i = 0;
  for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', i)) {
    const qsizetype close = html.indexOf(u'>', open);
    if (close < 0) break;
    const QStringView tag = QStringView(html).mid(open, close - open + 1);
    const QStringView name = tag.mid(1).trimmed();
    const bool cell = name.startsWith(u"td", Qt::CaseInsensitive) &&
                      (name.size() == 3 || name[2].isSpace() || name[2] == u'/');
    if (cell) ++column;
    if (!cell || std::find(columns.begin(), columns.end(), column) == columns.end()) {
      wrapped += QStringView(html).mid(i, close + 1 - i);
      i = close + 1;
      continue;
    }
    wrapped += QStringView(html).mid(i, open - i);
    static const QRegularExpression kStyle(QStringLiteral("\\bstyle\\s*=\\s*([\"'])"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch style = kStyle.match(tag);
    if (style.hasMatch()) {
      // Added at the end of the cell's own style, where it counts last.
      const qsizetype end = tag.indexOf(style.captured(1), style.capturedEnd(0));
      if (end > 0) {
        wrapped += tag.left(end);
        wrapped += QStringLiteral("; white-space: normal");
        wrapped += tag.mid(end);
        i = close + 1;
        continue;
      }
    }
    wrapped += tag.left(tag.size() - 1);
    wrapped += QStringLiteral(" style=\"white-space: normal\">");
    i = close + 1;
  }
  wrapped += QStringView(html).mid(i);
  return wrapped;
}

// The row's markup with a mark of its own in place of each text within a cell: "@N@" after the
// Nth tag (counted from 1), so that its document tells each text's font.
QString MarkedRow(const QString& html) {
  QString marked;
  bool inCell = false;
  size_t tags = 0;
  for (qsizetype i = 0; i < html.size();) {
    const qsizetype open = html.indexOf(u'<', i);
    if (open < 0) break;
    if (!inCell) marked += QStringView(html).mid(i, open - i);
    const qsizetype close = html.indexOf(u'>', open);
    if (close < 0) return {};
    const QStringView tag = QStringView(html).mid(open, close - open + 1);
    marked += tag;
    ++tags;
    const QStringView name = tag.mid(1).trimmed();
    if (name.startsWith(u"td", Qt::CaseInsensitive) && (name.size() == 3 || name[2].isSpace())) {
      inCell = true;
    } else if (name.startsWith(u"/td", Qt::CaseInsensitive)) {
      inCell = false;
    }
    if (inCell) marked += QStringLiteral("@%1@").arg(tags);
    i = close + 1;
  }
  return marked;
}

// The fonts of the marked row `row` of the table (MarkedRow): empty when a cell's text holds
// no mark.
MarkupFonts ReadMarkedFonts(QTextTable* table, int row) {
  static const QRegularExpression kMark(QStringLiteral("@(\\d+)@"));
  MarkupFonts fonts;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (cell.row() != row || cell.column() != column) return {};
    for (auto block = cell.begin(); !block.atEnd(); ++block) {
      for (auto it = block.currentBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        for (auto mark = kMark.globalMatch(fragment.text()); mark.hasNext();) {
          const size_t tag = mark.next().captured(1).toULong();
          if (tag >= fonts.after.size()) fonts.after.resize(tag + 1);
          fonts.after[tag] = fragment.charFormat().font();
        }
      }
    }
  }
  if (fonts.after.empty()) return {};
  std::vector<QString> keys;
  for (const auto& font : fonts.after) {
    const QString key = font ? font->key() : QString();
    const auto at = std::find(keys.begin(), keys.end(), key);
    fonts.face.push_back(static_cast<int>(at - keys.begin()));
    if (at == keys.end()) keys.push_back(key);
  }
  return fonts;
}

// The widths of the table's columns as laid out, as fixed column widths give them again: the room
// each cell of a row gives its text and the cell's padding on both sides (the layout adds the
// borders between the cells; the distance between the cells' left edges would count them twice).
std::vector<double> ColumnWidths(QTextDocument& document, QTextTable* table) {
  std::vector<double> widths;
  if (!table) return widths;
  const int row = table->format().headerRowCount();
  if (row >= table->rows()) return widths;
  const double padding = 2 * std::max(0.0, table->format().cellPadding());
  for (int column = 0; column < table->columns(); ++column) {
    widths.push_back(CellRect(document, table, row, column).width() + padding);
  }
  return widths;
}

// Whether the style sheets of the markup select elements by their ids ("#name").
bool SelectsIds(const QString& html) {
  for (qsizetype at = html.indexOf(QStringLiteral("<style"), 0, Qt::CaseInsensitive); at >= 0;
       at = html.indexOf(QStringLiteral("<style"), at + 1, Qt::CaseInsensitive)) {
    const qsizetype open = html.indexOf(u'>', at);
    const qsizetype close = html.indexOf(QStringLiteral("</style"), at, Qt::CaseInsensitive);
    if (open < 0) return false;
    int depth = 0;  // of braces: a "#" outside them is in a selector
    bool comment = false;
    for (qsizetype i = open + 1; i < (close < 0 ? html.size() : close); ++i) {
      const QChar c = html[i];
      if (comment) {
        if (c == u'*' && i + 1 < html.size() && html[i + 1] == u'/') comment = false;
      } else if (c == u'/' && i + 1 < html.size() && html[i + 1] == u'*') {
        comment = true;
      } else if (c == u'{') {
        ++depth;
      } else if (c == u'}') {
        depth = std::max(0, depth - 1);
      } else if (c == u'#' && depth == 0) {
        return true;
      }
    }
  }
  return false;
}

// A tag without the attributes that never change how its element is laid out: a title, and an
// id when no style selects by ids. The tag's other attributes are kept as written.
QString LaidOutTag(QStringView tag, bool ids) {
  QString kept;
  qsizetype i = 0;
  // The name, then each attribute with the blanks before it.
  while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>') ++i;
  kept += tag.left(i);
  while (i < tag.size()) {
    const qsizetype start = i;
    while (i < tag.size() && tag[i].isSpace()) ++i;
    const qsizetype nameStart = i;
    while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'>') ++i;
    const QStringView name = tag.mid(nameStart, i - nameStart);
    qsizetype j = i;
    while (j < tag.size() && tag[j].isSpace()) ++j;
    if (j < tag.size() && tag[j] == u'=') {
      ++j;
      while (j < tag.size() && tag[j].isSpace()) ++j;
      if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
        const qsizetype end = tag.indexOf(tag[j], j + 1);
        j = end < 0 ? tag.size() : end + 1;
      } else {
        while (j < tag.size() && !tag[j].isSpace() && tag[j] != u'>') ++j;
      }
      i = j;
    }
    if (i == start) {
      kept += tag.mid(i);  // the closing ">"
      break;
    }
    const bool neutral = name.compare(u"title", Qt::CaseInsensitive) == 0 ||
                         (!ids && name.compare(u"id", Qt::CaseInsensitive) == 0);
    if (!neutral) kept += tag.mid(start, i - start);
  }
  return kept;
}

// A row's markup without its text: its tags with the attributes that change their layout, in
// order. Rows with the same markup are laid out in the same styles; a row whose markup differs
// from the model row's (a class or a style filled from a value) is laid out to be judged.
QString RowMarkup(const QString& html, bool ids) {
  QString markup;
  for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i)) {
    const qsizetype close = html.indexOf(u'>', i);
    if (close < 0) {
      markup += html.mid(i);
      break;
    }
    markup += LaidOutTag(QStringView(html).mid(i, close - i + 1), ids);
    i = close + 1;
  }
  return markup;
}

// Whether a column of the table `tableIndex` is wider than its room, widened by a text that does
// not fit it.
bool Widened(QTextDocument& document, int tableIndex, const std::vector<Column>& columns) {
  QTextTable* table = TableOf(document, tableIndex);
  const int row = table ? table->format().headerRowCount() : 0;
  if (!table || row >= table->rows() || table->columns() != static_cast<int>(columns.size())) {
    return true;
  }
  for (int column = 0; column < table->columns(); ++column) {
    if (CellRect(document, table, row, column).width() >
        columns[static_cast<size_t>(column)].room + 0.5) {
      return true;
    }
  }
  return false;
}

// What a table's cells have below their text.
double CellFoot(QTextTable* table) {
  const QTextTableFormat format = table->format();
  return std::max(0.0, format.cellPadding()) + format.border();
}

// The bottom of a table row's text: its cells' lowest last line.
double RowBottom(QTextDocument& document, QTextTable* table, int row) {
  double bottom = 0;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (cell.row() != row || cell.column() != column) continue;  // spanned
    const QTextBlock last = cell.lastCursorPosition().block();
    bottom = std::max(bottom, document.documentLayout()->blockBoundingRect(last).bottom());
  }
  return bottom;
}

// The rows of the table that lie whole on the document's first page, the foot of their cells
// included (the layout breaks a row between its lines where a page ends).
int KeptRows(QTextDocument& document, int tableIndex) {
  QTextTable* table = TableOf(document, tableIndex);
  if (!table) return 0;
  const double foot = CellFoot(table);
  const double height = document.pageSize().height();
  int kept = 0;
  for (int row = table->format().headerRowCount(); row < table->rows(); ++row) {
    if (RowBottom(document, table, row) + foot > height) break;
    ++kept;
  }
  return kept;
}

// A kind of regular rows: as many lines, in the same faces, so as tall; its height is measured
// once.
struct Kind {
  int lines;
  QList<quint16> faces;
  int row;              // a row of the kind
  double height = 0.0;  // from the bottom of the row above to its own; 0 when unknown
};

}  // namespace

PagedReport::PagedReport(std::unique_ptr<QTextDocument> document) : whole_(std::move(document)) {}

PagedReport::PagedReport(ReportParts parts, const QPageLayout& layout, int pagedFrom)
    : parts_(std::move(parts)), filled_(true), layout_(layout), pagedFrom_(pagedFrom) {}

PagedReport::~PagedReport() = default;
PagedReport::PagedReport(PagedReport&&) noexcept = default;
PagedReport& PagedReport::operator=(PagedReport&&) noexcept = default;

bool PagedReport::Repaginate(const QPageLayout& layout, const Progress& progress) {
  if (parts_.head.isEmpty() && parts_.rows.isEmpty() && parts_.tail.isEmpty()) {
    // A report made from a document: its pagination is the document's page size, given back at
    // once.
    const QPageLayout had = layout_;
    if (Paginate(layout, progress)) return true;
    Paginate(had);
    return false;
  }
  // The new pages are planned by a report of the same parts on the side; this one keeps its
  // pages (and the page documents made) until that is done.
  PagedReport fresh(parts_, layout, pagedFrom_);
  if (!fresh.Paginate(layout, progress)) return false;
  *this = std::move(fresh);
  return true;
}

// The state of one pagination, handed from step to step.
struct PagedReport::Pagination {
  Pagination(int rowCount, const Progress& told) : rows(rowCount), progress(told) {}

  const int rows;
  const Progress& progress;
  const int total = rows + rows / 8 + 8;  // the rows read, then the pages laid out
  int done = 0;
  // Tells the progress of the step, short of the end; false to cancel.
  bool Report(int step) const { return !progress || progress(std::min(step, total - 1), total); }

  // Each row's markup without its text, by its number among the markups; the first row of each
  // markup; the markup most rows have; and the first row of each other markup.
  std::vector<int> markupOf;
  std::vector<int> firstOf;
  int modelMarkup = 0;
  std::vector<int> otherKinds;
  bool ModelKind(int row) const { return markupOf[static_cast<size_t>(row)] == modelMarkup; }
  // The fonts of each markup's texts, where they are known.
  std::vector<MarkupFonts> fonts;
  const MarkupFonts& FontsOf(int row) const {
    static const MarkupFonts kUnknown;
    const size_t markup = static_cast<size_t>(markupOf[static_cast<size_t>(row)]);
    return markup < fonts.size() ? fonts[markup] : kUnknown;
  }

  // The rows' table's columns; empty when the rows are no table's rows the head opens.
  std::vector<Column> columns;
  // The row the others are measured by, or -1 (every page is then laid out).
  int model = -1;
  // The kinds of regular rows and each row's kind (-1: irregular).
  std::vector<Kind> kinds;
  std::vector<int> kindOf;
  // Where the rows start: the bottom of the row above the first row, on the first page and on
  // later pages; negative when unknown. And what a row's cells have below their text.
  double firstBase = -1, laterBase = -1, foot = 0;
};

bool PagedReport::Paginate(const QPageLayout& layout, const Progress& progress) {
  layout_ = layout;
  documents_.clear();
  plan_.clear();
  cache_.clear();
  widths_.clear();
  wrapped_.clear();
  laidOutPages_ = 0;
  const int rows = static_cast<int>(parts_.rows.size());
  continuation_ = ContinuationHead(parts_.head);
  if (rows <= pagedFrom_ || continuation_.isEmpty()) {
    if (progress && !progress(0, 1)) return false;
    PaginateReport(Whole(), layout_);
    return !progress || progress(1, 1);
  }
  whole_.reset();
  // The rows' table is the last one the head opens: count the tables of the head as read.
  {
    QTextDocument head;
    head.setHtml(parts_.head);
    QList<QTextTable*> tables;
    CollectTables(head.rootFrame(), tables);
    headTable_ = static_cast<int>(tables.size()) - 1;
  }
  headAlone_ =
      parts_.head.left(parts_.head.lastIndexOf(QStringLiteral("<table"), -1, Qt::CaseInsensitive));
  Pagination pagination(rows, progress);
  if (!pagination.Report(0) || !ReadMarkups(pagination)) return false;
  ReadColumns(pagination);
  if (pagination.columns.empty()) {
    // The rows are no table's rows the head opens: only the whole layout knows their pages.
    PaginateReport(Whole(), layout_);
    return !progress || progress(pagination.total, pagination.total);
  }
  ReadFonts(pagination);
  if (!ChooseWidths(pagination) || !SortRows(pagination)) return false;
  MeasureKinds(pagination);
  if (!PlanPages(pagination)) return false;
  return !progress || progress(pagination.total, pagination.total);
}

bool PagedReport::ReadMarkups(Pagination& p) const {
  // The rows are measured by a row of the markup most rows have.
  p.markupOf.resize(static_cast<size_t>(p.rows));
  std::map<QString, int> numbers;  // each markup's number
  std::vector<int> count;          // each markup's rows
  const bool ids = SelectsIds(parts_.head);
  for (int i = 0; i < p.rows; ++i) {
    const auto [at, added] =
        numbers.try_emplace(RowMarkup(parts_.rows.at(i), ids), static_cast<int>(p.firstOf.size()));
    if (added) {
      p.firstOf.push_back(i);
      count.push_back(0);
    }
    ++count[static_cast<size_t>(at->second)];
    p.markupOf[static_cast<size_t>(i)] = at->second;
    if (i % 2000 == 1999 && !p.Report(i / 4)) return false;
  }
  // The markup most rows have, the first of them when they tie.
  p.modelMarkup = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  for (size_t markup = 0; markup < p.firstOf.size(); ++markup) {
    if (static_cast<int>(markup) != p.modelMarkup) p.otherKinds.push_back(p.firstOf[markup]);
  }
  if (p.otherKinds.size() > static_cast<size_t>(kSampleRows)) p.otherKinds.resize(kSampleRows);
  return true;
}

void PagedReport::ReadColumns(Pagination& p) const {
  // The columns' fonts and wrapping, from a page of a row of the model's markup.
  int probeRow = 0;
  while (probeRow < p.rows && !p.ModelKind(probeRow)) ++probeRow;
  const QString& probeHtml = parts_.rows.at(probeRow);
  const auto probe = LaidOut(continuation_ + probeHtml, layout_);
  QTextTable* table = TableOf(*probe, 0);
  if (table && table->rows() > table->format().headerRowCount()) {
    const int row = table->format().headerRowCount();
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      const QTextCursor first = cell.firstCursorPosition();
      p.columns.push_back({CellFont(cell), 0, first.blockFormat().nonBreakableLines()});
    }
  }
  const auto first = LaidOut(parts_.head + probeHtml, layout_);
  QTextTable* firstTable = TableOf(*first, headTable_);
  if (!firstTable || firstTable->columns() != static_cast<int>(p.columns.size()) ||
      firstTable->rows() != firstTable->format().headerRowCount() + 1) {
    p.columns.clear();
  }
}

void PagedReport::ReadFonts(Pagination& p) const {
  // A row of each markup, marked, in documents of a few rows each: the fonts of their texts
  // without a layout. The markups after the first hundreds are read loosely.
  const size_t markups = std::min(p.firstOf.size(), kReadMarkups);
  p.fonts.resize(markups);
  for (size_t first = 0; first < markups; first += kMarkupsAtOnce) {
    const size_t end = std::min(markups, first + kMarkupsAtOnce);
    QString html = continuation_;
    for (size_t markup = first; markup < end; ++markup) {
      html += MarkedRow(parts_.rows.at(p.firstOf[markup]));
    }
    QTextDocument document;
    document.setHtml(html);
    QTextTable* table = TableOf(document, 0);
    const int header = table ? table->format().headerRowCount() : 0;
    if (!table || table->rows() != header + static_cast<int>(end - first)) continue;
    for (size_t markup = first; markup < end; ++markup) {
      p.fonts[markup] = ReadMarkedFonts(table, header + static_cast<int>(markup - first));
    }
  }
}

bool PagedReport::ChooseWidths(Pagination& p) {
  std::vector<Column>& columns = p.columns;
  const int rows = p.rows;
  // The rows that hold each column's widest texts, widest first.
  std::vector<std::vector<std::pair<double, int>>> widest(columns.size());
  int model = -1;  // the first row of the model's markup that could be read
  for (int i = 0; i < rows; ++i) {
    const RowText text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), false);
    if (text.readable && model < 0 && p.ModelKind(i)) model = i;
    for (size_t column = 0; column < text.widths.size() && column < widest.size(); ++column) {
      auto& most = widest[column];
      if (most.size() == kWidestRows && text.widths[column] <= most.back().first) continue;
      const std::pair<double, int> entry{text.widths[column], i};
      most.insert(std::upper_bound(most.begin(), most.end(), entry,
                                   [](const auto& a, const auto& b) { return a.first > b.first; }),
                  entry);
      if (most.size() > kWidestRows) most.pop_back();
    }
    if (i % 1000 == 999 && !p.Report(rows / 4 + i / 4)) return false;
  }
  // The columns' widths: a page of the first rows, every column's widest row and the first row
  // of each other markup, laid out as the template says; every page document then gets these
  // widths, so that its rows lie as they lie in the sample whichever rows it holds. A row whose
  // text cannot fit the page's width (a word longer than its column can grow, in a cell that keeps
  // its lines whole) would make every page's table as wide: the rows that stand out far (by an
  // eighth of the page's width) are left out of the sample, most first, until its table fits the
  // page (a column's next widest row standing in for its widest), and such a row overflows on its
  // page alone.
  std::vector<double> room;  // each column's room for its text
  {
    std::vector<int> chosen;
    for (int i = 0; i < std::min(rows, kSampleRows); ++i) chosen.push_back(i);
    for (const auto& most : widest) {
      for (const auto& [width, row] : most) chosen.push_back(row);
    }
    chosen.insert(chosen.end(), p.otherKinds.begin(), p.otherKinds.end());
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // How far each row's text stands out of its columns' usual width.
    std::vector<std::vector<double>> texts;
    for (int row : chosen)
      texts.push_back(ReadRow(parts_.rows.at(row), columns, p.FontsOf(row), false).widths);
    std::vector<double> usual(columns.size(), 0.0);
    for (size_t column = 0; column < columns.size(); ++column) {
      std::vector<double> all;
      for (const auto& text : texts) {
        if (column < text.size()) all.push_back(text[column]);
      }
      if (all.empty()) continue;
      std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
      usual[column] = all[all.size() / 2];
    }
    std::vector<std::pair<double, int>> standing;  // how far it stands out, its row
    for (size_t i = 0; i < chosen.size(); ++i) {
      double most = 0;
      for (size_t column = 0; column < texts[i].size() && column < usual.size(); ++column) {
        most = std::max(most, texts[i][column] - usual[column]);
      }
      if (most > 0) standing.emplace_back(most, chosen[i]);
    }
    std::sort(standing.rbegin(), standing.rend());
    const double pageWidth = ReportPageSize(layout_).width();
    // Only a text far wider than its column's usual one is left out: a column's widest figures
    // are what the column is for.
    while (!standing.empty() && standing.back().first < pageWidth * kOutlierShare) {
      standing.pop_back();
    }
    std::set<int> left;
    for (size_t attempt = 0;; ++attempt) {
      std::set<int> sampled(p.otherKinds.begin(), p.otherKinds.end());
      for (int i = 0; i < std::min(rows, kSampleRows); ++i) sampled.insert(i);
      for (const auto& most : widest) {
        for (const auto& [width, row] : most) {
          if (left.count(row) == 0) {
            sampled.insert(row);
            break;
          }
        }
      }
      QString html = continuation_;
      for (int row : sampled) {
        if (left.count(row) == 0) html += parts_.rows.at(row);
      }
      const auto sample = LaidOut(html, layout_);
      QTextTable* table = TableOf(*sample, 0);
      widths_ = ColumnWidths(*sample, table);
      room.clear();
      for (size_t column = 0; table && column < widths_.size(); ++column) {
        room.push_back(
            CellRect(*sample, table, table->format().headerRowCount(), static_cast<int>(column))
                .width());
      }
      if (!table || widths_.empty() || attempt >= std::min<size_t>(standing.size(), 8) ||
          left.size() + 1 >= chosen.size()) {
        break;
      }
      const int last = table->columns() - 1;
      const QRectF edge = CellRect(*sample, table, table->format().headerRowCount(), last);
      if (edge.right() <= pageWidth + 0.5) break;
      left.insert(standing[attempt].second);
    }
  }
  if (widths_.size() == columns.size() && room.size() == columns.size()) {
    for (size_t column = 0; column < room.size(); ++column) columns[column].room = room[column];
  } else {
    model = -1;
  }
  p.model = model;
  return true;
}

bool PagedReport::SortRows(Pagination& p) {
  const std::vector<Column>& columns = p.columns;
  const int rows = p.rows;
  // The model is the first row of its markup whose lines are known from its text: a row whose
  // lines cannot be told (a name that wraps where its breaks are uncertain) is laid out with its
  // own page and sends no other row there.
  int lines = -1;
  QList<quint16> faces;
  if (p.model >= 0) {
    int chosen = -1;
    for (int i = p.model; i < rows && chosen < 0; ++i) {
      if (!p.ModelKind(i)) continue;
      const RowText text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), true);
      if (text.readable && text.widths.size() == columns.size() && text.minLines == text.maxLines &&
          Overflowing(text, columns).empty()) {
        chosen = i;
        lines = text.minLines;
        faces = text.faces;
      }
    }
    p.model = chosen;
  }
  if (!p.Report(rows / 2)) return false;
  // A row is regular when it has the model's markup and its lines are known from its text (a
  // line in a cell that never wraps is one line, however wide): it is then as tall as any row of
  // its kind, the rows of as many lines, in the same faces. A row of no measured kind is
  // irregular. So is a row with a text wider than the room of its cell that never wraps (left out
  // of the widths' sample): that cell wraps on the row's page, so that it takes no room from the
  // other columns and keeps the table within the page.
  std::vector<Kind>& kinds = p.kinds;
  p.kindOf.assign(static_cast<size_t>(rows), -1);
  if (p.model >= 0) kinds.push_back({lines, faces, p.model});
  for (int i = 0; i < rows; ++i) {
    const bool judged = !kinds.empty() && p.ModelKind(i);
    RowText text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), judged);
    bool told = judged && text.readable;  // the row's lines told
    if (judged && !text.readable) text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), false);
    std::vector<int> overflowing = Overflowing(text, columns);
    if (!overflowing.empty()) {
      if (judged) {
        // Its lines as the cells that wrap take them.
        std::vector<Column> wrapping = columns;
        for (int column : overflowing) wrapping[static_cast<size_t>(column)].nowrap = false;
        text = ReadRow(parts_.rows.at(i), wrapping, p.FontsOf(i), true);
        told = text.readable;
      }
      wrapped_.emplace(i, std::move(overflowing));
    }
    if (told) {
      if (text.widths.size() == columns.size() && text.minLines == text.maxLines) {
        size_t kind = 0;
        while (kind < kinds.size() &&
               (kinds[kind].lines != text.minLines || kinds[kind].faces != text.faces)) {
          ++kind;
        }
        if (kind == kinds.size() && kinds.size() < kMaxKinds) {
          kinds.push_back({text.minLines, text.faces, i});
        }
        if (kind < kinds.size()) p.kindOf[static_cast<size_t>(i)] = static_cast<int>(kind);
      }
    }
    if (i % 1000 == 999 && !p.Report(rows / 2 + i / 2)) return false;
  }
  p.done = rows;
  return true;
}

void PagedReport::MeasureKinds(Pagination& p) const {
  // Each kind's height is measured once, on a page of model rows with a row of each other kind
  // among them.
  std::vector<Kind>& kinds = p.kinds;
  if (kinds.empty()) return;
  const double pageHeight = PageSize().height();
  const QString& model = parts_.rows.at(p.model);
  QString html = continuation_ + model + model;
  for (size_t kind = 1; kind < kinds.size(); ++kind) html += DrawnRow(kinds[kind].row) + model;
  const auto sample = LaidOut(html, layout_, 0, widths_);
  QTextTable* table = TableOf(*sample, 0);
  const int header = table ? table->format().headerRowCount() : 0;
  if (table && table->rows() == header + 2 * static_cast<int>(kinds.size())) {
    p.foot = CellFoot(table);
    std::vector<double> bottoms;
    for (int row = header; row < table->rows(); ++row) {
      bottoms.push_back(RowBottom(*sample, table, row));
    }
    const double height = bottoms[1] - bottoms[0];
    if (height > 0 && bottoms[1] + p.foot <= pageHeight) {
      kinds[0].height = height;
      p.laterBase = bottoms[0] - height;
    }
    for (size_t kind = 1; p.laterBase >= 0 && kind < kinds.size(); ++kind) {
      // Known when the row and the model row below it lie on the page, the model as tall as
      // ever.
      const double own = bottoms[2 * kind] - bottoms[2 * kind - 1];
      const double below = bottoms[2 * kind + 1] - bottoms[2 * kind];
      if (own > 0 && std::fabs(below - height) < 0.01 &&
          bottoms[2 * kind + 1] + p.foot <= pageHeight) {
        kinds[kind].height = own;
      }
    }
  }
  if (p.laterBase >= 0) {
    const auto first = LaidOut(parts_.head + model, layout_, headTable_, widths_);
    QTextTable* firstTable = TableOf(*first, headTable_);
    const int firstHeader = firstTable ? firstTable->format().headerRowCount() : 0;
    if (firstTable && firstTable->rows() == firstHeader + 1) {
      const double bottom = RowBottom(*first, firstTable, firstHeader);
      if (bottom + p.foot <= pageHeight) p.firstBase = bottom - kinds[0].height;
    }
  }
}

bool PagedReport::PlanPages(Pagination& p) {
  const int rows = p.rows;
  const double pageHeight = PageSize().height();
  int row = 0;
  bool head = true;  // the next page opens with the head
  while (row < rows) {
    // The rows of known height from `row` on, as far as they fill the page.
    const double base = head ? p.firstBase : p.laterBase;
    int end = row;
    bool full = false;
    if (base >= 0) {
      double bottom = base;
      for (; end < rows; ++end) {
        const int kind = p.kindOf[static_cast<size_t>(end)];
        if (kind < 0 || p.kinds[static_cast<size_t>(kind)].height <= 0) break;
        const double next = bottom + p.kinds[static_cast<size_t>(kind)].height;
        if (next + p.foot > pageHeight - kHeightMargin) {
          full = true;
          break;
        }
        bottom = next;
      }
    }
    const bool allRegular = end > row && (full || end == rows);
    if (allRegular && end < rows) {
      // A full page of regular rows: one page, known without laying it out.
      AddPage({row, end, false, head, false}, 1);
      head = false;
    } else {
      if (!allRegular) {
        // The page is laid out with as many rows as model rows would fill, the irregular row
        // among them.
        const int fits = base >= 0 ? static_cast<int>((pageHeight - base) / p.kinds[0].height) + 1
                                   : kGuessedRows;
        end = std::min(rows, std::max(end + 1, row + fits));
      }
      const bool alone = !LayOutPage(p, row, end, head, allRegular);
      head = false;
      if (alone) {
        // The head alone on its page, and the rows' table from the next page on: its header
        // rows never stand alone at a page's foot.
        const PageDocument page{0, 0, false, true, true};
        ++laidOutPages_;
        AddPage(page, LaidOutPage(page)->pageCount());
        continue;
      }
      p.done += (end - row) / 8;
    }
    row = end;
    if (!p.Report(++p.done)) return false;
  }
  return true;
}

bool PagedReport::LayOutPage(const Pagination& p, int row, int& end, bool head, bool regular) {
  const int rows = p.rows;
  const int table = head ? headTable_ : 0;
  bool alone = false;    // no row fits below the head
  bool settled = false;  // the page's rows are known to lie whole on it
  if (!regular) {
    // Irregular rows: lay the page out and keep the rows that lie whole on it (the last rows
    // too, so that the tail's pages never break a row either).
    ++laidOutPages_;
    const auto document = LaidOutPage({row, end, false, head, false});
    const int kept = KeptRows(*document, table);
    alone = head && kept == 0;
    // The rows kept lie as they did when no row widened a column (the rows after them change
    // nothing above them).
    settled = kept > 1 && row + kept < rows && !Widened(*document, table, p.columns);
    end = row + std::max(kept, 1);
  }
  if (settled) AddPage({row, end, false, head, false}, 1);
  while (!alone && !settled) {
    const PageDocument page{row, end, end == rows, head, false};
    ++laidOutPages_;
    const auto document = LaidOutPage(page);
    if (!page.last && end - row > 1) {
      // Checked again without the rows that went: they may have widened a column.
      const int kept = KeptRows(*document, table);
      if (kept < end - row) {
        alone = head && kept == 0;
        end = row + std::max(kept, 1);
        continue;
      }
    }
    // A page of rows that start on it is one page (a document whose table ends at the page's
    // foot may still have its empty last line on a page of its own).
    AddPage(page, page.last || end - row == 1 ? document->pageCount() : 1);
    break;
  }
  return !alone;
}

void PagedReport::AddPage(const PageDocument& page, int pages) {
  documents_.push_back(page);
  for (int p = 1; p <= pages; ++p) {
    plan_.push_back({static_cast<int>(documents_.size()) - 1, p});
  }
}

int PagedReport::PageCount() const {
  if (!plan_.empty()) return static_cast<int>(plan_.size());
  return whole_ ? whole_->pageCount() : 0;
}

QSizeF PagedReport::PageSize() const { return ReportPageSize(layout_); }

QString PagedReport::PageHtml(const PageDocument& page, bool drawn) const {
  if (page.alone) return headAlone_;
  QString html = page.head ? parts_.head : continuation_;
  for (int i = page.firstRow; i < page.endRow; ++i) html += drawn ? DrawnRow(i) : parts_.rows.at(i);
  if (page.last) html += parts_.tail;
  return html;
}

QString PagedReport::DrawnRow(int row) const {
  const auto wrapped = wrapped_.find(row);
  return wrapped == wrapped_.end() ? parts_.rows.at(row)
                                   : Wrapping(parts_.rows.at(row), wrapped->second);
}

std::unique_ptr<QTextDocument> PagedReport::LaidOutPage(const PageDocument& page) const {
  if (page.alone) return LaidOut(PageHtml(page, true), layout_);
  return LaidOut(PageHtml(page, true), layout_, page.head ? headTable_ : 0, widths_);
}

QTextDocument& PagedReport::DocumentOf(int index) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == index) {
      cache_.splice(cache_.begin(), cache_, it);
      return *cache_.front().second;
    }
  }
  cache_.emplace_front(index, LaidOutPage(documents_[static_cast<size_t>(index)]));
  if (cache_.size() > kCachedDocuments) cache_.pop_back();
  return *cache_.front().second;
}

void PagedReport::DrawPage(QPainter* painter, int page) {
  if (page < 1 || page > PageCount()) return;
  if (plan_.empty()) {
    DrawDocumentPage(painter, *whole_, page);
    return;
  }
  const PlannedPage& planned = plan_[static_cast<size_t>(page - 1)];
  DrawDocumentPage(painter, DocumentOf(planned.document), planned.pageInDocument);
}

bool PagedReport::Print(QPagedPaintDevice* device, const Progress& progress, int fromPage,
                        int toPage) {
  if (plan_.empty()) {
    if (progress && !progress(0, 1)) return false;
    whole_->print(device);
    return !progress || progress(1, 1);
  }
  QPainter painter(device);
  const QSizeF size = PageSize();
  painter.scale(device->width() / size.width(), device->height() / size.height());
  int first = 1, last = PageCount();
  if (fromPage > 0) {
    first = fromPage;
    last = std::min(last, std::max(toPage, fromPage));
  }
  const int pages = std::max(0, last - first + 1);
  for (int page = first; page <= last; ++page) {
    if (progress && !progress(page - first, pages)) return false;
    if (page > first) device->newPage();
    DrawPage(&painter, page);
  }
  return !progress || progress(pages, pages);
}

QTextDocument& PagedReport::Whole() {
  if (!whole_) {
    whole_ = MakeReportDocument(parts_.head + parts_.rows.join(QString()) + parts_.tail, layout_);
  }
  return *whole_;
}

PagedReport::RowsReading PagedReport::ReadingByRows() const {
  RowsReading reading;
  const int rows = static_cast<int>(parts_.rows.size());
  if (plan_.empty() || rows == 0) return reading;
  // The rows' table and the table the later documents open must both be outermost tables, so
  // that the rows' table is the head's last and the only one of a later document.
  const auto outermost = [](QTextTable* table) {
    for (QTextFrame* frame = table->parentFrame(); frame; frame = frame->parentFrame()) {
      if (qobject_cast<QTextTable*>(frame)) return false;
    }
    return true;
  };
  {
    QTextDocument head;
    head.setHtml(parts_.head);
    QTextTable* table = TableOf(head, headTable_);
    if (!table || !outermost(table)) return reading;
  }
  QTextDocument continuation;
  continuation.setHtml(continuation_);
  QList<QTextTable*> tables;
  CollectTables(continuation.rootFrame(), tables);
  if (tables.size() != 1 || !outermost(tables[0])) return reading;
  reading.repeatedRows = tables[0]->rows();
  reading.usable = true;
  return reading;
}

std::unique_ptr<QTextDocument> PagedReport::RowsDocument(int first, int end, bool tail) const {
  // Made as the whole document is, but never laid out.
  auto document = std::make_unique<QTextDocument>();
  document->setHtml(PageHtml({first, end, tail, first == 0, false}, false));
  return document;
}

std::pair<QTextDocument*, int> PagedReport::PageSource(int page) {
  if (page < 1 || page > PageCount()) return {nullptr, 0};
  if (plan_.empty()) return {whole_.get(), page};
  const PlannedPage& planned = plan_[static_cast<size_t>(page - 1)];
  return {&DocumentOf(planned.document), planned.pageInDocument};
}

std::vector<std::pair<int, int>> PagedReport::PageRows() const {
  std::vector<std::pair<int, int>> rows;
  for (const PageDocument& page : documents_) {
    if (!page.alone) rows.emplace_back(page.firstRow, page.endRow);
  }
  return rows;
}

}  // namespace plotwise
