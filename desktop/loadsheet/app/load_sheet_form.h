// The design of the load and trim sheet: the blank sheet the program draws (793 x 1076 pixels at
// 96 dpi, monochrome, with a labelled box for every field), the place of every field on it and
// the places of the five pictograms.
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace loadsheet {

constexpr QSize kSheetSize(793, 1076);
constexpr int kSheetFieldHeight = 20;

struct SheetFieldPlace {
  const char* name;
  int x;  // left and top within the sheet
  int y;
  int width;
  bool userField;  // typed by the user; every other field is read-only
};

// Every field, in the order the sheet lays, tabs through and renders them.
const std::vector<SheetFieldPlace>& SheetFieldPlaces();

struct PictogramPlace {
  const char* name;
  const char* file;  // below the program folder
  int x;
  int y;
};
constexpr QSize kPictogramSize(138, 68);
const std::vector<PictogramPlace>& PictogramPlaces();

// The blank sheet, its texts in the current language (the program's messages).
QImage DrawBlankSheet();

}  // namespace loadsheet
