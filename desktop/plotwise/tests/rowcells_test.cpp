// A long report's rows read from their markup's forms (report/rowcells): each row's blocks, made
// from its form's probe and its texts, are Qt's own reading of the row, as written and with its
// cells given white-space: normal, whatever its values hold (entities, runs of blanks, quotes,
// markup as text, Cyrillic, a no-break space of the template's); each block laid out as written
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
    const StyleNames names(parts.head);
    CellLayout cells;
    int own = 0;
    for (int r = 0; r < parts.rows.size(); ++r) {
      const QString& row = parts.rows[r];
      const ScannedRow scanned = ScanRow(row, names);
      if (scanned.ownForm) {
        ++own;
        continue;
      }
      // The form's probe as written and wrapped, Qt's reading of the row as written and wrapped.
      Read probe, probeWrapped, asWritten, asWrapped;
      ReadOpen(probe, continuation + ProbeMarkup(scanned.form));
      ReadOpen(probeWrapped, wrapping + ProbeMarkup(scanned.form));
      ReadOpen(asWritten, continuation + row);
      ReadOpen(asWrapped, wrapping + row);
      QVERIFY(probe.table && probeWrapped.table && asWritten.table && asWrapped.table);
      const int header = probe.table->rows() - scanned.tableRows;
      RowRecipe recipe;
      QVERIFY(ReadRecipe(probe.document, probe.table, header, scanned.tableRows, probe.open,
                         static_cast<int>(scanned.texts.size()), recipe));
      ReadWrapped(probeWrapped.table, header, static_cast<int>(scanned.texts.size()), recipe);
      for (const CellRecipe& cell : recipe.cells) {
        for (const bool wrapped : {false, true}) {
          const auto& blocks = wrapped ? cell.wrapped : cell.written;
          Read& qt = wrapped ? asWrapped : asWritten;
          const QTextTableCell read = qt.table->cellAt(header + cell.tableRow, cell.column);
          QTextFrame::iterator it = read.begin();
          for (const BlockRecipe& block : blocks) {
            QVERIFY(!it.atEnd());
            const QTextBlock qtBlock = it.currentBlock();
            ++it;
            BlockText made;
            QVERIFY(BuildBlock(block, row, scanned.texts, made));
            const QString where = QStringLiteral("row %1, column %2%3")
                                      .arg(r)
                                      .arg(cell.column)
                                      .arg(wrapped ? ", wrapped" : "");
            QVERIFY2(made.text == qtBlock.text(),
                     qPrintable(where + ": " + made.text + " | " + qtBlock.text()));
            // Formats: the same font over each character.
            const QList<QTextLayout::FormatRange> qtFormats = qtBlock.textFormats();
            for (const QTextLayout::FormatRange& range : made.formats) {
              for (const QTextLayout::FormatRange& other : qtFormats) {
                if (other.start >= range.start + range.length ||
                    range.start >= other.start + other.length) {
                  continue;
                }
                QVERIFY2(range.format.font() == other.format.font(),
                         qPrintable(where + ": " + range.format.font().toString() + " | " +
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
            QVERIFY2(
                std::abs(lines.need - block.around - widest) < 1e-6 &&
                    lines.lines == qtBlock.layout()->lineCount(),
                qPrintable(
                    where +
                    QStringLiteral(": %1 against %2").arg(lines.need - block.around).arg(widest)));
          }
        }
      }
      // Laid out together, the row's blocks as wide and tall as each alone.
      std::vector<const BlockRecipe*> blocks;
      std::vector<BlockText> texts;
      for (const CellRecipe& cell : recipe.cells) {
        for (const BlockRecipe& block : cell.written) blocks.push_back(&block);
      }
      texts.resize(blocks.size());
      std::vector<const BlockText*> built;
      for (size_t b = 0; b < blocks.size(); ++b) {
        QVERIFY(BuildBlock(*blocks[b], row, scanned.texts, texts[b]));
        built.push_back(&texts[b]);
      }
      CellLayout together;
      std::vector<BlockLines> joined;
      together.OpenLines(blocks, built, joined);
      for (size_t b = 0; b < blocks.size(); ++b) {
        CellLayout alone;
        const BlockLines one = alone.Lines(*blocks[b], texts[b], CellLayout::kOpen);
        QVERIFY2(
            std::abs(one.need - joined[b].need) < 1e-6 && one.lines == joined[b].lines &&
                one.shape == joined[b].shape,
            qPrintable(QStringLiteral("row %1, block %2: %3").arg(r).arg(b).arg(texts[b].text)));
      }
    }
    // The values all read as the marks: no row of its own.
    QCOMPARE(own, 0);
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

  // A text Qt reads otherwise than the marks (runs of blanks, tabs and line breaks, entities
  // other than those values are escaped with, a mark's own characters, a style sheet within the
  // row) makes its row one of its own; values as they are escaped do not.
  void textsQtReadsOtherwiseMakeARowOfItsOwn_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("own");
    QTest::newRow("escaped values") << "<tr><td>O&#39;Hare &amp; &lt;Sons&gt; &quot;E&quot; "
                                       "Vyshny &nbsp;Volochyok Вышний</td></tr>"
                                    << false;
    QTest::newRow("two blanks") << "<tr><td>Vyshny  Volochyok</td></tr>" << true;
    QTest::newRow("a tab") << "<tr><td>Vyshny\tVolochyok</td></tr>" << true;
    QTest::newRow("a line break") << "<tr><td>Vyshny\nVolochyok</td></tr>" << true;
    QTest::newRow("another entity") << "<tr><td>10&deg;</td></tr>" << true;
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
