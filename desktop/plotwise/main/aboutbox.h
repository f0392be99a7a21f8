// The about box: the program's name and version and a credit line. The project has no web page
// or mail address of its own to show.
#pragma once

#include <QDialog>

class QLabel;

namespace plotwise {

struct AppState;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(const AppState& state, QWidget* parent = nullptr);

  QString VersionText() const;

 private:
  QLabel* version_;
};

}  // namespace plotwise
