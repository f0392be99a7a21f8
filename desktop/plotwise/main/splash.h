// The splash form shown while the program starts: a picture, the status line of the current
// start-up step and a meter of the seven steps.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace plotwise {

inline constexpr int kStartupSteps = 7;

class SplashForm : public QWidget {
  Q_OBJECT
 public:
  explicit SplashForm(QWidget* parent = nullptr);

  // Shows the step's text and advances the meter by one, painting at once.
  void Step(const QString& text);

  QString Status() const;
  int Position() const;

 private:
  QLabel* lStatus_;
  QProgressBar* volga1_;
};

}  // namespace plotwise
