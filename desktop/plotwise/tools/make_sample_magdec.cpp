// Writes the sample simulator folder's variation grid (tools/sample_magdec.h):
//   plotwise_sample_magdec desktop/sample-sim/Scenery/BASE/Scenery/magdec.bgl
#include <QFile>
#include <cstdio>

#include "tools/sample_magdec.h"

int main(int argc, char** argv) {
  // Exactly one argument, the path to write; any other count prints usage and exits with 2, kept
  // apart from the 1 of a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <magdec.bgl to write>\n", argv[0]);
    return 2;
  }
  const QByteArray bytes = plotwise::sample::MagDecFile();
  QFile file(QString::fromLocal8Bit(argv[1]));
  // A failed open, a short write and a failed flush each end with QFile's own error text.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
    return 1;
  }
  return 0;
}
