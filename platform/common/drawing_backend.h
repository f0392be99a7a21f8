// What a kept picture (KeptPicture, platform/drawing.h) asks of a drawing backend besides the
// drawing surface: drawing bounded to a box of pixels, the pixels a text may touch, and telling the
// host of a text the picture shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/drawing.h"

namespace platform::backend {

// Pixels x in left .. right - 1 and y in top .. bottom - 1.
struct PixelBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  bool Meets(const PixelBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

class BoundedSurface : public DrawingSurface {
 public:
  // Later calls change only the pixels within the box (and the bitmap), each exactly as it changes
  // them when drawn unbounded, until Unbound.
  virtual void Bound(const PixelBox& box) = 0;
  virtual void Unbound() = 0;
  // Every pixel the text may change when drawn with its cell's top left at (0, 0) in the current
  // font, opaque or not: its cell and its glyphs' ink.
  virtual PixelBox TextBox(std::string_view text) = 0;
  // Every pixel the text may change when drawn transparent: its glyphs' ink, the rest of its cell
  // left as it was. A backend that does not tell the ink apart gives the TextBox.
  virtual PixelBox InkBox(std::string_view text) { return TextBox(text); }
};

// A surface over the host's bitmap, as OpenDrawingSurface gives it; one that tells the host of no
// text it draws unless `reportTexts`.
std::unique_ptr<BoundedSurface> OpenBoundedSurface(void* hostSurface, int32_t width, int32_t height,
                                                   bool reportTexts);

// Tells the host (where it hears of texts) of a text its bitmap shows.
void ReportText(void* hostSurface, const char* text);

// Copies the box's pixels (held within both bitmaps, each `width` x `height`) from one host
// bitmap to another, as they are; false when either gives nothing to copy with.
bool CopyPixels(void* fromHost, void* toHost, int32_t width, int32_t height, const PixelBox& box);

// Reads `count` pixels of row y from x on, each as a 0xRRGGBB word; false (nothing read) when the
// host gives nothing to read or they do not lie within its bitmap of `width` x `height`.
bool ReadPixels(void* hostSurface, int32_t width, int32_t height, int32_t x, int32_t y,
                int32_t count, uint32_t* out);

// Reads every pixel of the box, row after row from its top, each as a 0xRRGGBB word; false when
// the host gives nothing to read or the box does not lie within its bitmap of `width` x `height`.
bool ReadPixelBox(void* hostSurface, int32_t width, int32_t height, const PixelBox& box,
                  uint32_t* out);

// A pixel of the host's bitmap: where it lies and its colour as a 0xRRGGBB word.
struct PixelAt {
  int32_t x = 0, y = 0;
  uint32_t rgb = 0;
};

// Reads each pixel's colour where it lies; false (the colours as they were or read) when the host
// gives nothing to read or one does not lie within its bitmap of `width` x `height`.
bool ReadPixelsAt(void* hostSurface, int32_t width, int32_t height, PixelAt* pixels,
                  std::size_t count);

}  // namespace platform::backend
