/*
 * Serves the MO points work: a window that lists airports with their count of ready runways, runs
 * the MO calculation for the current airport and shows its report, plus a list and an editor for
 * one airport's MO points kept in GOPunkts. Each list reloads its whole query after every change
 * and then puts the selection back by the record code in hidden column 0. Callers must call Open
 * after building either list, because Open fills the rows, sets the titles and hides the code
 * columns. The dialogs and the report preview are started through the public runEditor, runSelect
 * and showReport hooks, which default to a modal exec.
 */
#include "main/moready.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "data/coords.h"
#include "data/mopoints.h"
#include "data/routedb.h"
#include "data/statements.h"
#include "main/airportform.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/fitsizes.h"
#include "main/pointselectdialog.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/reportpreview.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"
#include "report/moreport.h"

namespace plotwise {
namespace {

// Airports with their count of runways whose threshold is defined; 0 for none.
constexpr char kAirportsAll[] =
    "SELECT Punkts.Code, Punkts.ID, Punkts.Name, ifnull(Sum(Runways.FT), 0) AS FFT "
    "FROM Punkts LEFT JOIN Runways ON Runways.AP = Punkts.Code "
    "WHERE Punkts.Type = 'Airport' GROUP BY Punkts.Code, Punkts.ID, Punkts.Name "
    "ORDER BY Punkts.ID";
// HAVING tests the raw Sum. For an airport with no runway rows that Sum is NULL, so the test drops
// it just as it drops one whose runways sum to 0.
constexpr char kAirportsReady[] =
    "SELECT Punkts.Code, Punkts.ID, Punkts.Name, ifnull(Sum(Runways.FT), 0) AS FFT "
    "FROM Punkts LEFT JOIN Runways ON Runways.AP = Punkts.Code "
    "WHERE Punkts.Type = 'Airport' GROUP BY Punkts.Code, Punkts.ID, Punkts.Name "
    "HAVING Sum(Runways.FT) > 0 ORDER BY Punkts.ID";

// The MO windows' actions act while the focus is anywhere in their window.
QAction* AddAction(QWidget* owner, const char* name, const QString& text, QKeySequence key) {
  return AddNamedAction(owner, name, text, key, Qt::WidgetWithChildrenShortcut);
}

// Hides the shared helper inside this file and fixes its enabled mode to kAlways. The qualified
// name in the body reaches the shared helper, not this one.
QPushButton* ButtonFor(QAction* action, QWidget* parent) {
  return plotwise::ButtonFor(action, parent, ButtonEnabled::kAlways);
}

}  // namespace

// A point of 0 makes the dialog add a new point under airport_. Any other value is the GOPunkts
// code of a point to edit, and its stored values are loaded below.
MoPointEditor::MoPointEditor(const RouteDb& db, const AppState& state, Prompter& prompter,
                             qint64 airport, qint64 point, QWidget* parent)
    : QDialog(parent),
      db_(db),
      state_(state),
      prompter_(prompter),
      airport_(airport),
      point_(point) {
  setObjectName("F_GOP");
  FitTitle(this);
  const Captions c(state_.Lang());
  const PositionFields position = MakePositionFields(this, state_, prompter_);
  id_ = position.id;
  ns_ = position.ns;
  lat_ = position.lat;
  ew_ = position.ew;
  lon_ = position.lon;
  auto* form = new QFormLayout;
  form->addRow(c("ID", "ID"), id_);
  form->addRow(c("Latitude", "Latitude"), PairRow(ns_, lat_));
  form->addRow(c("Longitude", "Longitude"), PairRow(ew_, lon_));
  QHBoxLayout* buttons =
      SaveCancelRow(this, c, {QKeySequence(Qt::Key_Return)}, [this] { return Save(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setWindowTitle(point_ == 0 ? c("AddPoint", "Add point")
                             : c("EditPoint", "Edit point"));
  // The query is run with no error text. If it fails or finds no row, the fields stay as
  // MakePositionFields left them and no message appears.
  if (point_ != 0) {
    QSqlQuery q(db_.Connection());
    if (db_.Exec(q, "SELECT ID, Lat, Lon FROM GOPunkts WHERE Code = :c", {{":c", point_}},
                 nullptr) &&
        q.next()) {
      id_->setText(q.value(0).toString());
      ShowStoredPosition(ns_, lat_, ew_, lon_, q.value(1).toString(), q.value(2).toString());
    }
  }
}

// The checks run in a fixed order: coordinate format, then the all-zero position, then the ID.
// Each failure shows one message, puts the focus on the field at fault and returns false without
// writing anything.
bool MoPointEditor::Save() {
  const Language lang = state_.Lang();
  const QString coordinates =
      lang.Phrase("ErrorOfEnteringCoordinates", "Error of entering coordinates");
  const auto latitude = ValidateLatitudeText(lat_->displayText());
  const auto longitude = ValidateLongitudeText(lon_->displayText());
  // When both texts are invalid, latitude is falsy, so the latitude message and field win.
  // Longitude is reported only when latitude passed.
  if (!latitude || !longitude) {
    prompter_.Error(this, latitude ? PhraseErrorOfEnteringLongitude(lang)
                                   : PhraseErrorOfEnteringLatitude(lang));
    FocusAndSelect(latitude ? lon_ : lat_);
    return false;
  }
  // The validated texts are compared with the zero position. A point at both zero latitude and
  // zero longitude is refused with the general coordinates message.
  if (*latitude == "00*00.00" && *longitude == "000*00.00") {
    prompter_.Error(this, coordinates);
    FocusAndSelect(lat_);
    return false;
  }
  if (id_->text().trimmed().isEmpty()) {
    prompter_.Error(this, lang.Phrase("FieldNotFilled", "Field not filled") + " [ID]");
    id_->setFocus();
    return false;
  }
  // The stored value is the hemisphere picked in the combo followed by the validated text, the
  // same form that ShowStoredPosition splits when the point is edited again.
  const QString lat = ns_->currentText() + *latitude;
  const QString lon = ew_->currentText() + *longitude;
  QString error;
  // The ID is trimmed the same way for both statements. An insert ties the row to airport_, and an
  // update changes only the row whose code is point_.
  const bool ok =
      point_ == 0
          ? db_.Exec(
                "INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (:ap, :id, :lat, :lon)",
                {{":ap", airport_}, {":id", id_->text().trimmed()}, {":lat", lat}, {":lon", lon}},
                &error)
          : db_.Exec("UPDATE GOPunkts SET ID = :id, Lat = :lat, Lon = :lon WHERE Code = :c",
                     {{":id", id_->text().trimmed()}, {":lat", lat}, {":lon", lon}, {":c", point_}},
                     &error);
  if (!ok) {
    prompter_.Error(this, DbErrorText(PhraseErrorSavingRecord(lang), "DM.QGOPunkts", error));
    return false;
  }
  // Add reads this to decide whether LastInsertCode belongs to this dialog's insert.
  saved_ = true;
  return true;
}

MoPointsList::MoPointsList(const RouteDb& db, const AppState& state, Prompter& prompter,
                           qint64 airport, QWidget* parent)
    : QDialog(parent), db_(db), state_(state), prompter_(prompter), airport_(airport) {
  setObjectName("F_GOPunkts");
  FitTitle(this);
  const Captions c(state_.Lang());
  setWindowTitle(c("MOPoints", "MO points"));
  model_ = new QSqlQueryModel(this);
  grid_ = MakeListGrid(this, model_, 2, c);
  connect(grid_, &QTableView::doubleClicked, this, [this] { Edit(); });
  QAction* add = AddAction(this, "AAdd", c("Add", "Add"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  connect(add, &QAction::triggered, this, &MoPointsList::Add);
  QAction* fromDb =
      AddAction(this, "AFromDB", c("FromDB", "From database"), QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(fromDb, &QAction::triggered, this, &MoPointsList::FromDatabase);
  QAction* edit = AddAction(this, "AEdit", c("Edit", "Edit"), QKeySequence(Qt::Key_F4));
  connect(edit, &QAction::triggered, this, &MoPointsList::Edit);
  QAction* del =
      AddAction(this, "ADelete", c("Delete", "Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(del, &QAction::triggered, this, &MoPointsList::Delete);
  QAction* close = AddAction(this, "AClose", c("Close", "Close"), QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  for (QAction* a : {add, fromDb, edit, del}) buttons->addWidget(ButtonFor(a, this));
  buttons->addStretch();
  buttons->addWidget(ButtonFor(close, this));
  AddGridMenu(grid_, {add, fromDb, edit, del});
  // The airport whose points these are, read-only.
  auto* airportRow = new QHBoxLayout;
  auto* airportLabel = new QLabel(c("Airport", "Airport"), this);
  airportLabel->setObjectName("LAirport");
  airportRow->addWidget(airportLabel);
  // PName gets three times the stretch of PID, since name[1] is 'N' only for PName. Neither field
  // takes the focus, so tabbing skips them.
  for (const char* name : {"PID", "PName"}) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    airportRow->addWidget(field, name[1] == 'N' ? 3 : 1);
  }
  auto* pointsLabel = new QLabel(c("MOPoints", "MO points"), this);
  pointsLabel->setObjectName("LMOPoints");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(airportRow);
  layout->addWidget(pointsLabel);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  // Add, Edit and FromDatabase run their dialogs only through these hooks. Replacing a hook
  // changes how those dialogs run without touching the three methods.
  runEditor = [](MoPointEditor& editor) { editor.exec(); };
  runSelect = [](PointSelectDialog& select) { select.exec(); };
}

QAction* MoPointsList::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

// An airport code that Punkts does not hold leaves both fields empty, and Open still returns true.
bool MoPointsList::Open() {
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q, "SELECT ID, Name FROM Punkts WHERE Code = :c", {{":c", airport_}}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return false;
  }
  if (q.next()) {
    findChild<QLineEdit*>("PID")->setText(q.value(0).toString());
    findChild<QLineEdit*>("PName")->setText(q.value(1).toString());
  }
  Requery(0);
  const Captions c(state_.Lang());
  model_->setHeaderData(2, Qt::Horizontal, c("ID", "ID"));
  model_->setHeaderData(3, Qt::Horizontal, c("Latitude", "Latitude"));
  model_->setHeaderData(4, Qt::Horizontal, c("Longitude", "Longitude"));
  // Column 0 holds the GOPunkts code that Edit and Delete read from the model. It and column 1
  // stay in the model but are hidden from the grid.
  grid_->setColumnHidden(0, true);
  grid_->setColumnHidden(1, true);
  return true;
}

// The current row is read before the reload and becomes 0 when the grid had none. With a non-zero
// code, the row holding that code in column 0 is chosen, otherwise the kept row. For example,
// after editing code 17 on row 3, the selection goes to whichever row now holds 17, or back to row
// 3 if none does.
void MoPointsList::Requery(qint64 code) {
  const int current = grid_->CurrentRow();
  QString error;
  if (!ReadAllRows(db_, model_, sql::kQGOPunkts, {{":ap", airport_}}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "QGOPunkts", error));
    // A failed reload returns before the Edit and Delete actions are updated, so they keep their
    // previous state.
    return;
  }
  const int kept = current < 0 ? 0 : current;
  grid_->SelectRow(code != 0 ? RowWithCode(model_, 0, code, kept) : kept);
  const bool any = model_->rowCount() > 0;
  Action("AEdit")->setEnabled(any);
  // Edit and Delete are disabled while the list is empty. Their handlers also check for this
  // themselves.
  Action("ADelete")->setEnabled(any);
}

void MoPointsList::Add() {
  MoPointEditor editor(db_, state_, prompter_, airport_, 0, this);
  runEditor(editor);
  // A cancelled dialog passes 0, so the previous row stays current.
  Requery(editor.Saved() ? db_.LastInsertCode() : 0);
}

void MoPointsList::Edit() {
  const int row = grid_->CurrentRow();
  if (row < 0 || model_->rowCount() == 0) return;
  const qint64 code = model_->index(row, 0).data().toLongLong();
  MoPointEditor editor(db_, state_, prompter_, airport_, code, this);
  runEditor(editor);
  // The list is re-read even when the dialog was cancelled, and the same point is selected again.
  Requery(code);
}

void MoPointsList::Delete() {
  const int row = grid_->CurrentRow();
  if (row < 0 || model_->rowCount() == 0) return;
  const Language lang = state_.Lang();
  // The question names the point by its ID from column 2.
  if (!prompter_.Ask(this, lang.Phrase("DeletePoint", "Delete point") + QStringLiteral(" [") +
                               model_->index(row, 2).data().toString() + QStringLiteral("]?"))) {
    return;
  }
  QString error;
  if (!db_.Exec("DELETE FROM GOPunkts WHERE Code = :c",
                {{":c", model_->index(row, 0).data().toLongLong()}}, &error)) {
    // Even after a failed delete the list is re-read, so the grid shows what the table really
    // holds.
    prompter_.Error(this, PhraseErrorRemoving(lang) + QStringLiteral("\r\n") + error);
  }
  Requery(0);
}

void MoPointsList::FromDatabase() {
  PointSelectDialog select(db_, state_, prompter_, PointSelectDialog::kIdentifier, 0, this);
  runSelect(select);
  // A cancelled selection, or a point missing its ID or either coordinate, inserts nothing.
  if (select.SelectedId().isEmpty() || select.SelectedLat().isEmpty() ||
      select.SelectedLon().isEmpty()) {
    return;
  }
  QString error;
  if (!db_.Exec("INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (:ap, :id, :lat, :lon)",
                {{":ap", airport_},
                 {":id", select.SelectedId()},
                 {":lat", select.SelectedLat()},
                 {":lon", select.SelectedLon()}},
                &error)) {
    prompter_.Error(this,
                    DbErrorText(PhraseErrorSavingRecord(state_.Lang()), "DM.QGOPunkts", error));
    // After a failed insert the list is re-read and the current row is kept.
    Requery(0);
    return;
  }
  Requery(db_.LastInsertCode());
}

MoReadyWindow::MoReadyWindow(const RouteDb& db, AppState& state, Prompter& prompter,
                             QWidget* parent)
    : QWidget(parent), db_(db), state_(state), prompter_(prompter) {
  setObjectName("F_GOReady");
  FitTitle(this);
  const Captions c(state_.Lang());
  setWindowTitle(c("CalculatingMO", "Calculating MO"));
  ready_ = new QCheckBox(c("ShowOnlyReadyMO", "Show only ready for MO"), this);
  ready_->setObjectName("CReady");
  // The list starts filtered to ready airports, and each toggle reloads it through Open with the
  // other query.
  ready_->setChecked(true);
  connect(ready_, &QCheckBox::toggled, this, [this] { Open(); });
  model_ = new QSqlQueryModel(this);
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
  // The grid shows the proxy, so every row number used in this class is a proxy row. Codes are
  // therefore read through proxy_, not model_.
  grid_ = MakeListGrid(this, proxy_, 1, c);
  grid_->horizontalHeader()->setSortIndicatorShown(true);
  connect(grid_, &QTableView::doubleClicked, this, [this] { Properties(); });
  // ID, Name and the count of ready runways sort by their title; the current airport stays current.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Column 0 is the hidden code and takes no sort. The count column sorts but is not used as the
    // search column.
    if (column < 1 || column > 3) return;
    const qint64 current = CurrentAirport();
    SortGridByTitle(grid_, proxy_, column);
    if (column != 3) grid_->SetSearchColumn(column);
    SelectAirport(current);
  });
  QAction* calc = AddAction(this, "ACalc", c("Calculate", "Calculate"), QKeySequence(Qt::Key_F9));
  connect(calc, &QAction::triggered, this, &MoReadyWindow::Calculate);
  QAction* prop =
      AddAction(this, "AProp", c("Properties", "Properties"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(prop, &QAction::triggered, this, &MoReadyWindow::Properties);
  QHBoxLayout* buttons =
      ListButtonRow(this, grid_, {calc, prop}, c("Close", "Close"), ButtonEnabled::kAlways);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ready_);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  // The report preview is modal over the top-level window, not over this child.
  showReport = [this](const QString& html) {
    ReportPreview preview(MakeReportDocument(html, DefaultReportPageLayout()), state_, prompter_,
                          window());
    preview.exec();
  };
}

QAction* MoReadyWindow::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

bool MoReadyWindow::Open() {
  // The current airport is noted before the reload. If the new rows no longer hold it, for example
  // after switching to ready-only, SelectAirport falls back to row 0.
  const qint64 current = CurrentAirport();
  QString error;
  if (!ReadAllRows(db_, model_, ready_->isChecked() ? kAirportsReady : kAirportsAll, {}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "DM.QGOAP", error));
    return false;
  }
  const Captions c(state_.Lang());
  model_->setHeaderData(1, Qt::Horizontal, c("ID", "ID"));
  model_->setHeaderData(2, Qt::Horizontal, c("Name", "Name"));
  model_->setHeaderData(3, Qt::Horizontal, c("RWReadyForMO", "Runways ready for MO"));
  grid_->setColumnHidden(0, true);
  // Titles and names whole; the names take the room the grid has to spare.
  FitColumns(grid_, 2);
  // The first opening sorts by ID ascending; a reopening keeps the sort the user chose.
  if (proxy_->sortColumn() < 0) {
    proxy_->sort(1, Qt::AscendingOrder);
    grid_->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
  }
  SelectAirport(current);
  grid_->setFocus();
  return true;
}

// An airport the proxy does not hold, including 0, selects row 0.
void MoReadyWindow::SelectAirport(qint64 airport) {
  grid_->SelectRow(RowWithCode(proxy_, 0, airport, 0));
}

// 0 stands for no current airport, and Properties and Calculate then do nothing.
qint64 MoReadyWindow::CurrentAirport() const {
  const int row = grid_->CurrentRow();
  return row < 0 || proxy_->rowCount() == 0 ? 0 : proxy_->index(row, 0).data().toLongLong();
}

void MoReadyWindow::Properties() {
  const qint64 airport = CurrentAirport();
  if (airport == 0) return;
  AirportForm form(db_, state_, prompter_, airport, this);
  if (form.Open()) form.exec();
  // The list is reloaded after the form even when the form failed to open, so any runway changes
  // show in the counts and in the ready filter.
  Open();
}

// The work runs in order: the calculation, then the report template, then the report data only if
// the template loaded, then the fill only if the data were read. The busy cursor is released
// before any message box appears.
void MoReadyWindow::Calculate() {
  const qint64 airport = CurrentAirport();
  if (airport == 0) return;
  const Language lang = state_.Lang();
  BusyCursor busy;
  const MoOutcome outcome = CalculateMoPoints(db_, lang, airport);
  if (!outcome.ok) {
    busy.Release();
    prompter_.Error(this, outcome.error);
    return;
  }
  QString error;
  const std::optional<ReportTemplate> report =
      ReportTemplate::Load(QDir(state_.programDir).filePath(kMoReportTemplate), &error);
  const MoReportOutcome data = report ? MoReportData(db_, lang, airport) : MoReportOutcome{};
  std::optional<QString> html;
  if (report && data.ok) html = report->Fill(data.data, &error);
  busy.Release();
  // If the template loaded but its data failed, the data's own error is shown. If Load or Fill
  // failed, the message is built from the error text that the failing call wrote. For example, a
  // missing template leaves report empty, skips the data read, and lands in the second branch with
  // Load's error.
  if (report && !data.ok) {
    prompter_.Error(this, data.error);
  } else if (!report || !html) {
    prompter_.Error(this, MoReportError(lang, error));
  } else {
    showReport(*html);
  }
  grid_->setFocus();
}

}  // namespace plotwise
