// The points database's writes: saving a point from the point editor and deleting a point from
// the points list. Each write runs whole in one transaction: the point's row, the calculated flag
// of the routes through a moved point and the runways of a point that is no longer an airport
// are stored together or not at all.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

inline constexpr char kPointTypeIntersection[] = "Intersection";
inline constexpr char kPointTypeAirport[] = "Airport";
inline constexpr char kPointTypeNdb[] = "NDB";
inline constexpr char kPointTypeVor[] = "VOR";

// A point as the editor hands it over.
struct PointInput {
  qint64 code = 0;  // 0 adds a point, else the point edited
  QString type;     // one of the four kPointType texts
  QString id;
  QString name;
  QString freq;
  QString ns = "N";  // hemisphere letters
  QString ew = "E";
  QString lat;                          // "99*99.99", blanks read as zeros
  QString lon;                          // "999*99.99"
  std::optional<double> handVariation;  // the variation entered by hand
  QString magVarPath;                   // the simulator's variation grid
};

// The control a refused save points the user to.
enum class PointField { kNone, kLatitude, kLongitude, kVariation, kId, kHemisphere };

struct PointSaveOutcome {
  bool ok = false;
  QString error;  // the box to show when refused or failed
  PointField focus = PointField::kNone;
  qint64 code = 0;  // the saved point
};

// Checks and stores the point: coordinates valid and not both zero texts, identifier given, no
// other point with the same identifier, coordinates and (except for intersections) type, and a
// variation entered by hand or read from the grid file. An edit that changes the stored variation
// (to 0.1) or the coordinates clears FCalc of every route through the point; a point that is not
// an airport loses its runways.
PointSaveOutcome SavePoint(const RouteDb& db, const Language& language, const PointInput& input);

// The names of the routes whose points use the point, one per route point, in route order.
bool RoutesUsingPoint(const RouteDb& db, qint64 code, QStringList* names, QString* error);

// The refusal to delete a point that routes use: the phrase, ":", then the route names one a
// line; more than ten route points show only the first name and "..."; cut at 255 characters.
QString PointInUseText(const Language& language, const QStringList& names);

// Deletes the point with its runways and MO points in one transaction.
bool DeletePoint(const RouteDb& db, const Language& language, qint64 code, QString* error);

// The variation stored for a point: rounded to 0.1, a half to the even tenth, never -0.
double StoredVariation(double value);

}  // namespace plotwise
