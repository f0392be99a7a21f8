// The load planner: plans passengers, cargo, equipment and fuel of the Vk-730M, shows weights,
// limits and centre of gravity, and writes the payload into the simulator's aircraft file.
#include <QApplication>
#include <QScreen>

#include "main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::unique_ptr<loadsheet::MainWindow> window = loadsheet::MainWindow::Create(
      loadsheet::Environment::Default(QCoreApplication::applicationDirPath()));
  if (!window) return 0;  // no usable aircraft file
  if (QScreen* screen = window->screen()) {
    window->move(screen->availableGeometry().center() - window->rect().center());
  }
  window->show();
  return app.exec();
}
