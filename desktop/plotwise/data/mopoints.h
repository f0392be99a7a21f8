// The MO points calculation: for each MO point of an airport, its position relative to each of
// the airport's runways whose threshold is defined, in GOCalc (one row per point, a column set
// per runway).
#pragma once

#include <QString>

#include "calc/routecalc.h"
#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

// GOCalc holds the column sets VPPk, Xk, Yk and MCk for k = 1 to this; further runways are
// left out.
inline constexpr int kMoRunwayColumns = 10;

struct MoOffsets {
  double x = 0;  // km across the runway, to the right positive, rounded to 0.1
  double y = 0;  // km along the runway, rounded to 0.1
};

// The point's position relative to the threshold of a runway with this magnetic course and
// variation (degrees). A point on the threshold is 0 and 0; never -0.
MoOffsets MoPointOffsets(const GeoPoint& threshold, double course, double variation,
                         const GeoPoint& point);

struct MoOutcome {
  bool ok = false;
  QString error;  // the box to show
  int rows = 0;   // GOCalc rows written
};

// Rebuilds GOCalc for the airport's MO points, in one transaction: a failure leaves GOCalc as
// it was. No MO points or no runway with a threshold is refused with its phrase.
MoOutcome CalculateMoPoints(const RouteDb& db, const Language& language, qint64 airport);

}  // namespace plotwise
