/*
 * Builds a Layout from an IniFile in a fixed order: title and image path, seat rows from [point],
 * holds from [cargo], tanks from [fuel], equipment, and then the hold and tank counts. One Reader
 * shared by all steps records only the first fault. Each loop stops at a failure; later steps
 * still run, but their loops do not start and their faults cannot replace the message. ReadLayout
 * returns either the whole layout or that one message, and ReadLayoutFile adds the file's path to
 * it.
 */
#include "layout.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "messages.h"
#include "text.h"

namespace loadsheet {

namespace {

// Splits at every comma and trims blanks, keeping empty fields: "2, 0,,5" gives four fields, and
// text without commas gives one field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (true) {
    size_t comma = text.find(',', pos);
    // With no comma left, comma - pos is huge, so substr takes the rest of the text.
    fields.push_back(TrimBlanks(text.substr(pos, comma - pos)));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return fields;
}

std::string Where(std::string_view section, const std::string& key) {
  // Built by appending: gcc 12 warns wrongly (-Wrestrict) on a literal + a temporary string.
  std::string where = "[";
  where += section;
  where += "] ";
  where += key;
  return where;
}

// Reads a layout, recording the first fault; every read after a fault is harmless.
class Reader {
 public:
  explicit Reader(const IniFile& file) : file_(file) {}

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // details[0] names where the fault is ("[section] key").
  void Fail(MessageKey key, std::initializer_list<std::string_view> details) {
    // Only the first message is kept; each later fault is dropped.
    if (error_.empty()) error_ = Message(key, details);
  }

  std::optional<std::string> Required(std::string_view section, const std::string& key) {
    std::optional<std::string> value = file_.Find(section, key);
    if (!value) Fail(MessageKey::kLayoutKeyMissing, {Where(section, key)});
    return value;
  }

  // A count that is missing or not a whole number reads as 0, so that list is simply empty. An
  // out-of-range count is still returned, but the fault it records stops the caller's loop before
  // it starts.
  int Count(std::string_view section, const std::string& key) {
    int value = file_.ReadStrictInt(section, key, 0);
    if (value < 0) Fail(MessageKey::kLayoutNegativeCount, {Where(section, key)});
    if (value > kMaxLayoutItems) {
      Fail(MessageKey::kLayoutTooManyEntries,
           {Where(section, key), std::to_string(kMaxLayoutItems)});
    }
    return value;
  }

  // An arm that is not a number gives 0. An arm beyond kMaxArm is recorded as a fault but returned
  // as read.
  double Arm(std::string_view field, const std::string& where) {
    std::optional<double> value = ParseDecimal(field);
    if (!value) {
      Fail(MessageKey::kLayoutNotNumber, {where, field});
      return 0.0;
    }
    if (std::fabs(*value) > kMaxArm) Fail(MessageKey::kLayoutArmOutOfRange, {where});
    return *value;
  }

  // A field that is not a whole number, or is outside [low, high], records a fault and gives 0.
  int Int(std::string_view field, const std::string& where, int low, int high) {
    std::optional<int32_t> value = ParseInt(field);
    if (!value) {
      Fail(MessageKey::kLayoutNotWholeNumber, {where, field});
      return 0;
    }
    if (*value < low || *value > high) {
      Fail(MessageKey::kLayoutOutOfRange,
           {where, std::to_string(*value), std::to_string(low), std::to_string(high)});
      return 0;
    }
    return *value;
  }

  const IniFile& file() const { return file_; }

 private:
  // This is a reference, so the IniFile must outlive the Reader; in ReadLayout both live for the
  // same call.
  const IniFile& file_;
  std::string error_;
};

// Row n needs "point.n" as "seats, business, x, y1, y2, ..." and "row.n" as its arm. For example,
// "2, 0, 150, 10, 40" gives two economy seats at (150, 10) and (150, 40): x is shared by the row,
// and each later field is one seat's y.
void ReadRows(Reader& reader, TLoadModel& model) {
  int rowCount = reader.Count("point", "max_point");
  for (int n = 0; n < rowCount && !reader.Failed(); ++n) {
    std::string key = "point." + std::to_string(n);
    std::string where = "[point] " + key;
    std::optional<std::string> value = reader.Required("point", key);
    if (!value) return;
    std::vector<std::string_view> fields = SplitFields(*value);
    if (fields.size() < 3) {
      reader.Fail(MessageKey::kLayoutRowFields, {where});
      return;
    }
    TSeatRow row;
    row.seatCount = reader.Int(fields[0], where, 0, kMaxSeatsPerRow);
    // Any nonzero whole number marks the row as business; the full int32 bounds accept any value
    // that parses.
    row.business = reader.Int(fields[1], where, INT32_MIN, INT32_MAX) != 0;
    int x = reader.Int(fields[2], where, -kMaxSeatCoordinate, kMaxSeatCoordinate);
    // Stops here so that a seat count set to 0 by a fault is not checked against the positions.
    if (reader.Failed()) return;
    // At least three fields exist here, so the subtraction cannot wrap.
    if (fields.size() - 3 < static_cast<size_t>(row.seatCount)) {
      reader.Fail(MessageKey::kLayoutSeatPositions,
                  {where, std::to_string(row.seatCount), std::to_string(fields.size() - 3)});
      return;
    }
    // Positions beyond the seat count are ignored.
    for (int s = 0; s < row.seatCount; ++s) {
      // A bad y records a fault and stores 0. The row is still added, but the loop then stops, and
      // a failed layout is discarded.
      row.seats.push_back(
          {x, reader.Int(fields[3 + s], where, -kMaxSeatCoordinate, kMaxSeatCoordinate), false});
    }
    std::string armKey = "row." + std::to_string(n);
    std::optional<std::string> arm = reader.Required("point", armKey);
    if (!arm) return;
    row.arm = reader.Arm(*arm, "[point] " + armKey);
    model.rows.push_back(std::move(row));
  }
}

// Item n reads its arm from "<prefix>_length.n", which must be present, and its capacity from
// "<prefix>_weight.n", which is optional; for example "cargo_length.0" and "cargo_weight.0". Its
// mass starts at 0.
void ReadItems(Reader& reader, std::string_view section, const std::string& countKey,
               const std::string& prefix, std::vector<TLoadItem>& items) {
  int count = reader.Count(section, countKey);
  for (int n = 0; n < count && !reader.Failed(); ++n) {
    std::string armKey = prefix + "_length." + std::to_string(n);
    std::optional<std::string> arm = reader.Required(section, armKey);
    if (!arm) return;
    TLoadItem item;
    item.arm = reader.Arm(*arm, Where(section, armKey));
    std::string capacityKey = prefix + "_weight." + std::to_string(n);
    // The capacity is read directly, so a missing or malformed value becomes 0 without a fault,
    // unlike the arm.
    item.capacity = reader.file().ReadStrictInt(section, capacityKey, 0);
    if (item.capacity < 0 || item.capacity > kMaxLayoutMass) {
      reader.Fail(MessageKey::kLayoutCapacityOutOfRange, {Where(section, capacityKey)});
    }
    items.push_back(item);
  }
}

void ReadEquipment(Reader& reader, TLoadModel& model, const TranslateFn& translate) {
  int count = reader.Count("eqipment", "max_equip");
  for (int n = 0; n < count && !reader.Failed(); ++n) {
    std::string key = "equip." + std::to_string(n);
    std::string where = "[eqipment] " + key;
    std::optional<std::string> value = reader.Required("eqipment", key);
    if (!value) return;
    // Fields in order: name, arm, mass, checked, enabled, type, people; any fields after the
    // seventh are ignored.
    std::vector<std::string_view> fields = SplitFields(*value);
    if (fields.size() < 7) {
      reader.Fail(MessageKey::kLayoutEquipmentFields, {where});
      return;
    }
    TEquipmentItem item;
    // Translation runs on the decoded name, so a "#nnn" name becomes a caption; without translate,
    // the decoded text is kept.
    item.name = translate ? translate(DecodeText(fields[0])) : DecodeText(fields[0]);
    item.arm = reader.Arm(fields[1], where);
    item.mass = reader.Int(fields[2], where, 0, kMaxLayoutMass);
    item.checked = reader.Int(fields[3], where, INT32_MIN, INT32_MAX) != 0;
    item.enabled = reader.Int(fields[4], where, INT32_MIN, INT32_MAX) != 0;
    // The type accepts any whole number; it is not checked against EquipmentType.
    item.type = reader.Int(fields[5], where, INT32_MIN, INT32_MAX);
    item.people = reader.Int(fields[6], where, 0, kMaxPeoplePerItem);
    model.equipment.push_back(std::move(item));
  }
}

}  // namespace

std::string ReadLayoutTitle(const IniFile& file) {
  return DecodeText(file.ReadString("main", "title", ""));
}

LayoutResult ReadLayout(const IniFile& file, const TranslateFn& translate) {
  Reader reader(file);
  Layout layout;
  layout.title = ReadLayoutTitle(file);
  layout.imagePath = DecodeText(file.ReadString("main", "path_img_file", ""));
  layout.model.numberSeat = file.ReadStrictInt("main", "number_seat", 0);
  ReadRows(reader, layout.model);
  ReadItems(reader, "cargo", "max_cargo", "cargo", layout.model.holds);
  ReadItems(reader, "fuel", "max_fuel", "fuel", layout.model.tanks);
  ReadEquipment(reader, layout.model, translate);
  // The count checks run only when nothing failed before, so the message still names the first
  // fault. For example, max_cargo=5 fails naming 7 required and 5 found.
  if (!reader.Failed() && layout.model.holds.size() < kRequiredHolds) {
    reader.Fail(MessageKey::kLayoutTooFewHolds,
                {"[cargo] max_cargo", std::to_string(kRequiredHolds),
                 std::to_string(layout.model.holds.size())});
  }
  if (!reader.Failed() && layout.model.tanks.size() < kRequiredTanks) {
    reader.Fail(MessageKey::kLayoutTooFewTanks, {"[fuel] max_fuel", std::to_string(kRequiredTanks),
                                                 std::to_string(layout.model.tanks.size())});
  }
  if (reader.Failed()) return {std::nullopt, reader.Error()};
  return {std::move(layout), {}};
}

LayoutResult ReadLayoutFile(const std::string& path, const TranslateFn& translate) {
  std::error_code ec;
  // Checked first because Load takes a missing file as an empty document, which would fail later
  // with a less direct message.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return {std::nullopt, Message(MessageKey::kLayoutNotFound, {path})};
  }
  std::string error;
  std::optional<IniFile> file = IniFile::Load(path, &error);
  if (!file) return {std::nullopt, error};
  LayoutResult result = ReadLayout(*file, translate);
  // Faults in the content are wrapped with the path here; a load error from IniFile::Load already
  // names the path.
  if (!result.layout) result.error = Message(MessageKey::kLayoutFault, {path, result.error});
  return result;
}

}  // namespace loadsheet
