#include "main/positionfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/coords.h"
#include "main/language.h"

namespace plotwise {
namespace {

// A hemisphere list that also takes the digits of the numeric keypad's arrows and the letters.
class HemisphereKeys : public QObject {
 public:
  explicit HemisphereKeys(QComboBox* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool latitude = box_->itemText(0) == "N";
    int index = -1;
    if (key == Qt::Key_8 || key == Qt::Key_N) index = latitude ? 0 : -1;
    if (key == Qt::Key_2 || key == Qt::Key_S) index = latitude ? 1 : -1;
    if (key == Qt::Key_6 || key == Qt::Key_E) index = latitude ? -1 : 0;
    if (key == Qt::Key_4 || key == Qt::Key_W) index = latitude ? -1 : 1;
    if (index < 0) return false;
    box_->setCurrentIndex(index);
    return true;
  }

 private:
  QComboBox* box_;
};

QComboBox* MakeHemisphere(QWidget* owner, const char* name, const QString& first,
                          const QString& second) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  box->addItems({first, second});
  box->installEventFilter(new HemisphereKeys(box));
  return box;
}

}  // namespace

PositionFields MakePositionFields(QWidget* owner) {
  PositionFields f;
  f.id = new QLineEdit(owner);
  f.id->setObjectName("PID");
  f.id->setMaxLength(10);
  QLineEdit* id = f.id;
  QObject::connect(id, &QLineEdit::textEdited, id, [id](const QString& text) {
    const int at = id->cursorPosition();
    id->setText(text.toUpper());
    id->setCursorPosition(at);
  });
  f.ns = MakeHemisphere(owner, "PNS", "N", "S");
  f.ew = MakeHemisphere(owner, "PEW", "E", "W");
  f.lat = new QLineEdit(owner);
  f.lat->setObjectName("PLAT");
  f.lat->setInputMask("99*99.99");
  f.lon = new QLineEdit(owner);
  f.lon->setObjectName("PLON");
  f.lon->setInputMask("999*99.99");
  QLineEdit* lat = f.lat;
  QLineEdit* lon = f.lon;
  QObject::connect(lat, &QLineEdit::editingFinished, lat, [lat] {
    if (const auto text = ValidateLatitudeText(lat->displayText())) lat->setText(*text);
  });
  QObject::connect(lon, &QLineEdit::editingFinished, lon, [lon] {
    if (const auto text = ValidateLongitudeText(lon->displayText())) lon->setText(*text);
  });
  return f;
}

QHBoxLayout* PairRow(QWidget* first, QWidget* wide) {
  auto* row = new QHBoxLayout;
  row->addWidget(first);
  row->addWidget(wide, 1);
  return row;
}

void ShowStoredPosition(QComboBox* ns, QLineEdit* lat, QComboBox* ew, QLineEdit* lon,
                        const QString& storedLat, const QString& storedLon) {
  const QString latText = CommaToDot(storedLat);
  const QString lonText = CommaToDot(storedLon);
  ns->setCurrentIndex(latText.startsWith(u'S') ? 1 : 0);
  ew->setCurrentIndex(lonText.startsWith(u'W') ? 1 : 0);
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
  variation->setVisible(false);
  return {hand, variation};
}

}  // namespace plotwise
