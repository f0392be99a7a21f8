// The drawing surface with Cairo on the host's pixel rows; fonts found through fontconfig.
#include "platform/drawing.h"

#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <tuple>

namespace platform {

namespace {

// Cairo and the libraries it loads keep state for the life of the process (pixman sets up its
// implementations once, when it loads); like the system's GDI they stay loaded when a module that
// drew is unloaded, so that state is never cut off from the process.
struct KeepCairoLoaded {
  KeepCairoLoaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&cairo_create), &info) == 0 || info.dli_fname == nullptr) {
      return;
    }
    // The handle is never closed: it holds the library.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
} gKeepCairoLoaded;

void SetSource(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

bool SameFamily(const char* a, std::string_view b) {
  if (a == nullptr) return false;
  const std::string_view s(a);
  return s.size() == b.size() && std::equal(s.begin(), s.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The family fontconfig gives for the asked one: the asked family itself, or a face that
// fontconfig names as a metric alias of it; otherwise the fallback for it.
std::string ResolveFamily(const std::string& family) {
  std::string resolved(FallbackFamily(family));
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
  if (pattern == nullptr) return resolved;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    FcChar8* found = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch) {
      const char* name = reinterpret_cast<const char*>(found);
      // The face itself, or one of the faces fontconfig substitutes for it by name (its metric
      // aliases come before its generic family in the substituted pattern).
      FcChar8* asked = nullptr;
      for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &asked) == FcResultMatch; ++i) {
        const char* candidate = reinterpret_cast<const char*>(asked);
        if (SameFamily(candidate, "sans-serif") || SameFamily(candidate, "serif") ||
            SameFamily(candidate, "monospace")) {
          break;
        }
        if (SameFamily(name, candidate)) {
          resolved = name;
          break;
        }
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return resolved;
}

// A font as made for one face, height, width and weight: the face Cairo draws with, its matrix
// (GDI's cell height and average width in pixels turned into Cairo's size) and the cell's ascent
// and descent at that size.
struct MadeFont {
  cairo_font_face_t* face = nullptr;
  cairo_matrix_t matrix{};
  double ascent = 0.0;
  double descent = 0.0;
};

// Fonts are made once per face, height, width and weight and kept until the caches are released:
// finding a face through fontconfig and measuring it costs far more than a picture's drawing.
class FontCache {
 public:
  using Key = std::tuple<std::string, int32_t, int32_t, int32_t>;

  // The font for the spec, made with `cr` when it is new; null when Cairo cannot make it.
  const MadeFont* Find(const FontSpec& font, cairo_t* cr) {
    std::lock_guard guard(mutex_);
    const Key key{font.face, font.height, font.width, font.weight};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return &it->second;
    MadeFont made;
    if (!Make(font, cr, &made)) return nullptr;
    return &fonts_.emplace(key, made).first->second;
  }

  void Clear() {
    std::lock_guard guard(mutex_);
    for (auto& [key, font] : fonts_) cairo_font_face_destroy(font.face);
    fonts_.clear();
  }

 private:
  static bool Make(const FontSpec& font, cairo_t* cr, MadeFont* made) {
    const FaceRequest request = ParseFace(font.face, font.weight);
    const std::string family = ResolveFamily(request.family);
    cairo_font_face_t* face = cairo_toy_font_face_create(
        family.c_str(), CAIRO_FONT_SLANT_NORMAL,
        request.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      return false;
    }
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    // GDI's height is the cell's (ascent and descent); its width the average character's.
    const double height = std::max(font.height, 1);
    cairo_set_font_size(cr, height);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double cell = fe.ascent + fe.descent;
    const double size = cell > 0.0 ? height * height / cell : height;
    double scaleX = 1.0;
    if (font.width > 0) {
      cairo_set_font_size(cr, size);
      cairo_text_extents_t te;
      constexpr char kSample[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      cairo_text_extents(cr, kSample, &te);
      const double average = te.x_advance / (sizeof kSample - 1);
      if (average > 0.0) scaleX = font.width / average;
    }
    cairo_matrix_init_scale(&made->matrix, size * scaleX, size);
    cairo_set_font_matrix(cr, &made->matrix);
    cairo_font_extents(cr, &fe);
    made->ascent = fe.ascent;
    made->descent = fe.descent;
    cairo_restore(cr);
    made->face = face;
    return true;
  }

  std::mutex mutex_;
  std::map<Key, MadeFont, std::less<>> fonts_;
};

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

class CairoSurface : public DrawingSurface {
 public:
  CairoSurface(const PixelRows& rows, int32_t width, int32_t height) : rows_(rows) {
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(rows.pixels),
                                                   CAIRO_FORMAT_RGB24, width, height, rows.stride);
    cr_ = cairo_create(surface_);
    // GDI draws without smoothing: a shape's pixels are its own colour, edges included.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~CairoSurface() override {
    cairo_surface_flush(surface_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoSurface(const CairoSurface&) = delete;
  CairoSurface& operator=(const CairoSurface&) = delete;

  bool ok() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) override {
    if (width <= 0 || height <= 0) return;
    SetSource(cr_, colour);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
  }

  void SetPen(Rgb colour, int32_t width) override {
    pen_ = colour;
    penWidth_ = std::max(width, 1);
  }

  void SetBrush(Rgb colour) override { brush_ = colour; }

  void Polygon(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    Path(points, count);
    cairo_close_path(cr_);
    FillAndOutline();
  }

  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    if (right - left < 1 || bottom - top < 1) return;
    // The box's right and bottom edges lie outside, as GDI's.
    const double cx = (left + right - 1) / 2.0 + 0.5;
    const double cy = (top + bottom - 1) / 2.0 + 0.5;
    const double rx = (right - left - 1) / 2.0;
    const double ry = (bottom - top - 1) / 2.0;
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, std::max(rx, 0.5), std::max(ry, 0.5));
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr_);
    FillAndOutline();
  }

  void Polyline(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    Path(points, count);
    Stroke();
  }

  void SetFont(const FontSpec& font) override {
    const MadeFont* made = Fonts().Find(font, cr_);
    if (made == nullptr) return;
    cairo_set_font_face(cr_, made->face);
    cairo_set_font_matrix(cr_, &made->matrix);
    ascent_ = made->ascent;
    descent_ = made->descent;
    fontSet_ = true;
  }

  void SetTextColour(Rgb colour) override { textColour_ = colour; }

  void SetTextBackground(Rgb colour, bool transparent) override {
    background_ = colour;
    transparent_ = transparent;
  }

  void Text(int32_t x, int32_t y, std::string_view text) override {
    const std::string s(text);
    if (!fontSet_) {
      // No font chosen yet: Cairo's default face at its default size, measured once.
      cairo_font_extents_t fe;
      cairo_font_extents(cr_, &fe);
      ascent_ = fe.ascent;
      descent_ = fe.descent;
      fontSet_ = true;
    }
    if (!transparent_) {
      cairo_text_extents_t te;
      cairo_text_extents(cr_, s.c_str(), &te);
      SetSource(cr_, background_);
      cairo_rectangle(cr_, x, y, std::ceil(te.x_advance), std::ceil(ascent_ + descent_));
      cairo_fill(cr_);
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    SetSource(cr_, textColour_);
    cairo_move_to(cr_, x, y + ascent_);
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    if (rows_.textDrawn != nullptr) rows_.textDrawn(rows_.context, s.c_str());
  }

 private:
  // The points on pixel centres, as GDI places them.
  void Path(const DrawPoint* points, std::size_t count) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < count; ++i) {
      cairo_line_to(cr_, points[i].x + 0.5, points[i].y + 0.5);
    }
  }

  void FillAndOutline() {
    SetSource(cr_, brush_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr_);
    Stroke();
  }

  void Stroke() {
    SetSource(cr_, pen_);
    cairo_set_line_width(cr_, penWidth_);
    cairo_stroke(cr_);
  }

  PixelRows rows_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  Rgb pen_{};
  int32_t penWidth_ = 1;
  Rgb brush_{255, 255, 255};
  Rgb textColour_{};
  Rgb background_{255, 255, 255};
  bool transparent_ = false;
  // The current font's cell above and below the baseline, pixels.
  bool fontSet_ = false;
  double ascent_ = 0.0;
  double descent_ = 0.0;
};

}  // namespace

void ReleaseDrawingCaches() {
  Fonts().Clear();
  cairo_debug_reset_static_data();
  FcFini();
}

std::unique_ptr<DrawingSurface> OpenDrawingSurface(void* hostSurface, int32_t width,
                                                   int32_t height) {
  if (hostSurface == nullptr || width <= 0 || height <= 0) return nullptr;
  const PixelRows& rows = *static_cast<const PixelRows*>(hostSurface);
  if (rows.pixels == nullptr || rows.stride < width * 4) return nullptr;
  auto surface = std::make_unique<CairoSurface>(rows, width, height);
  if (!surface->ok()) return nullptr;
  return surface;
}

}  // namespace platform
