// The correction beacons' writes: saving a beacon from the beacon editor and deleting one from
// the beacons list. A beacon that is deleted, or whose kind, angle or position changes, is taken
// off every airport, runway and route point that used it in the same transaction as the write.
#pragma once

#include <QString>
#include <optional>

#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

// A beacon as the editor hands it over.
struct BeaconInput {
  qint64 code = 0;  // 0 adds a beacon
  bool vor = true;  // a VOR-DME, else a short-range beacon
  QString id;
  QString name;
  QString ns = "N";
  QString ew = "E";
  QString lat;                  // "99*99.99"
  QString lon;                  // "999*99.99"
  QString freq;                 // VOR-DME: "000.000", 1..999.999
  std::optional<double> angle;  // VOR-DME
  QString channel;              // short-range beacon: "#00", at most 99
  int range = 0;                // VOR-DME: km, 1..1000
};

enum class BeaconField { kNone, kLatitude, kLongitude, kId, kHemisphere, kFreq, kChannel };

struct BeaconSaveOutcome {
  bool ok = false;
  QString error;
  BeaconField focus = BeaconField::kNone;
  qint64 code = 0;
};

// A short-range beacon's fixed range and angle.
inline constexpr int kShortRangeBeaconRange = 360;

// Checks and stores the beacon; an edit that changes the kind, the angle (to 0.1) or the
// coordinates clears the beacon's use in the same transaction.
BeaconSaveOutcome SaveBeacon(const RouteDb& db, const Language& language, const BeaconInput& input);

// Deletes the beacon and clears its use in one transaction; error is the box's text.
bool DeleteBeacon(const RouteDb& db, const Language& language, qint64 code, QString* error);

// The statements that take the beacon off airports (with their runways' offsets) and route points
// (with the leg values computed from it); the routes keep FCalc. Run inside the caller's
// transaction.
bool ClearBeaconUse(const RouteDb& db, qint64 code, QString* error);

}  // namespace plotwise
