#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLength>
#include <QTextOption>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace plotwise {
namespace {

// The first rows laid out, with each column's widest row, to settle the columns' widths.
constexpr int kSampleRows = 40;
// The rows tried on a page when no row tells how many fit.
constexpr int kGuessedRows = 64;
// The widest rows of each column kept in the sample.
constexpr size_t kWidestRows = 4;
// How much wider than its column's usual text, as a share of the page's width, a row's text is
// to be let wrap when the columns are narrowed to fit the page.
constexpr double kOutlierShare = 0.125;
// The markups of rows whose fonts are read, and how many are read from one document.
constexpr size_t kReadMarkups = 600;
constexpr size_t kMarkupsAtOnce = 100;
// Kinds of rows (of one markup, as many lines, in the same faces) whose height is measured.
constexpr size_t kMaxKinds = 40;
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

// Gives the table `tableIndex` of the document the column widths, when it has as many columns.
void WithWidths(QTextDocument& document, int tableIndex, const std::vector<double>& widths) {
  if (widths.empty()) return;
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  if (tableIndex >= 0 && tableIndex < tables.size() &&
      tables[tableIndex]->columns() == static_cast<int>(widths.size())) {
    QTextTableFormat format = tables[tableIndex]->format();
    QList<QTextLength> constraints;
    for (double width : widths) constraints << QTextLength(QTextLength::FixedLength, width);
    format.setColumnWidthConstraints(constraints);
    tables[tableIndex]->setFormat(format);
  }
}

std::unique_ptr<QTextDocument> LaidOut(const QString& html, const QPageLayout& layout,
                                       int tableIndex = -1,
                                       const std::vector<double>& widths = {}) {
  auto document = MakeReportDocument(html, layout);
  WithWidths(*document, tableIndex, widths);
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

// The faces the rows' texts are set in, each by a number that is the same for equal fonts, with
// what is measured in them kept: the width of each text, how far a letter reaches beyond its
// width, and the lines of a text wrapped to a cell's room. A route repeats its names and many of
// its figures, and every row is read more than once.
class Measures {
 public:
  int FaceOf(const QFont& font) {
    const auto [at, added] = numbers_.try_emplace(font.key(), static_cast<int>(faces_.size()));
    if (added) faces_.push_back(std::make_unique<Face>(font));
    return at->second;
  }
  const QFontMetricsF& Metrics(int face) const { return FaceAt(face).metrics; }

  // The width of a text in the face, as the layout sets it.
  double Width(int face, const QString& text) {
    Face& in = FaceAt(face);
    // A text of figures and the like, none of them kerned beside the next: the sum of its
    // characters' widths.
    double sum = 0;
    bool plain = true;
    int before = -1;
    for (const QChar c : text) {
      const int at = PlainIndex(c);
      if (at < 0 ||
          (before >= 0 &&
           in.kerned[static_cast<size_t>(before) * kPlainCount + static_cast<size_t>(at)])) {
        plain = false;
        break;
      }
      sum += in.advances[static_cast<size_t>(at)];
      before = at;
    }
    if (plain) return sum;
    const auto at = in.widths.constFind(text);
    if (at != in.widths.constEnd()) return *at;
    const double width = in.metrics.horizontalAdvance(text);
    in.widths.insert(text, width);
    return width;
  }

  // How far a letter's stroke reaches beyond its width: the layout keeps that room at a line's
  // end.
  double Overhang(int face, QChar letter) {
    Face& in = FaceAt(face);
    const auto at = in.overhangs.constFind(letter);
    if (at != in.overhangs.constEnd()) return *at;
    const double overhang = std::max(0.0, -in.metrics.rightBearing(letter));
    in.overhangs.insert(letter, overhang);
    return overhang;
  }

  // The lines a line of a cell's text (its texts, each in its face) takes in `room`, wrapped as
  // the cell's block wraps it: at the breaks the language allows (blanks, after hyphens, ...), a
  // word longer than the room broken between its letters. For each line the faces of its texts,
  // sorted, each line closed by 0xFFFF; none when a line's end is not sure.
  const QList<quint16>& Lines(std::vector<std::pair<int, QString>> texts, double room) {
    // Figures that a face sets alike wrap alike: "P123 Klin" as "P000 Klin".
    for (auto& [face, text] : texts) {
      if (!FaceAt(face).DigitsAlike()) continue;
      for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k].isDigit() && text[k].unicode() < 0x80 &&
            (k == 0 || DigitNeighbour(text[k - 1])) &&
            (k + 1 == text.size() || DigitNeighbour(text[k + 1]))) {
          text[k] = u'0';
        }
      }
    }
    QString key = QString::number(room, 'g', 17);
    for (const auto& [face, text] : texts) {
      key += QChar(0xFFFF);
      key += QString::number(face);
      key += QChar(0xFFFE);
      key += text;
    }
    auto at = lines_.constFind(key);
    if (at == lines_.constEnd()) at = lines_.insert(key, WrappedLines(texts, room));
    return *at;
  }

 private:
  // The characters of figures, coordinates and signs, which a face may set without kerning.
  static constexpr char16_t kPlain[] = u"0123456789.,-+*/: NSEW";
  static constexpr size_t kPlainCount = std::size(kPlain) - 1;
  // The characters beside which a face's figures are checked for being set alike.
  static constexpr char16_t kNeighbours[] =
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-+*/:";

  struct Face {
    explicit Face(const QFont& shown) : font(shown), metrics(shown) {
      for (size_t k = 0; k < kPlainCount; ++k) {
        advances[k] = metrics.horizontalAdvance(QString(QChar(kPlain[k])));
      }
      for (size_t k = 0; k < kPlainCount; ++k) {
        for (size_t next = 0; next < kPlainCount; ++next) {
          const QString pair = QString(QChar(kPlain[k])) + QChar(kPlain[next]);
          kerned[k * kPlainCount + next] =
              metrics.horizontalAdvance(pair) != advances[k] + advances[next];
        }
      }
    }
    // Whether its figures are as wide as one another, none kerned beside any of the neighbours:
    // a text wraps alike whichever figures it holds. Found when first asked.
    bool DigitsAlike() {
      if (digitsAlike < 0) {
        digitsAlike = 1;
        const double zero = metrics.horizontalAdvance(QStringLiteral("0"));
        for (char16_t digit = u'0'; digitsAlike == 1 && digit <= u'9'; ++digit) {
          const QString alone(QChar{digit});
          if (metrics.horizontalAdvance(alone) != zero) digitsAlike = 0;
          for (const char16_t other : std::u16string_view(kNeighbours)) {
            const QString beside(QChar{other});
            const double width = metrics.horizontalAdvance(beside);
            if (metrics.horizontalAdvance(alone + beside) != zero + width ||
                metrics.horizontalAdvance(beside + alone) != width + zero) {
              digitsAlike = 0;
              break;
            }
          }
        }
      }
      return digitsAlike == 1;
    }

    QFont font;
    QFontMetricsF metrics;
    // The plain characters' widths, and whether a pair of them is set otherwise than side by
    // side, by the first's place and the next's.
    std::array<double, kPlainCount> advances{};
    std::array<bool, kPlainCount * kPlainCount> kerned{};
    QHash<QString, double> widths;  // of the other texts measured
    QHash<QChar, double> overhangs;
    int digitsAlike = -1;  // -1 until asked
  };

  static int PlainIndex(QChar c) {
    for (size_t k = 0; k < kPlainCount; ++k) {
      if (c.unicode() == kPlain[k]) return static_cast<int>(k);
    }
    return -1;
  }
  static bool DigitNeighbour(QChar c) {
    return c.unicode() < 0x80 &&
           std::u16string_view(kNeighbours).find(c.unicode()) != std::u16string_view::npos;
  }
  Face& FaceAt(int face) const { return *faces_[static_cast<size_t>(face)]; }

  // Lines as Lines gives them, or none when a line ends within a rounding of the room.
  QList<quint16> WrappedLines(const std::vector<std::pair<int, QString>>& texts,
                              double room) const {
    QString line;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [face, text] : texts) {
      QTextCharFormat format;
      format.setFont(FaceAt(face).font);
      formats.append({static_cast<int>(line.size()), static_cast<int>(text.size()), format});
      line += text;
    }
    QTextLayout layout(line);
    if (!texts.empty()) layout.setFont(FaceAt(texts.front().first).font);
    layout.setFormats(formats);
    layout.setTextOption(option_);
    QList<quint16> lines;
    layout.beginLayout();
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
      next.setLineWidth(room);
      if (next.naturalTextWidth() > room - 0.02) {
        layout.endLayout();
        return {};
      }
      // The faces of the texts the line holds.
      std::vector<quint16> faces;
      for (qsizetype k = 0; k < formats.size(); ++k) {
        const QTextLayout::FormatRange& range = formats[k];
        if (range.start < next.textStart() + next.textLength() &&
            range.start + range.length > next.textStart()) {
          faces.push_back(static_cast<quint16>(texts[static_cast<size_t>(k)].first));
        }
      }
      std::sort(faces.begin(), faces.end());
      faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
      for (quint16 face : faces) lines << face;
      lines << 0xFFFF;
    }
    layout.endLayout();
    return lines;
  }

  std::map<QString, int> numbers_;
  std::vector<std::unique_ptr<Face>> faces_;
  QHash<QString, QList<quint16>> lines_;
  // How a report's blocks wrap their lines.
  const QTextOption option_ = QTextDocument().defaultTextOption();
};

// The fonts of a row's texts, told by a row of the same markup (the same tags with the same
// attributes that styles select, so the same styles): the face of the text after each tag within
// a cell, by the tag's place in the row (0 for the first tag), -1 where it is not known.
struct MarkupFonts {
  std::vector<int> after;
  bool known() const { return !after.empty(); }
};

// A row's cells read from its markup: the width of each cell's widest line (as the layout counts
// it, with the reach of its last letter), and the lines the row takes: each cell's lines, a line
// too long for its cell's room (when judged) wrapping onto as many lines as the cell's block
// gives it unless its cell never wraps. The texts are measured in the fonts of the row's markup.
// Unreadable (and so laid out to be judged) when the markup holds anything but cells (with any
// attributes), inline tags whose fonts are known and line breaks, a character the font lacks or
// that may come from another font, or a line whose end in its room is not sure.
//
// Read loosely (no fonts of the markup known, for the columns' widths alone), the row's tags are
// left out and its texts measured in their columns' fonts, bold within bold tags: the widths are
// then near what a layout gives, and the row is never readable.
struct RowText {
  bool readable = false;
  int lines = 0;
  std::vector<double> widths;
  // The faces of each line's texts (as the cell shows it, wrapped), each line closed by 0xFFFF and
  // each cell by 0xFFFE: lines in other faces may be of another height.
  QList<quint16> faces;
};

// A column of the rows' table as the page lays it out: its cells' font (and the same in bold),
// the room for their text and whether their lines never wrap.
struct Column {
  int face = 0, boldFace = 0;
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

// Tags within a cell that change only the font of their text (and its colour or lines), which
// a row of the same markup tells.
bool InlineTag(QStringView name) {
  if (name.startsWith(u'/')) name = name.mid(1);
  static const char16_t* const kNames[] = {
      u"b",   u"strong", u"i",  u"em",  u"span", u"font", u"u",    u"s", u"strike", u"small",
      u"big", u"code",   u"tt", u"kbd", u"samp", u"var",  u"cite", u"a", u"abbr",   u"dfn"};
  for (const char16_t* known : kNames) {
    if (name.compare(QStringView(known), Qt::CaseInsensitive) == 0) return true;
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
                Measures& measures, bool judge) {
  const bool loose = !fonts.known();
  RowText text;
  const qsizetype size = html.size();
  bool inCell = false, bold = false, space = false;
  int lines = 0;    // the cell's
  size_t tags = 0;  // the tags read
  double line = 0, widest = 0;
  std::vector<std::pair<int, QString>> texts;  // the line's texts in their faces, when judging
  std::vector<int> faces;                      // of the line's texts
  QString run;                                 // text in one face not yet measured
  auto column = [&]() -> const Column* {
    const size_t index = text.widths.size();
    return index < columns.size() ? &columns[index] : nullptr;
  };
  // The face of the text after the last tag, or -1 when it is not known.
  auto face = [&]() -> int {
    if (loose) return bold ? column()->boldFace : column()->face;
    return tags < fonts.after.size() ? fonts.after[tags] : -1;
  };
  bool lost = false;  // a text in a font not known
  QChar last;         // the line's last character but blanks, in the face lastFace (or -1)
  int lastFace = -1;
  auto flush = [&]() {
    if (run.isEmpty()) return;
    const int used = face();
    if (used < 0) {
      lost = true;
      run.clear();
      return;
    }
    line += measures.Width(used, run);
    if (!loose) faces.push_back(used);
    if (judge) texts.emplace_back(used, run);
    run.clear();
  };
  // False when the line's wrapping cannot be told from its text.
  auto endLine = [&]() {
    if (run.endsWith(u' ')) run.chop(1);
    flush();
    // The layout keeps room for its last letter's stroke beyond the letter's width.
    if (lastFace >= 0) line += measures.Overhang(lastFace, last);
    lastFace = -1;
    widest = std::max(widest, line);
    const Column& at = *column();
    if (!judge || line <= at.room + 0.01 || at.nowrap) {
      // A line that never wraps is one line however wide (the column's widths are fixed, so a
      // wider text changes no other cell's lines).
      ++lines;
      std::sort(faces.begin(), faces.end());
      faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
      for (int used : faces) text.faces << static_cast<quint16>(used);
      text.faces << 0xFFFF;
    } else {
      const QList<quint16>& wrapped = measures.Lines(texts, at.room);
      if (wrapped.isEmpty()) return false;
      lines += static_cast<int>(wrapped.count(0xFFFF));
      text.faces << wrapped;
    }
    line = 0;
    texts.clear();
    faces.clear();
    space = false;
    return true;
  };
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = html[i];
    if (c == u'<') {
      const qsizetype close = html.indexOf(u'>', i);
      if (close < 0) return {};
      const QStringView tag = QStringView(html).mid(i + 1, close - i - 1).trimmed();
      qsizetype length = 0;
      while (length < tag.size() && !tag[length].isSpace()) ++length;
      const QStringView name = tag.left(length);
      const auto is = [&name](QStringView known) {
        return name.compare(known, Qt::CaseInsensitive) == 0;
      };
      i = close;
      if (is(u"td")) {
        if (inCell || !column()) return {};
        inCell = true;
        bold = space = false;
        lines = 0;
        line = widest = 0;
        texts.clear();
        faces.clear();
      } else if (is(u"/td")) {
        if (!inCell || !endLine()) return {};
        text.widths.push_back(widest);
        text.faces << 0xFFFE;
        text.lines = std::max(text.lines, lines);
        inCell = false;
      } else if (is(u"br") || is(u"br/")) {
        if (!inCell || !endLine()) return {};
      } else if (inCell && (InlineTag(name) || loose)) {
        // Text in another font from here on: the markup's, or bold in the cell's font when read
        // loosely.
        flush();
        if (is(u"b") || is(u"strong")) bold = true;
        if (is(u"/b") || is(u"/strong")) bold = false;
      } else if (!is(u"tr") && !is(u"/tr") && !loose) {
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
    const int used = face();
    if (used < 0) return {};
    space = false;
    if (ch.unicode() > 0x7F && !loose) {
      // Other characters than these may come from another font.
      if (ch.unicode() != 0xA0 && !(ch.isLetterOrNumber() && ch.unicode() < 0x0530)) return {};
      if (!measures.Metrics(used).inFont(ch)) return {};
    }
    run += ch;
    last = ch;
    lastFace = used;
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
    if (at.nowrap && at.room > 0 && text.widths[column] > at.room + 0.01) {
      overflowing.push_back(static_cast<int>(column));
    }
  }
  return overflowing;
}

// The columns with those given wrapping their lines.
std::vector<Column> Wrapped(std::vector<Column> columns, const std::vector<int>& wrapping) {
  for (int column : wrapping) columns[static_cast<size_t>(column)].nowrap = false;
  return columns;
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
MarkupFonts ReadMarkedFonts(QTextTable* table, int row, Measures& measures) {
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
          if (tag >= fonts.after.size()) fonts.after.resize(tag + 1, -1);
          fonts.after[tag] = measures.FaceOf(fragment.charFormat().font());
        }
      }
    }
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

// What the style sheets of a markup select elements by: the classes (".name") and ids ("#name")
// their selectors name, in lower case; everything when a sheet holds rules this does not read
// (an at-rule, an attribute selector).
struct Selected {
  bool everything = false;
  std::set<QString> classes, ids;
  bool Class(const QString& name) const { return everything || classes.count(name.toLower()) != 0; }
  bool Id(const QString& name) const { return everything || ids.count(name.toLower()) != 0; }
};

Selected SelectorNames(const QString& html) {
  Selected selected;
  const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_'; };
  for (qsizetype at = html.indexOf(QStringLiteral("<style"), 0, Qt::CaseInsensitive); at >= 0;
       at = html.indexOf(QStringLiteral("<style"), at + 1, Qt::CaseInsensitive)) {
    const qsizetype open = html.indexOf(u'>', at);
    const qsizetype close = html.indexOf(QStringLiteral("</style"), at, Qt::CaseInsensitive);
    if (open < 0) break;
    const qsizetype end = close < 0 ? html.size() : close;
    int depth = 0;  // of braces: outside them is a selector
    bool comment = false;
    for (qsizetype i = open + 1; i < end; ++i) {
      const QChar c = html[i];
      if (comment) {
        if (c == u'*' && i + 1 < end && html[i + 1] == u'/') comment = false;
      } else if (c == u'/' && i + 1 < end && html[i + 1] == u'*') {
        comment = true;
      } else if (c == u'{') {
        ++depth;
      } else if (c == u'}') {
        depth = std::max(0, depth - 1);
      } else if (depth == 0 && (c == u'@' || c == u'[')) {
        selected.everything = true;
      } else if (depth == 0 && (c == u'.' || c == u'#')) {
        qsizetype name = i + 1;
        while (name < end && nameChar(html[name])) ++name;
        (c == u'.' ? selected.classes : selected.ids)
            .insert(html.mid(i + 1, name - i - 1).toLower());
        i = name - 1;
      }
    }
  }
  return selected;
}

// A tag without the attributes that never change how its element is laid out: a title, an id no
// style selects, the classes no style selects. The tag's other attributes are kept as written.
QString LaidOutTag(QStringView tag, const Selected& selected) {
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
    QStringView value;
    qsizetype j = i;
    while (j < tag.size() && tag[j].isSpace()) ++j;
    if (j < tag.size() && tag[j] == u'=') {
      ++j;
      while (j < tag.size() && tag[j].isSpace()) ++j;
      if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
        const qsizetype end = tag.indexOf(tag[j], j + 1);
        value = tag.mid(j + 1, (end < 0 ? tag.size() : end) - j - 1);
        j = end < 0 ? tag.size() : end + 1;
      } else {
        const qsizetype valueStart = j;
        while (j < tag.size() && !tag[j].isSpace() && tag[j] != u'>') ++j;
        value = tag.mid(valueStart, j - valueStart);
      }
      i = j;
    }
    if (i == start) {
      kept += tag.mid(i);  // the closing ">"
      break;
    }
    if (name.compare(u"title", Qt::CaseInsensitive) == 0) continue;
    if (name.compare(u"id", Qt::CaseInsensitive) == 0) {
      if (selected.Id(value.toString())) kept += tag.mid(start, i - start);
    } else if (name.compare(u"class", Qt::CaseInsensitive) == 0 && !selected.everything) {
      QStringList classes;
      for (const QStringView one : value.split(u' ', Qt::SkipEmptyParts)) {
        if (selected.Class(one.toString())) classes << one.toString();
      }
      if (!classes.isEmpty()) kept += QStringLiteral(" class=\"%1\"").arg(classes.join(u' '));
    } else {
      kept += tag.mid(start, i - start);
    }
  }
  return kept;
}

// A row's markup without its text: its tags with the attributes that change their layout, in
// order. Rows with the same markup are laid out in the same styles; a row whose markup differs
// from the model row's (a class or a style filled from a value) is measured apart.
QString RowMarkup(const QString& html, const Selected& selected, QHash<QString, QString>& laidOut) {
  QString markup;
  for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i)) {
    const qsizetype close = html.indexOf(u'>', i);
    if (close < 0) {
      markup += html.mid(i);
      break;
    }
    const QStringView tag = QStringView(html).mid(i, close - i + 1);
    if (!tag.contains(u'=')) {
      markup += tag;  // no attribute that could be left out
    } else {
      // Rows repeat their tags: each is read once.
      const QString whole = tag.toString();
      auto at = laidOut.find(whole);
      if (at == laidOut.end()) at = laidOut.insert(whole, LaidOutTag(tag, selected));
      markup += *at;
    }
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

// Where a table's right edge lies, its border included: its left edge (its first cell's text, less
// that cell's padding and border, the spacing and the table's border) and its width (the layout's
// frame of a table holds the table's margins as well, and lies at its first cell's text).
double TableRight(QTextDocument& document, QTextTable* table) {
  const QTextTableFormat format = table->format();
  const QTextTableCell cell = table->cellAt(0, 0);
  const QTextTableCellFormat own = cell.format().toTableCellFormat();
  const double padding = own.hasProperty(QTextFormat::TableCellLeftPadding)
                             ? own.leftPadding()
                             : std::max(0.0, format.cellPadding());
  const double border =
      own.hasProperty(QTextFormat::TableCellLeftBorder) ? own.leftBorder() : format.border();
  const double spacing = format.borderCollapse() ? 0.0 : std::max(0.0, format.cellSpacing());
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  const double left = layout->blockBoundingRect(cell.firstCursorPosition().block()).left() -
                      padding - border - spacing - format.border();
  return left + layout->frameBoundingRect(table).width() - format.leftMargin() -
         format.rightMargin();
}

// The width of a block's widest word: what its text needs to wrap at its word boundaries only,
// once its cell wraps (a cell that never wraps holds no-break spaces between its words).
double WidestWord(const QTextBlock& block) {
  QString text = block.text();
  text.replace(QChar::Nbsp, u' ');
  QTextLayout layout(text, block.charFormat().font());
  layout.setFormats(block.textFormats());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(1);  // a word on each line
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return widest;
}

// A page far wider than any line of a report.
constexpr double kWidePage = 100000;

// The markup's document with its first table as wide as its texts make it, on a page wide enough
// for every line: each of the table's columns as wide as its widest line. `width` is the width
// the markup asks for the table.
std::unique_ptr<QTextDocument> LaidOutNatural(const QString& html, const QPageLayout& layout,
                                              QTextLength* width) {
  auto document = MakeReportDocument(html, layout);
  document->setPageSize(QSizeF(kWidePage, document->pageSize().height()));
  if (QTextTable* table = TableOf(*document, 0)) {
    QTextTableFormat format = table->format();
    *width = format.width();
    format.setWidth(QTextLength());
    table->setFormat(format);
  }
  document->pageCount();  // lays it out
  return document;
}

// Widths of columns together `total` wide, whose natural widths (each as wide as its widest line)
// are `natural`: when these fit, each its natural width and, when the table asks for a width
// (stretch), an equal share of the rest, as the layout gives a table of its own. Else the widest
// ones cut down to one width, as far as it takes, but none below its width in the first of the
// `lower` widths (each lower than the one before); when those alone are too wide, they are cut
// down the same way, none below the next; and when even the last are too wide, these in
// proportion.
std::vector<double> FitWidths(const std::vector<double>& natural,
                              const std::vector<std::vector<double>>& lower, double total,
                              bool stretch) {
  const size_t count = natural.size();
  std::vector<double> fitted = natural;
  if (count == 0) return fitted;
  double sum = 0;
  for (double width : natural) sum += width;
  if (sum <= total) {
    if (stretch) {
      for (double& width : fitted) width += (total - sum) / static_cast<double>(count);
    }
    return fitted;
  }
  std::vector<double> widths = natural;
  for (const std::vector<double>& lowest : lower) {
    std::vector<double> low(count);
    double lowSum = 0;
    for (size_t column = 0; column < count; ++column) {
      low[column] = std::min(lowest[column], widths[column]);
      lowSum += low[column];
    }
    if (lowSum <= total) {
      // The widest cut to one width: the widest width that keeps them within total.
      const auto cutTo = [&](double cut) {
        double within = 0;
        for (size_t column = 0; column < count; ++column) {
          fitted[column] = std::min(widths[column], std::max(cut, low[column]));
          within += fitted[column];
        }
        return within;
      };
      double under = 0, over = *std::max_element(widths.begin(), widths.end());
      for (int step = 0; step < 50; ++step) {
        const double middle = (under + over) / 2;
        (cutTo(middle) <= total ? under : over) = middle;
      }
      cutTo(under);
      return fitted;
    }
    widths = low;
  }
  double lowSum = 0;
  for (double width : widths) lowSum += width;
  for (size_t column = 0; column < count; ++column) {
    fitted[column] =
        lowSum > 0 ? widths[column] * total / lowSum : total / static_cast<double>(count);
  }
  return fitted;
}

// The widths in whole units (the layout rounds a column's width to one), together no wider than
// they were: each rounded down, the units that leaves given to those that lost the most.
std::vector<double> WholeWidths(const std::vector<double>& widths) {
  std::vector<double> whole(widths.size());
  std::vector<std::pair<double, size_t>> lost;
  double left = 0;
  for (size_t column = 0; column < widths.size(); ++column) {
    whole[column] = std::floor(widths[column] + 1e-6);
    left += widths[column] - whole[column];
    lost.emplace_back(widths[column] - whole[column], column);
  }
  std::sort(lost.rbegin(), lost.rend());
  for (size_t k = 0; k < lost.size() && left >= 1 - 1e-6; ++k, left -= 1) {
    whole[lost[k].second] += 1;
  }
  return whole;
}

// How far each column of the rows' table is narrowed to fit the page, each step taken only when
// the one before is too wide: the width of its texts (but those that stand out by more than
// `outlier` from its usual one) and of its header's words; then of its texts alone (a header word
// may break); then of their words (a text wraps at its blanks, a figure stays whole); then a few
// letters. A column's widest figures are what it is for; a long name wraps on its page. Each in
// whole units, as the layout rounds a text's width up. Told by the sample rows (`chosen`, read
// as `texts`) in the table of their natural layout.
std::vector<std::vector<double>> NarrowedWidths(QTextTable* table, const std::vector<int>& chosen,
                                                const std::vector<RowText>& texts,
                                                const std::vector<Column>& columns,
                                                const Measures& measures, double outlier) {
  const size_t count = columns.size();
  const double padding = 2 * std::max(0.0, table->format().cellPadding());
  std::vector<double> ideal(count, 0.0), whole(count, 0.0), words(count, 0.0), letters(count, 0.0);
  const int header = table->format().headerRowCount();
  const bool sampled = table->rows() == header + static_cast<int>(chosen.size());
  // The width a cell's blocks need to wrap at their words only.
  const auto widestWord = [&](int row, int column) {
    double widest = 0;
    const QTextTableCell cell = table->cellAt(row, column);
    if (cell.row() != row || cell.column() != column || cell.columnSpan() != 1) return widest;
    for (auto block = cell.begin(); !block.atEnd(); ++block) {
      if (!block.currentBlock().isValid()) continue;
      widest = std::max(widest, std::ceil(WidestWord(block.currentBlock()) - 0.01) + padding);
    }
    return widest;
  };
  for (size_t column = 0; column < count; ++column) {
    const auto at = static_cast<int>(column);
    letters[column] =
        std::ceil(4 * measures.Metrics(columns[column].face).averageCharWidth()) + padding;
    for (int row = 0; row < header; ++row)
      ideal[column] = std::max(ideal[column], widestWord(row, at));
    std::vector<double> all;
    for (int row : chosen) {
      const RowText& text = texts[static_cast<size_t>(row)];
      if (column < text.widths.size()) all.push_back(text.widths[column]);
    }
    if (all.empty()) continue;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2),
                     all.end());
    const double usual = all[all.size() / 2];
    for (size_t k = 0; k < chosen.size(); ++k) {
      const RowText& text = texts[static_cast<size_t>(chosen[k])];
      if (column >= text.widths.size() || text.widths[column] > usual + outlier) continue;
      whole[column] = std::max(whole[column], std::ceil(text.widths[column] - 0.01) + padding);
      if (sampled)
        words[column] = std::max(words[column], widestWord(header + static_cast<int>(k), at));
    }
    ideal[column] = std::max(ideal[column], whole[column]);
    if (!sampled) words[column] = whole[column];
  }
  return {ideal, whole, words, letters};
}

// The rows of a page's table (by their place among its rows after the header) with a cell that
// never wraps holding a line wider than its column's room, and those cells' columns.
std::map<int, std::vector<int>> WideCells(QTextTable* table, const std::vector<Column>& columns) {
  std::map<int, std::vector<int>> wide;
  const int header = table->format().headerRowCount();
  if (table->columns() != static_cast<int>(columns.size())) return wide;
  for (int row = header; row < table->rows(); ++row) {
    for (int column = 0; column < table->columns(); ++column) {
      const Column& at = columns[static_cast<size_t>(column)];
      const QTextTableCell cell = table->cellAt(row, column);
      if (!at.nowrap || cell.row() != row || cell.column() != column) continue;
      bool over = false;
      for (auto block = cell.begin(); !over && !block.atEnd(); ++block) {
        const QTextLayout* lines = block.currentBlock().layout();
        for (int line = 0; lines && !over && line < lines->lineCount(); ++line) {
          over = lines->lineAt(line).naturalTextWidth() > at.room + 0.01;
        }
      }
      if (over) wide[row - header].push_back(column);
    }
  }
  return wide;
}

// A kind of regular rows: of one markup, as many lines, in the same faces, so as tall; its height
// is measured once.
struct Kind {
  int markup;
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
  // The faces of the texts, and what is measured in them.
  Measures measures;
  // The fonts of each markup's texts, where they are known.
  std::vector<MarkupFonts> fonts;
  const MarkupFonts& FontsOf(int row) const {
    static const MarkupFonts kUnknown;
    const size_t markup = static_cast<size_t>(markupOf[static_cast<size_t>(row)]);
    return markup < fonts.size() ? fonts[markup] : kUnknown;
  }

  // The rows' table's columns; empty when the rows are no table's rows the head opens.
  std::vector<Column> columns;
  // Each row's text read before the columns' room is known (its lines not judged).
  std::vector<RowText> texts;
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
  const Selected selected = SelectorNames(parts_.head);
  QHash<QString, QString> laidOut;  // each tag without the attributes no style selects
  for (int i = 0; i < p.rows; ++i) {
    const auto [at, added] = numbers.try_emplace(RowMarkup(parts_.rows.at(i), selected, laidOut),
                                                 static_cast<int>(p.firstOf.size()));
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
      QFont font = CellFont(cell);
      const int face = p.measures.FaceOf(font);
      font.setBold(true);
      p.columns.push_back({face, p.measures.FaceOf(font), 0,
                           cell.firstCursorPosition().blockFormat().nonBreakableLines()});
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
      p.fonts[markup] =
          ReadMarkedFonts(table, header + static_cast<int>(markup - first), p.measures);
    }
  }
}

bool PagedReport::ChooseWidths(Pagination& p) {
  std::vector<Column>& columns = p.columns;
  const int rows = p.rows;
  // The rows that hold each column's widest texts, widest first.
  std::vector<std::vector<std::pair<double, int>>> widest(columns.size());
  int model = -1;  // the first row of the model's markup that could be read
  p.texts.resize(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const RowText& text = p.texts[static_cast<size_t>(i)] =
        ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), p.measures, false);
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
  // The sample the columns' widths are settled from: the first rows, every column's widest rows
  // and the first row of each other markup. Every page document then gets these widths, so that
  // its rows lie as they lie in the sample whichever rows it holds.
  std::vector<int> chosen;
  for (int i = 0; i < std::min(rows, kSampleRows); ++i) chosen.push_back(i);
  for (const auto& most : widest) {
    for (const auto& [width, row] : most) chosen.push_back(row);
  }
  chosen.insert(chosen.end(), p.otherKinds.begin(), p.otherKinds.end());
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  QString html = continuation_;
  for (int row : chosen) html += parts_.rows.at(row);
  // Each column's natural width (its widest line on one line), and what the table adds to its
  // columns (borders, spacing, margins).
  QTextLength asked;
  const auto natural = LaidOutNatural(html, layout_, &asked);
  QTextTable* table = TableOf(*natural, 0);
  std::vector<double> widths = ColumnWidths(*natural, table);
  p.model = -1;
  if (!table || widths.size() != columns.size()) return true;
  const double padding = 2 * std::max(0.0, table->format().cellPadding());
  double sum = 0;
  for (double width : widths) sum += width;
  const double around = TableRight(*natural, table) - sum;
  // The table as wide as the template asks (its texts' width unless it gives one), within the
  // page: its columns together `total` wide.
  const double pageWidth = ReportPageSize(layout_).width();
  double wanted = sum + around;
  if (asked.type() == QTextLength::PercentageLength) wanted = pageWidth * asked.rawValue() / 100;
  if (asked.type() == QTextLength::FixedLength) wanted = asked.rawValue();
  const double total = std::min(wanted, pageWidth) - around;
  const bool stretch = asked.type() != QTextLength::VariableLength;
  std::vector<std::vector<double>> lower =
      NarrowedWidths(table, chosen, p.texts, columns, p.measures, pageWidth * kOutlierShare);
  std::vector<double> targets = WholeWidths(FitWidths(widths, lower, total, stretch));
  // The sample laid out with those widths, its rows as drawn (a cell that never wraps wrapping
  // where its text is wider than its room): the widths the layout gives, and the table within the
  // page. A column the layout made wider (a text it cannot wrap) is given that width from then
  // on, and the others fitted again.
  std::vector<double> room;
  for (int attempt = 0;; ++attempt) {
    for (size_t column = 0; column < columns.size(); ++column) {
      columns[column].room = targets[column] - padding;
    }
    QString drawn = continuation_;
    for (int row : chosen) {
      const std::vector<int> overflowing = Overflowing(p.texts[static_cast<size_t>(row)], columns);
      drawn +=
          overflowing.empty() ? parts_.rows.at(row) : Wrapping(parts_.rows.at(row), overflowing);
    }
    const auto sample = LaidOut(drawn, layout_, 0, targets);
    QTextTable* laid = TableOf(*sample, 0);
    widths_ = ColumnWidths(*sample, laid);
    if (!laid || widths_.size() != columns.size()) {
      widths_.clear();
      break;
    }
    room.clear();
    for (size_t column = 0; column < widths_.size(); ++column) {
      room.push_back(
          CellRect(*sample, laid, laid->format().headerRowCount(), static_cast<int>(column))
              .width());
    }
    if (TableRight(*sample, laid) <= pageWidth + 0.01 || attempt == 3) break;
    bool wider = false;
    for (size_t column = 0; column < columns.size(); ++column) {
      if (widths_[column] > targets[column] + 0.01) {
        widths[column] = std::max(widths[column], widths_[column]);
        for (std::vector<double>& bound : lower) bound[column] = widths[column];
        wider = true;
      }
    }
    if (!wider) break;
    targets = WholeWidths(FitWidths(widths, lower, total, stretch));
  }
  if (widths_.size() == columns.size() && room.size() == columns.size()) {
    for (size_t column = 0; column < room.size(); ++column) columns[column].room = room[column];
    p.model = model;
  } else {
    widths_.clear();
    for (Column& column : columns) column.room = 0;
  }
  return true;
}

bool PagedReport::SortRows(Pagination& p) {
  const std::vector<Column>& columns = p.columns;
  const int rows = p.rows;
  // The model is the first row of its markup whose lines are known from its text: a row whose
  // lines cannot be told is laid out with its own page and sends no other row there.
  int lines = -1;
  QList<quint16> faces;
  if (p.model >= 0) {
    int chosen = -1;
    for (int i = p.model; i < rows && chosen < 0; ++i) {
      if (!p.ModelKind(i)) continue;
      RowText text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), p.measures, true);
      if (!text.readable) continue;
      if (const std::vector<int> overflowing = Overflowing(text, columns); !overflowing.empty()) {
        text = ReadRow(parts_.rows.at(i), Wrapped(columns, overflowing), p.FontsOf(i), p.measures,
                       true);
      }
      if (text.readable && text.widths.size() == columns.size()) {
        chosen = i;
        lines = text.lines;
        faces = text.faces;
      }
    }
    p.model = chosen;
  }
  if (!p.Report(rows / 2)) return false;
  // A row is regular when the fonts of its markup are known and its lines are known from its
  // text (a line in a cell that never wraps is one line, however wide): it is then as tall as any
  // row of its kind, the rows of its markup of as many lines, in the same faces. A row of no
  // measured kind is irregular. A row with a text wider than the room of its cell that never wraps
  // has that cell wrap on the row's page, so that it takes no room from the other columns and
  // keeps the table within the page.
  std::vector<Kind>& kinds = p.kinds;
  p.kindOf.assign(static_cast<size_t>(rows), -1);
  if (p.model >= 0) kinds.push_back({p.modelMarkup, lines, faces, p.model});
  static const MarkupFonts kLoose;
  for (int i = 0; i < rows; ++i) {
    const bool judged = !kinds.empty() && p.FontsOf(i).known();
    // The lines read before are its lines unless a line is wider than its wrapping cell's room.
    RowText text = std::move(p.texts[static_cast<size_t>(i)]);
    bool wraps = false;
    for (size_t column = 0; column < text.widths.size() && column < columns.size(); ++column) {
      const Column& at = columns[column];
      wraps = wraps || (!at.nowrap && text.widths[column] > at.room + 0.01);
    }
    if (judged && wraps) text = ReadRow(parts_.rows.at(i), columns, p.FontsOf(i), p.measures, true);
    bool told = judged && text.readable;  // the row's lines told
    if (!text.readable && p.FontsOf(i).known()) {
      // Its widths at least, read loosely (a row of unknown fonts was read so before).
      text = ReadRow(parts_.rows.at(i), columns, kLoose, p.measures, false);
    }
    std::vector<int> overflowing = Overflowing(text, columns);
    if (!overflowing.empty()) {
      if (told) {
        // Its lines as the cells that wrap take them.
        text = ReadRow(parts_.rows.at(i), Wrapped(columns, overflowing), p.FontsOf(i), p.measures,
                       true);
        told = text.readable;
      }
      wrapped_.emplace(i, std::move(overflowing));
    }
    if (told && text.widths.size() == columns.size()) {
      const int markup = p.markupOf[static_cast<size_t>(i)];
      size_t kind = 0;
      while (kind < kinds.size() &&
             (kinds[kind].markup != markup || kinds[kind].lines != text.lines ||
              kinds[kind].faces != text.faces)) {
        ++kind;
      }
      if (kind == kinds.size() && kinds.size() < kMaxKinds) {
        kinds.push_back({markup, text.lines, text.faces, i});
      }
      if (kind < kinds.size()) p.kindOf[static_cast<size_t>(i)] = static_cast<int>(kind);
    }
    if (i % 1000 == 999 && !p.Report(rows / 2 + i / 2)) return false;
  }
  p.done = rows;
  return true;
}

void PagedReport::MeasureKinds(Pagination& p) const {
  // Each kind's height is measured once, on a page of model rows with a row of each other kind
  // among them, the page tall enough for them all.
  std::vector<Kind>& kinds = p.kinds;
  if (kinds.empty()) return;
  const double pageHeight = PageSize().height();
  const QString model = DrawnRow(p.model);
  QString html = continuation_ + model + model;
  for (size_t kind = 1; kind < kinds.size(); ++kind) html += DrawnRow(kinds[kind].row) + model;
  const auto sample = MakeReportDocument(html, layout_);
  sample->setPageSize(QSizeF(PageSize().width(), kWidePage));
  WithWidths(*sample, 0, widths_);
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
      // Known when the model row below it is as tall as ever.
      const double own = bottoms[2 * kind] - bottoms[2 * kind - 1];
      const double below = bottoms[2 * kind + 1] - bottoms[2 * kind];
      if (own > 0 && std::fabs(below - height) < 0.01) kinds[kind].height = own;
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
    const auto document = LaidOutWithin(p, {row, end, false, head, false});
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
    const auto document = LaidOutWithin(p, page);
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

std::unique_ptr<QTextDocument> PagedReport::LaidOutWithin(const Pagination& p,
                                                          const PageDocument& page) {
  const int tableIndex = page.head ? headTable_ : 0;
  for (int attempt = 0;; ++attempt) {
    ++laidOutPages_;
    auto document = LaidOutPage(page);
    QTextTable* table = TableOf(*document, tableIndex);
    if (!table || attempt == 2 || TableRight(*document, table) <= PageSize().width() + 0.01) {
      return document;
    }
    bool added = false;
    for (const auto& [offset, columns] : WideCells(table, p.columns)) {
      const int row = page.firstRow + offset;
      if (row >= page.endRow) continue;
      std::vector<int>& wrapped = wrapped_[row];
      for (int column : columns) {
        if (std::find(wrapped.begin(), wrapped.end(), column) == wrapped.end()) {
          wrapped.push_back(column);
          added = true;
        }
      }
    }
    if (!added) return document;
  }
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
