// What the route calculator's windows and dialogs build alike: actions with their buttons, the
// editors' Save and Cancel, the selection dialogs' OK and Cancel, and the database lists' grid,
// title sorting, button row and query.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

#include "data/routedb.h"

class QAbstractItemModel;
class QAction;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QWidget;

namespace plotwise {

class Captions;
class SearchGrid;

// An action of owner's action list with its object name, text and shortcut.
QAction* AddNamedAction(QWidget* owner, const char* name, const QString& text,
                        const QKeySequence& key,
                        Qt::ShortcutContext context = Qt::WindowShortcut);

// Whether a button follows its action's enabled state or stays enabled (its action then refuses
// what it cannot do).
enum class ButtonEnabled { kAlways, kWithAction };

// A button with the action's text that triggers the action.
QPushButton* ButtonFor(QAction* action, QWidget* parent, ButtonEnabled enabled);

// An editor's "ASave" (saveKeys) and "ACancel" (Esc) actions and the row with their buttons at its
// right: Save accepts the dialog when save() stored the record, Cancel rejects it.
QHBoxLayout* SaveCancelRow(QDialog* dialog, const Captions& c,
                           const QList<QKeySequence>& saveKeys, std::function<bool()> save);

// A selection dialog's "AOK" (Return or Enter) and "ACancel" (Esc) actions and their buttons
// "BOK" and "BCancel": no default buttons (Return reaches AOK), each showing its action's text
// whenever the dialog's language sets it.
struct OkCancelButtons {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancelButtons AddOkCancel(QDialog* dialog, std::function<void()> confirm,
                            std::function<void()> cancel);

// A list window's grid "G1" over model: typed characters search searchColumn, and its tool tip
// says so.
SearchGrid* MakeListGrid(QWidget* owner, QAbstractItemModel* model, int searchColumn,
                         const Captions& c);

// A click on the title of one of the sortable columns sorts the list by it (SortGridByTitle) and
// makes typed characters search it; the record that was current (current()) is made current
// again by reselect.
void SortByTitleClick(SearchGrid* grid, QSortFilterProxyModel* proxy, QList<int> sortable,
                      std::function<qint64()> current, std::function<void(qint64)> reselect);

// A database list's row under its grid: a button for each action, the record navigator, and at
// the right the "AClose" button (Esc, AddChildCloseAction). The actions also make the grid's
// pop-up menu.
QHBoxLayout* ListButtonRow(QWidget* list, SearchGrid* grid, const QList<QAction*>& actions,
                           const QString& closeText, ButtonEnabled enabled);

// Runs the statement into the model and fetches every row; false, with the database's message,
// when it cannot run.
bool ReadAllRows(const RouteDb& db, QSqlQueryModel* model, const QString& statement,
                 Bindings bindings, QString* error);

// The row whose column holds code; otherwise when none does.
int RowWithCode(const QAbstractItemModel* model, int column, qint64 code, int otherwise);

// Gives widget the focus, and its window the keys when the program has them but none of its
// windows does: a box of the program that had them (a progress box, a question, a dialog) has
// closed, and no window manager has handed the activation on to the window below (there is none,
// or it has not yet). The focus alone would go to a window that is not active, and the keys
// nowhere. A program the user has left for another one stays left.
void FocusWithTheKeys(QWidget* widget);

}  // namespace plotwise
