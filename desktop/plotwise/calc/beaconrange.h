// The correction beacons within reach of a position: the candidates the beacon choice lists,
// nearest first, for a route point (route editor) or an airport (airport form).
#pragma once

#include <QString>
#include <optional>

#include "calc/routecalc.h"
#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

// The distance in km from position to a beacon whose reception range is rangeKm: nothing when the
// beacon is farther than its range.
std::optional<double> DistanceWithinRange(const GeoPoint& position, const GeoPoint& beacon,
                                          double rangeKm);

// Rebuilds RSBNSelect with every beacon of RSBN whose distance from position is at most its
// Range, the distance L rounded to 0.1. A beacon without a Range or without readable coordinates
// reaches nowhere. Returns the number of candidates, or -1 with the box to show in error; a
// failure keeps the list as it was.
int FillBeaconCandidates(const RouteDb& db, const Language& language, const GeoPoint& position,
                         QString* error);

}  // namespace plotwise
