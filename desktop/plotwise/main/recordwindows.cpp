/*
 * Holds what the points and beacons windows share. RecordEditor builds the common identifier, name
 * and position fields and the Save/Cancel row, and reads the edited record. RecordListBase owns
 * the query model, the window's sorting proxy and the search grid, and re-reads the rows while
 * keeping a chosen record current. A list must call UseProxy before MakeGrid, MakeGrid before
 * LayOut, and both ReadRecords and RereadAt after these, since each uses what the one before it
 * made (model_, proxy_, grid_).
 */
#include "main/recordwindows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "data/routedb.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/language.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/windowparts.h"

namespace plotwise {

RecordEditor::RecordEditor(const RouteDb& db, const AppState& state, Prompter& prompter,
                           qint64 code, QWidget* parent)
    : QDialog(parent), db_(db), state_(state), prompter_(prompter), code_(code) {}

void RecordEditor::MakeNamedPosition() {
  const PositionFields position = MakePositionFields(this, state_, prompter_);
  id_ = position.id;
  name_ = new QLineEdit(this);
  name_->setObjectName("PName");
  name_->setMaxLength(50);
  // The name follows the identifier, as on the form.
  QWidget::setTabOrder(id_, name_);
  // MakePositionFields set the order id, ns, lat, ew, lon; setTabOrder moves the name in right
  // after the identifier, ahead of the latitude list.
  ns_ = position.ns;
  lat_ = position.lat;
  ew_ = position.ew;
  lon_ = position.lon;
}

void RecordEditor::LayOutForm(QLayout* form) {
  // Save is reached through a lambda, so the subclass's override runs.
  QHBoxLayout* buttons = SaveCancelRow(this, Captions(state_.Lang()),
                                       {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                       [this] { return Save(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

bool RecordEditor::ReadRecord(QSqlQuery& q, const QString& statement, const char* table) {
  // The busy cursor is released before the error box, so the box is not shown under a wait cursor;
  // on success it ends with the scope.
  BusyCursor busy;
  QString error;
  // A statement that runs but returns no row is reported the same way as one that fails.
  if (!db_.Exec(q, statement, {{":c", code_}}, &error) || !q.next()) {
    busy.Release();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), table, error));
    return false;
  }
  return true;
}

RecordListBase::RecordListBase(const RouteDb& db, AppState& state, Prompter& prompter,
                               int codeColumn, QWidget* parent)
    : QWidget(parent), db_(db), state_(state), prompter_(prompter), codeColumn_(codeColumn) {}

QAction* RecordListBase::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

qint64 RecordListBase::CurrentCode() const {
  const int row = grid_->CurrentRow();
  // The row is read through the proxy, so it is a row of the sorted view; with no current row the
  // result is 0, the code the editors take as "add".
  return row < 0 ? 0 : proxy_->index(row, codeColumn_).data().toLongLong();
}

void RecordListBase::UseProxy(QSortFilterProxyModel* proxy) {
  model_ = new QSqlQueryModel(this);
  proxy_ = proxy;
  proxy_->setSourceModel(model_);
  // Case-insensitive sorting applies to every column the proxy sorts.
  proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
}

void RecordListBase::MakeGrid(int searchColumn, const QList<int>& sortable, const Captions& c) {
  grid_ = MakeListGrid(this, proxy_, searchColumn, c);
  grid_->horizontalHeader()->setSortIndicatorShown(true);
  // The double click goes through EditCurrent, which RecordList maps to Edit, whichever cell was
  // clicked.
  connect(grid_, &QTableView::doubleClicked, this, [this] { EditCurrent(); });
  SortByTitleClick(
      grid_, proxy_, sortable, [this] { return CurrentCode(); },
      [this](qint64 code) { Requery(code); });
}

void RecordListBase::LayOut(const QList<ListAction>& actions, const QString& closeText,
                            ButtonEnabled enabled) {
  QList<QAction*> made;
  for (const ListAction& a : actions) {
    // WidgetWithChildrenShortcut keeps each shortcut active only while the focus is inside this
    // list, so two open lists do not share one key.
    QAction* action =
        AddNamedAction(this, a.name, a.text, a.shortcut, Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, a.run);
    made << action;
  }
  QHBoxLayout* buttons = ListButtonRow(this, grid_, made, closeText, enabled);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
}

bool RecordListBase::ReadRecords(const char* statement, const char* table) {
  QString error;
  if (!ReadAllRows(db_, model_, statement, {}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), table, error));
    return false;
  }
  return true;
}

bool RecordListBase::RereadAt(const char* statement, const char* table, qint64 code) {
  if (!ReadRecords(statement, table)) return false;
  // A failed read returns false before this point and leaves the selection as it was.
  grid_->SelectRow(RowWithCode(proxy_, codeColumn_, code, 0));
  return true;
}

}  // namespace plotwise
