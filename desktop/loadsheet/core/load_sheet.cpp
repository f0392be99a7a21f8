/*
 * Turns what the main window holds into the text of every load sheet field, and decides how a
 * saved sheet is encoded and how a printed one is scaled. FillLoadSheet reads a LoadSheetSource
 * and gets the passenger and cargo shares from SplitPassengers and SplitCargo. It appends name and
 * text pairs in a fixed order. Masses that add window texts go through Whole and SumText, so one
 * text that does not parse blanks the sum instead of counting as zero. The format and scale
 * helpers stand apart and share no state.
 */
#include "load_sheet.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "text.h"

namespace loadsheet {

namespace {

std::string Number(int64_t value) { return std::to_string(value); }

// A sum of figures of which some come as texts: empty when one of them is not a whole number.
std::string SumText(std::initializer_list<std::optional<int64_t>> parts) {
  int64_t sum = 0;
  for (const std::optional<int64_t>& part : parts) {
    // One missing part blanks the whole sum: 100 plus a text that does not parse gives an empty
    // string, not "100".
    if (!part) return std::string();
    sum += *part;
  }
  return Number(sum);
}

// Widens ParseInt's 32-bit result so SumText can add several masses in 64 bits; text outside the
// int32 range, or with other characters, gives nullopt.
std::optional<int64_t> Whole(const std::string& text) {
  std::optional<int32_t> value = ParseInt(text);
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

// Integer division rounds every share down: 57 passengers give 5 children, 2 infants, 52 adults
// and 104 kg of hand baggage. Infants are counted from the whole total and are not taken off the
// adults.
PassengerSplit SplitPassengers(int passengers) {
  PassengerSplit split;
  split.children = passengers / kChildrenPer;
  split.infants = passengers / kInfantsPer;
  split.adults = passengers - split.children;
  split.handBaggage = kHandBaggageKg * split.adults;
  return split;
}

// Baggage is capped at kBaggagePerSeat kg per passenger. Mail is at most a fourteenth of the whole
// cargo, rounded down, and freight is the remainder, so the three parts add up to cargo. Example:
// 2000 kg with 100 passengers gives baggage 1200, 60 pieces, rest 800, mail min(800, 142) = 142
// and freight 658.
CargoSplit SplitCargo(int64_t cargo, int passengers) {
  CargoSplit split;
  const int64_t allowance = static_cast<int64_t>(kBaggagePerSeat) * passengers;
  split.baggage = cargo < allowance ? cargo : allowance;
  split.pieces = split.baggage / kKgPerPiece;
  // When all the cargo fits the baggage allowance, mail stays 0 and freight comes out as 0.
  if (split.baggage != cargo) {
    const int64_t rest = cargo - split.baggage;
    split.mail = rest < cargo / kMailShare ? rest : cargo / kMailShare;
  }
  split.freight = cargo - split.baggage - split.mail;
  return split;
}

// Fields are appended, never looked up, so the caller sees them in exactly this order; several
// fields repeat one value in their _1, _2 or numbered copies.
SheetFields FillLoadSheet(const LoadSheetSource& s) {
  SheetFields fields;
  auto set = [&fields](const std::string& name, const std::string& text) {
    fields.emplace_back(name, text);
  };
  set("edtDateTime1", s.dateTime);
  set("edtDateTime2", s.dateTime);
  for (const char* name : {"edtDateFilght1", "edtDateFilght2", "edtDateFilght3"}) set(name, s.date);
  // All seven holds' texts go to the _1 copies before any _2 copy: edtCargo1_1 to edtCargo7_1,
  // then edtCargo1_2 to edtCargo7_2.
  for (size_t i = 0; i < s.cargoTexts.size(); ++i) {
    set("edtCargo" + std::to_string(i + 1) + "_1", s.cargoTexts[i]);
  }
  for (size_t i = 0; i < s.cargoTexts.size(); ++i) {
    set("edtCargo" + std::to_string(i + 1) + "_2", s.cargoTexts[i]);
  }
  for (const char* name : {"edtNumberSeat1", "edtNumberSeat2", "edtNumberSeat3"}) {
    set(name, Number(s.numberSeat));
  }
  set("edtPilots", Number(s.pilotsNumber));
  set("edtServiceMans", Number(s.serviceNumber));
  set("edtFood", Number(s.foodMass));

  const PassengerSplit passengers = SplitPassengers(s.occupiedSeats);
  set("edtTotalPassenger", Number(s.occupiedSeats));
  set("edtPassenger2_1", Number(passengers.children));
  set("edtPassenger2_2", Number(passengers.children));
  set("edtPassenger3_1", Number(passengers.infants));
  set("edtPassenger3_2", Number(passengers.infants));
  set("edtPassenger1_1", Number(passengers.adults));
  set("edtPassenger1_2", Number(passengers.adults));
  set("edtCloudWeight", Number(passengers.handBaggage));

  // Summing from int64_t{0} makes std::accumulate add in 64 bits instead of int. The total comes
  // from the held values, not the shown texts.
  const int64_t cargo = std::accumulate(s.cargoValues.begin(), s.cargoValues.end(), int64_t{0});
  const CargoSplit split = SplitCargo(cargo, s.occupiedSeats);
  set("edtTotalCargo1", Number(cargo));
  set("edtTotalCargo2", Number(cargo));
  set("edtBaggage1", Number(split.baggage));
  set("edtBaggage2", Number(split.baggage));
  set("edtBaggage3", Number(split.pieces));
  for (const char* name : {"edtMail1", "edtMail2", "edtMail3"}) set(name, Number(split.mail));
  set("edtLoad1", Number(split.freight));
  set("edtLoad2", Number(split.freight));

  set("edtCommWeight", s.currentLoadWeight);
  set("edtMaxCommWeight", s.limitLoadWeight);
  set("edtLandingLoad", s.landingWeight);
  set("edtTakeoffLoad", s.takeoffWeight);
  set("edtEmptyLoad", s.emptyWeight);
  // The cast makes the three int masses add in 64 bits. The zero-fuel sum then also adds the empty
  // weight and commercial load texts.
  const int64_t crew = static_cast<int64_t>(s.foodMass) + s.pilotsMass + s.serviceMass;
  set("edtCrewLoad", Number(crew));
  set("edtWithoutFuelLoad", SumText({Whole(s.emptyWeight), crew, Whole(s.currentLoadWeight)}));
  set("edtFuelTakeoffLoad", s.fuelTotal);
  set("edtFuelFlow", s.flightFuel);
  set("edtMaxTakeoffLoad", s.limitTakeoffWeight);
  // The load is negated and passed as a part, so SumText gives take-off weight minus load: "70000"
  // and "12000" give "58000". Either text failing to parse gives an empty string.
  const std::optional<int64_t> load = Whole(s.currentLoadWeight);
  set("edtCurrentLoad",
      SumText({Whole(s.takeoffWeight), load ? std::optional<int64_t>(-*load) : std::nullopt}));
  set("edtMaxTakeoffWeight", kSheetMaxTakeoffWeight);

  set("edtMacEmpty", s.emptyMac);
  set("edtMacWithoutFuel", s.macWithoutFuel);
  set("edtMacTakeoff", s.macWithFuel);
  set("edtMacLanding", s.macLanding);
  set("edtMacUnknown", s.macWithFuelWithoutPassengers);
  set("edtMacRange1", s.macWithFuel);
  set("edtMacRange2", s.macWithoutFuel);
  return fields;
}

SheetFormat SheetFormatForName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return SheetFormat::kBmp;
  const std::string suffix = ToLowerAscii(fileName.substr(dot + 1));
  if (suffix == "jpg" || suffix == "jpeg") return SheetFormat::kJpeg;
  if (suffix == "png") return SheetFormat::kPng;
  return SheetFormat::kBmp;
}

// kBmp breaks out to the final return, which also covers any value outside the three enumerators.
const char* SheetFormatName(SheetFormat format) {
  switch (format) {
    case SheetFormat::kJpeg:
      return "JPEG";
    case SheetFormat::kPng:
      return "PNG";
    case SheetFormat::kBmp:
      break;
  }
  return "BMP";
}

// Whole division: 300 dpi gives 3, and anything below 96, including 0 or a negative value, gives
// 1.
int PrintScale(int printerDotsPerInch) {
  return std::max(1, printerDotsPerInch / kSheetDotsPerInch);
}

}  // namespace loadsheet
