/*
 * Text helpers for numbers, encodings and names: strict parsers of decimals and integers,
 * formatters of doubles in general or plain notation, a UTF-8 check with a single-byte fallback
 * decoder, and ASCII case helpers. The functions share no state. FormatPlain builds on
 * FormatGeneral's output, ParseDecimal on DigitsValue, and DecodeText on IsValidUtf8.
 */
#include "text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/ini.h"

namespace loadsheet {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at least one; the value as a double (exact for up to 15 digits).
std::optional<double> DigitsValue(std::string_view digits) {
  // An empty run is rejected, so "-" or ".5" do not parse, since each lacks integer digits.
  if (digits.empty()) return std::nullopt;
  double value = 0.0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10.0 + (c - '0');
  }
  return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> ParseDecimal(std::string_view text) {
  // The text is cut at its first blank, as platform::ini counts blanks, so "25.5 kg" parses as
  // 25.5. A leading blank leaves nothing, so the parse fails.
  for (size_t i = 0; i < text.size(); ++i) {
    if (platform::ini::IsBlank(text[i])) {
      text = text.substr(0, i);
      break;
    }
  }
  // The last point splits the integer from the fraction. An earlier point stays in the integer
  // part and fails the digit check, so "1.2.3" gives nullopt.
  size_t point = text.rfind('.');
  std::string_view integerPart = point == std::string_view::npos ? text : text.substr(0, point);
  std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

  double sign = 1.0;
  std::string_view integerDigits = integerPart;
  // Only the integer part may carry a sign, and that sign applies to the fraction too: "-2.5"
  // gives -2 - 0.5.
  if (!integerDigits.empty() && (integerDigits.front() == '-' || integerDigits.front() == '+')) {
    if (integerDigits.front() == '-') sign = -1.0;
    integerDigits.remove_prefix(1);
  }
  std::optional<double> integerValue = DigitsValue(integerDigits);
  if (!integerValue) return std::nullopt;
  double fraction = 0.0;
  if (!fractionPart.empty()) {
    std::optional<double> fractionValue = DigitsValue(fractionPart);
    if (!fractionValue) return std::nullopt;
    // The fraction's digits are scaled down by their count: "25" after the point becomes 25 × 0.01
    // = 0.25.
    fraction = *fractionValue * std::pow(10.0, -static_cast<double>(fractionPart.size()));
  }
  double result = sign * *integerValue + sign * fraction;
  // Very long digit runs can overflow DigitsValue to infinity; they are rejected here.
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  // Blanks are trimmed and one leading "+" dropped, because from_chars accepts only "-". The whole
  // rest must be consumed, so "12a", "++5" and any value outside int32 give nullopt.
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string FormatGeneral(double value, int precision, int minExponentDigits) {
  // Non-finite values give an empty string. Zero is answered directly, so -0.0 also prints as "0".
  if (!std::isfinite(value)) return {};
  if (value == 0.0) return "0";
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, precision);
  if (error != std::errc()) return {};
  std::string text(buffer.data(), end);
  // to_chars writes exponents such as "e-05". They are rewritten with an upper-case E, no plus
  // sign, and digits padded to minExponentDigits: 1.5e-05 becomes "1.5E-05" with 2 digits and
  // "1.5E-5" with 1.
  size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string_view exponent = std::string_view(text).substr(e + 1);
  bool negative = !exponent.empty() && exponent.front() == '-';
  if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  std::string digits(exponent);
  if (static_cast<int>(digits.size()) < minExponentDigits) {
    digits = std::string(static_cast<size_t>(minExponentDigits) - digits.size(), '0') + digits;
  }
  return mantissa + "E" + (negative ? "-" : "") + digits;
}

// Rewrites FormatGeneral's exponent form as plain digits with the same significant digits.
// "1.5E-05" gives digits "15" with -4 integer digits, so "0.000015". "1.2E10" gives 11 integer
// digits, so "12000000000". An empty general text stays empty.
std::string FormatPlain(double value, int precision) {
  std::string general = FormatGeneral(value, precision);
  size_t e = general.find('E');
  if (e == std::string::npos) return general;
  // Shift the point of the mantissa's digits by the exponent.
  std::string mantissa = general.substr(0, e);
  int exponent = std::stoi(general.substr(e + 1));
  std::string sign;
  if (mantissa.front() == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  size_t point = mantissa.find('.');
  std::string digits = mantissa;
  int integerDigits = static_cast<int>(point == std::string::npos ? digits.size() : point);
  if (point != std::string::npos) digits.erase(point, 1);
  integerDigits += exponent;
  std::string text;
  if (integerDigits <= 0) {
    text = "0." + std::string(static_cast<size_t>(-integerDigits), '0') + digits;
  } else if (integerDigits >= static_cast<int>(digits.size())) {
    text = digits + std::string(static_cast<size_t>(integerDigits) - digits.size(), '0');
  } else {
    text = digits.substr(0, static_cast<size_t>(integerDigits)) + "." +
           digits.substr(static_cast<size_t>(integerDigits));
  }
  return sign + text;
}

// Accepts only well-formed UTF-8. Lead bytes C2..DF, E0..EF and F0..F4 open 2-, 3- and 4-byte
// sequences. Any other byte at or above 0x80 fails at once, including stray continuation bytes and
// the overlong leads C0 and C1.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The sequence's last byte must lie inside the text, so a sequence cut off at the end fails.
    if (i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Three-byte codes below 0x800 are overlong and D800..DFFF are surrogates. Four-byte codes
    // must lie in 0x10000..0x10FFFF.
    if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string DecodeText(std::string_view bytes) {
  // Valid UTF-8 passes through unchanged. Otherwise the text is decoded byte by byte through the
  // single-byte table, so one stray byte sends the whole text through it.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // windows-1251, 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned.
  static constexpr std::array<uint16_t, 64> kHigh = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
      0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
      0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
      0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
      0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    // ASCII stays as it is, 0xC0..0xFF map by offset, and 0x80..0xBF index the table at c - 0x80.
    // Every code is below 0x10000, so one to three UTF-8 bytes always suffice.
    uint32_t code = c < 0x80 ? c : (c >= 0xC0 ? 0x0410 + (c - 0xC0) : kHigh[c - 0x80]);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Only A..Z change. Bytes above 0x7F, such as those of UTF-8 sequences, are copied unchanged.
std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Folds only A..Z before comparing byte by byte, so texts of different lengths are never equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Accepts a single name that stays inside one directory: "en.lng" gives true, while "../en.lng",
// "c:x" and an empty name give false.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace loadsheet
