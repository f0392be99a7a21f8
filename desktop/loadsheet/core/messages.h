// The load planner's own messages: the texts it shows beyond the window's captions and the "#"
// keys of the language files. Each message has a key of its own in section "lng" of the language
// files and an English text built in; the program takes the texts from its language file once it
// has opened one, and the built-in English wherever that file lacks a key. "%1" to "%9" in a text
// take the message's details (paths, key names, numbers, the system's error text).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace loadsheet {

enum class MessageKey : int {
  // Titles of the program's own message boxes, window texts and their tooltips.
  kErrorTitle = 300,
  kWarningTitle = 301,
  kSettingsNotSaved = 302,
  kChooseAnotherAircraft = 303,
  kSeatPicturesMissing = 304,
  kLayoutNotUsed = 305,
  kCabinPictureMissing = 306,
  kEmptyCgInvalid = 307,
  kAircraftNotWritten = 308,
  kPayloadWritten = 309,
  kLanguageNotFileName = 311,
  kShowSchemeHint = 313,
  kNoLayoutNothingWritten = 315,
  // The aircraft configuration file.
  kAircraftMissing = 320,
  kAircraftKeyMissing = 321,
  kEmptyWeightInvalid = 322,
  kEmptyCgPositionInvalid = 323,
  // Reading and writing files.
  kCannotOpen = 340,
  kCannotRead = 341,
  kCannotWrite = 342,
  kReadOnly = 343,
  kNotRegularFile = 344,
  kCannotCreate = 345,
  kWriteFailed = 346,
  kCannotKeepOwner = 347,
  kCannotKeepMode = 348,
  kCannotReplace = 349,
  kLinkLoop = 350,
  kOldContentKept = 351,
  kCannotReadAccessList = 352,
  // Cabin layouts: the layout's file, then the fault and the key it was found at (%1).
  kLayoutNotFound = 360,
  kLayoutFault = 361,
  kLayoutKeyMissing = 362,
  kLayoutNegativeCount = 363,
  kLayoutTooManyEntries = 364,
  kLayoutNotNumber = 365,
  kLayoutArmOutOfRange = 366,
  kLayoutNotWholeNumber = 367,
  kLayoutOutOfRange = 368,
  kLayoutRowFields = 369,
  kLayoutSeatPositions = 370,
  kLayoutCapacityOutOfRange = 371,
  kLayoutEquipmentFields = 372,
  kLayoutTooFewHolds = 373,
  kLayoutTooFewTanks = 374,
  // The load sheet's window.
  kPictogramsMissing = 380,
  kSheetNotSaved = 381,
  kSheetNotEncoded = 382,
  kSheetNotPrinted = 383,
  kSaveSheetTitle = 384,
  kSheetPrintItem = 385,
  kSheetSaveItem = 386,
  // The main window's menu.
  kMenuFile = 390,
  kMenuOptions = 391,
  kMenuChangeLanguage = 392,
  kMenuShowScheme = 393,
  kMenuAbout = 394,
  // What the blank load sheet prints: its title, its two sections, and the labels of its boxes.
  kSheetTitle = 400,
  kSheetSchemeSection = 401,
  kSheetSummarySection = 402,
  kSheetFlightNumber = 403,
  kSheetAircraftNumber = 404,
  kSheetDeparture = 405,
  kSheetDestination = 406,
  kSheetDepartureTime = 407,
  kSheetDate = 408,
  kSheetSeats = 409,
  kSheetPrepared = 410,
  kSheetAdults = 411,
  kSheetChildren = 412,
  kSheetInfants = 413,
  kSheetPassengers = 414,
  kSheetCentreOfGravity = 415,
  kSheetEmptyAircraft = 416,
  kSheetZeroFuel = 417,
  kSheetTakeoff = 418,
  kSheetLanding = 419,
  kSheetFuelWithoutPassengers = 420,
  kSheetCgRange = 421,
  kSheetHolds = 422,
  kSheetFrontHolds = 423,
  kSheetMiddleHolds = 424,
  kSheetBaggage = 425,
  kSheetMail = 426,
  kSheetFreight = 427,
  kSheetTotal = 428,
  kSheetAirline = 429,
  kSheetOwner = 430,
  kSheetRefuelling = 431,
  kSheetStopover = 432,
  kSheetCrewShift = 433,
  kSheetCaptain = 434,
  kSheetWeights = 435,
  kSheetCrewAndFood = 436,
  kSheetCommercialLoad = 437,
  kSheetZeroFuelWeight = 438,
  kSheetTakeoffFuel = 439,
  kSheetTakeoffWeight = 440,
  kSheetTripFuel = 441,
  kSheetLandingWeight = 442,
  kSheetMaxTakeoffWeight = 443,
  kSheetLimitTakeoffWeight = 444,
  kSheetLimitLoad = 445,
  kSheetTakeoffLessLoad = 446,
  kSheetHandBaggage = 447,
  kSheetCrew = 448,
  kSheetFlightCrew = 449,
  kSheetCabinCrew = 450,
  kSheetFood = 451,
  kSheetPieces = 452,
  kSheetMailOnBoard = 453,
  kSheetSignatures = 454,
  kSheetTrimChecked = 455,
  kSheetLoadChecked = 456,
  kSheetCoPilot = 457,
};

// Every message, for the language files and their tests.
const std::vector<MessageKey>& AllMessageKeys();

// The built-in English text of a message, with its "%n" places unfilled.
std::string_view EnglishText(MessageKey key);

// Where the texts come from: a lookup by the key's number that answers the language's text, or
// an empty text when the language lacks it. Without one (and for empty answers) the built-in
// English is used. The program sets it once, when it has read its language file.
using MessageLookup = std::function<std::string(int key)>;
void SetMessageLookup(MessageLookup lookup);

// The message's text in the current language with "%1" to "%9" replaced by the details in order
// (a "%n" without a detail is dropped; any other "%" stays as it is).
std::string Message(MessageKey key, std::initializer_list<std::string_view> details = {});

// A text of the language whose built-in default is not English (a word the program shows as it
// has always shown it): the language's text for the key, or the default when it lacks one.
std::string TextOr(int key, std::string_view fallback);

// The system's text for an error number (errno).
std::string SystemErrorText(int error);

}  // namespace loadsheet
