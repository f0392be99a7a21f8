/*
 * Helper functions that build the recurring parts of the windows and dialogs: named actions,
 * buttons that forward clicks to an action, Save/Cancel and OK/Cancel pairs, a searchable grid,
 * sorting by a header click, a list's button row, and row loading and lookup. Actions carry the
 * behaviour and the shortcuts, and buttons only trigger them, so a key and a click take the same
 * path. Widgets are parented to the given owner or dialog, while the returned layouts are
 * unparented for the caller to insert.
 */
#include "main/windowparts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "main/language.h"
#include "main/searchgrid.h"

namespace plotwise {

QAction* AddNamedAction(QWidget* owner, const char* name, const QString& text,
                        const QKeySequence& key, Qt::ShortcutContext context) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  action->setShortcut(key);
  action->setShortcutContext(context);
  // An action's shortcut only fires once the action is added to a widget; the context limits where
  // it applies.
  owner->addAction(action);
  return action;
}

QPushButton* ButtonFor(QAction* action, QWidget* parent, ButtonEnabled enabled) {
  auto* button = new QPushButton(action->text(), parent);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // With kAlways the button stays enabled whatever the action's state.
  if (enabled == ButtonEnabled::kWithAction) {
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
  }
  return button;
}

QHBoxLayout* SaveCancelRow(QDialog* dialog, const Captions& c,
                           const QList<QKeySequence>& saveKeys, std::function<bool()> save) {
  auto* saveAction = new QAction(c("Save", "Save"), dialog);
  saveAction->setObjectName("ASave");
  saveAction->setShortcuts(saveKeys);
  QObject::connect(saveAction, &QAction::triggered, dialog, [dialog, save = std::move(save)] {
    // When save() returns false the dialog stays open, so the record can be corrected.
    if (save()) dialog->accept();
  });
  auto* cancel = new QAction(c("Cancel", "Cancel"), dialog);
  cancel->setObjectName("ACancel");
  cancel->setShortcut(QKeySequence(Qt::Key_Escape));
  QObject::connect(cancel, &QAction::triggered, dialog, &QDialog::reject);
  // Added to the dialog, so the Save keys and Esc work anywhere in it.
  dialog->addActions({saveAction, cancel});
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QAction* action : {saveAction, cancel}) {
    row->addWidget(ButtonFor(action, dialog, ButtonEnabled::kAlways));
  }
  return row;
}

OkCancelButtons AddOkCancel(QDialog* dialog, std::function<void()> confirm,
                            std::function<void()> cancel) {
  auto* ok = new QAction(dialog);
  ok->setObjectName("AOK");
  ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  QObject::connect(ok, &QAction::triggered, dialog, std::move(confirm));
  auto* cancelAction = new QAction(dialog);
  cancelAction->setObjectName("ACancel");
  cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
  QObject::connect(cancelAction, &QAction::triggered, dialog, std::move(cancel));
  dialog->addActions({ok, cancelAction});
  // The button name comes from the action name, so "AOK" gives "BOK" and "ACancel" gives
  // "BCancel". With auto-default off, a focused button does not take Return away from the AOK
  // shortcut. The text follows the action's changed signal, since both actions are created without
  // text.
  auto button = [dialog](QAction* action) {
    auto* b = new QPushButton(dialog);
    b->setObjectName(QStringLiteral("B") + action->objectName().mid(1));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setText(action->text()); });
    return b;
  };
  QPushButton* okButton = button(ok);
  return {okButton, button(cancelAction)};
}

SearchGrid* MakeListGrid(QWidget* owner, QAbstractItemModel* model, int searchColumn,
                         const Captions& c) {
  auto* grid = new SearchGrid(owner);
  grid->setObjectName("G1");
  grid->setModel(model);
  grid->SetSearchColumn(searchColumn);
  grid->setToolTip(
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching"));
  return grid;
}

void SortByTitleClick(SearchGrid* grid, QSortFilterProxyModel* proxy, QList<int> sortable,
                      std::function<qint64()> current, std::function<void(qint64)> reselect) {
  QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                   [=](int column) {
                     // Clicks on columns that are not sortable are ignored.
                     if (!sortable.contains(column)) return;
                     // The current record's code is read before sorting moves the rows, and
                     // reselect restores it afterwards.
                     const qint64 code = current();
                     SortGridByTitle(grid, proxy, column);
                     grid->SetSearchColumn(column);
                     reselect(code);
                   });
}

QHBoxLayout* ListButtonRow(QWidget* list, SearchGrid* grid, const QList<QAction*>& actions,
                           const QString& closeText, ButtonEnabled enabled) {
  auto* row = new QHBoxLayout;
  for (QAction* action : actions) row->addWidget(ButtonFor(action, list, enabled));
  QAction* close = AddChildCloseAction(list, closeText);
  QPushButton* closeButton = ButtonFor(close, list, ButtonEnabled::kAlways);
  // Order in the row: action buttons, navigator, stretch, then the close button at the right edge.
  row->addWidget(MakeNavigator(grid, list));
  row->addStretch();
  row->addWidget(closeButton);
  AddGridMenu(grid, actions);
  return row;
}

bool ReadAllRows(const RouteDb& db, QSqlQueryModel* model, const QString& statement,
                 Bindings bindings, QString* error) {
  QSqlQuery query(db.Connection());
  if (!db.Exec(query, statement, bindings, error)) return false;
  model->setQuery(std::move(query));
  while (model->canFetchMore()) model->fetchMore();
  return true;
}

// A linear scan that returns the first matching row. A cell that is not a number reads as 0, so a
// code of 0 can match it.
int RowWithCode(const QAbstractItemModel* model, int column, qint64 code, int otherwise) {
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, column).data().toLongLong() == code) return row;
  }
  return otherwise;
}

void FocusWithTheKeys(QWidget* widget) {
  widget->setFocus();
  QWidget* window = widget->window();
  // The application stays active while its windows come and go; it turns inactive only when the
  // window system gives the keys to another program.
  if (QApplication::activeWindow() == nullptr && window->isVisible() &&
      QGuiApplication::applicationState() == Qt::ApplicationActive) {
    window->activateWindow();
  }
}

}  // namespace plotwise
