/*
 * Runs the main window: a stack that shows the routes panel, or the MDI area while a child window
 * is current. The routes grid reads the QRoutes query through a QSqlQueryModel, a RoutesProxyModel
 * that keeps and formats six fields, and a RoutesDelegate that colours each row by its calculated
 * flag. The constructor reads the settings, size and language. Start must follow once the window
 * shows, to check the database file, take the folder lock, find the simulator folder, compact and
 * open the database and read the routes. Closing the route editor or the points list reads the
 * routes anew and reselects the route by code.
 */
#include "main/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "data/compact.h"
#include "data/coords.h"
#include "data/magvar.h"
#include "data/statements.h"
#include "main/aboutbox.h"
#include "main/appstate.h"
#include "main/beaconslist.h"
#include "main/busycursor.h"
#include "main/moready.h"
#include "main/paths.h"
#include "main/pointslist.h"
#include "main/prompter.h"
#include "main/routecreatedialog.h"
#include "main/routeeditor.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "main/setupdialog.h"
#include "main/splash.h"

namespace plotwise {

namespace {

// Columns of QRoutes.
enum RouteField { kCode, kName, kS, kVilka, kFL, kApV, kApP, kDepId, kDestId, kFCalc };
// Grid columns, left to right, with their field, width and English title.
struct GridColumn {
  // The column of QRoutes that this grid column shows.
  RouteField field;
  // The starting width in pixels, set again on each read of the routes.
  int width;
  // The key of the title among the language file's captions; title is its English default.
  const char* key;
  const char* title;
};
// The order here is the grid's left-to-right order. OpenRoutes moves each field's section to the
// position of its entry, and sortMarks_ and SortByColumn count positions in this same order.
constexpr GridColumn kGridColumns[] = {
    {kName, 250, "Name", "Name"},          {kApV, 80, "DepAP", "Dep. airport"},
    {kApP, 80, "DestAP", "Dest. airport"}, {kS, 81, "Distance", "Distance"},
    {kVilka, 58, "Fork", "Fork"},          {kFL, 65, "FL", "FL"},
};
// Only the first four entries (name, both airports, distance) sort on a header click; clicks on
// Fork and FL are ignored.
constexpr int kSortableColumns = 4;

const QColor kCalculatedColour(0, 64, 0);
const QColor kNotCalculatedColour(176, 0, 0);
// A custom role that RoutesProxyModel::data answers with the row's calculated flag, read by
// RoutesDelegate.
constexpr int kCalculatedRole = Qt::UserRole + 1;

// Takes the splash out of sight while a box or a question shows, so that it never covers one, and
// brings it back afterwards.
class SplashAside {
 public:
  // Hides only a splash that is showing and remembers that it did, so the destructor never shows a
  // splash that was hidden before.
  explicit SplashAside(SplashForm* splash) : splash_(splash) {
    if (splash_ && splash_->isVisible()) {
      splash_->hide();
      hidden_ = true;
    }
  }
  ~SplashAside() {
    if (hidden_ && splash_) splash_->show();
  }
  SplashAside(const SplashAside&) = delete;
  SplashAside& operator=(const SplashAside&) = delete;

 private:
  // A QPointer, so if the splash is deleted while the box is open, the destructor finds it null
  // and does nothing.
  QPointer<SplashForm> splash_;
  bool hidden_ = false;
};

// Start-up is over, complete or stopped: the splash goes for good.
void CloseSplash(QPointer<SplashForm>& splash) {
  // The splash is hidden at once and deleted by the event loop. Clearing the pointer makes every
  // later "if (splash_)" check skip it. Start's failure returns do not call this and leave the
  // splash to main, which deletes it.
  if (!splash) return;
  splash->hide();
  splash->deleteLater();
  splash.clear();
}

}  // namespace

// The routes as the grid shows them: six columns, numbers in their display formats, and each
// row's calculated flag for its colour.
class RoutesProxyModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // The proxy column that shows the field: the shown fields keep their order, so it is the
  // number of shown fields before it. Needs no row, so an empty list has its columns too.
  int ColumnOf(RouteField field) const {
    // Example: kApV is field 5, and of fields 0 to 4 only kCode is hidden, so kApV is proxy column
    // 4. The proxy order is kName, kS, kVilka, kFL, kApV, kApP.
    int column = 0;
    for (int source = 0; source < field; ++source) {
      if (IsShown(source)) ++column;
    }
    return column;
  }

  // Rows are numbered as they stand, whatever the sort.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The numbers come from the proxy's own row sections, so they read 1, 2, 3 down from the top
    // after any sort.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const QModelIndex source = mapToSource(index);
    // Reads kFCalc from the source row, a field the proxy hides; any non-zero value counts as
    // calculated.
    if (role == kCalculatedRole) {
      return sourceModel()->index(source.row(), kFCalc).data().toInt() != 0;
    }
    if (role == Qt::TextAlignmentRole) {
      const int field = source.column();
      // Distance, fork and flight level are numbers and are right-aligned; every other column
      // keeps the source's alignment.
      if (field == kS || field == kVilka || field == kFL) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      }
    }
    if (role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
    const QVariant value = sourceModel()->data(source, Qt::DisplayRole);
    // A NULL field shows as an empty cell rather than a formatted zero.
    if (value.isNull()) return QString();
    switch (source.column()) {
      case kS:
        return FormatGridNumber(value.toDouble(), 1, 0, false, true);
      case kVilka:
        return FormatGridNumber(value.toDouble(), 1, 1, true, false);
      case kFL:
        return FormatGridNumber(value.toDouble(), 0, 0, false, true);
      default:
        return value;
    }
  }

 protected:
  // Drops kCode, kDepId, kDestId and kFCalc from view; they can still be read from routesModel_ by
  // source column.
  bool filterAcceptsColumn(int column, const QModelIndex&) const override {
    return IsShown(column);
  }

 private:
  // True only for the six fields listed in kGridColumns.
  static bool IsShown(int field) {
    for (const GridColumn& c : kGridColumns) {
      if (c.field == field) return true;
    }
    return false;
  }
};

namespace {

// Calculated routes in dark green, the others in dark red; a selected row takes that colour as
// its background with white text.
class RoutesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Text and highlight share the row's colour, so a selected row is a solid block of that colour
  // with white text; the flag comes from kCalculatedRole.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor colour =
        index.data(kCalculatedRole).toBool() ? kCalculatedColour : kNotCalculatedColour;
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::Highlight, colour);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
  }
};

}  // namespace

// The actions are built before the menus and the panel, since both look them up by object name.
// The settings come next, then the size and language, and the settings dialog last.
MainWindow::MainWindow(AppState& state, Prompter& prompter, SplashForm* splash, QWidget* parent)
    : QMainWindow(parent), state_(state), prompter_(prompter), splash_(splash) {
  setObjectName("F_Main");
  setMinimumSize(kDefaultMainWidth, kDefaultMainHeight);
  resize(kDefaultMainWidth, kDefaultMainHeight);
  BuildActions();
  BuildMenus();
  BuildPanel();

  // Create handler. A failure to write the defaults shows when start-up writes the settings.
  if (!SettingsFileExists(state_.programDir)) WriteDefaultSettings(state_.programDir);
  if (splash_) splash_->Step(state_.Phrase("ReadingSettings", "Reading settings..."));
  MainFormGeometry stored;
  // stored receives the saved width, height and window state along with the settings.
  state_.settings = ReadSettings(state_.programDir, &stored);
  // The stored size, but never larger than the screen has room for (nor below the minimum).
  QSize size(stored.width, stored.height);
  // The frame is the difference between the outer and inner geometry, and is taken off the
  // available area so that the frame fits too. Example: a stored 1600x1200 on a 1366x728 area with
  // a 10x30 frame becomes 1356x698, and is then raised to the minimum size if it falls below it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize frame = frameGeometry().size() - geometry().size();
    size = size.boundedTo(screen->availableGeometry().size() - frame);
  }
  resize(size.expandedTo(minimumSize()));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred on the primary screen's available area.
    move(screen->availableGeometry().center() - rect().center());
  }
  // A window state of -1 means minimized, 1 maximized and 0 normal, matching what StoreSettings
  // writes.
  if (stored.windowState == -1) setWindowState(Qt::WindowMinimized);
  if (stored.windowState == 1) setWindowState(Qt::WindowMaximized);
  // The language file name is read on its own and must be known before LoadLanguage.
  state_.language = ReadLanguageSetting(state_.programDir);
  if (splash_) splash_->Step(state_.Phrase("StartInterface", "Start the interface..."));
  LoadLanguage();
  // The settings dialog loads its captions when it is created: after the language is known.
  setup_ = new SetupDialog(
      state_, prompter_, [this] { ApplyLanguage(); }, this);
  // An empty child name puts the actions, menus and shortcuts in their no-child state, with the
  // routes panel in front.
  UpdateMainActions(QString());
  // No database is open yet, so Edit and Delete start disabled until Start reads the routes.
  UpdateRouteActions();
}

MainWindow::~MainWindow() {
  // The child windows' data sets go before the connection.
  qDeleteAll(mdi_->subWindowList());
  // Clearing drops the model's query, so nothing still uses the connection when db_.Close runs.
  routesModel_->clear();
  db_.Close();
}

void MainWindow::BuildActions() {
  // Each spec gives an action its object name, default shortcut and slot; UpdateMainActions later
  // changes some of these shortcuts for each child.
  struct Spec {
    const char* name;
    QKeySequence shortcut;
    void (MainWindow::*slot)();
  };
  const Spec specs[] = {
      {"AREdit", QKeySequence(Qt::Key_F4), &MainWindow::EditRoute},
      {"ARCreate", QKeySequence(Qt::CTRL | Qt::Key_Insert), &MainWindow::CreateRoute},
      {"ARDel", QKeySequence(Qt::CTRL | Qt::Key_Delete), &MainWindow::DeleteRoute},
      {"ARImport", QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::ImportPlan},
      {"AHelp", QKeySequence(Qt::Key_F1), &MainWindow::ShowHelp},
      {"AAbout", QKeySequence(), &MainWindow::ShowAbout},
      {"ASettings", QKeySequence(), &MainWindow::ShowSettings},
  };
  for (const Spec& spec : specs) {
    auto* action = new QAction(this);
    action->setObjectName(spec.name);
    action->setShortcut(spec.shortcut);
    connect(action, &QAction::triggered, this, spec.slot);
    // Added to the window itself so that the shortcut works whether or not its menu is visible.
    addAction(action);
  }
  auto* points = new QAction(this);
  points->setObjectName("APoints");
  connect(points, &QAction::triggered, this, &MainWindow::OpenPoints);
  addAction(points);
  auto* beacons = new QAction(this);
  beacons->setObjectName("ABeacons");
  connect(beacons, &QAction::triggered, this, &MainWindow::OpenBeacons);
  addAction(beacons);
  auto* mo = new QAction(this);
  mo->setObjectName("ACMO");
  connect(mo, &QAction::triggered, this, &MainWindow::OpenMo);
  addAction(mo);
  // Close works through CloseChild on the current child window and does nothing when none is open.
  auto* close = new QAction(this);
  close->setObjectName("AClose");
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, [this] { CloseChild(); });
  addAction(close);
  aQuit_ = new QAction(this);
  aQuit_->setObjectName("AQuit");
  aQuit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Quit closes the window, which runs closeEvent.
  connect(aQuit_, &QAction::triggered, this, &QWidget::close);
  addAction(aQuit_);
}

// Looks the action up by object name among the window's direct children; the names passed must be
// ones made in BuildActions, since callers use the result directly.
QAction* MainWindow::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MMenu");
  // The menus start with empty titles, which LoadLanguage sets by index: 0 Route, 1 MO, 2
  // Databases, 3 Tools, 4 Help, 5 Window.
  menus_[0] = bar->addMenu(QString());
  menus_[0]->addAction(Action("AREdit"));
  menus_[0]->addSeparator();
  menus_[0]->addActions({Action("ARCreate"), Action("ARDel"), Action("ARImport")});
  menus_[1] = bar->addMenu(QString());
  menus_[1]->addAction(Action("ACMO"));
  menus_[2] = bar->addMenu(QString());
  menus_[2]->addActions({Action("APoints"), Action("ABeacons")});
  menus_[3] = bar->addMenu(QString());
  menus_[3]->addAction(Action("ASettings"));
  menus_[4] = bar->addMenu(QString());
  menus_[4]->addAction(Action("AHelp"));
  menus_[4]->addSeparator();
  menus_[4]->addAction(Action("AAbout"));
  menus_[5] = bar->addMenu(QString());
  menus_[5]->addAction(Action("AClose"));
  // Quit sits on the menu bar itself, outside any menu.
  bar->addAction(aQuit_);
}

void MainWindow::BuildPanel() {
  // UpdateMainActions picks the page: panel1_ while no child is current, mdi_ otherwise.
  stack_ = new QStackedWidget(this);
  panel1_ = new QWidget(stack_);
  panel1_->setObjectName("Panel1");
  mdi_ = new QMdiArea(stack_);
  stack_->addWidget(panel1_);
  stack_->addWidget(mdi_);
  setCentralWidget(stack_);
  // Each change of the active child refreshes the actions; with no child left the name is empty
  // and the routes panel comes back.
  connect(mdi_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow*) { UpdateMainActions(ActiveChildName()); });

  lRoutes_ = new QLabel(panel1_);
  lRoutes_->setObjectName("LRoutes");
  QFont bold = lRoutes_->font();
  bold.setBold(true);
  lRoutes_->setFont(bold);

  routesModel_ = new QSqlQueryModel(this);
  routes_ = new RoutesProxyModel(this);
  routes_->setSourceModel(routesModel_);
  // Sorting ignores case.
  routes_->setSortCaseSensitivity(Qt::CaseInsensitive);
  g1_ = new QTableView(panel1_);
  g1_->setObjectName("G1");
  g1_->setHorizontalHeader(new SortMarkHeader(Qt::Horizontal, g1_));
  g1_->setModel(routes_);
  g1_->setItemDelegate(new RoutesDelegate(g1_));
  g1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g1_->setSelectionBehavior(QAbstractItemView::SelectRows);
  g1_->setSelectionMode(QAbstractItemView::SingleSelection);
  g1_->setTabKeyNavigation(false);
  g1_->verticalHeader()->setDefaultSectionSize(20);
  QHeaderView* header = g1_->horizontalHeader();
  // The titles are centred and may wrap; the minimum height leaves room for two lines.
  header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
  header->setMinimumHeight(2 * g1_->fontMetrics().height() + 8);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setHighlightSections(false);
  // The header reports a logical column, but sortMarks_ and kGridColumns follow visual positions,
  // which OpenRoutes lines up, so the click is converted first.
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int logical) { SortByColumn(g1_->horizontalHeader()->visualIndex(logical)); });
  // A double-click goes through the Edit action, so it does nothing while that action is disabled.
  connect(g1_, &QTableView::doubleClicked, this, [this] { Action("AREdit")->trigger(); });

  auto* buttons = new QHBoxLayout;
  // Each button takes its text, tooltip and enabled state from its action.
  for (const char* name : {"AREdit", "ARCreate", "ARDel", "ARImport"}) {
    auto* button = new QToolButton(panel1_);
    button->setDefaultAction(Action(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(96);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  struct Nav {
    const char* name;
    Qt::ArrowType arrow;
    int target;  // -2 first, -1 prior, 1 next, 2 last
  };
  for (const Nav& nav : {Nav{"NavFirst", Qt::UpArrow, -2}, Nav{"NavPrior", Qt::LeftArrow, -1},
                         Nav{"NavNext", Qt::RightArrow, 1}, Nav{"NavLast", Qt::DownArrow, 2}}) {
    auto* button = new QToolButton(panel1_);
    button->setObjectName(nav.name);
    button->setArrowType(nav.arrow);
    const int target = nav.target;
    connect(button, &QToolButton::clicked, this, [this, target] {
      // Example: with row 5 current, Prior asks for row 4 and Next for row 6. Prior on row 0 asks
      // for -1, which SelectRow clamps to 0. With nothing current the count starts from row 0.
      const int current = g1_->currentIndex().isValid() ? g1_->currentIndex().row() : 0;
      const int last = routes_->rowCount() - 1;
      SelectRow(target == -2 ? 0 : target == 2 ? last : current + target);
    });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* quit = new QToolButton(panel1_);
  quit->setDefaultAction(aQuit_);
  quit->setToolButtonStyle(Qt::ToolButtonTextOnly);
  quit->setMinimumWidth(96);
  buttons->addWidget(quit);

  auto* layout = new QVBoxLayout(panel1_);
  layout->addWidget(lRoutes_);
  // The grid takes all the spare height.
  layout->addWidget(g1_, 1);
  layout->addLayout(buttons);

  // The right-click menu is the grid's own action list: Edit, a separator, then Create, Delete and
  // Import.
  g1_->setContextMenuPolicy(Qt::ActionsContextMenu);
  g1_->addAction(Action("AREdit"));
  auto* separator = new QAction(g1_);
  separator->setSeparator(true);
  g1_->addAction(separator);
  g1_->addActions({Action("ARCreate"), Action("ARDel"), Action("ARImport")});
}

void MainWindow::LoadLanguage() {
  // One Captions object reads the language file once for every caption below.
  const Captions c(state_.Lang());
  QApplication::setApplicationDisplayName(QString());
  setWindowTitle(u' ' + c("FMainTitle", "Navigational calculator") +
                 QStringLiteral(" - Plotwise ") + kVersionText);
  // Sets an action's text from the language file and, when hint is true, copies that text to the
  // tooltip.
  auto caption = [&](const char* action, const char* key, const char* english, bool hint) {
    QAction* a = Action(action);
    a->setText(c(key, english));
    if (hint) a->setToolTip(a->text());
  };
  caption("AQuit", "Quit", "Quit", true);
  caption("AAbout", "About", "About", false);
  caption("AHelp", "HelpRef", "Help", false);
  caption("ASettings", "Settings", "Settings", false);
  caption("ABeacons", "VORDMERSBN", "VORDME/RSBN", false);
  caption("APoints", "Points", "Points", false);
  caption("ACMO", "CalculatingMO", "Calculating MO", true);
  caption("ARCreate", "Create", "Create", true);
  caption("AREdit", "ViewEdit", "View/edit", true);
  caption("ARImport", "ImportPln", "Import FS *.pln", true);
  caption("ARDel", "Delete", "Delete", true);
  caption("AClose", "Close", "Close", false);
  g1_->setToolTip(
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching"));
  const char* menuKeys[] = {"Route", "MO", "Databases", "Tools", "Help", "Window"};
  const char* menuDefaults[] = {"&Route", "&MO", "&Databases", "&Tools", "&Help", "&Window"};
  // menuKeys and menuDefaults follow the menus_ indices.
  for (int i = 0; i < 6; ++i) menus_[i]->setTitle(c(menuKeys[i], menuDefaults[i]));
  lRoutes_->setText(c("Routes", "Routes"));
  for (int i = 0; i < 6; ++i) {
    // The titles go on the source model under each field's source column, and the proxy passes
    // them through to its own columns.
    routesModel_->setHeaderData(kGridColumns[i].field, Qt::Horizontal,
                                c(kGridColumns[i].key, kGridColumns[i].title));
  }
  // Example: a language value starting with "deu" gives Help\help_deu.hlp, and no language gives
  // Help\help_eng.hlp.
  const QString help = state_.language.isEmpty()
                           ? QStringLiteral("Help\\help_eng.hlp")
                           : QStringLiteral("Help\\help_") + state_.language.left(3) + ".hlp";
  const QString helpPath = ResolveBelow(state_.programDir, help);
  // helpFile_ stays empty when the file is not there, and ShowHelp then shows a warning.
  helpFile_ = QFileInfo(helpPath).isFile() ? helpPath : QString();
}

// Called by the settings dialog after a change of language, to reload the captions of both
// windows.
void MainWindow::ApplyLanguage() {
  LoadLanguage();
  setup_->LoadLanguage();
}

// The current child stays current while another window (a dialog, another program) is active.
bool MainWindow::ChildOpen() const { return mdi_->currentSubWindow() != nullptr; }

// The object name of the current child's widget, or empty when there is no child or it has no
// widget.
QString MainWindow::ActiveChildName() const {
  QMdiSubWindow* active = mdi_->currentSubWindow();
  return active != nullptr && active->widget() != nullptr ? active->widget()->objectName()
                                                          : QString();
}

// Sets the window up for the named active child, or for no child when the name is empty: which
// page shows, which menus and actions are available, and which keys the actions hold.
void MainWindow::UpdateMainActions(const QString& activeChild) {
  const bool child = !activeChild.isEmpty();
  // Each list action is off while the child of its paired name is active: ABeacons with F_RSBN,
  // APoints with F_Punkts, ACMO with F_GOReady.
  Action("ABeacons")->setEnabled(activeChild != "F_RSBN");
  Action("APoints")->setEnabled(activeChild != "F_Punkts");
  Action("ACMO")->setEnabled(activeChild != "F_GOReady");
  stack_->setCurrentWidget(child ? static_cast<QWidget*>(mdi_) : panel1_);
  Action("ASettings")->setEnabled(!child);
  Action("AClose")->setEnabled(child);
  // With a child open, the Route and Tools menus hide and the Window menu shows. Without one, the
  // MO and Databases menus come back too, after EditRoute has hidden them.
  menus_[0]->menuAction()->setVisible(!child);
  menus_[3]->menuAction()->setVisible(!child);
  menus_[5]->menuAction()->setVisible(child);
  if (!child) {
    menus_[1]->menuAction()->setVisible(true);
    menus_[2]->menuAction()->setVisible(true);
  }
  // The child named F_Points turns off all three list actions.
  if (activeChild == "F_Points") {
    Action("ACMO")->setEnabled(false);
    Action("ABeacons")->setEnabled(false);
    Action("APoints")->setEnabled(false);
  }
  // The route editor answers Ctrl+Insert, Ctrl+Delete and Esc itself; while it is active, Create
  // and Delete (which do nothing then) and Close (which the editor's Close does too) give those
  // keys up, as two actions on one key would both stay silent.
  // The points and beacons lists answer the same keys and F4 too.
  const bool list =
      activeChild == "F_Punkts" || activeChild == "F_RSBN" || activeChild == "F_GOReady";
  // Example: with F_Punkts active, F4, Ctrl+Insert, Ctrl+Delete and Escape are all cleared; with
  // F_Points only F4 stays on Edit; with no child all four return.
  const bool editor = activeChild == "F_Points" || list;
  Action("AREdit")->setShortcut(list ? QKeySequence() : QKeySequence(Qt::Key_F4));
  Action("ARCreate")
      ->setShortcut(editor ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_Insert));
  Action("ARDel")->setShortcut(editor ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Action("AClose")->setShortcut(editor ? QKeySequence() : QKeySequence(Qt::Key_Escape));
}

RouteEditor* MainWindow::Editor() const {
  QMdiSubWindow* child = mdi_->currentSubWindow();
  // Null when there is no current child or when its widget is not a RouteEditor.
  return child != nullptr ? qobject_cast<RouteEditor*>(child->widget()) : nullptr;
}

void MainWindow::CloseChild() {
  // Closing deletes the child window, since every child here is opened with WA_DeleteOnClose.
  if (QMdiSubWindow* child = mdi_->currentSubWindow()) child->close();
}

void MainWindow::UpdateRouteActions() {
  // Edit and Delete need an open database and at least one route; Create and Import are left as
  // they are.
  const bool any = db_.IsOpen() && routes_->rowCount() > 0;
  Action("AREdit")->setEnabled(any);
  Action("ARDel")->setEnabled(any);
}

// Each failure shows its box and returns false, leaving the splash for main to delete. A failure
// to read the routes instead lets the program run with an empty grid.
bool MainWindow::Start() {
  BusyCursor busy;
  const Language lang = state_.Lang();
  if (splash_) splash_->Step(lang.Phrase("ConnectingToDB", "Connecting to database..."));
  const QString dbPath = QDir(state_.programDir).filePath(kDatabaseFileName);
  // The database file must already exist; start-up never creates it.
  if (!QFileInfo(dbPath).isFile()) {
    busy.Release();
    ErrorBox(lang.Phrase("DBFileNotFound", "File of database not found") + QStringLiteral("\n\r") +
             QDir::toNativeSeparators(dbPath));
    return false;
  }
  // One copy of the program at a time works on the folder's database and settings: a second
  // one would compact the database away under the first one's connection.
  lock_ = std::make_unique<QLockFile>(QDir(state_.programDir).filePath(kLockFileName));
  lock_->setStaleLockTime(0);  // a lock is stale only when the copy that took it has ended
  // tryLock(0) does not wait, so a lock that is already held fails at once.
  if (!lock_->tryLock(0)) {
    // Only LockFailedError means another running copy holds the lock. Any other error, such as a
    // folder where the lock file cannot be made, lets start-up go on without a lock.
    if (lock_->error() == QLockFile::LockFailedError) {
      busy.Release();
      ErrorBox(lang.Phrase("DBInUse", "The database is in use by another copy of the program") +
               QStringLiteral("\n\r") + QDir::toNativeSeparators(dbPath));
      lock_.reset();
      return false;
    }
    // A folder that refuses the lock file refuses the compacted database and the settings too;
    // there is nothing for two copies to break.
    lock_.reset();
  }

  if (splash_) splash_->Step(lang.Phrase("ReadingMSFS2004", "Reading MSFS2004..."));
  // Recomputed on every call because the prompt below changes fsPath; an empty fsPath gives an
  // empty name, which is never a file.
  auto magVarFile = [this] {
    return state_.settings.fsPath.isEmpty()
               ? QString()
               : ResolveBelow(state_.settings.fsPath, kMagVarRelativePath);
  };
  if (!QFileInfo(magVarFile()).isFile()) {
    // Asks again until the chosen folder holds a usable file. An empty fsPath after the prompt
    // ends start-up with false and no box.
    for (;;) {
      {
        // The splash stays hidden only for the prompt and is back before any error box, which
        // hides it again through ErrorBox.
        SplashAside aside(splash_);
        prompter_.ChooseSimulatorFolder(this, state_);
      }
      if (state_.settings.fsPath.isEmpty()) return false;
      const QString file = magVarFile();
      if (QFileInfo(file).isFile()) {
        const auto variation = MagVarFromBgl(file, "N57*20.00", "E061*55.00");
        // The file counts as usable only when it gives a variation at the given coordinates that
        // lies in -180..180 and is not 0.
        if (variation && *variation >= -180 && *variation <= 180 && *variation != 0) break;
        ErrorBox(file + QStringLiteral("\n\r") +
                 lang.Phrase("NotMagDecFile", "is not a file of the magnetic declensions"));
      } else {
        ErrorBox(
            lang.Phrase("MagDecFileNotFound", "The file of the magnetic declensions not found") +
            QStringLiteral("\n\r") + file);
      }
    }
  }
  // The settings are written now, so a folder chosen above is kept even if a later step fails.
  StoreSettings();

  if (splash_) splash_->Step(lang.Phrase("ConnectingToDB", "Connecting to database..."));
  // The model's query and the connection are both released before compaction, so that no open
  // query or connection remains while the database is compacted.
  routesModel_->clear();
  db_.Close();

  if (splash_) splash_->Step(lang.Phrase("CompressionDB", "Compression database..."));
  // A failed compaction that leaves the database as it was goes unsaid, and the program opens it
  // uncompacted. One that failed part-way and could not be undone left a database that may be
  // damaged: that is said, with the backup that holds its earlier content, and the program ends
  // rather than work on it.
  {
    QString compactError;
    // Only kDatabaseNotWhole ends start-up; every other outcome goes on to open the database.
    if (CompactDatabase(state_.programDir, &compactError) == CompactOutcome::kDatabaseNotWhole) {
      busy.Release();
      ErrorBox(lang.Phrase("ErrorDBFileConnect", "Error of the connection to database file") +
               QStringLiteral("\r\n") + compactError);
      return false;
    }
  }
  QString error;
  if (!db_.Open(dbPath, &error)) {
    busy.Release();
    ErrorBox(lang.Phrase("ErrorDBFileConnect", "Error of the connection to database file") +
             QStringLiteral("\r\n") + error);
    return false;
  }

  if (splash_) splash_->Step(lang.Phrase("OpeningRoutes", "Opening routes..."));
  // A failed read still returns true: the window stays up with an empty grid, and Edit and Delete
  // are disabled.
  if (!OpenRoutes(&error)) {
    // The program runs on without its routes: no splash may stay above its boxes and dialogs.
    CloseSplash(splash_);
    ErrorBox(DbErrorText(PhraseErrorQueryOpen(lang), "Routes", error));
    return true;
  }
  // The keys go to the grid, so the arrow keys move through the routes at once.
  g1_->setFocus();
  CloseSplash(splash_);
  return true;
}

// Runs QRoutes, loads every row, and restores the titles, column order, widths and sort; it then
// selects the first row and updates the actions. On failure the grid is emptied.
bool MainWindow::OpenRoutes(QString* error) {
  QSqlQuery query(db_.Connection());
  const bool ok = db_.Exec(query, sql::kQRoutes, {}, error);
  if (ok) {
    // QSqlQueryModel fetches rows lazily. Fetching them all here makes rowCount the full count
    // that navigation, SelectRow and SelectRoute rely on.
    routesModel_->setQuery(std::move(query));
    while (routesModel_->canFetchMore()) routesModel_->fetchMore();
    LoadLanguage();  // the model's titles are reset with its query
    // Example: kApV's logical column 4 is moved to visual position 1 and given 80 pixels; after
    // the loop the visual order is that of kGridColumns.
    for (int i = 0; i < 6; ++i) {
      const int logical = routes_->ColumnOf(kGridColumns[i].field);
      QHeaderView* header = g1_->horizontalHeader();
      header->moveSection(header->visualIndex(logical), i);
      g1_->setColumnWidth(logical, kGridColumns[i].width);
    }
    // Keep the sort the user chose (name ascending at first).
    for (int i = 0; i < kSortableColumns; ++i) {
      // sortMarks_ holds 0 for no sort, 1 for ascending and 2 for descending, with one entry for
      // each sortable position.
      if (sortMarks_[i] != 0) {
        const int logical = routes_->ColumnOf(kGridColumns[i].field);
        const Qt::SortOrder order = sortMarks_[i] == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
        routes_->sort(logical, order);
        g1_->horizontalHeader()->setSortIndicator(logical, order);
      }
    }
    // The first row becomes current; callers that want a particular route select it afterwards by
    // code.
    if (routes_->rowCount() > 0) SelectRow(0);
  } else {
    // On failure the old rows are dropped too, leaving an empty grid.
    routesModel_->clear();
  }
  UpdateRouteActions();
  return ok;
}

void MainWindow::SortByColumn(int column) {
  // column is a visual position; Fork, FL and anything outside the grid are ignored.
  if (column < 0 || column >= kSortableColumns) return;
  for (int i = 0; i < kSortableColumns; ++i) {
    if (i != column) sortMarks_[i] = 0;
  }
  // Example: the first click on Distance sorts ascending, the next descending, the next ascending
  // again; a click on another column resets Distance's mark.
  sortMarks_[column] = sortMarks_[column] == 1 ? 2 : 1;
  // The current route is found again by code after the sort has moved it.
  const qint64 current = CurrentRouteCode();
  const int logical = routes_->ColumnOf(kGridColumns[column].field);
  const Qt::SortOrder order = sortMarks_[column] == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
  routes_->sort(logical, order);
  g1_->horizontalHeader()->setSortIndicator(logical, order);
  SelectRoute(current);
}

void MainWindow::SelectRow(int row) {
  if (routes_->rowCount() == 0) return;
  // Example: with 10 rows, row 12 becomes 9 and row -1 becomes 0; the cell made current is in the
  // name column.
  row = std::clamp(row, 0, routes_->rowCount() - 1);
  const int nameColumn = routes_->ColumnOf(kName);
  g1_->setCurrentIndex(routes_->index(row, nameColumn));
  g1_->scrollTo(g1_->currentIndex());
}

int MainWindow::RouteCount() const { return routes_->rowCount(); }

// The code field is hidden in the proxy, so the proxy row is mapped to its source row and the code
// is read there; -1 when no row is current.
qint64 MainWindow::CurrentRouteCode() const {
  const QModelIndex current = g1_->currentIndex();
  if (!current.isValid()) return -1;
  const int sourceRow = routes_->mapToSource(current).row();
  return routesModel_->index(sourceRow, kCode).data().toLongLong();
}

QString MainWindow::CurrentRouteName() const {
  const QModelIndex current = g1_->currentIndex();
  if (!current.isValid()) return {};
  return routesModel_->index(routes_->mapToSource(current).row(), kName).data().toString();
}

void MainWindow::EditRoute() {
  // Acts only with no child open and at least one route; the editor is made for the current
  // route's code.
  if (ChildOpen() || RouteCount() == 0) return;
  const qint64 code = CurrentRouteCode();
  if (code < 0) return;
  auto* editor = new RouteEditor(db_, state_, prompter_, code);
  // Closed reports the route code, and EditorClosed reads the routes anew and reselects that
  // route.
  connect(editor, &RouteEditor::Closed, this, &MainWindow::EditorClosed);
  QMdiSubWindow* child = mdi_->addSubWindow(editor, Qt::FramelessWindowHint);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->showMaximized();
  mdi_->setActiveSubWindow(child);
  UpdateMainActions(ActiveChildName());
  // The editor's route menus: hidden while it is open, back when it has closed.
  for (int i = 0; i < 4; ++i) menus_[i]->menuAction()->setVisible(false);
  // Points that cannot be read leave nothing to show or edit: after the error box the editor
  // closes, the route as it was.
  if (!editor->Open()) child->close();
}

void MainWindow::OpenPoints() {
  // Only one child at a time: the current one is closed before the list opens.
  CloseChild();
  auto* list = new PointsList(db_, state_, prompter_);
  // Closing the list reads the routes anew (a moved point clears their FCalc) on the same route.
  connect(list, &PointsList::Closed, this, [this] {
    // With no routes listed there is nothing to read anew.
    if (RouteCount() == 0) return;
    const qint64 route = CurrentRouteCode();
    QString error;
    if (!OpenRoutes(&error)) {
      prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Routes", error));
      return;
    }
    SelectRoute(route);
  });
  ShowListChild(list);
  list->Open();
}

void MainWindow::OpenBeacons() {
  CloseChild();
  auto* list = new BeaconsList(db_, state_, prompter_);
  ShowListChild(list);
  list->Open();
}

void MainWindow::OpenMo() {
  CloseChild();
  auto* window = new MoReadyWindow(db_, state_, prompter_);
  ShowListChild(window);
  window->Open();
}

void MainWindow::ShowListChild(QWidget* list) {
  // Opens the widget as a frameless, maximized child that deletes itself on close, then updates
  // the actions for it.
  QMdiSubWindow* child = mdi_->addSubWindow(list, Qt::FramelessWindowHint);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->showMaximized();
  mdi_->setActiveSubWindow(child);
  UpdateMainActions(ActiveChildName());
}

void MainWindow::EditorClosed(qint64 route) {
  // The keys go back to the routes list, as at the start: the arrow keys choose the next route.
  g1_->setFocus();
  QString error;
  if (!OpenRoutes(&error)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Routes", error));
    return;
  }
  SelectRoute(route);
}

// Scans the proxy rows in display order and selects the first one whose source code matches. It
// returns false when none matches (for example code -1), leaving the selection as it was.
bool MainWindow::SelectRoute(qint64 code) {
  for (int row = 0; row < routes_->rowCount(); ++row) {
    if (routesModel_->index(routes_->mapToSource(routes_->index(row, 0)).row(), kCode)
            .data()
            .toLongLong() == code) {
      SelectRow(row);
      return true;
    }
  }
  return false;
}

void MainWindow::CreateRoute() {
  if (ChildOpen()) return;
  QSqlQuery airports(db_.Connection());
  QString error;
  // The airports query only checks that at least one airport exists before the dialog opens.
  if (!db_.Exec(airports, sql::kQAirports, {}, &error)) {
    prompter_.Error(this, DbErrorText(PhraseError(state_.Lang()), QString(), error));
    return;
  }
  if (!airports.next()) {
    prompter_.Information(
        this, state_.Phrase("AeroportsAreAbsentInDatabase", "Aeroports are absent in database"));
    return;
  }
  // Releases the query's result before the modal dialog runs.
  airports.finish();
  RouteCreateDialog create(db_, state_, prompter_, this);
  // A dialog closed without OK, or a CreatedRoute of 0, leaves the routes as they are.
  if (create.exec() != QDialog::Accepted || create.CreatedRoute() == 0) return;
  QString openError;
  if (!OpenRoutes(&openError)) {
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Routes", openError));
    return;
  }
  // The new route is selected and opened in the editor; if it is not found after the reload,
  // nothing opens.
  if (SelectRoute(create.CreatedRoute())) EditRoute();
}

void MainWindow::DeleteRoute() {
  if (ChildOpen() || RouteCount() == 0) return;
  const qint64 code = CurrentRouteCode();
  if (code < 0) return;
  // The proxy row is kept so that a neighbouring route can be selected afterwards.
  const int row = g1_->currentIndex().row();
  if (!prompter_.Ask(this, state_.Phrase("DeleteRoute", "Delete route") + u' ' +
                               CurrentRouteName() + QStringLiteral(" ?"))) {
    return;
  }
  BusyCursor busy;
  QString where, error;
  const bool ok = plotwise::DeleteRoute(db_, code, &where, &error);
  // Re-read the routes either way: a failure can leave the points deleted.
  QString openError;
  OpenRoutes(&openError);
  // Example: deleting row 9 of 10 leaves 9 rows, and SelectRow clamps 9 to 8, the new last route.
  SelectRow(row);
  // The busy cursor goes before any error box shows.
  busy.Release();
  if (!ok) prompter_.Error(this, DbErrorText(PhraseErrorRemoving(state_.Lang()), where, error));
}

// ImportPlan: mainwindow_import.cpp.

void MainWindow::ShowHelp() {
  // The file is checked again at the time of the call, since it may have gone since LoadLanguage.
  if (!helpFile_.isEmpty() && QFileInfo(helpFile_).isFile()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile_));
    return;
  }
  prompter_.Warning(this, state_.Phrase("HelpFileNotFound", "Help file not found") + u'\n');
}

void MainWindow::ShowSettings() { setup_->exec(); }

void MainWindow::ShowAbout() {
  auto* about = new AboutBox(state_, this);
  about->exec();
}

void MainWindow::ErrorBox(const QString& text) {
  // The splash hides for the box and comes back after it.
  SplashAside aside(splash_);
  prompter_.Error(this, text);
}

void MainWindow::StoreSettings() {
  // Width and height are the current size; the state is 0 for normal, -1 for minimized and 1 for
  // maximized, as the constructor reads it back.
  MainFormGeometry geometry{width(), height(), 0};
  if (isMinimized()) geometry.windowState = -1;
  if (isMaximized()) geometry.windowState = 1;
  QString error;
  if (!WriteSettings(state_.programDir, state_.settings, geometry, &error)) {
    ErrorBox(state_.SettingsNotSavedText(error));
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closes the child first, then releases the model and the connection before writing the
  // settings; the close is always accepted.
  BusyCursor busy;
  CloseChild();
  routesModel_->clear();
  db_.Close();
  busy.Release();
  StoreSettings();
  event->accept();
}

}  // namespace plotwise
