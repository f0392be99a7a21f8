/*
 * Holds the built-in English text of each message key and resolves a key to the text shown.
 * Message and TextOr both ask the lookup installed by SetMessageLookup, which lives in one
 * function-local static shared by every call. They fall back to the built-in text when no lookup
 * is set or it answers an empty string. Message then fills "%1" to "%9" from its details.
 * AllMessageKeys reports the keys in table order, and EnglishText searches the table row by row.
 */
#include "messages.h"

#include <cstring>
#include <utility>

namespace loadsheet {

namespace {

// One row of the table: a key and its English text, whose "%n" places Message fills later.
struct Entry {
  MessageKey key;
  std::string_view english;
};

// EnglishText returns the first row whose key matches. A key listed twice would therefore show
// only its first text, while AllMessageKeys would list it twice.
constexpr Entry kEntries[] = {
    {MessageKey::kErrorTitle, "Error"},
    {MessageKey::kWarningTitle, "Warning"},
    {MessageKey::kSettingsNotSaved, "The settings could not be saved."},
    {MessageKey::kChooseAnotherAircraft, "Please choose another aircraft file."},
    {MessageKey::kSeatPicturesMissing,
     "These seat pictures cannot be loaded; the seats are drawn as plain boxes:"},
    {MessageKey::kLayoutNotUsed, "The layout cannot be used."},
    {MessageKey::kCabinPictureMissing, "The cabin picture \"%1\" cannot be loaded."},
    {MessageKey::kEmptyCgInvalid,
     "\"%1\" is not a valid centre of gravity: type a decimal number such as 25.5. The centres "
     "of gravity are shown again when it is one."},
    {MessageKey::kAircraftNotWritten, "The aircraft file was not written; it stays as it was."},
    {MessageKey::kPayloadWritten, "The payload was written to \"%1\"."},
    {MessageKey::kLanguageNotFileName,
     "The language \"%1\" cannot be chosen: its title is not a file name."},
    {MessageKey::kShowSchemeHint, "Show the load sheet after writing the aircraft file."},
    {MessageKey::kNoLayoutNothingWritten,
     "No usable cabin layout is loaded, so nothing was written to the aircraft file; it stays "
     "as it was. Choose a layout that can be used."},
    {MessageKey::kAircraftMissing, "The aircraft file \"%1\" does not exist."},
    {MessageKey::kAircraftKeyMissing,
     "The aircraft file \"%1\" has no %2 in [WEIGHT_AND_BALANCE]; the load planner needs the "
     "aircraft's empty weight and its centre of gravity."},
    {MessageKey::kEmptyWeightInvalid,
     "The empty weight \"%2\" in \"%1\" is not a number of pounds above 0."},
    {MessageKey::kEmptyCgPositionInvalid,
     "The empty weight's centre of gravity \"%2\" in \"%1\" is not a valid position."},
    {MessageKey::kCannotOpen, "Cannot open \"%1\": %2"},
    {MessageKey::kCannotRead, "Cannot read \"%1\"."},
    {MessageKey::kCannotWrite, "Cannot write \"%1\": %2"},
    {MessageKey::kReadOnly, "\"%1\" is read-only."},
    {MessageKey::kNotRegularFile, "\"%1\" is not a regular file."},
    {MessageKey::kCannotCreate, "Cannot create \"%1\": %2"},
    {MessageKey::kWriteFailed, "Writing \"%1\" failed: %2"},
    {MessageKey::kCannotKeepOwner, "Cannot keep the owner of \"%1\": %2"},
    {MessageKey::kCannotKeepMode, "Cannot keep the permissions of \"%1\": %2"},
    {MessageKey::kCannotReplace, "Cannot replace \"%1\": %2"},
    {MessageKey::kLinkLoop, "\"%1\" is a symbolic link that leads nowhere."},
    {MessageKey::kOldContentKept, "Its earlier content is kept in \"%1\"."},
    {MessageKey::kCannotReadAccessList, "Cannot read the access list of \"%1\": %2"},
    {MessageKey::kLayoutNotFound, "Layout \"%1\" cannot be found."},
    {MessageKey::kLayoutFault, "Layout \"%1\": %2"},
    {MessageKey::kLayoutKeyMissing, "%1: missing."},
    {MessageKey::kLayoutNegativeCount, "%1: negative count."},
    {MessageKey::kLayoutTooManyEntries, "%1: more than %2 entries."},
    {MessageKey::kLayoutNotNumber, "%1: \"%2\" is not a number."},
    {MessageKey::kLayoutArmOutOfRange, "%1: arm out of range."},
    {MessageKey::kLayoutNotWholeNumber, "%1: \"%2\" is not a whole number."},
    {MessageKey::kLayoutOutOfRange, "%1: %2 is out of range %3..%4."},
    {MessageKey::kLayoutRowFields, "%1: needs a seat count, a class flag and x."},
    {MessageKey::kLayoutSeatPositions, "%1: %2 seats but %3 positions."},
    {MessageKey::kLayoutCapacityOutOfRange, "%1: capacity out of range."},
    {MessageKey::kLayoutEquipmentFields,
     "%1: needs name, arm, mass, checked, enabled, type and people."},
    {MessageKey::kLayoutTooFewHolds, "%1: the program needs %2 cargo holds, the layout has %3."},
    {MessageKey::kLayoutTooFewTanks, "%1: the program needs %2 fuel tanks, the layout has %3."},
    {MessageKey::kPictogramsMissing,
     "These pictures of the load sheet cannot be loaded; the sheet is shown without them:"},
    {MessageKey::kSheetNotSaved, "The load sheet was not saved."},
    {MessageKey::kSheetNotEncoded, "The sheet cannot be encoded as %1."},
    {MessageKey::kSheetNotPrinted, "The load sheet could not be printed."},
    {MessageKey::kSaveSheetTitle, "Save the load sheet"},
    {MessageKey::kSheetPrintItem, "Print"},
    {MessageKey::kSheetSaveItem, "SaveToFile"},
    {MessageKey::kMenuFile, "File"},
    {MessageKey::kMenuOptions, "Options"},
    {MessageKey::kMenuChangeLanguage, "Change language"},
    {MessageKey::kMenuShowScheme, "Show scheme"},
    {MessageKey::kMenuAbout, "About"},
    {MessageKey::kSheetTitle, "LOAD AND TRIM SHEET"},
    {MessageKey::kSheetSchemeSection, "1. Load scheme"},
    {MessageKey::kSheetSummarySection, "2. Load summary"},
    {MessageKey::kSheetFlightNumber, "Flight"},
    {MessageKey::kSheetAircraftNumber, "Aircraft"},
    {MessageKey::kSheetDeparture, "From"},
    {MessageKey::kSheetDestination, "To"},
    {MessageKey::kSheetDepartureTime, "Departure"},
    {MessageKey::kSheetDate, "Date"},
    {MessageKey::kSheetSeats, "Seats"},
    {MessageKey::kSheetPrepared, "Prepared"},
    {MessageKey::kSheetAdults, "Adults"},
    {MessageKey::kSheetChildren, "Children"},
    {MessageKey::kSheetInfants, "Infants"},
    {MessageKey::kSheetPassengers, "Passengers"},
    {MessageKey::kSheetCentreOfGravity, "Centre of gravity, % MAC"},
    {MessageKey::kSheetEmptyAircraft, "Empty aircraft"},
    {MessageKey::kSheetZeroFuel, "Zero fuel"},
    {MessageKey::kSheetTakeoff, "Take-off"},
    {MessageKey::kSheetLanding, "Landing"},
    {MessageKey::kSheetFuelWithoutPassengers, "With fuel, no passengers"},
    {MessageKey::kSheetCgRange, "Range: take-off, zero fuel"},
    {MessageKey::kSheetHolds, "Load in the holds, kg"},
    {MessageKey::kSheetFrontHolds, "Front holds"},
    {MessageKey::kSheetMiddleHolds, "Middle holds"},
    {MessageKey::kSheetBaggage, "Baggage"},
    {MessageKey::kSheetMail, "Mail"},
    {MessageKey::kSheetFreight, "Freight"},
    {MessageKey::kSheetTotal, "Total"},
    {MessageKey::kSheetAirline, "Airline"},
    {MessageKey::kSheetOwner, "Aircraft owner"},
    {MessageKey::kSheetRefuelling, "Refuelling at"},
    {MessageKey::kSheetStopover, "Stopover"},
    {MessageKey::kSheetCrewShift, "Crew shift"},
    {MessageKey::kSheetCaptain, "Captain"},
    {MessageKey::kSheetWeights, "Weights, kg"},
    {MessageKey::kSheetCrewAndFood, "Crew and food"},
    {MessageKey::kSheetCommercialLoad, "Commercial load"},
    {MessageKey::kSheetZeroFuelWeight, "Zero-fuel weight"},
    {MessageKey::kSheetTakeoffFuel, "Take-off fuel"},
    {MessageKey::kSheetTakeoffWeight, "Take-off weight"},
    {MessageKey::kSheetTripFuel, "Trip fuel"},
    {MessageKey::kSheetLandingWeight, "Landing weight"},
    {MessageKey::kSheetMaxTakeoffWeight, "Maximum take-off weight"},
    {MessageKey::kSheetLimitTakeoffWeight, "Limit take-off weight"},
    {MessageKey::kSheetLimitLoad, "Limit commercial load"},
    {MessageKey::kSheetTakeoffLessLoad, "Take-off weight less commercial load"},
    {MessageKey::kSheetHandBaggage, "Cabin bags, kg"},
    {MessageKey::kSheetCrew, "Crew"},
    {MessageKey::kSheetFlightCrew, "Flight crew"},
    {MessageKey::kSheetCabinCrew, "Cabin crew"},
    {MessageKey::kSheetFood, "Food, kg"},
    {MessageKey::kSheetPieces, "Pieces"},
    {MessageKey::kSheetMailOnBoard, "Mail on board, kg"},
    {MessageKey::kSheetSignatures, "Signatures"},
    {MessageKey::kSheetTrimChecked, "Trim checked"},
    {MessageKey::kSheetLoadChecked, "Load checked"},
    {MessageKey::kSheetCoPilot, "Co-pilot"},
};

// A function-local static is created on first use, so it exists whenever SetMessageLookup, Message
// or TextOr first reach it. It starts as an empty std::function, which counts as having no lookup.
MessageLookup& Lookup() {
  static MessageLookup lookup;
  return lookup;
}

}  // namespace

const std::vector<MessageKey>& AllMessageKeys() {
  // Built once, on the first call, from the rows in table order; later calls return the same
  // vector.
  static const std::vector<MessageKey> keys = [] {
    std::vector<MessageKey> all;
    for (const Entry& entry : kEntries) all.push_back(entry.key);
    return all;
  }();
  return keys;
}

std::string_view EnglishText(MessageKey key) {
  // A linear search over the table. A key with no row gives an empty view, which Message then
  // turns into an empty text.
  for (const Entry& entry : kEntries) {
    if (entry.key == key) return entry.english;
  }
  return {};
}

// Replaces any earlier lookup. Message and TextOr read it on every call, so texts built before
// this call keep the earlier language.
void SetMessageLookup(MessageLookup lookup) { Lookup() = std::move(lookup); }

std::string Message(MessageKey key, std::initializer_list<std::string_view> details) {
  std::string text;
  // The lookup receives the key's enum number, 300 upward. An empty answer counts as missing, so a
  // language file cannot blank out a message.
  if (Lookup()) text = Lookup()(static_cast<int>(key));
  if (text.empty()) text = EnglishText(key);
  std::string out;
  out.reserve(text.size());
  // Walks the text once. A "%" followed by a digit from 1 to 9 takes details[digit - 1]; a bare
  // "%", a "%" at the end, and "%0" are copied as they are. Example: "Cannot open \"%1\": %2" with
  // {"a.cfg", "No such file"} gives Cannot open "a.cfg": No such file.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      size_t n = static_cast<size_t>(text[i + 1] - '1');
      // A place with no detail is dropped. A detail's own "%1" is never filled, because the output
      // is not scanned again.
      if (n < details.size()) out += details.begin()[n];
      // Skips the digit so it is not copied into the output.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Takes a plain int instead of a MessageKey, so it can ask for keys outside the enum. The fallback
// is used both when no lookup is set and when the lookup answers an empty text.
std::string TextOr(int key, std::string_view fallback) {
  std::string text;
  if (Lookup()) text = Lookup()(key);
  return text.empty() ? std::string(fallback) : text;
}

// strerror's text is copied into the returned string at once, before a later strerror call can
// overwrite the buffer it points into.
std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace loadsheet
