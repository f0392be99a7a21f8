/*
 * Converts the decimal number at the start of a string with strtod: leading whitespace is skipped,
 * then an optional sign, digits, an optional fraction and an optional exponent are copied out. A
 * null string or a prefix with no digits gives 0.0.
 */
#include "frame/decimal.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace frame {

double DecimalPrefix(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  // The prefix is copied out and only then converted, so strtod never sees what follows it.
  std::string number;
  if (*p == '+' || *p == '-') number += *p++;
  bool digits = false;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    number += *p++;
    digits = true;
  }
  if (*p == '.') {
    number += *p++;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      number += *p++;
      digits = true;
    }
  }
  // A bare sign or point, as in "-" or ".e5", gives 0.0 before any exponent is looked at.
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    std::string exponent = "e";
    if (*q == '+' || *q == '-') exponent += *q++;
    // The exponent is kept only when a digit follows it, so "2e" and "2e+" both read as 2.
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      while (std::isdigit(static_cast<unsigned char>(*q))) exponent += *q++;
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace frame
