/*
 * Checks the program's rounding, coordinate texts, flight plan number formats and small string
 * helpers against fixed expectations. A coordinate text is a hemisphere letter, degrees, '*' and
 * minutes; it is parsed to radians, converted to and from the flight plan form, and validated as a
 * masked edit field.
 */
#include "data/coords.h"

#include <cmath>

#include "gtest/gtest.h"

namespace plotwise {
namespace {

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(R(0.5), 0);
  EXPECT_EQ(R(1.5), 2);
  EXPECT_EQ(R(2.5), 2);
  EXPECT_EQ(R(-2.5), -2);
  EXPECT_EQ(R(2.6), 3);
  EXPECT_DOUBLE_EQ(RoundTenth(12.34), 12.3);
  EXPECT_DOUBLE_EQ(RoundTenth(-7.16), -7.2);
  EXPECT_DOUBLE_EQ(RoundTenth(359.96), 360.0);
  // Halves of the tenth digit: 0.25 -> 2.5 tenths -> 2; 0.35 -> 3.5 -> 4.
  EXPECT_DOUBLE_EQ(RoundToTenth(0.25), 0.2);
  EXPECT_DOUBLE_EQ(RoundToTenth(0.35), 0.4);
  EXPECT_DOUBLE_EQ(RoundToTenth(-12.25), -12.2);
}

// South and west give negative angles, lower-case letters count too, and a comma serves as the
// decimal sign: "N00*00,50" is half a minute, 0.5/60 degrees.
TEST(CoordTextTest, ParsesToRadians) {
  struct Case {
    const char* text;
    double degrees;
  };
  const Case cases[] = {
      {"N57*20.00", 57 + 20.0 / 60},
      {"E061*55.00", 61 + 55.0 / 60},
      {"S33*56.80", -(33 + 56.8 / 60)},
      {"W122*18.60", -(122 + 18.6 / 60)},
      {"s00*30.00", -0.5},
      {"w000*00.00", 0},
      {"N00*00,50", 0.5 / 60},
      {"E180*00.00", 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CoordTextToRadians(c.text), c.degrees * kRadiansPerDegree, 1e-15) << c.text;
  }
}

// Each text lacks a letter, '*', degrees or minutes, or holds non-digits, and must throw
// CoordError.
TEST(CoordTextTest, RejectsTextsThatAreNotCoordinates) {
  for (const char* text : {"", "N", "N5720.00", "Nab*cd", "N57*", "E*12.00", "N57*nan"}) {
    EXPECT_THROW(CoordTextToRadians(text), CoordError) << text;
  }
}

// The flight plan form drops the degrees' padding and adds a space and an apostrophe; reading it
// back ignores surrounding spaces and pads latitude to two digits, longitude to three and minutes
// to two decimals.
TEST(CoordTextTest, FlightPlanTextsBothWays) {
  EXPECT_EQ(PlnLatitudeToText("N47* 26.99'"), "N47*26.99");
  EXPECT_EQ(PlnLongitudeToText("W122* 18.6'"), "W122*18.60");
  EXPECT_EQ(PlnLongitudeToText(" E61* 55,00' "), "E061*55.00");
  EXPECT_EQ(PlnLatitudeToText("S5* 3.5'"), "S05*03.50");
  EXPECT_EQ(CoordTextToPlnText("N57*20.00"), "N57* 20.00'");
  EXPECT_EQ(CoordTextToPlnText("E061*55.00"), "E61* 55.00'");
  EXPECT_EQ(CoordTextToPlnText("W122*18.60"), "W122* 18.60'");
  EXPECT_EQ(DropLongitudeLeadingZero("E005*00.00"), "E05*00.00");  // one zero at most
  for (const char* text : {"N57*20.00", "S05*03.50"}) {
    EXPECT_EQ(PlnLatitudeToText(CoordTextToPlnText(text)), text);
  }
  for (const char* text : {"E061*55.00", "W122*18.60", "E005*00.00"}) {
    EXPECT_EQ(PlnLongitudeToText(CoordTextToPlnText(text)), text);
  }
}

TEST(CoordTextTest, EditValidation) {
  struct Case {
    const char* text;
    bool longitude;
    const char* result;  // nullptr: refused
  };
  // An all-blank field reads as zeros, but a partly typed one is refused; minutes up to 60.00
  // pass, and the limits are 90*00.00 and 180*00.00.
  const Case cases[] = {
      {"57*20.00", false, "57*20.00"}, {"59*60.00", false, "59*60.00"},
      {"90*00.00", false, "90*00.00"}, {"90*00.01", false, nullptr},
      {"45*60.01", false, nullptr},    {"91*00.00", false, nullptr},
      {"5 * 1.  ", false, nullptr},    {"55*  .  ", false, nullptr},
      {"55*30.  ", false, nullptr},    {"  *  .  ", false, "00*00.00"},
      {"   *  .  ", true, "000*00.00"}, {"037*  .  ", true, nullptr},
      {"180*00.00", true, "180*00.00"},
      {"180*00.01", true, nullptr},    {"061*55.00", true, "061*55.00"},
      {"ab*cd.ef", false, nullptr},    {"57*20", false, nullptr},
  };
  for (const Case& c : cases) {
    const auto result = c.longitude ? ValidateLongitudeText(c.text) : ValidateLatitudeText(c.text);
    if (c.result == nullptr) {
      EXPECT_FALSE(result.has_value()) << c.text;
    } else {
      ASSERT_TRUE(result.has_value()) << c.text;
      EXPECT_EQ(*result, c.result);
    }
  }
}

TEST(NumberTextTest, FlightPlanNumbers) {
  EXPECT_EQ(FormatTwoDecimals(5), "5.00");
  EXPECT_EQ(FormatTwoDecimals(5.5), "5.50");
  EXPECT_EQ(FormatTwoDecimals(5.25), "5.25");
  // Two decimals are a minimum: -0.125 keeps its third.
  EXPECT_EQ(FormatTwoDecimals(-0.125), "-0.125");
  EXPECT_EQ(FormatPlnAltitude(433), "+000433.00");
  EXPECT_EQ(FormatPlnAltitude(0), "+000000.00");
  EXPECT_EQ(FormatPlnAltitude(-20), "-000020.00");
  EXPECT_EQ(FormatPlnElevation(433), "+000433.00");
  EXPECT_EQ(FormatPlnElevation(12.5), "+000012.50");
  // Elevations carry a sign and six integer digits, and -3.04 loses its hundredths.
  EXPECT_EQ(FormatPlnElevation(-3.04), "-000003.00");
  // 100 m is 328.08 ft, given as 328.
  EXPECT_EQ(MetresToFeet(100), 328);
  EXPECT_DOUBLE_EQ(FeetToMetresTenth(1000), 304.8);
}

TEST(TextHelperTest, SmallTextHelpers) {
  EXPECT_EQ(ApostropheToBackquote("Pilot's route 'A'"), "Pilot`s route `A`");
  EXPECT_EQ(FieldBeforeComma("a,b,c"), "a");
  EXPECT_EQ(FieldBeforeComma("abc"), "abc");
  EXPECT_EQ(DropLeadingFields("a,b,c", 2), "c");
  EXPECT_EQ(DropLeadingFields("a,b", 3), "");
  EXPECT_EQ(SpacesToZeros(" 1 "), "010");
  EXPECT_EQ(ReplaceAll("a-b-c", "-", ""), "abc");
  // Only the first comma becomes a dot.
  EXPECT_EQ(CommaToDot("1,5,6"), "1.5,6");
}

}  // namespace
}  // namespace plotwise
