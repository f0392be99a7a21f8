// A report for the preview, printing and the exports, drawn one page at a time. A filled report
// whose longest block is the rows of a table is paginated page by page, whatever its length (a
// route of thousands of points would take seconds and hundreds of megabytes to lay out whole,
// and a short one is paged the same way so that it looks the same), each page a small document
// of its own, made only when the page is drawn: the head and the first rows for page 1 (or the
// head alone when no row fits below it, so that the table's header never stands alone at the
// page's foot); the head's markup up to its body and the enclosing table's opening (with its
// header rows) before the rows of every later page; the tail after the last rows, flowing on to
// further pages as far as it needs. Any other report is one QTextDocument laid out whole.
//
// The rows' table gets the same column widths on every page, settled from the first rows and
// each column's widest rows (every row's cell texts read for it whatever its markup) and always
// within the page's width, the table's borders included: when the texts are too wide for the
// page, the widest columns are narrowed (a column's figures kept whole as long as the page
// allows), and a row wider than a column's room where its cells never wrap has those cells wrap
// on its page. A row's markup is its tags with the attributes that styles select (a title, or an
// id or a class no style names, aside); the font of each text of a markup is read from a row of
// that markup in a document of its own, and a row's lines are told from its texts in those fonts,
// wrapped as the layout wraps them. Rows of one markup with as many lines in the same faces are
// as tall as one another: each such kind's height is measured once, and a page of such rows
// needs no layout to be planned. A page with any other row (markup beyond inline text tags and
// line breaks, a character from another font, a line that ends within a rounding of its room)
// is laid out to keep exactly the rows that lie whole on it.
// Either way every row is on one page, in order, and each page's rows lie within it.
#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "report/reporttemplate.h"

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace plotwise {

class PagedReport {
 public:
  // Told the work done and the work to do; false cancels.
  using Progress = std::function<bool(int done, int total)>;

  // A report laid out whole.
  explicit PagedReport(std::unique_ptr<QTextDocument> document);
  // A filled report, paginated page by page when its block has more than pagedFrom rows.
  PagedReport(ReportParts parts, const QPageLayout& layout, int pagedFrom = 0);
  ~PagedReport();
  PagedReport(PagedReport&&) noexcept;
  PagedReport& operator=(PagedReport&&) noexcept;

  // Paginates for the layout; false when cancelled (the report is then not usable).
  bool Paginate(const QPageLayout& layout, const Progress& progress = {});
  // Paginates a paginated report for another layout, keeping the pages it has until the new ones
  // are all planned; false when cancelled, the report then as it was.
  bool Repaginate(const QPageLayout& layout, const Progress& progress = {});
  bool Paged() const { return !plan_.empty(); }
  // Whether the report was made from a filled template (its parts), not from a document.
  bool Filled() const { return filled_; }
  // How many page documents the last pagination laid out to plan its pages; the other pages were
  // planned from their rows' text alone.
  int LaidOutPages() const { return laidOutPages_; }
  // The page layout of the last pagination.
  const QPageLayout& Layout() const { return layout_; }
  int PageCount() const;
  // The page in document units (1/96 inch).
  QSizeF PageSize() const;
  // Draws page `page` (1-based) with the painter's origin at the page's top left, in document
  // units.
  void DrawPage(QPainter* painter, int page);
  // Every page onto the device, a new page between them, scaled as QTextDocument::print does;
  // false when cancelled. Pages fromPage to toPage only, when fromPage is not 0 (a printer's
  // page range).
  bool Print(QPagedPaintDevice* device, const Progress& progress = {}, int fromPage = 0,
             int toPage = 0);
  // The whole report as one document (the exports of an ordinary report), made on first use.
  QTextDocument& Whole();
  // The filled report's parts.
  const ReportParts& Parts() const { return parts_; }
  // How a paged report reads in documents of some of the block's rows (the spreadsheet export of
  // a long report): the first with the head, each later one with the head's markup up to its
  // body and the rows' table's opening, whose header rows it repeats, the last with the tail.
  // usable is false when the report cannot be read so: it is not paged, or its rows' table lies
  // within another table.
  struct RowsReading {
    bool usable = false;
    // The rows of the rows' table that each document after the first repeats from the head.
    int repeatedRows = 0;
  };
  RowsReading ReadingByRows() const;
  // The document of rows [first, end) of the block, with the tail after them when tail is true;
  // not laid out.
  std::unique_ptr<QTextDocument> RowsDocument(int first, int end, bool tail) const;
  // Of a paged report: the block's rows on each page, [first, end), for the pages with rows.
  std::vector<std::pair<int, int>> PageRows() const;
  // The document page `page` (1-based) is drawn from, and the page of it that is drawn; the
  // document lasts until other pages are drawn.
  std::pair<QTextDocument*, int> PageSource(int page);

 private:
  struct PlannedPage {
    int document;  // index into plan_ documents
    int pageInDocument;
  };
  struct PageDocument {
    int firstRow, endRow;
    bool last;
    bool head;   // opens with the head, else with the continuation
    bool alone;  // the head alone, up to the rows' table
  };
  // The steps of Paginate: each row's markup read, the columns' fonts and wrapping from a row of
  // the markup most rows have, the fonts of each markup's texts, the columns' widths from a sample
  // of rows fitted to the page, the regular rows sorted into kinds, each kind's height measured,
  // then the pages planned, laying out the pages with irregular rows. A step that reports
  // progress gives false when cancelled.
  struct Pagination;
  bool ReadMarkups(Pagination& p) const;
  void ReadColumns(Pagination& p) const;
  void ReadFonts(Pagination& p) const;
  bool ChooseWidths(Pagination& p);
  bool SortRows(Pagination& p);
  void MeasureKinds(Pagination& p) const;
  bool PlanPages(Pagination& p);
  // Lays out the page of rows [row, end) (of regular rows when regular: only the tail's last
  // page), keeps the rows that lie whole on it and adds its pages; end becomes the end of the
  // rows kept. False when no row fits below the head: nothing is added then.
  bool LayOutPage(const Pagination& p, int row, int& end, bool head, bool regular);
  void AddPage(const PageDocument& page, int pages);
  // The page's markup; as drawn, with the cells that wrap on it (wrapped_), else as filled.
  QString PageHtml(const PageDocument& page, bool drawn) const;
  // The row's markup as drawn: with its cells that wrap (wrapped_).
  QString DrawnRow(int row) const;
  // The page's document laid out with the columns' widths.
  std::unique_ptr<QTextDocument> LaidOutPage(const PageDocument& page) const;
  // The page's document as LaidOutPage gives it; when its table is wider than the page, the
  // cells that never wrap holding a line wider than their column's room are first set to wrap on
  // it (wrapped_). Each layout counts among the pages laid out.
  std::unique_ptr<QTextDocument> LaidOutWithin(const Pagination& p, const PageDocument& page);
  QTextDocument& DocumentOf(int index);

  ReportParts parts_;
  bool filled_ = false;
  QString continuation_;  // the head for pages after the first
  QString headAlone_;     // the head's markup before the rows' table
  QPageLayout layout_;
  int pagedFrom_ = 0;
  int laidOutPages_ = 0;
  int headTable_ = 0;           // the rows' table among the head's tables
  std::vector<double> widths_;  // the rows' table's column widths on every page
  // The rows wider than those widths where their cells never wrap, with those cells' columns:
  // they wrap on the row's page.
  std::map<int, std::vector<int>> wrapped_;
  std::unique_ptr<QTextDocument> whole_;
  std::vector<PageDocument> documents_;
  std::vector<PlannedPage> plan_;
  // The page documents made last, most recent first.
  std::list<std::pair<int, std::unique_ptr<QTextDocument>>> cache_;
};

}  // namespace plotwise
