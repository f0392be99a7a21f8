// A report for the preview, printing and the exports, drawn one page at a time. A filled report
// whose longest block is the rows of a table is paginated page by page, whatever its length (a
// route of thousands of points would take seconds and hundreds of megabytes to lay out whole,
// and a short one is paged the same way so that it looks the same), each page a small document
// of its own: the head and the first rows for page 1; the head's markup up to its body and the
// enclosing table's opening (with its header rows, unless they take more than half a page)
// before the rows of every later page; the tail after the last rows, flowing on to further pages
// as far as it needs. Any other report is one QTextDocument laid out whole.
//
// Where a page ends, Qt's layout decides: a page's document is made with a few more rows than
// are estimated to fit, and the page keeps the rows Qt lays wholly on the page where they start
// (its document then made with those rows alone); a page whose rows all fit takes more, and the
// last rows keep the tail after them. The same for every page, the first, the last, one after a
// head or a header taller than a page. The estimate only proposes: it is made from facts taken
// from Qt's layout as cheaply as Qt allows (report/rowcells.h), and its accuracy changes how
// many layouts a page takes, never what a page holds.
// - Each row's cells are read by Qt from the form of its markup and laid out by Qt's text layout:
//   each cell's widest line as written, its widest word (of those, its widest figure or
//   coordinate) where it wraps, its widest letter; the header's captions likewise.
// - The columns' widths are chosen from those needs and from the heights a sample of the rows
//   takes at each width (report/columnwidths.h): every word whole where the page holds them,
//   else figures and coordinates whole before names break, and within that the rows as short as
//   they can be; a cell that never wraps, narrower than its line, wraps (it is given
//   "white-space: normal"). How the columns lie (ColumnsOnPages) is read from the widths, and a
//   page laid out with a word broken between its letters says so.
// - Rows of one form whose lines come out alike at the widths have one height, which Qt's layout
//   of one of them gives (fifty rows to a document); a row Qt reads whole is laid out so itself.
//   The pages are estimated from those heights, scaled by how the pages Qt laid out compared.
#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "report/reporttemplate.h"

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace plotwise {

class CellLayout;
struct ColumnNeeds;
struct RowRecipe;

class PagedReport {
 public:
  // Told the work done and the work to do; false cancels. Called on the thread that paginates.
  using Progress = std::function<bool(int done, int total)>;

  // How the rows' table's columns lie on the pages.
  enum class Columns {
    kWhole,        // within the page, every word of the rows whole (a header's caption may break)
    kWordsBroken,  // within the page, but words broken between letters: the page is too narrow
    kCut,          // the page is too narrow for the widest piece Qt puts on a line of each column
                   // (a letter, a picture): the table runs past it
  };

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
  bool Paged() const { return !documents_.empty(); }
  // Whether the report was made from a filled template (its parts), not from a document.
  bool Filled() const { return filled_; }
  // How the rows' table's columns lie on the pages of a paged report: as the widths give them,
  // and words broken where a page laid out so far breaks one of a row's words between letters.
  Columns ColumnsOnPages() const { return columns_; }
  // The rows the last pagination laid out a second time: when Qt's layout showed a column wider
  // than measured.
  int RowsLaidOutAgain() const { return rowsLaidOutAgain_; }
  // The page layout of the last pagination.
  const QPageLayout& Layout() const { return layout_; }
  // The page in document units (1/96 inch).
  QSizeF PageSize() const;
  // The pages: those laid out as Qt lays them out, and the rest as estimated; it changes as
  // pages are laid out (see PagesVersion).
  int PageCount() const;
  // Draws page `page` (1-based) with the painter's origin at the page's top left, in document
  // units. A page of a paged report is laid out when it is first drawn, and where Qt's layout
  // gives it other rows or pages than estimated, the pages after it are estimated again from
  // there, the page count with them. Nothing is drawn for a page past the count.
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
  // The document page `page` (1-based) is drawn from, laid out, and the page of it that is
  // drawn (null past the count); the document lasts until other pages are drawn.
  std::pair<QTextDocument*, int> PageSource(int page);
  // Lays out every page that has not been laid out yet (see DrawPage), in order, so that the page
  // count is final: for an export that must know it before its first page. False when
  // cancelled; the pages laid out so far stay so.
  bool CheckPages(const Progress& progress = {});
  // Changes each time the pages change after the pagination (a page laid out otherwise than
  // estimated, or a word found broken): pages drawn before may then be others.
  int PagesVersion() const { return pagesVersion_; }

 private:
  // A page's document: the block's rows [firstRow, endRow) after the head (head) or the
  // continuation, and the tail after them when they are the block's last; the pages it takes.
  struct PageDocument {
    int firstRow = 0, endRow = 0;
    bool head = false;
    bool tableOnNewPage = false;  // after the head, the rows' table starts a page
    bool last = false;
    int pages = 1;         // as Qt lays it out once laid out, else as estimated
    bool laidOut = false;  // its rows and pages as Qt's layout decided them
  };
  // A table row's cells to wrap: by the table row (among the markup's rows of the table) and the
  // cell's place in it.
  using CellPlaces = std::vector<std::pair<int, int>>;
  // The steps of Paginate, each handed the state of the pagination; a step that reports progress
  // gives false when cancelled.
  struct Pagination;
  class Sample;
  struct RowsOnPage;
  bool PaginateFor(const QPageLayout& layout, const Progress& progress);
  // The rows' table's columns, the width it asks, and its header's cells.
  bool ReadHeader(Pagination& p);
  // Each row's form and texts, and each form's probe.
  bool ScanRows(Pagination& p);
  // Each row's cells measured, and the columns' needs.
  bool MeasureRows(Pagination& p);
  // The recipes of rows Qt reads whole (empty when their markup is not such rows).
  std::vector<std::unique_ptr<RowRecipe>> OwnRecipes(const Pagination& p,
                                                     const std::vector<int>& rows) const;
  // The cells of rows Qt reads whole measured, their needs into the columns'; false when Qt does
  // not read them as rows of the table.
  bool MeasureOwnRows(Pagination& p, const std::vector<int>& rows, CellLayout& cells) const;
  // The widths, how the columns lie, and the cells that wrap.
  bool ChooseColumnWidths(Pagination& p);
  // Each row's height at the widths.
  bool LayOutRows(Pagination& p);
  // Qt's layout of the rows given at the widths: their heights and the columns Qt made wider.
  // False when the rows are not as counted.
  bool LayOutBatch(Pagination& p, const std::vector<int>& rows, std::vector<double>& wider) const;
  // Where the rows start on the first and on later pages, what the table has below its last row
  // and the tail below the table; whether later pages repeat the header rows.
  bool MeasureHeads(Pagination& p);
  // The pages after the first `kept` page documents, estimated.
  void EstimateFrom(size_t kept);
  // The end of the rows estimated to fit on a page from row `first` (at least one row), and
  // where they end on it.
  std::pair<int, double> EstimatedEnd(int first, bool head) const;
  // Lays page document `index` out and keeps the rows and pages Qt's layout gives it.
  void LayOutPageDocument(int index);
  // Of a page document laid out: the rows Qt lays wholly on the page where they start.
  RowsOnPage RowsOn(QTextDocument& document, const PageDocument& page) const;
  // Takes the rows after the first `keep` of the page's out of its laid-out document (not one
  // with the tail); false when they are not there as counted.
  bool TrimRows(QTextDocument& document, const PageDocument& page, int keep) const;
  // Whether a row's word is broken between its letters on the page document.
  bool WordBroken(QTextDocument& document, const PageDocument& page, int rows) const;
  // The page document `index` laid out, kept among the recent ones.
  QTextDocument& DocumentOf(int index);
  // The page document and the page of it that page `page` is, by the pages as they stand;
  // {-1, 0} past them.
  std::pair<int, int> Locate(int page) const;
  // The page's markup; as drawn, with the cells that wrap on it (wrapped_), else as filled.
  QString PageHtml(const PageDocument& page, bool drawn) const;
  // The row's markup as drawn: with its cells that wrap.
  QString DrawnRow(int row) const;
  // The page's document laid out with the columns' widths.
  std::unique_ptr<QTextDocument> LaidOutPage(const PageDocument& page) const;

  ReportParts parts_;
  bool filled_ = false;
  QString continuation_;  // the head for pages after the first
  // The head and the continuation as drawn: the rows' table's header cells that wrap wrapped,
  // and the continuation without the header rows where they take more than half a page.
  QString drawnHead_, drawnContinuation_;
  QPageLayout layout_;
  int pagedFrom_ = 0;
  Columns columns_ = Columns::kWhole;
  int rowsLaidOutAgain_ = 0;
  int headTable_ = 0;           // the rows' table among the head's tables
  std::vector<double> widths_;  // the rows' table's column widths on every page
  // The rows with cells that wrap, and those cells.
  std::map<int, CellPlaces> wrapped_;
  std::unique_ptr<QTextDocument> whole_;
  // The page documents in order: those laid out, then as estimated.
  std::vector<PageDocument> documents_;
  // What the estimate goes by: each row's height (from its top to the next row's) as measured
  // after another row, and the table rows it makes; the header rows before the block's rows on
  // the first and on later pages; what the first row under the header takes beyond its height;
  // where the rows start on the first (from the document's top) and on later pages; what the
  // table has below the top of a row after its last and below its last row's bottom, and the
  // tail below the table; and how the heights of the rows on the page laid out last compared
  // with their estimate.
  std::vector<double> pitch_;
  std::vector<int> tableRows_;
  int headerRows_ = 0, laterHeaderRows_ = 0;
  bool headerTallerThanPage_ = false;
  double firstExtra_ = 0, firstTop_ = 0, laterTop_ = 0, below_ = 0, belowLast_ = 0, tail_ = 0;
  double scale_ = 1;
  // The pages laid out, and those of them whose rows all fit with the rows beyond the estimate
  // taken (laid out again with more): how many rows beyond it a page's document takes.
  int pagesLaidOut_ = 0, pagesLaidOutAgain_ = 0;
  int pagesVersion_ = 0;
  // The page documents made last, most recent first.
  std::list<std::pair<int, std::unique_ptr<QTextDocument>>> cache_;
};

}  // namespace plotwise
