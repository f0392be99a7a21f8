/*
 * Runs the dialog that picks a departure and a destination airport from two searchable lists and
 * creates the route between them on OK. exec first calls Open, which fills both lists from the
 * same airport query and selects their first rows. If that query fails, the database error is
 * shown and the dialog never appears. Moving through either list refreshes the two read-only
 * summary fields. Confirm keeps the new route's code in created_, which Open and Cancel reset to
 * zero.
 */
#include "main/routecreatedialog.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "data/routedb.h"
#include "data/routeedit.h"
#include "data/statements.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// Columns of QAPFrom and QAPTo.
enum Field { kCodeField, kIdField, kNameField, kLatField, kLonField, kElevationField };

}  // namespace

RouteCreateDialog::RouteCreateDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      db_(db),
      state_(state),
      prompter_(prompter) {
  setObjectName("F_RCreate");
  auto* layout = new QVBoxLayout(this);
  fromModel_ = new QSqlQueryModel(this);
  toModel_ = new QSqlQueryModel(this);
  // Builds one titled group around a grid that searches by the ID column, shown centred; the
  // stretch factor 1 makes the two groups share the spare height equally.
  auto makeGroup = [&](const char* groupName, const char* gridName, QSqlQueryModel* model) {
    auto* group = new QGroupBox(this);
    group->setObjectName(groupName);
    auto* grid = new SearchGrid(group);
    grid->setObjectName(gridName);
    grid->setModel(model);
    grid->SetSearchColumn(kIdField);
    grid->setItemDelegateForColumn(kIdField, new AlignedDelegate(Qt::AlignCenter, grid));
    grid->setMinimumHeight(150);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grid);
    layout->addWidget(group, 1);
    return grid;
  };
  from_ = makeGroup("GBFrom", "GAPFrom", fromModel_);
  to_ = makeGroup("GBTo", "GAPTo", toModel_);

  prId_ = new QLineEdit(this);
  prId_->setObjectName("PRID");
  prName_ = new QLineEdit(this);
  prName_->setObjectName("PRName");
  // The summary fields are read-only and take no focus, so Tab never stops on them.
  for (QLineEdit* field : {prId_, prName_}) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(field);
  }

  const OkCancelButtons okCancel = AddOkCancel(this, [this] { Confirm(); }, [this] { Cancel(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okCancel.ok);
  buttons->addWidget(okCancel.cancel);
  layout->addLayout(buttons);
  // Tab goes from the departure list to the destination list, and from there to OK.
  setTabOrder(from_, to_);
  setTabOrder(to_, okCancel.ok);
  setTabOrder(okCancel.ok, okCancel.cancel);
  LoadLanguage();
  resize(380, 520);
}

QAction* RouteCreateDialog::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void RouteCreateDialog::LoadLanguage() {
  const Captions c(state_.Lang());
  setWindowTitle(c("FRCreateTitle", "Creating the route"));
  findChild<QGroupBox*>("GBFrom")->setTitle(c("DepAP", "Dep. Airport"));
  findChild<QGroupBox*>("GBTo")->setTitle(c("DestAP", "Dest. Airport"));
  // Action searches only the dialog's direct children, so the OK and Cancel actions have to be
  // parented to the dialog itself to be found here.
  Action("AOK")->setText(c("OK", "OK"));
  Action("ACancel")->setText(c("Cancel", "Cancel"));
  const QString hint =
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching");
  for (QSqlQueryModel* model : {fromModel_, toModel_}) {
    model->setHeaderData(kIdField, Qt::Horizontal, c("ID", "ID"));
    model->setHeaderData(kNameField, Qt::Horizontal, c("Name", "Name"));
  }
  from_->setToolTip(hint);
  to_->setToolTip(hint);
}

bool RouteCreateDialog::Open() {
  BusyCursor busy;
  // Cleared so that a reopened dialog reports no route until an OK succeeds.
  created_ = 0;
  // Each list runs kQAirports on its own QSqlQuery, so the two models hold separate copies of the
  // same rows.
  for (auto [grid, model] : {std::pair{from_, fromModel_}, std::pair{to_, toModel_}}) {
    QSqlQuery query(db_.Connection());
    QString error;
    if (!db_.Exec(query, sql::kQAirports, {}, &error)) {
      // Both models are cleared even when only the second query fails, so neither list keeps rows.
      // The busy cursor is released before the error box appears.
      fromModel_->clear();
      toModel_->clear();
      busy.Release();
      prompter_.Error(this, DbErrorText(PhraseError(state_.Lang()), QString(), error));
      return false;
    }
    model->setQuery(std::move(query));
    while (model->canFetchMore()) model->fetchMore();
    // Only ID and name are shown. The code, latitude, longitude and elevation columns stay in each
    // record for CurrentAirport to read.
    for (int field = 0; field <= kElevationField; ++field) {
      grid->setColumnHidden(field, field != kIdField && field != kNameField);
    }
    grid->setColumnWidth(kIdField, 70);
    grid->setColumnWidth(kNameField, 250);
    // UniqueConnection keeps a second Open from connecting ShowSummary twice to the same selection
    // model.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RouteCreateDialog::ShowSummary, Qt::UniqueConnection);
    grid->SelectRow(0);
  }
  LoadLanguage();  // the models' titles are reset with their queries
  ShowSummary();
  from_->setFocus();
  return true;
}

int RouteCreateDialog::exec() {
  if (!Open()) return QDialog::Rejected;
  return QDialog::exec();
}

bool RouteCreateDialog::CurrentAirport(const SearchGrid* grid, const QSqlQueryModel* model,
                                       Airport* airport) const {
  const int row = grid->CurrentRow();
  // A negative row means the grid has no current row, as with an empty list; the caller gets false
  // and *airport is left untouched.
  if (row < 0) return false;
  const QSqlRecord r = model->record(row);
  *airport = {r.value(kCodeField).toLongLong(), r.value(kIdField).toString(),
              r.value(kNameField).toString(),   r.value(kLatField).toString(),
              r.value(kLonField).toString(),    r.value(kElevationField)};
  return true;
}

void RouteCreateDialog::ShowSummary() {
  Airport departure, destination;
  if (!CurrentAirport(from_, fromModel_, &departure) ||
      !CurrentAirport(to_, toModel_, &destination)) {
    prId_->clear();
    prName_->clear();
    return;
  }
  // For example, departure ID "A" and destination ID "B" give "A - B"; names are joined the same
  // way.
  prId_->setText(departure.id + QStringLiteral(" - ") + destination.id);
  prName_->setText(departure.name + QStringLiteral(" - ") + destination.name);
}

void RouteCreateDialog::Confirm() {
  Airport departure, destination;
  // OK without a current row in both lists does nothing and leaves the dialog open.
  if (!CurrentAirport(from_, fromModel_, &departure) ||
      !CurrentAirport(to_, toModel_, &destination)) {
    return;
  }
  BusyCursor busy;
  const EditOutcome outcome = CreateRouteBetween(db_, state_.Lang(), departure, destination);
  busy.Release();
  // On failure the error box is shown, the dialog stays open and created_ keeps its value.
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    return;
  }
  // The code of the created route, left for the caller after accept closes the dialog.
  created_ = outcome.code;
  accept();
}

void RouteCreateDialog::Cancel() {
  created_ = 0;
  reject();
}

}  // namespace plotwise
