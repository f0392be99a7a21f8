// What a kept picture (KeptPicture, platform/drawing.h) asks of a drawing backend besides the
// drawing surface: drawing bounded to a box of pixels, the pixels a text may touch, a bitmap of the
// picture's own that is shown whole on the host's, and telling the host of a text the picture
// shows.
#pragma once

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

// A bitmap of a picture's own, of the kind the host gives (pixel rows elsewhere, a DIB section
// selected into a memory device context on Win32), on which nothing but the picture draws: it
// holds the picture from one frame to the next, and every frame is copied whole onto the host's.
class OwnBitmap {
 public:
  virtual ~OwnBitmap() = default;
  // What OpenBoundedSurface takes to draw on it, as it takes the host's.
  virtual void* Surface() = 0;
  // Copies every pixel onto the host's bitmap of the same size, in one go; false when the host
  // gives nothing to copy onto.
  virtual bool ShowOn(void* hostSurface) const = 0;
};

// A bitmap of width x height pixels of the picture's own, its pixels not yet drawn; null when none
// can be made.
std::unique_ptr<OwnBitmap> MakeOwnBitmap(int32_t width, int32_t height);

}  // namespace platform::backend
