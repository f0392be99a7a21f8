/*
 * Builds a fixed-size about box: a column holding the program's name, its version string from the
 * header, and an OK button whose acceptance closes the dialog.
 */
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace loadsheet {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Skarnwerk Trimora Vk730M", this));
  layout->addWidget(new QLabel(kProgramVersion, this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace loadsheet
