// The report's exports that are not printed: the HTML file (the filled markup, declared UTF-8),
// the Excel XML Spreadsheet 2003 of the rows of its tables, and the JPEG images of its pages, one
// file a page, written all or none.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "main/wholefile.h"
#include "report/pagedreport.h"

class QTextDocument;

namespace plotwise {

// The bytes of a document as HTML, and as an XML Spreadsheet 2003 with the rows of its tables.
QByteArray ReportHtmlBytes(const QTextDocument& document);
QByteArray ReportSpreadsheetBytes(const QTextDocument& document);
// The same of a report, without laying out the whole document: a filled report's HTML is its
// filled markup (WithCharset), whatever its length; its spreadsheet is the whole document's, of
// a long report made with the plain rows read from their markup. Nothing when cancelled.
std::optional<QByteArray> ReportHtmlBytes(PagedReport& report,
                                          const PagedReport::Progress& progress = {});
std::optional<QByteArray> ReportSpreadsheetBytes(PagedReport& report,
                                                 const PagedReport::Progress& progress = {});
// The same spreadsheet written to path whole (WriteFileWholeBy), piece by piece as it is made,
// without holding the file's bytes: kGivenUp when cancelled, kFailed with error saying why.
WholeFileOutcome WriteReportSpreadsheetFile(PagedReport& report, const QString& path,
                                            const PagedReport::Progress& progress, QString* error);
// The head of a report's markup declared UTF-8, the charset its export is written in: a charset
// the head declares (<meta charset> or the http-equiv Content-Type) becomes "utf-8"; a head that
// declares none gets <meta charset="utf-8"> after its opening (a head of its own if it has none).
QString WithCharset(const QString& head);

// The file of JPEG page `page` (1-based): the name itself for page 1, else "_N" before the suffix.
QString JpegPagePath(const QString& path, int page);

// What `file` is to page `page` of a JPEG export to `path`: that page as this program wrote it
// (it carries the export's mark, the name of page 1 and the page's number, and is still the image
// that export wrote, byte for byte); that page changed since (the mark is there, the rest of the
// file is not as written: edited in a program that keeps the image's comments, say); or no such
// page (a JPEG image of the user's, a page of another number or export, a page whose editor
// dropped the mark, anything else).
enum class JpegPageState { kNone, kChanged, kAsWritten };
JpegPageState JpegExportPageState(const QString& file, const QString& path, int page);
// Whether it is that page as written.
bool IsJpegExportPage(const QString& file, const QString& path, int page);

enum class PagesWritten { kAll, kCancelled, kDeclined, kFailed };

// A file an export would replace that is not an earlier export's page under its name as written:
// the user's own, or such a page changed since.
struct FileToReplace {
  QString path;
  bool changedPage = false;  // a page of an earlier export under the name, changed since

  bool operator==(const FileToReplace&) const = default;
};
// Asked with the files an export would replace that are not an earlier export's pages as
// written, in page order; true lets the export replace them.
using ReplaceQuestion = std::function<bool(const QList<FileToReplace>& files)>;

// The report's pages, laid out for `layout`, as JPEG images at 150 dpi: page 1 at path, page N at
// JpegPagePath(path, N), all or none, each page marked as this export's (IsJpegExportPage).
// Page 1 replaces the file the user chose. A file of a later page that is not an earlier export's
// page under this name as written (the user's own, or such a page changed since) is replaced
// only when `mayReplace` agrees (asked before the first page is made, and again for such a file
// that appears meanwhile); refused, or without a question, nothing is written (kDeclined). An
// earlier export's pages after the new last page are removed: the unbroken run of its pages N+1,
// N+2, ... up to the first number whose file is none of them, which stays with all that follows.
// Cancelled or failed (error saying why), no file is changed.
PagesWritten WriteJpegPages(PagedReport& report, const QPageLayout& layout, const QString& path,
                            const PagedReport::Progress& progress,
                            const ReplaceQuestion& mayReplace, QString* error);

}  // namespace plotwise
