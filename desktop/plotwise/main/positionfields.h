// The identifier and position fields that the point, beacon and MO point editors share, and the
// hand-entered variation of the point and runway editors.
#pragma once

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLineEdit;
class QString;
class QWidget;

namespace plotwise {

class Captions;

struct PositionFields {
  QLineEdit* id;   // "PID": upper case, at most 10 characters
  QComboBox* ns;   // "PNS": N or S; also the keys 8 and 2
  QLineEdit* lat;  // "PLAT": mask "99*99.99"
  QComboBox* ew;   // "PEW": E or W; also the keys 6 and 4
  QLineEdit* lon;  // "PLON": mask "999*99.99"
};

// Builds the fields as children of owner. Leaving a coordinate shows it in its normal form when
// it is one.
PositionFields MakePositionFields(QWidget* owner);

// Two fields as one form row, the second taking the room left (a hemisphere list and its
// coordinate, the hand-variation box and its value).
QHBoxLayout* PairRow(QWidget* first, QWidget* wide);

// Shows a stored coordinate pair ("N55*58.20", "E037*24.90") in the hemisphere lists and
// coordinate fields.
void ShowStoredPosition(QComboBox* ns, QLineEdit* lat, QComboBox* ew, QLineEdit* lon,
                        const QString& storedLat, const QString& storedLon);

struct HandVariationFields {
  QCheckBox* hand;            // "CHMS": the variation is entered by hand
  QDoubleSpinBox* variation;  // "PHMS": degrees to a tenth, hidden until hand is checked
};

HandVariationFields MakeHandVariationFields(QWidget* owner, const Captions& c);

}  // namespace plotwise
