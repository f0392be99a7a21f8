// Text helpers of the load planner: number parsing and formatting that ignore the system's
// decimal separator, the decoding of 8-bit language files, and ASCII case folding for INI names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loadsheet {

// Decimal number with a point, whatever the system's separator: the text before the first
// blank (a space or a tab, so "121254.0<TAB>// pounds" reads 121254), split at its last "."; the
// integer part is a whole number with an optional sign, the fraction part digits only (may be
// empty). Anything else is not a number (nullopt).
std::optional<double> ParseDecimal(std::string_view text);

// Whole number as the class library converts it: blanks around it ignored, an optional sign,
// decimal digits, within the 32-bit range. Anything else is not a number (nullopt).
std::optional<int32_t> ParseInt(std::string_view text);

// General floating-point format: at most `precision` significant digits, no trailing zeros,
// scientific notation ("1.5E20", "1E-5") only when the exponent is below -4 or at least the
// precision, with at least minExponentDigits digits in the exponent. Always uses a point.
std::string FormatGeneral(double value, int precision, int minExponentDigits = 0);

// Plain decimal notation with at most `precision` significant digits, no trailing zeros and
// never an exponent (5.78E-8 is "0.0000000578"), so that ParseDecimal reads back what it shows.
// Always uses a point; empty for a value that is not finite.
std::string FormatPlain(double value, int precision);

// Language and layout files may be UTF-8 or in the Cyrillic Windows code page: valid UTF-8 is
// taken as it is, anything else is decoded as windows-1251. The result is UTF-8.
std::string DecodeText(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

std::string_view TrimBlanks(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A name that may be joined to a folder as one file name: not empty, not "." or "..", and
// without "/", "\", ":" or control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace loadsheet
