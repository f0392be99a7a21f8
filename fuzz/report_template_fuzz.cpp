// The route calculator's report templates ("pp.fr3" in the program folder), as the program reads
// them: the bytes are parsed and, when they are a template, filled from data shaped like the
// route report's, whose values carry markup and placeholder text of their own.
#include <QString>

#include "fuzz_support.h"
#include "report/reporttemplate.h"

namespace {

using plotwise::ReportData;
using plotwise::ReportDataSet;
using plotwise::ReportTemplate;

// A value that would break the report if it were inserted as markup or read as a template.
constexpr char kHostile[] = "<evil> O'Hare & {{Name}}";

// Data shaped like the route report's, its text values all `text`.
ReportData MakeData(const char* text) {
  ReportData d;
  for (const char* name : {"Name", "AP_V", "AP_P", "VName", "PName", "VATIS", "VRSBN", "LRoute",
                           "LDistanceKm", "InchHg", "TypeV"}) {
    d.variables[name] = QString::fromUtf8(text);
  }
  d.variables["SO"] = 599.04;
  d.variables["Vilka"] = -5.15;
  d.variables["FL"] = 8100;
  d.variables["VH"] = 0;
  ReportDataSet points;
  points.columns = {"Number", "ID", "Name", "S", "MPU", "ID_1", "LUR"};
  points.rows = {{1, "UUEE", text, -120.04, 305.5, QVariant(), 3},
                 {2, "TVR", QVariant(), QVariant(), 1e300, "BLG", QVariant()}};
  d.dataSets["FRDB1"] = points;
  ReportDataSet runways;
  runways.columns = {"Runway", "TMCourse", "IZPU_P"};
  runways.rows = {{"06L", 64.0, -0.04}};
  d.dataSets["FRDB2"] = runways;
  runways.rows.clear();
  d.dataSets["FRDB3"] = runways;
  return d;
}

const ReportData& Data() {
  static const ReportData data = MakeData(kHostile);
  return data;
}

// The same data with every hostile value replaced by a text that shares no character with the
// markers: what the template alone spells, around values that cannot add to it.
const ReportData& PlainData() {
  static const ReportData data = MakeData("#");
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const QByteArray input(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString error;
  const std::optional<ReportTemplate> report = ReportTemplate::Parse(input, &error);
  if (!report) {
    fuzz::Require(!error.isEmpty(), "a refused template without a reason");
    return 0;
  }
  const std::optional<QString> html = report->Fill(Data(), &error);
  if (!html) {
    fuzz::Require(error.startsWith(QStringLiteral("line ")), "a fill error without its line");
    return 0;
  }
  // Values go in escaped: their markup shows only where the template itself spells it. The
  // template's own text may spell a marker anywhere (a row repeated, text around an empty value),
  // so the filled report holds each marker exactly as often as it does with plain values.
  const std::optional<QString> plain = report->Fill(PlainData(), &error);
  fuzz::Require(plain.has_value(), "a template filled with one text value but not another");
  const QString evil = QStringLiteral("<evil>");
  fuzz::Require(html->count(evil) == plain->count(evil), "a value inserted as markup");
  const QString apostrophe = QStringLiteral("O'Hare");
  fuzz::Require(html->count(apostrophe) == plain->count(apostrophe),
                "an apostrophe left unescaped");
  return 0;
}
