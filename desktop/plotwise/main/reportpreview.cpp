/*
 * Previews a paged report in a dialog, prints it and exports it. The document constructor
 * paginates to the default layout and delegates to the report constructor. That one builds the
 * actions from a table, then the menus, tool bar and pop-up by the actions' object names, then the
 * status bar and the column warning; captions come from the language file through each action's
 * captionSection and captionKey properties. ReportPages draws the pages and signals every page or
 * count change, which renews the enabled actions, the page text and the warning. The printer holds
 * the chosen page layout: Page settings and Print repaginate the report to it when it differs, and
 * a successful Export closes the dialog. ShowRouteReport builds a route's report from its template
 * and the database and runs the dialog.
 */
#include "main/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "export/reportexport.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/prompter.h"
#include "main/reportpages.h"
#include "main/wholefile.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"
#include "report/routereport.h"

namespace plotwise {
namespace {

// The zoom moves in tenths and never goes below one tenth.
constexpr double kZoomStep = 0.1;
constexpr double kMinZoom = 0.1;

// Rounding keeps repeated steps from drifting: 1.0 plus 0.1 twice can come to 1.2000000000000002,
// which rounds back to 1.2.
double TenthOf(double zoom) { return std::round(zoom * 10.0) / 10.0; }

// One row of the action table; handler is nullptr when the action is connected separately.
struct ActionSpec {
  const char* name;
  QKeySequence keys;
  const char* section;  // where its caption is
  const char* key;
  const char* english;
  void (ReportPreview::*handler)();
};

// Asks for a file with the kind's filter and adds the kind's suffix only when the chosen name has
// none. Example: "route" for a PDF becomes "route.pdf", while "route.txt" is kept as it is; a
// cancelled dialog gives an empty name.
QString DefaultSaveName(ReportPreview::ExportKind kind, QWidget* owner) {
  using Kind = ReportPreview::ExportKind;
  QString filter, suffix;
  switch (kind) {
    case Kind::kPdf:
      filter = QStringLiteral("PDF (*.pdf)");
      suffix = QStringLiteral("pdf");
      break;
    case Kind::kHtml:
      filter = QStringLiteral("HTML (*.html *.htm)");
      suffix = QStringLiteral("html");
      break;
    case Kind::kJpeg:
      filter = QStringLiteral("JPEG (*.jpg *.jpeg)");
      suffix = QStringLiteral("jpg");
      break;
    case Kind::kExcel:
      filter = QStringLiteral("Excel XML (*.xml)");
      suffix = QStringLiteral("xml");
      break;
  }
  QString name = QFileDialog::getSaveFileName(owner, QString(), QString(), filter);
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += u'.' + suffix;
  return name;
}

}  // namespace

ReportPreview::ReportPreview(std::unique_ptr<QTextDocument> document, const AppState& state,
                             Prompter& prompter, QWidget* parent)
    : ReportPreview(
          [&document] {
            // The document is moved into the report before the delegated constructor runs, and is
            // paginated to the default page layout.
            auto report = std::make_unique<PagedReport>(std::move(document));
            report->Paginate(DefaultReportPageLayout());
            return report;
          }(),
          state, prompter, parent) {}

ReportPreview::ReportPreview(std::unique_ptr<PagedReport> report, const AppState& state,
                             Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      state_(state),
      prompter_(prompter),
      report_(std::move(report)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName("TF_Print");
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setMinimumSize(600, 350);
  // The printer's layout starts as the default; the preview shows it, and Page settings, Print and
  // the exports follow it.
  printer_->setPageLayout(DefaultReportPageLayout());

  // The preview draws report_, which the dialog owns for its whole life.
  preview_ = new ReportPages(*report_, printer_->pageLayout(), this);
  preview_->setObjectName("Pr");
  // The pages laid out as they are drawn may change the count, and show words broken.
  connect(preview_, &ReportPages::currentPageChanged, this, [this] {
    UpdateActions();
    ShowPage();
    ShowColumnsWarning();
  });

  // BuildActions must come first: BuildMenus looks the actions up by object name, LoadLanguage
  // captions them, and the layout below uses menu_ and tools_.
  BuildActions();
  BuildMenus();

  status_ = new QStatusBar(this);
  status_->setObjectName("SBar");
  status_->setSizeGripEnabled(false);
  pageSection_ = new QLabel(status_);
  pageSection_->setFixedWidth(200);
  // The progress bar sits in a fixed-width holder with small margins, so it stays inside the
  // status bar's height.
  auto* middle = new QWidget(status_);
  middle->setFixedWidth(100);
  busy_ = new QProgressBar(middle);
  busy_->setObjectName("PBar");
  busy_->setTextVisible(false);
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(2, 2, 2, 2);
  middleLayout->addWidget(busy_);
  auto* last = new QLabel(status_);
  last->setFixedWidth(50);
  status_->addWidget(pageSection_);
  status_->addWidget(middle);
  status_->addWidget(last);

  // What the user is told before printing when the page is too narrow for the table's columns.
  pageWarning_ = new QLabel(this);
  pageWarning_->setObjectName("PageWarning");
  pageWarning_->setWordWrap(true);
  pageWarning_->setMargin(6);
  pageWarning_->setAutoFillBackground(true);
  {
    QPalette palette = pageWarning_->palette();
    palette.setColor(QPalette::Window, QColor(255, 236, 179));
    palette.setColor(QPalette::WindowText, Qt::black);
    pageWarning_->setPalette(palette);
  }
  pageWarning_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menu_);
  layout->addWidget(tools_);
  layout->addWidget(pageWarning_);
  layout->addWidget(preview_, 1);
  layout->addWidget(status_);

  // The wheel over the menu, the tool bar or the status bar scrolls the preview too.
  for (QWidget* child : findChildren<QWidget*>()) {
    // The preview and its descendants keep their own wheel handling; only widgets that exist at
    // this point get the filter.
    if (child != preview_ && !preview_->isAncestorOf(child)) child->installEventFilter(this);
  }

  LoadLanguage();
  ShowColumnsWarning();
  // A range of 0 to 0 makes the bar an endless busy bar until a page count is known.
  busy_->setRange(0, 0);
  UpdateActions();
  setWindowState(Qt::WindowMaximized);
}

ReportPreview::~ReportPreview() {
  // The wait cursor set by UpdateActions is undone when the dialog goes while still waiting.
  if (waiting_) unsetCursor();
}

void ReportPreview::BuildActions() {
  using P = ReportPreview;
  // The export actions take a kind, and Close goes to QDialog::close, so these have no handler
  // here and are connected below.
  const ActionSpec specs[] = {
      {"ASettings", QKeySequence(Qt::CTRL | Qt::Key_S), kSectionReport, "PageSettings",
       "Page settings", &P::PageSettings},
      {"APrint", QKeySequence(Qt::CTRL | Qt::Key_P), kSectionReport, "Print", "Print",
       &P::PrintReport},
      {"AJPEG", {}, kSectionReport, "ToJPEG", "to JPEG", nullptr},
      {"AHTML", {}, kSectionReport, "ToHTML", "to HTML", nullptr},
      {"APDF", {}, kSectionReport, "ToPDF", "to PDF", nullptr},
      {"AExcel", {}, kSectionReport, "ToExcel", "to Excel", nullptr},
      {"AZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal), kSectionReport, "ZoomIn", "Zoom in",
       &P::ZoomIn},
      {"AZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus), kSectionReport, "ZoomOut", "Zoom out",
       &P::ZoomOut},
      {"ANoZoom", {}, kSectionReport, "NoZoom", "No zoom", &P::NoZoom},
      {"AFirst", {}, kSectionReport, "First", "First", &P::FirstPage},
      {"APrev", {}, kSectionReport, "Previous", "Previous", &P::PreviousPage},
      {"ANext", {}, kSectionReport, "Next", "Next", &P::NextPage},
      {"ALast", {}, kSectionReport, "Last", "Last", &P::LastPage},
      {"AClose", QKeySequence(Qt::Key_Escape), kSectionLanguage, "Close", "Close", nullptr},
  };
  for (const ActionSpec& spec : specs) {
    auto* action = new QAction(QString::fromLatin1(spec.english), this);
    action->setObjectName(spec.name);
    action->setShortcut(spec.keys);
    action->setProperty("captionSection", QString::fromLatin1(spec.section));
    action->setProperty("captionKey", QString::fromLatin1(spec.key));
    // Added to the dialog, the action's shortcut works anywhere in it, and actions() lists it for
    // LoadLanguage and UpdateActions.
    addAction(action);
    if (spec.handler != nullptr) connect(action, &QAction::triggered, this, spec.handler);
  }
  const std::pair<const char*, ExportKind> exports[] = {{"AJPEG", ExportKind::kJpeg},
                                                        {"AHTML", ExportKind::kHtml},
                                                        {"APDF", ExportKind::kPdf},
                                                        {"AExcel", ExportKind::kExcel}};
  for (const auto& [name, kind] : exports) {
    // kind = kind copies the structured binding into the lambda, since C++17 lambdas cannot
    // capture structured bindings directly.
    connect(Action(name), &QAction::triggered, this, [this, kind = kind] { Export(kind); });
  }
  connect(Action("AClose"), &QAction::triggered, this, &QDialog::close);
}

void ReportPreview::BuildMenus() {
  menu_ = new QMenuBar(this);
  // Each menu's object name is "M" plus its name, which LoadLanguage uses to caption it; a nullptr
  // entry adds a separator.
  auto menu = [this](const char* name, std::initializer_list<const char*> actions) {
    QMenu* m = menu_->addMenu(QString::fromLatin1(name));
    m->setObjectName(QStringLiteral("M") + QString::fromLatin1(name));
    for (const char* action : actions) {
      if (action == nullptr) {
        m->addSeparator();
      } else {
        m->addAction(Action(action));
      }
    }
  };
  menu("Report", {"ASettings", "APrint", nullptr, "AClose"});
  menu("Export", {"AJPEG", "AHTML", "APDF", "AExcel"});
  menu("Zoom", {"AZoomIn", "AZoomOut", "ANoZoom"});
  menu("Pages", {"AFirst", "APrev", "ANext", "ALast"});

  tools_ = new QToolBar(this);
  tools_->setObjectName("ToolBar");
  tools_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // An empty name adds a separator.
  for (const char* name :
       {"ASettings", "APrint", "", "AJPEG", "AHTML", "APDF", "AExcel", "", "AZoomIn", "AZoomOut",
        "ANoZoom", "", "AFirst", "APrev", "ANext", "ALast", "", "AClose"}) {
    if (*name == '\0') {
      tools_->addSeparator();
    } else {
      tools_->addAction(Action(name));
    }
  }

  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu");
  popup_->addAction(Action("ASettings"));
  popup_->addAction(Action("APrint"));
  // The pop-up's Export submenu offers HTML, PDF and Excel.
  QMenu* exportMenu = popup_->addMenu(QStringLiteral("Export"));
  exportMenu->setObjectName("PopupExport");
  exportMenu->addAction(Action("AHTML"));
  exportMenu->addAction(Action("APDF"));
  exportMenu->addAction(Action("AExcel"));
  popup_->addSeparator();
  popup_->addAction(Action("AClose"));
  // A right click on the preview opens the pop-up at the cursor's global position.
  preview_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(preview_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(preview_->mapToGlobal(at)); });
}

void ReportPreview::LoadLanguage() {
  const IniFile file = state_.Lang().Open();
  setWindowTitle(file.Value(kSectionLanguage, "Preview", "Preview"));
  for (QAction* action : actions()) {
    const QString key = action->property("captionKey").toString();
    // Actions with no captionKey keep their text.
    if (key.isEmpty()) continue;
    // The current text, the English caption, is the fallback when the file lacks the key; tool tip
    // and status tip copy the result.
    action->setText(file.Value(action->property("captionSection").toString(), key, action->text()));
    action->setToolTip(action->text());
    action->setStatusTip(action->text());
  }
  const std::pair<const char*, const char*> menus[] = {
      {"MReport", "Report"}, {"MExport", "Export"}, {"MZoom", "Zoom"}, {"MPages", "Pages"}};
  for (const auto& [object, key] : menus) {
    if (auto* m = menu_->findChild<QMenu*>(object)) {
      m->setTitle(file.Value(kSectionReport, key, QString::fromLatin1(key)));
    }
  }
  // The PopupExport submenu made by BuildMenus is captioned here, so LoadLanguage must run after
  // BuildMenus.
  popup_->findChild<QMenu*>("PopupExport")
      ->setTitle(file.Value(kSectionReport, "Export", "Export"));
  // These words build the status text, for example "Page 3 of 12".
  pageWord_ = file.Value(kSectionReport, "Page", "Page");
  ofWord_ = file.Value(kSectionReport, "Of", "of");
}

QAction* ReportPreview::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

int ReportPreview::CurrentPage() const { return preview_->currentPage(); }

int ReportPreview::PageCount() const { return preview_->pageCount(); }

QString ReportPreview::PageText() const { return pageSection_->text(); }

void ReportPreview::UpdateActions() {
  // Every action, Close included, is disabled while the preview has no pages, as before
  // activation.
  const bool ready = preview_->pageCount() > 0;
  for (QAction* action : actions()) action->setEnabled(ready);
  if (ready) {
    // waiting_ records whether the wait cursor is set, so it is set once on entering the waiting
    // state and unset once on leaving it.
    if (waiting_) unsetCursor();
    waiting_ = false;
    // A range of 0 to 1 at 0 stops the busy animation and shows an empty bar.
    busy_->setRange(0, 1);
    busy_->setValue(0);
  } else {
    if (!waiting_) setCursor(Qt::WaitCursor);
    waiting_ = true;
    busy_->setRange(0, 0);
  }
}

void ReportPreview::ShowPage() {
  // Shows the word "page", the current page, the word "of" and the count, each read at the time of
  // the call.
  pageSection_->setText(QStringLiteral("%1 %2 %3 %4")
                            .arg(pageWord_)
                            .arg(preview_->currentPage())
                            .arg(ofWord_)
                            .arg(preview_->pageCount()));
}

void ReportPreview::ShowColumnsWarning() {
  QString text;
  // kWhole clears the text, which hides the banner.
  switch (report_->ColumnsOnPages()) {
    case PagedReport::Columns::kWhole:
      break;
    case PagedReport::Columns::kWordsBroken:
      text =
          state_.Phrase("PageTooNarrowWordsBroken",
                        "The page is too narrow for the columns of the report's table: words "
                        "are broken between their letters to keep every column on the page. "
                        "A wider page or narrower margins in the page settings keep them whole.");
      break;
    case PagedReport::Columns::kCut:
      text = state_.Phrase("PageTooNarrowColumnsCut",
                           "The page is too narrow for the columns of the report's table: the "
                           "table runs past the page's right edge and is cut there. Choose a wider "
                           "page or narrower margins in the page settings.");
      break;
  }
  pageWarning_->setText(text);
  pageWarning_->setVisible(!text.isEmpty());
}

// The document belongs to report_, so the pointer stays valid as long as the dialog does.
QTextDocument* ReportPreview::Document() const { return &report_->Whole(); }

void ReportPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activate makes the pages appear; ApplyZoom then rebuilds the scroll range for them at zoom 1.
  preview_->Activate();
  ApplyZoom(1.0);
  // The report opens at the top of its first page.
  preview_->verticalScrollBar()->setValue(preview_->verticalScrollBar()->minimum());
  preview_->setFocus();
  // The bar is set busy again, and UpdateActions then settles it by the page count.
  busy_->setRange(0, 0);
  UpdateActions();
  ShowPage();
}

void ReportPreview::ScrollPreview(QWheelEvent* event) {
  // The event is sent to the preview's vertical scroll bar, whichever widget it came from.
  QApplication::sendEvent(preview_->verticalScrollBar(), event);
  event->accept();
}

void ReportPreview::wheelEvent(QWheelEvent* event) { ScrollPreview(event); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    ScrollPreview(static_cast<QWheelEvent*>(event));
    // Returning true keeps the watched widget from handling the wheel itself.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ReportPreview::ApplyZoom(double zoom) {
  zoom_ = TenthOf(zoom);
  preview_->setZoomFactor(zoom_);
}

void ReportPreview::ZoomIn() { ApplyZoom(zoom_ + kZoomStep); }

// Example: at 0.2, ZoomOut gives TenthOf(0.1) = 0.1; at 0.1 it gives max(0.1, 0.0) = 0.1, so the
// zoom stays where it is.
void ReportPreview::ZoomOut() { ApplyZoom(std::max(kMinZoom, TenthOf(zoom_ - kZoomStep))); }

void ReportPreview::NoZoom() { ApplyZoom(1.0); }

void ReportPreview::FirstPage() {
  preview_->setCurrentPage(1);
  ShowPage();
}

void ReportPreview::LastPage() {
  preview_->setCurrentPage(preview_->pageCount());
  ShowPage();
}

void ReportPreview::PreviousPage() {
  // At the first page nothing moves, but the page text is still renewed.
  if (preview_->currentPage() > 1) preview_->setCurrentPage(preview_->currentPage() - 1);
  ShowPage();
}

void ReportPreview::NextPage() {
  if (preview_->currentPage() < preview_->pageCount()) {
    preview_->setCurrentPage(preview_->currentPage() + 1);
  }
  ShowPage();
}

void ReportPreview::PageSettings() {
  const QPageLayout before = printer_->pageLayout();
  QPageSetupDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The report is laid out anew for the page chosen.
  if (!Repaginate(before)) return;
  ShowColumnsWarning();
  preview_->updatePreview(printer_->pageLayout());
}

void ReportPreview::PrintReport() {
  const QPageLayout before = printer_->pageLayout();
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!Repaginate(before)) return;
  PrintTo(printer_.get());
  // The pages printed are laid out: their count and what they break show.
  ShowColumnsWarning();
  preview_->updatePreview(printer_->pageLayout());
}

bool ReportPreview::Repaginate(const QPageLayout& before) {
  const QPageLayout layout = printer_->pageLayout();
  // When the layout is equivalent to the one the report has, nothing is repaginated; for example,
  // the dialog was accepted with nothing changed.
  if (layout.isEquivalentTo(report_->Layout())) return true;
  QProgressDialog progress(this);
  // The bar only appears when the work runs past half a second.
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  progress.setLabelText(Action("ASettings")->text());  // the report laid out for a new page
  // Cancelled, the report keeps the pages it had: nothing to paginate again.
  const bool done = report_->Repaginate(layout, [&progress](int step, int steps) {
    progress.setMaximum(steps);
    progress.setValue(step);
    // Returning false from the step callback asks the report to stop.
    return !progress.wasCanceled();
  });
  if (done) return true;
  // The printer's layout is set back, so it keeps matching the pages the report still has.
  printer_->setPageLayout(before);
  return false;
}

bool ReportPreview::PrintTo(QPagedPaintDevice* device) {
  QProgressDialog progress(this);
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  // Printing, or the PDF export (the PDF printer).
  const auto* pdf = dynamic_cast<const QPrinter*>(device);
  progress.setLabelText(
      Action(pdf != nullptr && pdf->outputFormat() == QPrinter::PdfFormat ? "APDF" : "APrint")
          ->text());
  // The pages the print dialog chose (a whole document keeps to them by itself).
  int from = 0, to = 0;
  // A page range is passed only when the print dialog chose one; otherwise from and to stay 0.
  if (const auto* printer = dynamic_cast<const QPrinter*>(device);
      printer != nullptr && printer->printRange() == QPrinter::PageRange) {
    from = printer->fromPage();
    to = printer->toPage();
  }
  return report_->Print(
      device,
      [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
      },
      from, to);
}

void ReportPreview::SavingFailed(const QString& message) {
  prompter_.Error(this, state_.Phrase("ErrorOfSavingToFile", "Error of saving to file") +
                            QStringLiteral("\r\n") + message);
}

bool ReportPreview::MayReplacePages(const QString& path, const QList<FileToReplace>& files) {
  // The files named, the user's own first and then the earlier export's pages changed since, each
  // kind with what it is; at most kNamed files of a kind, each on its own line.
  constexpr qsizetype kNamed = 10;
  const QString exportName = QFileInfo(path).fileName();
  QStringList own, changed;
  // Files are split by changedPage: the user's own files first, then changed pages of an earlier
  // export.
  for (const FileToReplace& file : files) {
    (file.changedPage ? changed : own) << QDir::toNativeSeparators(file.path);
  }
  const bool one = files.size() == 1;
  // Example: three files give "Files exist (3):" and a line break; a single file puts the path on
  // the same line after "File exists: ".
  QString text = one ? state_.Phrase("FileExists", "File exists") + QStringLiteral(": ")
                     : state_.Phrase("FilesExist", "Files exist") +
                           QStringLiteral(" (%1):\r\n").arg(files.size());
  auto kind = [&](const QStringList& named, const QString& what) {
    if (named.isEmpty()) return;
    // Example: 12 own files list the first 10, then "...", then the sentence for their kind.
    for (qsizetype i = 0; i < std::min(named.size(), kNamed); ++i) {
      text += named[i] + QStringLiteral("\r\n");
    }
    if (named.size() > kNamed) text += QStringLiteral("...\r\n");
    text += what + QStringLiteral(".\r\n");
  };
  const QString ownAre =
      own.size() == 1
          ? state_.Phrase("NoPageOfAnEarlierExport", "It is no page of an earlier export to")
          : state_.Phrase("NoPagesOfAnEarlierExport", "They are no pages of an earlier export to");
  const QString changedAre =
      changed.size() == 1
          ? state_.Phrase("ChangedPageOfAnEarlierExport", "It is a page of an earlier export to")
          : state_.Phrase("ChangedPagesOfAnEarlierExport",
                          "They are pages of an earlier export to");
  kind(own, ownAre + u' ' + exportName);
  kind(changed, changedAre + u' ' + exportName + QStringLiteral(", ") +
                    state_.Phrase("ChangedSinceTheExport", "changed since"));
  text += (one ? state_.Phrase("ReplaceTheFile", "Replace the file")
               : state_.Phrase("ReplaceTheFiles", "Replace the files")) +
          QStringLiteral("?\r\n") +
          state_.Phrase("NoExportsNothing", "No: nothing is exported, every file stays as it is.");
  // AskBeforeReplacing makes No the default, so Return keeps every file.
  return prompter_.AskBeforeReplacing(this, text);
}

bool ReportPreview::ExportTo(ExportKind kind, const QString& path) {
  // Every failure goes through fail, which drops the busy cursor before the box appears.
  BusyCursor busy;
  QString error;
  auto fail = [&](const QString& message) {
    busy.Release();
    SavingFailed(message);
    return false;
  };
  switch (kind) {
    case ExportKind::kPdf: {
      // The printer writes a file of its own; it becomes the user's file whole.
      QTemporaryDir scratch;
      // QTemporaryDir removes itself, and the scratch PDF with it, when this case ends.
      if (!scratch.isValid()) return fail(scratch.errorString());
      QPrinter pdf(QPrinter::HighResolution);
      pdf.setOutputFormat(QPrinter::PdfFormat);
      // The PDF takes the printer's page layout.
      pdf.setPageLayout(printer_->pageLayout());
      pdf.setOutputFileName(scratch.filePath("report.pdf"));
      const bool printed = PrintTo(&pdf);
      // Printing lays pages out, which may change what the warning says.
      ShowColumnsWarning();
      if (!printed) return false;  // cancelled: nothing written
      QFile made(pdf.outputFileName());
      if (!made.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("%1: %2").arg(made.fileName(), made.errorString()));
      }
      const QByteArray bytes = made.readAll();
      // An empty read counts as a failure, and no empty file is written.
      if (bytes.isEmpty()) return fail(QStringLiteral("The PDF printer made no file"));
      if (!WriteFileWhole(path, bytes, &error)) return fail(error);
      return true;
    }
    case ExportKind::kHtml:
    case ExportKind::kExcel: {
      // A long report's file is made a few hundred rows at a time; a bar with cancel after half
      // a second, and a cancelled export writes nothing.
      QProgressDialog progress(this);
      progress.setMinimumDuration(500);
      progress.setWindowModality(Qt::WindowModal);
      progress.setLabelText(Action(kind == ExportKind::kHtml ? "AHTML" : "AExcel")->text());
      const PagedReport::Progress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
      };
      if (kind == ExportKind::kExcel) {
        // Written to the file as it is made: a long route's is tens of megabytes.
        const WholeFileOutcome outcome = WriteReportSpreadsheetFile(*report_, path, step, &error);
        if (outcome == WholeFileOutcome::kFailed) return fail(error);
        // Any outcome other than written or failed returns false without a box.
        return outcome == WholeFileOutcome::kWritten;
      }
      const std::optional<QByteArray> bytes = ReportHtmlBytes(*report_, step);
      // No bytes means the export stopped; false is returned without a box.
      if (!bytes) return false;
      if (!WriteFileWhole(path, *bytes, &error)) return fail(error);
      return true;
    }
    case ExportKind::kJpeg: {
      // The pages are made one at a time, a bar with cancel after half a second. Cancelled,
      // failed or declined, no page is written and an earlier export's pages stay as they were.
      // The bar is made with the first page, after any question about the files the pages
      // would replace, so that it never shows behind that question.
      std::optional<QProgressDialog> progress;
      const PagesWritten written = WriteJpegPages(
          *report_, printer_->pageLayout(), path,
          [this, &progress](int done, int total) {
            if (!progress) {
              progress.emplace(this);
              progress->setMinimumDuration(500);
              progress->setWindowModality(Qt::WindowModal);
              progress->setLabelText(Action("AJPEG")->text());
            }
            progress->setMaximum(total);
            progress->setValue(done);
            return !progress->wasCanceled();
          },
          [this, &busy, &path](const QList<FileToReplace>& files) {
            // The busy cursor is released for the question and restored afterwards, so the
            // question is not shown under a wait cursor.
            busy.Release();
            const bool yes = MayReplacePages(path, files);
            busy.Restore();
            return yes;
          },
          &error);
      // reset hides the bar before any error box.
      if (progress) progress->reset();
      ShowColumnsWarning();
      if (written == PagesWritten::kFailed) return fail(error);
      // Only kAll counts as done; any other result that is not a failure returns false without a
      // box.
      return written == PagesWritten::kAll;
    }
  }
  // Reached only for a value outside the enumerators.
  return false;
}

void ReportPreview::Export(ExportKind kind) {
  // chooseName_ and openFile_ are optional hooks; when they are unset, the file dialog and the
  // desktop's opener are used.
  const QString path = chooseName_ ? chooseName_(kind, this) : DefaultSaveName(kind, this);
  if (path.isEmpty()) return;
  if (!ExportTo(kind, path)) return;
  // Only PDF and HTML files are opened after they are written.
  if (kind == ExportKind::kPdf || kind == ExportKind::kHtml) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (openFile_) {
      openFile_(url);
    } else {
      QDesktopServices::openUrl(url);
    }
  }
  // Pending events are handled before the dialog closes.
  QCoreApplication::processEvents();
  // Only a successful export closes the dialog; a failed or cancelled one leaves it open.
  close();
}

// Loads the template from the program folder, gathers the route's data, fills the template's parts
// and paginates them with a cancellable bar, then runs the preview modally. Each failure releases
// the busy cursor and shows its own error.
void ShowRouteReport(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 route,
                     QWidget* owner) {
  const Language language = state.Lang();
  BusyCursor busy;
  QString error;
  const std::optional<ReportTemplate> report =
      ReportTemplate::Load(QDir(state.programDir).filePath(kRouteReportTemplate), &error);
  if (!report) {
    busy.Release();
    prompter.Error(owner, RouteReportOpeningError(language, error));
    return;
  }
  const RouteReportOutcome data = RouteReportData(db, language, route);
  if (!data.ok) {
    busy.Release();
    prompter.Error(owner, data.error);
    return;
  }
  std::optional<ReportParts> parts = report->FillParts(data.data, &error);
  if (!parts) {
    busy.Release();
    prompter.Error(owner, RouteReportOpeningError(language, error));
    return;
  }
  const QPageLayout layout = DefaultReportPageLayout();
  auto paged = std::make_unique<PagedReport>(std::move(*parts), layout);
  {
    // A long route's report takes a while to paginate: a bar with cancel after half a second.
    QProgressDialog progress(owner);
    progress.setMinimumDuration(500);
    progress.setWindowModality(Qt::WindowModal);
    progress.setLabelText(language.Phrase(kSectionLanguage, "Preview", "Preview"));
    const bool done = paged->Paginate(layout, [&progress](int step, int steps) {
      progress.setMaximum(steps);
      progress.setValue(step);
      return !progress.wasCanceled();
    });
    // A cancelled pagination returns with no window and no message.
    if (!done) return;
  }
  ReportPreview preview(std::move(paged), state, prompter, owner);
  // The busy cursor lasts through building the preview and is released just before exec.
  busy.Release();
  preview.exec();
}

}  // namespace plotwise
