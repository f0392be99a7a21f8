// The load planner's main window as it opens on a 1024 x 768 screen under an X server with a
// window manager (run by run_under_wm.sh): whole on the screen with its frame, every control
// inside it without scrolling, in either language and with either sample layout, and resizable.
// The frame and what the window manager offers are read from the X server with xwininfo and
// xprop.
#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "event_waits.h"
#include "main_window.h"

using namespace loadsheet;
using desktop::testing::kEventWaitMs;

namespace {

void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
    QFile::copy(entry.filePath(), to + "/" + entry.fileName());
  }
}

QString Describe(const QWidget* widget) {
  QString name = widget->objectName();
  if (name.isEmpty() && widget->property("tag").toInt() != 0) {
    name = "tag " + widget->property("tag").toString();
  }
  return QStringLiteral("%1 %2").arg(widget->metaObject()->className(), name);
}

// What an X client program prints about the window, empty when it fails.
QString XOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(kEventWaitMs) || process.exitCode() != 0) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window with its frame as the X server shows it: the window's place and size on the screen
// and the frame's borders that the window manager announces; empty until it has framed it.
QRect FrameOnScreen(const QWidget* window) {
  const QString id = QString::number(window->winId());
  const QString info = XOutput("xwininfo", {"-id", id});
  const QString extents = XOutput("xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
  auto number = [&info](const char* label) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(label)).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  };
  const QRegularExpressionMatch borders =
      QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)").match(extents);
  if (!borders.hasMatch() || number("Width") <= 0) return {};
  const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                     number("Width"), number("Height"));
  return client.adjusted(-borders.captured(1).toInt(), -borders.captured(3).toInt(),
                         borders.captured(2).toInt(), borders.captured(4).toInt());
}

QString Text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class WmFitTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;

  QString Folder() const { return dir_->path(); }

  Environment Env() {
    Environment env;
    env.programFolder = Folder();
    env.chooseAircraftFile = [](const QString&, const QString&) { return QString(); };
    env.showMessage = [](QMessageBox::Icon, const QString& title, const QString& text) {
      QFAIL(qPrintable(title + ": " + text));
    };
    env.random = [] { return 0; };
    env.runDialog = [](QDialog& dialog) { dialog.close(); };
    env.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(21, 5, 1)); };
    env.chooseSaveFile = [](QWidget*) { return QString(); };
    env.choosePrinter = [](QPrinter&, QWidget*) { return false; };
    return env;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      QSKIP("needs an X server with a window manager (run_under_wm.sh)");
    }
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    for (const char* folder : {"cfg", "lng", "img"}) {
      CopyFolder(QStringLiteral(LOADSHEET_DATA "/") + folder, Folder() + "/" + folder);
    }
    QVERIFY(QFile::copy(LOADSHEET_SAMPLE_AIRCRAFT, Folder() + "/Aircraft.cfg"));
  }
  void cleanup() { dir_.reset(); }

  void windowShowsEveryControl_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("layout");
    for (const char* language : {"English.lng", "Russian.lng"}) {
      for (int layout : {0, 1}) {
        QTest::addRow("%s, layout %d", language, layout) << QString(language) << layout;
      }
    }
  }
  void windowShowsEveryControl() {
    QFETCH(QString, language);
    QFETCH(int, layout);
    QFile config(Folder() + "/config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("[main]\r\nshow_scheme=0\r\naircraft_cfg=%1\r\nlast_cfg=%2\r\n"
                                "lng_file=%3\r\n")
                     .arg(Folder() + "/Aircraft.cfg")
                     .arg(layout)
                     .arg(language)
                     .toUtf8());
    config.close();

    std::unique_ptr<MainWindow> window = MainWindow::Create(Env());
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), kEventWaitMs));
    // Whole on the screen, frame included, once the window manager has framed it.
    QRect frame;
    VK_TRY_VERIFY((frame = FrameOnScreen(window.get())).height() > window->height());
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(Text(frame) + " on " + Text(screen)));

    // Nothing to scroll, and every control inside the window and inside its own box.
    auto* scroll = window->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    const QRect shown(scroll->viewport()->mapTo(window.get(), QPoint(0, 0)),
                      scroll->viewport()->size());
    QWidget* content = scroll->widget();
    int controls = 0;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
      if (widget->isWindow() || !widget->isVisibleTo(window.get())) continue;
      const QRect inWindow(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
      QVERIFY2(shown.contains(inWindow), qPrintable(Describe(widget) + " at " + Text(inWindow) +
                                                    ", window shows " + Text(shown)));
      QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()),
               qPrintable(Describe(widget) + " at " + Text(widget->geometry()) + " in " +
                          Describe(widget->parentWidget()) + " of " +
                          Text(widget->parentWidget()->rect())));
      ++controls;
    }
    QVERIFY(controls > 100);  // the seats among them

    // The user may resize it: the window manager offers to.
    QVERIFY(window->minimumSize() != window->maximumSize());
    QVERIFY2(XOutput("xprop", {"-id", QString::number(window->winId()), "_NET_WM_ALLOWED_ACTIONS"})
                 .contains("_NET_WM_ACTION_RESIZE"),
             "the window manager offers no resizing");
  }
};

QTEST_MAIN(WmFitTest)
#include "wm_fit_test.moc"
