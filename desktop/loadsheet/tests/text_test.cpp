/*
 * Checks the planner's text helpers against fixed cases: reading decimals and integers, writing
 * numbers with or without an exponent, turning file bytes into UTF-8, and judging file names. The
 * FormatPlain test reads each result back with ParseDecimal, tying the writer to the reader.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loadsheet {
namespace {

// A number ends at the first blank, and whatever follows, such as a unit or comment, is ignored; a
// trailing point as in "7." still counts.
TEST(LoadsheetParseDecimal, ReadsPointNumbersWhateverTheSeparator) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"-2.5", -2.5},
      {"-0.25", -0.25},
      {"12", 12.0},
      {"7.", 7.0},
      {"-3.5", -3.5},
      {"0", 0.0},
      {"+4.4", 4.4},
      {"25.5 % MAC", 25.5},
      // A tab ends the number as a space does; the aircraft file's comments follow either.
      {"121254.0\t// pounds", 121254.0},
      {"-3.5\t\t; feet", -3.5},
  };
  for (const Case& c : cases) {
    std::optional<double> value = ParseDecimal(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
  }
}

TEST(LoadsheetParseDecimal, LongFractionsKeepTheirValue) {
  // Fifteen fractional digits must come back within 1e-15 of the compiler's own reading of the
  // literal.
  EXPECT_NEAR(*ParseDecimal("0.123456789012345"), 0.123456789012345, 1e-15);
}

TEST(LoadsheetParseDecimal, RejectsTextThatIsNotANumber) {
  // A comma separator, a leading blank, a point with no digit before it and an exponent are all
  // refused, unlike the surrounding blanks ParseInt allows.
  for (const char* text : {"", "abc", "25,5", "1.0.5", "-", ".5", "1e5", "1.-5", "12a", " 5"}) {
    EXPECT_FALSE(ParseDecimal(text).has_value()) << '"' << text << '"';
  }
}

TEST(LoadsheetParseInt, AcceptsBlanksAndSignsWithinRange) {
  EXPECT_EQ(ParseInt(" 42 "), 42);
  EXPECT_EQ(ParseInt("-7"), -7);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("2147483647"), 2147483647);
  EXPECT_FALSE(ParseInt("2147483648"));
  EXPECT_FALSE(ParseInt("4.5"));
  EXPECT_FALSE(ParseInt(""));
  EXPECT_FALSE(ParseInt("x1"));
}

TEST(LoadsheetFormatGeneral, UsesPointAndSignificantDigits) {
  EXPECT_EQ(FormatGeneral(45.664739884393065, 15), "45.6647398843931");
  EXPECT_EQ(FormatGeneral(21456.8998, 6), "21456.9");
  // 4.4 - 4.325 is not exactly 0.075 in binary; six significant digits round the error away.
  EXPECT_EQ(FormatGeneral(4.4 - 4.325, 6), "0.075");
  EXPECT_EQ(FormatGeneral(25.0, 15), "25");
  EXPECT_EQ(FormatGeneral(-0.0, 6), "0");
  // The third argument widens the exponent to three digits, giving E020.
  EXPECT_EQ(FormatGeneral(1.5e20, 6, 3), "1.5E020");
  EXPECT_EQ(FormatGeneral(1e-5, 15), "1E-5");
  EXPECT_EQ(FormatGeneral(0.0001, 15), "0.0001");
  // NaN and infinity give an empty string rather than text that would not read back.
  EXPECT_EQ(FormatGeneral(std::nan(""), 15), "");
  EXPECT_EQ(FormatGeneral(INFINITY, 6), "");
}

// What the window shows must read back: no exponent at either end of the range.
TEST(LoadsheetFormatPlain, NeverUsesAnExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {45.664739884393065, "45.6647398843931"},
      {0.0001, "0.0001"},
      {9.99999e-5, "0.0000999999"},
      {5.780346820809249e-8, "0.0000000578034682080925"},
      {-1e-5, "-0.00001"},
      {1.5e20, "150000000000000000000"},
      {-1.25e15, "-1250000000000000"},
      {123456789012345678.0, "123456789012346000"},
      {25.0, "25"},
      {-0.0, "0"},
      {0.0, "0"},
  };
  for (const Case& c : cases) {
    const std::string text = FormatPlain(c.value, 15);
    EXPECT_EQ(text, c.text) << c.value;
    std::optional<double> back = ParseDecimal(text);
    ASSERT_TRUE(back) << text;
    // The tolerance scales with the value, so zero must read back exactly; for 123456789012345678
    // the 322 lost to fifteen-digit rounding stays within the roughly 1234 allowed.
    EXPECT_NEAR(*back, c.value, std::fabs(c.value) * 1e-14) << text;
  }
  EXPECT_EQ(FormatPlain(std::nan(""), 15), "");
  EXPECT_EQ(FormatPlain(-INFINITY, 15), "");
}

TEST(LoadsheetDecodeText, KeepsUtf8AndDecodesWindows1251) {
  EXPECT_EQ(DecodeText("Pilots"), "Pilots");
  EXPECT_EQ(DecodeText("\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\xD1\x8B"), "Пилоты");
  // "Пилоты" and "Ёё№" in windows-1251.
  EXPECT_EQ(DecodeText("\xCF\xE8\xEB\xEE\xF2\xFB"), "Пилоты");
  EXPECT_EQ(DecodeText("\xA8\xB8\xB9"), "Ёё№");
}

TEST(LoadsheetDecodeText, TreatsBrokenUtf8As1251) {
  EXPECT_FALSE(IsValidUtf8("\xD0"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  // A lone lead byte is not valid UTF-8, so the text falls back to windows-1251 instead of being
  // rejected.
  EXPECT_EQ(DecodeText("\xD0"), "Р");
}

TEST(LoadsheetIsPlainFileName, RefusesPathsAndSpecialNames) {
  EXPECT_TRUE(IsPlainFileName("English.lng"));
  // Each of these is more than a bare name: a separator of either system, a drive prefix, a dot
  // entry or a line break.
  for (const char* name : {"", ".", "..", "../x.lng", "a/b", "a\\b", "C:x", "x\ny"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

}  // namespace
}  // namespace loadsheet
