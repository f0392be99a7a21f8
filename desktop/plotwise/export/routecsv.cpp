/*
 * Builds the route planner file for a calculated route. ExportRoutePlannerCsv makes the target
 * folder if it is missing, then reads the route's two airport identifiers and its points through
 * sql::kQP. Each pair of consecutive points becomes one line through RoutePlannerCsvLine, and the
 * lines, each ended by CRLF, are written as UTF-8 through WriteFileWhole. Any failure returns
 * before writing, with an ExchangeOutcome whose ok stays false and whose message says why.
 */
#include "export/routecsv.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "data/coords.h"
#include "data/statements.h"
#include "main/paths.h"
#include "main/wholefile.h"

namespace plotwise {
namespace {

// A null field counts as 0, so a missing value is written as a number instead of failing the line.
double Number(const QSqlRecord& r, const char* field) {
  const QVariant v = r.value(field);
  return v.isNull() ? 0.0 : v.toDouble();
}

// Shortest general form, up to 15 significant digits; a negative zero is written as 0.
QString General(double x) { return QString::number(x + 0.0, 'g', 15); }

}  // namespace

bool RoutePlannerCsvLine(const QSqlRecord& from, const QSqlRecord& to, QString* line,
                         QString* error) {
  // The channel is trimmed, so " 12 " gives 12. An empty channel stays 0. Only non-empty text that
  // is not a base-10 integer, such as "12a", fails the line.
  const QString channelText = from.value("Channel").toString().trimmed();
  int channel = 0;
  if (!channelText.isEmpty()) {
    bool ok = false;
    channel = channelText.toInt(&ok, 10);
    if (!ok) {
      if (error != nullptr) {
        *error = QStringLiteral("'%1' is not a valid integer value").arg(channelText);
      }
      return false;
    }
  }
  // A null OZMPU_V is written as "0.00" instead of being converted.
  const QVariant track = from.value("OZMPU_V");
  // Azimuth and distance are computed once because each appears twice in the line. For example, Dm
  // 12.5 is written as "125".
  const QString azimuth = General(RoundToTenth(Number(from, "Am")) * 10);
  const QString distance = General(Number(from, "Dm") * 10);
  QStringList fields;
  // The field order is the file format. S is written as its absolute value times 1000, so S -1.2
  // gives "1200".
  fields << (track.isNull() ? QStringLiteral("0.00")
                            : FormatTwoDecimals(RoundToTenth(track.toDouble())))
         << "0"
         << "0"
         << "0" << General(std::fabs(Number(from, "S")) * 1000) << QString::number(channel) << "5"
         << azimuth << distance << General(Number(from, "IPU") * 10) << azimuth << distance
         << u'"' + from.value("ID").toString() + u'-' + to.value("ID").toString() + u'"';
  *line = fields.join(u',');
  return true;
}

QString RoutePlannerFolder(const Settings& settings) {
  return ResolveBelow(settings.fsPath, settings.naDataPathPz33);
}

QString RoutePlannerFileName(const QString& depAirport, const QString& destAirport) {
  return SafeFileNamePart(depAirport) + u'-' + SafeFileNamePart(destAirport) +
         QStringLiteral(".dat");
}

ExchangeOutcome ExportRoutePlannerCsv(const RouteDb& db, const Language& language,
                                      const Settings& settings, qint64 route) {
  ExchangeOutcome outcome;
  const QString folder = RoutePlannerFolder(settings);
  // The folder is created only when it is not already a directory; mkpath also makes missing
  // parents.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
    outcome.message = PhraseError(language);
    return outcome;
  }

  QString error;
  QString depAirport, destAirport;
  std::vector<QSqlRecord> points;
  {
    QSqlQuery header(db.Connection());
    QSqlQuery qp(db.Connection());
    if (!db.Exec(header, "SELECT AP_V, AP_P FROM Routes WHERE Code = :route", {{":route", route}},
                 &error) ||
        !db.Exec(qp, sql::kQP, {{":route", route}}, &error)) {
      outcome.message = DbErrorText(PhraseErrorQueryOpen(language), "DM.QPrint", error);
      return outcome;
    }
    // A route with no header row leaves both airport identifiers empty; the export still goes on
    // with them.
    if (header.next()) {
      depAirport = header.value(0).toString();
      destAirport = header.value(1).toString();
    }
    while (qp.next()) points.push_back(qp.record());
  }

  // Prefixes the localized "Error of saving to file" and a CRLF to the message and returns a copy
  // of outcome with ok still false.
  auto saveError = [&](const QString& message) {
    outcome.message = language.Phrase("ErrorOfSavingToFile", "Error of saving to file") +
                      QStringLiteral("\r\n") + message;
    return outcome;
  };
  QString text;
  // The i + 1 < size test avoids unsigned underflow. With zero or one point there is no leg, and
  // an empty file is written.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    QString line;
    if (!RoutePlannerCsvLine(points[i], points[i + 1], &line, &error)) return saveError(error);
    text += line + QStringLiteral("\r\n");
  }
  // The file is written only after every line has been built, so a bad channel in any leg leaves
  // the old file untouched.
  const QString file = QDir(folder).filePath(RoutePlannerFileName(depAirport, destAirport));
  if (!WriteFileWhole(file, text.toUtf8(), &error)) return saveError(error);
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
