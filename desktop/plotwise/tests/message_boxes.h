// The message boxes the code under test shows with exec(), each handed to the test once it is the
// active window (it has the keys), from the box's own event loop: the test then answers it as the
// user does, with a key, and reads what it showed.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>
#include <utility>

namespace plotwise::testing {

class MessageBoxes : public QObject {
 public:
  // What a box showed when it became active.
  struct Shown {
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton focused = QMessageBox::NoButton;  // the button with the focus
  };
  using Answer = std::function<void(QMessageBox& box)>;

  explicit MessageBoxes(Answer answer) : answer_(std::move(answer)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~MessageBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  QList<Shown> shown;  // in order

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || answered_.contains(box)) return false;
    answered_ << box;
    // Read and answered once the activation, and the focus it gives, have been delivered, as the
    // user sees the box and presses a key then.
    QMetaObject::invokeMethod(
        this,
        [this, box = QPointer<QMessageBox>(box)] {
          if (box == nullptr) return;
          Shown seen{box->text(), box->standardButton(box->defaultButton()), QMessageBox::NoButton};
          for (QAbstractButton* button : box->buttons()) {
            if (button->hasFocus()) seen.focused = box->standardButton(button);
          }
          shown << seen;
          answer_(*box);
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  Answer answer_;
  QList<QPointer<QMessageBox>> answered_;
};

}  // namespace plotwise::testing
