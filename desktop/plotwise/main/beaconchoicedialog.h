// The beacon choice dialog: the correction beacons within range (RSBNSelect, filled before it
// shows), nearest first, shown all together or only VOR-DMEs or only short-range (RSBN) beacons.
// The choice is the dialog's result: the beacon's code, 0 when cancelled.
#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>

class QAction;
class QButtonGroup;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;
class SearchGrid;

// QM as the grid shows it: filtered on FVOR, the kind caption in the Type column (VORDME blue,
// RSBN green), the distance as "0.0".
class BeaconListModel : public QSortFilterProxyModel {
 public:
  // Columns of QM.
  enum Field { kRsbnField, kIdField, kCodeField, kNameField, kFvorField, kDistanceField };
  enum Show { kAll = 0, kVorDmeOnly = 1, kRsbnOnly = 2 };

  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetShow(int show);
  int CurrentShow() const { return show_; }
  void SetKindCaptions(const QString& vorDme, const QString& rsbn);

  QVariant data(const QModelIndex& index, int role) const override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  int show_ = kAll;
  QString vorDmeCaption_ = QStringLiteral("VORDME");
  QString rsbnCaption_ = QStringLiteral("RSBN");
};

class BeaconChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  // currentBeacon is the leg's beacon now, 0 for none.
  BeaconChoiceDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                     qint64 currentBeacon, QWidget* parent = nullptr);

  // Reads the list and chooses what it shows by the current beacon; false after its box when the
  // list cannot be read (the dialog then stays empty).
  bool Open();
  int exec() override;

  // "Show": all, VORDME only, RSBN only.
  void SetShow(int show);
  // OK: with a row, takes its beacon and closes. Cancel: 0, closes.
  void Confirm();
  void Cancel();

  qint64 ChosenBeacon() const { return chosen_; }

  SearchGrid* Grid() const { return grid_; }
  QButtonGroup* ShowGroup() const { return show_; }
  const BeaconListModel* List() const { return list_; }
  QAction* Action(const QString& objectName) const;

 private:
  void LoadLanguage();
  // Makes the beacon's row current when the list shows it, else the first row.
  void SelectBeacon(qint64 beacon);

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  qint64 current_;
  qint64 chosen_ = 0;
  QSqlQueryModel* model_;
  BeaconListModel* list_;
  SearchGrid* grid_;
  QButtonGroup* show_;
};

}  // namespace plotwise
