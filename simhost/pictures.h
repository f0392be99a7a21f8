// Pictures: the bitmap the stand-in gives each drawing element of an open gauge (as the
// simulator gives one to an element with image flag 0x20), what was drawn on it in the last
// picture, and its PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/panels.h"

namespace simhost {

class ElementBitmap {
 public:
  // A bitmap of the element's size, black, handed to the element; null when the element asks for
  // no size (or one beyond kMaxSide pixels a side).
  static std::unique_ptr<ElementBitmap> For(sdk::DrawingElement* element);
  ~ElementBitmap();
  ElementBitmap(const ElementBitmap&) = delete;
  ElementBitmap& operator=(const ElementBitmap&) = delete;

  static constexpr int32_t kMaxSide = 4096;

  // Around the draw service: the element is asked to paint (its top flag bit set), and when the
  // painter has cleared the bit, what it drew is the last picture (EndPicture answers whether it
  // did).
  void BeginPicture();
  bool EndPicture();

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Every pixel set to the colour (0xRRGGBB) in place, as a host that clears its bitmap.
  void Fill(uint32_t rgb);
  // A new bitmap of the colour behind the same handle (the element's surface stays): other pixel
  // storage, the old one let go; false (the old one kept) when none can be made.
  bool Recreate(uint32_t rgb);
  // The pixel as 0xRRGGBB; false outside the bitmap.
  bool Pixel(int32_t x, int32_t y, uint32_t* rgb) const;
  // How many times the last picture drew exactly this text (where the drawing reports its texts:
  // not on Win32, where GDI draws).
  int TextCount(const std::string& text) const;
  // The bitmap as a PNG file (RGB, 8 bits a channel); false with a message when it cannot be
  // written or this build has no PNG writer (Win32).
  bool WritePng(const std::string& nativePath, std::string* error) const;

 private:
  explicit ElementBitmap(sdk::DrawingElement* element);
  static void TextDrawn(void* context, const char* text);

  sdk::DrawingElement* element_;
  int32_t width_ = 0, height_ = 0;
  uint32_t* pixels_ = nullptr;
  // The texts of the picture being painted and of the last picture: the first drawingCount_
  // and lastCount_ strings. The strings beyond stay to keep their room for the next pictures.
  std::vector<std::string> drawing_;
  std::vector<std::string> last_;
  std::size_t drawingCount_ = 0;
  std::size_t lastCount_ = 0;
  struct System;
  std::unique_ptr<System> system_;
};

struct OpenGauge;
// Gives every drawing element of a gauge being opened its bitmap.
void GiveBitmaps(OpenGauge& gauge);

}  // namespace simhost
