// What the points and beacons windows share: the modal editor of one record with its identifier,
// name and position fields, and the list of records (an MDI child of the main window) over a
// sorting proxy, whose Add and Edit run the editor.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <functional>

#include "main/searchgrid.h"
#include "main/windowparts.h"

class QAction;
class QLayout;
class QSqlQuery;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class Captions;
class Prompter;
class RouteDb;

class RecordEditor : public QDialog {
 public:
  // Checks and stores the record; stays open after a refusal or failure with its box.
  virtual bool Save() = 0;
  qint64 SavedCode() const { return saved_; }

 protected:
  // code 0 adds a record, else edits it.
  RecordEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
               QWidget* parent);

  // The identifier ("PID"), name ("PName", at most 50 characters) and position fields, made at
  // this point of the editor's fields, which is their place in the tab order.
  void MakeNamedPosition();
  // The editor's layout: the form, and under it Save (Return or Enter) and Cancel (Esc).
  void LayOutForm(QLayout* form);
  // Reads the edited record with the statement (":c" its code) under the busy cursor: true with q
  // on its row, false after the box that names the table.
  bool ReadRecord(QSqlQuery& q, const QString& statement, const char* table);
  // Save's end after the record was stored under code: true.
  bool Stored(qint64 code) {
    saved_ = code;
    return true;
  }
  // The fields' part of what Save stores.
  template <typename Input>
  void FillNamedPosition(Input& input) const {
    input.code = code_;
    input.id = id_->text();
    input.name = name_->text();
    input.ns = ns_->currentText();
    input.ew = ew_->currentText();
    input.lat = lat_->displayText();
    input.lon = lon_->displayText();
  }

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  const qint64 code_;
  qint64 saved_ = 0;
  QLineEdit* id_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* ns_ = nullptr;
  QLineEdit* lat_ = nullptr;
  QComboBox* ew_ = nullptr;
  QLineEdit* lon_ = nullptr;
};

// The list's grid and proxy are made by the window (its own proxy and columns).
class RecordListBase : public QWidget {
 public:
  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;
  // The code (column codeColumn) of the current row; 0 when there is none.
  qint64 CurrentCode() const;
  // Re-reads the records and makes the record current.
  virtual void Requery(qint64 code) = 0;

 protected:
  RecordListBase(const RouteDb& db, AppState& state, Prompter& prompter, int codeColumn,
                 QWidget* parent);
  // The list's proxy over a new query model; it sorts without regard to case.
  void UseProxy(QSortFilterProxyModel* proxy);
  // The list's grid over the proxy (MakeListGrid): a double click edits the current record, a
  // click on the title of a sortable column sorts by it and keeps the current record current.
  void MakeGrid(int searchColumn, const QList<int>& sortable, const Captions& c);
  // An action of the list: object name, text, shortcut (while the focus is in the list), slot.
  struct ListAction {
    const char* name;
    QString text;
    QKeySequence shortcut;
    std::function<void()> run;
  };
  // The actions, the row of their buttons under the grid with the close button (ListButtonRow),
  // and the list's layout.
  void LayOut(const QList<ListAction>& actions, const QString& closeText, ButtonEnabled enabled);
  virtual void EditCurrent() = 0;
  // Reads the records of the statement: false after the box that names the table.
  bool ReadRecords(const char* statement, const char* table);
  // Reads them again and makes the row of code current (the first row when none holds it).
  bool RereadAt(const char* statement, const char* table, qint64 code);

  const RouteDb& db_;
  AppState& state_;
  Prompter& prompter_;
  const int codeColumn_;
  QSqlQueryModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  SearchGrid* grid_ = nullptr;
};

template <typename Editor>
class RecordList : public RecordListBase {
 public:
  void Add() { RunEditor(0); }
  void Edit() {
    if (proxy_->rowCount() == 0) return;
    RunEditor(CurrentCode());
  }
  // Shown by Add and Edit; tests replace it to drive the editor without a modal loop.
  std::function<void(Editor&)> runEditor = [](Editor& editor) { editor.exec(); };

 protected:
  using RecordListBase::RecordListBase;
  void EditCurrent() override { Edit(); }

 private:
  void RunEditor(qint64 code) {
    Editor editor(db_, state_, prompter_, code, this);
    runEditor(editor);
    if (editor.SavedCode() != 0) Requery(editor.SavedCode());
    grid_->setFocus();
  }
};

}  // namespace plotwise
