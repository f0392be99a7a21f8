// The about box: the program's name and version. The project has no web page or mail address of
// its own to show.
#pragma once

#include <QDialog>

namespace loadsheet {

constexpr const char* kProgramVersion = "Program version - 2.1.0.0 (Vk730M version)";

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace loadsheet
