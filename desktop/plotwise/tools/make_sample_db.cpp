// Builds the sample route database from its script: plotwise_sample_db SCRIPT OUTPUT. The
// first route is calculated, the second left for the user to calculate. The output is written
// beside its final name and renamed into place when whole.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "calc/routecalc.h"
#include "data/routedb.h"
#include "main/language.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: plotwise_sample_db SCRIPT OUTPUT\n");
    return 2;
  }
  const QString scriptPath = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  const QString partial = output + QStringLiteral(".part");
  QFile script(scriptPath);
  if (!script.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QFile::remove(partial);
  QString error;
  {
    plotwise::RouteDb db;
    if (!db.Create(partial, &error) || !db.RunScript(QString::fromUtf8(script.readAll()), &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    const auto outcome = plotwise::CalculateRoute(db, plotwise::Language(), 1);
    if (!outcome.ok) {
      std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
      return 1;
    }
    db.Close();
  }
  QFile::remove(output);
  if (!QFile::rename(partial, output)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
