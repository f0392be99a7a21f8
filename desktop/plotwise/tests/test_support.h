// Fixtures shared by the core tests: a fresh database in a temporary folder, rows added with
// plain statements, and a variation grid file of the simulator's layout.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

#include "data/magvar.h"
#include "data/routedb.h"
#include "gtest/gtest.h"
#include "test_files.h"

namespace plotwise::testing {

// A variation grid whose every cell holds its own value.
inline QByteArray MagVarGrid(const std::function<qint16(int column, int row)>& value) {
  // Writes kMagVarGridOffset zero bytes, then the cells column by column, each column's rows in
  // order, two bytes per cell. The result is the offset plus 2 x kMagVarColumns x kMagVarRows
  // bytes.
  QByteArray bytes(kMagVarGridOffset, '\0');
  for (int column = 0; column < kMagVarColumns; ++column) {
    for (int row = 0; row < kMagVarRows; ++row) {
      // The cast to quint16 keeps the two's-complement bits, so -2 is written as 0xFE, then 0xFF.
      const auto v = static_cast<quint16>(value(column, row));
      bytes.append(static_cast<char>(v & 0xFF));
      bytes.append(static_cast<char>(v >> 8));
    }
  }
  return bytes;
}

// Distinct for every cell: column * 100 + row - 18000.
inline qint16 CellCode(int column, int row) {
  // Column 3, row 7 gives 300 + 7 - 18000 = -17693. The values stay distinct only while every row
  // is below 100.
  return static_cast<qint16>(column * 100 + row - 18000);
}

class DbFixture : public ::testing::Test {
 protected:
  // Each test creates a new database file in its own temporary folder.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(kDatabaseFileName);
    QString error;
    ASSERT_TRUE(db_.Create(path_, &error)) << error.toStdString();
  }

  qint64 Insert(const QString& statement, Bindings bindings) {
    QSqlQuery query(db_.Connection());
    QString error;
    EXPECT_TRUE(db_.Exec(query, statement, bindings, &error)) << error.toStdString();
    // The new row's id as the driver reports it; after a failed statement this is the failure, and
    // the value read is 0.
    return query.lastInsertId().toLongLong();
  }

  qint64 AddPunkt(const QString& id, const QString& lat, const QString& lon, double ms,
                  const QString& type = "Intersection") {
    // The id is used as the name as well.
    return Insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
        "VALUES (:id, :id, :type, :lat, :lon, :ms)",
        {{":id", id}, {":type", type}, {":lat", lat}, {":lon", lon}, {":ms", ms}});
  }

  qint64 AddBeacon(const QString& id, const QString& lat, const QString& lon, const QVariant& angle,
                   bool vor = false) {
    return Insert(
        "INSERT INTO RSBN (ID, Name, LAT, LON, Angle, FVOR, Channel) "
        "VALUES (:id, :id, :lat, :lon, :angle, :fvor, '35')",
        {{":id", id}, {":lat", lat}, {":lon", lon}, {":angle", angle}, {":fvor", vor ? 1 : 0}});
  }

  qint64 AddRouteRow(const QString& name) {
    QString error;
    // Adds a route with fixed values; a code that is not positive is reported as a failure.
    const qint64 code = AddRoute(db_, {name, 10100, "A", "B", {}, {}}, &error);
    EXPECT_GT(code, 0) << error.toStdString();
    return code;
  }

  qint64 AddPoint(qint64 route, int number, qint64 punkt, const QVariant& beacon = QVariant()) {
    return Insert(
        "INSERT INTO Points (Route, Number, Punkt, RSBN) "
        "VALUES (:route, :number, :punkt, :rsbn)",
        {{":route", route},
         {":number", number},
         {":punkt", punkt},
         {":rsbn", beacon.isValid() ? beacon : QVariant(QMetaType(QMetaType::Int))}});
  }

  QVariant Value(const QString& statement, Bindings bindings = {}) {
    QSqlQuery query(db_.Connection());
    QString error;
    EXPECT_TRUE(db_.Exec(query, statement, bindings, &error)) << error.toStdString();
    // The first column of the first row, or an invalid QVariant when the statement gives no row.
    return query.next() ? query.value(0) : QVariant();
  }

  // dir_ is declared before db_, so the database object is destroyed before the folder is removed.
  QTemporaryDir dir_;
  QString path_;
  RouteDb db_;
};

}  // namespace plotwise::testing
