// The busy cursor of the route calculator's windows: shown while an operation works, and the
// normal cursor back when it leaves scope or is released earlier (before a box).
#pragma once

#include <QApplication>

namespace plotwise {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { Release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Release() {
    if (active_) QApplication::restoreOverrideCursor();
    active_ = false;
  }
  // The busy cursor again after a box.
  void Restore() {
    if (!active_) QApplication::setOverrideCursor(Qt::WaitCursor);
    active_ = true;
  }

 private:
  bool active_ = true;
};

}  // namespace plotwise
