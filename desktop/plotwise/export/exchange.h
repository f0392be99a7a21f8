// What the route exchanges share: the outcome of an export or an import with the text of its box,
// and the file-name part made from a route's airport identifiers.
#pragma once

#include <QString>

namespace plotwise {

// The result of an exchange: ok, or the text of the error box (phrase and message).
struct ExchangeOutcome {
  bool ok = false;
  QString message;
};

// A route's airport identifiers come from flight plans (departure_id, destination_id), so they
// are outside input when they become part of a file name: path separators, the characters that
// Windows file names forbid (< > : " / \ | ? *) and control characters become "_", so the name
// stays one name inside its folder.
QString SafeFileNamePart(const QString& text);

}  // namespace plotwise
