// The about box: program version and the maker's web address, which opens in the browser.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace loadsheet {

constexpr const char* kProgramVersion = "Program version - 2.1.0.0 (Vk730M version)";
constexpr const char* kWebAddress = "https://vk730m.example.org/";

// Only an http or https address with a host is opened, and only as an address handed to the
// desktop's browser, never through a shell.
bool IsWebAddress(const QString& text);

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

 private:
  QLabel* lblUrl_;
};

}  // namespace loadsheet
