/*
 * Looks up magnetic variation: MagVarCellFor turns the two coordinate texts into a grid column and
 * row, and MagVarFromBgl seeks to that cell's two bytes in the grid file and scales them to
 * degrees.
 */
#include "data/magvar.h"

#include <QFile>
#include <cmath>

#include "data/coords.h"

namespace plotwise {
namespace {

// Degrees plus minutes of "H dd*mm.mm" with the hemisphere letter and the last character
// dropped.
std::optional<double> AngleOf(const QString& text, QChar* hemisphere) {
  const QString t = text.trimmed();
  if (t.size() < 3) return std::nullopt;
  *hemisphere = t.front().toUpper();
  const QString body = t.mid(1, t.size() - 2);
  const qsizetype star = body.indexOf(u'*');
  if (star < 0) return std::nullopt;
  bool okD = false, okM = false;
  const double degrees = CommaToDot(body.left(star)).toDouble(&okD);
  const double minutes = CommaToDot(body.mid(star + 1)).toDouble(&okM);
  if (!okD || !okM || !std::isfinite(degrees) || !std::isfinite(minutes)) return std::nullopt;
  return degrees + minutes / 60;
}

}  // namespace

std::optional<MagVarCell> MagVarCellFor(const QString& latitude, const QString& longitude) {
  QChar latHemisphere, lonHemisphere;
  const auto lat = AngleOf(latitude, &latHemisphere);
  const auto lon = AngleOf(longitude, &lonHemisphere);
  if (!lat || !lon || *lat < 0 || *lat > 90 || *lon < 0 || *lon > 360) return std::nullopt;
  // R rounds halves to even. For example, "W122*30.00" reads as 122.5, rounds to 122 and lands in
  // column 360 - 122 = 238; "N57*20.00" reads as 57.33 and lands in row 57 + 90 = 147. A longitude
  // whose letter is not E counts back from 360.
  const int lonDegrees = static_cast<int>(R(*lon));
  const int latDegrees = static_cast<int>(R(*lat));
  MagVarCell cell;
  cell.column = lonHemisphere == u'E' ? lonDegrees : (360 - lonDegrees) % 360;
  cell.row = latHemisphere == u'S' ? 90 - latDegrees : latDegrees + 90;
  // An eastern longitude that rounds to 360, such as E359*40.00, lands outside the columns and
  // gives nothing.
  if (cell.column < 0 || cell.column >= kMagVarColumns || cell.row < 0 || cell.row >= kMagVarRows) {
    return std::nullopt;
  }
  return cell;
}

std::optional<double> MagVarFromBgl(const QString& bglPath, const QString& latitude,
                                    const QString& longitude) {
  const auto cell = MagVarCellFor(latitude, longitude);
  if (!cell) return std::nullopt;
  QFile file(bglPath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The grid is column-major, 181 rows per column. For example, column 238, row 147 sits at 136 +
  // 2 × (238 × 181 + 147) = 86586.
  const qint64 offset =
      kMagVarGridOffset + 2 * (static_cast<qint64>(cell->column) * kMagVarRows + cell->row);
  if (!file.seek(offset)) return std::nullopt;
  unsigned char bytes[2];
  if (file.read(reinterpret_cast<char*>(bytes), 2) != 2) return std::nullopt;
  // The two bytes are assembled low byte first and then reinterpreted as signed. For example, raw
  // 100 × 360/65536 = 0.549, which rounds to 0.5.
  const auto raw = static_cast<qint16>(static_cast<quint16>(bytes[0] | (bytes[1] << 8)));
  return RoundTenth(raw * 0.0054931640625);
}

}  // namespace plotwise
