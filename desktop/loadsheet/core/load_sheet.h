// The load and trim sheet's figures: what each field of the sheet shows, from the main window's
// fields and figures when the sheet opens; the passengers and the cargo split as the sheet lists
// them; and how a saved or printed sheet is encoded and scaled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loadsheet {

constexpr int kChildrenPer = 10;     // one child in ten passengers
constexpr int kInfantsPer = 25;      // one infant in twenty-five
constexpr int kHandBaggageKg = 2;    // per adult
constexpr int kBaggagePerSeat = 12;  // kg of checked baggage per passenger at most
constexpr int kKgPerPiece = 20;      // kg per piece of baggage
constexpr int kMailShare = 14;       // mail takes at most a fourteenth of the cargo
constexpr const char* kSheetMaxTakeoffWeight = "100000";

struct PassengerSplit {
  int children = 0;
  int infants = 0;
  int adults = 0;
  int handBaggage = 0;  // kg
};
PassengerSplit SplitPassengers(int passengers);

// The cargo in the holds as baggage (up to 12 kg per passenger), mail and freight.
struct CargoSplit {
  int64_t baggage = 0;
  int64_t pieces = 0;
  int64_t mail = 0;
  int64_t freight = 0;
};
CargoSplit SplitCargo(int64_t cargo, int passengers);

// What the sheet takes from the main window: texts as the window's fields show them, figures as
// its state holds them.
struct LoadSheetSource {
  std::string dateTime;                   // local date and time now, "dd.MM.yy hh:mm:ss"
  std::string date;                       // local date now, "dd.MM"
  std::array<std::string, 7> cargoTexts;  // segCargo0 .. segCargo6 as shown
  std::array<int, 7> cargoValues{};       // and their values
  int numberSeat = 0;
  int occupiedSeats = 0;
  int pilotsNumber = 0;
  int pilotsMass = 0;
  int serviceNumber = 0;
  int serviceMass = 0;
  int foodMass = 0;
  std::string currentLoadWeight;   // edtCurrentLoadWeight
  std::string limitLoadWeight;     // edtLimitLoadWeight
  std::string landingWeight;       // edtLandingWeight
  std::string takeoffWeight;       // edtTakeoffWeight
  std::string emptyWeight;         // edtEmptyWeight
  std::string fuelTotal;           // edtFuelTotal
  std::string flightFuel;          // edtFlightFuel
  std::string limitTakeoffWeight;  // edtLimitTakeoffWeight
  std::string emptyMac;            // edtEmptyMac
  std::string macWithoutFuel;      // edtMacWithoutFuel
  std::string macWithFuel;         // edtMacWithFuel
  std::string macLanding;          // edtMacLanding
  // The centre of gravity with fuel and without passengers as the window would show it: empty
  // when it is undefined or the empty-weight centre of gravity is no number.
  std::string macWithFuelWithoutPassengers;
};

// Field name and text, for every field the sheet fills when it opens, in the order they are
// filled. The sums of masses are empty when a text they add is not a whole number.
using SheetFields = std::vector<std::pair<std::string, std::string>>;
SheetFields FillLoadSheet(const LoadSheetSource& source);

// A saved sheet is encoded by the suffix of its name, in any letter case.
enum class SheetFormat { kJpeg, kPng, kBmp };
SheetFormat SheetFormatForName(std::string_view fileName);
const char* SheetFormatName(SheetFormat format);  // "JPEG", "PNG", "BMP"

// The sheet is drawn at 96 pixels per inch; a printer takes it at the whole multiple of that its
// resolution allows on each axis, and at least once (a printer under 96 dpi still prints it).
constexpr int kSheetDotsPerInch = 96;
int PrintScale(int printerDotsPerInch);

}  // namespace loadsheet
