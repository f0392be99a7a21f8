// The airport form: an airport's elevation in feet and metres kept in step, transition level and
// height, ATIS, its correction beacon and its runways (at most ten); and the runway editor.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class BeaconChoiceDialog;
class Prompter;
class RouteDb;
class SearchGrid;

// The runways grid's columns.
enum RunwayColumn {
  kRwyCode,
  kRwyRunway,
  kRwyDprm,
  kRwyBprm,
  kRwyIls,
  kRwyTLat,
  kRwyTLon,
  kRwyTms,
  kRwyCourse,
  kRwyIzpu,
  kRwySm,
  kRwyZm,
  kRwyHand,
  kRwyFt,
};

class RunwayEditor : public QDialog {
  Q_OBJECT
 public:
  // runway 0 adds a runway to the airport.
  RunwayEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 airport,
               qint64 runway, QWidget* parent = nullptr);

  // Checks and stores the runway and its offsets; stays open after a refusal or failure.
  bool Save();
  qint64 SavedCode() const { return saved_; }
  void SetThreshold(bool defined);

 private:
  void Load();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 airport_;
  qint64 runway_;
  qint64 saved_ = 0;
  QLineEdit* name_;
  QLineEdit* dprm_;
  QLineEdit* bprm_;
  QLineEdit* ils_;
  QDoubleSpinBox* course_;
  QCheckBox* threshold_;
  QComboBox* ns_;
  QLineEdit* lat_;
  QComboBox* ew_;
  QLineEdit* lon_;
  QCheckBox* hand_;
  QDoubleSpinBox* variation_;
};

class AirportForm : public QDialog {
  Q_OBJECT
 public:
  AirportForm(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 airport,
              QWidget* parent = nullptr);

  // Reads the airport and its runways; false after its box.
  bool Open();
  // Stores elevation, transition level and height and ATIS; false after its box.
  bool StoreAirport();

  void ChooseBeacon();
  void RemoveBeacon();
  void AddRunway();
  void EditRunway();
  void DeleteRunway();

  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;
  // Shown by the runway actions and the beacon choice; tests replace them to avoid modal loops.
  std::function<void(RunwayEditor&)> runEditor;
  std::function<void(BeaconChoiceDialog&)> runChoice;

 protected:
  void done(int result) override;

 private:
  bool ReadRunways();
  void UpdateActions();
  void ShowBeaconName();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 airport_;
  QLineEdit* id_;
  QLineEdit* name_;
  QSpinBox* feet_;
  QDoubleSpinBox* metres_;
  QSpinBox* level_;
  QSpinBox* height_;
  QDoubleSpinBox* atis_;
  QLineEdit* beaconName_;
  QSqlQueryModel* runways_;
  bool syncing_ = false;  // the elevation fields are being set from each other
  SearchGrid* grid_;
};

}  // namespace plotwise
