// The progress boxes the code under test makes, each followed from the moment it is made through
// its bar, whether it ever shows or not: a box shows only once its work has taken half a second,
// so a test that waited for it to show would depend on the machine's speed.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStringList>
#include <QTest>
#include <functional>
#include <utility>

namespace plotwise::testing {

class ProgressBoxes : public QObject {
 public:
  // Whether the test presses Cancel in the box at this value of its bar.
  using CancelWhen = std::function<bool(const QProgressDialog& box, int value)>;

  explicit ProgressBoxes(CancelWhen cancel = {}) : cancel_(std::move(cancel)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ProgressBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }
  ProgressBoxes(const ProgressBoxes&) = delete;
  ProgressBoxes& operator=(const ProgressBoxes&) = delete;

  // Each box shown as soon as its bar first moves, as on a machine too slow for its work to end
  // within half a second, and the work held until the box is the active window (it has the keys),
  // for waitMs at most.
  void ShowEachAtOnce(int waitMs) { showWaitMs_ = waitMs; }

  QStringList labels;   // what the boxes said while their bars moved, in order (a label repeats
                        // only after another)
  int cancelled = 0;    // the boxes the test cancelled
  int shown = 0;        // the boxes ShowEachAtOnce showed
  int neverActive = 0;  // of those, the boxes that did not become the active window

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A box's bar is among the children it adds as it is made.
    if (event->type() != QEvent::ChildAdded) return false;
    auto* box = qobject_cast<QProgressDialog*>(watched);
    if (box == nullptr || followed_.contains(box)) return false;
    auto* bar = box->findChild<QProgressBar*>();
    if (bar == nullptr) return false;
    followed_ << box;
    connect(bar, &QProgressBar::valueChanged, this, [this, box = QPointer(box)](int value) {
      if (box == nullptr) return;
      if (labels.isEmpty() || labels.last() != box->labelText()) labels << box->labelText();
      if (showWaitMs_ > 0 && !shownBoxes_.contains(box)) {
        shownBoxes_ << box;
        ++shown;
        box->show();
        if (!QTest::qWaitFor([&box] { return box != nullptr && box->isActiveWindow(); },
                             showWaitMs_)) {
          ++neverActive;
        }
        if (box == nullptr) return;
      }
      // Once: cancelling resets the bar, which moves it again.
      if (cancel_ && !cancelledBoxes_.contains(box) && cancel_(*box, value)) {
        cancelledBoxes_ << box;
        ++cancelled;
        box->cancel();
      }
    });
    return false;
  }

 private:
  CancelWhen cancel_;
  QList<QPointer<QProgressDialog>> followed_;
  QList<QPointer<QProgressDialog>> cancelledBoxes_;
  QList<QPointer<QProgressDialog>> shownBoxes_;
  int showWaitMs_ = 0;
};

}  // namespace plotwise::testing
