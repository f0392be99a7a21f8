/*
 * Builds the blank load and trim sheet and knows where each field and pictogram sits on it. One
 * table of field designs drives both the exported field places and the boxes and captions painted
 * for them, so a field added to the table gets its place, box and label together. DrawBlankSheet
 * paints on a white 32-bit image: the frames and lines, the free texts, then each field's box and
 * caption; the result is reduced to one bit per pixel. Every caption is looked up in the program's
 * messages at draw time, so the sheet speaks the language in use when it is drawn.
 */
#include "load_sheet_form.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <optional>

#include "messages.h"

namespace loadsheet {

namespace {

using K = MessageKey;

// Where a field's label stands: above the box, or on the left at the block's label column.
enum class LabelAt { kAbove, kLeft, kNone };

// A caption comes from the message key when one is set, else from the literal; fields placed with
// LabelAt::kNone draw neither.
struct FieldDesign {
  SheetFieldPlace place;
  LabelAt labelAt;
  std::optional<MessageKey> label;  // the label's text, or
  const char* literal;              // a fixed one (the holds' numbers)
};

// Also the x of the free "range" label and of the first range field, so the left blocks' labels
// line up in one column.
constexpr int kLeftLabelX = 26;  // label column of the blocks on the left

// Only this maker passes the user flag through; Left, Numbered and Bare always produce read-only
// fields.
FieldDesign Above(const char* name, int x, int y, int width, bool user, MessageKey label) {
  return {{name, x, y, width, user}, LabelAt::kAbove, label, nullptr};
}
FieldDesign Left(const char* name, int x, int y, int width, MessageKey label) {
  return {{name, x, y, width, false}, LabelAt::kLeft, label, nullptr};
}
FieldDesign Numbered(const char* name, int x, int y, int width, const char* number) {
  return {{name, x, y, width, false}, LabelAt::kAbove, std::nullopt, number};
}
FieldDesign Bare(const char* name, int x, int y, int width) {
  return {{name, x, y, width, false}, LabelAt::kNone, std::nullopt, nullptr};
}

// Readable names for Above's user flag.
constexpr bool kUser = true;
constexpr bool kShown = false;

// The sheet in two sections. Section 1, the load scheme: the flight, the passengers, the centres
// of gravity and the load in the holds. Section 2, the load summary: the flight with its airline
// and crew, the weights, the passengers and crew, the cargo, and the signatures.
const std::vector<FieldDesign>& Design() {
  // Built once on first call and kept for the program's life; its order is the order
  // SheetFieldPlaces reports, so moving an entry changes tab and render order.
  static const std::vector<FieldDesign> design = {
      // Section 1: the flight.
      Above("edtFlightNumber1", 20, 84, 118, kUser, K::kSheetFlightNumber),
      Above("edtAircraftNumber1", 150, 84, 118, kUser, K::kSheetAircraftNumber),
      Above("edtAirportDeparture1", 280, 84, 118, kUser, K::kSheetDeparture),
      Above("edtAirportDestination1", 410, 84, 118, kUser, K::kSheetDestination),
      Above("edtFlightTime1", 540, 84, 70, kUser, K::kSheetDepartureTime),
      Above("edtDateFilght1", 622, 84, 60, kShown, K::kSheetDate),
      Above("edtNumberSeat1", 694, 84, 70, kShown, K::kSheetSeats),
      Above("edtDateTime1", 20, 134, 176, kShown, K::kSheetPrepared),
      Above("edtPassenger1_1", 280, 134, 70, kShown, K::kSheetAdults),
      Above("edtPassenger2_1", 362, 134, 70, kShown, K::kSheetChildren),
      Above("edtPassenger3_1", 444, 134, 70, kShown, K::kSheetInfants),
      Above("edtTotalPassenger", 526, 134, 84, kShown, K::kSheetPassengers),
      // Section 1: the centres of gravity, below the trim pictogram.
      Left("edtMacEmpty", 212, 290, 164, K::kSheetEmptyAircraft),
      Left("edtMacWithoutFuel", 212, 316, 164, K::kSheetZeroFuel),
      Left("edtMacTakeoff", 212, 342, 164, K::kSheetTakeoff),
      Left("edtMacLanding", 212, 368, 164, K::kSheetLanding),
      Left("edtMacUnknown", 212, 394, 164, K::kSheetFuelWithoutPassengers),
      Bare("edtMacRange1", 26, 446, 164),
      Bare("edtMacRange2", 212, 446, 164),
      // Section 1: the holds, below the load pictogram.
      Numbered("edtCargo1_1", 408, 318, 84, "1"),
      Numbered("edtCargo2_1", 498, 318, 84, "2"),
      Numbered("edtCargo3_1", 588, 318, 84, "3"),
      Numbered("edtCargo4_1", 678, 318, 84, "4"),
      Numbered("edtCargo5_1", 408, 374, 84, "5"),
      Numbered("edtCargo6_1", 498, 374, 84, "6"),
      Numbered("edtCargo7_1", 588, 374, 84, "7"),
      Above("edtBaggage1", 408, 430, 84, kShown, K::kSheetBaggage),
      Above("edtMail1", 498, 430, 84, kShown, K::kSheetMail),
      Above("edtLoad1", 588, 430, 84, kShown, K::kSheetFreight),
      Above("edtTotalCargo1", 678, 430, 84, kShown, K::kSheetTotal),
      // Section 2: the flight.
      Above("edtAirline", 20, 540, 236, kUser, K::kSheetAirline),
      Above("edtAircraftOwner", 268, 540, 236, kUser, K::kSheetOwner),
      Above("edtAircraftNumber2", 516, 540, 118, kUser, K::kSheetAircraftNumber),
      Above("edtDateFilght2", 646, 540, 60, kShown, K::kSheetDate),
      Above("edtNumberSeat2", 718, 540, 56, kShown, K::kSheetSeats),
      Above("edtFlightNumber2", 20, 588, 118, kShown, K::kSheetFlightNumber),
      Above("edtAirportDeparture2", 150, 588, 118, kShown, K::kSheetDeparture),
      Above("edtAirportDestination2", 280, 588, 118, kShown, K::kSheetDestination),
      Above("edtAirportRefuel", 410, 588, 118, kUser, K::kSheetRefuelling),
      Above("edtFlightTime2", 540, 588, 70, kShown, K::kSheetDepartureTime),
      Above("edtStay", 622, 588, 70, kUser, K::kSheetStopover),
      Above("edtShift", 704, 588, 70, kUser, K::kSheetCrewShift),
      Above("edtDateTime2", 20, 636, 176, kShown, K::kSheetPrepared),
      Above("edtCaptain", 208, 636, 236, kUser, K::kSheetCaptain),
      Above("edtDateFilght3", 456, 636, 60, kUser, K::kSheetDate),
      Above("edtNumberSeat3", 528, 636, 60, kShown, K::kSheetSeats),
      Above("edtMail3", 600, 636, 84, kShown, K::kSheetMailOnBoard),
      // Section 2: the weights.
      Left("edtEmptyLoad", 300, 694, 76, K::kSheetEmptyAircraft),
      Left("edtCrewLoad", 300, 715, 76, K::kSheetCrewAndFood),
      Left("edtCommWeight", 300, 736, 76, K::kSheetCommercialLoad),
      Left("edtWithoutFuelLoad", 300, 757, 76, K::kSheetZeroFuelWeight),
      Left("edtFuelTakeoffLoad", 300, 778, 76, K::kSheetTakeoffFuel),
      Left("edtTakeoffLoad", 300, 799, 76, K::kSheetTakeoffWeight),
      Left("edtFuelFlow", 300, 820, 76, K::kSheetTripFuel),
      Left("edtLandingLoad", 300, 841, 76, K::kSheetLandingWeight),
      Left("edtMaxTakeoffWeight", 300, 862, 76, K::kSheetMaxTakeoffWeight),
      Left("edtMaxTakeoffLoad", 300, 883, 76, K::kSheetLimitTakeoffWeight),
      Left("edtMaxCommWeight", 300, 904, 76, K::kSheetLimitLoad),
      Left("edtCurrentLoad", 300, 925, 76, K::kSheetTakeoffLessLoad),
      // Section 2: passengers, crew and cargo.
      Above("edtPassenger1_2", 408, 706, 80, kShown, K::kSheetAdults),
      Above("edtPassenger2_2", 496, 706, 80, kShown, K::kSheetChildren),
      Above("edtPassenger3_2", 584, 706, 80, kShown, K::kSheetInfants),
      Above("edtCloudWeight", 672, 706, 80, kShown, K::kSheetHandBaggage),
      Above("edtPilots", 408, 766, 84, kShown, K::kSheetFlightCrew),
      Above("edtServiceMans", 532, 766, 84, kShown, K::kSheetCabinCrew),
      Above("edtFood", 656, 766, 84, kShown, K::kSheetFood),
      Numbered("edtCargo1_2", 408, 826, 48, "1"),
      Numbered("edtCargo2_2", 460, 826, 48, "2"),
      Numbered("edtCargo3_2", 512, 826, 48, "3"),
      Numbered("edtCargo4_2", 564, 826, 48, "4"),
      Numbered("edtCargo5_2", 616, 826, 48, "5"),
      Numbered("edtCargo6_2", 668, 826, 48, "6"),
      Numbered("edtCargo7_2", 720, 826, 48, "7"),
      Above("edtBaggage2", 408, 868, 84, kShown, K::kSheetBaggage),
      Above("edtBaggage3", 498, 868, 84, kShown, K::kSheetPieces),
      Above("edtMail2", 588, 868, 84, kShown, K::kSheetMail),
      Above("edtLoad2", 678, 868, 84, kShown, K::kSheetFreight),
      Above("edtTotalCargo2", 408, 910, 84, kShown, K::kSheetTotal),
  };
  return design;
}

enum class Style { kTitle, kHeading, kLabel };

// Drawn by its baseline, as QPainter::drawText with a point does; the title's x is ignored and
// recomputed to centre it.
struct FreeText {
  MessageKey key;
  int x;  // left, or the centre of the sheet for the title
  int baseline;
  Style style;
};

// The holds heading appears twice, once in each section's cargo block.
const FreeText kFreeTexts[] = {
    {K::kSheetTitle, 0, 32, Style::kTitle},
    {K::kSheetSchemeSection, 16, 62, Style::kHeading},
    {K::kSheetCentreOfGravity, 24, 192, Style::kHeading},
    {K::kSheetCgRange, kLeftLabelX, 440, Style::kLabel},
    {K::kSheetHolds, 408, 192, Style::kHeading},
    {K::kSheetFrontHolds, 408, 298, Style::kLabel},
    {K::kSheetMiddleHolds, 408, 354, Style::kLabel},
    {K::kSheetSummarySection, 16, 518, Style::kHeading},
    {K::kSheetWeights, 24, 686, Style::kHeading},
    {K::kSheetPassengers, 408, 686, Style::kHeading},
    {K::kSheetCrew, 408, 746, Style::kHeading},
    {K::kSheetHolds, 408, 806, Style::kHeading},
    {K::kSheetSignatures, 24, 984, Style::kHeading},
    {K::kSheetTrimChecked, 136, 1056, Style::kLabel},
    {K::kSheetLoadChecked, 288, 1056, Style::kLabel},
    {K::kSheetCoPilot, 472, 1056, Style::kLabel},
    {K::kSheetCaptain, 630, 1056, Style::kLabel},
};

// The blocks' frames and the lines: below the title, between the parts, and the signature line
// that runs under the signature pictograms (their white leaves it showing).
const QRect kFrames[] = {
    QRect(6, 6, 780, 1063),   QRect(16, 172, 372, 310),  QRect(400, 172, 376, 310),
    QRect(16, 668, 372, 288), QRect(400, 668, 376, 288), QRect(16, 964, 760, 98),
};
// The short line from x 194 to 206 at y 456 joins the two range fields: the first ends at 26 + 164
// = 190, the second starts at 212, and 446 + 20 / 2 = 456 is their middle.
const QLine kLines[] = {
    QLine(6, 42, 786, 42),       QLine(6, 496, 786, 496),   QLine(128, 1040, 616, 1040),
    QLine(630, 1040, 768, 1040), QLine(194, 456, 206, 456),
};

// Falls back to another sans-serif face through the style hint when Arial is absent.
QFont SheetFont(Style style) {
  QFont font("Arial");
  font.setStyleHint(QFont::SansSerif);
  // Black or white and nothing between: the sheet is monochrome.
  font.setStyleStrategy(QFont::NoAntialias);
  // Pixel sizes, not points, so the texts keep their size on the fixed 793 x 1076 pixel sheet
  // whatever the screen's dpi.
  switch (style) {
    case Style::kTitle:
      font.setPixelSize(18);
      font.setBold(true);
      break;
    case Style::kHeading:
      font.setPixelSize(13);
      font.setBold(true);
      break;
    case Style::kLabel:
      font.setPixelSize(11);
      break;
  }
  return font;
}

// Messages are std::string; fromStdString reads them as UTF-8.
QString LabelText(MessageKey key) { return QString::fromStdString(Message(key)); }

}  // namespace

const std::vector<SheetFieldPlace>& SheetFieldPlaces() {
  // An immediately invoked lambda copies each design's place once, in the design's order, so
  // callers see only positions, sizes and the user flag.
  static const std::vector<SheetFieldPlace> places = [] {
    std::vector<SheetFieldPlace> all;
    for (const FieldDesign& field : Design()) all.push_back(field.place);
    return all;
  }();
  return places;
}

const std::vector<PictogramPlace>& PictogramPlaces() {
  // Paths are below the program folder; both gravity and both load entries share one picture file
  // each, placed once per section.
  static const std::vector<PictogramPlace> places = {
      {"img2_Pilot", "\\img\\2_Pilot.bmp", 472, 976},
      {"imgDispGravity_1", "\\img\\DispGravity.bmp", 152, 208},
      {"imgDispGravity_2", "\\img\\DispGravity.bmp", 136, 976},
      {"imgDispLoad_1", "\\img\\DispLoad.bmp", 424, 208},
      {"imgDispLoad_2", "\\img\\DispLoad.bmp", 288, 976},
  };
  return places;
}

QImage DrawBlankSheet() {
  // Drawn in full colour and reduced to monochrome at the end.
  QImage sheet(kSheetSize, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect spans x to x + width: the outer frame at 6 with width 780 ends
  // at 786, where the horizontal lines end.
  for (const QRect& frame : kFrames) painter.drawRect(frame);
  for (const QLine& line : kLines) painter.drawLine(line);

  // Each text sets its own font, since the styles differ in size and weight.
  for (const FreeText& text : kFreeTexts) {
    painter.setFont(SheetFont(text.style));
    const QString caption = LabelText(text.key);
    int x = text.x;
    if (text.style == Style::kTitle) {
      // Centred on the sheet: with a caption 300 pixels wide, x = (793 - 300) / 2 = 246.
      x = (kSheetSize.width() - painter.fontMetrics().horizontalAdvance(caption)) / 2;
    }
    painter.drawText(QPoint(x, text.baseline), caption);
  }

  // Every field caption uses the label style, set once for the loop.
  painter.setFont(SheetFont(Style::kLabel));
  for (const FieldDesign& field : Design()) {
    const SheetFieldPlace& p = field.place;
    // The box around the field: one pixel outside it on every side.
    painter.drawRect(QRect(p.x - 1, p.y - 1, p.width + 1, kSheetFieldHeight + 1));
    // Numbered fields have only the literal; Bare fields have neither and skip both drawing
    // branches below.
    const QString caption = field.label ? LabelText(*field.label) : QString(field.literal);
    if (field.labelAt == LabelAt::kAbove) {
      // Baseline four pixels above the field's top: at y 84 it is 80, just clear of the box's top
      // side at 83.
      painter.drawText(QPoint(p.x, p.y - 4), caption);
    } else if (field.labelAt == LabelAt::kLeft) {
      // Left captions all start at the shared column; baseline y + 15 sits inside the 20-pixel
      // row, 305 for the field at y 290.
      painter.drawText(QPoint(kLeftLabelX, p.y + 15), caption);
    }
  }
  // Ends painting so that every stroke is in the image before it is converted.
  painter.end();
  // Thresholding sends each pixel to black or white with no dither pattern; the drawing was made
  // without antialiasing, so it is already black and white and loses nothing.
  return sheet.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace loadsheet
