/*
 * Gives each RouteDb its own named Qt SQLite connection, with helpers for statements, transactions
 * and scripts, the shared failure texts and a few route writes. Open and Create both go through
 * OpenConnection, which registers the connection on first use and reuses it afterwards. Open
 * rejects non-database files by a first read; Create runs the schema script. Exec prepares and
 * binds one statement, InTransaction commits a body's statements together or rolls them back, and
 * RunScript feeds a split script through one transaction. The free functions build on these
 * methods through a RouteDb reference.
 */
#include "data/routedb.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>

#include "data/coords.h"

namespace plotwise {
namespace {

// Shared by all RouteDb objects so each gets a distinct connection name, e.g. plotwise-1 then
// plotwise-2. It is atomic, so objects built on different threads still get unique names.
std::atomic<int> connectionCounter{0};

// Split by SplitScript and run by Create in one transaction. Each index follows the table it
// covers.
constexpr char kSchema[] = R"sql(
CREATE TABLE Routes (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  S REAL,
  Vilka REAL,
  FL INTEGER,
  AP_V TEXT COLLATE NOCASE,
  AP_P TEXT COLLATE NOCASE,
  Dep_ID TEXT COLLATE NOCASE,
  Dest_ID TEXT COLLATE NOCASE,
  FCalc INTEGER NOT NULL DEFAULT 0 CHECK (FCalc IN (0, 1))
);
CREATE TABLE Points (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  Route INTEGER,
  Number INTEGER,
  Punkt INTEGER,
  RSBN INTEGER,
  S REAL,
  Sp REAL,
  IPU REAL,
  MPU REAL,
  P_V REAL,
  P_P REAL,
  OZMPU_V REAL,
  OZMPU_P REAL,
  LUR INTEGER,
  Sm REAL,
  Zm REAL,
  UKm REAL,
  Am REAL,
  Dm REAL
);
CREATE INDEX PointsRoute ON Points (Route, Number);
CREATE TABLE Punkts (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  ID TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  Freq TEXT COLLATE NOCASE,
  LAT TEXT COLLATE NOCASE,
  LON TEXT COLLATE NOCASE,
  MS REAL,
  FHMS INTEGER NOT NULL DEFAULT 0 CHECK (FHMS IN (0, 1)),
  H REAL,
  ATIS TEXT COLLATE NOCASE,
  RSBN INTEGER,
  H_PER REAL,
  FL_PER REAL
);
CREATE INDEX PunktsID ON Punkts (ID);
CREATE INDEX PunktsName ON Punkts (Name);
CREATE TABLE RSBN (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  ID TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  LAT TEXT COLLATE NOCASE,
  LON TEXT COLLATE NOCASE,
  Freq TEXT COLLATE NOCASE,
  FVOR INTEGER NOT NULL DEFAULT 0 CHECK (FVOR IN (0, 1)),
  Angle REAL,
  Channel TEXT COLLATE NOCASE,
  Range INTEGER
);
CREATE TABLE Runways (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  AP INTEGER,
  Runway TEXT COLLATE NOCASE,
  DPRM TEXT COLLATE NOCASE,
  BPRM TEXT COLLATE NOCASE,
  TMCourse REAL,
  ILSFreq TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  IZPU_P REAL,
  Sm_P REAL,
  Zm_P REAL,
  FT INTEGER NOT NULL DEFAULT 0 CHECK (FT IN (0, 1)),
  TLat TEXT COLLATE NOCASE,
  TLon TEXT COLLATE NOCASE,
  TMS REAL,
  TFHMS INTEGER NOT NULL DEFAULT 0 CHECK (TFHMS IN (0, 1))
);
CREATE INDEX RunwaysAP ON Runways (AP);
CREATE TABLE GOPunkts (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  AP INTEGER,
  ID TEXT COLLATE NOCASE,
  Lat TEXT COLLATE NOCASE,
  Lon TEXT COLLATE NOCASE
);
CREATE TABLE GOCalc (
  Code INTEGER PRIMARY KEY AUTOINCREMENT,
  PointCode INTEGER,
  ID TEXT COLLATE NOCASE,
  Lat TEXT COLLATE NOCASE,
  Lon TEXT COLLATE NOCASE
);
CREATE TABLE RSBNSelect (
  RSBN INTEGER,
  L REAL
);
)sql";

// The index of the points' names, also added to files made before it was part of the schema.
constexpr char kNameIndex[] = "CREATE INDEX IF NOT EXISTS PunktsName ON Punkts (Name)";

// Splits a script at the semicolons that end its statements (the script holds no literals
// with semicolons).
QStringList SplitScript(const QString& script) {
  // inQuote flips at every apostrophe, so a semicolon inside a quoted literal does not end a
  // statement. Example: "A; B 'x;y'; C" yields A, B 'x;y' and C.
  QStringList statements;
  QString current;
  bool inQuote = false;
  for (QChar c : script) {
    if (c == u'\'') inQuote = !inQuote;
    if (c == u';' && !inQuote) {
      // Pieces that are blank, such as between two semicolons, are dropped; the others are
      // trimmed.
      if (!current.trimmed().isEmpty()) statements.append(current.trimmed());
      current.clear();
    } else {
      current += c;
    }
  }
  // Keeps the text after the last semicolon, so a script without a trailing one loses no
  // statement.
  if (!current.trimmed().isEmpty()) statements.append(current.trimmed());
  return statements;
}

// Drops only whole lines starting, after blanks, with "--"; a comment after code stays. It runs
// before splitting, so a semicolon or apostrophe in a comment line cannot split a statement.
QString WithoutCommentLines(const QString& script) {
  QStringList kept;
  for (const QString& line : script.split(u'\n')) {
    if (!line.trimmed().startsWith(u"--")) kept.append(line);
  }
  return kept.join(u'\n');
}

}  // namespace

// Example: "Error of saving record", "Points" and "disk full" give "Error of saving record
// [Points]", CR LF, "disk full". An empty data set or message drops its part.
QString DbErrorText(const QString& phrase, const QString& dataSet, const QString& message) {
  QString text = phrase;
  if (!dataSet.isEmpty()) text += QStringLiteral(" [") + dataSet + u']';
  if (!message.isEmpty()) text += QStringLiteral("\r\n") + message;
  return text;
}

QString PhraseErrorQueryOpen(const Language& l) {
  return l.Phrase("ErrorQueryOpen", "Error of query opening");
}
QString PhraseErrorTableOpen(const Language& l) {
  return l.Phrase("ErrorTableOpen", "Error of table opening");
}
QString PhraseErrorSavingRecord(const Language& l) {
  return l.Phrase("ErrorSavingRecord", "Error of saving record");
}
QString PhraseErrorRemoving(const Language& l) {
  return l.Phrase("ErrorRemoving", "Error of removing");
}
QString PhraseErrorOfClearing(const Language& l) {
  return l.Phrase("ErrorOfClearing", "Error of clearing");
}
QString PhraseError(const Language& l) { return l.Phrase("Error", "Error"); }
QString PhraseErrorOfEnteringLatitude(const Language& l) {
  return l.Phrase("ErrorOfEnteringLatitude", "Error of entering latitude");
}
QString PhraseErrorOfEnteringLongitude(const Language& l) {
  return l.Phrase("ErrorOfEnteringLongitude", "Error of entering longitude");
}

RouteDb::RouteDb() : name_(QStringLiteral("plotwise-%1").arg(++connectionCounter)) {}

// The connection is closed before its name is unregistered, so the name is released along with the
// object.
RouteDb::~RouteDb() {
  Close();
  QSqlDatabase::removeDatabase(name_);
}

// The false argument returns the registered connection without opening it, so asking for it never
// reopens a closed file.
QSqlDatabase RouteDb::Connection() const { return QSqlDatabase::database(name_, false); }

// contains comes first, so an object never opened reports false without looking up an unregistered
// name.
bool RouteDb::IsOpen() const { return QSqlDatabase::contains(name_) && Connection().isOpen(); }

void RouteDb::Close() {
  if (QSqlDatabase::contains(name_)) {
    QSqlDatabase db = Connection();
    if (db.isOpen()) db.close();
  }
}

bool RouteDb::Open(const QString& path, QString* error) {
  // Closing first means a failed open leaves no earlier file open.
  Close();
  // isFile rejects a missing path and a directory alike, so Open never makes SQLite create a file.
  if (!QFileInfo(path).isFile()) {
    if (error != nullptr) *error = QStringLiteral("File not found: %1").arg(path);
    return false;
  }
  if (!OpenConnection(path, error)) return false;
  QSqlDatabase db = Connection();
  // A file that is not a database only shows itself on the first read.
  QSqlQuery probe(db);
  // sqlite_master exists in every SQLite database, so this read fails when the file cannot be read
  // as one.
  if (!probe.exec("SELECT count(*) FROM sqlite_master")) {
    if (error != nullptr) *error = probe.lastError().text();
    // The query is finished and replaced before close, so no active statement remains on the
    // connection being closed.
    probe.finish();
    probe = QSqlQuery();
    db.close();
    return false;
  }
  // Files made before the points had an index on their names get it now, so that a search by
  // name does not read every point. A file that cannot take it (read-only) still opens; its
  // searches only stay slow.
  probe.exec(kNameIndex);
  return true;
}

bool RouteDb::Create(const QString& path, QString* error) {
  // The check comes before Close, so refusing an existing path leaves the currently open file
  // open.
  if (QFileInfo::exists(path)) {
    if (error != nullptr) *error = QStringLiteral("File already exists: %1").arg(path);
    return false;
  }
  Close();
  if (!OpenConnection(path, error)) return false;
  // A failing schema rolls back its statements, but the connection stays open on the new file.
  return RunScript(kSchema, error);
}

bool RouteDb::OpenConnection(const QString& path, QString* error) {
  // Only the file name changes on later calls; the QSQLITE registration under name_ is reused.
  QSqlDatabase db =
      QSqlDatabase::contains(name_) ? Connection() : QSqlDatabase::addDatabase("QSQLITE", name_);
  db.setDatabaseName(path);
  if (!db.open()) {
    if (error != nullptr) *error = db.lastError().text();
    return false;
  }
  return true;
}

bool RouteDb::Exec(QSqlQuery& query, const QString& statement, Bindings bindings,
                   QString* error) const {
  if (!query.prepare(statement)) {
    if (error != nullptr) *error = query.lastError().text();
    return false;
  }
  // Values are bound by name only after a successful prepare, in the order given.
  for (const auto& [name, value] : bindings) query.bindValue(QString::fromLatin1(name), value);
  if (!query.exec()) {
    if (error != nullptr) *error = query.lastError().text();
    return false;
  }
  return true;
}

// Runs on a fresh query that is dropped on return, so it suits statements whose rows are not
// needed.
bool RouteDb::Exec(const QString& statement, Bindings bindings, QString* error) const {
  QSqlQuery query(Connection());
  return Exec(query, statement, bindings, error);
}

// SQLite refuses a BEGIN inside an open transaction, so a body must not call InTransaction on this
// connection; it uses Exec instead.
bool RouteDb::InTransaction(const std::function<bool(QString* error)>& body, QString* error) const {
  QSqlDatabase db = Connection();
  if (!db.transaction()) {
    if (error != nullptr) *error = db.lastError().text();
    return false;
  }
  QString failure;
  bool ok = false;
  // An exception from body becomes the failure text and counts as false, so the transaction is
  // still rolled back.
  try {
    ok = body(&failure);
  } catch (const std::exception& e) {
    failure = QString::fromStdString(e.what());
    ok = false;
  }
  // Commit is tried only after a true body, and a failed commit replaces failure with the database
  // message. Every other path rolls back. If the body returned false without a message, error
  // becomes empty.
  if (ok && db.commit()) return true;
  if (ok) failure = db.lastError().text();
  db.rollback();
  if (error != nullptr) *error = failure;
  return false;
}

bool RouteDb::RunScript(const QString& script, QString* error) const {
  const QStringList statements = SplitScript(WithoutCommentLines(script));
  return InTransaction(
      [&](QString* failure) {
        // One query runs each statement in turn. The first failure reports the error plus the
        // statement text, and the rollback undoes those already run.
        QSqlQuery query(Connection());
        for (const QString& statement : statements) {
          if (!query.exec(statement)) {
            *failure = query.lastError().text() + u'\n' + statement;
            return false;
          }
        }
        return true;
      },
      error);
}

qint64 RouteDb::LastInsertCode() const {
  QSqlQuery query(Connection());
  // Returns -1 when the read fails or gives no row. last_insert_rowid is per connection, so it
  // reflects the latest INSERT through Connection(), whoever ran it.
  if (!query.exec("SELECT last_insert_rowid()") || !query.next()) return -1;
  return query.value(0).toLongLong();
}

const char* SchemaScript() { return kSchema; }

qint64 AddRoute(const RouteDb& db, const NewRoute& route, QString* error) {
  // Stays -1 unless the insert succeeds and the transaction commits.
  qint64 code = -1;
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        QSqlQuery query(db.Connection());
        if (!db.Exec(query,
                     "INSERT INTO Routes (Name, FL, AP_V, AP_P, Dep_ID, Dest_ID, FCalc) "
                     "VALUES (:name, :fl, :apv, :app, :dep, :dest, 0)",
                     {{":name", ApostropheToBackquote(route.name)},
                      {":fl", route.flightLevel},
                      {":apv", route.depAirport},
                      {":app", route.destAirport},
                      {":dep", route.depId},
                      {":dest", route.destId}},
                     failure)) {
          return false;
        }
        // Taken from the query that ran the INSERT.
        code = query.lastInsertId().toLongLong();
        return true;
      },
      error);
  return ok ? code : -1;
}

bool DeleteRoute(const RouteDb& db, qint64 route, QString* dataSet, QString* error) {
  // The two deletes run outside any transaction, so if the second fails the route's points are
  // already gone. dataSet is written only on failure.
  if (!db.Exec("DELETE FROM Points WHERE Route = :route", {{":route", route}}, error)) {
    if (dataSet != nullptr) *dataSet = QStringLiteral("PPM");
    return false;
  }
  if (!db.Exec("DELETE FROM Routes WHERE Code = :route", {{":route", route}}, error)) {
    if (dataSet != nullptr) *dataSet = QStringLiteral("Route");
    return false;
  }
  return true;
}

bool MarkRouteNotCalculated(const RouteDb& db, qint64 route, QString* error) {
  // An UPDATE matching no route still succeeds.
  return db.Exec("UPDATE Routes SET FCalc = 0 WHERE Code = :route", {{":route", route}}, error);
}

}  // namespace plotwise
