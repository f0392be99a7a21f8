// The point selection dialog: the points database as a list with incremental search on the
// identifier, from which the route editor (adding or changing a route point) and the MO points
// take a point. The choice is the dialog's result: the point's code, or in identifier mode its
// ID and coordinates; 0 and empty texts when cancelled.
#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QSqlQueryModel;

namespace plotwise {

struct AppState;
class Prompter;
class RouteDb;
class SearchGrid;

class PointSelectDialog : public QDialog {
  Q_OBJECT
 public:
  enum Mode {
    kLocateCurrent = 0,  // opens on the current route point's point; gives its code
    kCode = 1,           // opens on the first point; gives its code
    kIdentifier = 2,     // gives the point's ID, LAT and LON
  };

  // currentPunkt is the code of the route point's point that mode kLocateCurrent opens on.
  PointSelectDialog(const RouteDb& db, const AppState& state, Prompter& prompter, int mode,
                    qint64 currentPunkt, QWidget* parent = nullptr);

  // Reads the points and clears the results; false after its box when they cannot be read.
  bool Open();
  // Open, then modal; a list that cannot be read gives Rejected without showing.
  int exec() override;

  // OK: takes the current row as the result and closes. Cancel: clears the results and closes.
  void Confirm();
  void Cancel();

  qint64 SelectedCode() const { return code_; }
  const QString& SelectedId() const { return id_; }
  const QString& SelectedLat() const { return lat_; }
  const QString& SelectedLon() const { return lon_; }

  SearchGrid* Grid() const { return grid_; }
  QAction* Action(const QString& objectName) const;

 private:
  void LoadLanguage();
  void ClearResults();

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  int mode_;
  qint64 currentPunkt_;
  QSqlQueryModel* model_;
  SearchGrid* grid_;
  qint64 code_ = 0;
  QString id_, lat_, lon_;
  QStringList titles_;  // ID, Name, Type
};

}  // namespace plotwise
