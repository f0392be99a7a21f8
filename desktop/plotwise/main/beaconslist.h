// The correction beacons' windows: the list of VOR-DME and short-range beacons (an MDI child of
// the main window) and the modal beacon editor.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QSortFilterProxyModel;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;
class SearchGrid;

// The list's columns, as kQRSBN selects them.
enum RsbnField {
  kRsbnCode,
  kRsbnId,
  kRsbnName,
  kRsbnLat,
  kRsbnLon,
  kRsbnFreq,
  kRsbnFvor,
  kRsbnAngle,
  kRsbnChannel,
};

class BeaconEditor : public QDialog {
  Q_OBJECT
 public:
  BeaconEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
               QWidget* parent = nullptr);

  // Checks and stores the beacon; stays open after a refusal or failure with its box.
  bool Save();
  qint64 SavedCode() const { return saved_; }
  void SetKind(bool vor);

 private:
  void Load();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 code_;
  qint64 saved_ = 0;
  QRadioButton* vor_;
  QRadioButton* rsbn_;
  QLineEdit* id_;
  QLineEdit* name_;
  QComboBox* ns_;
  QLineEdit* lat_;
  QComboBox* ew_;
  QLineEdit* lon_;
  QDoubleSpinBox* freq_;
  QDoubleSpinBox* angle_;
  QSpinBox* channel_;
  QSpinBox* range_;
};

class BeaconsList : public QWidget {
  Q_OBJECT
 public:
  BeaconsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent = nullptr);

  bool Open();
  void Requery(qint64 code);
  void Add();
  void Edit();
  void Delete();

  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;
  qint64 CurrentCode() const;
  // Shown by Add and Edit; tests replace it to drive the editor without a modal loop.
  std::function<void(BeaconEditor&)> runEditor;

 private:
  void RunEditor(qint64 code);

  const RouteDb& db_;
  AppState& state_;
  Prompter& prompter_;
  QSqlQueryModel* model_;
  QSortFilterProxyModel* proxy_;
  SearchGrid* grid_;
};

}  // namespace plotwise
