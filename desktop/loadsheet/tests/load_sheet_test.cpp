/*
 * Tests the load-sheet arithmetic and naming rules: the passenger split, the cargo split into
 * baggage, mail and freight, the filling of every sheet field from a `LoadSheetSource`, image
 * formats chosen by file suffix, and the print scale. `SampleSource` supplies one set of inputs,
 * and `Fields` turns `FillLoadSheet`'s name and text pairs into a map. The field tests then
 * compare that map against expected texts.
 */
#include "load_sheet.h"

#include <gtest/gtest.h>

#include <map>

namespace loadsheet {
namespace {

TEST(LoadsheetLoadSheet, SplitsPassengersIntoAdultsChildrenAndInfants) {
  struct Case {
    int passengers, children, infants, adults, handBaggage;
  };
  // The rows fit this rule: children = passengers / 10 and infants = passengers / 25, both in
  // whole division. Adults = passengers − children, with infants not subtracted, and hand baggage
  // is twice the adults. For 164 passengers that gives 16, 6, 148 and 296.
  const Case cases[] = {
      {0, 0, 0, 0, 0},    {9, 0, 0, 9, 18},   {10, 1, 0, 9, 18},
      {24, 2, 0, 22, 44}, {25, 2, 1, 23, 46}, {164, 16, 6, 148, 296},
  };
  for (const Case& c : cases) {
    const PassengerSplit split = SplitPassengers(c.passengers);
    EXPECT_EQ(split.children, c.children) << c.passengers;
    EXPECT_EQ(split.infants, c.infants) << c.passengers;
    EXPECT_EQ(split.adults, c.adults) << c.passengers;
    EXPECT_EQ(split.handBaggage, c.handBaggage) << c.passengers;
  }
}

TEST(LoadsheetLoadSheet, SplitsCargoIntoBaggageMailAndFreight) {
  struct Case {
    int64_t cargo;
    int passengers;
    int64_t baggage, pieces, mail, freight;
  };
  // The rows fit these rules: baggage is the cargo up to 12 kg per passenger, and pieces are
  // baggage / 20. Mail is the smaller of the remainder and cargo / 14, and freight is what is left
  // after that. For 1000 kg and 100 passengers: the allowance is 1200, so all 1000 is baggage in
  // 50 pieces.
  const Case cases[] = {
      {1000, 100, 1000, 50, 0, 0},
      {2000, 100, 1200, 60, 142, 658},  // the rest beyond a fourteenth: mail takes 2000 / 14
      {1300, 100, 1200, 60, 92, 8},     // 100 kg left, a fourteenth is 92
      {1200, 100, 1200, 60, 0, 0},      // exactly the allowance: no mail
      {1201, 100, 1200, 60, 1, 0},      // less than a fourteenth left: all of it is mail
      {0, 0, 0, 0, 0, 0},
      {700, 0, 0, 0, 50, 650},  // no passengers, no baggage
  };
  for (const Case& c : cases) {
    const CargoSplit split = SplitCargo(c.cargo, c.passengers);
    EXPECT_EQ(split.baggage, c.baggage) << c.cargo << " " << c.passengers;
    EXPECT_EQ(split.pieces, c.pieces) << c.cargo << " " << c.passengers;
    EXPECT_EQ(split.mail, c.mail) << c.cargo << " " << c.passengers;
    EXPECT_EQ(split.freight, c.freight) << c.cargo << " " << c.passengers;
  }
}

LoadSheetSource SampleSource() {
  LoadSheetSource s;
  s.dateTime = "07.03.24 09:05:01";
  s.date = "07.03";
  // The texts are shown as typed, so hold 4's "" stays "" on the sheet. The values are what get
  // summed: 500 + 300 + 700 + 500 = 2000 kg in the holds.
  s.cargoTexts = {"500", "0", "300", "", "700", "0", "500"};
  s.cargoValues = {500, 0, 300, 0, 700, 0, 500};
  s.numberSeat = 164;
  s.occupiedSeats = 100;
  s.pilotsNumber = 4;
  s.pilotsMass = 320;
  s.serviceNumber = 5;
  s.serviceMass = 300;
  s.foodMass = 250;
  s.currentLoadWeight = "10100";
  s.limitLoadWeight = "18000";
  s.landingWeight = "70000";
  s.takeoffWeight = "80000";
  s.emptyWeight = "54928";
  s.fuelTotal = "17966";
  s.flightFuel = "12785";
  s.limitTakeoffWeight = "92785";
  s.emptyMac = "45.6647398843931";
  s.macWithoutFuel = "30.1";
  s.macWithFuel = "28.5";
  s.macLanding = "29.2";
  s.macWithFuelWithoutPassengers = "33.3";
  return s;
}

std::map<std::string, std::string> Fields(const LoadSheetSource& source) {
  std::map<std::string, std::string> fields;
  for (const auto& [name, text] : FillLoadSheet(source)) {
    // A name that `FillLoadSheet` yields twice fails here, and the map keeps its first text.
    EXPECT_TRUE(fields.emplace(name, text).second) << name << " filled twice";
  }
  return fields;
}

TEST(LoadsheetLoadSheet, FillsEveryFieldFromTheMainWindow) {
  const std::map<std::string, std::string> f = Fields(SampleSource());
  // Only these names are checked, so fields absent from this list may still be filled. The
  // passenger rows come from `SplitPassengers(100)`: 90 adults, 10 children, 4 infants and 180
  // hand baggage. The sums are 320 + 300 + 250 = 870, then 54928 + 870 + 10100 = 65898, then 80000
  // − 10100 = 69900. `edtMacRange1` and `edtMacRange2` repeat the with-fuel and without-fuel
  // figures.
  const std::map<std::string, std::string> expected = {
      {"edtDateTime1", "07.03.24 09:05:01"},
      {"edtDateTime2", "07.03.24 09:05:01"},
      {"edtDateFilght1", "07.03"},
      {"edtDateFilght2", "07.03"},
      {"edtDateFilght3", "07.03"},
      {"edtCargo1_1", "500"},
      {"edtCargo4_1", ""},
      {"edtCargo7_1", "500"},
      {"edtCargo1_2", "500"},
      {"edtCargo4_2", ""},
      {"edtCargo7_2", "500"},
      {"edtNumberSeat1", "164"},
      {"edtNumberSeat2", "164"},
      {"edtNumberSeat3", "164"},
      {"edtPilots", "4"},
      {"edtServiceMans", "5"},
      {"edtFood", "250"},
      {"edtTotalPassenger", "100"},
      {"edtPassenger1_1", "90"},
      {"edtPassenger1_2", "90"},
      {"edtPassenger2_1", "10"},
      {"edtPassenger2_2", "10"},
      {"edtPassenger3_1", "4"},
      {"edtPassenger3_2", "4"},
      {"edtCloudWeight", "180"},
      // 2000 kg in the holds for 100 passengers.
      {"edtTotalCargo1", "2000"},
      {"edtTotalCargo2", "2000"},
      {"edtBaggage1", "1200"},
      {"edtBaggage2", "1200"},
      {"edtBaggage3", "60"},
      {"edtMail1", "142"},
      {"edtMail2", "142"},
      {"edtMail3", "142"},
      {"edtLoad1", "658"},
      {"edtLoad2", "658"},
      {"edtCommWeight", "10100"},
      {"edtMaxCommWeight", "18000"},
      {"edtLandingLoad", "70000"},
      {"edtTakeoffLoad", "80000"},
      {"edtEmptyLoad", "54928"},
      // The three sums: crew and food; empty + crew + commercial load; take-off less load.
      {"edtCrewLoad", "870"},
      {"edtWithoutFuelLoad", "65898"},
      {"edtCurrentLoad", "69900"},
      {"edtFuelTakeoffLoad", "17966"},
      {"edtFuelFlow", "12785"},
      {"edtMaxTakeoffLoad", "92785"},
      {"edtMaxTakeoffWeight", "100000"},
      {"edtMacEmpty", "45.6647398843931"},
      {"edtMacWithoutFuel", "30.1"},
      {"edtMacTakeoff", "28.5"},
      {"edtMacLanding", "29.2"},
      {"edtMacUnknown", "33.3"},
      {"edtMacRange1", "28.5"},
      {"edtMacRange2", "30.1"},
  };
  for (const auto& [name, text] : expected) {
    auto found = f.find(name);
    ASSERT_NE(found, f.end()) << name;
    EXPECT_EQ(found->second, text) << name;
  }
}

// A sum that adds a text which is no whole number shows nothing rather than a wrong figure.
TEST(LoadsheetLoadSheet, SumsOfTextsThatAreNoNumbersStayEmpty) {
  // An empty text and a non-number both empty every sum that reads them. The crew sum does not
  // read these weights, so it still shows 870.
  LoadSheetSource source = SampleSource();
  source.emptyWeight = "";
  source.takeoffWeight = "x";
  std::map<std::string, std::string> f = Fields(source);
  EXPECT_EQ(f["edtWithoutFuelLoad"], "");
  EXPECT_EQ(f["edtCurrentLoad"], "");
  EXPECT_EQ(f["edtCrewLoad"], "870");

  source = SampleSource();
  // The commercial load feeds both sums, so clearing it empties both.
  source.currentLoadWeight = "";
  f = Fields(source);
  EXPECT_EQ(f["edtWithoutFuelLoad"], "");
  EXPECT_EQ(f["edtCurrentLoad"], "");
}

TEST(LoadsheetLoadSheet, EncodesBySuffix) {
  struct Case {
    const char* name;
    SheetFormat format;
  };
  // Only the suffix after the last path separator counts, with `/` and `\` both acting as
  // separators. The match ignores case, so "SHEET.JPG" gives JPEG. Anything other than jpg, jpeg
  // or png, including no suffix, gives BMP.
  const Case cases[] = {
      {"default.jpg", SheetFormat::kJpeg},  {"/home/a/SHEET.JPG", SheetFormat::kJpeg},
      {"sheet.jpeg", SheetFormat::kJpeg},   {"sheet.png", SheetFormat::kPng},
      {"sheet.Png", SheetFormat::kPng},     {"sheet.bmp", SheetFormat::kBmp},
      {"sheet", SheetFormat::kBmp},         {"sheet.jpg.txt", SheetFormat::kBmp},
      {"dir.jpg/sheet", SheetFormat::kBmp}, {"C:\\dir.png\\sheet.gif", SheetFormat::kBmp},
  };
  for (const Case& c : cases) EXPECT_EQ(SheetFormatForName(c.name), c.format) << c.name;
  EXPECT_STREQ(SheetFormatName(SheetFormat::kJpeg), "JPEG");
  EXPECT_STREQ(SheetFormatName(SheetFormat::kPng), "PNG");
  EXPECT_STREQ(SheetFormatName(SheetFormat::kBmp), "BMP");
}

// Whole multiples of the sheet's 96 dpi, at least one.
TEST(LoadsheetLoadSheet, PrintScaleIsTheWholeQuotientAndAtLeastOne) {
  // The scale is dpi / 96 in whole division, never below 1. For example, 191 gives 1, 192 gives 2,
  // and 0 gives 1.
  const std::pair<int, int> cases[] = {{600, 6}, {300, 3}, {1200, 12}, {192, 2}, {191, 1},
                                       {96, 1},  {95, 1},  {72, 1},    {0, 1}};
  for (const auto& [dpi, scale] : cases) EXPECT_EQ(PrintScale(dpi), scale) << dpi;
}

}  // namespace
}  // namespace loadsheet
