// The route report of a long route, as the route editor's Print opens it: the report's data read,
// the template filled, the pages estimated and the report preview shown with its first page
// drawn, for routes of 2,000 and 20,000 points. The route runs between two airports with their
// names, and its second point has a name no column fits (RouteReportLongRouteOddFirst: its first
// point, where the rows' form is first met, has it). The goals for 20,000 points: within 5 s of
// processor time, every thread's (counter CpuMs: what a busy machine, or one of a single core,
// pays, which the time on idle cores hides), and the process's peak memory (counter PeakMB, from
// before the preview opens) within 200 MB. The quick run (VK_BENCH_QUICK=1) measures both sizes as
// well.
//
// A real route of 20,000 points (RouteReportRealRoute: town names, some long, one with a hyphen, a
// correction beacon "BLG" on every 11th leg), with the shipped template and with each of the edits
// a user makes to it (RouteReportEdited...: the id bold with a class, the name in italics, an id
// and a title on every row, names that wrap, the body in 9 pt instead of 7, a degree sign after
// two values, a comment in a cell, a long remark joining the point's and its beacon's identifiers,
// the second row under the header of each page deeply padded below, the rows from the third on in
// 14 pt on A4 with 40 mm side margins), on the papers users pick (A5, A4 landscape, A4 with 30 mm
// margins, A3, and Letter and A5 with the 9 pt body), with a column of the point type's picture
// at 9 pt on A4 and at 11 pt on A5, the long remark and lines 150 % tall on A5, with the rows'
// table asked 60 % wide and with a no-break space in the point's cell: each within the same
// goals, counter LaidAgain the rows laid out a second time (a column Qt's layout showed wider than
// measured). So are a real route without correction beacons (their columns empty) at 9 pt on A5
// and with 30 mm margins, one whose beacons have names of 40 letters shown beside their
// identifiers in a cell that never wraps, and a route from the sample's airport under its own name
// over the sample's waypoints, every 7th a VOR, a beacon on every other leg
// (RouteReportSampleRoute), with the shipped template and with a class that sets the VORs'
// identifiers smaller (RouteReportEditedPointClass). Each template on a paper takes no more than
// twice the processor time of the shipped template on A4 for the same rows (counter Ratio: against
// the shipped template's run earlier in the same process; 0 for the shipped template itself).
//
// Every page laid out (RouteReportEveryPage...), as printing, the PDF and the JPEG export lay them
// out, of a preview opened as above, and the Excel export of it (RouteReportExcelOf...): the
// shipped template and the templates that cost Qt's layout the most, each within twice the
// shipped template's processor time (counter Ratio), for 20,000 rows (4,000 in a quick run).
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
// 200 MB; so with the long remark (RouteReportLongRemarkRepaginatedExcelExport). And the peak
// through a user's sequence of exports, re-paginations and previews opened again
// (RouteReport...ExportSequence: the shipped template, a picture column at 11 pt, the long
// remark), within 200 MB.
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
#include <list>
#include <map>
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
const TemplateEdit kElevenPoint = {{"font-size: 7pt;", "font-size: 11pt;"}};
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

// Rows styled by where they stand, which Qt lays out otherwise than they are measured: the second
// row under the header of each page with a deep bottom padding (the rows measured there, pages
// hold more rows than estimated), and the rows from the third on in large type (taller and wider
// than measured); and lines 150 % tall in every cell.
const TemplateEdit kShorterPages = {
    {"td.w { white-space: nowrap; }\n",
     "td.w { white-space: nowrap; }\nthead + tr + tr td { padding-bottom: 30px; }\n"}};
const TemplateEdit kLargerPastSecond = {
    {"td.w { white-space: nowrap; }\n",
     "td.w { white-space: nowrap; }\ntr + tr + tr td { font-size: 14pt; }\n"}};
const TemplateEdit kLineHeight = {{"td.w { white-space: nowrap; }\n",
                                   "td.w { white-space: nowrap; }\ntd { line-height: 150%; }\n"}};

// A column of the point type's symbol, a picture of the folder's (Airport.png, Intersection.png),
// with the body's font as `font` edits it: nineteen columns.
TemplateEdit PictureColumn(const bench::TempFolder& folder,
                           const std::pair<const char*, const char*>& font) {
  // The edit's texts, kept for as long as the program runs.
  static std::list<std::vector<std::string>> kept;
  std::vector<std::string>& texts = kept.emplace_back();
  for (const char* type : {"Airport", "Intersection"}) {
    QImage symbol(14, 14, QImage::Format_RGB32);
    symbol.fill(type[0] == 'A' ? Qt::blue : Qt::darkGreen);
    symbol.save(QString::fromStdString(folder.File(std::string(type) + ".png")));
  }
  texts = {"<th>#</th>", "<th>#</th><th>{{LType}}</th>", "<td class=\"n\">{{FRDB1.Number}}</td>",
           "<td class=\"n\">{{FRDB1.Number}}</td><td><img src=\"" + folder.File("") +
               "{{FRDB1.Type}}.png\"></td>"};
  return {{texts[0].c_str(), texts[1].c_str()}, {texts[2].c_str(), texts[3].c_str()}, font};
}

// What a benchmark of a report measures: the preview opened (the data read, the template filled,
// the pages estimated, the preview shown with its first page drawn); every page laid out, as
// printing, the PDF and the JPEG export lay them out (of the report opened before); or the Excel
// export written (of the report opened before).
enum class Work { kOpen, kEveryPage, kExcel };

const char* WorkName(Work work) {
  switch (work) {
    case Work::kOpen:
      return "open";
    case Work::kEveryPage:
      return "every page";
    case Work::kExcel:
      return "Excel";
  }
  return "";
}

// A report measured: the route's rows, the template's edit and the paper; and whether it is the
// shipped template on its paper, whose processor time for the route's rows the others of the
// same work and route are held to within twice (it runs first, in the same process).
struct ReportCase {
  const bench::RouteShape* shape;
  const char* route;  // the route's rows, by name
  const TemplateEdit* edit;
  QPageLayout layout;
  bool shipped = false;
};

// The shipped template's processor time of each work on each route, measured in this process.
std::map<std::string, double>& ShippedTimes() {
  static std::map<std::string, double> times;
  return times;
}

void RouteReportWork(benchmark::State& state, const ReportCase& report, Work work) {
  const int points = static_cast<int>(state.range(0));
  const bench::LongRouteDatabase database(points, *report.shape);
  const plotwise::Language english;
  if (!StoredAndCalculated(state, database, english)) return;
  QString error;
  const std::optional<plotwise::ReportTemplate> text = EditedTemplate(state, *report.edit);
  if (!text) return;
  bench::TempFolder folder;
  const QString path = QString::fromStdString(folder.File("report.xml"));
  plotwise::AppState appState;
  SilentPrompter prompter;
  int pages = 0, laidAgain = 0;
  double processor = 0;
  int64_t runs = 0;
  const bool reset = ResetPeak();
  for (auto _ : state) {
    const double start = ProcessorMilliseconds();
    const plotwise::RouteReportOutcome data =
        plotwise::RouteReportData(database.db(), english, database.route());
    std::optional<plotwise::ReportParts> parts =
        data.ok ? text->FillParts(data.data, &error) : std::nullopt;
    if (!parts) {
      state.SkipWithError("the report was not filled");
      return;
    }
    auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), report.layout);
    paged->Paginate(report.layout);
    laidAgain = paged->RowsLaidOutAgain();
    plotwise::ReportPreview preview(std::move(paged), appState, prompter, nullptr);
    preview.show();
    QApplication::processEvents();
    const double opened = ProcessorMilliseconds();
    bool done = true;
    if (work == Work::kEveryPage) done = preview.Report().CheckPages();
    if (work == Work::kExcel) {
      done = plotwise::WriteReportSpreadsheetFile(preview.Report(), path, {}, &error) ==
             plotwise::WholeFileOutcome::kWritten;
    }
    if (!done) {
      state.SkipWithError("the work was not done");
      return;
    }
    processor += ProcessorMilliseconds() - (work == Work::kOpen ? start : opened);
    ++runs;
    pages = preview.Report().PageCount();
    preview.close();
  }
  processor /= static_cast<double>(std::max<int64_t>(1, runs));
  state.counters["Pages"] = pages;
  state.counters["LaidAgain"] = laidAgain;
  state.counters["CpuMs"] = processor;
  state.counters["PeakMB"] = reset ? PeakMegabytesSinceReset() : PeakMegabytes();
  const std::string key =
      std::string(WorkName(work)) + "/" + report.route + "/" + std::to_string(points);
  // Every run of the program's first benchmark has each counter (its CSV's header); 0 where there
  // is no ratio.
  state.counters["Ratio"] = 0;
  if (report.shipped) {
    ShippedTimes()[key] = processor;
  } else if (const auto base = ShippedTimes().find(key); base != ShippedTimes().end()) {
    state.counters["Ratio"] = base->second > 0 ? processor / base->second : 0;
  }
  state.SetLabel(work == Work::kOpen
                     ? "goal: 20000 points <= 5 s of processor time and <= 200 MB"
                     : std::string(WorkName(work)) + "; goal: within twice the shipped template");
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
             const TemplateEdit& edit)
      : state_(state), route_(database.route()) {
    const plotwise::Language english;
    if (!StoredAndCalculated(state, database, english)) return;
    appState_.programDir = QFileInfo(database.path()).absolutePath();
    templatePath_ = QDir(appState_.programDir).filePath(plotwise::kRouteReportTemplate);
    const std::optional<QByteArray> text = EditedText(state, edit);
    if (!text) return;
    QFile file(templatePath_);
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
    Reopen();
  }
  ~OpenReport() {
    preview_.reset();
    main_.reset();
  }
  OpenReport(const OpenReport&) = delete;
  OpenReport& operator=(const OpenReport&) = delete;

  // The preview closed, if open, and opened anew as the editor's Print opens it, its first page
  // drawn; null after telling the benchmark why it was not.
  plotwise::ReportPreview* Reopen() {
    preview_.reset();
    if (main_ == nullptr) return nullptr;
    const plotwise::Language english;
    QString error;
    const std::optional<plotwise::ReportTemplate> report =
        plotwise::ReportTemplate::Load(templatePath_, &error);
    const plotwise::RouteReportOutcome data =
        plotwise::RouteReportData(main_->Database(), english, route_);
    std::optional<plotwise::ReportParts> parts =
        report && data.ok ? report->FillParts(data.data, &error) : std::nullopt;
    if (!parts) {
      state_.SkipWithError("the report was not filled");
      return nullptr;
    }
    const QPageLayout layout = plotwise::DefaultReportPageLayout();
    auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), layout);
    paged->Paginate(layout);
    preview_ = std::make_unique<plotwise::ReportPreview>(std::move(paged), appState_, prompter_,
                                                         main_->Editor());
    preview_->show();
    QApplication::processEvents();
    return preview_.get();
  }

  plotwise::ReportPreview* Preview() const { return preview_.get(); }

 private:
  benchmark::State& state_;
  qint64 route_;
  QString templatePath_;
  plotwise::AppState appState_;
  SilentPrompter prompter_;
  std::unique_ptr<plotwise::MainWindow> main_;
  std::unique_ptr<plotwise::ReportPreview> preview_;
};

// The process's peak memory through what a user does with a long report's preview, the main
// window and the route editor open: the HTML export (which closes the preview), the preview opened
// again and the Excel export, the report laid out anew for A5 and the Excel export, and (not in a
// quick run, where they would take most of its minutes) the preview opened again and every page
// laid out (as the PDF and JPEG exports and printing do), and the PDF export from a preview opened
// again.
void RouteReportExportSequence(benchmark::State& state, const TemplateEdit& edit) {
  const bench::LongRouteDatabase database(static_cast<int>(state.range(0)));
  OpenReport program(state, database, edit);
  if (program.Preview() == nullptr) return;
  const bool quick = qEnvironmentVariable("VK_BENCH_QUICK") == u"1";
  bench::TempFolder folder;
  const auto file = [&](const char* name) { return QString::fromStdString(folder.File(name)); };
  const double open = StatusMegabytes("VmRSS");
  const bool reset = ResetPeak();
  using Kind = plotwise::ReportPreview::ExportKind;
  for (auto _ : state) {
    plotwise::ReportPreview* preview = program.Preview();
    bool done = preview != nullptr && preview->ExportTo(Kind::kHtml, file("report.html"));
    done = done && (preview = program.Reopen()) != nullptr &&
           preview->ExportTo(Kind::kExcel, file("report.xml"));
    done = done && preview->Report().Repaginate(Paper(QPageSize::A5, 15)) &&
           preview->ExportTo(Kind::kExcel, file("report.xml"));
    if (!quick) {
      done = done && (preview = program.Reopen()) != nullptr && preview->Report().CheckPages();
      done = done && (preview = program.Reopen()) != nullptr &&
             preview->ExportTo(Kind::kPdf, file("report.pdf"));
    }
    if (!done) {
      state.SkipWithError("a step failed");
      return;
    }
    program.Reopen();
  }
  state.counters["PeakMB"] = reset ? PeakMegabytesSinceReset() : PeakMegabytes();
  // (No comma: scripts/bench reads the CSV's fields by their commas.)
  state.SetLabel(std::string("goal: <= 200 MB through exports and re-paginations and previews "
                             "opened again; open ") +
                 std::to_string(std::lround(open)) + " MB" +
                 (quick ? "; every page and PDF left out" : ""));
}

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
  const QPageLayout a4 = plotwise::DefaultReportPageLayout();
  const QPageLayout a5 = Paper(QPageSize::A5, 15);
  const QPageLayout letter = Paper(QPageSize::Letter, 15);
  const QPageLayout landscape = Paper(QPageSize::A4, 15, QPageLayout::Landscape);
  const QPageLayout wideMargins = Paper(QPageSize::A4, 30);
  const QPageLayout a3 = Paper(QPageSize::A3, 15);
  const QPageLayout wideSides(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(40, 15, 40, 15), QPageLayout::Millimeter);
  static const bench::RouteShape kLongRoute = bench::FirstNamed({});
  static const bench::RouteShape kOddFirstRoute = bench::FirstNamed(bench::kUnfittableName);
  static const bench::TempFolder pictures;
  static const TemplateEdit kPictureColumn = PictureColumn(pictures, kNinePoint[0]);
  static const TemplateEdit kPictureColumnEleven = PictureColumn(pictures, kElevenPoint[0]);
  const auto work = [](const char* name, Work what, const ReportCase& report,
                       std::initializer_list<int64_t> sizes) {
    auto* benchmark = benchmark::RegisterBenchmark(name, RouteReportWork, report, what);
    for (const int64_t size : sizes) benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond);
  };
  // The preview opened: each shipped template first, then the others of its route.
  const struct {
    const char* name;
    ReportCase report;
  } kOpened[] = {
      {"LongRoute", {&kLongRoute, "long", &kNoEdit, a4, true}},
      {"LongRouteOddFirst", {&kOddFirstRoute, "long", &kNoEdit, a4}},
  };
  for (const auto& c : kOpened) {
    work((std::string("RouteReport") + c.name).c_str(), Work::kOpen, c.report, {2000, 20000});
  }
  const struct {
    const char* name;
    ReportCase report;
  } kOpenedLong[] = {
      {"RealRoute", {&kRealRoute, "real", &kNoEdit, a4, true}},
      {"EditedBoldIdWithClass", {&kRealRoute, "real", &kBoldIdWithClass, a4}},
      {"EditedItalicName", {&kRealRoute, "real", &kItalicName, a4}},
      {"EditedRowAttributes", {&kRealRoute, "real", &kRowAttributes, a4}},
      {"EditedNamesWrap", {&kRealRoute, "real", &kNamesWrap, a4}},
      {"EditedNinePointBody", {&kRealRoute, "real", &kNinePoint, a4}},
      {"EditedDegreeSign", {&kRealRoute, "real", &kDegreeSign, a4}},
      {"EditedCommentInCell", {&kRealRoute, "real", &kCommentInCell, a4}},
      {"EditedLongRemark", {&kRealRoute, "real", &kLongRemark, a4}},
      {"EditedShorterPages", {&kRealRoute, "real", &kShorterPages, a4}},
      {"EditedLargerPastSecond", {&kRealRoute, "real", &kLargerPastSecond, wideSides}},
      {"RealRouteA5", {&kRealRoute, "real", &kNoEdit, a5}},
      {"NinePointBodyLetter", {&kRealRoute, "real", &kNinePoint, letter}},
      {"NinePointBodyA5", {&kRealRoute, "real", &kNinePoint, a5}},
      {"RealRouteLandscape", {&kRealRoute, "real", &kNoEdit, landscape}},
      {"RealRouteWideMargins", {&kRealRoute, "real", &kNoEdit, wideMargins}},
      {"RealRouteA3", {&kRealRoute, "real", &kNoEdit, a3}},
      {"PictureColumnNinePoint", {&kRealRoute, "real", &kPictureColumn, a4}},
      {"PictureColumnElevenPointA5", {&kRealRoute, "real", &kPictureColumnEleven, a5}},
      {"LongRemarkA5", {&kRealRoute, "real", &kLongRemark, a5}},
      {"LineHeightA5", {&kRealRoute, "real", &kLineHeight, a5}},
      {"TableOf60Percent", {&kRealRoute, "real", &kTable60, a4}},
      {"NoBreakSpaceInPoint", {&kRealRoute, "real", &kNoBreakSpace, letter}},
      {"NoBeacons", {&kNoBeaconsRoute, "no beacons", &kNoEdit, a4, true}},
      {"NoBeaconsNinePointA5", {&kNoBeaconsRoute, "no beacons", &kNinePoint, a5}},
      {"NoBeaconsNinePointWideMargins", {&kNoBeaconsRoute, "no beacons", &kNinePoint, wideMargins}},
      {"LongBeaconRoute", {&kLongBeaconRoute, "long beacon", &kNoEdit, a4, true}},
      {"EditedLongBeaconName", {&kLongBeaconRoute, "long beacon", &kBeaconNamed, a4}},
      {"SampleRoute", {&kSampleRoute, "sample", &kNoEdit, a4, true}},
      {"EditedPointClass", {&kSampleRoute, "sample", &kPointClass, a4}},
  };
  for (const auto& c : kOpenedLong) {
    work((std::string("RouteReport") + c.name).c_str(), Work::kOpen, c.report, {20000});
  }
  // Every page laid out, and the Excel export: the shipped template first, then the templates
  // whose pages or rows cost Qt's layout the most.
  const struct {
    const char* name;
    ReportCase report;
  } kLaidOut[] = {
      {"RealRoute", {&kRealRoute, "real", &kNoEdit, a4, true}},
      {"EditedShorterPages", {&kRealRoute, "real", &kShorterPages, a4}},
      {"EditedLargerPastSecond", {&kRealRoute, "real", &kLargerPastSecond, wideSides}},
      {"EditedNamesWrap", {&kRealRoute, "real", &kNamesWrap, a4}},
      {"EditedLongRemark", {&kRealRoute, "real", &kLongRemark, a4}},
      {"NinePointBodyA5", {&kRealRoute, "real", &kNinePoint, a5}},
      {"PictureColumnElevenPointA5", {&kRealRoute, "real", &kPictureColumnEleven, a5}},
      {"LongRemarkA5", {&kRealRoute, "real", &kLongRemark, a5}},
      {"LineHeightA5", {&kRealRoute, "real", &kLineHeight, a5}},
  };
  // A quick run lays out every page and exports of 4,000 rows (a minute instead of five); the
  // ratios hold for the same rows at either size.
  const bool quick = qEnvironmentVariable("VK_BENCH_QUICK") == u"1";
  const int64_t laidOutRows = quick ? 4000 : 20000;
  for (const auto& c : kLaidOut) {
    work((std::string("RouteReportEveryPage") + c.name).c_str(), Work::kEveryPage, c.report,
         {laidOutRows});
  }
  for (const auto& c : kLaidOut) {
    work((std::string("RouteReportExcelOf") + c.name).c_str(), Work::kExcel, c.report,
         {laidOutRows});
  }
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
  for (const auto& [name, edit] :
       {std::pair{"RouteReportExportSequence", &kNoEdit},
        std::pair{"RouteReportPictureColumnExportSequence", &kPictureColumnEleven},
        std::pair{"RouteReportLongRemarkExportSequence", &kLongRemark}}) {
    benchmark::RegisterBenchmark(name, RouteReportExportSequence, *edit)
        ->Arg(20000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
