// The main window of the route calculator: the routes list with its actions and menus, the
// start-up sequence that finds the simulator folder and opens the database, and the place where
// the child windows (route editor, points and beacons lists, MO points) open.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "data/routedb.h"

class QAction;
class QLabel;
class QLockFile;
class QMdiArea;
class QMenu;
class QSqlQueryModel;
class QStackedWidget;
class QTableView;

namespace plotwise {

// Held in the program folder while a copy of the program works on its database.
inline constexpr char kLockFileName[] = "plotwise.lock";

struct AppState;
class Prompter;
class RouteEditor;
class RoutesProxyModel;
class SetupDialog;
class SplashForm;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the create handler: default settings when the file is missing, then settings and
  // language. The splash (optional) shows the steps and is freed when start-up completes.
  MainWindow(AppState& state, Prompter& prompter, SplashForm* splash, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence run when the window is first shown. Returns false when the program
  // must end (no database, database in use by another copy, no simulator folder, no
  // connection).
  bool Start();

  // Re-applies the current language to the forms that live for the whole run.
  void ApplyLanguage();

  // Menus and actions following the active child window (empty name: none open).
  void UpdateMainActions(const QString& activeChild);

  QAction* Action(const QString& objectName) const;
  QMenu* TopMenu(int index) const { return menus_[index]; }
  QTableView* RoutesGrid() const { return g1_; }
  QWidget* RoutesPanel() const { return panel1_; }
  QMdiArea* Children() const { return mdi_; }
  SetupDialog* Setup() const { return setup_; }
  const RouteDb& Database() const { return db_; }
  QString HelpFile() const { return helpFile_; }

  // The routes grid: current route's code and name, row count, and re-reading the routes.
  qint64 CurrentRouteCode() const;
  QString CurrentRouteName() const;
  int RouteCount() const;
  bool OpenRoutes(QString* error);
  // Title click on the routes grid.
  void SortByColumn(int column);

  // Makes the route current in the grid; false when the grid does not hold it.
  bool SelectRoute(qint64 code);
  // The route editor while it is open, else null.
  RouteEditor* Editor() const;

  // The actions' handlers.
  void EditRoute();
  void CreateRoute();
  void DeleteRoute();
  void ImportPlan();
  void ShowHelp();
  void ShowSettings();
  void ShowAbout();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildPanel();
  void LoadLanguage();
  // An error box, with the splash out of its way.
  void ErrorBox(const QString& text);
  // Writes the settings with the window's geometry; a failure is reported.
  void StoreSettings();
  void UpdateRouteActions();
  void SelectRow(int row);
  bool ChildOpen() const;
  QString ActiveChildName() const;
  void CloseChild();
  // After the route editor has closed: the routes read anew, its route current again.
  void EditorClosed(qint64 route);
  // Opens the points database list in place of the active child.
  void OpenPoints();
  // Opens the beacons list in place of the active child.
  void OpenBeacons();
  // Opens the MO calculation window in place of the active child.
  void OpenMo();
  // Shows a list child maximised without a frame in place of the active one.
  void ShowListChild(QWidget* list);

  AppState& state_;
  Prompter& prompter_;
  QPointer<SplashForm> splash_;
  std::unique_ptr<QLockFile> lock_;
  RouteDb db_;
  QStackedWidget* stack_;
  QWidget* panel1_;
  QMdiArea* mdi_;
  QTableView* g1_;
  QLabel* lRoutes_;
  QSqlQueryModel* routesModel_;
  RoutesProxyModel* routes_;
  std::array<QMenu*, 6> menus_{};
  QAction* aQuit_ = nullptr;
  SetupDialog* setup_ = nullptr;
  QString helpFile_;
  std::array<int, 4> sortMarks_{1, 0, 0, 0};  // 0 none, 1 ascending, 2 descending
};

}  // namespace plotwise
