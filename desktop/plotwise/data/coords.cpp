/*
 * Converts between coordinate texts, simulator flight-plan texts and radians, and formats numbers
 * for route files and grids. ParseNumber and CoordTextToRadians turn a text into an angle and
 * throw CoordError when they cannot. PlnToText and the Pln helpers move between the two text
 * forms, and ValidateAngleText checks the fixed-position edit masks. R sits under every rounding:
 * RoundTenth, RoundToTenth, MetresToFeet and FormatGridNumber all round through it.
 */
#include "data/coords.h"

#include <cmath>

namespace plotwise {
namespace {

constexpr double kFeetPerMetre = 3.280839895;

// Only the first comma becomes a dot. A text that does not parse, or that parses to infinity or
// NaN, throws with the whole coordinate text quoted rather than just this part.
double ParseNumber(const QString& text, const QString& whole) {
  bool ok = false;
  const double value = CommaToDot(text.trimmed()).toDouble(&ok);
  if (!ok || !std::isfinite(value)) {
    throw CoordError(QStringLiteral("'%1' is not a valid coordinate").arg(whole).toStdString());
  }
  return value;
}

// Strips apostrophes, blanks and every copy of the hemisphere letter, then pads each part without
// ever cutting it. For example, "W122* 18.6'" becomes body "122*18.6", which splits into "122",
// "18" and "6"; the fraction is padded on the right to "60", giving "W122*18.60". An empty or
// blank text comes back empty.
QString PlnToText(const QString& text, int degreeDigits) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return trimmed;
  const QChar hemisphere = trimmed.front();
  QString rest = trimmed;
  rest.remove(u'\'').remove(u' ').remove(hemisphere);
  rest.replace(u',', u'.');
  const qsizetype star = rest.indexOf(u'*');
  QString degrees = star < 0 ? rest : rest.left(star);
  const QString afterStar = star < 0 ? QString() : rest.mid(star + 1);
  const qsizetype dot = afterStar.indexOf(u'.');
  QString minutes = dot < 0 ? afterStar : afterStar.left(dot);
  QString fraction = dot < 0 ? QString() : afterStar.mid(dot + 1);
  degrees = degrees.rightJustified(degreeDigits, u'0');
  minutes = minutes.rightJustified(2, u'0');
  fraction = fraction.leftJustified(2, u'0');
  return hemisphere + degrees + u'*' + minutes + u'.' + fraction;
}

// Reads fixed positions: degrees at 0, minutes just after the '*' at degreeDigits, and hundredths
// just after the '.' at degreeDigits + 3. A text too short to fill them fails the size checks and
// is refused.
std::optional<QString> ValidateAngleText(const QString& text, int degreeDigits, int maxDegrees) {
  // Every digit typed, or none (an empty field reads as zero): a half-typed value is refused.
  const QString typed = text.mid(0, degreeDigits) + text.mid(degreeDigits + 1, 2) +
                        text.mid(degreeDigits + 4, 2);
  if (typed.contains(u' ') && !typed.trimmed().isEmpty()) return std::nullopt;
  const QString t = SpacesToZeros(text);
  const QString degrees = t.mid(0, degreeDigits);
  const QString minutes = t.mid(degreeDigits + 1, 2);
  const QString hundredths = t.mid(degreeDigits + 4, 2);
  bool okD = false, okM = false, okH = false;
  const int d = degrees.toInt(&okD);
  const int m = minutes.toInt(&okM);
  const int h = hundredths.toInt(&okH);
  if (!okD || !okM || !okH || degrees.size() != degreeDigits || minutes.size() != 2 ||
      hundredths.size() != 2 || d < 0 || m < 0 || h < 0) {
    return std::nullopt;
  }
  // Limits for latitude: "90*00.00" and "45*60.00" pass, but "90*00.01" and "45*60.01" are
  // refused. The returned text is rebuilt from the zero-filled parts, so an all-blank edit comes
  // back as "00*00.00".
  bool valid = d <= maxDegrees && m <= 60;
  if (m == 60 && h != 0) valid = false;
  if (d == maxDegrees && (m != 0 || h != 0)) valid = false;
  if (!valid) return std::nullopt;
  return degrees + u'*' + minutes + u'.' + hundredths;
}

}  // namespace

// std::nearbyint rounds in the current floating-point rounding mode, which by default is to
// nearest with halves to even.
double R(double x) { return std::nearbyint(x); }

// Divided by 10 rather than multiplied by 0.1, so the result is the double nearest the tenth.
double RoundTenth(double x) { return R(x / 0.1) / 10; }

// Only the fraction is rounded, so the integer part is kept exactly. Because trunc goes toward
// zero, a negative fraction keeps its sign. For example, 12.46 gives 12 + R(4.6)/10 = 12.5, and
// -1.26 gives -1 + R(-2.6)/10 = -1.3.
double RoundToTenth(double x) {
  const double whole = std::trunc(x);
  return whole + R((x - whole) * 10) / 10;
}

// Degrees and minutes are parsed separately, and minutes may carry decimals. For example,
// "S33*30.00" gives -(33 + 30/60) = -33.5 degrees, returned in radians. S and W set the negative
// sign.
double CoordTextToRadians(const QString& text) {
  if (text.size() < 2) {
    throw CoordError(QStringLiteral("'%1' is not a valid coordinate").arg(text).toStdString());
  }
  const QChar hemisphere = text.front().toUpper();
  const double sign = (hemisphere == u'S' || hemisphere == u'W') ? -1.0 : 1.0;
  const QString body = text.mid(1);
  const qsizetype star = body.indexOf(u'*');
  if (star < 0) {
    throw CoordError(QStringLiteral("'%1' is not a valid coordinate").arg(text).toStdString());
  }
  const double degrees = ParseNumber(body.left(star), text);
  const double minutes = ParseNumber(body.mid(star + 1), text);
  return sign * (degrees + minutes / 60) * kRadiansPerDegree;
}

QString CommaToDot(const QString& text) {
  QString result = text;
  const qsizetype comma = result.indexOf(u',');
  if (comma >= 0) result[comma] = u'.';
  return result;
}

QString ReplaceAll(const QString& text, const QString& part, const QString& replacement) {
  if (part.isEmpty()) return text;
  QString result = text;
  return result.replace(part, replacement);
}

QString FieldBeforeComma(const QString& text) {
  const qsizetype comma = text.indexOf(u',');
  return comma < 0 ? text : text.left(comma);
}

// Each pass drops everything up to and including the next comma, so ("a,b,c", 2) gives "c". When
// there are fewer than count commas the result is empty: ("a,b", 2) gives "".
QString DropLeadingFields(const QString& text, int count) {
  QString result = text;
  for (int i = 0; i < count; ++i) {
    const qsizetype comma = result.indexOf(u',');
    if (comma < 0) return QString();
    result = result.mid(comma + 1);
  }
  return result;
}

QString SpacesToZeros(const QString& text) {
  QString result = text;
  return result.replace(u' ', u'0');
}

QString ApostropheToBackquote(const QString& text) {
  QString result = text;
  return result.replace(u'\'', u'`');
}

QString PlnLatitudeToText(const QString& text) { return PlnToText(text, 2); }
QString PlnLongitudeToText(const QString& text) { return PlnToText(text, 3); }

QString SpaceAfterDegreeMark(const QString& text) {
  QString result = text;
  const qsizetype star = result.indexOf(u'*');
  if (star >= 0) result.insert(star + 1, u' ');
  return result;
}

// Removes only the one character after the letter, so "E061" becomes "E61" and "E006" becomes
// "E06". Latitudes, which start with N or S, pass unchanged.
QString DropLongitudeLeadingZero(const QString& text) {
  QString result = text;
  if (result.startsWith(u"E0")) {
    result.remove(1, 1);
  } else if (result.startsWith(u"W0")) {
    result.remove(1, 1);
  }
  return result;
}

// The blank goes in first and then the zero is dropped, so "E061*55.00" becomes "E061* 55.00" and
// then "E61* 55.00", and the apostrophe closes it.
QString CoordTextToPlnText(const QString& text) {
  return DropLongitudeLeadingZero(SpaceAfterDegreeMark(text)) + u'\'';
}

std::optional<QString> ValidateLatitudeText(const QString& text) {
  return ValidateAngleText(text, 2, 90);
}

std::optional<QString> ValidateLongitudeText(const QString& text) {
  return ValidateAngleText(text, 3, 180);
}

int MetresToFeet(double metres) { return static_cast<int>(R(metres * kFeetPerMetre)); }

double FeetToMetresTenth(double feet) { return RoundToTenth(feet / kFeetPerMetre); }

// Pads to two decimals but never cuts longer ones, so 5.125 stays "5.125". The 15 significant
// digits keep a value such as 0.1 from printing as its binary expansion.
QString FormatTwoDecimals(double x) {
  QString text = QString::number(x, 'g', 15);
  const qsizetype dot = text.indexOf(u'.');
  if (dot < 0) return text + QStringLiteral(".00");
  const qsizetype decimals = text.size() - dot - 1;
  if (decimals == 0) return text + QStringLiteral("00");
  if (decimals == 1) return text + u'0';
  return text;
}

// The magnitude is taken as 64-bit, so even the most negative int has a positive counterpart. A
// value with more than six digits is not cut.
QString FormatPlnAltitude(int altitude) {
  const qint64 magnitude = std::llabs(static_cast<qint64>(altitude));
  return QString(altitude < 0 ? u'-' : u'+') + QString::number(magnitude).rightJustified(6, u'0') +
         QStringLiteral(".00");
}

// The value is rounded to a tenth before formatting, and the sign comes from the unrounded value.
// For example, -12.46 rounds to 12.5, which formats as "12.50", pads to "000012.50" and returns
// "-000012.50".
QString FormatPlnElevation(double elevation) {
  QString text = FormatTwoDecimals(RoundToTenth(std::fabs(elevation)));
  const qsizetype dot = text.indexOf(u'.');
  const QString whole = dot < 0 ? text : text.left(dot);
  text = whole.rightJustified(6, u'0') + (dot < 0 ? QString() : text.mid(dot));
  return QString(elevation >= 0 ? u'+' : u'-') + text;
}

}  // namespace plotwise

namespace plotwise {

// Works on the rounded magnitude as a digit string. For example, 1234567.25 with (1, 0, false,
// true) scales to 12345672.5, which rounds half-even to 12345672 and splits into "1234567" and
// "2". Grouping from the right then gives "1 234 567.2".
QString FormatGridNumber(double value, int maxDecimals, int minDecimals, bool zeroInteger,
                         bool grouped) {
  if (!std::isfinite(value)) return QString();
  const double scale = std::pow(10.0, maxDecimals);
  const double scaled = R(std::fabs(value) * scale);
  // The minus sign is kept only when something nonzero survives rounding, so -0.04 with one
  // decimal shows no sign.
  const bool negative = value < 0 && scaled != 0;
  QString digits = QString::number(scaled, 'f', 0);
  // Left-pads so that at least one integer digit remains. For example, 0.5 with one decimal scales
  // to "5", pads to "05", and splits into "0" and "5".
  if (digits.size() <= maxDecimals) digits = digits.rightJustified(maxDecimals + 1, u'0');
  QString whole = digits.left(digits.size() - maxDecimals);
  QString fraction = digits.right(maxDecimals);
  while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);
  if (whole == u"0" && !zeroInteger) whole.clear();
  if (grouped) {
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u' ');
  }
  QString text = whole;
  if (!fraction.isEmpty()) text += u'.' + fraction;
  // Zero with zeroInteger false comes out empty, because "0" is cleared and the fraction is
  // trimmed away. With zeroInteger true it comes out as "0".
  if (text.isEmpty() && zeroInteger) text = QStringLiteral("0");
  return negative && !text.isEmpty() ? u'-' + text : text;
}

}  // namespace plotwise
