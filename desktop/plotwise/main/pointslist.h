// The points database windows: the list of points (an MDI child of the main window, with
// incremental search on the sorted identifier, type colours and a "*" for a hand-entered
// variation) and the modal point editor that adds or edits one point.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSortFilterProxyModel;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;
class SearchGrid;

// The grid's columns, as kQPunkts selects them.
enum PunktsField {
  kPunktCode,
  kPunktId,
  kPunktName,
  kPunktType,
  kPunktFreq,
  kPunktLat,
  kPunktLon,
  kPunktMs,
  kPunktFhms,
};

// The simulator's variation grid below the simulator folder; empty without a folder.
QString MagVarPathOf(const AppState& state);

class PointEditor : public QDialog {
  Q_OBJECT
 public:
  // code 0 adds a point, else edits it.
  PointEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
              QWidget* parent = nullptr);

  // Checks and stores the point; stays open after a refusal or failure with its box.
  bool Save();
  qint64 SavedCode() const { return saved_; }

 private:
  void Load();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 code_;
  qint64 saved_ = 0;
  QComboBox* type_;
  QLineEdit* id_;
  QLineEdit* name_;
  QComboBox* ns_;
  QLineEdit* lat_;
  QComboBox* ew_;
  QLineEdit* lon_;
  QLineEdit* freq_;
  QCheckBox* hand_;
  QDoubleSpinBox* variation_;
};

class PointsList : public QWidget {
  Q_OBJECT
 public:
  PointsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent = nullptr);

  // Reads the points; false after its box when they cannot be read.
  bool Open();
  // Re-reads the points and makes the point current.
  void Requery(qint64 code);

  void Add();
  void Edit();
  void Delete();
  void Airport();

  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;
  qint64 CurrentCode() const;
  // Shown by Add and Edit; tests replace it to drive the editor without a modal loop.
  std::function<void(PointEditor&)> runEditor;
  // Opens the airport form of the point; nothing until that form exists.
  std::function<void(qint64 code)> showAirport;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunEditor(qint64 code);
  void UpdateActions();

  const RouteDb& db_;
  AppState& state_;
  Prompter& prompter_;
  QSqlQueryModel* model_;
  QSortFilterProxyModel* proxy_;
  SearchGrid* grid_;
};

}  // namespace plotwise
