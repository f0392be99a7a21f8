// The load planner: plans passengers, cargo, equipment and fuel of the Vk-730M, shows weights,
// limits and centre of gravity, and writes the payload into the simulator's aircraft file.
#include <QApplication>
#include <csignal>

#include "main_window.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit a write fails and is reported (the old file stays) instead of the
  // signal ending the program with the user's plan.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QApplication app(argc, argv);
  std::unique_ptr<loadsheet::MainWindow> window = loadsheet::MainWindow::Create(
      loadsheet::Environment::Default(QCoreApplication::applicationDirPath()));
  if (!window) return 0;  // no usable aircraft file
  // The window sizes itself to its contents and centres itself as it first shows.
  window->show();
  return app.exec();
}
