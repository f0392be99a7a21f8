// The report preview: a maximised window around the print preview of a filled report, with its
// menu, tool bar and popup; zoom, paging, page setup and print; and the exports to PDF, HTML,
// JPEG (one image per page) and an Excel XML spreadsheet, each written whole and followed by
// closing the window. The route report and the MO report show it modally.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "report/pagedreport.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPagedPaintDevice;
class QPrinter;
class QProgressBar;
class QStatusBar;
class QTextDocument;
class QToolBar;

namespace plotwise {

struct AppState;
struct FileToReplace;
class Prompter;
class ReportPages;
class RouteDb;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  enum class ExportKind { kPdf, kHtml, kJpeg, kExcel };
  // Asks for the file to export to; an empty name cancels.
  using SaveNameChooser = std::function<QString(ExportKind kind, QWidget* owner)>;
  // Opens an exported file as a file address (the desktop's handler, never a shell).
  using FileOpener = std::function<bool(const QUrl& url)>;

  ReportPreview(std::unique_ptr<QTextDocument> document, const AppState& state, Prompter& prompter,
                QWidget* parent = nullptr);
  // A report already paginated for the default page.
  ReportPreview(std::unique_ptr<PagedReport> report, const AppState& state, Prompter& prompter,
                QWidget* parent = nullptr);
  ~ReportPreview() override;

  QAction* Action(const QString& objectName) const;
  ReportPages* Preview() const { return preview_; }
  PagedReport& Report() const { return *report_; }
  // The whole report as one document (made on first use for a report paginated from a sample).
  QTextDocument* Document() const;
  QMenu* Popup() const { return popup_; }
  QMenuBar* MainMenu() const { return menu_; }
  QToolBar* Tools() const { return tools_; }
  QStatusBar* Status() const { return status_; }
  QProgressBar* Busy() const { return busy_; }
  // The message above the pages when the page is too narrow for the rows' table's columns, or a
  // page shown, printed or exported breaks a row's word (hidden otherwise).
  QLabel* PageWarning() const { return pageWarning_; }
  // The first section of the status bar: "Page N of M".
  QString PageText() const;
  double Zoom() const { return zoom_; }
  int CurrentPage() const;
  int PageCount() const;

  void SetSaveNameChooser(SaveNameChooser chooser) { chooseName_ = std::move(chooser); }
  void SetFileOpener(FileOpener opener) { openFile_ = std::move(opener); }

  // The actions' handlers.
  void ZoomIn();
  void ZoomOut();
  void NoZoom();
  void FirstPage();
  void LastPage();
  void PreviousPage();
  void NextPage();
  void PageSettings();
  void PrintReport();
  void Export(ExportKind kind);

  // The exports themselves, to the file path (JPEG: page 1 there, then "_2", "_3" ... before the
  // suffix, after a question when they would replace a file no earlier export wrote). False,
  // after the "Error of saving to file" box, when a file cannot be written, and when cancelled or
  // refused at the question; an existing file then stays as it was.
  bool ExportTo(ExportKind kind, const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  // The wheel anywhere in the window scrolls the preview.
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void LoadLanguage();
  // Actions suspended, the hourglass and the busy bar while the preview has no pages; all back
  // once it has them.
  void UpdateActions();
  void ShowPage();
  // Shows, above the pages, whether the page is too narrow for the columns of the report's table:
  // as the widths give them, and as the pages laid out so far break words.
  void ShowColumnsWarning();
  void ApplyZoom(double zoom);
  // Prints the report onto the device, with a progress bar and cancel on a long report.
  bool PrintTo(QPagedPaintDevice* device);
  // Paginates the report for the printer's page anew when it changed, with a progress bar and
  // cancel; cancelled, the printer and the report keep the page they had, and the report its
  // pages.
  bool Repaginate(const QPageLayout& before);
  void SavingFailed(const QString& message);
  // Asks whether the JPEG export to path may replace files of its later pages' names that are
  // not an earlier export's pages under that name as written (the user's own, such pages changed
  // since), No the default; No exports nothing.
  bool MayReplacePages(const QString& path, const QList<FileToReplace>& files);
  void ScrollPreview(QWheelEvent* event);

  const AppState& state_;
  Prompter& prompter_;
  std::unique_ptr<PagedReport> report_;
  std::unique_ptr<QPrinter> printer_;
  ReportPages* preview_ = nullptr;
  QMenuBar* menu_ = nullptr;
  QToolBar* tools_ = nullptr;
  QMenu* popup_ = nullptr;
  QStatusBar* status_ = nullptr;
  QLabel* pageSection_ = nullptr;
  QLabel* pageWarning_ = nullptr;
  QProgressBar* busy_ = nullptr;
  QString pageWord_ = QStringLiteral("Page");
  QString ofWord_ = QStringLiteral("of");
  double zoom_ = 1.0;
  bool waiting_ = false;  // the hourglass is shown
  SaveNameChooser chooseName_;
  FileOpener openFile_;
};

// The route editor's Print: the route's report from "pp.fr3" in the program folder, shown in the
// preview, modally. Its boxes are owned by owner.
void ShowRouteReport(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 route,
                     QWidget* owner);

}  // namespace plotwise
