// A long report's rows read from their markup's forms (report/rowcells): each row's blocks, made
// from its form's probe and its texts, are Qt's own reading of the row, as written and with its
// cells given white-space: normal, whatever its values hold (entities, runs of blanks, quotes,
// markup as text, Cyrillic, a no-break space of the template's) and whatever the template puts
// beside them (every entity Qt knows, comments, runs of blanks); each block laid out as written
// is as wide as Qt's layout of the row makes it; rows differing only in attributes that style
// nothing share a form; a text Qt reads otherwise than the form's marks makes its row one of its
// own.
#include "report/rowcells.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>
#include <vector>

#include "paged_fixtures.h"
#include "report/htmlscan.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::PointRow;
using plotwise::testing::RoutePoints;
using plotwise::testing::ShippedParts;
using plotwise::testing::ShippedTemplate;
using plotwise::testing::TemplateChanges;

namespace {

// The continuation of a filled report: its head's markup up to its body and from the rows' table
// on (the rows' table holding its header rows only).
QString Continuation(const QString& head) {
  qsizetype bodyEnd = -1, tableStart = -1;
  HtmlScan scan(head);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->name == u"body" && !tag->endTag && bodyEnd < 0) bodyEnd = tag->end;
    if (tag->name == u"table" && !tag->endTag) tableStart = tag->start;
  }
  return head.left(bodyEnd) + head.mid(tableStart);
}

// A document of the markup, laid out in open columns; its rows' table.
struct Read {
  QTextDocument document;
  QTextTable* table = nullptr;
  double open = 4000;
};

void ReadOpen(Read& read, const QString& html) {
  read.document.setHtml(html);
  read.document.setDocumentMargin(0);
  QList<QTextFrame*> frames = read.document.rootFrame()->childFrames();
  read.table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.front());
  if (read.table == nullptr) return;
  QTextTableFormat format = read.table->format();
  QList<QTextLength> widths;
  for (int c = 0; c < read.table->columns(); ++c) {
    widths << QTextLength(QTextLength::FixedLength, read.open);
  }
  format.setColumnWidthConstraints(widths);
  read.table->setFormat(format);
  read.document.setTextWidth(read.open * (read.table->columns() + 2));
  read.document.documentLayout()->documentSize();
}

// Names that test what Qt makes of a value.
const QString kNames[] = {
    QStringLiteral("Klin"),
    QStringLiteral("Vyshny  Volochyok"),  // two blanks, kept by the escaping
    QStringLiteral("O'Hare & <Sons> \"East\""),
    QStringLiteral("Вышний Волочёк"),
    QStringLiteral("Pereslavl-Zalessky"),
    QString(),
    QStringLiteral("Spas\u00a0Zaulok"),  // a no-break space of the value's own
    QStringLiteral("Novoye Devyatkino Vsevolozhsky District"),
};

std::vector<PointRow> TrickyPoints(int count) {
  std::vector<PointRow> points = RoutePoints(count);
  for (int i = 0; i < count; ++i) {
    PointRow& point = points[static_cast<size_t>(i)];
    point["Name"] = kNames[static_cast<size_t>(i) % std::size(kNames)];
    point["Type"] = i % 3 == 0 ? QStringLiteral("VOR") : QStringLiteral("Intersection");
    point["Style"] = i % 4 == 0 ? QStringLiteral("font-size: 9pt") : QString();
  }
  return points;
}

// The entities of HTML 4.
const char* const kHtml4Entities[] = {
    "AElig",   "Aacute",  "Acirc",  "Agrave",  "Alpha",    "Aring",  "Atilde", "Auml",   "Beta",
    "Ccedil",  "Chi",     "Dagger", "Delta",   "ETH",      "Eacute", "Ecirc",  "Egrave", "Epsilon",
    "Eta",     "Euml",    "Gamma",  "Iacute",  "Icirc",    "Igrave", "Iota",   "Iuml",   "Kappa",
    "Lambda",  "Mu",      "Ntilde", "Nu",      "OElig",    "Oacute", "Ocirc",  "Ograve", "Omega",
    "Omicron", "Oslash",  "Otilde", "Ouml",    "Phi",      "Pi",     "Prime",  "Psi",    "Rho",
    "Scaron",  "Sigma",   "THORN",  "Tau",     "Theta",    "Uacute", "Ucirc",  "Ugrave", "Upsilon",
    "Uuml",    "Xi",      "Yacute", "Yuml",    "Zeta",     "aacute", "acirc",  "acute",  "aelig",
    "agrave",  "alefsym", "alpha",  "amp",     "and",      "ang",    "aring",  "asymp",  "atilde",
    "auml",    "bdquo",   "beta",   "brvbar",  "bull",     "cap",    "ccedil", "cedil",  "cent",
    "chi",     "circ",    "clubs",  "cong",    "copy",     "crarr",  "cup",    "curren", "dArr",
    "dagger",  "darr",    "deg",    "delta",   "diams",    "divide", "eacute", "ecirc",  "egrave",
    "empty",   "emsp",    "ensp",   "epsilon", "equiv",    "eta",    "eth",    "euml",   "euro",
    "exist",   "fnof",    "forall", "frac12",  "frac14",   "frac34", "frasl",  "gamma",  "ge",
    "gt",      "hArr",    "harr",   "hearts",  "hellip",   "iacute", "icirc",  "iexcl",  "igrave",
    "image",   "infin",   "int",    "iota",    "iquest",   "isin",   "iuml",   "kappa",  "lArr",
    "lambda",  "lang",    "laquo",  "larr",    "lceil",    "ldquo",  "le",     "lfloor", "lowast",
    "loz",     "lrm",     "lsaquo", "lsquo",   "lt",       "macr",   "mdash",  "micro",  "middot",
    "minus",   "mu",      "nabla",  "nbsp",    "ndash",    "ne",     "ni",     "not",    "notin",
    "nsub",    "ntilde",  "nu",     "oacute",  "ocirc",    "oelig",  "ograve", "oline",  "omega",
    "omicron", "oplus",   "or",     "ordf",    "ordm",     "oslash", "otilde", "otimes", "ouml",
    "para",    "part",    "permil", "perp",    "phi",      "pi",     "piv",    "plusmn", "pound",
    "prime",   "prod",    "prop",   "psi",     "quot",     "rArr",   "radic",  "rang",   "raquo",
    "rarr",    "rceil",   "rdquo",  "real",    "reg",      "rfloor", "rho",    "rlm",    "rsaquo",
    "rsquo",   "sbquo",   "scaron", "sdot",    "sect",     "shy",    "sigma",  "sigmaf", "sim",
    "spades",  "sub",     "sube",   "sum",     "sup",      "sup1",   "sup2",   "sup3",   "supe",
    "szlig",   "tau",     "there4", "theta",   "thetasym", "thinsp", "thorn",  "tilde",  "times",
    "trade",   "uArr",    "uacute", "uarr",    "ucirc",    "ugrave", "uml",    "upsih",  "upsilon",
    "uuml",    "weierp",  "xi",     "yacute",  "yen",      "yuml",   "zeta",   "zwj",    "zwnj",
};

// What the comparison of rows with Qt's reading found: the rows Qt reads itself (their own
// form), and those whose texts the program's recipe did not build (measured as Qt reads them).
struct Compared {
  QStringList own, unbuilt;
};

// Each of the rows after the continuation: its blocks as made from its form's probe and its texts
// are Qt's reading of it, in text and formats, as written and wrapped (`wrapping`: the
// continuation with every cell wrapping); as written, each block is as wide as Qt lays it out,
// and laid out with the row's other blocks as wide and tall as alone.
void CompareWithQt(const QString& continuation, const QString& wrapping, const StyleNames& names,
                   const QStringList& rows, Compared& compared) {
  Read asWritten, asWrapped;
  ReadOpen(asWritten, continuation + rows.join(QString()));
  ReadOpen(asWrapped, wrapping + rows.join(QString()));
  QVERIFY(asWritten.table && asWrapped.table);
  int header = asWritten.table->rows();
  std::vector<ScannedRow> scannedRows;
  for (const QString& row : rows) {
    scannedRows.push_back(ScanRow(row, names));
    header -= scannedRows.back().tableRows;
  }
  QVERIFY(header >= 0);
  CellLayout cells;
  int at = header;
  for (int r = 0; r < rows.size(); ++r) {
    const QString& row = rows[r];
    const ScannedRow& scanned = scannedRows[static_cast<size_t>(r)];
    const int first = at;
    at += scanned.tableRows;
    if (scanned.ownForm) {
      compared.own << row;
      continue;
    }
    // The form's probe as written and wrapped.
    Read probe, probeWrapped;
    ReadOpen(probe, continuation + ProbeMarkup(scanned.form));
    ReadOpen(probeWrapped, wrapping + ProbeMarkup(scanned.form));
    QVERIFY(probe.table && probeWrapped.table);
    const int probeHeader = probe.table->rows() - scanned.tableRows;
    RowRecipe recipe;
    QVERIFY2(ReadRecipe(probe.document, probe.table, probeHeader, scanned.tableRows, probe.open,
                        static_cast<int>(scanned.texts.size()), recipe),
             qPrintable(row));
    ReadWrapped(probeWrapped.table, probeHeader, static_cast<int>(scanned.texts.size()), recipe);
    bool built = true;
    for (const CellRecipe& cell : recipe.cells) {
      for (const bool wrapped : {false, true}) {
        const auto& blocks = wrapped ? cell.wrapped : cell.written;
        Read& qt = wrapped ? asWrapped : asWritten;
        const QTextTableCell read = qt.table->cellAt(first + cell.tableRow, cell.column);
        QTextFrame::iterator it = read.begin();
        for (const BlockRecipe& block : blocks) {
          QVERIFY(!it.atEnd());
          const QTextBlock qtBlock = it.currentBlock();
          ++it;
          BlockText made;
          if (!BuildBlock(block, row, scanned.texts, made)) {
            built = false;
            continue;
          }
          const QString where = QStringLiteral("row %1, column %2%3: ")
                                    .arg(r)
                                    .arg(cell.column)
                                    .arg(wrapped ? ", wrapped" : "");
          QVERIFY2(made.text == qtBlock.text(),
                   qPrintable(where + made.text + " | " + qtBlock.text() + " of " + row));
          // Formats: the same font over each character.
          const QList<QTextLayout::FormatRange> qtFormats = qtBlock.textFormats();
          for (const QTextLayout::FormatRange& range : made.formats) {
            for (const QTextLayout::FormatRange& other : qtFormats) {
              if (other.start >= range.start + range.length ||
                  range.start >= other.start + other.length) {
                continue;
              }
              QVERIFY2(range.format.font() == other.format.font(),
                       qPrintable(where + range.format.font().toString() + " | " +
                                  other.format.font().toString() + " " + made.text +
                                  QStringLiteral(" %1+%2 %3+%4")
                                      .arg(range.start)
                                      .arg(range.length)
                                      .arg(other.start)
                                      .arg(other.length)));
            }
          }
          // As written, as wide as Qt lays it out.
          if (wrapped || block.ownDocument) continue;
          const BlockLines lines = cells.Lines(block, made, CellLayout::kOpen);
          double widest = 0;
          for (int k = 0; k < qtBlock.layout()->lineCount(); ++k) {
            widest = std::max(widest, qtBlock.layout()->lineAt(k).naturalTextWidth());
          }
          QVERIFY2(std::abs(lines.need - block.around - widest) < 1e-6 &&
                       lines.lines == qtBlock.layout()->lineCount(),
                   qPrintable(
                       where +
                       QStringLiteral("%1 against %2").arg(lines.need - block.around).arg(widest)));
        }
      }
    }
    if (!built) {
      compared.unbuilt << row;
      continue;
    }
    // Laid out together, the row's blocks as wide and tall as each alone.
    std::vector<const BlockRecipe*> blocks;
    std::vector<BlockText> texts;
    for (const CellRecipe& cell : recipe.cells) {
      for (const BlockRecipe& block : cell.written) blocks.push_back(&block);
    }
    texts.resize(blocks.size());
    std::vector<const BlockText*> made;
    for (size_t b = 0; b < blocks.size(); ++b) {
      QVERIFY(BuildBlock(*blocks[b], row, scanned.texts, texts[b]));
      made.push_back(&texts[b]);
    }
    CellLayout together;
    std::vector<BlockLines> joined;
    together.OpenLines(blocks, made, joined);
    for (size_t b = 0; b < blocks.size(); ++b) {
      CellLayout alone;
      const BlockLines one = alone.Lines(*blocks[b], texts[b], CellLayout::kOpen);
      QVERIFY2(std::abs(one.need - joined[b].need) < 1e-6 && one.lines == joined[b].lines &&
                   one.shape == joined[b].shape,
               qPrintable(QStringLiteral("row %1, block %2: %3").arg(r).arg(b).arg(texts[b].text)));
    }
  }
}

}  // namespace

class RowCellsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row of the shipped template and of templates users make: its blocks as made from its
  // form and texts are Qt's reading of it, in text and formats; wrapped, Qt's reading of it with
  // its cells wrapping; and laid out as written, each block is as wide as Qt lays it out.
  void eachRowsBlocksAreQtsReadingOfIt_data() {
    QTest::addColumn<TemplateChanges>("changes");
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    QTest::newRow("shipped") << TemplateChanges{};
    QTest::newRow("a class and a style from the row's values")
        << TemplateChanges{{"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
                           {"<td class=\"n\">{{FRDB1.Number}}</td>",
                            "<td class=\"n\" style=\"{{FRDB1.Style}}\">{{FRDB1.Number}}</td>"},
                           {style, style + "b.VOR { font-size: 11pt; }\n"}};
    QTest::newRow("the code joined to the name, in italics")
        << TemplateChanges{{"<b>{{FRDB1.ID}}</b> {{FRDB1.Name}}<br>",
                            "<b>{{FRDB1.ID}}</b>&nbsp;<i>{{FRDB1.Name}}</i><br>"}};
    QTest::newRow("lines 150 % tall")
        << TemplateChanges{{style, style + "td { line-height: 150%; }\n"}};
    QTest::newRow("names that wrap, the row's id and title") << TemplateChanges{
        {style, QString()},
        {"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr id=\"p{{FRDB1.Number}}\" title=\"{{FRDB1.Name}}\">"}};
  }
  void eachRowsBlocksAreQtsReadingOfIt() {
    QFETCH(TemplateChanges, changes);
    const QString text = ShippedTemplate(changes);
    const ReportParts parts = ShippedParts(text, TrickyPoints(24));
    const QString continuation = Continuation(parts.head);
    // The continuation with every cell wrapping: the classes that keep lines whole made normal.
    QString wrapping = continuation;
    wrapping.replace(QStringLiteral("td.n { text-align: right; white-space: nowrap; }"),
                     QStringLiteral("td.n { text-align: right; }"));
    wrapping.replace(QStringLiteral("td.w { white-space: nowrap; }"), QString());
    QVERIFY(wrapping != continuation);
    Compared compared;
    CompareWithQt(continuation, wrapping, StyleNames(parts.head), parts.rows, compared);
    if (QTest::currentTestFailed()) return;
    // The values all read as the marks: no row of its own.
    QCOMPARE(compared.own, QStringList());
    QCOMPARE(compared.unbuilt, QStringList());
  }

  // Texts that are no values' as the program escapes them, but a template's or a user's markup:
  // entities, comments, runs of blanks. Each is read by the program as Qt reads it, in cells that
  // wrap, that never wrap (their blanks no-break spaces), and that keep their blanks as written
  // ("white-space: pre" and "pre-wrap"); those that are ordinary markup are read without Qt
  // reading the row itself.
  void textsReadAsQtReadsThem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ordinary");
    const struct {
      const char* name;
      const char16_t* text;
      bool ordinary;
    } kCases[] = {
        {"a degree sign after a value", u"12.5&deg;", true},
        {"a dash, degrees and minutes", u"&mdash; 12&deg;30&prime; N", true},
        {"a number sign by its number", u"&#8470; 5", true},
        {"a number sign in hexadecimal", u"&#x2116;5 &#X2116;6", true},
        {"a number Qt reads as Windows-1252", u"a&#150;b &#128;", true},
        {"letters by their numbers", u"&#1042;&#1099;&#1096;&#1085;&#1080;&#1081;", true},
        {"a character beyond the plane", u"x&#x1F600;y", true},
        {"an entity Qt does not know", u"a &check; b &unknown;", true},
        {"an ampersand that is no entity", u"AT&T &amp; a&b c& d &; &#; &#x;", true},
        {"an entity without its semicolon", u"10&deg C &deg", true},
        {"a semicolon too far", u"a&thetasymxx; b&thetasym;", true},
        {"a number too large", u"a&#99999999999;b", true},
        {"two blanks", u"Vyshny  Volochyok", true},
        {"blanks of every kind", u"a \t\r\n\f b\tc\nd\r\ne", true},
        {"a no-break space among blanks", u"a \u00a0 b&nbsp; &nbsp;c", true},
        {"other spaces", u"a\u2003b \u2002 c\u2028d", true},
        {"a comment after a value", u"12.5<!-- the leg's course -->", true},
        {"a comment between words", u"a <!-- x --> b<!-- y -->c <!--z-->d", true},
        {"a comment with markup in it", u"a<!-- <td>here</td> --><b>b</b>", true},
        {"a comment with blanks after it", u"a<!-- x -->   b", true},
        {"a declaration", u"a <!x> b", true},
        {"blanks by their numbers and names", u"a&#32;b &#9; c&thinsp;km&ensp;&emsp;d", true},
        {"a line's end by its number", u"a&#8232;b", true},
        {"a line break by its number", u"a&#10;b", false},
        {"a paragraph's end by its number", u"a&#8233;b", false},
        {"a blank by its number at a text's end", u"a&#32;", false},
        {"a control character",
         u"a\x07"
         u"b",
         false},
        {"a comment Qt ends elsewhere", u"a<!-->b", false},
    };
    for (const auto& c : kCases) {
      QTest::newRow(c.name) << QString::fromUtf16(c.text) << c.ordinary;
    }
  }
  void textsReadAsQtReadsThem() {
    QFETCH(QString, text);
    QFETCH(bool, ordinary);
    const QString style = QStringLiteral(
        "td.w { white-space: nowrap; } td.p { white-space: pre; } td.q { white-space: pre-wrap; }");
    const QString continuation = QStringLiteral(
                                     "<html><head><style>%1</style></head><body><table>"
                                     "<tr><th>a</th><th>b</th><th>c</th><th>d</th></tr>\n")
                                     .arg(style);
    QString wrapping = continuation;
    wrapping.replace(style, QString());
    const QString cell = QStringLiteral("x ") + text + QStringLiteral(" y");
    const QStringList rows = {
        // Cells that wrap and that never wrap: read by the program whenever ordinary.
        QStringLiteral("<tr><td>%1</td><td class=\"w\">%1</td><td>%2</td><td>1</td></tr>\n")
            .arg(text, cell),
        // Cells that keep their blanks: what the program reads of them is Qt's reading.
        QStringLiteral("<tr><td class=\"p\">%1</td><td class=\"q\">%2</td><td>a</td><td>b</td>"
                       "</tr>\n")
            .arg(text, cell),
    };
    Compared compared;
    CompareWithQt(continuation, wrapping, StyleNames(continuation), rows, compared);
    if (QTest::currentTestFailed()) return;
    if (ordinary) {
      QCOMPARE(compared.own.contains(rows[0]), false);
      QCOMPARE(compared.unbuilt.contains(rows[0]), false);
    } else {
      QVERIFY(compared.own.contains(rows[0]) || compared.unbuilt.contains(rows[0]));
    }
  }

  // Every entity Qt's HTML reader knows (those of HTML 4, and &apos;), and names it does not know
  // (of HTML 5): the program reads each as Qt does, after a value, alone in a cell that never
  // wraps, and between blanks; only those that read as a blank at a text's end (alone in a cell)
  // leave the row to Qt.
  void everyEntityReadAsQtReadsIt() {
    QStringList names = {QStringLiteral("apos"), QStringLiteral("check"), QStringLiteral("NewLine"),
                         QStringLiteral("Tab"), QStringLiteral("DEG")};
    for (const char* name : kHtml4Entities) names << QString::fromLatin1(name);
    const QString continuation = QStringLiteral(
        "<html><head><style>td.w { white-space: nowrap; }</style></head><body><table>"
        "<tr><th>a</th><th>b</th><th>c</th></tr>\n");
    QString wrapping = continuation;
    wrapping.replace(QStringLiteral("td.w { white-space: nowrap; }"), QString());
    QStringList rows;
    for (const QString& name : names) {
      rows << QStringLiteral(
                  "<tr><td>12.5&%1;</td><td class=\"w\">&%1;</td><td>a &%1; b</td>"
                  "</tr>\n")
                  .arg(name);
    }
    Compared compared;
    CompareWithQt(continuation, wrapping, StyleNames(continuation), rows, compared);
    if (QTest::currentTestFailed()) return;
    QStringList leftToQt = compared.own + compared.unbuilt;
    for (QString& row : leftToQt) row = row.section(u'&', 1, 1).section(u';', 0, 0);
    leftToQt.sort();
    QCOMPARE(leftToQt, (QStringList{"emsp", "ensp", "thinsp"}));
  }

  // Rows that differ only in attributes that style nothing (an id, a title, a class the style
  // sheet never names) share a form; a class it names, or any attribute where a selector looks at
  // attributes, makes a form of its own.
  void attributesThatStyleNothingShareAForm() {
    const QString head = QStringLiteral(
        "<html><head><style>td.VOR { font-size: 9pt; } #p7 { color: red; }</style></head><body>"
        "<table><tr><th>#</th></tr>");
    const StyleNames names(head);
    const auto form = [&](const QString& row) { return ScanRow(row, names).form; };
    const QString first =
        form("<tr id=\"p1\" title=\"Klin\"><td class=\"p1 Intersection\">1</td></tr>");
    QCOMPARE(form("<tr id=\"p2\" title=\"Tver\"><td class=\"p2 Intersection\">2</td></tr>"), first);
    QVERIFY(form("<tr id=\"p3\" title=\"Tver\"><td class=\"p3 VOR\">3</td></tr>") != first);
    QVERIFY(form("<tr id=\"p7\" title=\"Tver\"><td class=\"p7 Intersection\">7</td></tr>") !=
            first);
    const StyleNames everything(QStringLiteral("<style>td[title] { color: red; }</style>"));
    QVERIFY(ScanRow("<tr><td title=\"a\">1</td></tr>", everything).form !=
            ScanRow("<tr><td title=\"b\">1</td></tr>", everything).form);
  }

  // A text Qt reads otherwise than the marks (line breaks of entities, or where a style may
  // keep them, a mark's own characters, a style sheet within the row, a comment Qt ends elsewhere
  // than HTML does) makes its row one of its own; values as they are escaped, other entities
  // (blanks among them), comments and runs of blanks do not.
  void textsQtReadsOtherwiseMakeARowOfItsOwn_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("own");
    QTest::newRow("escaped values") << "<tr><td>O&#39;Hare &amp; &lt;Sons&gt; &quot;E&quot; "
                                       "Vyshny &nbsp;Volochyok Вышний</td></tr>"
                                    << false;
    QTest::newRow("two blanks") << "<tr><td>Vyshny  Volochyok</td></tr>" << false;
    QTest::newRow("a tab") << "<tr><td>Vyshny\tVolochyok</td></tr>" << false;
    QTest::newRow("a line break") << "<tr><td>Vyshny\nVolochyok</td></tr>" << false;
    QTest::newRow("a line break where a style may keep it")
        << "<tr><td style=\"white-space: pre-line\">Vyshny\nVolochyok</td></tr>" << true;
    QTest::newRow("another entity") << "<tr><td>10&deg;</td></tr>" << false;
    QTest::newRow("a comment") << "<tr><td>10<!-- x -->&deg;</td></tr>" << false;
    QTest::newRow("a comment Qt ends elsewhere") << "<tr><td>10<!--></td><td>--></td></tr>" << true;
    QTest::newRow("a blank by its number") << "<tr><td>a&#32;b</td></tr>" << false;
    QTest::newRow("a line break by its number") << "<tr><td>a&#10;b</td></tr>" << true;
    QTest::newRow("a mark's character") << "<tr><td>a\ue001b</td></tr>" << true;
    QTest::newRow("a style sheet")
        << "<tr><td><style>td { color: red; }</style>a</td></tr>" << true;
  }
  void textsQtReadsOtherwiseMakeARowOfItsOwn() {
    QFETCH(QString, row);
    QFETCH(bool, own);
    const ScannedRow scanned = ScanRow(row, StyleNames(QString()));
    QCOMPARE(scanned.ownForm, own);
    QCOMPARE(scanned.tableRows, 1);
  }
};

QTEST_MAIN(RowCellsTest)
#include "rowcells_test.moc"
