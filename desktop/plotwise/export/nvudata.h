// The navigation computer's route files: a calculated route written into one of twenty cells,
// "nvu_dat_1.dat" to "nvu_dat_20.dat", in the folder the settings name for the Vk-730M below the
// simulator folder. A cell is exactly 4,096 bytes: 16 rows of 32 little-endian IEEE doubles, row
// r and column c at byte (32 x r + c) x 8. Row 0 holds the number of route points and the
// route's fork; column k of rows 1 to 10 holds leg k (from point k to point k + 1, at most 31
// legs): 0.0, its length, its desired track referred to the departure meridian, its short-range
// beacon's Z, S and map angle, the beacon flag, the turn anticipation, 0.0 and the beacon's
// channel. Every other value is 0.0.
//
// The cell is written whole: beside the old one, which it replaces only once it is complete, so
// a failed export keeps the old cell.
#pragma once

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

#include "data/routedb.h"
#include "main/language.h"
#include "main/settings.h"

namespace plotwise {

inline constexpr int kNvuCells = 20;
inline constexpr int kNvuRows = 16;
inline constexpr int kNvuColumns = 32;
inline constexpr int kNvuMaxLegs = 31;
inline constexpr qsizetype kNvuFileBytes = kNvuRows * kNvuColumns * 8;

// "nvu_dat_N.dat"; N in decimal without leading zeros.
QString NvuDataFileName(int cell);
// The folder of the cells: the simulator folder joined with the setting NADataPath_QVVk-730B2,
// each existing component matched without regard to case.
QString NvuDataFolder(const Settings& settings);

// The channel number a short-range beacon's channel text starts with: its first two characters
// (blanks around them ignored) must form a whole number.
std::optional<int> ChannelNumber(const QString& channel);

// The cell's bytes for a route with its fork (degrees, as stored) and its points in order, each a
// record with the route-point fields of the exports (S, OZMPU_V, LUR, Sm, Zm, UKm, FBeacon, FVOR
// and Channel). False, with the message in error, when a leg's values cannot be written (a
// channel that is not a number).
bool NvuDataBytes(double fork, const std::vector<QSqlRecord>& points, QByteArray* bytes,
                  QString* error);

// The value of row r, column c of a cell's bytes (4,096 of them), read little-endian.
double NvuDataValue(const QByteArray& bytes, int row, int column);

// Writes the calculated route into cell N (1 to 20). False, with the message in error, when the
// cell number is not one of them, the route's points cannot be read, a leg cannot be written, the
// folder does not exist or the file cannot be written whole; the old cell is then kept. The
// missing folder is said in the language's words ([PHRASES] FolderNotFound, as the folder chooser
// says it); without a language, in English.
bool ExportNvuData(const RouteDb& db, const Settings& settings, qint64 route, int cell,
                   QString* error, const Language& language = Language());

}  // namespace plotwise
