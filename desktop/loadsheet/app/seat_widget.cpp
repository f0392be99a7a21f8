/*
 * Each seat picks one of the four shared pictures by its class and its occupied flag, sizes itself
 * once when it is built, repaints only when the flag really changes, and passes left and right
 * presses on with its row and seat.
 */
#include "seat_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace loadsheet {

SeatWidget::SeatWidget(int row, int seat, bool business, const SeatPictures* pictures,
                       QWidget* parent)
    : QWidget(parent), row_(row), seat_(seat), business_(business), pictures_(pictures) {
  // Names the seat after its place, e.g. row 3, seat 2 gives "_3_2".
  setObjectName(QString("_%1_%2").arg(row).arg(seat));
  const QPixmap& picture = Picture();
  // occupied_ is still false here, so the size comes from the empty picture, and a later change of
  // state does not resize the seat.
  resize(picture.isNull() ? QSize(kFallbackSeatSize, kFallbackSeatSize) : picture.size());
}

const QPixmap& SeatWidget::Picture() const {
  if (business_) return occupied_ ? pictures_->businessLoad : pictures_->businessEmpty;
  return occupied_ ? pictures_->economyLoad : pictures_->economyEmpty;
}

void SeatWidget::SetOccupied(bool occupied) {
  if (occupied_ == occupied) return;
  occupied_ = occupied;
  update();
}

void SeatWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPixmap& picture = Picture();
  if (!picture.isNull()) {
    painter.drawPixmap(0, 0, picture);
    return;
  }
  // Shrunk by one pixel so that the outline drawn by the pen stays inside the widget.
  QRect box = rect().adjusted(0, 0, -1, -1);
  painter.setPen(Qt::darkGray);
  painter.setBrush(occupied_ ? QColor(business_ ? "#c0392b" : "#3d7fd9") : QColor(Qt::white));
  painter.drawRect(box);
}

void SeatWidget::mousePressEvent(QMouseEvent* event) {
  // Other buttons are ignored.
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
    emit Pressed(row_, seat_, event->button());
  }
}

}  // namespace loadsheet
