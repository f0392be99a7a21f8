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

struct AppState;
class Captions;
class Prompter;

struct PositionFields {
  QLineEdit* id;   // "PID": upper case, at most 10 characters
  QComboBox* ns;   // "PNS": N or S; also the keys 8 and 2
  QLineEdit* lat;  // "PLAT": mask "99*99.99"
  QComboBox* ew;   // "PEW": E or W; also the keys 6 and 4
  QLineEdit* lon;  // "PLON": mask "999*99.99"
};

// Builds the fields as children of owner, in the tab order identifier, latitude hemisphere,
// latitude, longitude hemisphere, longitude. Leaving a coordinate checks it
// (CheckCoordinateOnLeaving).
PositionFields MakePositionFields(QWidget* owner, const AppState& state, Prompter& prompter);

// Leaving the coordinate field for another field of its window checks what was typed: a valid
// coordinate is shown in its normal form; an impossible or half-typed one gets the error box,
// and the field the focus back with its text selected. An empty field is left alone. A click on
// a button leaves the check to the button's own action (Save checks, Cancel discards).
void CheckCoordinateOnLeaving(QLineEdit* field, bool latitude, const AppState& state,
                              Prompter& prompter);

// A field refused by a check: focused, its text selected, so that typing replaces it.
void FocusAndSelect(QLineEdit* field);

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
