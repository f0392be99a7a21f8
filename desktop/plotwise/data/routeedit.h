// The route editor's writes: the route's header, its points and their correction beacons, and a
// new route between two airports. Each operation runs whole in one transaction on the database's
// connection: renumbering with the insert or delete it makes room for, and clearing the route's
// calculated flag with the edit that makes its legs stale. A failure rolls everything back, so
// the points stay numbered 1..n and FCalc never claims legs that were changed.
#pragma once

#include <QString>
#include <QVariant>

#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

struct EditOutcome {
  bool ok = false;
  QString error;    // the box to show on failure: phrase, data set, CR LF, the database's message
  qint64 code = 0;  // the row the operation added (new point, new route)
};

// Sets the route's Name (apostrophes stored as backquotes) and FL.
EditOutcome SaveRouteHeader(const RouteDb& db, const Language& language, qint64 route,
                            const QString& name, int flightLevel);

// Inserts the point punkt as number afterNumber + 1, moving the points behind it one place
// down, and clears FCalc. afterNumber is 0 for a route without points.
EditOutcome AddRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                          int afterNumber, qint64 punkt);

// Puts punkt in place of the route point's point and clears the leg values that depended on
// the old one (MPU, S, RSBN, Dm), and with them FCalc: even the same point again loses its
// leg's length and beacon, so the route has to be calculated anew.
EditOutcome ChangeRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point, qint64 punkt);

// Deletes the route point and moves the points behind it one place up, and clears FCalc.
EditOutcome DeleteRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point);

// Makes beacon the correction beacon of the leg that starts at the route point; FCalc is
// cleared only when the beacon differs from the one the leg had.
EditOutcome SetPointBeacon(const RouteDb& db, const Language& language, qint64 route, qint64 point,
                           qint64 beacon);

// Removes the leg's correction beacon and clears FCalc.
EditOutcome ClearPointBeacon(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point);

// An airport as route creation reads it from QAPFrom and QAPTo.
struct Airport {
  qint64 code = 0;
  QString id;
  QString name;
  QString lat;         // "N57*20.00"
  QString lon;         // "E061*55.00"
  QVariant elevation;  // H; Null reads as 0
};

// The airport's line of a simulator flight plan: "UUEE, N55* 58.35', E37* 24.89', +000192.00".
QString AirportPlanLine(const Airport& airport);

// Creates the route "<departure name> - <destination name>" (not calculated) with the departure
// as point 1 and the destination as point 2; a failure leaves no route behind. The same airport
// may be both ends.
EditOutcome CreateRouteBetween(const RouteDb& db, const Language& language,
                               const Airport& departure, const Airport& destination);

}  // namespace plotwise
