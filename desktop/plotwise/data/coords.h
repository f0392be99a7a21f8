// Coordinate texts, rounding and the small text and number helpers the route calculator shares.
//
// A coordinate text is a hemisphere letter, degrees, "*" and minutes with two decimals:
// latitudes "N57*20.00" (two degree digits), longitudes "E061*55.00" (three). Simulator flight
// plans write "N57* 20.00'" and "E61* 55.00'". Numbers are read with "." or "," as the decimal
// separator, whatever the system's locale.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace plotwise {

inline constexpr double kRadiansPerDegree = 0.017453292519943295769;
inline constexpr double kDegreesPerRadian = 57.295779513082320877;

// A coordinate text that cannot be converted.
class CoordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The processor's rounding: to the nearest integer, halves to the even neighbour.
double R(double x);
// A stored value rounded to 0.1: R(x / 0.1) tenths.
double RoundTenth(double x);
// The value written to route files: trunc(x) + R((x - trunc(x)) * 10) / 10.
double RoundToTenth(double x);

// Signed angle in radians (north and east positive); throws CoordError for a text that is not a
// coordinate.
double CoordTextToRadians(const QString& text);

QString CommaToDot(const QString& text);
QString ReplaceAll(const QString& text, const QString& part, const QString& replacement);
QString FieldBeforeComma(const QString& text);
QString DropLeadingFields(const QString& text, int count);
QString SpacesToZeros(const QString& text);
QString ApostropheToBackquote(const QString& text);

// "N47* 26.99'" -> "N47*26.99", "W122* 18.6'" -> "W122*18.60".
QString PlnLatitudeToText(const QString& text);
QString PlnLongitudeToText(const QString& text);
QString SpaceAfterDegreeMark(const QString& text);
QString DropLongitudeLeadingZero(const QString& text);
// "N57*20.00" -> "N57* 20.00'", "E061*55.00" -> "E61* 55.00'".
QString CoordTextToPlnText(const QString& text);

// The numeric part of a latitude ("99*99.99") or longitude ("999*99.99") edit, an empty edit
// read as zeros: the normalised text when it is a valid angle, else nothing. A half-typed edit
// (some digits blank) is no angle. Minutes up to 60 (60 only
// with hundredths 0), degrees up to 90 (180), the limit itself only with zero minutes.
std::optional<QString> ValidateLatitudeText(const QString& text);
std::optional<QString> ValidateLongitudeText(const QString& text);

int MetresToFeet(double metres);
double FeetToMetresTenth(double feet);
// 5 -> "5.00", 5.5 -> "5.50", 5.25 -> "5.25".
QString FormatTwoDecimals(double x);
// 433 -> "+000433.00", -20 -> "-000020.00".
QString FormatPlnAltitude(int altitude);
// 433 -> "+000433.00", 12.5 -> "+000012.50".
QString FormatPlnElevation(double elevation);

}  // namespace plotwise

namespace plotwise {

// A number as the grids show it: digits in groups of three separated by blanks, at most
// maxDecimals decimals of which minDecimals are always shown; with zeroInteger false an integer
// part of 0 is left out (".5"), as a "#" picture does. "### ### ### ###.#" is (1, 0, false),
// "0.0" is (1, 1, true) without grouping.
QString FormatGridNumber(double value, int maxDecimals, int minDecimals, bool zeroInteger,
                         bool grouped);

}  // namespace plotwise
