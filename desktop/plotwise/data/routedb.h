// The route database "plotwisedb.pwb": one SQLite file in the program folder, one connection for
// the whole run. Text columns compare without regard to case; flags are 0 or 1; row keys are
// never reused after a delete, so no new row can inherit the rows that pointed at a deleted one.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

#include "main/language.h"

namespace plotwise {

inline constexpr char kDatabaseFileName[] = "plotwisedb.pwb";

// The text of a database failure: a phrase, the data set in square brackets (when given), then
// CR LF and the database layer's message (when given).
QString DbErrorText(const QString& phrase, const QString& dataSet, const QString& message);

// Phrases of the database failures, with their English defaults.
QString PhraseErrorQueryOpen(const Language& language);
QString PhraseErrorTableOpen(const Language& language);
QString PhraseErrorSavingRecord(const Language& language);
QString PhraseErrorRemoving(const Language& language);
QString PhraseErrorOfClearing(const Language& language);
QString PhraseError(const Language& language);
// The boxes of a latitude or longitude that is none (degrees, minutes or hundredths out of range).
QString PhraseErrorOfEnteringLatitude(const Language& language);
QString PhraseErrorOfEnteringLongitude(const Language& language);

using Bindings = std::initializer_list<std::pair<const char*, QVariant>>;

class RouteDb {
 public:
  RouteDb();
  ~RouteDb();
  RouteDb(const RouteDb&) = delete;
  RouteDb& operator=(const RouteDb&) = delete;

  // Opens an existing database file; a missing file is an error, never created.
  bool Open(const QString& path, QString* error);
  // Creates a new database file with the schema; an existing file is an error.
  bool Create(const QString& path, QString* error);
  void Close();
  bool IsOpen() const;

  QSqlDatabase Connection() const;
  const QString& ConnectionName() const { return name_; }

  // Prepares and runs a statement with its named parameters; on failure returns false and the
  // database layer's message.
  bool Exec(QSqlQuery& query, const QString& statement, Bindings bindings, QString* error) const;
  bool Exec(const QString& statement, Bindings bindings, QString* error) const;

  // Runs body in a transaction: committed when it returns true, rolled back when it returns
  // false or the commit fails. error carries the failing message.
  bool InTransaction(const std::function<bool(QString* error)>& body, QString* error) const;

  // Runs a script of ';'-separated statements (no values from outside) in one transaction.
  bool RunScript(const QString& script, QString* error) const;

  // The code given to the row that the last INSERT on this connection added.
  qint64 LastInsertCode() const;

 private:
  // Points the connection at the file and opens it.
  bool OpenConnection(const QString& path, QString* error);
  QString name_;
};

// The schema of a new database.
const char* SchemaScript();

// Writes for the route list.
struct NewRoute {
  QString name;  // an apostrophe is stored as a backquote
  int flightLevel = 0;
  QString depAirport;
  QString destAirport;
  QString depId;
  QString destId;
};
// Adds a route (not calculated); returns its code, or -1 with the message in error.
qint64 AddRoute(const RouteDb& db, const NewRoute& route, QString* error);
// Deletes the route's points, then the route: two statements, stopping at the first failure.
// dataSet names where it failed ("PPM" or "Route").
bool DeleteRoute(const RouteDb& db, qint64 route, QString* dataSet, QString* error);
// Clears the route's calculated flag.
bool MarkRouteNotCalculated(const RouteDb& db, qint64 route, QString* error);

}  // namespace plotwise
