/*
 * Builds the export dialog: a radio group whose ids are the Aircraft values, and a ten-column grid
 * of twenty checkable cell buttons with ids 1 to 20. Confirm reads the checked aircraft and cell.
 * It then writes the route's navigation data into that cell, reports the second aircraft as
 * unavailable and stays open, or writes the planner CSV, which ignores the cell. Both exports run
 * under a busy cursor that is released before the result box. The dialog closes with accept
 * whether the export succeeded or failed.
 */
#include "main/exportdialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "export/nvudata.h"
#include "export/routecsv.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/language.h"
#include "main/prompter.h"
#include "main/windowparts.h"

namespace plotwise {

ExportDialog::ExportDialog(const RouteDb& db, const AppState& state, Prompter& prompter,
                           qint64 route, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      db_(db),
      state_(state),
      prompter_(prompter),
      route_(route) {
  setObjectName("F_PSH");

  aircraftBox_ = new QGroupBox(this);
  aircraftBox_->setObjectName("RGAir");
  auto* aircraftLayout = new QVBoxLayout(aircraftBox_);
  aircraft_ = new QButtonGroup(this);
  // The ids run 0 to 2 like the Aircraft enum, so idClicked passes them straight to SetAircraft.
  for (int id = kVk730; id <= kPz33; ++id) {
    auto* radio = new QRadioButton(aircraftBox_);
    aircraft_->addButton(radio, id);
    aircraftLayout->addWidget(radio);
  }
  aircraft_->button(kVk730)->setChecked(true);
  connect(aircraft_, &QButtonGroup::idClicked, this, &ExportDialog::SetAircraft);

  cellBox_ = new QGroupBox(this);
  cellBox_->setObjectName("GB1");
  auto* cellLayout = new QGridLayout(cellBox_);
  cells_ = new QButtonGroup(this);
  cells_->setExclusive(true);
  for (int cell = 1; cell <= kCells; ++cell) {
    auto* button = new QToolButton(cellBox_);
    // The names run B01 to B20, padded to two digits.
    button->setObjectName(QStringLiteral("B%1").arg(cell, 2, 10, QChar(u'0')));
    button->setText(QString::number(cell));
    button->setCheckable(true);
    button->setMinimumSize(32, 28);
    cells_->addButton(button, cell);
    // Ten per row: cell 13 goes to row 1, column 2.
    cellLayout->addWidget(button, (cell - 1) / 10, (cell - 1) % 10);
  }
  // Cell 1 is pressed from the start, so Cell returns a valid id before the user picks one.
  cells_->button(1)->setChecked(true);

  const OkCancelButtons okCancel = AddOkCancel(this, [this] { Confirm(); }, [this] { reject(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okCancel.ok);
  buttons->addWidget(okCancel.cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(aircraftBox_);
  layout->addWidget(cellBox_);
  layout->addLayout(buttons);
  // A fixed size makes the dialog follow its contents, so it shrinks when the cell box hides.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  LoadLanguage();
}

QAction* ExportDialog::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void ExportDialog::LoadLanguage() {
  const Captions c(state_.Lang());
  setWindowTitle(c("FNA", "Export to NA"));
  aircraftBox_->setTitle(c("Aircraft", "Aircraft"));
  aircraft_->button(kVk730)->setText(c.Aircraft("QVVK730B2", "QV VK-730B2"));
  aircraft_->button(kRm48)->setText(c.Aircraft("QVRM48M", "QV RM-48M") + QStringLiteral(" (") +
                                    c("TemporarilyInaccessible", "Temporarily inaccessible") +
                                    u')');
  aircraft_->button(kPz33)->setText(c.Aircraft("PZ33RV", "PZ-33RV"));
  cellBox_->setTitle(c("ChooseCell", "Choose number of cell"));
  Action("AOK")->setText(c("OK", "OK"));
  Action("ACancel")->setText(c("Cancel", "Cancel"));
}

void ExportDialog::SetAircraft(int aircraft) {
  // An id with no button checks nothing but still sets the cell box's visibility.
  if (QAbstractButton* button = aircraft_->button(aircraft)) button->setChecked(true);
  cellBox_->setVisible(aircraft != kPz33);
}

void ExportDialog::SetCell(int cell) {
  if (QAbstractButton* button = cells_->button(cell)) button->setChecked(true);
}

// checkedId returns -1 when no button is checked.
int ExportDialog::Cell() const { return cells_->checkedId(); }

int ExportDialog::CurrentAircraft() const { return aircraft_->checkedId(); }

void ExportDialog::Confirm() {
  const int cell = Cell();
  // This rejects -1 or any id outside 1 to 20 before any export, even for the CSV export that
  // ignores the cell.
  if (cell < 1 || cell > kCells) return;
  const Language lang = state_.Lang();
  const QString success = lang.Phrase("ExportIsMadeSuccessfully", "Export is made successfully");
  switch (CurrentAircraft()) {
    case kVk730: {
      BusyCursor busy;
      QString error;
      const bool ok = ExportNvuData(db_, state_.settings, route_, cell, &error, lang);
      // The cursor is released before the box, so the box shows the normal cursor.
      busy.Release();
      if (ok) {
        prompter_.Information(this, success);
      } else {
        prompter_.Error(this, error);
      }
      // The dialog closes after a failure too, once the error box has shown.
      accept();
      return;
    }
    case kRm48:
      prompter_.Information(this,
                            lang.Phrase("TemporarilyInaccessible", "Temporarily inaccessible"));
      // There is no accept here, so the dialog stays open for another choice.
      return;
    case kPz33: {
      BusyCursor busy;
      const ExchangeOutcome outcome = ExportRoutePlannerCsv(db_, lang, state_.settings, route_);
      busy.Release();
      if (outcome.ok) {
        prompter_.Information(this, success);
      } else {
        prompter_.Error(this, outcome.message);
      }
      accept();
      return;
    }
    // This covers -1, when no aircraft is checked.
    default:
      return;
  }
}

}  // namespace plotwise
