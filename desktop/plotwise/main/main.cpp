// The route calculator: splash, main window and its start-up sequence, then the message loop.
#include <QApplication>
#include <QDir>

#include "main/appstate.h"
#include "main/mainwindow.h"
#include "main/prompter.h"
#include "main/splash.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(plotwise::kProgramTitle);
  plotwise::AppState state;
  state.programDir = QCoreApplication::applicationDirPath();
  plotwise::DialogPrompter prompter;

  auto* splash = new plotwise::SplashForm;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  plotwise::MainWindow window(state, prompter, splash);
  window.show();
  splash->raise();  // the splash stays in front of the window until start-up completes
  QApplication::processEvents();
  if (!window.Start()) {
    delete splash;
    return 1;
  }
  return QApplication::exec();
}
