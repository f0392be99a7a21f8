// The check-card sheet `Vk730CheckCards` and the information window `Vk730Info` as tables, with
// their element callbacks, mouse functions and gauge callbacks.
#include "checklist_gauges.h"

#include <cstdio>
#include <utility>

#include "check_cards.h"
#include "frame/convert.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "module.h"

namespace soundgauge {

// Holds 1 or 2. CardPageMouse flips it with 3 - CardPage, and every mark and strip lookup picks
// the page-2 code or entries only when it equals 2.
int32_t CardPage = 1;
VK_PROBE(CardPage);
// Published through InfoSlotValue, so the start value 245 reaches its slot as 245 / 1.86 = 131.7,
// truncated to 131. Likewise 260 publishes 139 and 275 publishes 147.
uint32_t InfoCounter1 = 245;
VK_PROBE(InfoCounter1);
uint32_t InfoCounter2 = 260;
VK_PROBE(InfoCounter2);
uint32_t InfoCounter3 = 275;
VK_PROBE(InfoCounter3);

// Short alias so the table below stays readable. A card byte of N marks that pair of the line as
// empty on that page.
constexpr uint8_t N = kNoCard;
const std::array<CardLine, kCardLineCount> kCardLines = {{
    {97, CardCode(0, 0, 2, 0), CardCode(N, 0, 8, 0)},
    {150, CardCode(0, 1, 2, 1), CardCode(N, 0, 8, 1)},
    {203, CardCode(0, 2, 2, 2), CardCode(N, 0, 8, 2)},
    {256, CardCode(0, 3, 3, 0), CardCode(N, 0, N, 0)},
    {309, CardCode(0, 4, 3, 1), CardCode(N, 0, N, 0)},
    {362, CardCode(0, 5, 3, 2), CardCode(N, 0, N, 0)},
    {415, CardCode(0, 6, 3, 3), CardCode(N, 0, N, 0)},
    {468, CardCode(0, 7, 3, 4), CardCode(6, 0, N, 0)},
    {521, CardCode(0, 8, 3, 5), CardCode(6, 1, N, 0)},
    {574, CardCode(N, 0, 3, 6), CardCode(6, 2, 9, 0)},
    {627, CardCode(1, 0, 3, 7), CardCode(6, 3, 9, 1)},
    {680, CardCode(1, 1, 3, 8), CardCode(6, 4, 9, 2)},
    {733, CardCode(1, 2, 4, 0), CardCode(N, 0, 9, 3)},
    {787, CardCode(1, 3, N, 0), CardCode(N, 0, 9, 4)},
    {841, CardCode(1, 4, N, 0), CardCode(7, 0, N, 0)},
    {894, CardCode(1, 5, N, 0), CardCode(7, 1, N, 0)},
    {947, CardCode(1, 6, N, 0), CardCode(7, 2, N, 0)},
    {1000, CardCode(1, 7, N, 0), CardCode(7, 3, N, 0)},
    {1053, CardCode(1, 8, N, 0), CardCode(7, 4, N, 0)},
    {1106, CardCode(1, 9, N, 0), CardCode(N, 0, N, 0)},
}};

namespace {

constexpr uint32_t kBmpSheet = 101;
constexpr uint32_t kBmpPage = 103;
constexpr uint32_t kBmpMarkRead = 107;
constexpr uint32_t kBmpMarkOpen = 108;
constexpr uint32_t kBmpInfoPicture = 112;
constexpr uint32_t kBmpInfoBackground = 113;
constexpr int32_t kMarkReadX = 53;
constexpr int32_t kMarkOpenX = 167;
constexpr int32_t kInfoTextX = 198;
constexpr uint32_t kInfoTextSize = 32;
constexpr uint32_t kAircraftVarInfoPercent = 158;
constexpr uint32_t kAircraftVarInfoNumber = 175;
// Sheet areas take both buttons. CardLineMouse and CardPageMouse give left and right clicks
// different actions.
constexpr uint32_t kLeftOrRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
// Counter buttons take a left click and both wheel directions but no right click. InfoCounterStep
// ignores anything else.
constexpr uint32_t kCounterClicks =
    sdk::kMouseLeftSingle | sdk::kMouseWheelUp | sdk::kMouseWheelDown;

// A card strip's entries: (card, from, length), searched in this order; page 1 searches the first
// `page1Count`, page 2 the rest.
struct StripEntry {
  // Index passed to SelectCard when a click falls inside this entry.
  int card;
  // Exclusive lower bound in strip pixels. CardAtStrip needs from < h, so h == from selects
  // nothing.
  int32_t from;
  int32_t length;
};
// Left page 1 with kLeftPage1Count = 2: h 1..509 gives card 0 and h 512..1050 gives card 1. h = 0,
// 510 and 511 fall between entries and select nothing.
constexpr StripEntry kLeftStrip[] = {
    {0, 0, 510}, {1, 511, 540}, {5, 0, 350}, {6, 351, 380}, {7, 730, 321}};
constexpr StripEntry kRightStrip[] = {
    {2, 0, 140}, {3, 141, 480}, {4, 621, 430}, {8, 0, 458}, {9, 459, 592}};
// Split points into the two tables: left page 1 holds cards 0 and 1, right page 1 holds 2, 3 and
// 4. The remaining entries, cards 5 to 9, belong to page 2.
constexpr std::size_t kLeftPage1Count = 2;
constexpr std::size_t kRightPage1Count = 3;

bool LeftClick(uint32_t flags) { return (flags & sdk::kMouseLeftSingle) != 0; }
bool RightClick(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0; }

// Any index other than 0 or 1, negative ones included, maps to the third counter.
uint32_t* InfoCounter(int counter) {
  switch (counter) {
    case 0:
      return &InfoCounter1;
    case 1:
      return &InfoCounter2;
    default:
      return &InfoCounter3;
  }
}

// Counters 0..2 go to three consecutive slots starting at XchgInfoCounter1.
void WriteInfoCounter(int counter) {
  ModuleExchanger.WriteSlot(frame::xchg::XchgInfoCounter1 + counter,
                            InfoSlotValue(*InfoCounter(counter)));
}

// Sends a toggle, not an open or close. Each caller has to update InfoWindowOpen itself to keep it
// matching the window.
void ToggleInfoWindow() {
  frame::host::trigger_key_event(kKeyPanelWindowToggle, static_cast<uint32_t>(InfoWindowIdent));
}

// ---- the check-card sheet -----------------------------------------------------------------------

double CardPageIcon(sdk::ElementHeader*) { return CardPage - 1; }

// Line and Bitmap108 are template arguments so each of the 40 mark elements gets its own
// parameterless callback. With no check-card object, every mark returns 0.
template <int Line, bool Bitmap108>
double CardIconState(sdk::ElementHeader*) {
  const CCheckCards* cards = CheckCards;
  if (cards == nullptr) return 0;
  const CardLine& line = kCardLines[Line];
  const uint32_t code = CardPage == 2 ? line.page2 : line.page1;
  const int32_t active = cards->activeCard();
  // hasCards is passed as true because cards is known to be non-null here.
  const auto mark = ResolveCardIconCode(code, IsFirstColumnCard(true, CardPage, active), active);
  const bool processed = mark && cards->IsItemProcessed(mark->card, mark->item);
  return CardMarkFrame(mark, processed, Bitmap108);
}

// Acts only when the clicked pair is the active card's active item, so clicks on any other line do
// nothing. A left click continues only when the item needs no check or auto-advance is off. A
// right click skips unless the check is done.
void CardLineClick(int card, int item, uint32_t flags) {
  CCheckCards* cards = CheckCards;
  if (cards == nullptr || card != cards->activeCard() || item != cards->activeItem()) return;
  if (LeftClick(flags)) {
    if (cards->ItemNeedsNoCheck() || !cards->config().autoNext) cards->SetContinue();
  } else if (RightClick(flags)) {
    if (!cards->CheckDone()) cards->SetSkip();
  }
}

// Decodes the code with the same byte layout as CardCode. When both pairs name the active card,
// pair A wins.
template <int Line>
int32_t CardLineMouse(sdk::PixPoint*, uint32_t flags) {
  const CCheckCards* cards = CheckCards;
  if (cards == nullptr) return 1;
  const uint32_t code = CardPage == 2 ? kCardLines[Line].page2 : kCardLines[Line].page1;
  const int cardA = static_cast<int>(code & 0xFF), itemA = static_cast<int>(code >> 8 & 0xFF);
  const int cardB = static_cast<int>(code >> 16 & 0xFF), itemB = static_cast<int>(code >> 24);
  const int active = cards->activeCard();
  if (cardA == active) {
    CardLineClick(cardA, itemA, flags);
  } else if (cardB == active) {
    CardLineClick(cardB, itemB, flags);
  }
  return 1;
}

// The right-click bounds (0, 5) and (5, 10) line up with the cards that the strip tables list for
// pages 1 and 2.
int32_t CardPageMouse(sdk::PixPoint*, uint32_t flags) {
  CCheckCards* cards = CheckCards;
  if (cards == nullptr) return 1;
  if (LeftClick(flags)) {
    // The page stays while a card is being read.
    if (!cards->Running()) CardPage = 3 - CardPage;
  } else if (RightClick(flags)) {
    if (CardPage == 2) {
      cards->ResetCards(5, 10);
    } else {
      cards->ResetCards(0, 5);
    }
  }
  return 1;
}

template <Strip S>
int32_t CardSelectMouse(sdk::PixPoint* point, uint32_t) {
  CCheckCards* cards = CheckCards;
  // Selection is refused while a card is running or speaking, so a reading in progress cannot be
  // replaced.
  if (cards == nullptr || point == nullptr || cards->Running() || cards->Speaking()) return 1;
  const int32_t h = point->y * kStripHeight / kStripHeight;
  const std::optional<int> card = CardAtStrip(S, CardPage, h);
  // Only a loaded card starts a reading.
  if (card && cards->SelectCard(*card)) cards->SetRun();
  return 1;
}

// Does nothing until InfoWindowIdent is known. Otherwise it flips InfoWindowOpen together with the
// window.
int32_t InfoWindowToggleMouse(sdk::PixPoint*, uint32_t) {
  if (InfoWindowIdent != 0) {
    ToggleInfoWindow();
    InfoWindowOpen = !InfoWindowOpen;
  }
  return 1;
}

void CheckCardsGaugeCallback(sdk::GaugeHeader*, int32_t service, uintptr_t) {
  // The sheet's panel closes: the information window goes with it.
  if (service == sdk::kServicePanelClose && InfoWindowOpen) {
    ToggleInfoWindow();
    InfoWindowOpen = false;
  }
}

// Element order is the sheet, the page icon (picture CardPage - 1, so 0 or 1), then two marks per
// line in line order, 42 elements in all.
template <std::size_t... Lines>
std::vector<frame::ElementDef> SheetElements(std::index_sequence<Lines...>) {
  std::vector<frame::ElementDef> elements = {
      {.kind = sdk::kElementStatic, .bitmap = kBmpSheet},
      {.kind = sdk::kElementIcon,
       .bitmap = kBmpPage,
       .callback = frame::Shielded<CardPageIcon>,
       .pictures = 2},
  };
  auto mark = [](uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback) {
    return frame::ElementDef{.kind = sdk::kElementIcon,
                             .bitmap = bitmap,
                             .x = x,
                             .y = y,
                             .callback = callback,
                             .pictures = 2};
  };
  // Each line's two marks, one after the other: the read mark, then the open mark.
  ((elements.push_back(mark(kBmpMarkRead, kMarkReadX, kCardLines[Lines].y,
                            frame::Shielded<CardIconState<Lines, false>>)),
    elements.push_back(mark(kBmpMarkOpen, kMarkOpenX, kCardLines[Lines].y,
                            frame::Shielded<CardIconState<Lines, true>>))),
   ...);
  return elements;
}

// The strips span x 3..43 and x 288..328 and the line rows span x 53..281, so no row overlaps a
// strip. Both strips start at y 97, the first line's y.
template <std::size_t... Lines>
std::vector<frame::MouseDef> SheetMouse(std::index_sequence<Lines...>) {
  std::vector<frame::MouseDef> mouse = {
      frame::MouseParent(),
      frame::MouseChild(0, 1150, 354, 40, sdk::kCursorHand, kLeftOrRight,
                        frame::Shielded<CardPageMouse>),
      frame::MouseChild(0, 0, 354, 40, sdk::kCursorHand, kLeftOrRight,
                        frame::Shielded<InfoWindowToggleMouse>),
      frame::MouseChild(3, 97, 40, kStripHeight, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<CardSelectMouse<Strip::kLeft>>),
      frame::MouseChild(288, 97, 40, kStripHeight, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<CardSelectMouse<Strip::kRight>>),
  };
  (mouse.push_back(frame::MouseChild(53, kCardLines[Lines].y, 228, 35, sdk::kCursorHand,
                                     kLeftOrRight, frame::Shielded<CardLineMouse<Lines>>)),
   ...);
  // Closes the child list opened by MouseParent.
  mouse.push_back(frame::MouseParentEnd());
  return mouse;
}

// ---- the information window ---------------------------------------------------------------------

template <typename... Args>
double ShowText(sdk::ElementHeader* e, const char* format, Args... args) {
  // Writes only when the element has a buffer of nonzero size, and snprintf truncates the text to
  // text_size.
  auto* s = reinterpret_cast<sdk::StringElement*>(e);
  if (s->text != nullptr && s->text_size > 0) std::snprintf(s->text, s->text_size, format, args...);
  return 0;
}

template <int Counter>
double InfoCounterText(sdk::ElementHeader* e) {
  return ShowText(e, "%d", static_cast<int>(*InfoCounter(Counter)));
}

double InfoPercentText(sdk::ElementHeader* e) {
  // Formatted at width 5 with one decimal, so 42.5 shows as " 42.5".
  const double value = frame::host::aircraft_varget(kAircraftVarInfoPercent,
                                                    frame::host::get_units_enum("percent"), 0);
  return ShowText(e, "%5.1f", value);
}

double InfoNumberText(sdk::ElementHeader* e) {
  int32_t value = 0;
  frame::CheckedTrunc(frame::host::aircraft_varget(kAircraftVarInfoNumber,
                                                   frame::host::get_units_enum("number"), 0),
                      value);
  return ShowText(e, "%d", value);
}

// Always the icon's second picture.
double InfoPicture(sdk::ElementHeader*) { return 1; }

// Covers the window's left part, x 0..177. Unlike the sheet's toggle, it always leaves
// InfoWindowOpen false.
int32_t InfoCloseMouse(sdk::PixPoint*, uint32_t) {
  if (InfoWindowIdent != 0) {
    ToggleInfoWindow();
    InfoWindowOpen = false;
  }
  return 1;
}

// Each event writes the slot at once. The published value only moves when the counter crosses a
// multiple of 1.86: 245 to 246 changes it from 131 to 132, but 246 to 247 keeps 132.
template <int Counter, bool Plus>
int32_t InfoCounterMouse(sdk::PixPoint*, uint32_t flags) {
  uint32_t* counter = InfoCounter(Counter);
  *counter = InfoCounterStep(*counter, Plus, flags);
  WriteInfoCounter(Counter);
  return 1;
}

// Any service other than connect-to-window is ignored.
void InfoGaugeCallback(sdk::GaugeHeader*, int32_t service, uintptr_t) {
  // The window connects when it opens: the call-outs get the values it shows.
  if (service == sdk::kServiceConnectToWindow) {
    for (int counter = 0; counter < 3; ++counter) WriteInfoCounter(counter);
  }
}

// Text elements share x 198 and a 32-character buffer; only y and callback differ.
frame::ElementDef InfoText(int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString,
          .x = kInfoTextX,
          .y = y,
          .flags = sdk::kImageUseTransparency | sdk::kImageUseErase,
          .callback = callback,
          .textSize = kInfoTextSize};
}

}  // namespace

// Example: on page 1 card 6 gives false even though it is in the list, while on page 2 it gives
// true. Negative card numbers always give false when there are cards.
bool IsFirstColumnCard(bool hasCards, int32_t page, int32_t activeCard) {
  if (!hasCards) return true;
  if (page == 1 && activeCard > 4) return false;
  return activeCard == 0 || activeCard == 1 || activeCard == 5 || activeCard == 6;
}

// Byte layout as in CardCode. Pair A carries sign +1, pair B sign -1.
std::optional<CardMark> ResolveCardIconCode(uint32_t code, bool firstColumn, int32_t activeCard) {
  const int cardA = static_cast<int>(code & 0xFF), itemA = static_cast<int>(code >> 8 & 0xFF);
  const int cardB = static_cast<int>(code >> 16 & 0xFF), itemB = static_cast<int>(code >> 24);
  const CardMark a{cardA, itemA, +1}, b{cardB, itemB, -1};
  if (firstColumn) {
    if (cardA != kNoCard) return a;
    if (cardB != kNoCard) return b;
    return std::nullopt;
  }
  if (cardB == kNoCard) {
    if (cardA == kNoCard) return std::nullopt;
    return a;
  }
  if (cardB > activeCard && cardA != kNoCard) return a;
  return b;
}

// The sign of pair B inverts the frame. A processed B item on the 107 bitmap gives 1 * -1 = -1,
// while the same item as pair A gives 1.
int CardMarkFrame(const std::optional<CardMark>& mark, bool processed, bool bitmap108) {
  if (!mark) return bitmap108 ? 1 : -1;
  const int shown = bitmap108 ? (processed ? -1 : 1) : (processed ? 1 : -1);
  return shown * mark->sign;
}

// Any page other than 2 searches the page-1 entries. The first entry whose open interval contains
// h wins.
std::optional<int> CardAtStrip(Strip strip, int32_t page, int32_t h) {
  const bool left = strip == Strip::kLeft;
  const StripEntry* begin = left ? std::begin(kLeftStrip) : std::begin(kRightStrip);
  const StripEntry* end = left ? std::end(kLeftStrip) : std::end(kRightStrip);
  const StripEntry* split = begin + (left ? kLeftPage1Count : kRightPage1Count);
  const StripEntry* from = page == 2 ? split : begin;
  const StripEntry* to = page == 2 ? end : split;
  for (const StripEntry* e = from; e != to; ++e) {
    if (e->from < h && h < e->from + e->length) return e->card;
  }
  return std::nullopt;
}

// A left click takes precedence when wheel bits are also set. Wheel up always adds and wheel down
// always subtracts, whatever Plus says.
uint32_t InfoCounterStep(uint32_t counter, bool plus, uint32_t flags) {
  int step = 0;
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    step = plus ? 1 : -1;
  } else if ((flags & sdk::kMouseWheelUp) != 0) {
    step = 1;
  } else if ((flags & sdk::kMouseWheelDown) != 0) {
    step = -1;
  }
  // Saturates instead of wrapping: 0 stays 0, and UINT32_MAX stays UINT32_MAX on the next line.
  if (step < 0) return counter == 0 ? 0 : counter - 1;
  if (step > 0) return counter == UINT32_MAX ? counter : counter + 1;
  return counter;
}

double InfoSlotValue(uint32_t counter) {
  return static_cast<double>(static_cast<uint32_t>(counter / kInfoCounterDivisor));
}

// Built once on first call as a function-local static, so every call returns the same header. The
// index sequence expands the 20 lines at compile time.
sdk::GaugeHeader* Vk730CheckCardsGauge() {
  static frame::Gauge gauge({
      .name = "Vk730CheckCards",
      .sizeMm = 100,
      .elements = SheetElements(std::make_index_sequence<kCardLineCount>()),
      .mouse = SheetMouse(std::make_index_sequence<kCardLineCount>()),
      .callback = frame::Shielded<CheckCardsGaugeCallback>,
  });
  return gauge.header();
}

// Minus buttons sit at x 190 and plus buttons at x 235, with rows at y 12, 65 and 115. They lie
// just above the counter texts at y 15, 71 and 121.
sdk::GaugeHeader* Vk730InfoGauge() {
  static frame::Gauge gauge({
      .name = "Vk730Info",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpInfoBackground},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpInfoPicture,
               .callback = frame::Shielded<InfoPicture>,
               .pictures = 2},
              InfoText(15, frame::Shielded<InfoCounterText<0>>),
              InfoText(71, frame::Shielded<InfoCounterText<1>>),
              InfoText(121, frame::Shielded<InfoCounterText<2>>),
              InfoText(177, frame::Shielded<InfoPercentText>),
              InfoText(229, frame::Shielded<InfoNumberText>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 177, 266, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<InfoCloseMouse>),
              frame::MouseChild(190, 12, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<0, false>>),
              frame::MouseChild(235, 12, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<0, true>>),
              frame::MouseChild(190, 65, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<1, false>>),
              frame::MouseChild(235, 65, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<1, true>>),
              frame::MouseChild(190, 115, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<2, false>>),
              frame::MouseChild(235, 115, 45, 34, sdk::kCursorHand, kCounterClicks,
                                frame::Shielded<InfoCounterMouse<2, true>>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<InfoGaugeCallback>,
  });
  return gauge.header();
}

}  // namespace soundgauge
