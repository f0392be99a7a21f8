// Route creation: a departure and a destination airport, each chosen in its own list with
// incremental search on the identifier; OK creates the route with its two end points. The new
// route's code is the dialog's result (0 when cancelled); the main window then opens it in the
// route editor.
#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QSqlQueryModel;

namespace plotwise {

struct Airport;
struct AppState;
class Prompter;
class RouteDb;
class SearchGrid;

class RouteCreateDialog : public QDialog {
  Q_OBJECT
 public:
  RouteCreateDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                    QWidget* parent = nullptr);

  // Reads both airport lists; false after its box when they cannot be read.
  bool Open();
  // Open, then modal; lists that cannot be read give Rejected without showing.
  int exec() override;

  // OK: creates the route and closes; a failure shows its box and keeps the dialog open.
  void Confirm();
  void Cancel();

  qint64 CreatedRoute() const { return created_; }

  SearchGrid* FromGrid() const { return from_; }
  SearchGrid* ToGrid() const { return to_; }
  QLineEdit* RouteIdField() const { return prId_; }
  QLineEdit* RouteNameField() const { return prName_; }
  QAction* Action(const QString& objectName) const;

 private:
  void LoadLanguage();
  // PRID and PRName from the two current airports.
  void ShowSummary();
  bool CurrentAirport(const SearchGrid* grid, const QSqlQueryModel* model, Airport* airport) const;

  const RouteDb& db_;
  const AppState& state_;
  Prompter& prompter_;
  QSqlQueryModel* fromModel_;
  QSqlQueryModel* toModel_;
  SearchGrid* from_;
  SearchGrid* to_;
  QLineEdit* prId_;
  QLineEdit* prName_;
  qint64 created_ = 0;
};

}  // namespace plotwise
