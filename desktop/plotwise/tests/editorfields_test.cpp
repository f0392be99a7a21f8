// The record editors' fields as the user types into them, on the offscreen platform and a copy of
// the sample database: the tab order of the point, beacon and MO point editors, the coordinate
// checks on leaving a field and on saving, and the beacon editor's fields by kind.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "event_waits.h"
#include "main/airportform.h"
#include "main/beaconslist.h"
#include "main/moready.h"
#include "main/pointslist.h"
#include "sample_program.h"

using namespace plotwise;
using desktop::testing::DeliverPendingEvents;
using desktop::testing::kEventWaitMs;
using plotwise::testing::SampleProgramWindows;

namespace {

constexpr qint64 kUuee = 1;  // a sample airport

// The name of the field that has the focus; a spin box's own text field counts as the box.
QString FocusedField() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return QString();
  if (focus->objectName() == "qt_spinbox_lineedit") focus = focus->parentWidget();
  return focus->objectName();
}

}  // namespace

class EditorFieldsTest : public QObject, SampleProgramWindows {
  Q_OBJECT

 private:
  struct Editor {
    const char* name;
    std::function<QDialog*()> make;
  };
  // The four editors with coordinate fields, each new for the test.
  QList<Editor> Editors() {
    return {
        {"point", [this] { return new PointEditor(Db(), state_, *prompter_, 0, main_.get()); }},
        {"beacon", [this] { return new BeaconEditor(Db(), state_, *prompter_, 0, main_.get()); }},
        {"MO point",
         [this] { return new MoPointEditor(Db(), state_, *prompter_, kUuee, 0, main_.get()); }},
        {"runway",
         [this] {
           auto* editor = new RunwayEditor(Db(), state_, *prompter_, kUuee, 0, main_.get());
           editor->findChild<QCheckBox*>("CFT")->setChecked(true);
           return editor;
         }},
    };
  }
  // Shows the editor as the active window.
  static bool Show(QDialog* editor) {
    editor->show();
    editor->activateWindow();
    return QTest::qWaitForWindowActive(editor, kEventWaitMs);
  }
  static void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

 private slots:
  void init() {
    SetUpProgram();
    QVERIFY(StartMain());
  }
  void cleanup() { TearDownProgram(); }

  void tabFollowsTheForm() {
    struct Case {
      const char* name;
      std::function<QDialog*()> make;
      QStringList order;
    };
    const Case cases[] = {
        {"point",
         [this] { return new PointEditor(Db(), state_, *prompter_, 0, main_.get()); },
         {"PType", "PID", "PName", "PNS", "PLAT", "PEW", "PLON", "PFreq"}},
        {"beacon",
         [this] { return new BeaconEditor(Db(), state_, *prompter_, 0, main_.get()); },
         {"PID", "PName", "PNS", "PLAT", "PEW", "PLON", "PFreq", "PAngle"}},
        {"MO point",
         [this] { return new MoPointEditor(Db(), state_, *prompter_, kUuee, 0, main_.get()); },
         {"PID", "PNS", "PLAT", "PEW", "PLON"}},
    };
    for (const Case& c : cases) {
      std::unique_ptr<QDialog> editor(c.make());
      QVERIFY2(Show(editor.get()), c.name);
      editor->findChild<QWidget*>(c.order.first())->setFocus();
      QStringList visited{FocusedField()};
      while (visited.size() < c.order.size()) {
        Tab();
        visited << FocusedField();
      }
      QCOMPARE(visited, c.order);
      QVERIFY2(prompter_->errors.isEmpty(), qPrintable(prompter_->errors.join('|')));
    }
  }

  void leavingACoordinateChecksIt() {
    for (const Editor& e : Editors()) {
      prompter_->errors.clear();
      std::unique_ptr<QDialog> editor(e.make());
      QVERIFY2(Show(editor.get()), e.name);
      auto* lat = editor->findChild<QLineEdit*>("PLAT");
      lat->setFocus();
      // Leaving an empty field says nothing, once the check that leaving it sets going has run.
      Tab();
      QVERIFY(DeliverPendingEvents());
      QVERIFY2(prompter_->errors.isEmpty(), e.name);
      // An impossible latitude: the box, and the field back with its text selected.
      lat->setFocus();
      QTest::keyClicks(lat, "950000");
      Tab();
      VK_TRY_COMPARE(prompter_->errors, QStringList{"Error of entering latitude"});
      VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lat));
      QCOMPARE(lat->selectedText(), QString("95*00.00"));
      // Typing replaces it; half of a latitude is refused the same way.
      QTest::keyClicks(lat, "55");
      QCOMPARE(lat->displayText(), QString("55*  .  "));
      Tab();
      VK_TRY_COMPARE(prompter_->errors.size(), 2);
      VK_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lat));
      QCOMPARE(lat->selectedText(), QString("55*  .  "));
      QTest::keyClicks(lat, "553000");
      Tab();
      VK_TRY_VERIFY(QApplication::focusWidget() != lat);
      QVERIFY(DeliverPendingEvents());
      QCOMPARE(prompter_->errors.size(), 2);
      QCOMPARE(lat->text(), QString("55*30.00"));
    }
  }

  void savingAHalfTypedCoordinateIsRefusedWithTheFieldSelected() {
    for (const Editor& e : Editors()) {
      prompter_->errors.clear();
      std::unique_ptr<QDialog> editor(e.make());
      QVERIFY2(Show(editor.get()), e.name);
      if (auto* id = editor->findChild<QLineEdit*>("PID")) id->setText("HALF");
      if (auto* runway = editor->findChild<QLineEdit*>("PRunway")) runway->setText("09");
      if (auto* course = editor->findChild<QDoubleSpinBox*>("PCourse")) course->setValue(90);
      editor->findChild<QLineEdit*>("PLAT")->setText("553000");
      auto* lon = editor->findChild<QLineEdit*>("PLON");
      lon->setText("037");
      lon->setFocus();
      QTest::keyClick(lon, Qt::Key_Return);  // Save
      QCOMPARE(prompter_->errors, QStringList{"Error of entering longitude"});
      QVERIFY2(editor->isVisible(), e.name);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lon));
      QCOMPARE(lon->selectedText(), QString("037*  .  "));
    }
    QCOMPARE(Value("SELECT count(*) FROM Punkts WHERE ID = 'HALF'").toInt(), 0);
    QCOMPARE(Value("SELECT count(*) FROM RSBN WHERE ID = 'HALF'").toInt(), 0);
    QCOMPARE(Value("SELECT count(*) FROM GOPunkts WHERE ID = 'HALF'").toInt(), 0);
  }

  void beaconEditorShowsTheFieldsOfItsKindWithTheirLabels() {
    BeaconEditor editor(Db(), state_, *prompter_, 0, main_.get());
    editor.show();
    auto* form = editor.findChild<QFormLayout*>();
    QVERIFY(form != nullptr);
    auto label = [form, &editor](const char* field) {
      return form->labelForField(editor.findChild<QWidget*>(field))->isVisibleTo(&editor);
    };
    auto shown = [&editor](const char* field) {
      return editor.findChild<QWidget*>(field)->isVisibleTo(&editor);
    };
    // Adding: a VOR-DME, its angle as empty as the other fields.
    QVERIFY(editor.findChild<QDoubleSpinBox*>("PAngle")->text().trimmed().isEmpty());
    QVERIFY(editor.findChild<QDoubleSpinBox*>("PFreq")->text().trimmed().isEmpty());
    for (const bool vor : {true, false, true}) {
      editor.SetKind(vor);
      for (const char* field : {"PAngle", "PRange"}) {
        QCOMPARE(shown(field), vor);
        QCOMPARE(label(field), vor);
      }
      QCOMPARE(shown("PChannel"), !vor);
      QCOMPARE(label("PChannel"), !vor);
    }
    // An angle left empty is stored as 0.
    editor.findChild<QLineEdit*>("PID")->setText("NOA");
    editor.findChild<QLineEdit*>("PLAT")->setText("550000");
    editor.findChild<QLineEdit*>("PLON")->setText("0370000");
    editor.findChild<QDoubleSpinBox*>("PFreq")->setValue(113.5);
    QVERIFY2(editor.Save(), qPrintable(prompter_->errors.join('|')));
    QCOMPARE(Value("SELECT Angle FROM RSBN WHERE ID = 'NOA'").toDouble(), 0.0);
  }
};

QTEST_MAIN(EditorFieldsTest)
#include "editorfields_test.moc"
