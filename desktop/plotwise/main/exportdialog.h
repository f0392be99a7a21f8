// The export dialog ("Export to NA" of the route editor): the aircraft the calculated route goes
// to. The first writes the navigation computer's route file into the cell chosen with one of
// twenty buttons; the second is listed but not available yet; the third gets the route planner's
// CSV route, which has no cells, so the cell buttons hide for it.
#pragma once

#include <QDialog>

class QAction;
class QButtonGroup;
class QGroupBox;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;

class ExportDialog : public QDialog {
  Q_OBJECT
 public:
  // Items of RGAir.
  enum Aircraft { kVk730 = 0, kRm48 = 1, kPz33 = 2 };
  static constexpr int kCells = 20;

  ExportDialog(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 route,
               QWidget* parent = nullptr);

  // Clicking an item of RGAir: the cell group shows for the first two, hides for the third.
  void SetAircraft(int aircraft);
  // Presses the button of the cell (1 to 20).
  void SetCell(int cell);
  int Cell() const;
  int CurrentAircraft() const;

  // OK: exports for the chosen aircraft; closes, except for the aircraft not available yet.
  void Confirm();

  QButtonGroup* AircraftGroup() const { return aircraft_; }
  QButtonGroup* CellGroup() const { return cells_; }
  QGroupBox* CellBox() const { return cellBox_; }
  QAction* Action(const QString& objectName) const;

 private:
  void LoadLanguage();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  const qint64 route_;
  QGroupBox* aircraftBox_;
  QButtonGroup* aircraft_;
  QGroupBox* cellBox_;
  QButtonGroup* cells_;
};

}  // namespace plotwise
