// Magnetic variation from the simulator's variation grid "Scenery\BASE\Scenery\magdec.bgl".
//
// From byte 136 the file holds signed 16-bit little-endian values, one per whole degree: 360
// columns of longitude (column 0 at 0 degrees, increasing eastwards), each of 181 rows of latitude
// (row 0 at 90 S, row 180 at 90 N). A value times 360/65536 is the variation in degrees, east
// positive.
#pragma once

#include <QString>
#include <optional>

namespace plotwise {

inline constexpr char kMagVarRelativePath[] = "Scenery\\BASE\\Scenery\\magdec.bgl";
inline constexpr qint64 kMagVarGridOffset = 136;
inline constexpr int kMagVarColumns = 360;
inline constexpr int kMagVarRows = 181;

struct MagVarCell {
  int column = 0;
  int row = 0;
};

// The grid cell that a coordinate pair addresses: degrees and minutes with the last digit of the
// hundredths ignored, each rounded to a whole degree; western longitudes count back from 360.
// Nothing for texts that are not coordinates or fall outside the grid.
std::optional<MagVarCell> MagVarCellFor(const QString& latitude, const QString& longitude);

// The variation at the cell, rounded to 0.1; nothing when the file cannot be read there. Reads
// two bytes at the computed offset, never the whole grid.
std::optional<double> MagVarFromBgl(const QString& bglPath, const QString& latitude,
                                    const QString& longitude);

}  // namespace plotwise
