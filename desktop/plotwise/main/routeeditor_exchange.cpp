// The route editor's exports: the flight plan, the K-58 waypoint file and the export dialog.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlQuery>

#include "export/flightplan.h"
#include "export/k58ppm.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/exportdialog.h"
#include "main/prompter.h"
#include "main/routeeditor.h"
#include "main/settings.h"

namespace plotwise {
namespace {

// A chosen plan name without one of the suffixes the simulator's own plans carry gets ".PLN".
QString WithPlanSuffix(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  for (const char* suffix : {".pln", ".PLN", ".Pln"}) {
    if (name.contains(QLatin1String(suffix))) return path;
  }
  return path + QStringLiteral(".PLN");
}

// The settings written with the geometry of the main window the editor lives in.
bool StoreSettingsFrom(const QWidget* widget, const AppState& state, QString* error) {
  const QWidget* main = widget->window();
  MainFormGeometry geometry{main->width(), main->height(), 0};
  if (main->isMinimized()) geometry.windowState = -1;
  if (main->isMaximized()) geometry.windowState = 1;
  return WriteSettings(state.programDir, state.settings, geometry, error);
}

}  // namespace

void RouteEditor::ExportPln() {
  if (!ServiceGate()) return;
  const Language lang = state_.Lang();
  QString depAirport, destAirport;
  {
    QSqlQuery header(db_.Connection());
    QString error;
    if (db_.Exec(header, "SELECT AP_V, AP_P FROM Routes WHERE Code = :route", {{":route", route_}},
                 &error) &&
        header.next()) {
      depAirport = header.value(0).toString();
      destAirport = header.value(1).toString();
    }
  }
  const QString start =
      state_.settings.plnPath.isEmpty() ? state_.programDir : state_.settings.plnPath;
  QString file;
  for (;;) {
    QFileDialog save(this, QString(), start, QStringLiteral("Flight plans FS2004 (*.PLN)"));
    save.setObjectName("Save1");
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setFileMode(QFileDialog::AnyFile);
    // The question whether to replace a file is the program's own, below.
    save.setOption(QFileDialog::DontConfirmOverwrite);
    save.selectFile(ProposedPlanName(depAirport, destAirport));
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) {
      FocusGrid();
      return;
    }
    QString error;
    if (!StoreSettingsFrom(this, state_, &error)) {
      prompter_.Error(this, state_.SettingsNotSavedText(error));
    }
    file = WithPlanSuffix(save.selectedFiles().front());
    if (!QFileInfo::exists(file)) break;
    // Yes keeps the old file until the new one is complete; ExportPln writes it whole.
    if (prompter_.Ask(this, lang.Phrase("FileExists", "File exists") + QStringLiteral(": ") +
                                QDir::toNativeSeparators(file) + QStringLiteral("\r\n") +
                                lang.Phrase("ReplaceTheFile", "Replace the file") + u'?')) {
      break;
    }
  }
  BusyCursor busy;
  const ExchangeOutcome outcome = plotwise::ExportPln(db_, lang, route_, file);
  busy.Release();
  if (outcome.ok) {
    prompter_.Information(this,
                          lang.Phrase("ExportIsMadeSuccessfully", "Export is made successfully"));
  } else {
    prompter_.Error(this, outcome.message);
  }
  FocusGrid();
}

void RouteEditor::ExportK58() {
  if (!ServiceGate()) return;
  const Language lang = state_.Lang();
  BusyCursor busy;
  const ExchangeOutcome outcome = ExportK58Ppm(db_, lang, state_.settings, route_);
  busy.Release();
  if (outcome.ok) {
    prompter_.Information(this,
                          lang.Phrase("ExportIsMadeSuccessfully", "Export is made successfully"));
  } else {
    prompter_.Error(this, outcome.message);
  }
  FocusGrid();
}

void RouteEditor::ExportNa() {
  if (!ServiceGate()) return;
  // One dialog for the editor's life, so that the chosen aircraft and cell stay between exports.
  auto* dialog = findChild<ExportDialog*>(QString(), Qt::FindDirectChildrenOnly);
  if (dialog == nullptr) dialog = new ExportDialog(db_, state_, prompter_, route_, this);
  dialog->exec();
  FocusGrid();
}

}  // namespace plotwise
