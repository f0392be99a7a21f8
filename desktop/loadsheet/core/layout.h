// Cabin layout files ("cfg/*.cfg"): one cabin version with its seat rows, cargo holds, fuel
// tanks and equipment. Layout files are outside input: every count, index and number in them is
// checked, and a layout the program cannot use is refused with a message naming the fault.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ini_file.h"
#include "load_model.h"

namespace loadsheet {

// The main window has spin edits for seven holds (four front, three middle) and six tanks
// (1, 2 left, 3 left, 4, 2 right, 3 right), indexed by position in the layout.
constexpr int kRequiredHolds = 7;
constexpr int kRequiredTanks = 6;

// Bounds for numbers from a layout, far beyond any real cabin and small enough that no sum of
// masses or moments overflows.
constexpr int kMaxLayoutMass = 1000000;  // kg, per hold, tank or equipment item
constexpr int kMaxSeatsPerRow = 100;
constexpr int kMaxPeoplePerItem = 1000;
constexpr double kMaxArm = 1000.0;          // m
constexpr int kMaxSeatCoordinate = 100000;  // pixels, either way
// Seat rows, holds, tanks or equipment items in one list: with the mass bound, even the int sums
// of the balance (the pilots' mass, for one) stay in range.
constexpr int kMaxLayoutItems = 1000;

struct Layout {
  std::string title;      // as in the file (may be a "#" text)
  std::string imagePath;  // `path_img_file`, relative to the program folder
  TLoadModel model;
};

struct LayoutResult {
  std::optional<Layout> layout;
  std::string error;  // set when layout is empty
};

using TranslateFn = std::function<std::string(const std::string&)>;

// Builds a layout from an INI document; `translate` turns "#" texts of equipment names into
// captions. Texts are decoded as UTF-8 or windows-1251.
LayoutResult ReadLayout(const IniFile& file, const TranslateFn& translate);
LayoutResult ReadLayoutFile(const std::string& path, const TranslateFn& translate);

// `title` of section "main", decoded; empty when absent.
std::string ReadLayoutTitle(const IniFile& file);

}  // namespace loadsheet
