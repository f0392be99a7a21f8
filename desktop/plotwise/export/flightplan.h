// Simulator flight plans (".PLN" files of the 2004 simulator): INI files with the one section
// [flightplan]. The route calculator imports a plan as a new route, adding the points its
// database lacks, and saves a calculated route as a plan.
//
// Keys written, in this order: title, description, type, routetype, cruising_altitude (feet; a
// flight level that is a whole hundred of feet, stored in metres, as that hundred),
// departure_id, destination_id, then waypoint.0, waypoint.1, ... one per route point:
//   "UUEE, A, N55* 58.33', E37* 24.88', +000622.00, "
// (identifier, kind letter, latitude, longitude, altitude in feet). The simulator itself writes
// the long form with three leading fields, ", UUEE, , UUEE, A, ...". Which form a plan uses is
// read from its last line: ", ," there means the long form.
//
// Plans are written whole with CR LF line ends for their Windows readers; reading accepts LF.
#pragma once

#include <QString>

#include "data/routedb.h"
#include "export/exchange.h"
#include "main/language.h"

namespace plotwise {

inline constexpr char kPlanSection[] = "flightplan";
inline constexpr double kFeetPerMetreForPlans = 3.280839895;

// The largest plan imported. A route round the earth with a waypoint every 400 m has 100,000
// waypoints, and written in the long form with ten-letter identifiers it stays below 16 MB; a
// plan beyond either is no real one and is refused before it is read.
inline constexpr int kMaxPlanWaypoints = 100000;
inline constexpr qint64 kMaxPlanBytes = 16 * 1024 * 1024;

// The last line of the file's text: trailing empty lines and a final line break do not count.
// Empty when the file cannot be read or holds no text.
QString PlanLastLine(const QString& fileName);
// The number after "waypoint." on the last line (the part before "=", of that the part after its
// first "."), or -1 when it cannot be read or is negative.
int LastWaypointNumber(const QString& fileName);
// Whether the last line contains ", ,": the long waypoint form.
bool HasLeadingEmptyFields(const QString& fileName);

// "<AP_V> to <AP_P> (by Plotwise).PLN", each identifier made safe for a file name.
QString ProposedPlanName(const QString& depAirport, const QString& destAirport);

// One waypoint value of a plan, its leading fields already dropped, read into a point's fields.
struct PlanWaypoint {
  QString id;
  QString type;  // "Airport", "NDB", "VOR" or "Intersection"
  QString lat;   // "N47*26.99"
  QString lon;   // "W122*18.60"
  double altitude = 0.0;
};
// False, with what is wrong in error, for an empty identifier, coordinates that give no valid
// coordinate text or an altitude that is not a number.
bool ParsePlanWaypoint(const QString& value, PlanWaypoint* waypoint, QString* error);

// The waypoint value written for a point: its identifier, type, coordinate texts and elevation
// (feet; null or 0 writes "+000000.00"). False, with the reason in error, for an elevation that
// is no whole number of feet within the integers.
bool PlanWaypointValue(const QString& id, const QString& type, const QString& lat,
                       const QString& lon, const QVariant& elevation, QString* value,
                       QString* error);

struct PlanImport {
  bool ok = false;
  qint64 route = -1;  // the route created, also when its waypoints failed; -1 when none
  QString message;    // the error box's text when not ok
};

// Imports the plan as a new route named after the file. A plan larger than kMaxPlanBytes or with
// more than kMaxPlanWaypoints waypoints is refused with a message naming the limit, and no route
// is made. Otherwise the route is created first and stays (empty) when the plan cannot be read; its waypoints, the new points and the route points, are
// added in one transaction, all or nothing. magVarPath is the simulator's variation grid, which
// gives each new point its variation.
PlanImport ImportPln(const RouteDb& db, const Language& language, const QString& magVarPath,
                     const QString& fileName);

// Writes the route as a plan, whole: a failure leaves an older file at fileName as it was.
ExchangeOutcome ExportPln(const RouteDb& db, const Language& language, qint64 route,
                          const QString& fileName);

}  // namespace plotwise
