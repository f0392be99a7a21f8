/*
 * Builds the about dialog: a drawn 64x64 picture, the bold program title, a version label and a
 * credit line, stacked above an OK button that accepts. The dialog is deleted when it closes
 * (WA_DeleteOnClose). VersionText reads the version label's text back.
 */
#include "main/aboutbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/appstate.h"

namespace plotwise {
namespace {

// The painted picture is used, with no image resource. drawArc takes angles in sixteenths of a
// degree, so this arc starts at 30° and sweeps 120°. Its bounding rectangle reaches y = 96, below
// the 64-pixel pixmap.
QPixmap AboutPicture() {
  QPixmap pixmap(64, 64);
  pixmap.fill(QColor(10, 30, 60));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 255, 255), 3));
  p.drawArc(QRectF(6, 16, 52, 80), 30 * 16, 120 * 16);
  return pixmap;
}

}  // namespace

AboutBox::AboutBox(const AppState& state, QWidget* parent) : QDialog(parent) {
  setObjectName("F_About");
  // The dialog frees itself on close, so a pointer to it must not be used after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  const Captions c(state.Lang());
  setWindowTitle(c("FAboutTitle", "About"));
  auto* picture = new QLabel(this);
  picture->setPixmap(AboutPicture());
  auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(kProgramTitle), this);
  // Kept as a member so that VersionText can read back what is shown.
  version_ = new QLabel(QStringLiteral("Version: ") + kVersionText, this);
  auto* credit = new QLabel("Navigational calculator for the Vk-730M route computer.", this);
  credit->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addWidget(version_, 0, Qt::AlignHCenter);
  layout->addWidget(credit);
  layout->addWidget(buttons);
}

QString AboutBox::VersionText() const { return version_->text(); }

}  // namespace plotwise
