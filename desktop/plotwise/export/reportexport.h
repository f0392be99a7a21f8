// The report's exports that are not printed: the HTML file (the filled markup, declared UTF-8),
// the Excel XML Spreadsheet 2003 of the rows of its tables, and the JPEG images of its pages, one
// file a page, written all or none.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <optional>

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
// The head of a report's markup declared UTF-8, the charset its export is written in: a charset
// the head declares (<meta charset> or the http-equiv Content-Type) becomes "utf-8"; a head that
// declares none gets <meta charset="utf-8"> after its opening (a head of its own if it has none).
QString WithCharset(const QString& head);

// The file of JPEG page `page` (1-based): the name itself for page 1, else "_N" before the suffix.
QString JpegPagePath(const QString& path, int page);

enum class PagesWritten { kAll, kCancelled, kFailed };

// The report's pages, laid out for `layout`, as JPEG images at 150 dpi: page 1 at path, page N at
// JpegPagePath(path, N), all or none. An earlier export's pages after the new last page are
// removed: the unbroken run of JPEG images N+1, N+2, ... from the first page number after the
// last, up to the first number without a file or whose file is no JPEG image; any other file
// stays. Cancelled or failed (error saying why), no file is changed.
PagesWritten WriteJpegPages(PagedReport& report, const QPageLayout& layout, const QString& path,
                            const PagedReport::Progress& progress, QString* error);

}  // namespace plotwise
