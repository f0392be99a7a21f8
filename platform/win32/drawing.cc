// The drawing surface with GDI on the element's device context.
#include "platform/drawing.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "drawing_backend.h"
#include "windows_api.h"

namespace platform {

namespace {

COLORREF Ref(Rgb c) { return RGB(c.red, c.green, c.blue); }

// Fonts are made once per face, height, width and weight and kept until the caches are released
// (module deinitialisation), instead of a new GDI font for every picture.
class FontCache {
 public:
  HFONT Find(const FontSpec& font) {
    std::lock_guard guard(mutex_);
    const Key key{font.face, font.height, font.width, font.weight};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // "Arial Bold" is the bold weight of "Arial", the family GDI knows.
    const FaceRequest face = ParseFace(font.face, font.weight);
    const int weight = face.bold ? std::max(font.weight, 700) : font.weight;
    HFONT f = CreateFontA(font.height, font.width, 0, 0, weight, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face.family.c_str());
    if (f != nullptr) fonts_.emplace(key, f);
    return f;
  }

  void Clear() {
    std::lock_guard guard(mutex_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
  }

 private:
  using Key = std::tuple<std::string, int32_t, int32_t, int32_t>;
  std::mutex mutex_;
  std::map<Key, HFONT> fonts_;
};

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

class GdiSurface : public backend::BoundedSurface {
 public:
  explicit GdiSurface(HDC dc) : dc_(dc) {
    savedPen_ = SelectObject(dc_, GetStockObject(BLACK_PEN));
    savedBrush_ = SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    savedFont_ = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    SetPolyFillMode(dc_, ALTERNATE);
  }
  ~GdiSurface() override {
    Unbound();
    if (savedClip_ != nullptr) DeleteObject(savedClip_);
    // The device context gets its own objects back before ours are deleted.
    SelectObject(dc_, savedPen_);
    SelectObject(dc_, savedBrush_);
    SelectObject(dc_, savedFont_);
    // The fonts belong to the cache.
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen_), static_cast<HGDIOBJ>(brush_)}) {
      if (o != nullptr) DeleteObject(o);
    }
    GdiFlush();
  }
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  // GDI's clipping region: drawing is made whole and then only its pixels within the region reach
  // the bitmap. Any region the device context had is kept, within it.
  void Bound(const backend::PixelBox& box) override {
    if (!clipSaved_) {
      savedClip_ = CreateRectRgn(0, 0, 0, 0);
      hadClip_ = savedClip_ != nullptr && GetClipRgn(dc_, savedClip_) == 1;
      clipSaved_ = true;
    }
    HRGN region = CreateRectRgn(box.left, box.top, std::max(box.right, box.left),
                                std::max(box.bottom, box.top));
    if (region == nullptr) return;
    SelectClipRgn(dc_, region);
    DeleteObject(region);
    if (hadClip_) ExtSelectClipRgn(dc_, savedClip_, RGN_AND);
    bounded_ = true;
  }

  void Unbound() override {
    if (!bounded_) return;
    SelectClipRgn(dc_, hadClip_ ? savedClip_ : nullptr);
    bounded_ = false;
  }

  // The cell, and a margin around it for glyphs reaching beyond it (overhangs, smoothing).
  backend::PixelBox TextBox(std::string_view text) override {
    const std::string s(text);
    SIZE size{};
    if (!GetTextExtentPoint32A(dc_, s.c_str(), static_cast<int>(s.size()), &size)) {
      // Nothing measured: the whole bitmap, far enough.
      return {-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
    }
    TEXTMETRICA tm{};
    const int32_t overhang = GetTextMetricsA(dc_, &tm) ? tm.tmOverhang : 0;
    const int32_t reach = size.cy / 2 + overhang + 2;
    return {-reach, -reach, size.cx + reach, size.cy + reach};
  }

  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) override {
    if (width <= 0 || height <= 0) return;
    HBRUSH brush = CreateSolidBrush(Ref(colour));
    if (brush == nullptr) return;
    const RECT r{x, y, x + width, y + height};
    ::FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }

  void SetPen(Rgb colour, int32_t width) override {
    HPEN pen = CreatePen(PS_SOLID, std::max(width, 1), Ref(colour));
    if (pen == nullptr) return;
    SelectObject(dc_, pen);
    if (pen_ != nullptr) DeleteObject(pen_);
    pen_ = pen;
  }

  void SetBrush(Rgb colour) override {
    HBRUSH brush = CreateSolidBrush(Ref(colour));
    if (brush == nullptr) return;
    SelectObject(dc_, brush);
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = brush;
  }

  void Polygon(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    Points p(points, count);
    ::Polygon(dc_, p.data(), p.count());
  }

  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    ::Ellipse(dc_, left, top, right, bottom);
  }

  void Polyline(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    Points p(points, count);
    ::Polyline(dc_, p.data(), p.count());
  }

  void SetFont(const FontSpec& font) override {
    HFONT f = Fonts().Find(font);
    if (f != nullptr) SelectObject(dc_, f);
  }

  void SetTextColour(Rgb colour) override { SetTextColor(dc_, Ref(colour)); }

  void SetTextBackground(Rgb colour, bool transparent) override {
    SetBkColor(dc_, Ref(colour));
    SetBkMode(dc_, transparent ? TRANSPARENT : OPAQUE);
  }

  void Text(int32_t x, int32_t y, std::string_view text) override {
    const std::string s(text);
    TextOutA(dc_, x, y, s.c_str(), static_cast<int>(s.size()));
  }

 private:
  // The points as GDI takes them: on the stack for the small shapes a picture is made of.
  class Points {
   public:
    Points(const DrawPoint* points, std::size_t count) : count_(count) {
      POINT* out = small_;
      if (count > kSmall) {
        large_.resize(count);
        out = large_.data();
      }
      for (std::size_t i = 0; i < count; ++i) out[i] = {points[i].x, points[i].y};
    }
    const POINT* data() const { return count_ > kSmall ? large_.data() : small_; }
    int count() const { return static_cast<int>(count_); }

   private:
    static constexpr std::size_t kSmall = 16;
    std::size_t count_;
    POINT small_[kSmall];
    std::vector<POINT> large_;
  };

  HDC dc_;
  HGDIOBJ savedPen_ = nullptr, savedBrush_ = nullptr, savedFont_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool clipSaved_ = false, hadClip_ = false, bounded_ = false;
  HRGN savedClip_ = nullptr;  // the device context's own clipping region, when it had one
};

}  // namespace

void ReleaseDrawingCaches() { Fonts().Clear(); }

std::unique_ptr<DrawingSurface> OpenDrawingSurface(void* hostSurface, int32_t width,
                                                   int32_t height) {
  return backend::OpenBoundedSurface(hostSurface, width, height, true);
}

namespace backend {

// GDI tells the host of no text: the host reads its bitmap.
std::unique_ptr<BoundedSurface> OpenBoundedSurface(void* hostSurface, int32_t width, int32_t height,
                                                   bool) {
  if (hostSurface == nullptr || width <= 0 || height <= 0) return nullptr;
  return std::make_unique<GdiSurface>(static_cast<HDC>(hostSurface));
}

void ReportText(void*, const char*) {}

bool CopyPixels(void* fromHost, void* toHost, int32_t width, int32_t height, const PixelBox& box) {
  if (fromHost == nullptr || toHost == nullptr || width <= 0 || height <= 0) return false;
  const int32_t left = std::clamp(box.left, 0, width), right = std::clamp(box.right, 0, width);
  const int32_t top = std::clamp(box.top, 0, height), bottom = std::clamp(box.bottom, 0, height);
  if (left >= right || top >= bottom) return true;
  return BitBlt(static_cast<HDC>(toHost), left, top, right - left, bottom - top,
                static_cast<HDC>(fromHost), left, top, SRCCOPY) != 0;
}

namespace {

bool ReadThroughGdi(HDC dc, int32_t x, int32_t y, uint32_t* out) {
  const COLORREF c = GetPixel(dc, x, y);
  if (c == CLR_INVALID) return false;
  *out = uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c);
  return true;
}

// Which way the rows of a DIB section lie in its memory, once known: GetObject gives the height of
// a top-down one as positive, as that of a bottom-up one. A few bitmaps (each indicator's) are
// remembered per thread, by handle, bits and size.
struct RowOrder {
  HGDIOBJ bitmap = nullptr;
  const void* bits = nullptr;
  LONG width = 0, height = 0;
  bool topDown = false;
};
thread_local std::array<RowOrder, 8> tRowOrders{};
thread_local std::size_t tNextRowOrder = 0;

// The pixels of a 32-bit DIB section selected into the device context (what the simulator gives a
// drawing element), read where they lie once GDI has flushed; any other bitmap is read a pixel at
// a time through GDI. Until it is known which way the rows lie, a row is read where both ways
// agree; where they differ, GDI's colour of one pixel tells which, and the answer is kept.
class DibPixels {
 public:
  DibPixels(HDC dc, int32_t width, int32_t height) : dc_(dc) {
    DIBSECTION dib{};
    bitmap_ = GetCurrentObject(dc, OBJ_BITMAP);
    if (bitmap_ == nullptr || GetObjectA(bitmap_, sizeof dib, &dib) != sizeof dib ||
        dib.dsBm.bmBits == nullptr || dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmWidth < width ||
        dib.dsBm.bmHeight < height) {
      return;
    }
    GdiFlush();
    bits_ = static_cast<const unsigned char*>(dib.dsBm.bmBits);
    stride_ = dib.dsBm.bmWidthBytes;
    width_ = dib.dsBm.bmWidth;
    rows_ = dib.dsBm.bmHeight;
    for (const RowOrder& o : tRowOrders) {
      if (o.bitmap == bitmap_ && o.bits == bits_ && o.width == width_ && o.height == rows_) {
        order_ = o.topDown ? 1 : -1;
        break;
      }
    }
  }

  // Pixels x .. x + count - 1 of row y, within the bitmap.
  bool Read(int32_t x, int32_t y, int32_t count, uint32_t* out) {
    if (bits_ == nullptr) {
      for (int32_t i = 0; i < count; ++i) {
        if (!ReadThroughGdi(dc_, x + i, y, out + i)) return false;
      }
      return true;
    }
    if (order_ == 0) {
      const uint32_t* down = Row(y) + x;
      const uint32_t* up = Row(rows_ - 1 - y) + x;
      for (int32_t i = 0; i < count && order_ == 0; ++i) {
        if (((down[i] ^ up[i]) & 0xFFFFFFu) == 0) continue;
        uint32_t rgb = 0;
        if (!ReadThroughGdi(dc_, x + i, y, &rgb)) return false;
        if (rgb == (down[i] & 0xFFFFFFu)) {
          Learn(true);
        } else if (rgb == (up[i] & 0xFFFFFFu)) {
          Learn(false);
        } else {
          bits_ = nullptr;  // neither: read through GDI
          return Read(x, y, count, out);
        }
      }
    }
    const uint32_t* word = Row(order_ >= 0 ? y : rows_ - 1 - y) + x;
    for (int32_t i = 0; i < count; ++i) out[i] = word[i] & 0xFFFFFFu;
    return true;
  }

 private:
  const uint32_t* Row(int64_t memoryRow) const {
    return reinterpret_cast<const uint32_t*>(bits_ + memoryRow * stride_);
  }
  void Learn(bool topDown) {
    order_ = topDown ? 1 : -1;
    tRowOrders[tNextRowOrder] = {bitmap_, bits_, width_, rows_, topDown};
    tNextRowOrder = (tNextRowOrder + 1) % tRowOrders.size();
  }

  HDC dc_;
  HGDIOBJ bitmap_ = nullptr;
  const unsigned char* bits_ = nullptr;
  int64_t stride_ = 0;
  LONG width_ = 0, rows_ = 0;
  int order_ = 0;  // 1 top-down, -1 bottom-up, 0 not known yet
};

}  // namespace

bool ReadPixels(void* hostSurface, int32_t width, int32_t height, int32_t x, int32_t y,
                int32_t count, uint32_t* out) {
  if (hostSurface == nullptr || x < 0 || y < 0 || count < 0 || y >= height ||
      int64_t{x} + count > width) {
    return false;
  }
  DibPixels pixels(static_cast<HDC>(hostSurface), width, height);
  return pixels.Read(x, y, count, out);
}

bool ReadPixelBox(void* hostSurface, int32_t width, int32_t height, const PixelBox& box,
                  uint32_t* out) {
  if (hostSurface == nullptr || box.left < 0 || box.top < 0 || box.right > width ||
      box.bottom > height || box.Empty()) {
    return false;
  }
  DibPixels pixels(static_cast<HDC>(hostSurface), width, height);
  const int32_t across = box.right - box.left;
  for (int32_t y = box.top; y < box.bottom; ++y) {
    if (!pixels.Read(box.left, y, across, out)) return false;
    out += across;
  }
  return true;
}

bool ReadPixelsAt(void* hostSurface, int32_t width, int32_t height, PixelAt* pixels,
                  std::size_t count) {
  if (hostSurface == nullptr) return false;
  DibPixels dib(static_cast<HDC>(hostSurface), width, height);
  for (std::size_t i = 0; i < count; ++i) {
    PixelAt& p = pixels[i];
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height || !dib.Read(p.x, p.y, 1, &p.rgb)) {
      return false;
    }
  }
  return true;
}

}  // namespace backend

}  // namespace platform
