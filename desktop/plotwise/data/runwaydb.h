// The airport form's writes: a runway with its threshold, the airport's correction beacon, and
// the runways' offsets from that beacon, which follow every change of either.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

inline constexpr int kMaxRunways = 10;

// A runway as the runway editor hands it over.
struct RunwayInput {
  qint64 code = 0;  // 0 adds a runway
  qint64 airport = 0;
  QString runway;
  QString dprm;
  QString bprm;
  QString ilsFreq;
  std::optional<double> course;  // magnetic course; 0 reads as none
  bool threshold = false;        // the threshold is defined
  QString ns = "N";
  QString ew = "E";
  QString lat;  // "99*99.99"
  QString lon;  // "999*99.99"
  std::optional<double> handVariation;
  QString magVarPath;
};

enum class RunwayField { kNone, kLatitude, kLongitude, kCourse };

struct RunwaySaveOutcome {
  bool ok = false;
  QString error;
  RunwayField focus = RunwayField::kNone;
  qint64 code = 0;
};

// Checks and stores the runway, then computes its offsets from the airport's beacon (or clears
// them). A failed store stops there: no offsets are computed for a row that was not written.
RunwaySaveOutcome SaveRunway(const RouteDb& db, const Language& language, const RunwayInput& input);

// Sets the airport's correction beacon (0 removes it) and computes the offsets of every runway
// that has a threshold, clearing the others, in one transaction. error is the box's text.
bool SetAirportBeacon(const RouteDb& db, const Language& language, qint64 airport, qint64 beacon,
                      QString* error);

// Computes the runway's offsets from its airport's beacon when the runway has a threshold with
// course and variation and the beacon a position; otherwise clears them. Runs inside the
// caller's transaction or alone.
bool UpdateRunwayOffsets(const RouteDb& db, qint64 runway, QString* error);

// The number of runways of the airport; -1 on failure.
int RunwayCount(const RouteDb& db, qint64 airport);

}  // namespace plotwise
