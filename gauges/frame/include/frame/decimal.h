// Numbers in the text of outside files, read as the standard text-to-number conversion reads a
// decimal number: leading blanks skipped, then the longest decimal prefix
// ([sign] digits [. digits] [e [sign] digits]), 0.0 when there is none. Unlike strtod it takes no
// hexadecimal ("0x1B" reads 0), no "inf" and no "nan"; an exponent beyond the double's range
// still gives an infinity (or 0), so a reader checks the value's range after it.
#pragma once

namespace frame {

double DecimalPrefix(const char* text);

}  // namespace frame
