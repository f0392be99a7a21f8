/*
 * Implements the Prompter interface with modal message boxes captioned with the program title, all
 * built by MakeMessageBox, and hands the simulator-folder question to FolderChooser. Each public
 * method passes an icon and a button set to Run, which executes the box and returns the button
 * pressed. Only AskBeforeReplacing names a default button, No.
 */
#include "main/prompter.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "main/appstate.h"
#include "main/fitsizes.h"
#include "main/folderchooser.h"

namespace plotwise {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons) {
  // owner is the box's parent, while the unique_ptr owns its memory: deleting a QObject that has a
  // parent also removes it from the parent's children.
  auto box = std::make_unique<QMessageBox>(icon, kProgramTitle, text, buttons, owner);
  // The box sizes itself from its layout; a spacer across the layout's bottom sets its least
  // width.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    // The spacer's width is the title's width less the grid's left and right margins, so that
    // margins plus spacer come to the title width. Example: a title 300 pixels wide with margins
    // of 11 each gives a spacer of 278.
    const int width = TitleWidth(box.get(), box->windowTitle()) - grid->contentsMargins().left() -
                      grid->contentsMargins().right();
    // Added in a new row after the last one and spanning every column, with zero height, so it
    // widens the box without making it taller.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

namespace {

// The box's default button is the one the style picks (Yes of Yes and No) unless one is given.
QMessageBox::StandardButton Run(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, icon, text, buttons);
  // exec returns the pressed StandardButton as an int, which is cast back.
  if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box->exec());
}

}  // namespace

void DialogPrompter::Error(QWidget* owner, const QString& text) {
  Run(owner, QMessageBox::Critical, text, QMessageBox::Ok);
}

void DialogPrompter::Information(QWidget* owner, const QString& text) {
  Run(owner, QMessageBox::Information, text, QMessageBox::Ok);
}

void DialogPrompter::Warning(QWidget* owner, const QString& text) {
  Run(owner, QMessageBox::Warning, text, QMessageBox::Ok);
}

bool DialogPrompter::Ask(QWidget* owner, const QString& text) {
  return Run(owner, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool DialogPrompter::AskBeforeReplacing(QWidget* owner, const QString& text) {
  return Run(owner, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

void DialogPrompter::ChooseSimulatorFolder(QWidget* owner, AppState& state) {
  // The chooser runs modally on the stack and writes the choice into state itself.
  FolderChooser chooser(state, *this, FolderTarget::kSimulator, owner);
  chooser.exec();
}

}  // namespace plotwise
