// The route editor: the MDI child in which the user edits one route (name, flight level, the
// ordered points and each leg's correction beacon), calculates it and starts its report and
// exports. The main window opens it maximised and without a frame for the current route of its
// list, or for a route just created.
#pragma once

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSpinBox;
class QTableView;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;

// The route's points (QPPM) as the grid GPPM shows them: nine columns, numbers in their display
// formats, and what the grid's delegate draws itself (the hand-entered variation mark, the kind
// and identifier of the leg's beacon, the row colours by the route's calculated flag).
class RoutePointsModel : public QAbstractTableModel {
 public:
  // Fields of QPPM.
  enum Field {
    kNumber,
    kCode,
    kPunkt,
    kId,
    kName,
    kName2,
    kFhms,
    kType,
    kLat,
    kLon,
    kMpu,
    kS,
    kRsbn,
    kRsbnId,
    kRsbnName,
    kFvor,
    kDm,
  };
  // Grid columns.
  enum Column {
    kNumberColumn,
    kPointColumn,
    kNameColumn,
    kMarkColumn,
    kMpuColumn,
    kSColumn,
    kBeaconColumn,
    kBeaconNameColumn,
    kDmColumn,
    kColumnCount,
  };
  // The text the delegate draws into columns 3 and 6; whether the route is calculated.
  static constexpr int kDrawnTextRole = Qt::UserRole + 1;
  static constexpr int kCalculatedRole = Qt::UserRole + 2;

  using QAbstractTableModel::QAbstractTableModel;

  // Reads the route's points anew; on failure the model is empty and error holds the message.
  bool Requery(const RouteDb& db, qint64 route, QString* error);
  const QSqlRecord& Record(int row) const { return rows_[static_cast<size_t>(row)]; }
  // Row of the route point with this Points.Code, -1 when none.
  int RowOfPoint(qint64 code) const;

  void SetCalculated(bool calculated);
  bool Calculated() const { return calculated_; }
  void SetTitles(const QStringList& titles);
  // The caption written before a short-range beacon's identifier.
  void SetBeaconKindCaption(const QString& caption) { rsbnCaption_ = caption; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<QSqlRecord> rows_;
  QStringList titles_;
  QString rsbnCaption_ = QStringLiteral("RSBN");
  bool calculated_ = false;
};

class RouteEditor : public QWidget {
  Q_OBJECT
 public:
  RouteEditor(const RouteDb& db, AppState& state, Prompter& prompter, qint64 route,
              QWidget* parent = nullptr);

  // The show handler: reads the route's points (on the first row) and header. False, after its
  // box, when the points cannot be read.
  bool Open();

  qint64 Route() const { return route_; }
  QAction* Action(const QString& objectName) const;
  QTableView* Grid() const { return grid_; }
  const RoutePointsModel* Points() const { return model_; }
  QMenu* Popup() const { return popup_; }
  QProgressBar* Meter() const { return meter_; }
  QLineEdit* NameEdit() const { return pName_; }
  QSpinBox* FlightLevelEdit() const { return pFl_; }
  QLineEdit* DistanceField() const { return pS_; }
  QLineEdit* ForkField() const { return pFork_; }
  int CurrentRow() const;
  void SelectRow(int row);
  int PointCount() const;
  bool RouteCalculated() const { return model_->Calculated(); }

  // The header: saved from the fields (a failure shows its box and keeps the typed text) and
  // shown from the route's row.
  bool SaveRouteHeader();
  void ShowRouteHeader();

  // The actions' handlers.
  void Calculate();
  void AddPoint();
  void ChangePoint();
  void DeletePoint();
  void SelectBeacon();
  void DeleteCorrection();
  void Print();
  void ExportPln();
  void ExportK58();
  void ExportNa();
  void PointProperties();
  void AirportProperties();

 signals:
  // The editor has closed; the route may have been deleted.
  void Closed(qint64 route);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildLayout();
  void LoadLanguage();
  // Re-reads the points and makes the row current (clamped); false after its box.
  bool Requery(int row);
  // Reads FCalc and shows it: meter, header fields, row colours.
  void ShowCalculatedState();
  // Enabling by the current row's position.
  void UpdateActions();
  // Print and exports: the header saved and shown, a route with points, calculated.
  bool ServiceGate();
  void SetMeter(const QString& text, const QColor& background, const QColor& font);
  void FocusGrid();

  const RouteDb& db_;
  AppState& state_;
  Prompter& prompter_;
  const qint64 route_;
  bool pointsOpen_ = false;
  // The header fields hold the route's row: only then does closing store them.
  bool headerShown_ = false;
  RoutePointsModel* model_;
  QTableView* grid_ = nullptr;
  QMenu* popup_ = nullptr;
  QProgressBar* meter_ = nullptr;
  QLineEdit* pName_ = nullptr;
  QSpinBox* pFl_ = nullptr;
  QLineEdit* pApV_ = nullptr;
  QLineEdit* pApP_ = nullptr;
  QLineEdit* pS_ = nullptr;
  QLineEdit* pFork_ = nullptr;
};

}  // namespace plotwise
