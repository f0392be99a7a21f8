/*
 * Builds a navigation-computer route cell and writes it. ExportNvuData checks the cell number,
 * reads the route's fork from Routes and its points through kQP, and has NvuDataBytes fill a Cell.
 * It checks the folder only after that, then writes the 4,096 bytes whole. Every value goes
 * through Cell::Set, and NvuDataValue reads one back at the same byte offset.
 */
#include "export/nvudata.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "data/coords.h"
#include "data/statements.h"
#include "main/paths.h"
#include "main/wholefile.h"

namespace plotwise {
namespace {

// Rows of the legs.
constexpr int kRowStartZ = 1;
constexpr int kRowLength = 2;
constexpr int kRowTrack = 3;
constexpr int kRowBeaconZ = 4;
constexpr int kRowBeaconS = 5;
constexpr int kRowMapAngle = 6;
constexpr int kRowBeaconFlag = 7;
constexpr int kRowTurn = 8;
// Row 9 is never set and stays 0.0.
constexpr int kRowChannel = 10;

// A zero-filled image of one cell. Set stores a double's bit pattern little-endian at byte (row ×
// 32 + column) × 8; rows must stay below 16 and columns below 32.
class Cell {
 public:
  Cell() : bytes_(kNvuFileBytes, '\0') {}

  void Set(int row, int column, double value) {
    quint64 bits = 0;
    // The double's bits are copied into an integer so the byte order can be fixed whatever the
    // host's order is.
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, bytes_.data() + (row * kNvuColumns + column) * 8);
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

double Number(const QSqlRecord& r, const char* field) {
  const QVariant v = r.value(field);
  // A null field counts as 0.0.
  return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

QString NvuDataFileName(int cell) { return QStringLiteral("nvu_dat_%1.dat").arg(cell); }

QString NvuDataFolder(const Settings& settings) {
  return ResolveBelow(settings.fsPath, settings.naDataPathVk730);
}

std::optional<int> ChannelNumber(const QString& channel) {
  // Only the first two characters count, trimmed: "07X" gives 7, and " 5" gives 5.
  const QString text = channel.left(2).trimmed();
  int i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  // An empty text or a lone sign has no number.
  if (i == text.size()) return std::nullopt;
  for (int j = i; j < text.size(); ++j) {
    if (text[j] < u'0' || text[j] > u'9') return std::nullopt;
  }
  return text.toInt();
}

bool NvuDataBytes(double fork, const std::vector<QSqlRecord>& points, QByteArray* bytes,
                  QString* error) {
  Cell cell;
  // Row 0 holds the count of all points, while at most 31 legs follow.
  cell.Set(0, 0, static_cast<double>(points.size()));
  cell.Set(0, 1, RoundToTenth(fork));
  // One point, or none, gives no legs, and the loop does not run.
  const int legs = std::min<int>(static_cast<int>(points.size()) - 1, kNvuMaxLegs);
  for (int k = 1; k <= legs; ++k) {
    // Leg k takes its values from its starting point, record k − 1.
    const QSqlRecord& p = points[static_cast<size_t>(k - 1)];
    // Only a short-range beacon corrects the computer; a VOR-DME leg writes no beacon.
    const bool rsbn = p.value("FBeacon").toInt() == 1 && !p.value("FVOR").toBool();
    cell.Set(kRowStartZ, k, 0.0);
    cell.Set(kRowLength, k, RoundToTenth(std::fabs(Number(p, "S"))));
    cell.Set(kRowTrack, k, RoundToTenth(Number(p, "OZMPU_V")));
    cell.Set(kRowTurn, k, Number(p, "LUR"));
    // Legs without a short-range beacon keep zeros in rows 4 to 7 and 10.
    if (!rsbn) continue;
    const QString channelText = p.value("Channel").toString();
    const std::optional<int> channel = ChannelNumber(channelText);
    // A bad channel fails the whole cell, so nothing is written.
    if (!channel) {
      if (error != nullptr) {
        *error = QStringLiteral("'%1' is not a valid integer value").arg(channelText.left(2));
      }
      return false;
    }
    cell.Set(kRowBeaconZ, k, RoundToTenth(Number(p, "Zm")));
    cell.Set(kRowBeaconS, k, RoundToTenth(Number(p, "Sm")));
    cell.Set(kRowMapAngle, k, RoundToTenth(Number(p, "UKm")));
    cell.Set(kRowBeaconFlag, k, 1.0);
    cell.Set(kRowChannel, k, *channel);
  }
  *bytes = cell.bytes();
  return true;
}

double NvuDataValue(const QByteArray& bytes, int row, int column) {
  const quint64 bits =
      qFromLittleEndian<quint64>(bytes.constData() + (row * kNvuColumns + column) * 8);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool ExportNvuData(const RouteDb& db, const Settings& settings, qint64 route, int cell,
                   QString* error, const Language& language) {
  auto fail = [&](const QString& message) {
    if (error != nullptr) *error = message;
    return false;
  };
  // The cell number is checked before the database is touched.
  if (cell < 1 || cell > kNvuCells) {
    return fail(QStringLiteral("There is no route cell %1: the cells are 1 to %2")
                    .arg(cell)
                    .arg(kNvuCells));
  }

  QString message;
  double fork = 0.0;
  {
    QSqlQuery query(db.Connection());
    if (!db.Exec(query, "SELECT Vilka FROM Routes WHERE Code = :route", {{":route", route}},
                 &message)) {
      return fail(message);
    }
    // A route code with no Routes row is refused before its points are read.
    if (!query.next()) return fail(QStringLiteral("The route is not in the database"));
    fork = query.value(0).isNull() ? 0.0 : query.value(0).toDouble();
  }
  std::vector<QSqlRecord> points;
  {
    QSqlQuery qp(db.Connection());
    if (!db.Exec(qp, sql::kQP, {{":route", route}}, &message)) return fail(message);
    while (qp.next()) points.push_back(qp.record());
  }

  QByteArray bytes;
  if (!NvuDataBytes(fork, points, &bytes, &message)) return fail(message);

  // The folder is checked only after the bytes are built, so a data error is reported even when
  // the folder is missing.
  const QString folder = NvuDataFolder(settings);
  if (!QFileInfo(folder).isDir()) {
    return fail(language.Phrase("FolderNotFound", "The folder does not exist:") + u'\n' +
                QDir::toNativeSeparators(folder));
  }
  if (!WriteFileWhole(QDir(folder).filePath(NvuDataFileName(cell)), bytes, &message)) {
    return fail(message);
  }
  return true;
}

}  // namespace plotwise
