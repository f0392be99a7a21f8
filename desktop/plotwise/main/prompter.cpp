#include "main/prompter.h"

#include <QMessageBox>

#include "main/appstate.h"
#include "main/folderchooser.h"

namespace plotwise {

void DialogPrompter::Error(QWidget* owner, const QString& text) {
  QMessageBox::critical(owner, kProgramTitle, text);
}

void DialogPrompter::Information(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, kProgramTitle, text);
}

void DialogPrompter::Warning(QWidget* owner, const QString& text) {
  QMessageBox::warning(owner, kProgramTitle, text);
}

bool DialogPrompter::Ask(QWidget* owner, const QString& text) {
  return QMessageBox::question(owner, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void DialogPrompter::ChooseSimulatorFolder(QWidget* owner, AppState& state) {
  FolderChooser chooser(state, *this, FolderTarget::kSimulator, owner);
  chooser.exec();
}

}  // namespace plotwise
