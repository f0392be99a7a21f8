/*
 * Shows the beacons that the QM query returns in a searchable grid, through BeaconListModel. That
 * proxy filters rows on the FVOR column, turns FVOR into a coloured kind caption and shows the
 * distance with one decimal. Open must run before the dialog shows, and exec calls it: it reads
 * every row, reapplies the captions, sizes or hides the columns and picks the filter from the
 * current beacon's kind. Each change of filter reselects the current beacon's row. Confirm stores
 * the chosen row's RSBN code and accepts, while Cancel, or an empty grid, leaves the choice at 0.
 */
#include "main/beaconchoicedialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "data/coords.h"
#include "data/routedb.h"
#include "data/statements.h"
#include "main/appstate.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {

void BeaconListModel::SetShow(int show) {
  show_ = show;
  // show_ is read only inside filterAcceptsRow, so the rows must be filtered again for the new
  // value to take effect.
  invalidateRowsFilter();
}

void BeaconListModel::SetKindCaptions(const QString& vorDme, const QString& rsbn) {
  vorDmeCaption_ = vorDme;
  rsbnCaption_ = rsbn;
}

// FVOR is read from the source model, so filtering works even though the view shows that column as
// a caption. Any nonzero FVOR counts as a VOR-DME: FVOR 1 passes kVorDmeOnly and fails kRsbnOnly.
bool BeaconListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (show_ == kAll) return true;
  const bool vor = sourceModel()->index(sourceRow, kFvorField, sourceParent).data().toInt() != 0;
  return show_ == kVorDmeOnly ? vor : !vor;
}

QVariant BeaconListModel::data(const QModelIndex& index, int role) const {
  const int field = mapToSource(index).column();
  // The raw FVOR number is fetched through the base class rather than this override. Calling this
  // override would return the caption text, whose toInt is 0, so every row would read as RSBN.
  if (field == kFvorField && (role == Qt::DisplayRole || role == Qt::ForegroundRole)) {
    const bool vor = QSortFilterProxyModel::data(index, Qt::DisplayRole).toInt() != 0;
    if (role == Qt::ForegroundRole) return vor ? QColor(0, 0, 255) : kGreen;
    return vor ? vorDmeCaption_ : rsbnCaption_;
  }
  if (field == kDistanceField) {
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
      const QVariant value = QSortFilterProxyModel::data(index, role);
      // A null distance shows blank rather than 0.0.
      return value.isNull() ? QString() : FormatGridNumber(value.toDouble(), 1, 1, true, false);
    }
  }
  return QSortFilterProxyModel::data(index, role);
}

BeaconChoiceDialog::BeaconChoiceDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                                       qint64 currentBeacon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      db_(db),
      state_(state),
      prompter_(prompter),
      current_(currentBeacon) {
  setObjectName("F_RSBNSel");
  model_ = new QSqlQueryModel(this);
  list_ = new BeaconListModel(this);
  list_->setSourceModel(model_);
  grid_ = new SearchGrid(this);
  grid_->setObjectName("GM");
  grid_->setModel(list_);
  grid_->SetSearchColumn(BeaconListModel::kIdField);
  // Double-clicking a row does what OK does.
  connect(grid_, &QTableView::doubleClicked, this, [this] { Confirm(); });

  auto* group = new QGroupBox(this);
  group->setObjectName("RGBeacon");
  auto* groupLayout = new QHBoxLayout(group);
  show_ = new QButtonGroup(this);
  // The button ids are the Show values 0 to 2, so idClicked can hand its id straight to SetShow.
  for (int id = BeaconListModel::kAll; id <= BeaconListModel::kRsbnOnly; ++id) {
    auto* radio = new QRadioButton(group);
    radio->setFocusPolicy(Qt::NoFocus);
    show_->addButton(radio, id);
    groupLayout->addWidget(radio);
  }
  show_->button(BeaconListModel::kAll)->setChecked(true);
  connect(show_, &QButtonGroup::idClicked, this, [this](int id) { SetShow(id); });

  const OkCancelButtons okCancel = AddOkCancel(this, [this] { Confirm(); }, [this] { Cancel(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okCancel.ok);
  buttons->addWidget(okCancel.cancel);
  // Tab in the grid goes to OK.
  setTabOrder(grid_, okCancel.ok);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(group);
  layout->addLayout(buttons);
  LoadLanguage();
  resize(460, 360);
}

QAction* BeaconChoiceDialog::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void BeaconChoiceDialog::LoadLanguage() {
  const Captions c(state_.Lang());
  setWindowTitle(c("SelectBeacon", "Select beacon"));
  Action("AOK")->setText(c("OK", "OK"));
  Action("ACancel")->setText(c("Cancel", "Cancel"));
  grid_->setToolTip(
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching"));
  findChild<QGroupBox*>("RGBeacon")->setTitle(c("Show", "Show"));
  show_->button(BeaconListModel::kAll)->setText(c("VORDMEandRSBN", "VORDME + RSBN"));
  show_->button(BeaconListModel::kVorDmeOnly)->setText(c("VORDMEOnly", "VORDME only"));
  show_->button(BeaconListModel::kRsbnOnly)->setText(c("RSBNOnly", "RSBN only"));
  list_->SetKindCaptions(c("VORDME", "VORDME"), c("RSBN", "RSBN"));
  model_->setHeaderData(BeaconListModel::kIdField, Qt::Horizontal, c("ID", "ID"));
  model_->setHeaderData(BeaconListModel::kNameField, Qt::Horizontal, c("Name", "Name"));
  model_->setHeaderData(BeaconListModel::kFvorField, Qt::Horizontal, c("Type", "Type"));
  model_->setHeaderData(BeaconListModel::kDistanceField, Qt::Horizontal, c("DistKM", "Distance"));
}

bool BeaconChoiceDialog::Open() {
  chosen_ = 0;
  list_->SetShow(BeaconListModel::kAll);
  QString error;
  // On a failed read the model is cleared and the radio goes back to All, which leaves the grid
  // empty and its filter consistent.
  if (!ReadAllRows(db_, model_, sql::kQM, {}, &error)) {
    model_->clear();
    show_->button(BeaconListModel::kAll)->setChecked(true);
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "RSBNSel", error));
    return false;
  }
  LoadLanguage();  // the model's titles are reset with its query
  // RSBN, ID, Code, Name, FVOR (the type), L (the distance); 0 for a hidden column.
  const int widths[] = {0, 65, 0, 209, 70, 70};
  // widths is indexed by source column. kDistanceField is 5, so the six entries cover every column
  // of QM.
  for (int field = 0; field <= BeaconListModel::kDistanceField; ++field) {
    grid_->setColumnHidden(field, widths[field] == 0);
    if (widths[field] != 0) grid_->setColumnWidth(field, widths[field]);
  }
  // A current beacon in the list shows its own kind; otherwise, also when it is out of range
  // now, the whole list shows.
  int show = BeaconListModel::kAll;
  // The source model is searched, not the proxy, so the current beacon is found whatever filter
  // was in place.
  if (current_ != 0) {
    for (int row = 0; row < model_->rowCount(); ++row) {
      if (model_->index(row, BeaconListModel::kRsbnField).data().toLongLong() == current_) {
        const bool vor = model_->index(row, BeaconListModel::kFvorField).data().toInt() != 0;
        show = vor ? BeaconListModel::kVorDmeOnly : BeaconListModel::kRsbnOnly;
        break;
      }
    }
  }
  show_->button(show)->setChecked(true);
  SetShow(show);
  grid_->setFocus();
  return true;
}

int BeaconChoiceDialog::exec() {
  // Open's result is ignored, so after a failed read the dialog still shows, empty.
  Open();
  return QDialog::exec();
}

void BeaconChoiceDialog::SetShow(int show) {
  list_->SetShow(show);
  // Filtering can drop the selected row, so the current beacon is looked up again in the new view.
  SelectBeacon(current_);
}

void BeaconChoiceDialog::SelectBeacon(qint64 beacon) {
  grid_->SelectRow(RowWithCode(list_, BeaconListModel::kRsbnField, beacon, 0));
}

void BeaconChoiceDialog::Confirm() {
  const int row = grid_->CurrentRow();
  // CurrentRow is a proxy row, so the code is read through list_ rather than model_.
  if (list_->rowCount() == 0 || row < 0) return;
  chosen_ = list_->index(row, BeaconListModel::kRsbnField).data().toLongLong();
  accept();
}

void BeaconChoiceDialog::Cancel() {
  // Resetting to 0 keeps ChosenBeacon meaning "cancelled" even after an earlier Confirm.
  chosen_ = 0;
  reject();
}

}  // namespace plotwise
