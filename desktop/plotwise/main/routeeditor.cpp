/*
 * Shows one route for editing: a header of route fields and a grid of the route's points read from
 * the database, with actions to calculate the route, add, change or delete points, choose or clear
 * a point's beacon correction, print and export. RoutePointsModel keeps the point query's records
 * and gives the grid its text, alignment and two custom roles that PointsDelegate reads while
 * painting. RouteEditor owns the model, the actions (found by object name), the layout and the
 * event filter. After construction Open must run to read the points. Each edit calls a routine on
 * the database, then Requery(row) to reload and reselect. pointsOpen_ gates the edits, and
 * headerShown_ gates storing the header on close.
 */
#include "main/routeeditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/beaconrange.h"
#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "data/routeedit.h"
#include "data/statements.h"
#include "main/airportform.h"
#include "main/appstate.h"
#include "main/beaconchoicedialog.h"
#include "main/busycursor.h"
#include "main/pointselectdialog.h"
#include "main/pointslist.h"
#include "main/prompter.h"
#include "main/reportpreview.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// Base colour of the read-only airport fields, and of the meter while the route is calculated.
const QColor kButtonFace(240, 240, 240);
// The route calculation's progress box shows after this time; the meter follows at this pace.
constexpr int kCalcProgressDelayMs = 500;
// The first and the last leg always refresh the window; the legs between them refresh only once
// this many milliseconds have passed.
constexpr int kCalcShowEveryMs = 50;

// Grid columns: widths, and the [LANGUAGE] key and English default of each title.
struct GridColumn {
  int width;
  const char* key;
  const char* title;
};
// One entry per model column, in column order; LoadLanguage turns them into header titles. A null
// key keeps its title as written, untranslated, so columns 3 and 8 show no title.
constexpr GridColumn kGridColumns[RoutePointsModel::kColumnCount] = {
    {28, "Num", "#"},
    {60, "Point", "Point"},
    {150, "Name", "Name"},
    {10, nullptr, ""},
    {40, "MPU", "MPU"},
    {52, nullptr, "S"},
    {114, "VORDME_RSBN", "VORDME /RSBN"},
    {150, "RSBNName", "RSBN name"},
    {41, nullptr, ""},
};

// The flight level in metres: step 100, at most 99999, digits grouped by blanks ("10 100").
class FlightLevelBox : public QSpinBox {
 public:
  explicit FlightLevelBox(QWidget* parent) : QSpinBox(parent) {
    // The upper bound is the same maximum() that validate checks, so text above 99999 is refused
    // as it is typed, not clamped afterwards.
    setRange(0, 99999);
    setSingleStep(100);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

 protected:
  QString textFromValue(int value) const override {
    return FormatGridNumber(value, 0, 0, true, true);
  }
  // Blanks are removed first, so grouped text such as "10 100" reads back as 10100.
  int valueFromText(const QString& text) const override {
    QString digits = text;
    digits.remove(u' ');
    return digits.toInt();
  }
  // Empty text is Intermediate, so the field can be cleared while typing. After the blanks go, any
  // other non-digit (a minus sign or a letter) is Invalid. A number above maximum(), or one too
  // long for toInt, is Invalid too: "100 000" gives 100000 > 99999, so it is refused.
  QValidator::State validate(QString& text, int&) const override {
    QString digits = text;
    digits.remove(u' ');
    if (digits.isEmpty()) return QValidator::Intermediate;
    for (QChar c : digits) {
      if (!c.isDigit()) return QValidator::Invalid;
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
  }
};

// The points grid's drawing: row colours by the route's calculated flag and by selection and
// focus, then the "*" of a hand-entered variation (column 3) and the kind and identifier of the
// leg's beacon (column 6), written where the program always wrote them.
class PointsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base paint draws the cell with its display text first. The drawn-text role is then written
  // on top, 2 px down and 2 px (mark column) or 3 px (others) in from the left. It is white on a
  // selected row so it matches HighlightedText. save/restore keeps the pen and font from reaching
  // later cells.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QString drawn = index.data(RoutePointsModel::kDrawnTextRole).toString();
    if (drawn.isEmpty()) return;
    const int left = index.column() == RoutePointsModel::kMarkColumn ? 2 : 3;
    painter->save();
    painter->setPen((option.state & QStyle::State_Selected) ? Qt::white : Qt::black);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(left, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, drawn);
    painter->restore();
  }

 protected:
  // The highlight is navy only while the grid itself has focus, gray otherwise. The model returns
  // the same calculated flag for every row, so the whole grid shares one background colour, and
  // ShowCalculatedState repaints it when the flag changes.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool focused = option->widget != nullptr && option->widget->hasFocus();
    option->palette.setColor(QPalette::Highlight, focused ? kNavy : kGray);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
    option->palette.setColor(QPalette::Text, Qt::black);
    option->backgroundBrush = index.data(RoutePointsModel::kCalculatedRole).toBool()
                                  ? kCalculatedBackground
                                  : kNotCalculatedBackground;
    option->state &= ~QStyle::State_HasFocus;  // no focus frame: the whole row is the cursor
  }
};

// Null stays empty. A negative value shows its absolute value with one decimal, and a positive one
// shows up to 15 significant digits: 250 shows "250", 3.5 shows "3.5".
QString ShownS(const QVariant& value) {
  // ";0.0": a negative (stored) distance shows in "0.0" without its sign, any other in general
  // format.
  if (value.isNull()) return QString();
  const double s = value.toDouble();
  if (s < 0) return FormatGridNumber(-s, 1, 1, true, false);
  return QString::number(s, 'g', 15);
}

}  // namespace

// The reset brackets the whole reload, so views drop their old indexes. rows_ is cleared before
// the query, so a failed query leaves an empty model and returns false, with the text in error.
bool RoutePointsModel::Requery(const RouteDb& db, qint64 route, QString* error) {
  beginResetModel();
  rows_.clear();
  QSqlQuery query(db.Connection());
  const bool ok = db.Exec(query, sql::kQPPM, {{":route", route}}, error);
  if (ok) {
    while (query.next()) rows_.push_back(query.record());
  }
  endResetModel();
  return ok;
}

// Linear search on the route-point code. It returns -1 when no row matches, which SelectRow then
// clamps to the first row.
int RoutePointsModel::RowOfPoint(qint64 code) const {
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].value(kCode).toLongLong() == code) return static_cast<int>(row);
  }
  return -1;
}

// An unchanged flag returns early and costs no repaint. A change covers every cell, because
// kCalculatedRole answers the same for all of them.
void RoutePointsModel::SetCalculated(bool calculated) {
  if (calculated_ == calculated) return;
  calculated_ = calculated;
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

// Titles beyond the column count are never asked for, and missing ones fall back to the base
// header, because headerData checks the index against titles_.size().
void RoutePointsModel::SetTitles(const QStringList& titles) {
  titles_ = titles;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int RoutePointsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RoutePointsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// The row is checked before Record is read, so an index left over from before a reset yields an
// empty value.
QVariant RoutePointsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const QSqlRecord& r = Record(index.row());
  const int column = index.column();
  // Answered for any column, so the delegate's background is uniform across the row.
  if (role == kCalculatedRole) return calculated_;
  if (role == kDrawnTextRole) {
    // kFhms nonzero marks a hand-entered variation with "*".
    if (column == kMarkColumn) return r.value(kFhms).toInt() != 0 ? QStringLiteral("*") : QString();
    // Only a row with a beacon (kRsbn not null) gets text: "VORDME" when kFvor is nonzero,
    // otherwise the translated short-range caption, then " - " and the beacon's identifier.
    if (column == kBeaconColumn && !r.value(kRsbn).isNull()) {
      const QString kind = r.value(kFvor).toInt() != 0 ? QStringLiteral("VORDME") : rsbnCaption_;
      return kind + QStringLiteral(" - ") + r.value(kRsbnId).toString();
    }
    return QString();
  }
  if (role == Qt::TextAlignmentRole) {
    if (column == kNumberColumn || column == kMpuColumn || column == kSColumn ||
        column == kDmColumn) {
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The mark and beacon columns fall to default and return an empty display, so the delegate's
  // text is the only text there.
  if (role != Qt::DisplayRole) return {};
  // Null stays blank instead of showing "0.0".
  auto number = [](const QVariant& value) {
    return value.isNull() ? QString() : FormatGridNumber(value.toDouble(), 1, 1, true, false);
  };
  switch (column) {
    case kNumberColumn:
      return r.value(kNumber);
    case kPointColumn:
      return r.value(kId);
    case kNameColumn:
      return r.value(kName);
    case kMpuColumn:
      return number(r.value(kMpu));
    case kSColumn:
      return ShownS(r.value(kS));
    case kBeaconNameColumn:
      return r.value(kRsbnName);
    case kDmColumn:
      return number(r.value(kDm));
    default:
      return QString();
  }
}

QVariant RoutePointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < titles_.size()) {
    return titles_[section];
  }
  // Rows are numbered from 1, though the editor hides this header.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Actions come before the layout because buttons and menus look them up by name. LoadLanguage
// follows the layout because it finds labels, groups and menus by object name. No data is read
// until Open.
RouteEditor::RouteEditor(const RouteDb& db, AppState& state, Prompter& prompter, qint64 route,
                         QWidget* parent)
    : QWidget(parent), db_(db), state_(state), prompter_(prompter), route_(route) {
  setObjectName("F_Points");
  model_ = new RoutePointsModel(this);
  BuildActions();
  BuildLayout();
  LoadLanguage();
  UpdateActions();
}

// Only direct children are searched, which is where BuildActions puts every action. An unknown
// name gives null, and the callers dereference it.
QAction* RouteEditor::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void RouteEditor::BuildActions() {
  struct Spec {
    const char* name;
    QKeySequence shortcut;
    void (RouteEditor::*slot)();
  };
  const Spec specs[] = {
      {"ACalculate", QKeySequence(Qt::Key_F9), &RouteEditor::Calculate},
      {"AAPointProp", QKeySequence(Qt::CTRL | Qt::Key_S), &RouteEditor::PointProperties},
      {"AAPProp", QKeySequence(Qt::CTRL | Qt::Key_A), &RouteEditor::AirportProperties},
      {"APoAdd", QKeySequence(Qt::CTRL | Qt::Key_Insert), &RouteEditor::AddPoint},
      {"APoChange", QKeySequence(Qt::CTRL | Qt::Key_F4), &RouteEditor::ChangePoint},
      {"APoDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), &RouteEditor::DeletePoint},
      {"ACoSelect", QKeySequence(), &RouteEditor::SelectBeacon},
      {"ACoDelete", QKeySequence(), &RouteEditor::DeleteCorrection},
      {"APrint", QKeySequence(Qt::CTRL | Qt::Key_P), &RouteEditor::Print},
      {"AExportPLN", QKeySequence(), &RouteEditor::ExportPln},
      {"AExportK58", QKeySequence(), &RouteEditor::ExportK58},
      {"AExportNA", QKeySequence(), &RouteEditor::ExportNa},
  };
  // WidgetWithChildrenShortcut makes the keys fire only while focus is inside this editor. Each
  // action is added to the widget so its shortcut is live even without a button or menu.
  for (const Spec& spec : specs) {
    auto* action = new QAction(this);
    action->setObjectName(spec.name);
    action->setShortcut(spec.shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, spec.slot);
    addAction(action);
  }
  // Built apart from the table because its slot is a lambda rather than a member.
  auto* close = new QAction(this);
  close->setObjectName("AClose");
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The editor lives in a subwindow of the main window: closing that runs the close handler.
  connect(close, &QAction::triggered, this, [this] {
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    frame->close();
  });
  addAction(close);
}

void RouteEditor::BuildLayout() {
  // setDefaultAction ties the button to the action's text, tooltip and enabled state, so
  // UpdateActions enabling an action also enables its button.
  auto button = [this](QWidget* parent, const char* action, const char* name = nullptr) {
    auto* b = new QToolButton(parent);
    b->setDefaultAction(Action(action));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumWidth(110);
    if (name != nullptr) b->setObjectName(name);
    return b;
  };

  // Group "Route".
  auto* route = new QGroupBox(this);
  route->setObjectName("GBRoute");
  auto* routeLayout = new QGridLayout(route);
  auto label = [route](const char* name) {
    auto* l = new QLabel(route);
    l->setObjectName(name);
    return l;
  };
  pName_ = new QLineEdit(route);
  pName_->setObjectName("PName");
  pFl_ = new FlightLevelBox(route);
  pFl_->setObjectName("PFL");
  pApV_ = new QLineEdit(route);
  pApV_->setObjectName("PAP_V");
  pApP_ = new QLineEdit(route);
  pApP_->setObjectName("PAP_P");
  pS_ = new QLineEdit(route);
  pS_->setObjectName("PS");
  pFork_ = new QLineEdit(route);
  pFork_->setObjectName("PVilka");
  // The airport fields only display: they take no focus and show greyed text on the button-face
  // colour.
  for (QLineEdit* shown : {pApV_, pApP_}) {
    shown->setReadOnly(true);
    shown->setFocusPolicy(Qt::NoFocus);
    QPalette grey = shown->palette();
    grey.setColor(QPalette::Text, grey.color(QPalette::Disabled, QPalette::Text));
    grey.setColor(QPalette::Base, kButtonFace);
    shown->setPalette(grey);
  }
  // Their base colour is left to ShowCalculatedState, which paints it by the route's calculated
  // flag.
  for (QLineEdit* figure : {pS_, pFork_}) {
    figure->setReadOnly(true);
    figure->setFocusPolicy(Qt::NoFocus);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setAutoFillBackground(true);
  }
  routeLayout->addWidget(label("LName"), 0, 0);
  routeLayout->addWidget(pName_, 0, 1, 1, 3);
  routeLayout->addWidget(label("LFL"), 1, 0);
  routeLayout->addWidget(pFl_, 1, 1);
  routeLayout->addWidget(label("LDist"), 1, 2);
  routeLayout->addWidget(pS_, 1, 3);
  routeLayout->addWidget(label("LDepAP"), 2, 0);
  routeLayout->addWidget(pApV_, 2, 1);
  routeLayout->addWidget(label("LFork"), 2, 2);
  routeLayout->addWidget(pFork_, 2, 3);
  routeLayout->addWidget(label("LDestAP"), 3, 0);
  routeLayout->addWidget(pApP_, 3, 1);
  routeLayout->setColumnStretch(1, 1);
  routeLayout->setColumnStretch(3, 1);
  // eventFilter handles Enter and the apostrophe on these four fields.
  for (QWidget* field : std::initializer_list<QWidget*>{pName_, pFl_, pApV_, pApP_}) {
    field->installEventFilter(this);
  }

  // Button names pair with actions in order; a shorter names list leaves the remaining buttons
  // unnamed. "GBCorrection" gets "BSelectM" and "BDelM", while the other groups get none.
  auto column = [&](const char* groupName, std::initializer_list<const char*> actions,
                    std::initializer_list<const char*> names) {
    auto* group = new QGroupBox(this);
    group->setObjectName(groupName);
    auto* layout = new QVBoxLayout(group);
    auto name = names.begin();
    for (const char* action : actions) {
      layout->addWidget(button(group, action, name != names.end() ? *name++ : nullptr));
    }
    layout->addStretch();
    return group;
  };
  QGroupBox* point = column("GBPoint", {"APoAdd", "APoChange", "APoDelete"}, {});
  QGroupBox* correction = column("GBCorrection", {"ACoSelect", "ACoDelete"}, {"BSelectM", "BDelM"});
  QGroupBox* service =
      column("GBService", {"APrint", "AExportPLN", "AExportK58", "AExportNA", "AClose"}, {});

  auto* top = new QHBoxLayout;
  top->addWidget(route, 3);
  top->addWidget(point, 1);
  top->addWidget(correction, 1);
  top->addWidget(service, 1);

  // Group "Points of route".
  auto* points = new QGroupBox(this);
  points->setObjectName("GBPoints");
  grid_ = new QTableView(points);
  grid_->setObjectName("GPPM");
  grid_->setModel(model_);
  grid_->setItemDelegate(new PointsDelegate(grid_));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  QHeaderView* header = grid_->horizontalHeader();
  // Two text lines of height leave room for titles that wrap, such as "VORDME /RSBN".
  header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
  header->setMinimumHeight(2 * grid_->fontMetrics().height() + 8);
  header->setHighlightSections(false);
  header->setMinimumSectionSize(8);
  for (int c = 0; c < RoutePointsModel::kColumnCount; ++c) {
    grid_->setColumnWidth(c, kGridColumns[c].width);
  }
  // The point's number (up to five digits), the course and the distance at least as wide as
  // their longest figures in this font.
  const int padding = 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  // Example: if "9999.9" measures 46 px in the grid font and the padding is 12, the S column needs
  // 58 px and so widens from 52.
  const struct {
    int column;
    const char* widest;
  } figures[] = {{RoutePointsModel::kNumberColumn, "99999"},
                 {RoutePointsModel::kMpuColumn, "360.0"},
                 {RoutePointsModel::kSColumn, "9999.9"}};
  for (const auto& figure : figures) {
    const int needed = grid_->fontMetrics().horizontalAdvance(figure.widest) + padding;
    // std::max only widens; a column already wide enough keeps its table width.
    grid_->setColumnWidth(figure.column, std::max(grid_->columnWidth(figure.column), needed));
  }
  // The column stays in the model and keeps its right alignment; it is only hidden from view.
  grid_->setColumnHidden(RoutePointsModel::kDmColumn, true);
  // Moving the current row changes which point edits apply, so the enabled actions are refigured.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { UpdateActions(); });
  // A double click goes through the action, which runs PointProperties with its own guards.
  connect(grid_, &QTableView::doubleClicked, this, [this] { Action("AAPointProp")->trigger(); });

  // The popup shares the same action objects, so its entries are enabled and captioned exactly as
  // the buttons are.
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu");
  popup_->addAction(Action("ACalculate"));
  QMenu* pointMenu = popup_->addMenu(QString());
  pointMenu->setObjectName("PopupPoint");
  pointMenu->addActions({Action("APoAdd"), Action("APoChange"), Action("APoDelete")});
  QMenu* correctionMenu = popup_->addMenu(QString());
  correctionMenu->setObjectName("PopupCorrection");
  correctionMenu->addActions({Action("ACoSelect"), Action("ACoDelete")});
  popup_->addActions({Action("AAPointProp"), Action("AAPProp")});
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });

  // A range of 0..1 at 0 leaves the bar empty, so the meter serves as a status caption through
  // setFormat until Calculate gives it a real range.
  meter_ = new QProgressBar(points);
  meter_->setObjectName("Meter");
  meter_->setRange(0, 1);
  meter_->setValue(0);
  meter_->setTextVisible(true);
  meter_->setAlignment(Qt::AlignCenter);
  meter_->setAutoFillBackground(true);
  QFont bold = meter_->font();
  bold.setBold(true);
  meter_->setFont(bold);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(meter_, 1);
  auto* calculate = button(points, "ACalculate");
  calculate->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  bottom->addWidget(calculate);
  bottom->addWidget(MakeNavigator(grid_, points));
  auto* pointsLayout = new QVBoxLayout(points);
  pointsLayout->addWidget(grid_, 1);
  pointsLayout->addLayout(bottom);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(points, 1);
}

void RouteEditor::LoadLanguage() {
  // Each lookup returns the translation for its key, or the English default given with it.
  const Captions c(state_.Lang());
  setWindowTitle(c("FPointsTitle", "View/edit route"));
  struct Caption {
    const char* action;
    const char* key;
    const char* english;
  };
  const Caption captions[] = {
      {"ACalculate", "Calculate", "Calculate"},
      {"AClose", "Close", "Close"},
      {"AAPointProp", "PunktProperties", "Punkt properties"},
      {"AAPProp", "AirportProperties", "Airport properties"},
      {"APoAdd", "Add", "Add"},
      {"APoChange", "Change", "Change"},
      {"APoDelete", "Delete", "Delete"},
      {"ACoSelect", "SelectBeacon", "Select beacon"},
      {"ACoDelete", "DeleteCorr", "Delete correction"},
      {"APrint", "Print", "Print"},
      {"AExportPLN", "ExportToPLN", "Export to *.pln"},
      {"AExportK58", "ExportToK58", "Export to K-58"},
      {"AExportNA", "ExportToNA", "Export to NA"},
  };
  for (const Caption& caption : captions) {
    QAction* action = Action(caption.action);
    action->setText(c(caption.key, caption.english));
    // The tooltip mirrors the translated caption.
    action->setToolTip(action->text());
  }
  findChild<QGroupBox*>("GBRoute")->setTitle(c("Route", "Route"));
  findChild<QGroupBox*>("GBPoint")->setTitle(c("Point", "Point"));
  findChild<QGroupBox*>("GBCorrection")->setTitle(c("Correction", "Correction"));
  findChild<QGroupBox*>("GBService")->setTitle(c("Service", "Service"));
  findChild<QGroupBox*>("GBPoints")->setTitle(c("PointsOfRoute", "Points of route"));
  findChild<QMenu*>("PopupPoint")->setTitle(c("Point", "Point"));
  findChild<QMenu*>("PopupCorrection")->setTitle(c("Correction", "Correction"));
  findChild<QLabel*>("LName")->setText(c("Name", "Name"));
  findChild<QLabel*>("LFL")->setText(c("FLMet", "FL, meters"));
  findChild<QLabel*>("LDepAP")->setText(c("DepAP", "Dep. airport"));
  findChild<QLabel*>("LDestAP")->setText(c("DestAP", "Dest. airport"));
  findChild<QLabel*>("LDist")->setText(c("DistKM", "Distance, km"));
  findChild<QLabel*>("LFork")->setText(c("Fork", "Fork"));
  QStringList titles;
  for (const GridColumn& column : kGridColumns) {
    titles << (column.key != nullptr ? c(column.key, column.title) : QString(column.title));
  }
  model_->SetTitles(titles);
  // The main window's caption for short-range beacons.
  model_->SetBeaconKindCaption(c("RSBN", "RSBN"));
}

// Failure releases the busy cursor before the error box, leaves pointsOpen_ false so only
// non-point actions stay usable, and skips the header, so headerShown_ stays false. On success the
// first row becomes current before focus, header and calculated state follow.
bool RouteEditor::Open() {
  BusyCursor busy;
  QString error;
  pointsOpen_ = model_->Requery(db_, route_, &error);
  if (!pointsOpen_) {
    busy.Release();
    UpdateActions();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Points", error));
    return false;
  }
  SelectRow(0);
  FocusGrid();
  ShowRouteHeader();
  ShowCalculatedState();
  UpdateActions();
  return true;
}

// -1 when there is no current index: an empty grid, or right after a model reset.
int RouteEditor::CurrentRow() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// Out-of-range rows are clamped, so 7 on a five-row grid selects row 4 and -1 selects row 0. The
// Point column becomes the current cell. An empty grid only refreshes the actions.
void RouteEditor::SelectRow(int row) {
  if (model_->rowCount() == 0) {
    UpdateActions();
    return;
  }
  row = std::clamp(row, 0, model_->rowCount() - 1);
  grid_->setCurrentIndex(model_->index(row, RoutePointsModel::kPointColumn));
  grid_->scrollTo(grid_->currentIndex());
  UpdateActions();
}

int RouteEditor::PointCount() const { return model_->rowCount(); }

// After a progress box, a question or a dialog the keys come back to the grid, also where no
// window manager hands the activation back to the editor's window when the box closes.
void RouteEditor::FocusGrid() { FocusWithTheKeys(grid_); }

// Unlike Open, this shows no busy cursor and leaves the header as it stands. A failure leaves the
// model empty and pointsOpen_ false, which disables the point edits.
bool RouteEditor::Requery(int row) {
  QString error;
  pointsOpen_ = model_->Requery(db_, route_, &error);
  if (!pointsOpen_) {
    UpdateActions();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "Points", error));
    return false;
  }
  SelectRow(row);
  ShowCalculatedState();
  return true;
}

// A read failure or a missing route leaves the fields as they stand and headerShown_ unchanged.
// Once set, headerShown_ stays true. The value() indexes follow the SELECT's column order.
void RouteEditor::ShowRouteHeader() {
  QSqlQuery q(db_.Connection());
  if (!db_.Exec(q, "SELECT Name, FL, AP_V, AP_P, S, Vilka FROM Routes WHERE Code = :route",
                {{":route", route_}}, nullptr) ||
      !q.next()) {
    return;
  }
  headerShown_ = true;
  auto tenth = [](const QVariant& value) {
    return value.isNull() ? QString() : FormatGridNumber(value.toDouble(), 1, 0, true, false);
  };
  pName_->setText(q.value(0).toString());
  // A null flight level shows as 0.
  pFl_->setValue(q.value(1).isNull() ? 0 : q.value(1).toInt());
  pApV_->setText(q.value(2).toString());
  pApP_->setText(q.value(3).toString());
  pS_->setText(tenth(q.value(4)));
  pFork_->setText(tenth(q.value(5)));
}

// interpretText commits flight-level text the spin box has not yet taken. Apostrophes in the name
// are replaced in the field too, so the field shows what was stored. On failure the typed text
// stays for correction.
bool RouteEditor::SaveRouteHeader() {
  pFl_->interpretText();
  pName_->setText(ApostropheToBackquote(pName_->text()));
  const EditOutcome outcome =
      plotwise::SaveRouteHeader(db_, state_.Lang(), route_, pName_->text(), pFl_->value());
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    return false;
  }
  return true;
}

// A failed query or a missing route counts as not calculated.
void RouteEditor::ShowCalculatedState() {
  QSqlQuery q(db_.Connection());
  const bool calculated =
      db_.Exec(q, "SELECT FCalc FROM Routes WHERE Code = :route", {{":route", route_}}, nullptr) &&
      q.next() && q.value(0).toInt() != 0;
  model_->SetCalculated(calculated);
  const Language lang = state_.Lang();
  if (calculated) {
    SetMeter(lang.Phrase("RouteCalculate", "Route calculate"), kButtonFace, kGreen);
  } else {
    SetMeter(lang.Phrase("RouteNoCalculate", "Route no calculate "), Qt::white, QColor(255, 0, 0));
  }
  for (QLineEdit* figure : {pS_, pFork_}) {
    QPalette palette = figure->palette();
    palette.setColor(QPalette::Base, calculated ? kCalculatedBackground : kNotCalculatedBackground);
    figure->setPalette(palette);
  }
  // The delegate reads the calculated role only at paint time, so the viewport must repaint.
  grid_->viewport()->update();
}

// Both the Base/Window and the Text/WindowText pairs are set, so the colours hold whichever roles
// the style paints the bar and its caption with. Highlight is the bar's filled part.
void RouteEditor::SetMeter(const QString& text, const QColor& background, const QColor& font) {
  QPalette palette = meter_->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Text, font);
  palette.setColor(QPalette::WindowText, font);
  palette.setColor(QPalette::HighlightedText, font);
  palette.setColor(QPalette::Highlight, kLime);
  meter_->setPalette(palette);
  meter_->setFormat(text);
}

// With a current row, the last row allows none of add, change, delete or select; the first row
// allows add and select; any row between allows all four. With three rows: row 0 gives add and
// select, row 1 all four, and row 2 none. With no current row, only add is possible, and only when
// the points are open.
void RouteEditor::UpdateActions() {
  const int rows = model_->rowCount();
  const int row = CurrentRow();
  bool add = pointsOpen_, change = false, remove = false, select = false;
  if (rows > 0 && row >= 0) {
    if (row == rows - 1) {
      add = false;  // also the only point of a one-point route
    } else if (row == 0) {
      select = true;
    } else {
      change = remove = select = true;
    }
  }
  Action("APoAdd")->setEnabled(add);
  Action("APoChange")->setEnabled(change);
  Action("APoDelete")->setEnabled(remove);
  Action("ACoSelect")->setEnabled(select);
  // The pointer is null unless a current row exists, so both checks below stay off on an empty
  // grid.
  const QSqlRecord* r = rows > 0 && row >= 0 ? &model_->Record(row) : nullptr;
  Action("ACoDelete")->setEnabled(r != nullptr && !r->value(RoutePointsModel::kRsbn).isNull());
  // Airport properties are only for a point whose kType is "Airport", in any letter case.
  Action("AAPProp")->setEnabled(
      r != nullptr &&
      r->value(RoutePointsModel::kType).toString().compare(u"Airport", Qt::CaseInsensitive) == 0);
}

// Returning true swallows the key. Enter in the flight level commits it and sends the keys to the
// grid; Enter in the name or an airport field moves to the flight level.
bool RouteEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == pFl_ && enter) {
      pFl_->interpretText();
      FocusGrid();
      return true;
    }
    if (watched == pName_ || watched == pApV_ || watched == pApP_) {
      if (enter) {
        pFl_->setFocus();
        return true;
      }
      // The names keep no apostrophes: one typed becomes a backquote.
      if (key->text() == QStringLiteral("'")) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // In the read-only airport fields the apostrophe is swallowed and nothing is inserted.
        if (!edit->isReadOnly()) edit->insert(QStringLiteral("`"));
        return true;
      }
    }
  } else if (event->type() == QEvent::FocusOut && watched == pName_) {
    // Pasted text too.
    if (pName_->text().contains(u'\'')) pName_->setText(ApostropheToBackquote(pName_->text()));
  }
  return QWidget::eventFilter(watched, event);
}

void RouteEditor::Calculate() {
  // The header is stored and reread first, so the calculation works from the name and flight level
  // as typed.
  if (!SaveRouteHeader()) return;
  ShowRouteHeader();
  const Language lang = state_.Lang();
  if (PointCount() < 2) {
    prompter_.Error(this, lang.Phrase("RouteMustContainNotLessTwoPoints",
                                      "The route must contain not less two points"));
    return;
  }
  BusyCursor busy;
  const int row = CurrentRow();
  const QString caption = lang.Phrase("CalculationOfTheRoute", "Calculation of the route");
  // One step per leg: 11 points give a range of 0..10.
  meter_->setRange(0, PointCount() - 1);
  meter_->setValue(0);
  SetMeter(caption, Qt::white, Qt::black);
  meter_->repaint();
  // A long route shows a progress box with Cancel after half a second. The meter steps at every
  // leg and paints itself only when its bar moves; the window is brought up to date every
  // kCalcShowEveryMs, not at every leg, which would cost more than the calculation itself.
  QProgressDialog progress(caption, lang.Phrase(kSectionLanguage, "Cancel", "Cancel"), 0, PointCount() - 1,
                           window());
  // No automatic close or reset, so the box keeps its value until close() after the calculation.
  progress.setWindowTitle(kProgramTitle);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kCalcProgressDelayMs);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  QElapsedTimer shown;
  shown.start();
  // The callback's return value continues the calculation; it turns false once Cancel is pressed.
  const CalcOutcome outcome =
      CalculateRoute(db_, lang, route_, [&](int done, int total) {
        meter_->setMaximum(total);
        meter_->setValue(done);
        // The first and last legs always refresh; the others refresh only when kCalcShowEveryMs
        // have passed since the last refresh.
        if (done == 1 || done == total || shown.elapsed() >= kCalcShowEveryMs) {
          shown.restart();
          progress.setMaximum(total);
          progress.setValue(done);
          // Repaints and timers before the box shows; the box itself takes the input once shown.
          QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return !progress.wasCanceled();
      });
  // The box is closed before the requery, so the grid's refresh is not drawn under it.
  progress.close();
  // Requeried in every case: the grid shows the route as the database holds it.
  Requery(row);
  // Pending repaints run before the meter is emptied and any error box appears.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  meter_->setValue(0);
  busy.Release();
  // A failure that carries no text shows no box.
  if (!outcome.ok && !outcome.error.isEmpty()) prompter_.Error(this, outcome.error);
  // The header is stored and reread again, so its fields show what the calculation left in the
  // route.
  if (SaveRouteHeader()) ShowRouteHeader();
  ShowCalculatedState();
  FocusGrid();
}

void RouteEditor::AddPoint() {
  if (!pointsOpen_) return;
  // n is the current point's number, or 0 when there is no point or no current row; AddRoutePoint
  // places the new point by it.
  const int row = CurrentRow();
  const int n = PointCount() == 0 || row < 0
                    ? 0
                    : model_->Record(row).value(RoutePointsModel::kNumber).toInt();
  PointSelectDialog select(db_, state_, prompter_, PointSelectDialog::kCode, 0, this);
  select.exec();
  // Code 0 means the dialog closed without a choice.
  if (select.SelectedCode() == 0) return;
  const EditOutcome outcome = AddRoutePoint(db_, state_.Lang(), route_, n, select.SelectedCode());
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    FocusGrid();
    return;
  }
  // The new point is found by the code the outcome returns; if it is not in the reloaded rows,
  // RowOfPoint gives -1 and the first row is selected.
  if (Requery(row)) SelectRow(model_->RowOfPoint(outcome.code));
  FocusGrid();
}

void RouteEditor::ChangePoint() {
  if (!pointsOpen_ || PointCount() == 0 || CurrentRow() < 0) return;
  const int row = CurrentRow();
  const QSqlRecord& r = model_->Record(row);
  // kCode is the route-point row being replaced, while kPunkt (below) is the point it refers to,
  // where the dialog opens located.
  const qint64 point = r.value(RoutePointsModel::kCode).toLongLong();
  PointSelectDialog select(db_, state_, prompter_, PointSelectDialog::kLocateCurrent,
                           r.value(RoutePointsModel::kPunkt).toLongLong(), this);
  select.exec();
  if (select.SelectedCode() == 0) return;
  const EditOutcome outcome =
      ChangeRoutePoint(db_, state_.Lang(), route_, point, select.SelectedCode());
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    FocusGrid();
    return;
  }
  Requery(row);
  FocusGrid();
}

void RouteEditor::DeletePoint() {
  if (!pointsOpen_ || PointCount() == 0 || CurrentRow() < 0) return;
  const int row = CurrentRow();
  const QSqlRecord& r = model_->Record(row);
  // The question names the point by its number and identifier, for example "Delete point 3 -
  // ABC?".
  if (!prompter_.Ask(this, state_.Phrase("DeletePoint", "Delete point") + u' ' +
                               r.value(RoutePointsModel::kNumber).toString() +
                               QStringLiteral(" - ") + r.value(RoutePointsModel::kId).toString() +
                               u'?')) {
    return;
  }
  BusyCursor busy;
  const EditOutcome outcome =
      DeleteRoutePoint(db_, state_.Lang(), route_, r.value(RoutePointsModel::kCode).toLongLong());
  busy.Release();
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    FocusGrid();
    return;
  }
  // The same row stays current unless it ran past the end: deleting row 4 of 5 leaves 4 rows and
  // selects row 3. An emptied route selects nothing.
  if (Requery(row)) {
    const int rows = PointCount();
    SelectRow(row < rows && rows > 1 ? row : rows - 1);
  }
  FocusGrid();
}

void RouteEditor::SelectBeacon() {
  if (!pointsOpen_ || PointCount() == 0 || CurrentRow() < 0) return;
  const int row = CurrentRow();
  // A copy rather than a reference into the model, so its values remain usable after the modal
  // dialog.
  const QSqlRecord r = model_->Record(row);
  BusyCursor busy;
  GeoPoint position;
  // The point's coordinates are stored as text; text that does not parse shows its CoordError
  // message and stops here.
  try {
    position = {CoordTextToRadians(r.value(RoutePointsModel::kLat).toString()),
                CoordTextToRadians(r.value(RoutePointsModel::kLon).toString())};
  } catch (const CoordError& e) {
    busy.Release();
    prompter_.Error(this, QString::fromStdString(e.what()));
    FocusGrid();
    return;
  }
  QString error;
  // A negative count is a database error with its text in error; 0 means no beacon lies within
  // range.
  const int candidates = FillBeaconCandidates(db_, state_.Lang(), position, &error);
  busy.Release();
  if (candidates < 0) {
    prompter_.Error(this, error);
    FocusGrid();
    return;
  }
  if (candidates == 0) {
    prompter_.Error(this, state_.Phrase("VORDMERSBNIsNotFoundWithinRange",
                                        "VORDME/RSBN is not found within range"));
    FocusGrid();
    return;
  }
  const QVariant current = r.value(RoutePointsModel::kRsbn);
  // The dialog starts from the point's present beacon, or 0 when it has none.
  BeaconChoiceDialog choice(db_, state_, prompter_, current.isNull() ? 0 : current.toLongLong(),
                            this);
  choice.exec();
  // 0 means no beacon was chosen, and the route is then left alone.
  if (choice.ChosenBeacon() != 0) {
    const EditOutcome outcome =
        SetPointBeacon(db_, state_.Lang(), route_, r.value(RoutePointsModel::kCode).toLongLong(),
                       choice.ChosenBeacon());
    if (!outcome.ok) {
      prompter_.Error(this, outcome.error);
    } else {
      Requery(row);
    }
  }
  FocusGrid();
}

void RouteEditor::DeleteCorrection() {
  // The same guards as the other point actions, since the shortcut, button or menu can run this.
  if (!pointsOpen_ || PointCount() == 0 || CurrentRow() < 0) return;
  const int row = CurrentRow();
  const qint64 point = model_->Record(row).value(RoutePointsModel::kCode).toLongLong();
  // The question reuses the action's translated caption.
  if (!prompter_.Ask(this, Captions(state_.Lang())("DeleteCorr", "Delete correction") + u'?')) {
    return;
  }
  const EditOutcome outcome = ClearPointBeacon(db_, state_.Lang(), route_, point);
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
  } else {
    Requery(row);
  }
  FocusGrid();
}

// An empty route is refused without a box. The calculated flag is reread from the database before
// the check, so a route changed elsewhere is judged as it now stands.
bool RouteEditor::ServiceGate() {
  if (!SaveRouteHeader()) return false;
  ShowRouteHeader();
  if (PointCount() == 0) return false;
  ShowCalculatedState();
  if (!RouteCalculated()) {
    prompter_.Error(this, state_.Phrase("RouteNoCalculate", "Route no calculate "));
    return false;
  }
  return true;
}

void RouteEditor::Print() {
  if (!ServiceGate()) return;
  // The report's window is the top-level window, not the editor.
  ShowRouteReport(db_, state_, prompter_, route_, window());
  FocusGrid();
}

// ExportPln, ExportK58 and ExportNa: routeeditor_exchange.cpp.

void RouteEditor::PointProperties() {
  // The point editor opens on the referenced point (kPunkt), not on the route-point row.
  if (!pointsOpen_ || PointCount() == 0 || CurrentRow() < 0) return;
  const int row = CurrentRow();
  PointEditor editor(db_, state_, prompter_,
                     model_->Record(row).value(RoutePointsModel::kPunkt).toLongLong(), window());
  editor.exec();
  // A moved point has cleared the route's FCalc: the grid shows the route as it now stands.
  if (editor.SavedCode() != 0) Requery(row);
  FocusGrid();
}

void RouteEditor::AirportProperties() {
  // This repeats UpdateActions's airport test, so a point that is not an airport never opens the
  // airport form.
  if (!Action("AAPProp")->isEnabled() || CurrentRow() < 0) return;
  const int row = CurrentRow();
  AirportForm form(db_, state_, prompter_,
                   model_->Record(row).value(RoutePointsModel::kPunkt).toLongLong(), window());
  // The form shows only when it could read its airport; either way the grid reloads afterwards.
  if (form.Open()) form.exec();
  Requery(row);
  FocusGrid();
}

// With the points open but empty, the user is asked whether to delete the route; a failed deletion
// shows its box and falls through to store the header. A refused store ignores the close, and
// Closed is emitted only when the close is accepted.
void RouteEditor::closeEvent(QCloseEvent* event) {
  bool deleted = false;
  if (pointsOpen_ && PointCount() == 0) {
    const Language lang = state_.Lang();
    if (prompter_.Ask(this, lang.Phrase("InRouteNoNorOnePoint", "In route no nor one point") +
                                QStringLiteral("\n\r") +
                                lang.Phrase("DeleteRoute", "Delete route") + u'?')) {
      BusyCursor busy;
      QString where, error;
      deleted = plotwise::DeleteRoute(db_, route_, &where, &error);
      busy.Release();
      if (!deleted) {
        // "PPM" as the failing table is reported as "Point".
        prompter_.Error(this,
                        DbErrorText(PhraseErrorRemoving(lang),
                                    where == u"PPM" ? QStringLiteral("Point") : where, error));
      }
    }
  }
  // A header that was never shown (its route could not be read) holds nothing of the route's:
  // storing its empty fields would erase the route's name and flight level.
  if (!deleted && headerShown_) {
    // A header that cannot be saved keeps the editor open with the typed text.
    if (!SaveRouteHeader()) {
      event->ignore();
      return;
    }
    ShowRouteHeader();
  }
  event->accept();
  emit Closed(route_);
}

}  // namespace plotwise
