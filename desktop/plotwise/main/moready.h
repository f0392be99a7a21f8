// The MO points windows: the MO calculation window (an MDI child listing the airports, opening
// an airport's properties and running the calculation with its report), the MO points list of
// one airport and the MO point editor.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSortFilterProxyModel;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class PointSelectDialog;
class Prompter;
class RouteDb;
class SearchGrid;

class MoPointEditor : public QDialog {
  Q_OBJECT
 public:
  // point 0 adds an MO point to the airport.
  MoPointEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 airport,
                qint64 point, QWidget* parent = nullptr);
  bool Save();
  bool Saved() const { return saved_; }

 private:
  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 airport_;
  qint64 point_;
  bool saved_ = false;
  QLineEdit* id_;
  QComboBox* ns_;
  QLineEdit* lat_;
  QComboBox* ew_;
  QLineEdit* lon_;
};

class MoPointsList : public QDialog {
  Q_OBJECT
 public:
  MoPointsList(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 airport,
               QWidget* parent = nullptr);
  bool Open();
  void Add();
  void Edit();
  void Delete();
  void FromDatabase();

  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;
  // Tests replace these to avoid modal loops.
  std::function<void(MoPointEditor&)> runEditor;
  std::function<void(PointSelectDialog&)> runSelect;

 private:
  void Requery(qint64 code);

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 airport_;
  QSqlQueryModel* model_;
  SearchGrid* grid_;
};

class MoReadyWindow : public QWidget {
  Q_OBJECT
 public:
  MoReadyWindow(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent = nullptr);
  bool Open();
  void Calculate();
  void Properties();

  SearchGrid* Grid() const { return grid_; }
  QCheckBox* ReadyOnly() const { return ready_; }
  QAction* Action(const QString& objectName) const;
  qint64 CurrentAirport() const;
  // Shows the filled report; tests replace it to read the report's text.
  std::function<void(const QString& html)> showReport;

 private:
  // Makes the airport's row current (the first row when it is not listed).
  void SelectAirport(qint64 airport);

  const RouteDb& db_;
  AppState& state_;
  Prompter& prompter_;
  QCheckBox* ready_;
  QSqlQueryModel* model_;
  QSortFilterProxyModel* proxy_;
  SearchGrid* grid_;
};

}  // namespace plotwise
