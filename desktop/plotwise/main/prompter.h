// The message boxes and the simulator-folder question of the route calculator, behind one
// interface so that the windows can be driven by tests without modal boxes.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace plotwise {

struct AppState;

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void Error(QWidget* owner, const QString& text) = 0;
  virtual void Information(QWidget* owner, const QString& text) = 0;
  virtual void Warning(QWidget* owner, const QString& text) = 0;
  // Yes/No question; true for Yes.
  virtual bool Ask(QWidget* owner, const QString& text) = 0;
  // Yes/No question whose Yes replaces files of the user's: No is its default button, so that
  // Return leaves them as they are; true for Yes.
  virtual bool AskBeforeReplacing(QWidget* owner, const QString& text) = 0;
  // Shows the folder chooser for the simulator folder; it sets state.settings.fsPath, or
  // empties it on Cancel.
  virtual void ChooseSimulatorFolder(QWidget* owner, AppState& state) = 0;
};

// A message box with the program title as caption, wide enough for the title bar to show that
// caption whole however short the text.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons);

// Modal message boxes with the program title as caption, and the real folder chooser.
class DialogPrompter : public Prompter {
 public:
  void Error(QWidget* owner, const QString& text) override;
  void Information(QWidget* owner, const QString& text) override;
  void Warning(QWidget* owner, const QString& text) override;
  bool Ask(QWidget* owner, const QString& text) override;
  bool AskBeforeReplacing(QWidget* owner, const QString& text) override;
  void ChooseSimulatorFolder(QWidget* owner, AppState& state) override;
};

}  // namespace plotwise
