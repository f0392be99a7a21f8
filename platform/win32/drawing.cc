// The drawing surface with GDI on the element's device context.
#include "platform/drawing.h"

#include <algorithm>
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

namespace {

// A 32-bit DIB section, rows top row first, selected into a memory device context of its own.
class DibBitmap : public OwnBitmap {
 public:
  DibBitmap(int32_t width, int32_t height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) return;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr || bits == nullptr) return;
    old_ = SelectObject(dc_, bitmap_);
  }
  ~DibBitmap() override {
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  DibBitmap(const DibBitmap&) = delete;
  DibBitmap& operator=(const DibBitmap&) = delete;

  bool Made() const { return old_ != nullptr; }
  void* Surface() override { return dc_; }

  // GDI converts the pixels to the host's bitmap, whatever its kind, in one call.
  bool ShowOn(void* hostSurface) const override {
    if (hostSurface == nullptr) return false;
    return BitBlt(static_cast<HDC>(hostSurface), 0, 0, width_, height_, dc_, 0, 0, SRCCOPY) != 0;
  }

 private:
  int32_t width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

std::unique_ptr<OwnBitmap> MakeOwnBitmap(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<DibBitmap>(width, height);
  if (!bitmap->Made()) return nullptr;
  return bitmap;
}

}  // namespace backend

}  // namespace platform
