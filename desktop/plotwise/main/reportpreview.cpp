#include "main/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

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

constexpr double kZoomStep = 0.1;
constexpr double kMinZoom = 0.1;
// JPEG pages: resolution and quality.
constexpr int kJpegDpi = 150;
constexpr int kJpegQuality = 90;

double TenthOf(double zoom) { return std::round(zoom * 10.0) / 10.0; }

struct ActionSpec {
  const char* name;
  QKeySequence keys;
  const char* section;  // where its caption is
  const char* key;
  const char* english;
  void (ReportPreview::*handler)();
};

// A page of the report as an image of the whole sheet at kJpegDpi.
QImage RenderPage(PagedReport& report, const QPageLayout& layout, int page) {
  const QRect full = layout.fullRectPixels(kJpegDpi);
  const QRect paint = layout.paintRectPixels(kJpegDpi);
  QImage image(full.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = paint.width() / report.PageSize().width();
    painter.translate(paint.topLeft());
    painter.scale(scale, scale);
    report.DrawPage(&painter, page);
  }
  // Stated only now: the document laid out its text for the screen's resolution.
  const int dotsPerMeter = qRound(kJpegDpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

QString CellText(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  // XML 1.0 takes no other control characters.
  text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
  return text.trimmed();
}

bool IsPlainNumber(const QString& text) {
  if (text.isEmpty() || text.size() > 20) return false;
  qsizetype i = text.startsWith(u'-') ? 1 : 0;
  bool digits = false, dot = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      digits = true;
    } else if (text[i] == u'.' && !dot && digits) {
      dot = true;
    } else {
      return false;
    }
  }
  return digits && !text.endsWith(u'.');
}

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      tables << table;
    } else {
      CollectTables(child, tables);
    }
  }
}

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

QByteArray ReportHtmlBytes(const QTextDocument& document) { return document.toHtml().toUtf8(); }

namespace {

// An XML Spreadsheet 2003 of one sheet, written table by table.
class SpreadsheetWriter {
 public:
  explicit SpreadsheetWriter(QByteArray* bytes) : xml_(bytes) {
    xml_.setAutoFormatting(true);
    xml_.writeStartDocument();
    xml_.writeProcessingInstruction("mso-application", "progid=\"Excel.Sheet\"");
    xml_.writeDefaultNamespace(ns_);
    xml_.writeNamespace(ns_, "ss");
    xml_.writeStartElement(ns_, "Workbook");
    xml_.writeStartElement(ns_, "Worksheet");
    xml_.writeAttribute(ns_, "Name", "Report");
    xml_.writeStartElement(ns_, "Table");
  }

  // The table's rows from fromRow on; a table that continues the last one written gets no blank
  // row before it.
  void Table(QTextTable* table, int fromRow = 0, bool continued = false) {
    if (!first_ && !continued) xml_.writeEmptyElement(ns_, "Row");  // a blank row between tables
    first_ = false;
    for (int row = fromRow; row < table->rows(); ++row) {
      xml_.writeStartElement(ns_, "Row");
      int expected = 0;  // the column the next written cell lands in
      for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        // A cell spanning rows or columns is written once, where it starts.
        if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
        xml_.writeStartElement(ns_, "Cell");
        if (column != expected) xml_.writeAttribute(ns_, "Index", QString::number(column + 1));
        if (cell.columnSpan() > 1) {
          xml_.writeAttribute(ns_, "MergeAcross", QString::number(cell.columnSpan() - 1));
        }
        expected = column + cell.columnSpan();
        const QString text = CellText(cell);
        xml_.writeStartElement(ns_, "Data");
        xml_.writeAttribute(ns_, "Type", IsPlainNumber(text) ? "Number" : "String");
        xml_.writeCharacters(text);
        xml_.writeEndElement();
        xml_.writeEndElement();
      }
      xml_.writeEndElement();
    }
  }

  void Finish() { xml_.writeEndDocument(); }

 private:
  QXmlStreamWriter xml_;
  const QString ns_ = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
  bool first_ = true;
};

// The rows a long report's exports read in one document.
constexpr int kExportChunkRows = 500;

// Where the rows of Qt's HTML of a document start, whose first table is the rows' table: the
// row after the first `skipped` rows of that table (its markup's own "<", the text's escaped).
qsizetype RowMarkupStart(const QString& html, int skipped) {
  qsizetype at = html.indexOf(QStringLiteral("<table"));
  if (at < 0) return -1;
  int depth = 0, rows = 0;
  for (; at < html.size(); ++at) {
    if (html[at] != u'<') continue;
    const QStringView tag = QStringView(html).mid(at);
    if (tag.startsWith(u"<table")) {
      ++depth;
    } else if (tag.startsWith(u"</table>")) {
      if (--depth == 0) return -1;
    } else if (depth == 1 && tag.startsWith(u"<tr>")) {
      if (rows++ == skipped) return at > 0 && html[at - 1] == u'\n' ? at - 1 : at;
    }
  }
  return -1;
}

}  // namespace

QByteArray ReportSpreadsheetBytes(const QTextDocument& document) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  QByteArray bytes;
  SpreadsheetWriter sheet(&bytes);
  for (QTextTable* table : tables) sheet.Table(table);
  sheet.Finish();
  return bytes;
}

std::optional<QByteArray> ReportSpreadsheetBytes(PagedReport& report,
                                                 const PagedReport::Progress& progress) {
  const PagedReport::Chunks chunks = report.ChunksOf(kExportChunkRows);
  if (chunks.count == 0) {
    if (progress && !progress(0, 1)) return std::nullopt;
    QByteArray bytes = ReportSpreadsheetBytes(report.Whole());
    if (progress && !progress(1, 1)) return std::nullopt;
    return bytes;
  }
  // The head's tables and the rows' table from the first document, the rows' table continued
  // from each later one after the header rows it repeats, the tail's tables from the last.
  QByteArray bytes;
  SpreadsheetWriter sheet(&bytes);
  for (int index = 0; index < chunks.count; ++index) {
    if (progress && !progress(index, chunks.count)) return std::nullopt;
    const auto document = report.ChunkDocument(chunks, index);
    QList<QTextTable*> tables;
    CollectTables(document->rootFrame(), tables);
    const bool last = index + 1 == chunks.count;
    if (index > 0 && (tables.isEmpty() || (!last && tables.size() != 1))) {
      // Not read as expected: the whole document, slow as it is.
      return ReportSpreadsheetBytes(report.Whole());
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
      const bool continued = index > 0 && i == 0;
      sheet.Table(tables[i], continued ? chunks.repeatedRows : 0, continued);
    }
  }
  sheet.Finish();
  if (progress && !progress(chunks.count, chunks.count)) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> ReportHtmlBytes(PagedReport& report,
                                          const PagedReport::Progress& progress) {
  const PagedReport::Chunks chunks = report.ChunksOf(kExportChunkRows);
  if (chunks.count == 0) {
    if (progress && !progress(0, 1)) return std::nullopt;
    QByteArray bytes = ReportHtmlBytes(report.Whole());
    if (progress && !progress(1, 1)) return std::nullopt;
    return bytes;
  }
  // Qt's HTML of each document, joined: the first up to its rows' table's end, each later one
  // from its first row after the repeated header rows, up to its table's end but for the last.
  QByteArray bytes;
  for (int index = 0; index < chunks.count; ++index) {
    if (progress && !progress(index, chunks.count)) return std::nullopt;
    const QString html = report.ChunkDocument(chunks, index)->toHtml();
    const bool last = index + 1 == chunks.count;
    const qsizetype from = index == 0 ? 0 : RowMarkupStart(html, chunks.repeatedRows);
    const qsizetype end = last ? html.size() : html.lastIndexOf(QStringLiteral("</table>"));
    if (from < 0 || end < from) return ReportHtmlBytes(report.Whole());
    bytes += QStringView(html).mid(from, end - from).toUtf8();
  }
  if (progress && !progress(chunks.count, chunks.count)) return std::nullopt;
  return bytes;
}

QString JpegPagePath(const QString& path, int page) {
  if (page <= 1) return path;
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
  const QString tail = QStringLiteral("_%1").arg(page);
  return suffix.isEmpty() ? base + tail : base + tail + u'.' + suffix;
}

ReportPreview::ReportPreview(std::unique_ptr<QTextDocument> document, const AppState& state,
                             Prompter& prompter, QWidget* parent)
    : ReportPreview(
          [&document] {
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
  printer_->setPageLayout(DefaultReportPageLayout());

  preview_ = new ReportPages(*report_, printer_->pageLayout(), this);
  preview_->setObjectName("Pr");
  connect(preview_, &ReportPages::currentPageChanged, this, [this] {
    UpdateActions();
    ShowPage();
  });

  BuildActions();
  BuildMenus();

  status_ = new QStatusBar(this);
  status_->setObjectName("SBar");
  status_->setSizeGripEnabled(false);
  pageSection_ = new QLabel(status_);
  pageSection_->setFixedWidth(200);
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

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menu_);
  layout->addWidget(tools_);
  layout->addWidget(preview_, 1);
  layout->addWidget(status_);

  // The wheel over the menu, the tool bar or the status bar scrolls the preview too.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child != preview_ && !preview_->isAncestorOf(child)) child->installEventFilter(this);
  }

  LoadLanguage();
  busy_->setRange(0, 0);
  UpdateActions();
  setWindowState(Qt::WindowMaximized);
}

ReportPreview::~ReportPreview() {
  if (waiting_) unsetCursor();
}

void ReportPreview::BuildActions() {
  using P = ReportPreview;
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
    addAction(action);
    if (spec.handler != nullptr) connect(action, &QAction::triggered, this, spec.handler);
  }
  const std::pair<const char*, ExportKind> exports[] = {{"AJPEG", ExportKind::kJpeg},
                                                        {"AHTML", ExportKind::kHtml},
                                                        {"APDF", ExportKind::kPdf},
                                                        {"AExcel", ExportKind::kExcel}};
  for (const auto& [name, kind] : exports) {
    connect(Action(name), &QAction::triggered, this, [this, kind = kind] { Export(kind); });
  }
  connect(Action("AClose"), &QAction::triggered, this, &QDialog::close);
}

void ReportPreview::BuildMenus() {
  menu_ = new QMenuBar(this);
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
  QMenu* exportMenu = popup_->addMenu(QStringLiteral("Export"));
  exportMenu->setObjectName("PopupExport");
  exportMenu->addAction(Action("AHTML"));
  exportMenu->addAction(Action("APDF"));
  exportMenu->addAction(Action("AExcel"));
  popup_->addSeparator();
  popup_->addAction(Action("AClose"));
  preview_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(preview_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(preview_->mapToGlobal(at)); });
}

void ReportPreview::LoadLanguage() {
  const IniFile file = state_.Lang().Open();
  setWindowTitle(file.Value(kSectionLanguage, "Preview", "Preview"));
  for (QAction* action : actions()) {
    const QString key = action->property("captionKey").toString();
    if (key.isEmpty()) continue;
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
  popup_->findChild<QMenu*>("PopupExport")
      ->setTitle(file.Value(kSectionReport, "Export", "Export"));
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
  const bool ready = preview_->pageCount() > 0;
  for (QAction* action : actions()) action->setEnabled(ready);
  if (ready) {
    if (waiting_) unsetCursor();
    waiting_ = false;
    busy_->setRange(0, 1);
    busy_->setValue(0);
  } else {
    if (!waiting_) setCursor(Qt::WaitCursor);
    waiting_ = true;
    busy_->setRange(0, 0);
  }
}

void ReportPreview::ShowPage() {
  pageSection_->setText(QStringLiteral("%1 %2 %3 %4")
                            .arg(pageWord_)
                            .arg(preview_->currentPage())
                            .arg(ofWord_)
                            .arg(preview_->pageCount()));
}

QTextDocument* ReportPreview::Document() const { return &report_->Whole(); }

void ReportPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  preview_->Activate();
  ApplyZoom(1.0);
  // The report opens at the top of its first page.
  preview_->verticalScrollBar()->setValue(preview_->verticalScrollBar()->minimum());
  preview_->setFocus();
  busy_->setRange(0, 0);
  UpdateActions();
  ShowPage();
}

void ReportPreview::ScrollPreview(QWheelEvent* event) {
  QApplication::sendEvent(preview_->verticalScrollBar(), event);
  event->accept();
}

void ReportPreview::wheelEvent(QWheelEvent* event) { ScrollPreview(event); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    ScrollPreview(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ReportPreview::ApplyZoom(double zoom) {
  zoom_ = TenthOf(zoom);
  preview_->setZoomFactor(zoom_);
}

void ReportPreview::ZoomIn() { ApplyZoom(zoom_ + kZoomStep); }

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
  preview_->updatePreview(printer_->pageLayout());
}

void ReportPreview::PrintReport() {
  const QPageLayout before = printer_->pageLayout();
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!Repaginate(before)) return;
  PrintTo(printer_.get());
  preview_->updatePreview(printer_->pageLayout());
}

bool ReportPreview::Repaginate(const QPageLayout& before) {
  const QPageLayout layout = printer_->pageLayout();
  const QPageLayout had = report_->Layout();
  if (layout.isEquivalentTo(had)) return true;
  QProgressDialog progress(this);
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  const bool done = report_->Paginate(layout, [&progress](int step, int steps) {
    progress.setMaximum(steps);
    progress.setValue(step);
    return !progress.wasCanceled();
  });
  if (done) return true;
  printer_->setPageLayout(before);
  report_->Paginate(had);
  return false;
}

bool ReportPreview::PrintTo(QPagedPaintDevice* device) {
  QProgressDialog progress(this);
  progress.setMinimumDuration(500);
  progress.setWindowModality(Qt::WindowModal);
  progress.setLabelText(Action("APrint")->text());
  // The pages the print dialog chose (a whole document keeps to them by itself).
  int from = 0, to = 0;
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

bool ReportPreview::ExportTo(ExportKind kind, const QString& path) {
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
      if (!scratch.isValid()) return fail(scratch.errorString());
      QPrinter pdf(QPrinter::HighResolution);
      pdf.setOutputFormat(QPrinter::PdfFormat);
      pdf.setPageLayout(printer_->pageLayout());
      pdf.setOutputFileName(scratch.filePath("report.pdf"));
      if (!PrintTo(&pdf)) return false;  // cancelled: nothing written
      QFile made(pdf.outputFileName());
      if (!made.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("%1: %2").arg(made.fileName(), made.errorString()));
      }
      const QByteArray bytes = made.readAll();
      if (bytes.isEmpty()) return fail(QStringLiteral("The PDF printer made no file"));
      if (!WriteFileWhole(path, bytes, &error)) return fail(error);
      return true;
    }
    case ExportKind::kHtml:
    case ExportKind::kExcel: {
      // A long report's file is made from its rows a few hundred at a time; a bar with cancel
      // after half a second, and a cancelled export writes nothing.
      QProgressDialog progress(this);
      progress.setMinimumDuration(500);
      progress.setWindowModality(Qt::WindowModal);
      progress.setLabelText(Action(kind == ExportKind::kHtml ? "AHTML" : "AExcel")->text());
      const PagedReport::Progress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
      };
      const std::optional<QByteArray> bytes = kind == ExportKind::kHtml
                                                  ? ReportHtmlBytes(*report_, step)
                                                  : ReportSpreadsheetBytes(*report_, step);
      if (!bytes) return false;
      if (!WriteFileWhole(path, *bytes, &error)) return fail(error);
      return true;
    }
    case ExportKind::kJpeg: {
      const int pages = report_->PageCount();
      for (int page = 1; page <= pages; ++page) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!RenderPage(*report_, printer_->pageLayout(), page)
                 .save(&buffer, "JPG", kJpegQuality)) {
          return fail(QStringLiteral("The page %1 cannot be made a JPEG image").arg(page));
        }
        if (!WriteFileWhole(JpegPagePath(path, page), bytes, &error)) return fail(error);
      }
      return true;
    }
  }
  return false;
}

void ReportPreview::Export(ExportKind kind) {
  const QString path = chooseName_ ? chooseName_(kind, this) : DefaultSaveName(kind, this);
  if (path.isEmpty()) return;
  if (!ExportTo(kind, path)) return;
  if (kind == ExportKind::kPdf || kind == ExportKind::kHtml) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (openFile_) {
      openFile_(url);
    } else {
      QDesktopServices::openUrl(url);
    }
  }
  QCoreApplication::processEvents();
  close();
}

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
    const bool done = paged->Paginate(layout, [&progress](int step, int steps) {
      progress.setMaximum(steps);
      progress.setValue(step);
      return !progress.wasCanceled();
    });
    if (!done) return;
  }
  ReportPreview preview(std::move(paged), state, prompter, owner);
  busy.Release();
  preview.exec();
}

}  // namespace plotwise
