// Simulator flight plans, as the route calculator imports them: the bytes become a ".pln" file
// that ImportPln reads into a new route of a database kept for the whole run. Whatever the plan
// says, the import adds all of its waypoints or none of them, and every point it adds carries a
// valid coordinate text.
#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/coords.h"
#include "data/magvar.h"
#include "data/routedb.h"
#include "export/flightplan.h"
#include "fuzz_support.h"

namespace {

struct Database {
  Database() {
    // A variation grid whose every cell holds a value, so that only the plan can fail.
    QByteArray grid(
        plotwise::kMagVarGridOffset + 2 * plotwise::kMagVarColumns * plotwise::kMagVarRows, '\x01');
    gridPath = QString::fromStdString(fuzz::WriteInput("magdec.bgl", grid.toStdString()));
    const QString path =
        QString::fromStdString((fuzz::ProcessFolder() / plotwise::kDatabaseFileName).string());
    QString error;
    fuzz::Require(db.Create(path, &error), "the database cannot be created");
  }
  int Count(const char* table) const {
    QSqlQuery q(db.Connection());
    return q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) && q.next()
               ? q.value(0).toInt()
               : -1;
  }
  plotwise::RouteDb db;
  QString gridPath;
};

bool ValidCoordinate(const QString& text, bool latitude) {
  if (text.size() < 2) return false;
  const std::optional<QString> body = latitude ? plotwise::ValidateLatitudeText(text.mid(1))
                                               : plotwise::ValidateLongitudeText(text.mid(1));
  return body && *body == text.mid(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Database base;
  const QString plan =
      QString::fromStdString(fuzz::WriteInput("plan.pln", fuzz::AsText(data, size)));
  const int points = base.Count("Points");
  const int punkts = base.Count("Punkts");

  const int last = plotwise::LastWaypointNumber(plan);
  const plotwise::PlanImport result =
      plotwise::ImportPln(base.db, plotwise::Language(), base.gridPath, plan);
  fuzz::Require(result.route > 0, "the route of the plan was not created");
  fuzz::Require(result.ok == result.message.isEmpty(), "a result without its box, or the reverse");
  if (result.ok) {
    fuzz::Require(last >= 1 && base.Count("Points") == points + last + 1,
                  "a successful import without every waypoint");
  } else {
    fuzz::Require(base.Count("Points") == points && base.Count("Punkts") == punkts,
                  "a failed import left some of its points");
  }
  QSqlQuery added(base.db.Connection());
  fuzz::Require(added.exec("SELECT LAT, LON, ID FROM Punkts"), "the points cannot be read");
  while (added.next()) {
    fuzz::Require(ValidCoordinate(added.value(0).toString(), true) &&
                      ValidCoordinate(added.value(1).toString(), false),
                  "a point without a valid coordinate text");
    fuzz::Require(!added.value(2).toString().trimmed().isEmpty(), "a point without identifier");
  }

  // Keep the database small: each run starts from no routes and no points.
  QString where, error;
  plotwise::DeleteRoute(base.db, result.route, &where, &error);
  base.db.Exec("DELETE FROM Punkts", {}, &error);
  return 0;
}
