#include "report/rowcells.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>

#include "report/htmlscan.h"

namespace plotwise {
namespace {

// The first of the private-use characters that mark a probe's texts, two to a text.
constexpr char16_t kFirstMark = 0xE000;
constexpr char16_t kLastPrivate = 0xF8FF;
constexpr int kMostTexts = (kLastPrivate - kFirstMark + 1) / 2;

bool IsHtmlBlank(QChar c) {
  return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f';
}

// Elements whose text Qt does not read as the document's text.
bool HoldsRawText(QStringView name) {
  return name == u"style" || name == u"script" || name == u"title" || name == u"textarea" ||
         name == u"xmp" || name == u"noembed" || name == u"noframes" || name == u"iframe";
}

// Where an attribute's markup ends: after its closing quote, its unquoted value or its name.
qsizetype AttributeEnd(const HtmlAttribute& attribute) {
  if (!attribute.valued) return attribute.nameEnd;
  return attribute.quoted && attribute.quoteClosed ? attribute.valueEnd + 1 : attribute.valueEnd;
}

bool IsMark(QChar c, int texts) {
  return c.unicode() >= kFirstMark && c.unicode() < kFirstMark + 2 * texts;
}

// The table's layout rounds each line's height up to a whole unit, its leading included.
double LineHeight(const QTextLine& line) {
  return std::ceil(line.ascent() + line.descent() + line.leading());
}

// A line's metric folded into a shape, in Qt's fixed point units.
void AddShape(uint64_t& shape, double value) {
  Fold(shape, static_cast<uint64_t>(std::llround(value * 64)));
}

// A block's line added to its lines: their count, height and shape.
void AddLine(const QTextLine& line, BlockLines& laid, uint64_t& shape) {
  ++laid.lines;
  laid.height += LineHeight(line);
  AddShape(shape, line.ascent());
  AddShape(shape, line.descent());
  AddShape(shape, line.leading());
}

// The blank Qt made of the two between the marks of a probe's text where it collapses them: a
// space, or a no-break space where the cell never wraps.
bool IsProbeBlank(QChar c) { return c == u' ' || c == QChar::Nbsp; }

// A blank that Qt's HTML reader collapses with the blanks around it (or keeps, where the cell
// keeps its blanks): every white space but the no-break space and the paragraph separator.
bool IsCollapsible(QChar c) {
  return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator;
}

// A character that Qt's HTML reader takes into a text as it is and lays out as a character of its
// line: not a control character, a mark's, an object's or a line's or paragraph's end.
bool IsPlain(QChar c) {
  return c.unicode() >= 0x20 && c != QChar::ObjectReplacementCharacter &&
         c != QChar::LineSeparator && c != QChar::ParagraphSeparator && c.unicode() != 0xfeff &&
         c.category() != QChar::Other_Control &&
         !(c.unicode() >= kFirstMark && c.unicode() <= kLastPrivate);
}

// How Qt's HTML reader reads an entity, "&name;" or "&#number;" (the text up to its ";").
struct EntityReading {
  enum Kind { kText, kDecoded, kOdd } kind = kOdd;  // its "&" a character of the text; decoded
  QString text;                                     // what it decodes to
};

// Asked of Qt (a document of the entity between two marks, its blanks kept as decoded) the first
// time a thread meets the entity, and kept: Qt's own table of entities and its reading of numbers
// are what count. An entity that reads as a line's or paragraph's end, or as nothing, is odd.
EntityReading ReadEntity(QStringView entity) {
  thread_local QHash<QString, EntityReading> known;
  const QString key = entity.toString();
  const auto found = known.constFind(key);
  if (found != known.cend()) return *found;
  if (known.size() >= 4096) known.clear();
  QTextDocument document;
  document.setHtml(QStringLiteral("<pre>") + QChar(kFirstMark) + key + QChar(kFirstMark + 1) +
                   QStringLiteral("</pre>"));
  EntityReading reading;
  const QString text = document.toRawText();
  const qsizetype open = text.indexOf(QChar(kFirstMark));
  const qsizetype close = text.indexOf(QChar(kFirstMark + 1));
  if (open >= 0 && close > open + 1) {
    reading.text = text.sliced(open + 1, close - open - 1);
    reading.kind = reading.text == key ? EntityReading::kText : EntityReading::kDecoded;
    if (reading.text.contains(QChar::ParagraphSeparator) || reading.text.contains(u'\n')) {
      reading.kind = EntityReading::kOdd;
    }
  }
  known.insert(key, reading);
  return reading;
}

}  // namespace

void Fold(uint64_t& hash, uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) {
    hash ^= (value >> (8 * byte)) & 0xff;
    hash *= 1099511628211ull;
  }
}

bool HasDigit(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

StyleNames::StyleNames(const QString& head) {
  HtmlScan scan(head);
  qsizetype styleEnd = -1;
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (styleEnd >= 0) {
      text_ += QStringView(head).sliced(styleEnd, tag->start - styleEnd);
      text_ += u'\n';
      styleEnd = -1;
    }
    if (!tag->endTag && tag->name == u"style") styleEnd = tag->end;
  }
  if (styleEnd >= 0) text_ += QStringView(head).sliced(styleEnd);
  // A selector by attribute may style anything: every attribute is kept.
  keepAll_ = text_.contains(u'[');
  keepsLineBreaks_ = head.contains(QStringLiteral("pre-line"), Qt::CaseInsensitive);
}

bool StyleNames::Styles(QStringView name) const {
  return keepAll_ || name.isEmpty() || text_.contains(name, Qt::CaseInsensitive);
}

ScannedRow ScanRow(const QString& row, const StyleNames& names) {
  ScannedRow scanned;
  QString& form = scanned.form;
  form.reserve(row.size());
  QString decoded;
  // Where a style may keep a text's line breaks ("white-space: pre-line"), a line break in a text
  // is read by Qt otherwise than the probe's blanks.
  const auto linesKept = [&] {
    return names.KeepsLineBreaks() || row.contains(QStringLiteral("pre-line"), Qt::CaseInsensitive);
  };
  // A text between two tags or comments, from `from` to `end`: its blanks around it kept, the
  // text itself a mark.
  const auto addPart = [&](qsizetype from, qsizetype end) {
    const QStringView text = QStringView(row).sliced(from, end - from);
    qsizetype first = 0, last = text.size();
    while (first < last && IsHtmlBlank(text[first])) ++first;
    while (last > first && IsHtmlBlank(text[last - 1])) --last;
    if (first == last) {
      form += text;
      return;
    }
    form += text.first(first);
    form += kSlot;
    form += text.sliced(last);
    const QStringView read = text.sliced(first, last - first);
    scanned.texts.emplace_back(from + first, last - first);
    decoded.clear();
    if (!DecodeText(read, u' ', decoded) ||
        ((read.contains(u'\n') || read.contains(u'\r')) && linesKept())) {
      scanned.ownForm = true;
    }
  };
  // The text between the last tag and `end`: the comments and other declarations within it (as
  // Qt's reader ends them) are the form's, the texts between them its texts.
  qsizetype textFrom = 0;
  const auto addText = [&](qsizetype end) {
    qsizetype from = textFrom;
    const auto nextDeclaration = [&] {
      const qsizetype at = QStringView(row).sliced(from, end - from).indexOf(u"<!");
      return at < 0 ? -1 : from + at;
    };
    for (qsizetype open = nextDeclaration(); open >= 0; open = nextDeclaration()) {
      const bool comment = QStringView(row).sliced(open).startsWith(u"<!--");
      const qsizetype close =
          comment ? row.indexOf(QStringLiteral("-->"), open + 4) : row.indexOf(u'>', open + 2);
      const qsizetype after = close < 0 ? -1 : close + (comment ? 3 : 1);
      if (after < 0 || after > end) {
        // Qt's reader ends it elsewhere than the tags were read.
        scanned.ownForm = true;
        break;
      }
      addPart(from, open);
      form += QStringView(row).sliced(open, after - open);
      from = after;
    }
    addPart(from, end);
  };
  // A mark or a private-use character in the markup would read as a probe's mark.
  for (const QChar c : row) {
    if (c == kSlot || (c.unicode() >= kFirstMark && c.unicode() <= kLastPrivate)) {
      scanned.ownForm = true;
      break;
    }
  }
  HtmlScan scan(row);
  int tables = 0;  // of the row's own, open
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    addText(tag->start);
    textFrom = tag->end;
    if (!tag->endTag && HoldsRawText(tag->name)) scanned.ownForm = true;
    if (tag->name == u"table") tables += tag->endTag ? -1 : 1;
    if (tag->name == u"tr" && !tag->endTag && tables == 0) ++scanned.tableRows;
    if (tag->endTag || !tag->closed || names.KeepAll()) {
      form += QStringView(row).sliced(tag->start, tag->end - tag->start);
      continue;
    }
    // The tag without the attributes that style nothing.
    qsizetype copied = tag->start;
    for (const HtmlAttribute& attribute : tag->attributes) {
      const qsizetype end = AttributeEnd(attribute);
      const QStringView value = attribute.valued ? scan.Value(attribute) : QStringView();
      if (attribute.name == u"class") {
        QString kept;
        for (const QStringView token : value.tokenize(u' ', Qt::SkipEmptyParts)) {
          if (!names.Styles(token.trimmed())) continue;
          if (!kept.isEmpty()) kept += u' ';
          kept += token.trimmed();
        }
        form += QStringView(row).sliced(copied, attribute.nameStart - copied);
        if (!kept.isEmpty()) form += QStringLiteral("class=\"") + kept + u'"';
        copied = end;
      } else if ((attribute.name == u"id" || attribute.name == u"name" ||
                  attribute.name == u"title") &&
                 (attribute.name == u"title" || !names.Styles(value))) {
        form += QStringView(row).sliced(copied, attribute.nameStart - copied);
        copied = end;
      } else if (attribute.name == u"href" && attribute.valued) {
        // A link lays out as a link whatever it leads to.
        form += QStringView(row).sliced(copied, attribute.nameStart - copied);
        form += QStringLiteral("href=\"#\"");
        copied = end;
      }
    }
    form += QStringView(row).sliced(copied, tag->end - copied);
  }
  addText(row.size());
  if (scanned.texts.size() > static_cast<size_t>(kMostTexts)) scanned.ownForm = true;
  return scanned;
}

QString ProbeMarkup(const QString& form) {
  QString probe;
  probe.reserve(form.size() + 64);
  char16_t mark = kFirstMark;
  for (const QChar c : form) {
    if (c != kSlot) {
      probe += c;
      continue;
    }
    probe += QChar(mark);
    probe += QStringLiteral("  ");
    probe += QChar(static_cast<char16_t>(mark + 1));
    mark = static_cast<char16_t>(mark + 2);
  }
  return probe;
}

bool DecodeText(QStringView raw, QChar blank, QString& out, bool keepBlanks) {
  // The entities the values are escaped with, read without asking.
  static constexpr std::pair<std::u16string_view, char16_t> kEntities[] = {
      {u"&amp;", u'&'},  {u"&lt;", u'<'},    {u"&gt;", u'>'},         {u"&quot;", u'"'},
      {u"&#39;", u'\''}, {u"&apos;", u'\''}, {u"&nbsp;", QChar::Nbsp}};
  const qsizetype size = raw.size();
  bool inBlanks = false;  // within a run of blanks collapsed into one
  // A character of the text (as written, or of an entity, whose blanks Qt's reader collapses as
  // it collapses those written), `edge` where it is the text's first or last.
  const auto take = [&](QChar c, bool edge) {
    if (IsCollapsible(c)) {
      // Blanks at a text's ends would collapse with the form's beside it.
      if (edge) return false;
      if (keepBlanks) {
        if (c != u' ') return false;
        out += blank;
      } else if (!inBlanks) {
        out += blank;
      }
      inBlanks = true;
      return true;
    }
    inBlanks = false;
    if (!IsPlain(c)) return false;
    out += c;
    return true;
  };
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = raw[i];
    if (c == u'&') {
      bool known = false;
      for (const auto& [entity, decoded] : kEntities) {
        const QStringView name(entity.data(), static_cast<qsizetype>(entity.size()));
        if (raw.sliced(i).startsWith(name)) {
          out += QChar(decoded);
          inBlanks = false;
          i += name.size() - 1;
          known = true;
          break;
        }
      }
      if (known) continue;
      // As Qt's reader takes an entity: up to a ";" within nine characters and before any
      // blank; else (a ";" beyond the text would take markup into its name) the "&" is text.
      qsizetype end = -1;
      for (qsizetype k = i + 1; k < size && k - i <= 9; ++k) {
        if (raw[k].isSpace()) break;
        if (raw[k] == u';') {
          end = k;
          break;
        }
      }
      const EntityReading reading = end < 0 ? EntityReading{EntityReading::kText, {}}
                                            : ReadEntity(raw.sliced(i, end + 1 - i));
      if (reading.kind == EntityReading::kOdd) return false;
      if (reading.kind == EntityReading::kText) {
        out += c;  // and the rest read as text
        inBlanks = false;
        continue;
      }
      for (qsizetype k = 0; k < reading.text.size(); ++k) {
        const bool edge = (i == 0 && k == 0) || (end + 1 == size && k + 1 == reading.text.size());
        if (!take(reading.text[k], edge)) return false;
      }
      i = end;
      continue;
    }
    if (c == u'<' || !take(c, i == 0 || i + 1 == size)) return false;
  }
  return true;
}

namespace {

// A block's pieces, formats and layout facts as Qt read and laid out a probe. False when a mark is
// out of place (a text's two marks not together).
bool ReadBlock(const QTextBlock& block, double cellWidth, int texts, std::vector<int>& found,
               BlockRecipe& recipe) {
  static std::atomic<uint64_t> read{0};
  recipe.id = ++read;
  recipe.charFormat = block.charFormat();
  recipe.blockFormat = block.blockFormat();
  recipe.nowrap = recipe.blockFormat.nonBreakableLines();
  recipe.indentWidth = static_cast<int>(block.document()->indentWidth());
  bool picture = false;
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QString text = fragment.text();
    const QTextCharFormat format = fragment.charFormat();
    picture = picture || format.isImageFormat() || text.contains(QChar::ObjectReplacementCharacter);
    const int formatIndex = static_cast<int>(recipe.formats.size());
    recipe.formats.push_back(format);
    QString literal;
    const auto flush = [&] {
      if (literal.isEmpty()) return;
      recipe.pieces.push_back({literal, -1, QChar(), formatIndex});
      literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (!IsMark(c, texts)) {
        literal += c;
        continue;
      }
      // Its two blanks: collapsed into one, or both kept.
      const int offset = c.unicode() - kFirstMark;
      const char16_t close = static_cast<char16_t>(c.unicode() + 1);
      const bool collapsed =
          i + 2 < text.size() && IsProbeBlank(text[i + 1]) && text[i + 2].unicode() == close;
      const bool kept = i + 3 < text.size() && text[i + 1] == u' ' && text[i + 2] == u' ' &&
                        text[i + 3].unicode() == close;
      if (offset % 2 != 0 || !(collapsed || kept)) return false;
      flush();
      BlockRecipe::Piece piece{QString(), offset / 2, text[i + 1], formatIndex};
      piece.keepBlanks = kept;
      recipe.pieces.push_back(std::move(piece));
      ++found[static_cast<size_t>(offset / 2)];
      i += kept ? 3 : 2;
    }
    flush();
  }
  const QTextLayout* lines = block.layout();
  const double lineWidth =
      lines != nullptr && lines->lineCount() > 0 ? lines->lineAt(0).width() : cellWidth;
  recipe.around = cellWidth - lineWidth;
  const QTextBlockFormat& format = recipe.blockFormat;
  const double indent = format.indent() * recipe.indentWidth;
  recipe.padding =
      recipe.around - format.leftMargin() - format.rightMargin() - indent - format.textIndent();
  // (A line height other than the font's changes where lines stand, not where they break: Qt's
  // text layout lays such a block out as the document does.)
  recipe.ownDocument = picture || format.indent() != 0 || format.textIndent() != 0;
  return true;
}

}  // namespace

bool ReadRecipe(QTextDocument& document, QTextTable* table, int first, int count, double openWidth,
                int texts, RowRecipe& recipe) {
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  std::vector<int> found(static_cast<size_t>(std::max(texts, 0)), 0);
  recipe.tableRows = count;
  recipe.columns = table->columns();
  recipe.cells.clear();
  const double tablePadding = table->format().cellPadding();
  for (int row = first; row < first + count; ++row) {
    int place = 0;
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      if (cell.rowSpan() > 1) return false;
      CellRecipe read;
      read.tableRow = row - first;
      read.place = place++;
      read.column = column;
      read.span = cell.columnSpan();
      const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      const auto padding = [&](QTextFormat::Property property) {
        return cellFormat.hasProperty(property) ? cellFormat.doubleProperty(property)
                                                : tablePadding;
      };
      read.verticalPadding =
          padding(QTextFormat::TableCellTopPadding) + padding(QTextFormat::TableCellBottomPadding);
      // The width its columns have together in open columns (the spacing and borders between
      // spanned columns are beside its lines, here as on the pages).
      const double width = openWidth * read.span;
      // What the cell has beside its content (its paddings, read from its blocks' lines where it
      // has any) and the tables it holds.
      double beside = std::numeric_limits<double>::max(), tables = 0;
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
          read.opaque = true;
          tables = std::max(tables, layout->frameBoundingRect(frame).width());
          continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        BlockRecipe blockRecipe;
        if (!ReadBlock(block, width, texts, found, blockRecipe)) return false;
        if (block.textList() != nullptr) read.opaque = true;
        beside = std::min(beside, blockRecipe.padding);
        // Of a block in a list or beside a table, its lines as Qt laid them out.
        if (const QTextLayout* lines = block.layout()) {
          for (int k = 0; k < lines->lineCount(); ++k) {
            const QTextLine line = lines->lineAt(k);
            read.opaqueNeed =
                std::max(read.opaqueNeed,
                         blockRecipe.around + std::max(0.0, line.x()) + line.naturalTextWidth());
          }
        }
        read.written.push_back(std::move(blockRecipe));
      }
      if (beside == std::numeric_limits<double>::max()) {
        beside = padding(QTextFormat::TableCellLeftPadding) +
                 padding(QTextFormat::TableCellRightPadding);
      }
      read.opaqueNeed = std::max(read.opaqueNeed, tables + beside);
      recipe.cells.push_back(std::move(read));
    }
  }
  // Every text's marks found once, in a cell.
  return std::all_of(found.begin(), found.end(), [](int n) { return n == 1; });
}

void ReadWrapped(QTextTable* table, int first, int texts, RowRecipe& recipe) {
  std::vector<int> found(static_cast<size_t>(std::max(texts, 0)), 0);
  for (CellRecipe& cell : recipe.cells) {
    cell.wrapped.clear();
    cell.wrappable = false;
    const QTextTableCell read = table->cellAt(first + cell.tableRow, cell.column);
    if (cell.opaque || read.row() != first + cell.tableRow || read.column() != cell.column) {
      continue;
    }
    std::vector<BlockRecipe> blocks;
    bool same = true;
    for (QTextFrame::iterator it = read.begin(); !it.atEnd() && same; ++it) {
      const QTextBlock block = it.currentBlock();
      if (it.currentFrame() != nullptr || !block.isValid()) {
        same = false;
        break;
      }
      BlockRecipe blockRecipe;
      same = ReadBlock(block, 0, texts, found, blockRecipe);
      blocks.push_back(std::move(blockRecipe));
    }
    if (!same || blocks.size() != cell.written.size()) continue;
    bool wraps = true;
    for (size_t b = 0; b < blocks.size(); ++b) {
      // The layout facts are the written block's: the same paddings and margins.
      blocks[b].around = cell.written[b].around;
      blocks[b].padding = cell.written[b].padding;
      wraps = wraps && !blocks[b].nowrap;
    }
    cell.wrappable = wraps;
    cell.wrapped = std::move(blocks);
  }
}

bool KeepsLines(const CellRecipe& cell) {
  for (size_t b = 0; b < cell.written.size(); ++b) {
    const BlockRecipe& written = cell.written[b];
    if (written.nowrap) return true;
    if (b >= cell.wrapped.size()) continue;
    const BlockRecipe& wrapped = cell.wrapped[b];
    if (written.pieces.size() != wrapped.pieces.size()) return true;
    for (size_t k = 0; k < written.pieces.size(); ++k) {
      const BlockRecipe::Piece& one = written.pieces[k];
      const BlockRecipe::Piece& other = wrapped.pieces[k];
      if (one.text != other.text || one.blank != other.blank || one.literal != other.literal) {
        return true;
      }
    }
  }
  return false;
}

bool BuildBlock(const BlockRecipe& recipe, const QString& row, const TextPlaces& texts,
                BlockText& out) {
  out.text.clear();
  out.formats.clear();
  out.recipeFormats.clear();
  for (const BlockRecipe::Piece& piece : recipe.pieces) {
    const qsizetype start = out.text.size();
    if (piece.text < 0) {
      out.text += piece.literal;
    } else {
      if (piece.text >= static_cast<int>(texts.size())) return false;
      const auto [at, length] = texts[static_cast<size_t>(piece.text)];
      if (at < 0 || length < 0 || at + length > row.size() ||
          !DecodeText(QStringView(row).sliced(at, length), piece.blank, out.text,
                      piece.keepBlanks)) {
        return false;
      }
    }
    const qsizetype length = out.text.size() - start;
    if (length == 0) continue;
    if (!out.recipeFormats.empty() && out.recipeFormats.back() == piece.format &&
        out.formats.back().start + out.formats.back().length == start) {
      out.formats.back().length += static_cast<int>(length);
    } else {
      out.formats.append({static_cast<int>(start), static_cast<int>(length),
                          recipe.formats[static_cast<size_t>(piece.format)]});
      out.recipeFormats.push_back(piece.format);
    }
  }
  return true;
}

// What a layout keeps of a recipe: its font, what its lines as written came to by text, and the
// letters met in each format with the widest of them.
struct CellLayout::Owned {
  QFont font;
  struct Letters {
    std::unique_ptr<QFontMetricsF> metrics;
    std::vector<uint64_t> seen;  // a bit for each character of the Basic Multilingual Plane
    double widest = 0;
  };
  std::vector<Letters> letters;
  QHash<QString, BlockLines> open;
  // Its lines at widths narrower than its lines, by the width and the text: rows whose cells
  // repeat a text (a course, a variation, a town) at a column's width are laid out once.
  QHash<std::pair<double, QString>, BlockLines> narrowed;
  // The formats with their fonts resolved against the block's, for laying the block out among
  // others in one layout.
  std::vector<QTextCharFormat> resolved;
  QTextCharFormat resolvedBlock;
  // Of each format and of the block's own: the layout's font (of fonts_) it lays out as, when it
  // lays out nothing but its font; -1 when it does more.
  std::vector<int> plainFonts;
  int plainBlockFont = -1;
  // Of its texts met last, the widest word and figure; of those with a picture, laid out in a
  // document of their own, the widest piece.
  QHash<QString, std::pair<double, double>> words;
  QHash<QString, double> pieces;
};

CellLayout::CellLayout() = default;
CellLayout::~CellLayout() = default;

namespace {

// The texts of a recipe whose lines as written are kept: the figures that repeat row after row
// (a variation, an empty beacon's column) are laid out once, and what is kept stays small.
constexpr qsizetype kRememberedTexts = 512;
// The texts and widths of a recipe whose lines at a width are kept: a column's texts over the
// rows at its width.
constexpr qsizetype kRememberedNarrowed = 4096;

// What a block's lines are kept by: its text, and where its formats split it (two rows whose
// values join into one text may split it otherwise between bold and plain, and lay it out
// otherwise).
QString KeptBy(const BlockText& text) {
  if (text.formats.isEmpty()) return text.text;
  QString key = text.text;
  key += QChar(0xffff);
  for (qsizetype k = 0; k < text.formats.size(); ++k) {
    const QTextLayout::FormatRange& range = text.formats[k];
    const int format = static_cast<size_t>(k) < text.recipeFormats.size()
                           ? text.recipeFormats[static_cast<size_t>(k)]
                           : -1;
    for (const int value : {range.start, range.length, format}) {
      key += QChar(static_cast<char16_t>(value & 0xffff));
      key += QChar(static_cast<char16_t>((value >> 16) & 0xffff));
    }
  }
  return key;
}

}  // namespace

void CellLayout::Remember(Owned& owned, const QString& text, const BlockLines& lines) {
  if (owned.open.size() >= kRememberedTexts) owned.open.clear();
  owned.open.insert(text, lines);
}

CellLayout::Owned& CellLayout::Own(const BlockRecipe& recipe) {
  std::unique_ptr<Owned>& owned = owned_[recipe.id];
  if (!owned) {
    owned = std::make_unique<Owned>();
    owned->font = recipe.charFormat.font();
    owned->letters.resize(recipe.formats.size());
    for (const QTextCharFormat& format : recipe.formats) {
      QTextCharFormat resolved = format;
      resolved.setFont(format.font().resolve(owned->font));
      owned->resolved.push_back(resolved);
    }
    // The block's own format lays out as its font: a cell's also tells the table of its cell.
    owned->resolvedBlock.setFont(owned->font);
    for (const QTextCharFormat& format : owned->resolved)
      owned->plainFonts.push_back(FontOf(format));
    owned->plainBlockFont = FontOf(owned->resolvedBlock);
  }
  return *owned;
}

int CellLayout::PlainFont(const Owned& owned, const BlockText& text) const {
  // Its one font, when every format of it lays out as that font alone (an empty block, as its
  // own).
  int font = text.recipeFormats.empty()
                 ? owned.plainBlockFont
                 : owned.plainFonts[static_cast<size_t>(text.recipeFormats.front())];
  for (const int format : text.recipeFormats) {
    if (owned.plainFonts[static_cast<size_t>(format)] != font) return -1;
  }
  return font;
}

int CellLayout::FontOf(const QTextCharFormat& format) {
  // Of a format's properties, those that lay nothing out beside its font: its colours, an
  // anchor, a tooltip.
  static const std::set<int> kDrawnOnly = {
      QTextFormat::ForegroundBrush, QTextFormat::BackgroundBrush,    QTextFormat::AnchorHref,
      QTextFormat::AnchorName,      QTextFormat::IsAnchor,           QTextFormat::TextToolTip,
      QTextFormat::OutlinePen,      QTextFormat::TextUnderlineColor, QTextFormat::ObjectIndex};
  const QFont font = format.font();
  QTextCharFormat alone;
  alone.setFont(font);
  const QMap<int, QVariant> properties = format.properties();
  for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
    if (kDrawnOnly.count(it.key()) != 0) continue;
    if (!alone.hasProperty(it.key()) || alone.property(it.key()) != it.value()) return -1;
  }
  for (size_t k = 0; k < fonts_.size(); ++k) {
    if (fonts_[k] == font) return static_cast<int>(k);
  }
  fonts_.push_back(font);
  return static_cast<int>(fonts_.size()) - 1;
}

void CellLayout::OpenLines(const std::vector<const BlockRecipe*>& recipes,
                           const std::vector<const BlockText*>& texts,
                           std::vector<BlockLines>& out) {
  // The blocks that lay out alike among others (left to right, without tab stops, pictures or
  // soft hyphens, which a line's end shows) are joined, each followed by a line separator in its
  // last format (a line of its own font): their lines as written are the lines of one text layout
  // that never wraps, as wide as need be. Blocks all of one font and formats that lay out nothing
  // else join in a layout of that font alone, which looks its font up once (the font database is
  // looked up under a lock all threads share); the rest join in one layout with their formats. The
  // others are laid out each alone.
  out.assign(recipes.size(), BlockLines());
  struct Joined {
    int font = -1;  // of fonts_, or -1: with formats
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<std::pair<qsizetype, size_t>> starts;  // where each block starts
  };
  std::vector<Joined> joined(1);  // the first with formats
  for (size_t i = 0; i < recipes.size(); ++i) {
    const BlockRecipe& recipe = *recipes[i];
    const BlockText& text = *texts[i];
    const Owned& owned = Own(recipe);
    if (recipe.ownDocument || !recipe.blockFormat.tabPositions().isEmpty() ||
        recipe.blockFormat.layoutDirection() == Qt::RightToLeft || text.text.isRightToLeft() ||
        text.text.contains(QChar::SoftHyphen)) {
      out[i] = Lines(recipe, text, kOpen);
      continue;
    }
    const auto known = owned.open.constFind(KeptBy(text));
    if (known != owned.open.cend()) {
      out[i] = *known;
      continue;
    }
    const int font = PlainFont(owned, text);
    Joined* into = &joined.front();
    if (font >= 0) {
      into = nullptr;
      for (Joined& group : joined) {
        if (group.font == font) into = &group;
      }
      if (into == nullptr) {
        joined.push_back({font, {}, {}, {}});
        into = &joined.back();
      }
    }
    const qsizetype start = into->text.size();
    into->starts.emplace_back(start, i);
    into->text += text.text;
    if (font < 0) {
      QTextCharFormat last = owned.resolvedBlock;
      for (qsizetype r = 0; r < text.formats.size(); ++r) {
        const QTextLayout::FormatRange& range = text.formats[r];
        last = owned.resolved[static_cast<size_t>(text.recipeFormats[static_cast<size_t>(r)])];
        into->formats.append({static_cast<int>(start + range.start), range.length, last});
      }
      if (text.formats.isEmpty()) {
        into->formats.append({static_cast<int>(start), static_cast<int>(text.text.size()), last});
      }
      into->formats.append({static_cast<int>(into->text.size()), 1, last});
    }
    into->text += QChar::LineSeparator;
  }
  for (const Joined& group : joined) {
    if (group.starts.empty()) continue;
    QTextLayout layout(group.text,
                       group.font >= 0 ? fonts_[static_cast<size_t>(group.font)] : QFont());
    if (group.font < 0) layout.setFormats(group.formats);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    const auto& starts = group.starts;
    std::vector<double> widest(starts.size(), 0.0);
    std::vector<uint64_t> shapes(starts.size(), kShapeBasis);
    size_t block = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(kOpen);
      // The empty line after the last separator is no block's.
      if (line.textStart() >= group.text.size()) break;
      while (block + 1 < starts.size() && line.textStart() >= starts[block + 1].first) ++block;
      AddLine(line, out[starts[block].second], shapes[block]);
      widest[block] = std::max(widest[block], line.naturalTextWidth());
    }
    layout.endLayout();
    for (size_t k = 0; k < starts.size(); ++k) {
      const size_t i = starts[k].second;
      out[i].need = widest[k] + recipes[i]->around;
      out[i].shape = shapes[k];
      Remember(Own(*recipes[i]), KeptBy(*texts[i]), out[i]);
    }
  }
}

void CellLayout::Forget() { owned_.clear(); }

QTextDocument& CellLayout::Scratch(const BlockRecipe& recipe, const BlockText& text,
                                   QTextOption::WrapMode wrap) {
  if (!scratch_) {
    scratch_ = std::make_unique<QTextDocument>();
    scratch_->setUndoRedoEnabled(false);
    scratch_->setDocumentMargin(0);
  }
  QTextDocument& document = *scratch_;
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(wrap);
  document.setDefaultTextOption(option);
  document.setIndentWidth(recipe.indentWidth);
  QTextCursor cursor(&document);
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  cursor.setBlockFormat(recipe.blockFormat);
  cursor.setBlockCharFormat(recipe.charFormat);
  qsizetype at = 0;
  for (const QTextLayout::FormatRange& range : text.formats) {
    if (range.start > at) cursor.insertText(text.text.mid(at, range.start - at), recipe.charFormat);
    cursor.insertText(text.text.mid(range.start, range.length), range.format);
    at = range.start + range.length;
  }
  if (at < text.text.size()) cursor.insertText(text.text.mid(at), recipe.charFormat);
  return document;
}

BlockLines CellLayout::Lines(const BlockRecipe& recipe, const BlockText& text, double width) {
  Owned& owned = Own(recipe);
  QString kept = KeptBy(text);
  if (width >= kOpen) {
    const auto known = owned.open.constFind(kept);
    if (known != owned.open.cend()) return *known;
    const BlockLines laid = LaidLines(owned, recipe, text, width);
    Remember(owned, kept, laid);
    return laid;
  }
  std::pair<double, QString> key{width, std::move(kept)};
  const auto known = owned.narrowed.constFind(key);
  if (known != owned.narrowed.cend()) return *known;
  const BlockLines laid = LaidLines(owned, recipe, text, width);
  if (owned.narrowed.size() >= kRememberedNarrowed) owned.narrowed.clear();
  owned.narrowed.insert(std::move(key), laid);
  return laid;
}

BlockLines CellLayout::LaidLines(Owned& owned, const BlockRecipe& recipe, const BlockText& text,
                                 double width) {
  BlockLines laid;
  uint64_t shape = kShapeBasis;
  const auto add = [&](const QTextLine& line) { AddLine(line, laid, shape); };
  if (recipe.ownDocument) {
    QTextDocument& document = Scratch(recipe, text, QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setTextWidth(width >= kOpen ? kOpen : std::max(0.0, width - recipe.padding));
    laid.need = recipe.padding + document.idealWidth();
    const QTextLayout* lines = document.begin().layout();
    for (int k = 0; lines != nullptr && k < lines->lineCount(); ++k) add(lines->lineAt(k));
    laid.shape = shape;
    return laid;
  }
  const int font = PlainFont(owned, text);
  QTextLayout layout(text.text, font >= 0 ? fonts_[static_cast<size_t>(font)] : owned.font);
  if (font < 0) layout.setFormats(text.formats);
  QTextOption option;
  const auto direction = recipe.blockFormat.layoutDirection();
  option.setTextDirection(direction != Qt::LayoutDirectionAuto ? direction
                          : text.text.isRightToLeft()          ? Qt::RightToLeft
                                                               : Qt::LeftToRight);
  option.setTabs(recipe.blockFormat.tabPositions());
  if (recipe.blockFormat.hasProperty(QTextFormat::BlockAlignment)) {
    option.setAlignment(recipe.blockFormat.alignment());
  }
  option.setWrapMode(recipe.nowrap ? QTextOption::ManualWrap
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const bool wordOrAnywhere = !recipe.nowrap;
  const double room = width >= kOpen ? kOpen : width - recipe.around;
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(room);
    // As the document's layout does: a line wider than its room (a letter wider than it) is laid
    // out again breaking anywhere, and the block's later lines wrap at words only.
    if (line.naturalTextWidth() > room) {
      if (wordOrAnywhere) {
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
      }
      line.setLineWidth(std::max(line.naturalTextWidth(), room));
      if (wordOrAnywhere) {
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
      }
    }
    widest = std::max(widest, line.naturalTextWidth());
    add(line);
  }
  layout.endLayout();
  laid.need = widest + recipe.around;
  laid.shape = shape;
  return laid;
}

void CellLayout::Words(const BlockRecipe& recipe, const BlockText& text, double& words,
                       double& figures) {
  // The block's own widest word and figure, kept by its text as its lines as written are.
  Owned& owned = Own(recipe);
  QString kept = KeptBy(text);
  const auto known = owned.words.constFind(kept);
  if (known != owned.words.cend()) {
    words = std::max(words, known->first);
    figures = std::max(figures, known->second);
    return;
  }
  double widest = 0, widestFigure = 0;
  BlockWords(recipe, text, widest, widestFigure);
  if (owned.words.size() >= kRememberedTexts) owned.words.clear();
  owned.words.insert(std::move(kept), {widest, widestFigure});
  words = std::max(words, widest);
  figures = std::max(figures, widestFigure);
}

void CellLayout::BlockWords(const BlockRecipe& recipe, const BlockText& text, double& words,
                            double& figures) {
  // Each word on a line of its own: a line of no width wrapping at words only.
  const auto take = [&](double width, QStringView line) {
    words = std::max(words, width);
    if (HasDigit(line)) figures = std::max(figures, width);
  };
  if (recipe.ownDocument) {
    QTextDocument& document = Scratch(recipe, text, QTextOption::WordWrap);
    document.setTextWidth(0);
    const QTextBlock block = document.begin();
    const QTextLayout* lines = block.layout();
    const QString blockText = block.text();
    for (int k = 0; lines != nullptr && k < lines->lineCount(); ++k) {
      const QTextLine line = lines->lineAt(k);
      take(recipe.padding + line.x() + line.naturalTextWidth() + recipe.blockFormat.rightMargin(),
           QStringView(blockText).sliced(line.textStart(), line.textLength()));
    }
    return;
  }
  const Owned& owned = Own(recipe);
  const int font = PlainFont(owned, text);
  QTextLayout layout(text.text, font >= 0 ? fonts_[static_cast<size_t>(font)] : owned.font);
  if (font < 0) layout.setFormats(text.formats);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  option.setTabs(recipe.blockFormat.tabPositions());
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(0);
    take(line.naturalTextWidth() + recipe.around,
         QStringView(text.text).sliced(line.textStart(), line.textLength()));
  }
  layout.endLayout();
}

double CellLayout::Letter(const BlockRecipe& recipe, const BlockText& text) {
  Owned& owned = Own(recipe);
  if (recipe.ownDocument && text.text.contains(QChar::ObjectReplacementCharacter)) {
    // A picture is a piece as wide as the document lays it out: the block laid out at no width,
    // each line holding the one piece (a letter, a picture) Qt cannot break.
    const QString key = KeptBy(text);
    const auto known = owned.pieces.constFind(key);
    if (known != owned.pieces.cend()) return *known;
    QTextDocument& document = Scratch(recipe, text, QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setTextWidth(0);
    const QTextLayout* lines = document.begin().layout();
    double widest = 0;
    for (int k = 0; lines != nullptr && k < lines->lineCount(); ++k) {
      const QTextLine line = lines->lineAt(k);
      widest = std::max(widest, recipe.padding + line.x() + line.naturalTextWidth() +
                                    recipe.blockFormat.rightMargin());
    }
    if (owned.pieces.size() >= kRememberedTexts) owned.pieces.clear();
    owned.pieces.insert(key, widest);
    return widest;
  }
  double widest = 0;
  for (qsizetype r = 0; r < text.formats.size(); ++r) {
    const QTextLayout::FormatRange& range = text.formats[r];
    const size_t format = static_cast<size_t>(text.recipeFormats[static_cast<size_t>(r)]);
    Owned::Letters& letters = owned.letters[format];
    if (!letters.metrics) {
      letters.metrics =
          std::make_unique<QFontMetricsF>(recipe.formats[format].font().resolve(owned.font));
      letters.seen.assign(65536 / 64, 0);
    }
    const QStringView part = QStringView(text.text).sliced(range.start, range.length);
    for (qsizetype i = 0; i < part.size(); ++i) {
      if (part[i].isHighSurrogate() && i + 1 < part.size()) {
        letters.widest = std::max(letters.widest,
                                  letters.metrics->horizontalAdvance(part.sliced(i, 2).toString()));
        ++i;
        continue;
      }
      const char16_t c = part[i].unicode();
      uint64_t& bits = letters.seen[c / 64];
      const uint64_t bit = uint64_t{1} << (c % 64);
      if ((bits & bit) != 0) continue;
      bits |= bit;
      letters.widest = std::max(letters.widest, letters.metrics->horizontalAdvance(part[i]));
    }
    widest = std::max(widest, letters.widest);
  }
  return widest + recipe.around;
}

}  // namespace plotwise
