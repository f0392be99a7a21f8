/*
 * Builds a frameless, always-on-top 400 by 400 splash window, centred on the primary screen's
 * available area. It holds a painted picture, a status label and a progress bar that counts up to
 * kStartupSteps. Start-up calls Step once per step, which sets the text, advances the bar and,
 * while the window is visible, raises and repaints it at once. The change therefore shows even
 * while start-up keeps the event loop busy. Status and Position read back the label text and the
 * bar value.
 */
#include "main/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "main/appstate.h"

namespace plotwise {
namespace {

// The splash picture: a great-circle arc between two airfields over a dark sky.
QPixmap SplashPicture(const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(QColor(10, 30, 60));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen arc(QColor(0, 255, 255), 3);
  p.setPen(arc);
  // The ellipse is 1.4 times the picture's height, so it reaches below the pixmap and only its
  // upper arc shows. drawArc takes angles in sixteenths of a degree, here from 35 to 145 degrees.
  const QRectF box(30, 60, size.width() - 60, size.height() * 1.4);
  p.drawArc(box, 35 * 16, 110 * 16);
  p.setBrush(QColor(255, 255, 255));
  p.setPen(Qt::NoPen);
  // The dots sit on the arc's ends. cos 35° ≈ 0.819 gives the x offset, and 1 − sin 35° ≈ 0.426
  // gives the y offset from the box's top; the left dot mirrors the right one for 145 degrees.
  p.drawEllipse(
      QPointF(box.center().x() + box.width() / 2 * 0.819, box.top() + box.height() / 2 * 0.426), 6,
      6);
  p.drawEllipse(
      QPointF(box.center().x() - box.width() / 2 * 0.819, box.top() + box.height() / 2 * 0.426), 6,
      6);
  p.setPen(QColor(255, 255, 255));
  QFont font = p.font();
  font.setPointSize(26);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(0, size.height() * 0.55, size.width(), 50), Qt::AlignCenter, kProgramTitle);
  return pixmap;
}

}  // namespace

// Above the main window, which shows while start-up runs, until start-up hides it.
SplashForm::SplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("F_Start");
  setFixedSize(400, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  auto* picture = new QLabel(this);
  picture->setPixmap(SplashPicture(QSize(400, 330)));
  layout->addWidget(picture);
  lStatus_ = new QLabel(this);
  lStatus_->setObjectName("LStatus");
  lStatus_->setAlignment(Qt::AlignCenter);
  layout->addWidget(lStatus_);
  volga1_ = new QProgressBar(this);
  volga1_->setObjectName("Volga1");
  volga1_->setRange(0, kStartupSteps);
  volga1_->setValue(0);
  volga1_->setTextVisible(false);
  volga1_->setStyleSheet("QProgressBar::chunk { background-color: aqua; }");
  layout->addWidget(volga1_);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Puts the widget's centre on the screen's centre; without a primary screen the window keeps
    // its default position.
    move(screen->availableGeometry().center() - rect().center());
  }
}

void SplashForm::Step(const QString& text) {
  lStatus_->setText(text);
  // std::min keeps the bar at kStartupSteps when Step is called more often than that.
  volga1_->setValue(std::min(volga1_->value() + 1, kStartupSteps));
  if (isVisible()) {
    raise();
    // repaint paints synchronously, unlike update, which would wait for the event loop.
    repaint();
  }
}

QString SplashForm::Status() const { return lStatus_->text(); }
int SplashForm::Position() const { return volga1_->value(); }

}  // namespace plotwise
