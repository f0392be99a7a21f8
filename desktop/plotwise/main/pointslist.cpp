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
#include "main/paths.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

constexpr int kMarkColumn = kPunktFhms;

// The points as the list shows them: the variation to one decimal, the hand mark as "*", the
// type in its colour.
class PunktsProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const QModelIndex source = mapToSource(index);
    const QVariant value = sourceModel()->data(source, Qt::DisplayRole);
    if (role == Qt::ForegroundRole && source.column() == kPunktType) {
      return PointTypeColour(value.toString());
    }
    if (role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
    if (source.column() == kPunktMs) {
      return value.isNull() ? QString()
                            : QString::number(StoredVariation(value.toDouble()), 'f', 1);
    }
    if (source.column() == kMarkColumn) return value.toInt() != 0 ? QStringLiteral("*") : QString();
    return value;
  }
};

}  // namespace

QString MagVarPathOf(const AppState& state) {
  return state.settings.fsPath.isEmpty() ? QString()
                                         : ResolveBelow(state.settings.fsPath, kMagVarRelativePath);
}

PointEditor::PointEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
                         QWidget* parent)
    : QDialog(parent), db_(db), state_(state), prompter_(prompter), code_(code) {
  setObjectName("F_PPM");
  const Language lang = state_.Lang();
  auto c = [&](const char* key, const char* english) { return lang.Phrase(key, english); };
  type_ = new QComboBox(this);
  type_->setObjectName("PType");
  type_->addItems({kPointTypeIntersection, kPointTypeAirport, kPointTypeNdb, kPointTypeVor});
  const PositionFields position = MakePositionFields(this);
  id_ = position.id;
  name_ = new QLineEdit(this);
  name_->setObjectName("PName");
  name_->setMaxLength(50);
  ns_ = position.ns;
  lat_ = position.lat;
  ew_ = position.ew;
  lon_ = position.lon;
  freq_ = new QLineEdit(this);
  freq_->setObjectName("PFreq");
  const HandVariationFields handVariation = MakeHandVariationFields(this, lang);
  hand_ = handVariation.hand;
  variation_ = handVariation.variation;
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

  QHBoxLayout* buttons =
      SaveCancelRow(this, lang, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                    [this] { return Save(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  setWindowTitle(code_ == 0 ? c("AddPoint", "Add point") : c("EditPoint", "Edit point"));
  Load();
  type_->setFocus();
}

void PointEditor::Load() {
  if (code_ == 0) return;
  BusyCursor busy;
  QSqlQuery q(db_.Connection());
  QString error;
  if (!db_.Exec(q, "SELECT Type, ID, Name, Freq, LAT, LON, MS, FHMS FROM Punkts WHERE Code = :c",
                {{":c", code_}}, &error) ||
      !q.next()) {
    busy.Release();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return;
  }
  const int type = type_->findText(q.value(0).toString(), Qt::MatchFixedString);
  type_->setCurrentIndex(type < 0 ? 0 : type);
  id_->setText(q.value(1).toString());
  name_->setText(q.value(2).toString());
  freq_->setText(q.value(3).toString());
  ShowStoredPosition(ns_, lat_, ew_, lon_, q.value(4).toString(), q.value(5).toString());
  if (q.value(7).toInt() != 0) {
    hand_->setChecked(true);
    variation_->setValue(q.value(6).toDouble());
  }
}

bool PointEditor::Save() {
  PointInput input;
  input.code = code_;
  input.type = type_->currentText();
  input.id = id_->text();
  input.name = name_->text();
  input.freq = freq_->text();
  input.ns = ns_->currentText();
  input.ew = ew_->currentText();
  input.lat = lat_->displayText();
  input.lon = lon_->displayText();
  if (hand_->isChecked()) input.handVariation = variation_->value();
  input.magVarPath = MagVarPathOf(state_);
  const PointSaveOutcome outcome = SavePoint(db_, state_.Lang(), input);
  if (!outcome.ok) {
    prompter_.Error(outcome.error == state_.Phrase("PointAlreadyExists", "Point already exists")
                        ? parentWidget()
                        : this,
                    outcome.error);
    switch (outcome.focus) {
      case PointField::kLatitude:
        lat_->setFocus();
        break;
      case PointField::kLongitude:
        lon_->setFocus();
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
  saved_ = outcome.code;
  return true;
}

PointsList::PointsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent)
    : QWidget(parent), db_(db), state_(state), prompter_(prompter) {
  setObjectName("F_Punkts");
  const Language lang = state_.Lang();
  auto c = [&](const char* key, const char* english) { return lang.Phrase(key, english); };
  setWindowTitle(c("FPunktsTitle", "Points database"));
  model_ = new QSqlQueryModel(this);
  proxy_ = new PunktsProxy(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
  grid_ = MakeListGrid(this, proxy_, kPunktId, lang);
  connect(grid_, &QTableView::doubleClicked, this, [this] { Edit(); });
  SortByTitleClick(
      grid_, proxy_, {kPunktId, kPunktName, kPunktType}, [this] { return CurrentCode(); },
      [this](qint64 code) { Requery(code); });

  struct Spec {
    const char* name;
    const char* key;
    const char* english;
    QKeySequence shortcut;
    void (PointsList::*slot)();
  };
  const Spec specs[] = {
      {"AAdd", "Add", "Add", QKeySequence(Qt::CTRL | Qt::Key_Insert), &PointsList::Add},
      {"AEdit", "Edit", "Edit", QKeySequence(Qt::Key_F4), &PointsList::Edit},
      {"ADelete", "Delete", "Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete), &PointsList::Delete},
      {"AAP", "Airport", "Airport", QKeySequence(Qt::CTRL | Qt::Key_A), &PointsList::Airport},
  };
  QList<QAction*> actions;
  for (const Spec& spec : specs) {
    QAction* action = AddNamedAction(this, spec.name, c(spec.key, spec.english), spec.shortcut,
                                     Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, spec.slot);
    actions << action;
  }
  QHBoxLayout* buttons =
      ListButtonRow(this, grid_, actions, c("Close", "Close"), ButtonEnabled::kWithAction);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);

  runEditor = [](PointEditor& editor) { editor.exec(); };
  showAirport = [this](qint64 code) {
    AirportForm form(db_, state_, prompter_, code, this);
    if (form.Open()) form.exec();
    Requery(code);
  };
}

QAction* PointsList::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

bool PointsList::Open() {
  QString error;
  if (!ReadAllRows(db_, model_, sql::kQPunkts, {}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return false;
  }
  const Language lang = state_.Lang();
  const QStringList titles = {
      QString(),
      lang.Phrase("ID", "ID"),
      lang.Phrase("Name", "Name"),
      lang.Phrase("Type", "Type"),
      lang.Phrase("Frequency", "Frequency"),
      lang.Phrase("Latitude", "Latitude"),
      lang.Phrase("Longitude", "Longitude"),
      lang.Phrase("MagDec", "Mag. dec."),
      QString(),
  };
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (column < titles.size()) model_->setHeaderData(column, Qt::Horizontal, titles[column]);
    grid_->setColumnHidden(column, column == kPunktCode || column > kMarkColumn);
  }
  grid_->setColumnWidth(kMarkColumn, 16);
  proxy_->sort(kPunktId, Qt::AscendingOrder);
  grid_->horizontalHeader()->setSortIndicator(kPunktId, Qt::AscendingOrder);
  grid_->SelectRow(0);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &PointsList::UpdateActions, Qt::UniqueConnection);
  UpdateActions();
  grid_->setFocus();
  return true;
}

void PointsList::Requery(qint64 code) {
  QString error;
  if (!ReadAllRows(db_, model_, sql::kQPunkts, {}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Punkts", error));
    return;
  }
  grid_->SelectRow(RowWithCode(proxy_, kPunktCode, code, 0));
  UpdateActions();
}

qint64 PointsList::CurrentCode() const {
  const int row = grid_->CurrentRow();
  return row < 0 ? 0 : proxy_->index(row, kPunktCode).data().toLongLong();
}

void PointsList::UpdateActions() {
  const int row = grid_->CurrentRow();
  const bool any = proxy_->rowCount() > 0;
  Action("AEdit")->setEnabled(any);
  Action("ADelete")->setEnabled(any);
  Action("AAP")->setEnabled(row >= 0 &&
                            proxy_->index(row, kPunktType)
                                    .data()
                                    .toString()
                                    .compare(kPointTypeAirport, Qt::CaseInsensitive) == 0);
}

void PointsList::RunEditor(qint64 code) {
  PointEditor editor(db_, state_, prompter_, code, this);
  runEditor(editor);
  if (editor.SavedCode() != 0) Requery(editor.SavedCode());
  grid_->setFocus();
}

void PointsList::Add() { RunEditor(0); }

void PointsList::Edit() {
  if (proxy_->rowCount() == 0) return;
  RunEditor(CurrentCode());
}

void PointsList::Delete() {
  if (proxy_->rowCount() == 0) return;
  const qint64 code = CurrentCode();
  const int row = grid_->CurrentRow();
  const Language lang = state_.Lang();
  BusyCursor busy;
  QStringList routes;
  QString error;
  if (!RoutesUsingPoint(db_, code, &routes, &error)) {
    busy.Release();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(lang), "Points", error));
    return;
  }
  busy.Release();
  if (!routes.isEmpty()) {
    prompter_.Error(this, PointInUseText(lang, routes));
    return;
  }
  const QString text = lang.Phrase("DeletePoint", "Delete point") + QStringLiteral(" [") +
                       proxy_->index(row, kPunktId).data().toString() + u' ' +
                       proxy_->index(row, kPunktName).data().toString() + QStringLiteral("]?");
  if (!prompter_.Ask(this, text)) return;
  if (!DeletePoint(db_, lang, code, &error)) {
    prompter_.Error(this, error);
    return;
  }
  Requery(row + 1 < proxy_->rowCount()
              ? proxy_->index(row + 1, kPunktCode).data().toLongLong()
              : (row > 0 ? proxy_->index(row - 1, kPunktCode).data().toLongLong() : 0));
}

void PointsList::Airport() {
  if (!Action("AAP")->isEnabled() || !showAirport) return;
  showAirport(CurrentCode());
}

void PointsList::closeEvent(QCloseEvent* event) {
  emit Closed();
  QWidget::closeEvent(event);
}

}  // namespace plotwise
