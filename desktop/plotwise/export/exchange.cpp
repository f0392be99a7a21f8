/*
 * Replaces each control character and each character forbidden in Windows file names with an
 * underscore.
 */
#include "export/exchange.h"

namespace plotwise {

QString SafeFileNamePart(const QString& text) {
  static const QString kForbidden = QStringLiteral("<>:\"/\\|?*");
  QString result = text;
  for (QChar& c : result) {
    if (c.category() == QChar::Other_Control || kForbidden.contains(c)) c = u'_';
  }
  return result;
}

}  // namespace plotwise
