// One seat on the cabin picture: shows the picture of its class and state and reports mouse
// presses with its row and seat index.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace loadsheet {

// The four seat pictures. A picture that could not be loaded is null; seats then draw a plain
// box of kFallbackSeatSize so that the cabin still works.
struct SeatPictures {
  QPixmap economyEmpty;
  QPixmap economyLoad;
  QPixmap businessEmpty;
  QPixmap businessLoad;
};

constexpr int kFallbackSeatSize = 14;

class SeatWidget : public QWidget {
  Q_OBJECT
 public:
  SeatWidget(int row, int seat, bool business, const SeatPictures* pictures, QWidget* parent);

  int Row() const { return row_; }
  int Seat() const { return seat_; }
  bool Occupied() const { return occupied_; }
  void SetOccupied(bool occupied);

 signals:
  void Pressed(int row, int seat, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const QPixmap& Picture() const;

  int row_;
  int seat_;
  bool business_;
  bool occupied_ = false;
  const SeatPictures* pictures_;
};

}  // namespace loadsheet
