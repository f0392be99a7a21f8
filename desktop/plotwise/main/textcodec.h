// Decoding of the program's text files: settings and language files are UTF-8 when they are
// valid UTF-8, otherwise the 8-bit Windows Cyrillic code page (windows-1251) that older language
// files were saved in.
#pragma once

#include <QByteArray>
#include <QString>

namespace plotwise {

// UTF-8 (an initial byte-order mark is dropped) when the bytes are valid UTF-8, else windows-1251.
QString DecodeTextFile(const QByteArray& bytes);

// windows-1251 to Unicode; the one unassigned byte (0x98) becomes U+FFFD.
QString DecodeWindows1251(const QByteArray& bytes);

}  // namespace plotwise
