// The route report of a long route, as the route editor's Print opens it: the report's data read,
// the template filled, the pages planned and the report preview shown with its first page drawn,
// for routes of 2,000 and 20,000 points. The route runs between two airports with their names, and
// its second point has a name no column fits (RouteReportLongRouteOddFirst: its first point, where
// the rows' form is first met, has it). The goals for 20,000 points: within 5 s of processor time,
// every thread's (counter CpuMs: what a busy machine, or one of a single core, pays, which the time
// on idle cores hides), and the process's peak memory (counter PeakMB, from before the preview
// opens) within 200 MB. The quick run (VK_BENCH_QUICK=1) measures both sizes as well.
//
// A real route of 20,000 points (RouteReportRealRoute: town names, some long, one with a hyphen, a
// correction beacon "BLG" on every 11th leg), with the shipped template and with each of the edits
// a user makes to it (RouteReportEdited...: the id bold with a class, the name in italics, an id
// and a title on every row, names that wrap, the body in 9 pt instead of 7, and the beacon's name
// of 40 letters beside its identifier in a cell that never wraps, the first point without a
// beacon), on the papers users pick (A5, A4 landscape, A4 with 30 mm margins, A3, and Letter and A5
// with the 9 pt body), without correction beacons (their columns empty) at 9 pt on A5 and with
// 30 mm margins, with a column of the point type's picture at 9 pt, with the rows' table asked 60 %
// wide and with a no-break space in the point's cell: each within the same goals, counter
// LaidAgain the rows laid out a second time (a column Qt's layout showed wider than measured, or a
// form whose rows it laid out otherwise). So is a route from the sample's airport under its own
// name over the sample's waypoints, every 7th a VOR, a beacon on every other leg
// (RouteReportSampleRoute), with the shipped template and with a class that sets the VORs'
// identifiers smaller (RouteReportEditedPointClass). Templates with markup of their own in every
// row, which the pagination reads as Qt does without handing the rows to Qt: a degree sign
// (&deg;) after two values (RouteReportEditedDegreeSign), a comment in a cell
// (RouteReportEditedCommentInCell), and a long remark joining the point's and its beacon's
// identifiers, two blanks left where it has none (RouteReportEditedLongRemark); each within the
// same goals, and within twice the shipped template's processor time.
//
// Its PDF export (RouteReportPdfExport), as the preview prints it, for 500 and 20,000 points: the
// time reported is the time per page, the long route's no more than the 500-point one's.
//
// The HTML and Excel exports of that report for the same routes, as a user makes them: the main
// window started on the route's database, the route editor open on the route and the report
// preview open over it (as the editor's Print opens it, its first page drawn), and the export run
// from the preview to a file. The same goals: within 5 s, and the process's peak memory during
// the export (PeakMB, from the peak set back before it where the system allows, else the
// process's peak so far), the open windows' own included, within 200 MB. Then each again after
// the report is laid out anew for A5 (RouteReportRepaginated...Export), as the page setup does:
// the re-pagination within 5 s of processor time, the peak through it and the export within
// 200 MB; so with the long remark (RouteReportLongRemarkRepaginatedExcelExport).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTextDocument>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "calc/routecalc.h"
#include "export/reportexport.h"
#include "main/appstate.h"
#include "main/mainwindow.h"
#include "main/prompter.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "main/routeeditor.h"
#include "plotwise_route.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"
#include "report/routereport.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The processor time the process has had, every thread's, in milliseconds: what the work costs a
// machine whose cores are busy (or a machine of one core), which the time it takes on idle cores
// hides.
double ProcessorMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Sets the process's peak resident size back to its present size; false where it cannot.
bool ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A size of the kernel's account of the process ("VmHWM" the peak resident size since ResetPeak,
// "VmRSS" the present one) in megabytes; -1 where there is none.
double StatusMegabytes(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith(field + ':')) {
        return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() /
               1024.0;  // kilobytes
      }
    }
  }
  return -1;
}

double PeakMegabytesSinceReset() {
  const double peak = StatusMegabytes("VmHWM");
  return peak >= 0 ? peak : PeakMegabytes();
}

// Boxes go nowhere: the benchmark reports a failure as its error. The simulator folder, when the
// program asks for one, is the sample's.
class SilentPrompter : public plotwise::Prompter {
 public:
  void Error(QWidget*, const QString& text) override { errors << text; }
  void Information(QWidget*, const QString&) override {}
  void Warning(QWidget*, const QString&) override {}
  bool Ask(QWidget*, const QString&) override { return false; }
  bool AskBeforeReplacing(QWidget*, const QString&) override { return false; }
  void ChooseSimulatorFolder(QWidget*, plotwise::AppState& state) override {
    state.settings.fsPath = QStringLiteral(PLOTWISE_SAMPLE_SIM);
  }

  QStringList errors;
};

// Whether the long route was stored and calculated; when not, the benchmark is told why.
bool StoredAndCalculated(benchmark::State& state, const bench::LongRouteDatabase& database,
                         const plotwise::Language& language) {
  if (!database.ready()) {
    state.SkipWithError(("the route was not stored: " + database.error().toStdString()).c_str());
    return false;
  }
  if (!plotwise::CalculateRoute(database.db(), language, database.route()).ok) {
    state.SkipWithError("the route was not calculated");
    return false;
  }
  return true;
}

// The shipped template as a user may edit it: each of these texts replaced by the other.
using TemplateEdit = std::vector<std::pair<const char*, const char*>>;

// The shipped template's text with the edit made, or nothing after telling the benchmark why.
std::optional<QByteArray> EditedText(benchmark::State& state, const TemplateEdit& edit) {
  QFile file(QStringLiteral(PLOTWISE_REPORT_TEMPLATE));
  if (!file.open(QIODevice::ReadOnly)) {
    state.SkipWithError("the template did not open");
    return std::nullopt;
  }
  QByteArray text = file.readAll();
  for (const auto& [from, to] : edit) {
    if (!text.contains(from)) {
      state.SkipWithError((std::string("the template has no ") + from).c_str());
      return std::nullopt;
    }
    text.replace(from, to);
  }
  return text;
}

// The shipped template with the edit made, or nothing after telling the benchmark why.
std::optional<plotwise::ReportTemplate> EditedTemplate(benchmark::State& state,
                                                       const TemplateEdit& edit) {
  const std::optional<QByteArray> text = EditedText(state, edit);
  if (!text) return std::nullopt;
  QString error;
  std::optional<plotwise::ReportTemplate> report = plotwise::ReportTemplate::Parse(*text, &error);
  if (!report) state.SkipWithError(("the template did not load: " + error.toStdString()).c_str());
  return report;
}

// The edits a user makes to the shipped template (its README invites them).
const TemplateEdit kBoldIdWithClass = {{"<b>{{FRDB1.ID}}</b>", "<b class=\"id\">{{FRDB1.ID}}</b>"}};
const TemplateEdit kItalicName = {{"{{FRDB1.Name}}<br>", "<i>{{FRDB1.Name}}</i><br>"}};
const TemplateEdit kRowAttributes = {
    {"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr id=\"p{{FRDB1.Number}}\" title=\"{{FRDB1.Name}}\">"}};
const TemplateEdit kNamesWrap = {{"td.w { white-space: nowrap; }\n", ""}};
// The beacon shown with its name in a cell that never wraps (its name 40 letters long), and the
// body in 9 pt instead of 7.
const TemplateEdit kBeaconNamed = {
    {"<td>{{FRDB1.ID_1}}</td>", "<td class=\"w\">{{FRDB1.ID_1}} {{FRDB1.Name_1}}</td>"}};
const TemplateEdit kNinePoint = {{"font-size: 7pt;", "font-size: 9pt;"}};
const TemplateEdit kNoEdit = {};
const TemplateEdit kPointClass = {
    {"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
    {"td.w { white-space: nowrap; }\n",
     "td.w { white-space: nowrap; }\nb.VOR { font-size: 8pt; }\n"}};
// The rows' table asked 60 % of the page wide; the point's code joined to its name by a no-break
// space.
const TemplateEdit kTable60 = {
    {"cellpadding=\"2\" width=\"100%\"", "cellpadding=\"2\" width=\"60%\""}};
const TemplateEdit kNoBreakSpace = {
    {"<b>{{FRDB1.ID}}</b> {{FRDB1.Name}}", "<b>{{FRDB1.ID}}</b>&nbsp;{{FRDB1.Name}}"}};
// A degree sign after the courses; a comment in the declination's cell; a long remark joining
// the point's identifier and its leg's correction beacon's (empty on ten legs in eleven, leaving
// two blanks between the point's and the remark).
const TemplateEdit kDegreeSign = {
    {"<td class=\"n\">{{FRDB1.MPU|0.0}}</td>", "<td class=\"n\">{{FRDB1.MPU|0.0}}&deg;</td>"},
    {"<td class=\"n\">{{FRDB1.IPU|0.0}}</td>", "<td class=\"n\">{{FRDB1.IPU|0.0}}&deg;</td>"}};
const TemplateEdit kCommentInCell = {
    {"<td class=\"n\">{{FRDB1.MS|0.0}}</td>",
     "<td class=\"n\">{{FRDB1.MS|0.0}}<!-- the declination at the point --></td>"}};
const TemplateEdit kLongRemark = {
    {"<td>{{FRDB1.ID_1}}</td>",
     "<td>{{FRDB1.ID}} {{FRDB1.ID_1}} the correction beacon of the leg, to be tuned before the "
     "leg starts and checked against the map</td>"}};

// A column of the point type's symbol, a picture of the folder's (Airport.png, Intersection.png),
// at 9 pt: nineteen columns.
TemplateEdit PictureColumn(const bench::TempFolder& folder) {
  static std::vector<std::string> texts;
  for (const char* type : {"Airport", "Intersection"}) {
    QImage symbol(14, 14, QImage::Format_RGB32);
    symbol.fill(type[0] == 'A' ? Qt::blue : Qt::darkGreen);
    symbol.save(QString::fromStdString(folder.File(std::string(type) + ".png")));
  }
  texts = {"<th>#</th>", "<th>#</th><th>{{LType}}</th>", "<td class=\"n\">{{FRDB1.Number}}</td>",
           "<td class=\"n\">{{FRDB1.Number}}</td><td><img src=\"" + folder.File("") +
               "{{FRDB1.Type}}.png\"></td>"};
  return {
      {texts[0].c_str(), texts[1].c_str()}, {texts[2].c_str(), texts[3].c_str()}, kNinePoint[0]};
}

void RouteReportPreview(benchmark::State& state, const bench::RouteShape& shape,
                        const TemplateEdit& edit, const QPageLayout& layout) {
  const int points = static_cast<int>(state.range(0));
  const bench::LongRouteDatabase database(points, shape);
  const plotwise::Language english;
  if (!StoredAndCalculated(state, database, english)) return;
  QString error;
  const std::optional<plotwise::ReportTemplate> report = EditedTemplate(state, edit);
  if (!report) {
    return;
  }
  plotwise::AppState appState;
  SilentPrompter prompter;
  int pages = 0, laidAgain = 0;
  double processor = 0;
  const bool reset = ResetPeak();
  for (auto _ : state) {
    const double start = ProcessorMilliseconds();
    const plotwise::RouteReportOutcome data =
        plotwise::RouteReportData(database.db(), english, database.route());
    std::optional<plotwise::ReportParts> parts =
        data.ok ? report->FillParts(data.data, &error) : std::nullopt;
    if (!parts) {
      state.SkipWithError("the report was not filled");
      return;
    }
    auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), layout);
    paged->Paginate(layout);
    laidAgain = paged->RowsLaidOutAgain();
    plotwise::ReportPreview preview(std::move(paged), appState, prompter, nullptr);
    preview.show();
    QApplication::processEvents();
    pages = preview.Preview()->pageCount();
    preview.close();
    processor = ProcessorMilliseconds() - start;
  }
  state.counters["Pages"] = pages;
  state.counters["LaidAgain"] = laidAgain;
  state.counters["CpuMs"] = processor;
  state.counters["PeakMB"] = reset ? PeakMegabytesSinceReset() : PeakMegabytes();
  state.SetLabel("goal: 20000 points <= 5 s of processor time and <= 200 MB");
}

void RouteReportLongRoute(benchmark::State& state, bool oddFirst) {
  RouteReportPreview(state, bench::FirstNamed(oddFirst ? bench::kUnfittableName : QString()), {},
                     plotwise::DefaultReportPageLayout());
}

// A real route: points named after the towns it passes, a correction beacon "BLG" on every 11th
// leg.
const bench::RouteShape kRealRoute{{}, true, 11, 0, QStringLiteral("BLG"), {}};
// The sample's airport and waypoints: every 7th point a VOR, a beacon on every other leg.
const bench::RouteShape kSampleRoute{{}, false, 2, 0, {}, {}, true};
// The real route without correction beacons (as most real routes): the beacon's column and its
// five figures empty on every row.
const bench::RouteShape kNoBeaconsRoute{{}, true, 1 << 30, -1, {}, {}};
// The real route with a beacon of a 40-letter name on every 11th leg, the first point without one
// (as on every real route).
const bench::RouteShape kLongBeaconRoute{
    {},
    true,
    11,
    5,
    QStringLiteral("BLG"),
    QStringLiteral("Bologoye Vyshny Volochyok Udomlya Valdai")};

// A paper of that size with margins of `margins` mm all round.
QPageLayout Paper(QPageSize::PageSizeId size, double margins,
                  QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  return QPageLayout(QPageSize(size), orientation, QMarginsF(margins, margins, margins, margins),
                     QPageLayout::Millimeter);
}

// The filled and paginated report of a long route, or nothing after telling the benchmark why.
std::unique_ptr<plotwise::PagedReport> PaginatedReport(benchmark::State& state,
                                                       const bench::LongRouteDatabase& database) {
  const plotwise::Language english;
  if (!StoredAndCalculated(state, database, english)) return nullptr;
  QString error;
  const std::optional<plotwise::ReportTemplate> report =
      plotwise::ReportTemplate::Load(QStringLiteral(PLOTWISE_REPORT_TEMPLATE), &error);
  const plotwise::RouteReportOutcome data =
      plotwise::RouteReportData(database.db(), english, database.route());
  std::optional<plotwise::ReportParts> parts =
      report && data.ok ? report->FillParts(data.data, &error) : std::nullopt;
  if (!parts) {
    state.SkipWithError("the report was not filled");
    return nullptr;
  }
  const QPageLayout layout = plotwise::DefaultReportPageLayout();
  auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), layout);
  paged->Paginate(layout);
  return paged;
}

void RouteReportPdfExport(benchmark::State& state) {
  const bench::LongRouteDatabase database(static_cast<int>(state.range(0)));
  const std::unique_ptr<plotwise::PagedReport> paged = PaginatedReport(state, database);
  if (!paged) return;
  bench::TempFolder folder;
  const QString path = QString::fromStdString(folder.File("report.pdf"));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(paged->Layout());
    pdf.setOutputFileName(path);
    if (!paged->Print(&pdf)) {
      state.SkipWithError("the print was cancelled");
      return;
    }
    // The time reported is the time per page.
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        std::max(1, paged->PageCount()));
  }
  state.counters["Pages"] = paged->PageCount();
  state.counters["PeakMB"] = PeakMegabytes();
  state.SetLabel("time per page; goal: no longer than 500 points'");
}

// The route calculator as a user has it when exporting a long route's report: the main window
// started on the route's database (its folder the program folder, the shipped template beside
// it), the route editor open on the route, and the report preview open over the editor as its
// Print opens it, the first page drawn.
class OpenReport {
 public:
  OpenReport(benchmark::State& state, const bench::LongRouteDatabase& database,
             const TemplateEdit& edit) {
    const plotwise::Language english;
    if (!StoredAndCalculated(state, database, english)) return;
    appState_.programDir = QFileInfo(database.path()).absolutePath();
    const QString templatePath =
        QDir(appState_.programDir).filePath(plotwise::kRouteReportTemplate);
    const std::optional<QByteArray> text = EditedText(state, edit);
    if (!text) return;
    QFile file(templatePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(*text) != text->size()) {
      state.SkipWithError("the template was not written to the program folder");
      return;
    }
    file.close();
    main_ = std::make_unique<plotwise::MainWindow>(appState_, prompter_, nullptr);
    if (!main_->Start()) {
      state.SkipWithError(
          ("the program did not start: " + prompter_.errors.join(u' ')).toStdString().c_str());
      return;
    }
    main_->show();
    main_->EditRoute();
    plotwise::RouteEditor* editor = main_->Editor();
    if (editor == nullptr || editor->PointCount() != database.points()) {
      state.SkipWithError("the route editor did not open on the route");
      return;
    }
    QApplication::processEvents();
    // The preview as the editor's Print makes it.
    QString error;
    const std::optional<plotwise::ReportTemplate> report =
        plotwise::ReportTemplate::Load(templatePath, &error);
    const plotwise::RouteReportOutcome data =
        plotwise::RouteReportData(main_->Database(), english, database.route());
    std::optional<plotwise::ReportParts> parts =
        report && data.ok ? report->FillParts(data.data, &error) : std::nullopt;
    if (!parts) {
      state.SkipWithError("the report was not filled");
      return;
    }
    const QPageLayout layout = plotwise::DefaultReportPageLayout();
    auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), layout);
    paged->Paginate(layout);
    preview_ =
        std::make_unique<plotwise::ReportPreview>(std::move(paged), appState_, prompter_, editor);
    preview_->show();
    QApplication::processEvents();
  }
  ~OpenReport() {
    preview_.reset();
    main_.reset();
  }
  OpenReport(const OpenReport&) = delete;
  OpenReport& operator=(const OpenReport&) = delete;

  plotwise::ReportPreview* Preview() const { return preview_.get(); }

 private:
  plotwise::AppState appState_;
  SilentPrompter prompter_;
  std::unique_ptr<plotwise::MainWindow> main_;
  std::unique_ptr<plotwise::ReportPreview> preview_;
};

// An export as a user makes it from the open preview; `anew`, the report laid out anew for
// another paper (A5, or A4 again, as the page setup does) before each: the process's peak through
// the re-pagination and the export, the windows open, and the re-pagination's processor time.
void RouteReportExport(benchmark::State& state, plotwise::ReportPreview::ExportKind kind, bool anew,
                       const TemplateEdit& edit) {
  const bench::LongRouteDatabase database(static_cast<int>(state.range(0)));
  OpenReport program(state, database, edit);
  plotwise::ReportPreview* preview = program.Preview();
  if (preview == nullptr) return;
  bench::TempFolder folder;
  const QString path = QString::fromStdString(folder.File(
      kind == plotwise::ReportPreview::ExportKind::kHtml ? "report.html" : "report.xml"));
  const QPageLayout a5 = Paper(QPageSize::A5, 15);
  const double open = StatusMegabytes("VmRSS");
  const bool reset = ResetPeak();
  double processor = 0;
  for (auto _ : state) {
    if (anew) {
      const double start = ProcessorMilliseconds();
      const QPageLayout other =
          preview->Report().Layout().isEquivalentTo(a5) ? plotwise::DefaultReportPageLayout() : a5;
      if (!preview->Report().Repaginate(other)) {
        state.SkipWithError("the re-pagination was cancelled");
        return;
      }
      processor = ProcessorMilliseconds() - start;
    }
    if (!preview->ExportTo(kind, path)) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  state.counters["Pages"] = preview->PageCount();
  if (anew) state.counters["CpuMs"] = processor;
  state.counters["PeakMB"] = reset ? PeakMegabytesSinceReset() : PeakMegabytes();
  // The label also gives the process's size with the windows open, before the export. (A counter
  // of its own would have to be in every benchmark's row.)
  state.SetLabel(std::string(anew ? "goal: <= 200 MB through re-pagination and export; the "
                                    "re-pagination <= 5 s of processor time; "
                                  : "goal: 20000 points <= 5 s and <= 200 MB; ") +
                 std::to_string(QFileInfo(path).size() / 1024) + " KB; open " +
                 std::to_string(std::lround(open)) + " MB");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("RouteReportLongRoute", RouteReportLongRoute, false)
      ->Arg(2000)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportLongRouteOddFirst", RouteReportLongRoute, true)
      ->Arg(2000)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  const QPageLayout a4 = plotwise::DefaultReportPageLayout();
  benchmark::RegisterBenchmark("RouteReportRealRoute", RouteReportPreview, kRealRoute,
                               TemplateEdit{}, a4)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, edit] :
       {std::pair{"BoldIdWithClass", &kBoldIdWithClass}, std::pair{"ItalicName", &kItalicName},
        std::pair{"RowAttributes", &kRowAttributes}, std::pair{"NamesWrap", &kNamesWrap}}) {
    benchmark::RegisterBenchmark((std::string("RouteReportEdited") + name).c_str(),
                                 RouteReportPreview, kRealRoute, *edit, a4)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("RouteReportEditedNinePointBody", RouteReportPreview, kRealRoute,
                               kNinePoint, a4)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportEditedLongBeaconName", RouteReportPreview,
                               kLongBeaconRoute, kBeaconNamed, a4)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, edit] :
       {std::pair{"DegreeSign", &kDegreeSign}, std::pair{"CommentInCell", &kCommentInCell},
        std::pair{"LongRemark", &kLongRemark}}) {
    benchmark::RegisterBenchmark((std::string("RouteReportEdited") + name).c_str(),
                                 RouteReportPreview, kRealRoute, *edit, a4)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
  }
  const QPageLayout a5 = Paper(QPageSize::A5, 15);
  benchmark::RegisterBenchmark("RouteReportRealRouteA5", RouteReportPreview, kRealRoute,
                               TemplateEdit{}, a5)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  // The papers users pick, and the edits that take the widths to every level.
  const QPageLayout letter = Paper(QPageSize::Letter, 15);
  const QPageLayout landscape = Paper(QPageSize::A4, 15, QPageLayout::Landscape);
  const QPageLayout wideMargins = Paper(QPageSize::A4, 30);
  const QPageLayout a3 = Paper(QPageSize::A3, 15);
  static const bench::TempFolder pictures;
  static const TemplateEdit kPictureColumn = PictureColumn(pictures);
  const struct {
    const char* name;
    const bench::RouteShape* shape;
    const TemplateEdit* edit;
    QPageLayout layout;
  } kPaperCases[] = {
      {"NinePointBodyLetter", &kRealRoute, &kNinePoint, letter},
      {"NinePointBodyA5", &kRealRoute, &kNinePoint, a5},
      {"RealRouteLandscape", &kRealRoute, &kNoEdit, landscape},
      {"RealRouteWideMargins", &kRealRoute, &kNoEdit, wideMargins},
      {"RealRouteA3", &kRealRoute, &kNoEdit, a3},
      {"NoBeaconsNinePointA5", &kNoBeaconsRoute, &kNinePoint, a5},
      {"NoBeaconsNinePointWideMargins", &kNoBeaconsRoute, &kNinePoint, wideMargins},
      {"PictureColumnNinePoint", &kRealRoute, &kPictureColumn, a4},
      {"TableOf60Percent", &kRealRoute, &kTable60, a4},
      {"NoBreakSpaceInPoint", &kRealRoute, &kNoBreakSpace, letter},
  };
  for (const auto& c : kPaperCases) {
    benchmark::RegisterBenchmark((std::string("RouteReport") + c.name).c_str(), RouteReportPreview,
                                 *c.shape, *c.edit, c.layout)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("RouteReportSampleRoute", RouteReportPreview, kSampleRoute,
                               TemplateEdit{}, a4)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportEditedPointClass", RouteReportPreview, kSampleRoute,
                               kPointClass, a4)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportPdfExport", RouteReportPdfExport)
      ->Arg(500)
      ->Arg(20000)
      ->Iterations(1)  // a print of 20,000 points takes half a minute
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportHtmlExport", RouteReportExport,
                               plotwise::ReportPreview::ExportKind::kHtml, false, kNoEdit)
      ->Arg(2000)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RouteReportExcelExport", RouteReportExport,
                               plotwise::ReportPreview::ExportKind::kExcel, false, kNoEdit)
      ->Arg(2000)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, kind] :
       {std::pair{"RouteReportRepaginatedHtmlExport", plotwise::ReportPreview::ExportKind::kHtml},
        std::pair{"RouteReportRepaginatedExcelExport",
                  plotwise::ReportPreview::ExportKind::kExcel}}) {
    benchmark::RegisterBenchmark(name, RouteReportExport, kind, true, kNoEdit)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("RouteReportLongRemarkRepaginatedExcelExport", RouteReportExport,
                               plotwise::ReportPreview::ExportKind::kExcel, true, kLongRemark)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
