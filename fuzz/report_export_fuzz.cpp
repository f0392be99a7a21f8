// The route report's exports read what the user's files hold: the HTML export the charset
// declarations of the template's head, and the JPEG export the mark of an earlier export's page
// under a page's name. The bytes are both: a head declared UTF-8 needs nothing more (once is
// enough, whatever the markup), and a file counts as page 3 of an export to "route.jpg", as
// written or changed since, only when it carries that page's mark.
#include <QByteArray>
#include <QString>

#include "export/reportexport.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const QByteArray input(bytes.data(), static_cast<qsizetype>(bytes.size()));

  const QString declared = plotwise::WithCharset(QString::fromUtf8(input));
  fuzz::Require(plotwise::WithCharset(declared) == declared,
                "a head declared UTF-8 changed by a second pass");

  const QString page = QString::fromStdString(fuzz::WriteInput("route_3.jpg", bytes));
  const QString first = QString::fromStdString((fuzz::ProcessFolder() / "route.jpg").string());
  const plotwise::JpegPageState state = plotwise::JpegExportPageState(page, first, 3);
  if (state != plotwise::JpegPageState::kNone) {
    fuzz::Require(input.contains("Plotwise report page 3 of route.jpg, SHA-256 "),
                  "a page without its mark taken for the export's");
  }
  fuzz::Require(
      plotwise::IsJpegExportPage(page, first, 3) == (state == plotwise::JpegPageState::kAsWritten),
      "a page as written told apart differently");
  return 0;
}
