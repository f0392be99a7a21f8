// The main window's import of a simulator flight plan as a new route.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "data/magvar.h"
#include "export/flightplan.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/mainwindow.h"
#include "main/paths.h"
#include "main/prompter.h"

namespace plotwise {

void MainWindow::ImportPlan() {
  if (ChildOpen()) return;
  const QString start =
      state_.settings.plnPath.isEmpty() ? state_.programDir : state_.settings.plnPath;
  QFileDialog open(this, QString(), start,
                   QStringLiteral("Flight plans MSFS2004 (*.pln);;All files (*.*)"));
  open.setObjectName("Open1");
  open.setAcceptMode(QFileDialog::AcceptOpen);
  open.setFileMode(QFileDialog::ExistingFile);
  // Enter in the file name field picks the file while the field's completion list may still be
  // open. A list left open as the dialog closes makes the program ignore the activation that the
  // window manager then hands this window, and no window of the program would take the keys until
  // another window of it became active: the list is closed while the dialog still has the focus.
  connect(&open, &QFileDialog::filesSelected, &open, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  });
  const bool picked = open.exec() == QDialog::Accepted && !open.selectedFiles().isEmpty();
  // The closed dialog does not always hand the activation back (it goes nowhere without a window
  // manager): take it, so that the keys reach the route editor that the import opens.
  activateWindow();
  if (!picked) return;
  const QString file = open.selectedFiles().front();

  state_.settings.plnPath =
      WithTrailingSeparator(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
  StoreSettings();
  QApplication::processEvents();

  BusyCursor busy;
  const PlanImport result = ImportPln(
      db_, state_.Lang(), ResolveBelow(state_.settings.fsPath, kMagVarRelativePath), file);
  // The route stays also when its waypoints fail: the list shows it, so the user can delete it.
  QString error;
  const bool listed = OpenRoutes(&error);
  if (listed && result.route >= 0) SelectRoute(result.route);
  busy.Release();
  if (!result.ok) {
    prompter_.Error(this, result.message);
    return;
  }
  if (!listed) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Routes", error));
    return;
  }
  EditRoute();
}

}  // namespace plotwise
