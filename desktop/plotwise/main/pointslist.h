// The points database windows: the list of points (an MDI child of the main window, with
// incremental search on the sorted identifier, type colours and a "*" for a hand-entered
// variation) and the modal point editor that adds or edits one point.
#pragma once

#include "main/recordwindows.h"

class QCheckBox;
class QDoubleSpinBox;

namespace plotwise {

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

class PointEditor : public RecordEditor {
  Q_OBJECT
 public:
  // code 0 adds a point, else edits it.
  PointEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
              QWidget* parent = nullptr);

  bool Save() override;

 private:
  void Load();

  QComboBox* type_;
  QLineEdit* freq_;
  QCheckBox* hand_;
  QDoubleSpinBox* variation_;
};

class PointsList : public RecordList<PointEditor> {
  Q_OBJECT
 public:
  PointsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent = nullptr);

  // Reads the points; false after its box when they cannot be read.
  bool Open();
  // Re-reads the points and makes the point current.
  void Requery(qint64 code) override;

  void Delete();
  void Airport();

  // Opens the airport form of the point; nothing until that form exists.
  std::function<void(qint64 code)> showAirport;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateActions();
};

}  // namespace plotwise
