/*
 * Gives each static drawing element that asks for its own bitmap a pixel surface of its size, and
 * lets the host read, clear and export what it paints. GiveBitmaps walks an opening gauge's
 * element tree and stores one ElementBitmap per such element in the OpenGauge. Each bitmap hands
 * the element a surface: a GDI memory DC on Win32, a PixelRows record elsewhere. It takes the
 * surface back when destroyed. BeginPicture and EndPicture frame each draw, and the texts reported
 * through TextDrawn fill a current list and a last list. The Host methods take mutex_, pick the
 * gauge's first bitmap and read or reset its pixels.
 */
#include "pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "panels.h"
#include "platform/drawing.h"
#include "simhost/host.h"

#if defined(_WIN32)
#include "../platform/win32/windows_api.h"
#else
#include <png.h>
#endif

namespace simhost {

// What the system keeps of the bitmap: a DIB section selected into a memory device context on
// Win32; elsewhere the pixel rows and the record that hands them to the element.
struct ElementBitmap::System {
#if defined(_WIN32)
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
#else
  std::vector<uint32_t> pixels;
  platform::PixelRows rows;
#endif
};

std::unique_ptr<ElementBitmap> ElementBitmap::For(sdk::DrawingElement* element) {
  if (element == nullptr) return nullptr;
  const sdk::PixPoint size = element->size;
  // Rejects empty and oversized elements before anything is allocated. With kMaxSide 4096 a bitmap
  // is at most 4096 x 4096 x 4 bytes (64 MiB), so the width-times-height products below stay
  // small.
  if (size.x <= 0 || size.y <= 0 || size.x > kMaxSide || size.y > kMaxSide) return nullptr;
  std::unique_ptr<ElementBitmap> bitmap(new ElementBitmap(element));
  // A constructor cannot fail by returning, so a null pixels_ is the failure sign. Dropping the
  // half-built bitmap runs the destructor, which releases what was made and sets the element's
  // surface back to null.
  if (bitmap->pixels_ == nullptr) return nullptr;
  return bitmap;
}

ElementBitmap::ElementBitmap(sdk::DrawingElement* element)
    : element_(element),
      width_(element->size.x),
      height_(element->size.y),
      system_(std::make_unique<System>()) {
#if defined(_WIN32)
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // A negative height makes a top-down DIB, so pixels_[y * width + x] is row y counted from the
  // top, the layout that Pixel and WritePng read.
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  system_->dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  if (system_->dc != nullptr) {
    system_->bitmap = CreateDIBSection(system_->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  if (system_->bitmap == nullptr || bits == nullptr) return;
  // Selecting the DIB into the DC is what makes GDI drawing on the element's surface land in
  // pixels_. The object it replaces is kept so it can be put back before deletion.
  system_->old = SelectObject(system_->dc, system_->bitmap);
  pixels_ = static_cast<uint32_t*>(bits);
  // The bitmap starts black.
  std::fill_n(pixels_, static_cast<std::size_t>(width_) * height_, 0u);
  element_->surface = system_->dc;
#else
  system_->pixels.assign(static_cast<std::size_t>(width_) * height_, 0u);
  pixels_ = system_->pixels.data();
  system_->rows.pixels = pixels_;
  // The stride is in bytes, four per pixel: a 100-pixel row is 400 bytes.
  system_->rows.stride = width_ * 4;
  system_->rows.textDrawn = &ElementBitmap::TextDrawn;
  // The drawing code calls TextDrawn with this context for every text it draws, which fills
  // drawing_.
  system_->rows.context = this;
  element_->surface = &system_->rows;
#endif
}

ElementBitmap::~ElementBitmap() {
  // Cleared first, so the element never keeps a surface whose storage is about to go.
  element_->surface = nullptr;
#if defined(_WIN32)
  // The original object is put back before the DIB is deleted, because GDI will not delete an
  // object that is still selected into a DC.
  if (system_->old != nullptr) SelectObject(system_->dc, system_->old);
  if (system_->bitmap != nullptr) DeleteObject(system_->bitmap);
  if (system_->dc != nullptr) DeleteDC(system_->dc);
#endif
}

// Strings from earlier pictures are reused in place. Example: drawing_ holds 3 strings and
// drawingCount_ is 1. The next text overwrites drawing_[1] only if it differs, and the fourth text
// of a picture is appended.
void ElementBitmap::TextDrawn(void* context, const char* text) {
  if (context == nullptr || text == nullptr) return;
  auto* bitmap = static_cast<ElementBitmap*>(context);
  if (bitmap->drawingCount_ < bitmap->drawing_.size()) {
    // Pictures mostly draw the texts of the picture before: a text kept unchanged is not copied.
    std::string& kept = bitmap->drawing_[bitmap->drawingCount_];
    if (std::strcmp(kept.c_str(), text) != 0) kept.assign(text);
  } else {
    bitmap->drawing_.emplace_back(text);
  }
  ++bitmap->drawingCount_;
}

void ElementBitmap::BeginPicture() {
  drawingCount_ = 0;
  // The painter is expected to clear this bit once it has drawn.
  element_->header.image_flags |= sdk::kImageRedraw;
}

bool ElementBitmap::EndPicture() {
  // The bit is still set, so nothing painted this picture. last_ keeps the previous picture, and
  // BeginPicture restarts the count next time.
  if ((element_->header.image_flags & sdk::kImageRedraw) != 0) return false;
  // The picture just painted becomes the last; the old last's strings are painted over next.
  std::swap(drawing_, last_);
  lastCount_ = drawingCount_;
  drawingCount_ = 0;
  return true;
}

void ElementBitmap::Fill(uint32_t rgb) {
#if defined(_WIN32)
  // GDI batches its drawing, so pending calls are flushed before the CPU writes the bits directly.
  GdiFlush();
#endif
  // The mask zeroes the fourth byte. A 32-bit BI_RGB pixel is stored as blue, green, red and an
  // unused byte, so 0xRRGGBB is already its in-memory word.
  std::fill_n(pixels_, static_cast<std::size_t>(width_) * height_, rgb & 0xFFFFFFu);
}

// On Win32 the new DIB goes into the same DC, so the element's surface handle does not change. The
// old bitmap is deleted only after the new one is selected. If no DIB can be made, nothing changes
// and the old pixels are not filled.
bool ElementBitmap::Recreate(uint32_t rgb) {
#if defined(_WIN32)
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(system_->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return false;
  }
  GdiFlush();
  SelectObject(system_->dc, bitmap);
  DeleteObject(system_->bitmap);
  system_->bitmap = bitmap;
  pixels_ = static_cast<uint32_t*>(bits);
#else
  // Made before the old storage goes, so the new rows lie elsewhere.
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
  system_->pixels.swap(pixels);
  pixels_ = system_->pixels.data();
  // The rows record stays at the same address and only its pixel pointer moves, so the element's
  // surface pointer stays valid.
  system_->rows.pixels = pixels_;
#endif
  // Both branches finish by filling the new storage with the requested colour.
  Fill(rgb);
  return true;
}

// Coordinates are checked against the bitmap: in a 100-wide bitmap, (3, 2) is pixels_[203], and x
// = 100 is refused.
bool ElementBitmap::Pixel(int32_t x, int32_t y, uint32_t* rgb) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
#if defined(_WIN32)
  GdiFlush();
#endif
  *rgb = pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu;
  return true;
}

int ElementBitmap::TextCount(const std::string& text) const {
  // Only the first lastCount_ strings belong to the last picture. Later entries are leftovers kept
  // for their room and must not be counted.
  const auto end = last_.begin() + static_cast<std::ptrdiff_t>(lastCount_);
  return static_cast<int>(std::count(last_.begin(), end, text));
}

// Each 0x00RRGGBB word becomes three bytes: 0x00336699 gives 0x33, 0x66, 0x99. The file is closed
// on every path after it opens, and the call succeeds only if both the write and the close do.
bool ElementBitmap::WritePng(const std::string& nativePath, std::string* error) const {
#if defined(_WIN32)
  (void)nativePath;
  if (error) *error = "this build writes no PNG files";
  return false;
#else
  FILE* file = std::fopen(nativePath.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = "cannot write " + nativePath;
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(pixels_[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels_[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels_[i]);
  }
  const bool written =
      png_image_write_to_stdio(&image, file, 0, rgb.data(), width_ * 3, nullptr) != 0;
  // This releases whatever state libpng kept in the image record, whether or not the write worked.
  png_image_free(&image);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    if (error) *error = "cannot write " + nativePath;
    return false;
  }
  return true;
#endif
}

// ---- the host's side --------------------------------------------------------------------------

void GiveBitmaps(OpenGauge& gauge) {
  // A header without an element list gets no bitmaps, and PictureOf then reports that the gauge
  // has no drawing element.
  if (gauge.header->elements_list == nullptr) return;
  // The stack starts with the first entry of the element list and reaches the rest of the tree
  // through child lists. Children come off in reverse of their list order, so bitmaps is not in
  // drawing order.
  std::vector<sdk::ElementHeader*> pending{*gauge.header->elements_list};
  while (!pending.empty()) {
    sdk::ElementHeader* e = pending.back();
    pending.pop_back();
    if (e == nullptr) continue;
    // A static element without the own-bitmap flag gets nothing. One whose For returns null (zero
    // size, too large, or no DIB) is skipped without a message.
    if (e->kind == sdk::kElementStatic && (e->image_flags & sdk::kImageOwnBitmap) != 0) {
      if (auto bitmap = ElementBitmap::For(reinterpret_cast<sdk::DrawingElement*>(e))) {
        gauge.bitmaps.push_back(std::move(bitmap));
      }
    }
    if (e->child_list == nullptr) continue;
    // Child lists are null-terminated arrays of element pointers.
    for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) pending.push_back(*c);
  }
}

// Every caller shown takes mutex_ first. Only the first stored bitmap is ever served, so a gauge
// with several drawing elements exposes one of them.
ElementBitmap* Host::PictureOf(const std::string& gauge, std::string* error) {
  OpenGauge* g = FindOpen(gauge);
  if (g == nullptr) {
    if (error) *error = "gauge " + gauge + " is not open";
    return nullptr;
  }
  if (g->bitmaps.empty()) {
    if (error) *error = "gauge " + gauge + " has no drawing element";
    return nullptr;
  }
  return g->bitmaps.front().get();
}

bool Host::RenderPicture(const std::string& gauge, const std::string& nativePath,
                         std::string* error) {
  // The lock is held through the write, not just the lookup, because the returned pointer belongs
  // to the open gauge's bitmap list.
  std::lock_guard lock(mutex_);
  const ElementBitmap* bitmap = PictureOf(gauge, error);
  return bitmap != nullptr && bitmap->WritePng(nativePath, error);
}

bool Host::PicturePixel(const std::string& gauge, int x, int y, uint32_t* rgb, std::string* error) {
  std::lock_guard lock(mutex_);
  const ElementBitmap* bitmap = PictureOf(gauge, error);
  if (bitmap == nullptr) return false;
  // The message gives the size, for example "no pixel 120,5 in the 100 x 50 picture of G".
  if (!bitmap->Pixel(x, y, rgb)) {
    if (error) {
      std::string message = "no pixel ";
      message += std::to_string(x);
      message += ',';
      message += std::to_string(y);
      message += " in the ";
      message += std::to_string(bitmap->width());
      message += " x ";
      message += std::to_string(bitmap->height());
      message += " picture of ";
      message += gauge;
      *error = message;
    }
    return false;
  }
  return true;
}

bool Host::ResetPicture(const std::string& gauge, bool recreate, uint32_t rgb,
                        std::string* error) {
  std::lock_guard lock(mutex_);
  ElementBitmap* bitmap = PictureOf(gauge, error);
  if (bitmap == nullptr) return false;
  // Filling keeps the same storage. Recreating swaps in new storage, and on failure the old pixels
  // stay unfilled.
  if (!recreate) {
    bitmap->Fill(rgb);
    return true;
  }
  if (bitmap->Recreate(rgb)) return true;
  if (error) *error = "cannot make a new bitmap for " + gauge;
  return false;
}

bool Host::PictureTextCount(const std::string& gauge, const std::string& text, int* count,
                            std::string* error) {
  std::lock_guard lock(mutex_);
  const ElementBitmap* bitmap = PictureOf(gauge, error);
  if (bitmap == nullptr) return false;
  *count = bitmap->TextCount(text);
  return true;
}

}  // namespace simhost
