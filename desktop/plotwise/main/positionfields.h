// The identifier and position fields that the point, beacon and MO point editors share.
#pragma once

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace plotwise {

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

// A hemisphere list with its coordinate beside it, as one form row.
QHBoxLayout* HemisphereRow(QComboBox* hemisphere, QLineEdit* coordinate);

}  // namespace plotwise
