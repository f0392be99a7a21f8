#include "about_dialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "messages.h"

namespace loadsheet {

bool IsWebAddress(const QString& text) {
  QUrl url(text, QUrl::StrictMode);
  QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Skarnwerk Trimora Vk730M", this));
  layout->addWidget(new QLabel(kProgramVersion, this));
  layout->addWidget(
      new QLabel(QString::fromStdString(Message(MessageKey::kQuestionsWelcome)), this));
  lblUrl_ = new QLabel(this);
  lblUrl_->setObjectName("lblUrl");
  lblUrl_->setText(QString("<a href=\"%1\">%1</a>").arg(QString(kWebAddress).toHtmlEscaped()));
  lblUrl_->setTextFormat(Qt::RichText);
  lblUrl_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(lblUrl_, &QLabel::linkActivated, this, [](const QString& link) {
    if (IsWebAddress(link)) QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
  });
  layout->addWidget(lblUrl_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace loadsheet
