// The module's two gauges. `Vk730CheckCards` is the check-card sheet: 20 printed lines on two
// pages, the card strips at its left and right edges, marks on each line for the items read, the
// page switch and reset, and the information window's toggle. `Vk730Info` is that window: three
// values set with plus and minus or the wheel, published for the call-out conditions, and two
// readouts of aircraft variables.
//
// Read from other systems: the check-card object (check_cards.h); aircraft variables 158
// ("percent") and 175 ("number"). Owned: `CardPage` (1..2), `InfoCounter1`..`InfoCounter3`
// (unsigned, from 245, 260, 275). Published: slots 71..73 `XchgInfoCounter1`..3 (the counters
// divided by 1.86, truncated); key event 0x103CA with the info window ident (panel window
// toggle).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr int kCardLineCount = 20;
inline constexpr uint8_t kNoCard = 255;
inline constexpr uint32_t kKeyPanelWindowToggle = 0x103CA;
inline constexpr double kInfoCounterDivisor = 1.86;
inline constexpr int32_t kStripHeight = 1005;  // a strip's height in the sheet's pixels

extern int32_t CardPage;
extern uint32_t InfoCounter1;
extern uint32_t InfoCounter2;
extern uint32_t InfoCounter3;

// A line's code for one page: byte 0 card A, byte 1 item A, byte 2 card B, byte 3 item B; card
// 255 is none.
constexpr uint32_t CardCode(uint8_t cardA, uint8_t itemA, uint8_t cardB, uint8_t itemB) {
  return uint32_t{cardA} | uint32_t{itemA} << 8 | uint32_t{cardB} << 16 | uint32_t{itemB} << 24;
}

struct CardLine {
  int32_t y;
  uint32_t page1;
  uint32_t page2;
};

// The sheet's 20 lines with the (card, item) pairs they show on each page.
extern const std::array<CardLine, kCardLineCount> kCardLines;

// Whether the active card is printed in the sheet's first column: always without check cards; on
// page 1 never for a card above 4; otherwise for cards 0, 1, 5 and 6.
bool IsFirstColumnCard(bool hasCards, int32_t page, int32_t activeCard);

struct CardMark {
  int card;
  int item;
  int sign;  // +1 pair A, -1 pair B
};

// The (card, item) a line's code stands for, and its sign; none when it names no card.
std::optional<CardMark> ResolveCardIconCode(uint32_t code, bool firstColumn, int32_t activeCard);

// The frame of a mark: p the item's processed mark; a bitmap-107 mark shows +1 when read, a
// bitmap-108 mark +1 when not; a line without a card shows 1 on 108 and -1 on 107.
int CardMarkFrame(const std::optional<CardMark>& mark, bool processed, bool bitmap108);

enum class Strip { kLeft, kRight };
// The card a strip click at height h selects on a page (only that page's entries are searched,
// from < h < from + length); none when it falls between entries.
std::optional<int> CardAtStrip(Strip strip, int32_t page, int32_t h);

// A counter after one mouse event on its plus (or minus) button: left click and wheel up add one
// on plus, left click and wheel down take one on minus, the opposite wheel the other way; it
// stays within 0..4294967295.
uint32_t InfoCounterStep(uint32_t counter, bool plus, uint32_t flags);
// What a counter publishes: its value divided by 1.86, truncated.
double InfoSlotValue(uint32_t counter);

}  // namespace soundgauge
