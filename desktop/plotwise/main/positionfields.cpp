/*
 * Builds the identifier and coordinate widgets that the record editors share, and the hand-entered
 * variation pair, attaching behaviour through event filters parented to the widget they watch, so
 * each filter is deleted with its widget. MakePositionFields creates the fields in tab order and
 * hooks both coordinate fields to CoordinateCheck. On a real loss of focus, CoordinateCheck defers
 * a validation to the event loop; the validation either rewrites the text in its normal form or
 * shows the error and returns the focus. HemisphereKeys lets the hemisphere lists take keypad
 * digits and letters, and ShowStoredPosition splits a stored coordinate into list and field.
 */
#include "main/positionfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "data/coords.h"
#include "data/routedb.h"
#include "main/appstate.h"
#include "main/language.h"
#include "main/prompter.h"

namespace plotwise {
namespace {

// A hemisphere list that also takes the digits of the numeric keypad's arrows and the letters.
class HemisphereKeys : public QObject {
 public:
  // The filter is a child of the box; box_ is compared with the watched object, so presses on any
  // other object pass through untouched.
  explicit HemisphereKeys(QComboBox* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The list's kind is read from its first item: a latitude list starts with "N", so a longitude
    // list ("E", "W") reacts only to 6, E, 4 and W. Example: pressing 2 on a longitude list leaves
    // index at -1, and the key goes on to the box.
    const bool latitude = box_->itemText(0) == "N";
    int index = -1;
    if (key == Qt::Key_8 || key == Qt::Key_N) index = latitude ? 0 : -1;
    if (key == Qt::Key_2 || key == Qt::Key_S) index = latitude ? 1 : -1;
    if (key == Qt::Key_6 || key == Qt::Key_E) index = latitude ? -1 : 0;
    if (key == Qt::Key_4 || key == Qt::Key_W) index = latitude ? -1 : 1;
    // Keys that mean nothing for this list, and every other key, are left to the box's own
    // handling.
    if (index < 0) return false;
    box_->setCurrentIndex(index);
    // Consuming the press stops the combo box's own keyboard search from also acting on it.
    return true;
  }

 private:
  QComboBox* box_;
};

// Checks a coordinate field's text when the focus leaves it, and reports a refusal through the
// prompter with the window's language.
class CoordinateCheck : public QObject {
 public:
  CoordinateCheck(QLineEdit* field, bool latitude, const AppState& state, Prompter& prompter)
      : QObject(field), field_(field), latitude_(latitude), state_(state), prompter_(prompter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window (a box, a list's pop-up) takes the focus only for a while.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // At this point focusWidget is read as the widget taking the focus, so a mouse click onto any
    // push button skips the check.
    if (reason == Qt::MouseFocusReason &&
        qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr) {
      return false;
    }
    // After the focus has moved: the box must not open inside the focus change.
    QTimer::singleShot(0, field_, [this] { Check(); });
    // Every path returns false, so the field still gets its own focus-out handling.
    return false;
  }

 private:
  void Check() {
    // The timer was given field_ as its context, so the call is dropped if the field is destroyed
    // first; a field hidden or disabled by then, as in a closing editor, is not checked.
    if (!field_->isVisible() || !field_->isEnabled()) return;
    // displayText includes the input mask's separators and blanks, so it is never simply empty;
    // the digit test tells a typed value from an untouched one.
    const QString text = field_->displayText();
    if (std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); })) {
      return;  // nothing typed
    }
    // The validator gives an optional text: when present, it is the coordinate in its normal form
    // and replaces what was typed.
    const auto valid = latitude_ ? ValidateLatitudeText(text) : ValidateLongitudeText(text);
    if (valid) {
      field_->setText(*valid);
      return;
    }
    const Language lang = state_.Lang();
    prompter_.Error(field_->window(), latitude_ ? PhraseErrorOfEnteringLatitude(lang)
                                                : PhraseErrorOfEnteringLongitude(lang));
    // Runs after the prompter returns, so the field takes the focus back with its text selected.
    FocusAndSelect(field_);
  }

  QLineEdit* field_;
  bool latitude_;
  const AppState& state_;
  Prompter& prompter_;
};

// Makes a two-item hemisphere list with the key filter; HemisphereKeys treats a first item of "N"
// as the mark of a latitude list.
QComboBox* MakeHemisphere(QWidget* owner, const char* name, const QString& first,
                          const QString& second) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  box->addItems({first, second});
  // The filter's parent is the box, so the box deletes it.
  box->installEventFilter(new HemisphereKeys(box));
  return box;
}

}  // namespace

PositionFields MakePositionFields(QWidget* owner, const AppState& state, Prompter& prompter) {
  PositionFields f;
  f.id = new QLineEdit(owner);
  f.id->setObjectName("PID");
  f.id->setMaxLength(10);
  QLineEdit* id = f.id;
  // textEdited fires only for the user's edits, not for setText, so upper-casing here does not
  // call itself again; the caret is put back where it was.
  QObject::connect(id, &QLineEdit::textEdited, id, [id](const QString& text) {
    const int at = id->cursorPosition();
    id->setText(text.toUpper());
    id->setCursorPosition(at);
  });
  // Made in their tab order.
  f.ns = MakeHemisphere(owner, "PNS", "N", "S");
  f.lat = new QLineEdit(owner);
  f.lat->setObjectName("PLAT");
  f.lat->setInputMask("99*99.99");
  f.ew = MakeHemisphere(owner, "PEW", "E", "W");
  f.lon = new QLineEdit(owner);
  f.lon->setObjectName("PLON");
  f.lon->setInputMask("999*99.99");
  // Only the two coordinate fields get the leave check; the hemisphere lists hold nothing but
  // their two items.
  CheckCoordinateOnLeaving(f.lat, true, state, prompter);
  CheckCoordinateOnLeaving(f.lon, false, state, prompter);
  return f;
}

void CheckCoordinateOnLeaving(QLineEdit* field, bool latitude, const AppState& state,
                              Prompter& prompter) {
  // The check object is parented to the field, so it lives exactly as long as the field.
  field->installEventFilter(new CoordinateCheck(field, latitude, state, prompter));
}

void FocusAndSelect(QLineEdit* field) {
  field->setFocus();
  // Selecting after focusing means the next key typed replaces the refused text.
  field->selectAll();
}

QHBoxLayout* PairRow(QWidget* first, QWidget* wide) {
  auto* row = new QHBoxLayout;
  row->addWidget(first);
  // Stretch 1 gives the second widget all width left over, while the first keeps its size hint.
  row->addWidget(wide, 1);
  return row;
}

void ShowStoredPosition(QComboBox* ns, QLineEdit* lat, QComboBox* ew, QLineEdit* lon,
                        const QString& storedLat, const QString& storedLon) {
  // The texts are split after CommaToDot. Example: "N55*58.20" selects N (index 0) and puts
  // "55*58.20" in the field.
  const QString latText = CommaToDot(storedLat);
  const QString lonText = CommaToDot(storedLon);
  // Any first letter other than S (or W) selects the first item, N (or E).
  ns->setCurrentIndex(latText.startsWith(u'S') ? 1 : 0);
  ew->setCurrentIndex(lonText.startsWith(u'W') ? 1 : 0);
  // mid(1) drops the hemisphere letter, and the field's input mask shapes the rest.
  lat->setText(latText.mid(1));
  lon->setText(lonText.mid(1));
}

HandVariationFields MakeHandVariationFields(QWidget* owner, const Captions& c) {
  auto* hand =
      new QCheckBox(c("ManualEnteringMD", "Manual entering the magnetic declension"), owner);
  hand->setObjectName("CHMS");
  auto* variation = new QDoubleSpinBox(owner);
  variation->setObjectName("PHMS");
  variation->setDecimals(1);
  variation->setRange(-359.9, 359.9);
  // Only the check box is visible after this; nothing here links the box to the spin box, so the
  // caller must show and hide the value.
  variation->setVisible(false);
  // Both widgets are children of owner but in no layout yet; the caller places them, for instance
  // with PairRow.
  return {hand, variation};
}

}  // namespace plotwise
