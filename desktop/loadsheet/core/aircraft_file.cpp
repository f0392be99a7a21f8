/*
 * Reads the empty weight and its longitudinal centre-of-gravity position from the simulator's
 * aircraft file, and writes the payload back as one station. Both go through IniFile. A read
 * refuses any missing or unusable figure with a message. A write loads the file, sets
 * station_load.0, drops the numbered extra stations and saves, returning the loader's or saver's
 * error text when either fails.
 */
#include "aircraft_file.h"

#include <cmath>
#include <filesystem>

#include "balance.h"
#include "ini_file.h"
#include "messages.h"
#include "text.h"

namespace loadsheet {

namespace {

// "station_load." followed by a decimal number of 1 or more.
bool IsExtraStationKey(std::string_view key) {
  constexpr std::string_view kPrefix = "station_load.";
  // The key must be longer than the prefix, so "station_load." alone does not match; the prefix is
  // compared without regard to case.
  if (key.size() <= kPrefix.size() || !EqualsNoCase(key.substr(0, kPrefix.size()), kPrefix)) {
    return false;
  }
  std::string_view number = key.substr(kPrefix.size());
  bool nonZero = false;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    // Keys whose number is all zeros ("station_load.0", "station_load.00") do not match and are
    // kept; "station_load.01" matches.
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::string FormatStationNumber(double value) {
  std::string text = FormatGeneral(value, 6, 3);
  for (char& c : text) {
    // Whatever decimal mark the formatting yields, the file gets points.
    if (c == ',') c = '.';
  }
  return text;
}

}  // namespace

// E.g. 0.94 ft gives (4.4 - 0.94) / 17.3 × 100 = 20 % MAC.
double CgMacFromPosition(double feet) { return (4.4 - feet) / 17.3 * 100.0; }

AircraftWeightsResult ReadAircraftWeights(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return {std::nullopt, Message(MessageKey::kAircraftMissing, {path})};
  }
  std::string error;
  std::optional<IniFile> file = IniFile::Load(path, &error);
  if (!file) return {std::nullopt, error};

  // Figures computed from a weight or a position the file does not give would mean nothing: a
  // missing section, key or value is named instead.
  auto value = [&](const char* key) {
    std::optional<std::string> text = file->Find(kWeightSection, key);
    // A key with only blanks counts as missing.
    return text && !TrimBlanks(*text).empty() ? text : std::nullopt;
  };
  std::optional<std::string> weightText = value("empty_weight");
  if (!weightText) {
    return {std::nullopt, Message(MessageKey::kAircraftKeyMissing, {path, "empty_weight"})};
  }
  std::optional<double> pounds = ParseDecimal(*weightText);
  AircraftWeights weights;
  // Whole pounds must fit the program's 32-bit masses, and an aircraft weighs something.
  if (pounds && std::fabs(*pounds) < 2147483647.0) {
    weights.emptyWeightKg = static_cast<int>(std::trunc(std::trunc(*pounds) * kPoundsToKg));
  }
  // A weight that is zero, negative, out of range or not a number is refused here.
  if (weights.emptyWeightKg <= 0) {
    return {std::nullopt, Message(MessageKey::kEmptyWeightInvalid, {path, *weightText})};
  }

  std::optional<std::string> cgText = value("empty_weight_CG_position");
  if (!cgText) {
    return {std::nullopt,
            Message(MessageKey::kAircraftKeyMissing, {path, "empty_weight_CG_position"})};
  }
  // Without a comma, find gives npos and substr keeps the whole text.
  std::string longitudinal = cgText->substr(0, cgText->find(','));
  std::optional<double> feet = ParseDecimal(TrimBlanks(longitudinal));
  if (feet) weights.emptyCgMac = CgMacFromPosition(*feet);
  // Also refuses a position so large that the % MAC is not finite.
  if (!feet || !std::isfinite(weights.emptyCgMac)) {
    return {std::nullopt, Message(MessageKey::kEmptyCgPositionInvalid, {path, *cgText})};
  }
  return {weights, {}};
}

std::string StationLoadValue(const TLoadModel& model) {
  int64_t mass = 0;
  double moment = 0.0;
  auto add = [&](int itemMass, double arm) {
    mass += itemMass;
    moment += itemMass * (arm + kArmOffset);
  };
  for (const TSeatRow& row : model.rows) add(row.mass, row.arm);
  for (const TLoadItem& hold : model.holds) add(hold.mass, hold.arm);
  for (const TEquipmentItem& item : model.equipment) {
    if (item.checked) add(item.mass, item.arm);
  }
  // c is the centre of gravity as a fraction of the MAC, and x inverts CgMacFromPosition for it,
  // e.g. c = 0.2 gives 4.4 - 3.46 = 0.94 ft.
  double c = mass == 0 ? 0.0 : moment / static_cast<double>(mass) * (1.0 / kMacLength);
  double x = mass == 0 ? 0.0 : 4.4 - c * 17.3;
  // The factor is a float, so the pounds carry single-precision rounding, e.g. 1000 kg gives about
  // 2207.5 lb.
  double w = static_cast<double>(mass) * static_cast<double>(kKgToPounds);
  // Guards against a non-finite position reaching the file.
  if (!std::isfinite(x)) x = 0.0;
  return FormatStationNumber(w) + "," + FormatStationNumber(x) + ",0,0,Weight";
}

WriteResult WriteAircraftCfg(const TLoadModel& model, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return {false, Message(MessageKey::kAircraftMissing, {path})};
  }
  std::string error;
  std::optional<IniFile> file = IniFile::Load(path, &error);
  if (!file) return {false, error};
  file->WriteString(kWeightSection, "station_load.0", StationLoadValue(model));
  // station_load.0 just written survives, because its number is zero.
  file->RemoveKeys(kWeightSection, IsExtraStationKey);
  if (!file->Save(path, &error)) return {false, error};
  return {true, {}};
}

}  // namespace loadsheet
