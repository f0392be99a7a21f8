/*
 * Builds the points database window and the single point editor on shared RecordList and
 * RecordEditor bases. The list reads QPunkts through PunktsProxy, which formats the variation, the
 * hand mark and the type colour, sorts by ID and enables Edit, Delete and Airport from the current
 * row. Delete refuses points used by routes, asks, deletes, then rereads positioned on a
 * neighbouring row. PointEditor loads a point by code, lets the hand checkbox show a variation
 * field, and Save hands all fields plus the magnetic variation path resolved below the simulator
 * folder to SavePoint, focusing the field it blames on failure.
 */
#include "main/pointslist.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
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
#include "data/magvar.h"
#include "data/pointdb.h"
#include "data/routedb.h"
#include "data/statements.h"
#include "main/airportform.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/fitsizes.h"
#include "main/paths.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// The mark column is the FHMS column; Open hides every column after it and the proxy shows its
// nonzero values as "*".
constexpr int kMarkColumn = kPunktFhms;

// The points as the list shows them: the variation to one decimal, the hand mark as "*", the
// type in its colour.
class PunktsProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // Each role reads the source display value once; ForegroundRole on the type column gets the type
  // colour, other non-display roles go to the base class, and display values of MS and the mark
  // column are reformatted.
  QVariant data(const QModelIndex& index, int role) const override {
    const QModelIndex source = mapToSource(index);
    const QVariant value = sourceModel()->data(source, Qt::DisplayRole);
    if (role == Qt::ForegroundRole && source.column() == kPunktType) {
      return PointTypeColour(value.toString());
    }
    if (role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
    if (source.column() == kPunktMs) {
      // A null variation stays blank instead of showing 0.0; otherwise StoredVariation's result is
      // shown with one decimal, so -7 shows as "-7.0".
      return value.isNull() ? QString()
                            : QString::number(StoredVariation(value.toDouble()), 'f', 1);
    }
    // Any nonzero FHMS shows "*"; zero or null shows nothing.
    if (source.column() == kMarkColumn) return value.toInt() != 0 ? QStringLiteral("*") : QString();
    return value;
  }
};

}  // namespace

QString MagVarPathOf(const AppState& state) {
  // An empty simulator folder gives an empty path; otherwise each component of kMagVarRelativePath
  // is matched below it without regard to case.
  return state.settings.fsPath.isEmpty() ? QString()
                                         : ResolveBelow(state.settings.fsPath, kMagVarRelativePath);
}

PointEditor::PointEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
                         QWidget* parent)
    : RecordEditor(db, state, prompter, code, parent) {
  setObjectName("F_PPM");
  const Captions c(state_.Lang());
  type_ = new QComboBox(this);
  type_->setObjectName("PType");
  type_->addItems({kPointTypeIntersection, kPointTypeAirport, kPointTypeNdb, kPointTypeVor});
  MakeNamedPosition();
  freq_ = new QLineEdit(this);
  freq_->setObjectName("PFreq");
  const HandVariationFields handVariation = MakeHandVariationFields(this, c);
  hand_ = handVariation.hand;
  variation_ = handVariation.variation;
  // Checking the box for an existing point reloads its stored MS into the field and unchecking
  // resets it to 0; for a new point (code 0) checking leaves the field's value as it was.
  connect(hand_, &QCheckBox::toggled, this, [this](bool on) {
    variation_->setVisible(on);
    if (on && code_ != 0) {
      QSqlQuery q(db_.Connection());
      if (db_.Exec(q, "SELECT MS FROM Punkts WHERE Code = :c", {{":c", code_}}, nullptr) &&
          q.next()) {
        variation_->setValue(q.value(0).toDouble());
      }
    } else if (!on) {
      variation_->setValue(0);
    }
  });

  auto* form = new QFormLayout;
  form->addRow(c("PointType", "Point type"), type_);
  form->addRow(c("PointID", "Point ID"), id_);
  form->addRow(c("PointName", "Point name"), name_);
  form->addRow(c("Latitude", "Latitude"), PairRow(ns_, lat_));
  form->addRow(c("Longitude", "Longitude"), PairRow(ew_, lon_));
  form->addRow(c("Frequency", "Frequency"), freq_);
  form->addRow(PairRow(hand_, variation_));

  LayOutForm(form);

  // Code 0 means a new point, which also makes Load return at once with the fields at their
  // defaults.
  setWindowTitle(code_ == 0 ? c("AddPoint", "Add point") : c("EditPoint", "Edit point"));
  Load();
  type_->setFocus();
}

void PointEditor::Load() {
  if (code_ == 0) return;
  QSqlQuery q(db_.Connection());
  if (!ReadRecord(q, "SELECT Type, ID, Name, Freq, LAT, LON, MS, FHMS FROM Punkts WHERE Code = :c",
                  "Punkts")) {
    return;
  }
  // The stored type is matched without regard to case; an unknown type falls back to the first
  // item, the intersection type.
  const int type = type_->findText(q.value(0).toString(), Qt::MatchFixedString);
  type_->setCurrentIndex(type < 0 ? 0 : type);
  id_->setText(q.value(1).toString());
  name_->setText(q.value(2).toString());
  freq_->setText(q.value(3).toString());
  ShowStoredPosition(ns_, lat_, ew_, lon_, q.value(4).toString(), q.value(5).toString());
  // The variation is shown only when FHMS marks a hand value; otherwise the box stays unchecked
  // and the field keeps its default.
  if (q.value(7).toInt() != 0) {
    hand_->setChecked(true);
    variation_->setValue(q.value(6).toDouble());
  }
}

bool PointEditor::Save() {
  PointInput input;
  FillNamedPosition(input);
  input.type = type_->currentText();
  input.freq = freq_->text();
  // handVariation is set only when the box is checked.
  if (hand_->isChecked()) input.handVariation = variation_->value();
  input.magVarPath = MagVarPathOf(state_);
  const PointSaveOutcome outcome = SavePoint(db_, state_.Lang(), input);
  if (!outcome.ok) {
    // The duplicate point error is shown over the list and other errors over the editor; the test
    // compares against the translated phrase, so SavePoint must return exactly that text.
    prompter_.Error(outcome.error == state_.Phrase("PointAlreadyExists", "Point already exists")
                        ? parentWidget()
                        : this,
                    outcome.error);
    // Focus moves to the field SavePoint reports, with latitude and longitude text selected for
    // retyping.
    switch (outcome.focus) {
      case PointField::kLatitude:
        FocusAndSelect(lat_);
        break;
      case PointField::kLongitude:
        FocusAndSelect(lon_);
        break;
      case PointField::kVariation:
        variation_->setFocus();
        break;
      case PointField::kId:
        id_->setFocus();
        break;
      case PointField::kHemisphere:
        ns_->setFocus();
        break;
      case PointField::kNone:
        break;
    }
    return false;
  }
  return Stored(outcome.code);
}

PointsList::PointsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent)
    : RecordList(db, state, prompter, kPunktCode, parent) {
  setObjectName("F_Punkts");
  const Captions c(state_.Lang());
  setWindowTitle(c("FPunktsTitle", "Points database"));
  UseProxy(new PunktsProxy(this));
  MakeGrid(kPunktId, {kPunktId, kPunktName, kPunktType}, c);
  LayOut(
      {
          {"AAdd", c("Add", "Add"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { Add(); }},
          {"AEdit", c("Edit", "Edit"), QKeySequence(Qt::Key_F4), [this] { Edit(); }},
          {"ADelete", c("Delete", "Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
           [this] { Delete(); }},
          {"AAP", c("Airport", "Airport"), QKeySequence(Qt::CTRL | Qt::Key_A),
           [this] { Airport(); }},
      },
      c("Close", "Close"), ButtonEnabled::kWithAction);

  // The default airport viewer runs AirportForm modally when it opens, then rereads positioned on
  // that point either way so changes made in the form are listed.
  showAirport = [this](qint64 code) {
    AirportForm form(db_, state_, prompter_, code, this);
    if (form.Open()) form.exec();
    Requery(code);
  };
}

bool PointsList::Open() {
  if (!ReadRecords(sql::kQPunkts, "Punkts")) return false;
  const Captions c(state_.Lang());
  // Titles follow the column order; the code and FHMS columns get none, and columns beyond the
  // list keep theirs.
  const QStringList titles = {
      QString(),
      c("ID", "ID"),
      c("Name", "Name"),
      c("Type", "Type"),
      c("Frequency", "Frequency"),
      c("Latitude", "Latitude"),
      c("Longitude", "Longitude"),
      c("MagDec", "Mag. dec."),
      QString(),
  };
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (column < titles.size()) model_->setHeaderData(column, Qt::Horizontal, titles[column]);
    // The code column and every column after the mark column are hidden.
    grid_->setColumnHidden(column, column == kPunktCode || column > kMarkColumn);
  }
  FitColumns(grid_, kPunktName);
  grid_->setColumnWidth(kMarkColumn, 16);
  // Sorting is done on the proxy; the header indicator is set to match it.
  proxy_->sort(kPunktId, Qt::AscendingOrder);
  grid_->horizontalHeader()->setSortIndicator(kPunktId, Qt::AscendingOrder);
  grid_->SelectRow(0);
  // UniqueConnection keeps a repeated Open from connecting UpdateActions more than once.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &PointsList::UpdateActions, Qt::UniqueConnection);
  UpdateActions();
  grid_->setFocus();
  return true;
}

void PointsList::Requery(qint64 code) {
  if (!RereadAt(sql::kQPunkts, "Punkts", code)) return;
  UpdateActions();
}

void PointsList::UpdateActions() {
  const int row = grid_->CurrentRow();
  // Edit and Delete need only some row; Airport needs a current row whose type equals the airport
  // type without regard to case.
  const bool any = proxy_->rowCount() > 0;
  Action("AEdit")->setEnabled(any);
  Action("ADelete")->setEnabled(any);
  Action("AAP")->setEnabled(row >= 0 &&
                            proxy_->index(row, kPunktType)
                                    .data()
                                    .toString()
                                    .compare(kPointTypeAirport, Qt::CaseInsensitive) == 0);
}

void PointsList::Delete() {
  if (proxy_->rowCount() == 0) return;
  const qint64 code = CurrentCode();
  const int row = grid_->CurrentRow();
  const Language lang = state_.Lang();
  // The busy cursor covers the route lookup and is released before any box so the box does not
  // appear under it.
  BusyCursor busy;
  QStringList routes;
  QString error;
  if (!RoutesUsingPoint(db_, code, &routes, &error)) {
    busy.Release();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(lang), "Points", error));
    return;
  }
  busy.Release();
  // A point used by any route is not deleted; the error lists those routes.
  if (!routes.isEmpty()) {
    prompter_.Error(this, PointInUseText(lang, routes));
    return;
  }
  // Example question: "Delete point [ABC Abc beacon]?" built from the current row's ID and name.
  const QString text = lang.Phrase("DeletePoint", "Delete point") + QStringLiteral(" [") +
                       proxy_->index(row, kPunktId).data().toString() + u' ' +
                       proxy_->index(row, kPunktName).data().toString() + QStringLiteral("]?");
  if (!prompter_.Ask(this, text)) return;
  if (!DeletePoint(db_, lang, code, &error)) {
    prompter_.Error(this, error);
    return;
  }
  // The proxy still holds the old rows here, so the next row's code is taken, else the previous
  // one, else 0; deleting row 4 of 5 rows (0 to 4) positions on row 3's point, and deleting the
  // only row gives 0.
  Requery(row + 1 < proxy_->rowCount()
              ? proxy_->index(row + 1, kPunktCode).data().toLongLong()
              : (row > 0 ? proxy_->index(row - 1, kPunktCode).data().toLongLong() : 0));
}

void PointsList::Airport() {
  // A direct call does nothing when the current row is not an airport or no viewer is set.
  if (!Action("AAP")->isEnabled() || !showAirport) return;
  showAirport(CurrentCode());
}

void PointsList::closeEvent(QCloseEvent* event) {
  // Closed is emitted before the base handling, while the window is still open.
  emit Closed();
  QWidget::closeEvent(event);
}

}  // namespace plotwise
