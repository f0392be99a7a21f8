// The route calculator's boxes and questions in window tests: recorded, and answered from a
// script, so that no modal box stops a test.
#pragma once

#include <QPointer>
#include <QStringList>
#include <deque>

#include "main/appstate.h"
#include "main/prompter.h"
#include "main/splash.h"

namespace plotwise::testing {

// Records the boxes and answers the questions from a script.
class FakePrompter : public Prompter {
 public:
  void Error(QWidget*, const QString& text) override {
    NoteSplash();
    errors.push_back(text);
  }
  void Information(QWidget*, const QString& text) override {
    NoteSplash();
    infos.push_back(text);
  }
  void Warning(QWidget*, const QString& text) override {
    NoteSplash();
    warnings.push_back(text);
  }
  bool Ask(QWidget*, const QString& text) override {
    NoteSplash();
    questions.push_back(text);
    return answer;
  }
  // Recorded with the other questions, and also apart.
  bool AskBeforeReplacing(QWidget* owner, const QString& text) override {
    replaceQuestions.push_back(text);
    return Ask(owner, text);
  }
  void ChooseSimulatorFolder(QWidget*, AppState& state) override {
    NoteSplash();
    ++folderQuestions;
    state.settings.fsPath = folders.empty() ? QString() : folders.front();
    if (!folders.empty()) folders.pop_front();
  }

  QStringList errors, infos, warnings, questions;
  QStringList replaceQuestions;  // the questions whose Yes replaces the user's files
  bool answer = true;
  std::deque<QString> folders;
  int folderQuestions = 0;
  // With a splash given: whether it was visible at each box or question.
  QPointer<SplashForm> splash;
  QList<bool> splashVisibleAtBox;

 private:
  void NoteSplash() {
    if (splash) splashVisibleAtBox.push_back(splash->isVisible());
  }
};

}  // namespace plotwise::testing
