/*
 * Shows the points from the QPSel query in a search grid, with the Type column coloured by point
 * type. Open reads the rows, clears the results, hides the code and coordinate columns and places
 * the current row; exec runs Open before going modal. Confirm copies from the current row either
 * the ID and coordinates or the code, depending on the mode, while Cancel resets them, so callers
 * read the Selected accessors after the dialog closes. LoadLanguage fills titles_, which Open
 * later puts on the header.
 */
#include "main/pointselectdialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "data/routedb.h"
#include "data/statements.h"
#include "main/appstate.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// Columns of QPSel.
enum Field { kCodeField, kIdField, kNameField, kTypeField, kLatField, kLonField };

// The Type column in the colour of its point type.
class TypeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base options are filled first; only the Text palette entry is then replaced with the
  // colour for the cell's type string.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->palette.setColor(QPalette::Text, PointTypeColour(index.data().toString()));
  }
};

}  // namespace

PointSelectDialog::PointSelectDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                                     int mode, qint64 currentPunkt, QWidget* parent)
    : QDialog(parent),
      db_(db),
      state_(state),
      prompter_(prompter),
      mode_(mode),
      currentPunkt_(currentPunkt) {
  setObjectName("F_PPMSel");
  model_ = new QSqlQueryModel(this);
  grid_ = new SearchGrid(this);
  grid_->setObjectName("GM");
  grid_->setModel(model_);
  grid_->SetSearchColumn(kIdField);
  grid_->setItemDelegateForColumn(kTypeField, new TypeDelegate(grid_));
  // A double click acts as OK, taking the grid's current row.
  connect(grid_, &QTableView::doubleClicked, this, [this] { Confirm(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(MakeNavigator(grid_, this));
  buttons->addStretch();
  const OkCancelButtons okCancel = AddOkCancel(this, [this] { Confirm(); }, [this] { Cancel(); });
  buttons->addWidget(okCancel.ok);
  buttons->addWidget(okCancel.cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  LoadLanguage();
  resize(480, 420);
}

QAction* PointSelectDialog::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

// The actions are found as direct children named AOK and ACancel; titles_ must stay in the order
// ID, Name, Type because Open indexes it by field minus kIdField.
void PointSelectDialog::LoadLanguage() {
  const Captions c(state_.Lang());
  setWindowTitle(c("SelectPoint", "Select point"));
  Action("AOK")->setText(c("OK", "OK"));
  Action("ACancel")->setText(c("Cancel", "Cancel"));
  grid_->setToolTip(
      c("EnterTheInitialSymbolsForSearching", "Enter the initial symbols for searching"));
  titles_ = {c("ID", "ID"), c("Name", "Name"), c("Type", "Type")};
}

void PointSelectDialog::ClearResults() {
  code_ = 0;
  id_.clear();
  lat_.clear();
  lon_.clear();
}

bool PointSelectDialog::Open() {
  // Results are reset on each open so a choice from an earlier showing does not survive one that
  // ends without Confirm.
  ClearResults();
  QString error;
  // On failure the model is cleared so no stale rows stay listed, and false makes exec reject
  // without showing the dialog.
  if (!ReadAllRows(db_, model_, sql::kQPSel, {}, &error)) {
    model_->clear();
    prompter_.Error(this, DbErrorText(PhraseErrorQueryOpen(state_.Lang()), "PPMSel", error));
    return false;
  }
  // Widths are indexed by field; the zeros belong to hidden columns and are never applied.
  const int widths[] = {0, 70, 250, 90, 0, 0};
  for (int field = 0; field <= kLonField; ++field) {
    const bool shown = field == kIdField || field == kNameField || field == kTypeField;
    grid_->setColumnHidden(field, !shown);
    if (shown) {
      grid_->setColumnWidth(field, widths[field]);
      // Example: kNameField (2) takes titles_[1], the Name caption.
      model_->setHeaderData(field, Qt::Horizontal, titles_[field - kIdField]);
    }
  }
  // In kLocateCurrent mode the row is the one RowWithCode finds for currentPunkt_ in the code
  // column; the other modes start on the first row.
  grid_->SelectRow(mode_ == kLocateCurrent ? RowWithCode(model_, kCodeField, currentPunkt_, 0) : 0);
  grid_->setFocus();
  return true;
}

int PointSelectDialog::exec() {
  if (!Open()) return QDialog::Rejected;
  return QDialog::exec();
}

void PointSelectDialog::Confirm() {
  const int row = grid_->CurrentRow();
  // With no current row the results stay cleared and the dialog still accepts, so callers see code
  // 0 or empty texts.
  if (row >= 0) {
    const QSqlRecord record = model_->record(row);
    // Both code modes set only code_; identifier mode leaves code_ at 0.
    if (mode_ == kIdentifier) {
      id_ = record.value(kIdField).toString();
      lat_ = record.value(kLatField).toString();
      lon_ = record.value(kLonField).toString();
    } else {
      code_ = record.value(kCodeField).toLongLong();
    }
  }
  accept();
}

void PointSelectDialog::Cancel() {
  ClearResults();
  reject();
}

}  // namespace plotwise
