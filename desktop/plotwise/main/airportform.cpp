/*
 * Dialogs for one airport record. AirportForm shows its elevation (feet and metres kept in step),
 * transition level and height, ATIS, its VOR-DME/RSBN beacon and a grid of its runways;
 * RunwayEditor adds or edits one runway. Open must run after construction and before the form is
 * shown, since it loads the Punkts row and the runways. Actions are direct children looked up by
 * object name, and UpdateActions enables them from the runway count. Every close passes through
 * done, which writes the editable fields back to Punkts. runEditor and runChoice run the nested
 * dialogs and default to exec.
 */
#include "main/airportform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>
#include <cmath>

#include "calc/beaconrange.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "data/runwaydb.h"
#include "main/appstate.h"
#include "main/beaconchoicedialog.h"
#include "main/busycursor.h"
#include "main/fitsizes.h"
#include "main/moready.h"
#include "main/pointslist.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// The grid's columns come in this SELECT order, which the kRwy* column constants index. The CASE
// column shows '*' where TFHMS = 1 and an empty string otherwise.
constexpr char kRunwaysQuery[] =
    "SELECT Code, Runway, DPRM, BPRM, ILSFreq, TLat, TLon, TMS, TMCourse, IZPU_P, Sm_P, Zm_P, "
    "CASE WHEN TFHMS = 1 THEN '*' ELSE '' END, FT FROM Runways WHERE AP = :ap ORDER BY Code";

QPushButton* ButtonFor(QAction* action, QWidget* parent) {
  return ButtonFor(action, parent, ButtonEnabled::kWithAction);
}

// Numbers in the runways grid as "#0.0".
class RunwaysModel : public QSqlQueryModel {
 public:
  using QSqlQueryModel::QSqlQueryModel;
  // Only non-null DisplayRole values in the five listed columns are reformatted, to one decimal
  // after RoundTenth. Adding 0.0 turns a negative zero into 0, so it never shows as "-0.0". Other
  // roles, such as edit or sort data, keep the raw value.
  QVariant data(const QModelIndex& index, int role) const override {
    const QVariant value = QSqlQueryModel::data(index, role);
    if (role != Qt::DisplayRole || value.isNull()) return value;
    switch (index.column()) {
      case kRwyTms:
      case kRwyCourse:
      case kRwyIzpu:
      case kRwySm:
      case kRwyZm:
        return QString::number(RoundTenth(value.toDouble()) + 0.0, 'f', 1);
      default:
        return value;
    }
  }
};

}  // namespace

// A runway of 0 means a new runway: the title reads "Add runway" and Load returns at once.
RunwayEditor::RunwayEditor(const RouteDb& db, const AppState& state, Prompter& prompter,
                           qint64 airport, qint64 runway, QWidget* parent)
    : QDialog(parent),
      db_(db),
      state_(state),
      prompter_(prompter),
      airport_(airport),
      runway_(runway) {
  setObjectName("F_VPP");
  const Captions c(state_.Lang());
  name_ = new QLineEdit(this);
  name_->setObjectName("PRunway");
  name_->setMaxLength(10);
  dprm_ = new QLineEdit(this);
  dprm_->setObjectName("PDPRM");
  bprm_ = new QLineEdit(this);
  bprm_->setObjectName("PBPRM");
  ils_ = new QLineEdit(this);
  ils_->setObjectName("PILSF");
  course_ = new QDoubleSpinBox(this);
  course_->setObjectName("PCourse");
  course_->setDecimals(1);
  course_->setRange(0, 360);
  // The blank special-value text makes the minimum, 0, show as an empty box, meaning no course.
  course_->setSpecialValueText(" ");  // 0: no course
  threshold_ = new QCheckBox(c("RunwayButtEnd", "Runway butt end"), this);
  threshold_->setObjectName("CFT");
  ns_ = new QComboBox(this);
  ns_->setObjectName("PNS");
  ns_->addItems({"N", "S"});
  ew_ = new QComboBox(this);
  ew_->setObjectName("PEW");
  ew_->addItems({"E", "W"});
  lat_ = new QLineEdit(this);
  lat_->setObjectName("PLAT");
  lat_->setInputMask("99*99.99");
  lon_ = new QLineEdit(this);
  lon_->setObjectName("PLON");
  lon_->setInputMask("999*99.99");
  // Tab order is set so that each hemisphere box comes right before its coordinate field.
  QWidget::setTabOrder(ns_, lat_);  // each hemisphere before its coordinate
  QWidget::setTabOrder(lat_, ew_);
  CheckCoordinateOnLeaving(lat_, true, state_, prompter_);
  CheckCoordinateOnLeaving(lon_, false, state_, prompter_);
  const HandVariationFields handVariation = MakeHandVariationFields(this, c);
  hand_ = handVariation.hand;
  variation_ = handVariation.variation;
  connect(hand_, &QCheckBox::toggled, variation_, &QWidget::setVisible);
  // SetThreshold is also called directly, so it compares before setChecked; the toggled signal
  // then makes a second call that changes nothing.
  connect(threshold_, &QCheckBox::toggled, this, &RunwayEditor::SetThreshold);

  auto* form = new QFormLayout;
  form->addRow(c("Runway", "Runway"), name_);
  form->addRow(c("DPRM", "DPRM"), dprm_);
  form->addRow(c("BPRM", "BPRM"), bprm_);
  form->addRow(c("Frequency", "Frequency"), ils_);
  form->addRow(c("MagneticCourse", "Magnetic course"), course_);
  form->addRow(threshold_);
  form->addRow(c("Latitude", "Latitude"), PairRow(ns_, lat_));
  form->addRow(c("Longitude", "Longitude"), PairRow(ew_, lon_));
  form->addRow(PairRow(hand_, variation_));
  QHBoxLayout* buttons =
      SaveCancelRow(this, c, {QKeySequence(Qt::Key_Return)}, [this] { return Save(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setWindowTitle(runway_ == 0 ? c("AddRunway", "Add runway") : c("EditRunway", "Edit runway"));
  // Called before Load so that a new runway starts without a threshold and with its position
  // fields disabled; Load re-enables them when FT is set.
  SetThreshold(false);
  Load();
  name_->setFocus();
}

// Unchecking clears latitude, longitude and the hand-variation box, so coordinates typed before
// unchecking are lost. The variation spin box is shown only when a threshold is defined and the
// hand box is checked.
void RunwayEditor::SetThreshold(bool defined) {
  if (threshold_->isChecked() != defined) threshold_->setChecked(defined);
  for (QWidget* w : std::initializer_list<QWidget*>{ns_, lat_, ew_, lon_, hand_}) {
    w->setEnabled(defined);
  }
  if (!defined) {
    lat_->clear();
    lon_->clear();
    hand_->setChecked(false);
  }
  variation_->setVisible(defined && hand_->isChecked());
}

// Values are read by SELECT position. The coordinates apply only when FT (5) is non-zero, and TMS
// (8) becomes the hand variation only when TFHMS (9) is also non-zero. On failure the error is
// shown and the fields keep their defaults.
void RunwayEditor::Load() {
  if (runway_ == 0) return;
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q,
                "SELECT Runway, DPRM, BPRM, ILSFreq, TMCourse, FT, TLat, TLon, TMS, TFHMS "
                "FROM Runways WHERE Code = :c",
                {{":c", runway_}}, &error) ||
      !q.next()) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "QAP", error));
    return;
  }
  name_->setText(q.value(0).toString());
  dprm_->setText(q.value(1).toString());
  bprm_->setText(q.value(2).toString());
  ils_->setText(q.value(3).toString());
  course_->setValue(q.value(4).toDouble());
  if (q.value(5).toInt() != 0) {
    SetThreshold(true);
    ShowStoredPosition(ns_, lat_, ew_, lon_, q.value(6).toString(), q.value(7).toString());
    if (q.value(9).toInt() != 0) {
      hand_->setChecked(true);
      variation_->setValue(q.value(8).toDouble());
    }
  }
}

bool RunwayEditor::Save() {
  RunwayInput input;
  input.code = runway_;
  input.airport = airport_;
  input.runway = name_->text();
  input.dprm = dprm_->text();
  input.bprm = bprm_->text();
  input.ilsFreq = ils_->text();
  input.course = course_->value();
  input.threshold = threshold_->isChecked();
  input.ns = ns_->currentText();
  input.ew = ew_->currentText();
  // displayText is read rather than text(), so the coordinates keep the mask's layout, including
  // any blank placeholders.
  input.lat = lat_->displayText();
  input.lon = lon_->displayText();
  // The hand variation is set only when its box is checked; otherwise it stays unset in the input.
  if (hand_->isChecked()) input.handVariation = variation_->value();
  input.magVarPath = MagVarPathOf(state_);
  const RunwaySaveOutcome outcome = SaveRunway(db_, state_.Lang(), input);
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    // After an error, the field named by outcome.focus gets the focus so the user can correct it.
    if (outcome.focus == RunwayField::kLatitude) FocusAndSelect(lat_);
    if (outcome.focus == RunwayField::kLongitude) FocusAndSelect(lon_);
    if (outcome.focus == RunwayField::kCourse) course_->setFocus();
    return false;
  }
  // saved_ records the code that was stored; AddRunway uses a non-zero SavedCode to pick a row
  // afterwards.
  saved_ = outcome.code;
  return true;
}

AirportForm::AirportForm(const RouteDb& db, const AppState& state, Prompter& prompter,
                         qint64 airport, QWidget* parent)
    : QDialog(parent), db_(db), state_(state), prompter_(prompter), airport_(airport) {
  setObjectName("F_AP");
  FitTitle(this);
  const Captions c(state_.Lang());
  setWindowTitle(c("Airport", "Airport"));
  id_ = new QLineEdit(this);
  id_->setObjectName("PID");
  id_->setReadOnly(true);
  name_ = new QLineEdit(this);
  name_->setObjectName("PName");
  name_->setReadOnly(true);
  feet_ = new QSpinBox(this);
  feet_->setObjectName("PHFt");
  feet_->setRange(-32800, 32800);
  metres_ = new QDoubleSpinBox(this);
  metres_->setObjectName("PHMt");
  metres_->setDecimals(1);
  metres_->setRange(-10000, 10000);
  // syncing_ stops an echo. Setting metres from feet fires metres' valueChanged, which would
  // convert back and could change the feet through rounding. The same holds the other way.
  connect(feet_, &QSpinBox::valueChanged, this, [this](int feet) {
    if (syncing_) return;
    syncing_ = true;
    metres_->setValue(FeetToMetresTenth(feet));
    syncing_ = false;
  });
  connect(metres_, &QDoubleSpinBox::valueChanged, this, [this](double metres) {
    if (syncing_) return;
    syncing_ = true;
    feet_->setValue(MetresToFeet(metres));
    syncing_ = false;
  });
  level_ = new QSpinBox(this);
  level_->setObjectName("PFLPer");
  level_->setRange(-100000, 100000);
  height_ = new QSpinBox(this);
  height_->setObjectName("PHPer");
  height_->setRange(-100000, 100000);
  atis_ = new QDoubleSpinBox(this);
  atis_->setObjectName("PATIS");
  atis_->setDecimals(3);
  atis_->setRange(0, 10000);
  beaconName_ = new QLineEdit(this);
  beaconName_->setObjectName("RSBNName");
  beaconName_->setReadOnly(true);

  QAction* choose = AddNamedAction(this, "ARSBNSel", c("Select", "Select"), QKeySequence());
  connect(choose, &QAction::triggered, this, &AirportForm::ChooseBeacon);
  QAction* remove = AddNamedAction(this, "ARSBNDel", c("Remove", "Remove"), QKeySequence());
  connect(remove, &QAction::triggered, this, &AirportForm::RemoveBeacon);
  QAction* add = AddNamedAction(this, "AAdd", c("Add", "Add"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  connect(add, &QAction::triggered, this, &AirportForm::AddRunway);
  QAction* edit = AddNamedAction(this, "AEdit", c("Edit", "Edit"), QKeySequence(Qt::Key_F4));
  connect(edit, &QAction::triggered, this, &AirportForm::EditRunway);
  QAction* del =
      AddNamedAction(this, "ADelete", c("Delete", "Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(del, &QAction::triggered, this, &AirportForm::DeleteRunway);
  QAction* mo =
      AddNamedAction(this, "AMOPoints", c("MOPoints", "MO points"), QKeySequence(Qt::CTRL | Qt::Key_M));
  // The MO points list is shown only when its Open succeeds.
  connect(mo, &QAction::triggered, this, [this] {
    MoPointsList list(db_, state_, prompter_, airport_, this);
    if (list.Open()) list.exec();
  });
  QAction* close = AddNamedAction(this, "AClose", c("Close", "Close"), QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, &QDialog::accept);

  runways_ = new RunwaysModel(this);
  grid_ = new SearchGrid(this);
  grid_->setObjectName("G1");
  grid_->setModel(runways_);
  // Typing in the grid searches the runway-name column, as the tooltip says.
  grid_->SetSearchColumn(kRwyRunway);
  grid_->setToolTip(
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching"));
  connect(grid_, &QTableView::doubleClicked, this, [this] { EditRunway(); });

  auto* form = new QFormLayout;
  form->addRow(PairRow(id_, name_));
  auto* elevation = new QHBoxLayout;
  elevation->addWidget(feet_);
  elevation->addWidget(new QLabel(c("Ft", "ft"), this));
  elevation->addWidget(metres_);
  elevation->addWidget(new QLabel(c("Mt", "m"), this));
  form->addRow(c("Elevation", "Elevation"), elevation);
  form->addRow(c("FLTransition", "FL of the transition"), level_);
  form->addRow(c("HeightTransition", "Height of the transition"), height_);
  form->addRow(c("ATIS", "ATIS"), atis_);
  auto* beaconGroup = new QGroupBox(c("VORDMERSBN", "VORDME/RSBN"), this);
  auto* beaconRow = new QHBoxLayout(beaconGroup);
  beaconRow->addWidget(beaconName_, 1);
  beaconRow->addWidget(ButtonFor(choose, this));
  beaconRow->addWidget(ButtonFor(remove, this));
  auto* runwayGroup = new QGroupBox(c("Runways", "Runways"), this);
  auto* runwayLayout = new QVBoxLayout(runwayGroup);
  runwayLayout->addWidget(grid_);
  auto* runwayButtons = new QHBoxLayout;
  for (QAction* a : {add, edit, del, mo}) runwayButtons->addWidget(ButtonFor(a, this));
  runwayButtons->addStretch();
  runwayLayout->addLayout(runwayButtons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(beaconGroup);
  layout->addWidget(runwayGroup);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ButtonFor(close, this));
  layout->addLayout(bottom);

  // Default runners. Replacing them changes how the nested dialogs are run without changing the
  // form's logic.
  runEditor = [](RunwayEditor& editor) { editor.exec(); };
  runChoice = [](BeaconChoiceDialog& choice) { choice.exec(); };
}

// Only direct children are searched, so only actions created in the constructor by AddNamedAction
// are found.
QAction* AirportForm::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

bool AirportForm::Open() {
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q, "SELECT ID, Name, H, FL_PER, H_PER, ATIS FROM Punkts WHERE Code = :c",
                {{":c", airport_}}, &error) ||
      !q.next()) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return false;
  }
  id_->setText(q.value(0).toString());
  name_->setText(q.value(1).toString());
  // H is rounded to whole feet, and the metres are derived from the feet rather than read.
  feet_->setValue(static_cast<int>(std::lround(q.value(2).toDouble())));
  metres_->setValue(FeetToMetresTenth(feet_->value()));
  level_->setValue(q.value(3).toInt());
  height_->setValue(q.value(4).toInt());
  atis_->setValue(CommaToDot(q.value(5).toString()).toDouble());
  ShowBeaconName();
  // A failed runway query makes Open return false, and the form should not be shown.
  if (!ReadRunways()) return false;
  const Captions c(state_.Lang());
  const std::pair<int, QString> titles[] = {
      {kRwyRunway, c("Runway", "Runway")},
      {kRwyDprm, c("DPRM", "DPRM")},
      {kRwyBprm, c("BPRM", "BPRM")},
      {kRwyIls, c("ILSFreq", "ILS freq.")},
      {kRwyTLat, c("Latitude", "Latitude")},
      {kRwyTLon, c("Longitude", "Longitude")},
      {kRwyTms, c("MD", "MD")},
      {kRwyCourse, c("MC", "MC")},
      {kRwyIzpu, c("IZPU", "IZPU")},
      {kRwySm, QStringLiteral("Sm")},
      {kRwyZm, QStringLiteral("Zm")},
      {kRwyHand, QString()},
  };
  for (const auto& [column, title] : titles) {
    runways_->setHeaderData(column, Qt::Horizontal, title);
  }
  // Code and FT stay in the model but are hidden; EditRunway and DeleteRunway read the code from
  // the hidden kRwyCode column.
  grid_->setColumnHidden(kRwyCode, true);
  grid_->setColumnHidden(kRwyFt, true);
  // The form opens wide enough for every runway column.
  FitColumns(grid_);
  // The grid's minimum width is set from the fitted columns so that the form opens wide enough for
  // all of them.
  grid_->setMinimumWidth(GridWidth(grid_));
  return true;
}

// The current row is kept across the requery. With no current row, the first row is selected.
bool AirportForm::ReadRunways() {
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q, kRunwaysQuery, {{":ap", airport_}}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "QAP", error));
    return false;
  }
  const int row = grid_->CurrentRow();
  runways_->setQuery(std::move(q));
  grid_->SelectRow(row < 0 ? 0 : row);
  UpdateActions();
  return true;
}

// The grid is hidden when the airport has no runways. Adding is disabled once the count reaches
// kMaxRunways.
void AirportForm::UpdateActions() {
  const int count = runways_->rowCount();
  grid_->setVisible(count > 0);
  Action("AEdit")->setEnabled(count > 0);
  Action("ADelete")->setEnabled(count > 0);
  Action("AAdd")->setEnabled(count < kMaxRunways);
}

// A query failure gets no error text and counts as no beacon: the name is blank and Remove is
// disabled. A null Punkts.RSBN also means no beacon, even though the LEFT JOIN still returns a
// row.
void AirportForm::ShowBeaconName() {
  QSqlQuery q(db_.Connection());
  const bool ok = db_.Exec(q,
                           "SELECT ifnull(RSBN.ID, '') || ' ' || ifnull(RSBN.Name, ''), "
                           "Punkts.RSBN FROM Punkts LEFT JOIN RSBN ON RSBN.Code = Punkts.RSBN "
                           "WHERE Punkts.Code = :c",
                           {{":c", airport_}}, nullptr) &&
                  q.next();
  const bool any = ok && !q.value(1).isNull();
  beaconName_->setText(any ? q.value(0).toString() : QString());
  Action("ARSBNDel")->setEnabled(any);
}

bool AirportForm::StoreAirport() {
  QString error;
  if (!db_.Exec("UPDATE Punkts SET H = :h, FL_PER = :fl, H_PER = :hp, ATIS = :atis "
                "WHERE Code = :c",
                {{":h", feet_->value()},
                 {":fl", level_->value()},
                 {":hp", height_->value()},
                 {":atis", QString::number(atis_->value(), 'f', 3)},
                 {":c", airport_}},
                &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorSavingRecord(state_.Lang()), "QPunkts", error));
    return false;
  }
  return true;
}

// done runs for accept and reject alike, so the airport is written on every close. If writing
// fails, the error is shown and the dialog still closes.
void AirportForm::done(int result) {
  StoreAirport();
  QDialog::done(result);
}

// The busy cursor is released before every message box and before the choice dialog opens.
// Coordinates that cannot be read raise CoordError, whose text is shown. FillBeaconCandidates
// returns a negative count on error and 0 when nothing is in range.
void AirportForm::ChooseBeacon() {
  BusyCursor busy;
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q, "SELECT LAT, LON, RSBN FROM Punkts WHERE Code = :c", {{":c", airport_}},
                &error) ||
      !q.next()) {
    busy.Release();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return;
  }
  GeoPoint position;
  try {
    position = {CoordTextToRadians(q.value(0).toString()),
                CoordTextToRadians(q.value(1).toString())};
  } catch (const CoordError& e) {
    busy.Release();
    prompter_.Error(this, QString::fromStdString(e.what()));
    return;
  }
  const int candidates = FillBeaconCandidates(db_, state_.Lang(), position, &error);
  busy.Release();
  if (candidates < 0) {
    prompter_.Error(this, error);
    return;
  }
  if (candidates == 0) {
    prompter_.Error(this, state_.Phrase("VORDMERSBNIsNotFoundWithinRange",
                                        "VORDME/RSBN is not found within range"));
    return;
  }
  BeaconChoiceDialog choice(db_, state_, prompter_,
                            q.value(2).isNull() ? 0 : q.value(2).toLongLong(), this);
  runChoice(choice);
  // A ChosenBeacon of 0 means nothing was chosen, and the airport is left unchanged.
  if (choice.ChosenBeacon() == 0) return;
  if (!SetAirportBeacon(db_, state_.Lang(), airport_, choice.ChosenBeacon(), &error)) {
    prompter_.Error(this, error);
    return;
  }
  ReadRunways();
  ShowBeaconName();
}

void AirportForm::RemoveBeacon() {
  if (!prompter_.Ask(this, state_.Phrase("RemoveRSBN", "Remove RSBN") + u'?')) return;
  QString error;
  // Passing 0 as the beacon clears the airport's beacon.
  if (!SetAirportBeacon(db_, state_.Lang(), airport_, 0, &error)) {
    prompter_.Error(this, error);
    return;
  }
  ReadRunways();
  ShowBeaconName();
}

void AirportForm::AddRunway() {
  // This check also limits direct calls, not only the disabled action, to kMaxRunways.
  if (!Action("AAdd")->isEnabled()) return;
  RunwayEditor editor(db_, state_, prompter_, airport_, 0, this);
  runEditor(editor);
  ReadRunways();
  // After a save, the grid's last row is selected; the grid is ordered by Code.
  if (editor.SavedCode() != 0) grid_->SelectRow(runways_->rowCount() - 1);
}

void AirportForm::EditRunway() {
  const int row = grid_->CurrentRow();
  if (row < 0) return;
  // The runway's code comes from the hidden kRwyCode column of the current row.
  RunwayEditor editor(db_, state_, prompter_, airport_,
                      runways_->index(row, kRwyCode).data().toLongLong(), this);
  runEditor(editor);
  ReadRunways();
}

void AirportForm::DeleteRunway() {
  const int row = grid_->CurrentRow();
  if (row < 0) return;
  if (!prompter_.Ask(this, state_.Phrase("DeleteRunway", "Delete runway") + u'?')) return;
  QString error;
  // The grid is reloaded even when the delete fails, so it shows what the table holds.
  if (!db_.Exec("DELETE FROM Runways WHERE Code = :c",
                {{":c", runways_->index(row, kRwyCode).data().toLongLong()}}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorRemoving(state_.Lang()), QString(), error));
  }
  ReadRunways();
}

}  // namespace plotwise
