// The window tests start from a copy of the sample program folder in a temporary folder.
#pragma once

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "data/magvar.h"
#include "data/routedb.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/inifile.h"
#include "main/mainwindow.h"
#include "main/paths.h"
#include "main/searchgrid.h"
#include "main/settings.h"
#include "test_files.h"

namespace plotwise::testing {

// Copies the sample database and, when asked, the sample settings into programDir, both
// writable by their owner.
inline bool CopySampleProgram(const QString& programDir, bool withSettings) {
  constexpr auto kWritable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QString database = programDir + "/plotwisedb.pwb";
  if (!QDir().mkpath(programDir) || !QFile::copy(PLOTWISE_SAMPLE_DB, database) ||
      !QFile::setPermissions(database, kWritable)) {
    return false;
  }
  if (!withSettings) return true;
  const QString settings = SettingsFilePath(programDir);
  return QFile::copy(PLOTWISE_SAMPLE_SETTINGS, settings) &&
         QFile::setPermissions(settings, kWritable);
}

// The fixture of the tests of the database windows: before each test a fresh copy of the sample
// program folder with its settings and a fake prompter; the main window started on it as the user
// starts it, and what the tests read of it.
class SampleProgramWindows {
 protected:
  // For the test class's init() and cleanup().
  void SetUpProgram() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(CopySampleProgram(ProgramDir(), true));
    state_ = AppState{};
    state_.programDir = ProgramDir();
    prompter_ = std::make_unique<FakePrompter>();
  }
  void TearDownProgram() {
    main_.reset();
    prompter_.reset();
    dir_.reset();
  }

  QString ProgramDir() const { return dir_->filePath("program"); }
  // A simulator folder of the test's own, for the tests that import and export routes.
  QString SimDir() const { return dir_->filePath("sim") + u'/'; }
  // Gives SimDir() the variation grid of the sample settings' simulator folder.
  bool CopyMagVarGridToSim() const {
    const QString grid = ResolveBelow(
        IniFile::Load(SettingsFilePath(ProgramDir())).Value("SETUP", "FSPath", QString()),
        kMagVarRelativePath);
    return WriteFile(QDir::fromNativeSeparators(ResolveBelow(SimDir(), kMagVarRelativePath)),
                     ReadFile(grid));
  }
  const RouteDb& Db() const { return main_->Database(); }
  // The first value the statement selects; invalid when it selects none.
  QVariant Value(const QString& statement) {
    QSqlQuery q(Db().Connection());
    return q.exec(statement) && q.next() ? q.value(0) : QVariant();
  }
  // Starts and shows the main window; false when it does not start.
  bool StartMain() {
    main_ = std::make_unique<MainWindow>(state_, *prompter_, nullptr);
    if (!main_->Start()) return false;
    main_->show();
    return true;
  }
  // Starts the main window and opens the child window of its menu action; null when either fails.
  template <typename Child>
  Child* OpenChild(const char* action) {
    if (!StartMain()) return nullptr;
    main_->findChild<QAction*>(action, Qt::FindDirectChildrenOnly)->trigger();
    QMdiSubWindow* child = main_->Children()->currentSubWindow();
    return child != nullptr ? qobject_cast<Child*>(child->widget()) : nullptr;
  }
  template <typename W>
  static W* Get(QWidget* parent, const char* name) {
    return parent->findChild<W*>(name);
  }
  // The texts of a grid's column, top to bottom.
  static QStringList Column(const SearchGrid* grid, int column) {
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      texts << model->index(row, column).data().toString();
    }
    return texts;
  }

  // Whether the texts follow the order, letters of either case alike.
  static bool InOrder(const QStringList& texts, Qt::SortOrder order) {
    for (qsizetype i = 1; i < texts.size(); ++i) {
      const int c = texts[i - 1].compare(texts[i], Qt::CaseInsensitive);
      if (order == Qt::AscendingOrder ? c > 0 : c < 0) return false;
    }
    return true;
  }
  // A click on the column's title, as the user clicks it.
  static void ClickTitle(SearchGrid* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  // A list sorted by its titles: it opens by ID ascending with the marker on ID; each column
  // goes from no sort to ascending, then descending and ascending again.
  static void CheckTitleSorting(SearchGrid* grid, int id, int name) {
    QHeaderView* header = grid->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), id);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(InOrder(Column(grid, id), Qt::AscendingOrder));
    struct Step {
      int column;
      Qt::SortOrder order;
    };
    const Step steps[] = {
        {name, Qt::AscendingOrder}, {name, Qt::DescendingOrder}, {name, Qt::AscendingOrder},
        {id, Qt::AscendingOrder},   {id, Qt::DescendingOrder},   {id, Qt::AscendingOrder},
    };
    for (const Step& step : steps) {
      ClickTitle(grid, step.column);
      QCOMPARE(header->sortIndicatorSection(), step.column);
      QCOMPARE(header->sortIndicatorOrder(), step.order);
      QVERIFY2(InOrder(Column(grid, step.column), step.order),
               qPrintable(Column(grid, step.column).join('|')));
    }
  }

  std::unique_ptr<QTemporaryDir> dir_;
  AppState state_;
  std::unique_ptr<FakePrompter> prompter_;
  std::unique_ptr<MainWindow> main_;
};

}  // namespace plotwise::testing
