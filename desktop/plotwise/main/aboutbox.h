// The about box: the program's version, a credit line and contact addresses.
#pragma once

#include <QDialog>

class QLabel;

namespace plotwise {

struct AppState;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(const AppState& state, QWidget* parent = nullptr);

  // Opens a contact address: web pages and mail addresses only, handed to the desktop as an
  // address, never to a shell. Returns whether it was handed over.
  static bool OpenContact(const QString& address);

  QString VersionText() const;

 private:
  QLabel* version_;
};

}  // namespace plotwise
