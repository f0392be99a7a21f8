// The correction beacons' windows: the list of VOR-DME and short-range beacons (an MDI child of
// the main window) and the modal beacon editor.
#pragma once

#include "main/recordwindows.h"

class QDoubleSpinBox;
class QFormLayout;
class QRadioButton;
class QSpinBox;

namespace plotwise {

// The list's columns, as kQRSBN selects them.
enum RsbnField {
  kRsbnCode,
  kRsbnId,
  kRsbnName,
  kRsbnLat,
  kRsbnLon,
  kRsbnFreq,
  kRsbnFvor,
  kRsbnAngle,
  kRsbnChannel,
};

class BeaconEditor : public RecordEditor {
  Q_OBJECT
 public:
  BeaconEditor(const RouteDb& db, const AppState& state, Prompter& prompter, qint64 code,
               QWidget* parent = nullptr);

  bool Save() override;
  void SetKind(bool vor);

 private:
  void Load();

  QRadioButton* vor_;
  QRadioButton* rsbn_;
  QDoubleSpinBox* freq_;
  QDoubleSpinBox* angle_;
  QSpinBox* channel_;
  QSpinBox* range_;
  QFormLayout* form_;
};

class BeaconsList : public RecordList<BeaconEditor> {
  Q_OBJECT
 public:
  BeaconsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent = nullptr);

  bool Open();
  void Requery(qint64 code) override;
  void Delete();
};

}  // namespace plotwise
