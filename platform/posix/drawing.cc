// The drawing surface with Cairo on the host's pixel rows; fonts found through fontconfig.
#include "platform/drawing.h"

#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "drawing_backend.h"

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

  // The font for the spec, made when it is new; null when Cairo cannot make it.
  const MadeFont* Find(const FontSpec& font) {
    std::lock_guard guard(mutex_);
    const Key key{font.face, font.height, font.width, font.weight};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return &it->second;
    MadeFont made;
    if (!Make(font, &made)) return nullptr;
    return &fonts_.emplace(key, made).first->second;
  }

  void Clear() {
    std::lock_guard guard(mutex_);
    for (auto& [key, font] : fonts_) cairo_font_face_destroy(font.face);
    fonts_.clear();
  }

 private:
  // Measured on an image surface of the bitmaps' format: its font options (hinted metrics) are
  // those of every surface drawn on.
  static bool Make(const FontSpec& font, MadeFont* made) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    const bool ok = Make(font, cr, made);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return ok;
  }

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

// ---- unsmoothed shapes as pixel runs ------------------------------------------------------------
//
// Without smoothing Cairo covers a pixel when its centre lies inside the shape (or the pen's
// stroke), and a shape moved by whole pixels covers the same pixels moved. So each shape is
// rasterised by Cairo once, on a small mask, into runs of covered pixels relative to its anchor,
// and every drawing of it writes those runs in its colours: the pixels Cairo would give, without
// building and rasterising the path again for every picture.

enum class ShapeKind : int32_t { kPolygon, kEllipse, kPolyline };

// A shape by its kind, pen width and corners relative to its anchor (the first point; an ellipse's
// box corner, with its width and height as the one "corner").
constexpr std::size_t kMaxShapeCorners = 16;
struct ShapeKey {
  ShapeKind kind = ShapeKind::kPolygon;
  int32_t penWidth = 1;
  uint32_t count = 0;
  std::array<DrawPoint, kMaxShapeCorners> corners{};

  bool operator==(const ShapeKey& o) const {
    if (kind != o.kind || penWidth != o.penWidth || count != o.count) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if (corners[i].x != o.corners[i].x || corners[i].y != o.corners[i].y) return false;
    }
    return true;
  }
};

struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
      h ^= v;
      h *= 1099511628211ull;
    };
    mix(static_cast<uint32_t>(k.kind));
    mix(static_cast<uint32_t>(k.penWidth));
    mix(k.count);
    for (uint32_t i = 0; i < k.count; ++i) {
      mix(static_cast<uint32_t>(k.corners[i].x));
      mix(static_cast<uint32_t>(k.corners[i].y));
    }
    return static_cast<std::size_t>(h);
  }
};

struct PixelRun {
  int32_t dy, x0, x1;  // row and columns from the anchor; x1 excluded
  int32_t pen;         // 1: the pen's colour, 0: the brush's
};

// Each pixel of the shape once, in the colour it ends in: the pen's outline over the brush's fill.
struct ShapeRuns {
  std::vector<PixelRun> runs;
  // The same pixels for a pen and brush of one colour: the runs that meet in a row joined.
  std::vector<PixelRun> solid;
  // The mask's box from the anchor (right and bottom excluded): the pen's reach on every side.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The box of the pixels the runs cover, from the anchor (empty for a shape without any).
  int32_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

// The pixels of a shape's path on pixel centres, as GDI places its points: the polygon's or
// polyline's corners, or the ellipse inside its box (right and bottom edges excluded). `dx`, `dy`
// move the anchor.
void ShapePath(cairo_t* cr, const ShapeKey& key, double dx, double dy) {
  cairo_new_path(cr);
  if (key.kind == ShapeKind::kEllipse) {
    const int32_t w = key.corners[0].x, h = key.corners[0].y;
    const double cx = (w - 1) / 2.0 + 0.5 + dx;
    const double cy = (h - 1) / 2.0 + 0.5 + dy;
    const double rx = (w - 1) / 2.0;
    const double ry = (h - 1) / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr);
    return;
  }
  cairo_move_to(cr, key.corners[0].x + 0.5 + dx, key.corners[0].y + 0.5 + dy);
  for (uint32_t i = 1; i < key.count; ++i) {
    cairo_line_to(cr, key.corners[i].x + 0.5 + dx, key.corners[i].y + 0.5 + dy);
  }
  if (key.kind == ShapeKind::kPolygon) cairo_close_path(cr);
}

// The pixels of the brush's mask and of the pen's over it as runs of one colour each, pixel
// (ox, oy) of the masks being the anchor. Both masks have the same size and stride.
void MaskRuns(const std::vector<unsigned char>& fill, const std::vector<unsigned char>& outline,
              int width, int height, int32_t ox, int32_t oy, std::vector<PixelRun>* runs) {
  auto colourAt = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * width + x;
    if (outline[i] != 0) return 1;
    return fill[i] != 0 ? 0 : -1;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const int colour = colourAt(x, y);
      if (colour < 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && colourAt(x, y) == colour) ++x;
      runs->push_back({y - oy, start - ox, x - ox, colour});
    }
  }
}

// The mask's coverage, one byte a pixel, row after row.
std::vector<unsigned char> MaskBytes(cairo_surface_t* mask) {
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  const int width = cairo_image_surface_get_width(mask);
  const int height = cairo_image_surface_get_height(mask);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride, width,
                bytes.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return bytes;
}

// Rasterises the shape as the surface would: brush with the even-odd rule, then the pen with round
// caps and joins, both unsmoothed. False when Cairo cannot make the mask.
bool MakeShapeRuns(const ShapeKey& key, ShapeRuns* out) {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  if (key.kind == ShapeKind::kEllipse) {
    maxX = key.corners[0].x;
    maxY = key.corners[0].y;
  } else {
    for (uint32_t i = 0; i < key.count; ++i) {
      minX = std::min(minX, key.corners[i].x);
      minY = std::min(minY, key.corners[i].y);
      maxX = std::max(maxX, key.corners[i].x);
      maxY = std::max(maxY, key.corners[i].y);
    }
  }
  // Room for the pen's half width and its round ends on every side.
  const int32_t margin = key.penWidth + 2;
  const int32_t width = maxX - minX + 1 + 2 * margin;
  const int32_t height = maxY - minY + 1 + 2 * margin;
  if (width > 4096 || height > 4096) return false;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(mask);
  bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  if (made) {
    const int32_t ox = margin - minX, oy = margin - minY;
    out->left = -ox;
    out->top = -oy;
    out->right = width - ox;
    out->bottom = height - oy;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 1.0);
    std::vector<unsigned char> fill(static_cast<std::size_t>(width) * height, 0);
    if (key.kind != ShapeKind::kPolyline) {
      ShapePath(cr, key, ox, oy);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      fill = MaskBytes(mask);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    ShapePath(cr, key, ox, oy);
    cairo_set_line_width(cr, key.penWidth);
    cairo_stroke(cr);
    MaskRuns(fill, MaskBytes(mask), width, height, ox, oy, &out->runs);
    if (!out->runs.empty()) {
      out->inkLeft = out->inkTop = std::numeric_limits<int32_t>::max();
      out->inkRight = out->inkBottom = std::numeric_limits<int32_t>::min();
      for (const PixelRun& run : out->runs) {
        out->inkLeft = std::min(out->inkLeft, run.x0);
        out->inkRight = std::max(out->inkRight, run.x1);
        out->inkTop = std::min(out->inkTop, run.dy);
        out->inkBottom = std::max(out->inkBottom, run.dy + 1);
      }
    }
    for (const PixelRun& run : out->runs) {
      if (!out->solid.empty() && out->solid.back().dy == run.dy && out->solid.back().x1 == run.x0) {
        out->solid.back().x1 = run.x1;
      } else {
        out->solid.push_back(run);
      }
    }
    made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  return made;
}

// The shapes rasterised so far; released with the drawing caches. A picture's few shapes come back
// at every frame, so the store stays small; it is emptied should a drawing of ever new shapes fill
// it.
class ShapeCache {
 public:
  const ShapeRuns* Find(const ShapeKey& key) {
    std::lock_guard guard(mutex_);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) return &it->second;
    ShapeRuns runs;
    if (!MakeShapeRuns(key, &runs)) return nullptr;
    if (shapes_.size() >= kMaxShapes) shapes_.clear();
    return &shapes_.emplace(key, std::move(runs)).first->second;
  }

  void Clear() {
    std::lock_guard guard(mutex_);
    shapes_.clear();
  }

 private:
  static constexpr std::size_t kMaxShapes = 512;
  std::mutex mutex_;
  std::unordered_map<ShapeKey, ShapeRuns, ShapeKeyHash> shapes_;
};

ShapeCache& Shapes() {
  static ShapeCache cache;
  return cache;
}

// The word an unsmoothed fill of the colour leaves in a pixel of an RGB24 image: of a shape's path
// (`box` false) or of a rectangle on whole pixels (`box`), which Cairo fills by other means.
uint32_t CairoWord(Rgb colour, bool box) {
  uint32_t pixels[4 * 4] = {};
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, 4, 4, 16);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetSource(cr, colour);
  if (box) {
    cairo_rectangle(cr, 1, 1, 1, 1);
  } else {
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 3.5, 0.5);
    cairo_line_to(cr, 0.5, 3.5);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return pixels[1 * 4 + 1];
}

// The words found so far. A slot of the table holds one colour's word with the colour (bits 32 ..
// 55), whether it is a rectangle's (bit 56) and that the slot is filled (bit 57), read and written
// whole without a lock; behind the table every word found is kept, so that two colours that share
// a slot cost a look-up, not a drawing.
class WordCache {
 public:
  uint32_t Word(Rgb colour, bool box) {
    const uint32_t rgb = RgbWord(colour);
    const uint64_t key = (uint64_t{rgb} | (box ? 1ull << 24 : 0) | 1ull << 25) << 32;
    std::atomic<uint64_t>& slot =
        slots_[((rgb << 1 | (box ? 1u : 0u)) * 0x9E3779B1u) >> (32 - kBits)];
    const uint64_t held = slot.load(std::memory_order_relaxed);
    if ((held & ~uint64_t{0xFFFFFFFFu}) == key) return static_cast<uint32_t>(held);
    uint32_t word = 0;
    {
      std::lock_guard guard(mutex_);
      auto it = words_.find(key);
      if (it == words_.end()) it = words_.emplace(key, CairoWord(colour, box)).first;
      word = it->second;
    }
    slot.store(key | word, std::memory_order_relaxed);
    return word;
  }

  void Clear() {
    std::lock_guard guard(mutex_);
    words_.clear();
    for (std::atomic<uint64_t>& slot : slots_) slot.store(0, std::memory_order_relaxed);
  }

 private:
  static constexpr int kBits = 8;
  std::array<std::atomic<uint64_t>, 1u << kBits> slots_{};
  std::mutex mutex_;
  std::unordered_map<uint64_t, uint32_t> words_;
};

WordCache& Words() {
  static WordCache cache;
  return cache;
}

// ---- texts as glyph masks
// -------------------------------------------------------------------------
//
// Cairo places a text's glyphs at whole pixels (its image surfaces round glyph positions), adds
// their coverage masks into one mask for the text (a pixel two glyphs reach takes the sum of their
// coverages, held at full) and composites that over the bitmap in the text's colour. With metrics
// hinted to whole pixels, a glyph moved by whole pixels covers the same pixels moved, by the same
// mask, and a text's glyphs follow one another by their advances (Cairo's text API places them so,
// without kerning). So each glyph of a font is rendered once, alone, into its mask and advance; a
// text is laid out once from its glyphs (the glyphs of a text where two of them reach one pixel
// added into one mask, as Cairo adds them), and every drawing of it composites those masks the way
// the compositor does (a fully covered pixel takes the colour, a partly covered one the colour over
// the pixel by the coverage), without converting and laying out the text again. A text whose glyphs
// fall between whole pixels is left to Cairo, and so is every text of a font whose glyphs, laid
// out so, do not give Cairo's own pixels (checked once, when the font is first drawn with).

// A glyph's covered pixels from its origin's column and the text cell's top row: runs of full
// coverage, and the partly covered pixels one by one with their coverage.
struct GlyphSpan {
  int32_t dy, dx, length;
};
struct GlyphPixel {
  int32_t dy, dx;
  uint32_t coverage;  // 1 .. 254
};
struct GlyphMask {
  int32_t dx = 0, dy = 0;  // the covered box's top left from the origin's column and the top row
  int32_t width = 0, height = 0;
  std::vector<GlyphSpan> full;
  std::vector<GlyphPixel> partial;
  // Row after row from the covered box's top: where each row's spans and pixels begin (one more
  // entry than rows, the last the lists' ends).
  std::vector<uint32_t> fullRow, partialRow;
};

// A glyph of a font as rendered alone: how far it moves the pen and its mask (none for a glyph
// without ink). Unusable when its mask cannot be made whole.
struct LaidGlyph {
  bool usable = false;
  bool inked = false;
  double advance = 0.0;
  GlyphMask mask;
};

struct PlacedGlyph {
  const GlyphMask* mask = nullptr;
  int32_t x = 0;  // the glyph's origin from the cell's left
};

// A text composited over a ground of one word in one colour: the words of its ink box, row after
// row (ground where no glyph reaches).
struct TextStamp {
  bool made = false;
  uint32_t src = 0, ground = 0;
  std::vector<uint32_t> words;
};

struct TextRun {
  bool usable = false;
  // The glyphs added into one mask, when two of them reach one pixel: `glyphs` then holds it alone.
  // Kept apart, so that it stays where it is when the run moves.
  std::unique_ptr<GlyphMask> merged;
  // Laid out with glyphs rendered for it: its first drawing is left to Cairo, so that a text
  // drawn again (from the masks) can be checked against Cairo's own.
  bool cairoFirst = false;
  double advance = 0.0;  // how far the text moves the pen: its opaque background's width
  std::vector<PlacedGlyph> glyphs;
  backend::PixelBox ink;  // every pixel the glyphs cover, from the cell's top left
  // The last grounds the text was drawn over (texts mostly lie on a plain ground, in a colour or
  // two), kept with the cache's lock held.
  std::array<TextStamp, 2> stamps;
  std::size_t nextStamp = 0;
};

// A context with the font set on a scratch surface, made when a glyph is first rendered.
class FontScratch {
 public:
  explicit FontScratch(const MadeFont& font) : font_(font) {}
  ~FontScratch() {
    if (cr_ == nullptr) return;
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  FontScratch(const FontScratch&) = delete;
  FontScratch& operator=(const FontScratch&) = delete;

  cairo_t* get() {
    if (cr_ == nullptr) {
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
      cr_ = cairo_create(surface_);
      cairo_set_font_face(cr_, font_.face);
      cairo_set_font_matrix(cr_, &font_.matrix);
    }
    return cr_;
  }

 private:
  const MadeFont& font_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Renders the glyph alone on a cleared A8 mask, its origin on the baseline at the fraction of a
// pixel the baseline has in a drawing (glyphs lie at whole pixels across).
void MakeGlyph(const MadeFont& font, cairo_t* cr, unsigned long index, LaidGlyph* out) {
  out->usable = false;
  const double baseline = font.ascent;
  const cairo_glyph_t glyph = {index, 0.0, baseline};
  cairo_text_extents_t ge;
  cairo_glyph_extents(cr, &glyph, 1, &ge);
  // Texts run along the baseline: a glyph that moves the pen up or down is left to Cairo.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || ge.y_advance != 0.0 ||
      !(std::fabs(ge.x_advance) <= 1e6) || !(std::fabs(ge.x_bearing) <= 1e6) ||
      !(std::fabs(ge.y_bearing) <= 1e6)) {
    return;
  }
  out->advance = ge.x_advance;
  constexpr int32_t kPad = 4;
  const auto left = static_cast<int32_t>(std::floor(ge.x_bearing)) - kPad;
  const auto top = static_cast<int32_t>(std::floor(baseline + ge.y_bearing)) - kPad;
  const double inkWidth = std::ceil(ge.width), inkHeight = std::ceil(ge.height);
  if (!(inkWidth <= 1024) || !(inkHeight <= 1024)) return;
  const auto width = static_cast<int32_t>(inkWidth) + 2 * kPad + 2;
  const auto height = static_cast<int32_t>(inkHeight) + 2 * kPad + 2;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* mc = cairo_create(mask);
  cairo_set_font_face(mc, font.face);
  cairo_set_font_matrix(mc, &font.matrix);
  cairo_set_source_rgba(mc, 0.0, 0.0, 0.0, 1.0);
  const cairo_glyph_t moved = {index, glyph.x - left, glyph.y - top};
  cairo_show_glyphs(mc, &moved, 1);
  cairo_surface_flush(mask);
  bool usable = cairo_status(mc) == CAIRO_STATUS_SUCCESS;
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  // The covered box; a glyph reaching the mask's edge may have lost pixels: no mask then.
  int32_t x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int32_t y = 0; usable && y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (data[static_cast<std::ptrdiff_t>(y) * stride + x] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (usable && x1 >= 0) {
    if (x0 == 0 || y0 == 0 || x1 == width - 1 || y1 == height - 1) usable = false;
    GlyphMask& g = out->mask;
    g.dx = left + x0;
    g.dy = top + y0;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    for (int32_t y = y0; y <= y1; ++y) {
      g.fullRow.push_back(static_cast<uint32_t>(g.full.size()));
      g.partialRow.push_back(static_cast<uint32_t>(g.partial.size()));
      const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
      for (int32_t x = x0; x <= x1;) {
        if (row[x] == 255) {
          const int32_t start = x;
          while (x <= x1 && row[x] == 255) ++x;
          g.full.push_back({top + y, left + start, x - start});
          continue;
        }
        if (row[x] != 0) g.partial.push_back({top + y, left + x, row[x]});
        ++x;
      }
    }
    g.fullRow.push_back(static_cast<uint32_t>(g.full.size()));
    g.partialRow.push_back(static_cast<uint32_t>(g.partial.size()));
    out->inked = true;
  }
  cairo_destroy(mc);
  cairo_surface_destroy(mask);
  out->usable = usable;
}

// The glyphs rendered and texts laid out so far, per font (the fonts stay made until the caches
// are released), and the words a partly covered pixel takes over a ground.
class TextCache {
 public:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // The text's run in the font, laid out when new; null when it cannot be drawn from masks, or
  // when it is being drawn (`drawing`) for the first time after glyphs were rendered for it (that
  // drawing is Cairo's own). With the cache's lock held, as long as the run is used.
  TextRun* Find(const MadeFont* font, std::string_view text, bool drawing) {
    FontTexts& f = fonts_[font];
    if (!f.checked) {
      f.checked = true;
      f.masked = MasksGiveCairosPixels(*font, f);
    }
    if (!f.masked) return nullptr;
    auto it = f.runs.find(text);
    if (it == f.runs.end()) {
      if (f.runs.size() >= kMaxTexts) f.runs.clear();
      // The runs point at the glyphs: both are let go of together.
      if (f.glyphs.size() + text.size() > kMaxGlyphs) {
        f.runs.clear();
        f.glyphs.clear();
        f.ascii.fill(kUnknown);
      }
      TextRun run;
      Layout(*font, f, text, &run);
      it = f.runs.emplace(std::string(text), std::move(run)).first;
    }
    TextRun& run = it->second;
    if (!run.usable) return nullptr;
    if (drawing && run.cairoFirst) {
      run.cairoFirst = false;
      return nullptr;
    }
    return &run;
  }

  // The words of the text colour `src` over the `ground` word by coverage (0 .. 255), made once
  // for each of the last few pairs asked for. With the cache's lock held.
  const uint32_t* Blend(uint32_t src, uint32_t ground) {
    for (BlendTable& t : blends_) {
      if (t.made && t.src == src && t.ground == ground) return t.words.data();
    }
    BlendTable& t = blends_[nextBlend_];
    nextBlend_ = (nextBlend_ + 1) % blends_.size();
    t.made = true;
    t.src = src;
    t.ground = ground;
    for (uint32_t m = 0; m < 256; ++m) t.words[m] = OverPixel(src, ground, m);
    return t.words.data();
  }

  // The run's words over the ground in the colour `src`: each glyph over what lies beneath it,
  // as DrawGlyphs composites them, made once for the last few grounds. With the cache's lock held.
  const uint32_t* Stamp(TextRun& run, uint32_t src, uint32_t ground) {
    for (const TextStamp& t : run.stamps) {
      if (t.made && t.src == src && t.ground == ground) return t.words.data();
    }
    TextStamp& t = run.stamps[run.nextStamp];
    run.nextStamp = (run.nextStamp + 1) % run.stamps.size();
    const int32_t w = run.ink.right - run.ink.left, h = run.ink.bottom - run.ink.top;
    t.made = true;
    t.src = src;
    t.ground = ground;
    t.words.assign(static_cast<std::size_t>(w) * h, ground);
    const uint32_t* blend = Blend(src, ground);
    for (const PlacedGlyph& g : run.glyphs) {
      const int32_t ox = g.x - run.ink.left;  // the glyph's origin in the stamp
      for (const GlyphSpan& span : g.mask->full) {
        uint32_t* line = &t.words[static_cast<std::size_t>(span.dy - run.ink.top) * w];
        std::fill(line + ox + span.dx, line + ox + span.dx + span.length, src);
      }
      for (const GlyphPixel& p : g.mask->partial) {
        uint32_t& pixel = t.words[static_cast<std::size_t>(p.dy - run.ink.top) * w + ox + p.dx];
        pixel = pixel == ground ? blend[p.coverage] : OverPixel(src, pixel, p.coverage);
      }
    }
    return t.words.data();
  }

  std::mutex& mutex() { return mutex_; }

  void Clear() {
    std::lock_guard guard(mutex_);
    fonts_.clear();
    for (BlendTable& t : blends_) t.made = false;
  }

  // The compositor's "colour over pixel by coverage" on all four bytes of a pixel word at once,
  // two bytes to a lane: each product rounded as x * y / 255, each sum held at 255.
  static uint32_t OverPixel(uint32_t src, uint32_t dst, uint32_t m) {
    auto mul = [](uint32_t x, uint32_t a) {
      uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
      return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    auto add = [](uint32_t x, uint32_t y) {
      uint32_t t = x + y;
      t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
      return t & 0x00FF00FFu;
    };
    const uint32_t rb = add(mul(src, m), mul(dst, 255 - m));
    const uint32_t ag = add(mul(src >> 8, m), mul(dst >> 8, 255 - m));
    return rb | (ag << 8);
  }

 private:
  static constexpr std::size_t kMaxTexts = 1024;
  static constexpr std::size_t kMaxGlyphs = 4096;
  static constexpr int64_t kUnknown = -1;
  using Runs = std::unordered_map<std::string, TextRun, Hash, std::equal_to<>>;

  struct FontTexts {
    FontTexts() { ascii.fill(kUnknown); }
    // Whether the font's texts may be drawn from its glyphs' masks, once checked.
    bool checked = false;
    bool masked = false;
    // Each ASCII character's glyph, as Cairo maps it (one glyph a character), once asked for.
    std::array<int64_t, 128> ascii;
    // By glyph index; their masks stay where they are while the map grows.
    std::unordered_map<unsigned long, LaidGlyph> glyphs;
    Runs runs;
  };

  struct BlendTable {
    bool made = false;
    uint32_t src = 0, ground = 0;
    std::array<uint32_t, 256> words{};
  };

  // The glyph of the index, rendered when new (`fresh` set then).
  static const LaidGlyph& Glyph(const MadeFont& font, FontTexts& f, FontScratch& scratch,
                                unsigned long index, bool* fresh) {
    auto it = f.glyphs.find(index);
    if (it != f.glyphs.end()) return it->second;
    *fresh = true;
    LaidGlyph g;
    MakeGlyph(font, scratch.get(), index, &g);
    return f.glyphs.emplace(index, std::move(g)).first->second;
  }

  // The text's glyphs one after another from the cell's left, as Cairo's text API places them:
  // each at the pen, which moves on by the glyph's advance. ASCII texts are mapped a character at a
  // time (each character is one glyph), others by Cairo whole.
  static void Layout(const MadeFont& font, FontTexts& f, std::string_view text, TextRun* run) {
    run->usable = false;
    // A baseline exactly halfway between two rows would round by the text's own row.
    if (!(std::fabs(font.ascent - std::floor(font.ascent) - 0.5) > 1e-9)) return;
    FontScratch scratch(font);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::vector<cairo_glyph_t> laid;
    if (ascii) {
      double pen = 0.0;
      for (char c : text) {
        int64_t& index = f.ascii[static_cast<unsigned char>(c)];
        if (index == kUnknown) {
          cairo_glyph_t* glyphs = nullptr;
          int count = 0;
          const cairo_status_t status =
              cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(scratch.get()), 0.0, 0.0, &c,
                                               1, &glyphs, &count, nullptr, nullptr, nullptr);
          const bool one = status == CAIRO_STATUS_SUCCESS && count == 1;
          if (one) index = static_cast<int64_t>(glyphs[0].index);
          cairo_glyph_free(glyphs);
          if (!one) return;
        }
        bool fresh = false;
        const LaidGlyph& g = Glyph(font, f, scratch, static_cast<unsigned long>(index), &fresh);
        run->cairoFirst = run->cairoFirst || fresh;
        if (!g.usable) return;
        laid.push_back({static_cast<unsigned long>(index), pen, font.ascent});
        pen += g.advance;
      }
      run->advance = pen;
    } else {
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(scratch.get()), 0.0, 0.0,
                                           text.data(), static_cast<int>(text.size()), &glyphs,
                                           &count, nullptr, nullptr,
                                           nullptr) != CAIRO_STATUS_SUCCESS) {
        cairo_glyph_free(glyphs);
        return;
      }
      laid.assign(glyphs, glyphs + count);
      cairo_glyph_free(glyphs);
      run->advance = 0.0;
    }
    backend::PixelBox ink{0, 0, 0, 0};
    bool inked = false;
    for (std::size_t i = 0; i < laid.size(); ++i) {
      const cairo_glyph_t& at = laid[i];
      if (at.x != std::floor(at.x) || std::fabs(at.x) > 1e6) return;
      bool fresh = false;
      const LaidGlyph& g = Glyph(font, f, scratch, at.index, &fresh);
      run->cairoFirst = run->cairoFirst || fresh;
      if (!g.usable) return;
      if (!ascii && i + 1 == laid.size()) run->advance = at.x + g.advance - laid[0].x;
      if (!g.inked) continue;
      const auto x = static_cast<int32_t>(at.x);
      run->glyphs.push_back({&g.mask, x});
      const backend::PixelBox box{x + g.mask.dx, g.mask.dy, x + g.mask.dx + g.mask.width,
                                  g.mask.dy + g.mask.height};
      ink = inked ? backend::PixelBox{std::min(ink.left, box.left), std::min(ink.top, box.top),
                                      std::max(ink.right, box.right),
                                      std::max(ink.bottom, box.bottom)}
                  : box;
      inked = true;
    }
    run->ink = ink;
    if (GlyphsMeet(run->glyphs)) {
      run->merged = std::make_unique<GlyphMask>(Merged(run->glyphs, ink));
      run->glyphs = {{run->merged.get(), 0}};
    }
    run->usable = true;
  }

  // Whether two of the glyphs reach one pixel (their covered boxes meet).
  static bool GlyphsMeet(const std::vector<PlacedGlyph>& glyphs) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const GlyphMask& a = *glyphs[i].mask;
      for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
        const GlyphMask& b = *glyphs[j].mask;
        const int32_t ax = glyphs[i].x + a.dx, bx = glyphs[j].x + b.dx;
        if (ax < bx + b.width && bx < ax + a.width && a.dy < b.dy + b.height &&
            b.dy < a.dy + a.height) {
          return true;
        }
      }
    }
    return false;
  }

  // The glyphs' coverages added pixel by pixel, held at full, as one mask over the ink box with
  // its origin at the cell's left.
  static GlyphMask Merged(const std::vector<PlacedGlyph>& glyphs, const backend::PixelBox& ink) {
    const int32_t w = ink.right - ink.left, h = ink.bottom - ink.top;
    std::vector<uint32_t> coverage(static_cast<std::size_t>(w) * h, 0);
    for (const PlacedGlyph& g : glyphs) {
      auto at = [&](int32_t dy, int32_t dx) -> uint32_t& {
        return coverage[static_cast<std::size_t>(dy - ink.top) * w + (g.x + dx - ink.left)];
      };
      for (const GlyphSpan& span : g.mask->full) {
        for (int32_t i = 0; i < span.length; ++i) at(span.dy, span.dx + i) = 255;
      }
      for (const GlyphPixel& p : g.mask->partial) {
        uint32_t& c = at(p.dy, p.dx);
        c = std::min<uint32_t>(c + p.coverage, 255);
      }
    }
    GlyphMask m;
    m.dx = ink.left;
    m.dy = ink.top;
    m.width = w;
    m.height = h;
    for (int32_t y = 0; y < h; ++y) {
      m.fullRow.push_back(static_cast<uint32_t>(m.full.size()));
      m.partialRow.push_back(static_cast<uint32_t>(m.partial.size()));
      const uint32_t* row = &coverage[static_cast<std::size_t>(y) * w];
      for (int32_t x = 0; x < w;) {
        if (row[x] == 255) {
          const int32_t start = x;
          while (x < w && row[x] == 255) ++x;
          m.full.push_back({ink.top + y, ink.left + start, x - start});
          continue;
        }
        if (row[x] != 0) m.partial.push_back({ink.top + y, ink.left + x, row[x]});
        ++x;
      }
    }
    m.fullRow.push_back(static_cast<uint32_t>(m.full.size()));
    m.partialRow.push_back(static_cast<uint32_t>(m.partial.size()));
    return m;
  }

  // Whether texts of the font drawn from its glyphs' masks leave Cairo's own pixels: the printable
  // ASCII characters that can be laid out from masks (a text with another is left to Cairo anyway),
  // once apart and once as one text (where neighbours' glyphs may reach one pixel), each composited
  // in white over black, against Cairo's drawing of the same text on a bitmap of the same format.
  // Any pixel apart leaves every text of the font to Cairo.
  bool MasksGiveCairosPixels(const MadeFont& font, FontTexts& f) {
    std::string all;
    for (char c = '!'; c <= '~'; ++c) {
      TextRun alone;
      Layout(font, f, std::string_view(&c, 1), &alone);
      if (alone.usable) all += c;
    }
    std::string spaced;
    for (char c : all) (spaced += c) += ' ';
    for (const std::string& text : {all, spaced}) {
      TextRun run;
      Layout(font, f, text, &run);
      if (run.usable && !SameAsCairo(font, text, run)) return false;
    }
    return true;
  }

  bool SameAsCairo(const MadeFont& font, const std::string& text, TextRun& run) {
    constexpr int32_t kPad = 4;
    constexpr uint32_t kGround = 0xFF000000u, kInk = 0xFFFFFFFFu;
    const int32_t left = std::min(run.ink.left, 0) - kPad;
    const int32_t top = std::min(run.ink.top, 0) - kPad;
    const double cellHeight = std::ceil(font.ascent + font.descent);
    const double right = std::max<double>(run.ink.right, std::ceil(run.advance)) + kPad;
    const double bottom = std::max<double>(run.ink.bottom, cellHeight) + kPad;
    if (!(right - left <= 1 << 16) || !(bottom - top <= 1 << 12)) return false;
    const auto width = static_cast<int32_t>(right) - left;
    const auto height = static_cast<int32_t>(bottom) - top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_paint(cr);
    cairo_set_font_face(cr, font.face);
    cairo_set_font_matrix(cr, &font.matrix);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_move_to(cr, -left, -top + font.ascent);
    cairo_show_text(cr, text.c_str());
    cairo_surface_flush(surface);
    bool same = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint32_t* stamp = run.ink.Empty() ? nullptr : Stamp(run, kInk, kGround);
    const int32_t inkWidth = run.ink.right - run.ink.left;
    for (int32_t y = 0; same && y < height; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int32_t x = 0; x < width; ++x) {
        const int32_t ix = x + left, iy = y + top;  // from the cell's top left
        uint32_t expected = kGround;
        if (stamp != nullptr && ix >= run.ink.left && ix < run.ink.right && iy >= run.ink.top &&
            iy < run.ink.bottom) {
          expected =
              stamp[static_cast<std::size_t>(iy - run.ink.top) * inkWidth + (ix - run.ink.left)];
        }
        if ((row[x] & 0xFFFFFFu) != (expected & 0xFFFFFFu)) {
          same = false;
          break;
        }
      }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return same;
  }

  std::mutex mutex_;
  std::map<const MadeFont*, FontTexts> fonts_;
  std::array<BlendTable, 8> blends_{};
  std::size_t nextBlend_ = 0;
};

TextCache& Texts() {
  static TextCache cache;
  return cache;
}

// Pixels as words of a bitmap's rows.
inline uint32_t* RowOf(const PixelRows& rows, int64_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(rows.pixels) +
                                     y * rows.stride);
}

// The words from `from` up to `to` set to `word`, four at a time: the short runs shapes and glyphs
// are made of.
inline void FillWords(uint32_t* from, uint32_t* to, uint32_t word) {
  const uint64_t two = uint64_t{word} << 32 | word;
  const uint64_t four[2] = {two, two};
  for (; to - from >= 4; from += 4) std::memcpy(from, four, sizeof four);
  if (to - from >= 2) {
    std::memcpy(from, &two, sizeof two);
    from += 2;
  }
  if (from < to) *from = word;
}

// A surface over the host's pixel rows. Shapes, rectangles and texts laid out before are written
// into the rows directly; Cairo (its context made when first needed) draws the rest. Cairo's
// drawing is flushed before pixels are written directly, and Cairo is told of those before it
// draws again.
class CairoSurface : public backend::BoundedSurface {
 public:
  CairoSurface(const PixelRows& rows, int32_t width, int32_t height, bool reportTexts)
      : rows_(rows), width_(width), height_(height), reportTexts_(reportTexts) {
    bounds_ = {0, 0, width, height};
  }
  ~CairoSurface() override {
    if (cr_ == nullptr) return;
    cairo_surface_flush(surface_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoSurface(const CairoSurface&) = delete;
  CairoSurface& operator=(const CairoSurface&) = delete;

  void Bound(const backend::PixelBox& box) override {
    bounds_ = {std::clamp(box.left, 0, width_), std::clamp(box.top, 0, height_),
               std::clamp(box.right, 0, width_), std::clamp(box.bottom, 0, height_)};
    bounded_ = true;
    clipStale_ = true;
    plain_.known = false;
  }

  void Unbound() override {
    bounds_ = {0, 0, width_, height_};
    bounded_ = false;
    clipStale_ = true;
    plain_.known = false;
  }

  // The cell and every pixel of the glyphs' masks; for a text Cairo draws, the cell and the
  // glyphs' ink a pixel wider on every side (Cairo's coverage of a glyph lies within its outline's
  // extents, rounded out).
  backend::PixelBox TextBox(std::string_view text) override { return Measure(text, true); }

  // The same without the cell, which a transparent text leaves as it was: the glyphs' pixels
  // alone, none for a text without ink.
  backend::PixelBox InkBox(std::string_view text) override { return Measure(text, false); }

  // The rectangle's whole pixels within the bitmap and the bounds, in the word Cairo's fill of it
  // leaves.
  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb colour) override {
    if (width <= 0 || height <= 0) return;
    const int64_t x0 = std::max<int64_t>(x, bounds_.left);
    const int64_t y0 = std::max<int64_t>(y, bounds_.top);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + width, bounds_.right);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + height, bounds_.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t word = Word(colour, true, &rectWord_);
    Direct();
    if (x0 == bounds_.left && y0 == bounds_.top && x1 == bounds_.right && y1 == bounds_.bottom) {
      plain_.Ground(word);
    } else {
      plain_.Inked(x0, y0, x1, y1);
    }
    // The first row word by word, the others copied from it in wide moves.
    const uint32_t* first = RowOf(rows_, y0) + x0;
    FillWords(RowOf(rows_, y0) + x0, RowOf(rows_, y0) + x1, word);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(uint32_t);
    for (int64_t row = y0 + 1; row < y1; ++row) std::memcpy(RowOf(rows_, row) + x0, first, bytes);
  }

  void SetPen(Rgb colour, int32_t width) override {
    pen_ = colour;
    penWidth_ = std::max(width, 1);
  }

  void SetBrush(Rgb colour) override { brush_ = colour; }

  void Polygon(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    if (count <= kMaxShapeCorners && DrawShape(ShapeKind::kPolygon, points, count)) return;
    Path(points, count);
    cairo_close_path(cr_);
    FillAndOutline();
  }

  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    if (right - left < 1 || bottom - top < 1) return;
    const DrawPoint box[2] = {{left, top}, {right, bottom}};
    if (DrawShape(ShapeKind::kEllipse, box, 2)) return;
    // The box's right and bottom edges lie outside, as GDI's.
    const double cx = (left + right - 1) / 2.0 + 0.5;
    const double cy = (top + bottom - 1) / 2.0 + 0.5;
    const double rx = (right - left - 1) / 2.0;
    const double ry = (bottom - top - 1) / 2.0;
    cairo_t* cr = Cr();
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr);
    FillAndOutline();
  }

  void Polyline(const DrawPoint* points, std::size_t count) override {
    if (points == nullptr || count < 2) return;
    if (count <= kMaxShapeCorners && DrawShape(ShapeKind::kPolyline, points, count)) return;
    Path(points, count);
    Stroke();
  }

  void SetFont(const FontSpec& font) override {
    const MadeFont* made = Fonts().Find(font);
    if (made == nullptr) return;
    font_ = made;
    fontApplied_ = false;
    ascent_ = made->ascent;
    descent_ = made->descent;
    fontSet_ = true;
  }

  void SetTextColour(Rgb colour) override { textColour_ = colour; }

  void SetTextBackground(Rgb colour, bool transparent) override {
    background_ = colour;
    transparent_ = transparent;
  }

  // Cairo's text stops at a zero character: so does the text drawn here.
  void Text(int32_t x, int32_t y, std::string_view text) override {
    const std::string_view drawn = text.substr(0, text.find('\0'));
    MeasureDefaultFont();
    bool masked = false;
    if (font_ != nullptr) {
      std::lock_guard lock(Texts().mutex());
      if (TextRun* run = Texts().Find(font_, drawn, true)) {
        if (!transparent_) {
          FillRect(x, y, static_cast<int32_t>(std::ceil(run->advance)),
                   static_cast<int32_t>(std::ceil(ascent_ + descent_)), background_);
        }
        DrawGlyphs(*run, x, y);
        masked = true;
      }
    }
    if (!masked || (reportTexts_ && rows_.textDrawn != nullptr)) {
      const std::string s(drawn);
      if (!masked) CairoText(x, y, s);
      if (reportTexts_ && rows_.textDrawn != nullptr) rows_.textDrawn(rows_.context, s.c_str());
    }
  }

 private:
  // The text's ink (see TextBox), with its cell when `cell`.
  backend::PixelBox Measure(std::string_view text, bool cell) {
    const std::string_view drawn = text.substr(0, text.find('\0'));
    MeasureDefaultFont();
    auto down = [](double v) { return static_cast<int32_t>(std::clamp(std::floor(v), -1e6, 1e6)); };
    auto up = [](double v) { return static_cast<int32_t>(std::clamp(std::ceil(v), -1e6, 1e6)); };
    // The cell, widened to the ink.
    auto join = [](const backend::PixelBox& cellBox, const backend::PixelBox& ink) {
      if (ink.Empty()) return cellBox;
      return backend::PixelBox{std::min(cellBox.left, ink.left), std::min(cellBox.top, ink.top),
                               std::max(cellBox.right, ink.right),
                               std::max(cellBox.bottom, ink.bottom)};
    };
    if (font_ != nullptr) {
      std::lock_guard lock(Texts().mutex());
      if (const TextRun* run = Texts().Find(font_, drawn, false)) {
        if (!cell) return run->ink.Empty() ? backend::PixelBox{} : run->ink;
        return join(backend::PixelBox{0, 0, up(run->advance), up(ascent_ + descent_)}, run->ink);
      }
    }
    const std::string s(drawn);
    cairo_text_extents_t te;
    cairo_text_extents(Cr(), s.c_str(), &te);
    const double baseline = ascent_;
    backend::PixelBox ink;
    if (te.width > 0.0 && te.height > 0.0) {
      ink = {down(te.x_bearing) - 1, down(baseline + te.y_bearing) - 1,
             up(te.x_bearing + te.width) + 1, up(baseline + te.y_bearing + te.height) + 1};
    }
    if (!cell) return ink;
    return join(backend::PixelBox{0, 0, up(te.x_advance), up(ascent_ + descent_)}, ink);
  }

  // Cairo's context over the rows, made when first needed, with the bounds as its clip and the
  // current font; pixels written directly before are made known to it.
  cairo_t* Cr() {
    if (cr_ == nullptr) {
      surface_ =
          cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(rows_.pixels),
                                              CAIRO_FORMAT_RGB24, width_, height_, rows_.stride);
      cr_ = cairo_create(surface_);
      // GDI draws without smoothing: a shape's pixels are its own colour, edges included.
      cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
      directDirty_ = false;
      clipStale_ = bounded_;
    }
    if (directDirty_) {
      cairo_surface_mark_dirty(surface_);
      directDirty_ = false;
    }
    if (clipStale_) {
      cairo_reset_clip(cr_);
      if (bounded_) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, bounds_.left, bounds_.top, std::max(bounds_.right - bounds_.left, 0),
                        std::max(bounds_.bottom - bounds_.top, 0));
        cairo_clip(cr_);
      }
      clipStale_ = false;
    }
    if (font_ != nullptr && !fontApplied_) {
      cairo_set_font_face(cr_, font_->face);
      cairo_set_font_matrix(cr_, &font_->matrix);
      fontApplied_ = true;
    }
    cairoDrew_ = true;
    // Cairo may draw anywhere within the bounds.
    plain_.known = false;
    return cr_;
  }

  // Before pixels are written directly: Cairo's drawing so far reaches them first.
  void Direct() {
    if (cairoDrew_) {
      cairo_surface_flush(surface_);
      cairoDrew_ = false;
    }
    directDirty_ = cr_ != nullptr;
  }

  void MeasureDefaultFont() {
    if (fontSet_) return;
    // No font chosen yet: Cairo's default face at its default size, measured once.
    cairo_font_extents_t fe;
    cairo_font_extents(Cr(), &fe);
    ascent_ = fe.ascent;
    descent_ = fe.descent;
    fontSet_ = true;
  }

  void CairoText(int32_t x, int32_t y, const std::string& s) {
    cairo_t* cr = Cr();
    if (!transparent_) {
      cairo_text_extents_t te;
      cairo_text_extents(cr, s.c_str(), &te);
      SetSource(cr, background_);
      cairo_rectangle(cr, x, y, std::ceil(te.x_advance), std::ceil(ascent_ + descent_));
      cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    SetSource(cr, textColour_);
    cairo_move_to(cr, x, y + ascent_);
    cairo_show_text(cr, s.c_str());
    cairo_new_path(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }

  // The text's glyph masks composited in the text colour, each glyph over what lies beneath it.
  // Over a plain ground (every pixel of its ink box within the bounds one word) the text's words
  // over that ground, made once, are copied row by row. Where the surface knows the ground plain
  // but for boxes drawn on since it was filled, the words are copied outside the box that holds
  // those boxes' part of the text, and glyphs composited within it. Otherwise glyph after glyph,
  // pixel by pixel, the words over the ground coming from a table made once for the colour and
  // ground.
  void DrawGlyphs(TextRun& run, int32_t x, int32_t y) {
    if (run.ink.Empty()) return;
    const uint32_t src = 0xFF000000u | RgbWord(textColour_);
    // Every pixel a glyph covers lies in the ink box: one beyond the bounds changes nothing.
    const int64_t sx = int64_t{x} + run.ink.left, sy = int64_t{y} + run.ink.top;
    const int64_t sw = run.ink.right - run.ink.left;
    const Box ink{std::max<int64_t>(sx, bounds_.left), std::max<int64_t>(sy, bounds_.top),
                  std::min<int64_t>(sx + sw, bounds_.right),
                  std::min<int64_t>(int64_t{y} + run.ink.bottom, bounds_.bottom)};
    if (ink.top >= ink.bottom || ink.left >= ink.right) return;
    Direct();
    // The part of the ink box that boxes drawn on since the fill reach (none when it is clear).
    Box drawn = ink;
    const bool known = plain_.Known(ink, &drawn);
    plain_.Inked(ink.left, ink.top, ink.right, ink.bottom);
    const uint32_t plain = known ? plain_.word : RowOf(rows_, ink.top)[ink.left];
    if (!known) {
      uint32_t differ = 0;
      for (int64_t row = ink.top; row < ink.bottom && differ == 0; ++row) {
        const uint32_t* line = RowOf(rows_, row);
        for (int64_t col = ink.left; col < ink.right; ++col) differ |= line[col] ^ plain;
      }
      if (differ == 0) drawn = {};
    }
    if (known || drawn.Empty()) {
      // Outside `drawn` the ground is `plain`: the stamp's words, row by row.
      const uint32_t* stamp = Texts().Stamp(run, src, plain);
      auto copy = [&](int64_t row, int64_t from, int64_t to) {
        if (from >= to) return;
        std::memcpy(RowOf(rows_, row) + from, stamp + (row - sy) * sw + (from - sx),
                    static_cast<std::size_t>(to - from) * sizeof(uint32_t));
      };
      for (int64_t row = ink.top; row < ink.bottom; ++row) {
        if (row < drawn.top || row >= drawn.bottom) {
          copy(row, ink.left, ink.right);
        } else {
          copy(row, ink.left, drawn.left);
          copy(row, drawn.right, ink.right);
        }
      }
      if (drawn.Empty()) return;
    }
    CompositeGlyphs(run, x, y, src, drawn, plain);
  }

  // A box of pixels in wide integers: left .. right - 1, top .. bottom - 1.
  struct Box {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
  };

  // The glyphs composited glyph after glyph, row by row, changing only pixels within the box
  // (within the bounds). A partly covered pixel that holds `ground` takes its word from the table
  // of words over that ground, any other the colour over it by the coverage: the same word either
  // way, the table only spares the sums. Pixels a glyph covers fully take the colour.
  void CompositeGlyphs(const TextRun& run, int32_t x, int32_t y, uint32_t src, const Box& box,
                       uint32_t ground) {
    const uint32_t* blend = Texts().Blend(src, ground);
    for (const PlacedGlyph& g : run.glyphs) {
      const GlyphMask& m = *g.mask;
      const int64_t ox = int64_t{x} + g.x;  // the glyph's origin column
      const int64_t gx = ox + m.dx, gy = int64_t{y} + m.dy;
      // A glyph wholly beyond the box changes nothing; one wholly within it is drawn without a
      // test per pixel.
      if (gx >= box.right || gy >= box.bottom || gx + m.width <= box.left ||
          gy + m.height <= box.top) {
        continue;
      }
      const bool within = gx >= box.left && gx + m.width <= box.right;
      // Only the rows within the box; the box's columns from the origin's.
      const auto first = static_cast<std::size_t>(std::max<int64_t>(box.top - gy, 0));
      const auto last = static_cast<std::size_t>(std::min<int64_t>(box.bottom - gy, m.height));
      const int64_t left = box.left - ox, right = box.right - ox;
      for (std::size_t r = first; r < last; ++r) {
        uint32_t* line = RowOf(rows_, gy + static_cast<int64_t>(r));
        const GlyphSpan* span = m.full.data() + m.fullRow[r];
        const GlyphSpan* spanEnd = m.full.data() + m.fullRow[r + 1];
        const GlyphPixel* p = m.partial.data() + m.partialRow[r];
        const GlyphPixel* pEnd = m.partial.data() + m.partialRow[r + 1];
        if (within) {
          for (; span != spanEnd; ++span) {
            FillWords(line + (ox + span->dx), line + (ox + span->dx + span->length), src);
          }
          for (; p != pEnd; ++p) {
            uint32_t& pixel = line[ox + p->dx];
            pixel = pixel == ground ? blend[p->coverage]
                                    : TextCache::OverPixel(src, pixel, p->coverage);
          }
          continue;
        }
        for (; span != spanEnd; ++span) {
          const int64_t from = std::max<int64_t>(span->dx, left);
          const int64_t to = std::min<int64_t>(span->dx + span->length, right);
          if (from < to) FillWords(line + (ox + from), line + (ox + to), src);
        }
        for (; p != pEnd; ++p) {
          if (p->dx < left || p->dx >= right) continue;
          uint32_t& pixel = line[ox + p->dx];
          pixel =
              pixel == ground ? blend[p->coverage] : TextCache::OverPixel(src, pixel, p->coverage);
        }
      }
    }
  }

  // The shape from its runs, anchored at its first point (an ellipse: its box's top left, the
  // second point giving the box's other corner); false when it cannot be made, and nothing drawn.
  bool DrawShape(ShapeKind kind, const DrawPoint* points, std::size_t count) {
    ShapeKey key;
    key.kind = kind;
    key.penWidth = penWidth_;
    const DrawPoint anchor = points[0];
    if (kind == ShapeKind::kEllipse) {
      key.count = 1;
      key.corners[0] = {points[1].x - anchor.x, points[1].y - anchor.y};
    } else {
      key.count = static_cast<uint32_t>(count);
      for (std::size_t i = 0; i < count; ++i) {
        key.corners[i] = {points[i].x - anchor.x, points[i].y - anchor.y};
      }
    }
    const ShapeRuns* runs = Shapes().Find(key);
    // A shape that reaches over the bitmap's edge is left to Cairo: its stroke there is made from
    // the clipped path and may cover other pixels than the whole shape's.
    if (runs == nullptr || !Inside(*runs, anchor)) return false;
    const uint32_t words[2] = {ShapeWord(brush_, &brushWord_), ShapeWord(pen_, &penWord_)};
    Direct();
    plain_.Inked(int64_t{anchor.x} + runs->inkLeft, int64_t{anchor.y} + runs->inkTop,
                 int64_t{anchor.x} + runs->inkRight, int64_t{anchor.y} + runs->inkBottom);
    const std::vector<PixelRun>& list = words[0] == words[1] ? runs->solid : runs->runs;
    if (int64_t{anchor.x} + runs->left >= bounds_.left &&
        int64_t{anchor.y} + runs->top >= bounds_.top &&
        int64_t{anchor.x} + runs->right <= bounds_.right &&
        int64_t{anchor.y} + runs->bottom <= bounds_.bottom) {
      // Wholly within the bounds.
      for (const PixelRun& run : list) {
        uint32_t* row = RowOf(rows_, int64_t{anchor.y} + run.dy) + anchor.x;
        FillWords(row + run.x0, row + run.x1, words[run.pen]);
      }
      return true;
    }
    // The runs lie row after row, from the top.
    for (const PixelRun& run : list) {
      const int64_t y = int64_t{anchor.y} + run.dy;
      if (y >= bounds_.bottom) break;
      if (y < bounds_.top) continue;
      const int64_t x0 = std::max<int64_t>(int64_t{anchor.x} + run.x0, bounds_.left);
      const int64_t x1 = std::min<int64_t>(int64_t{anchor.x} + run.x1, bounds_.right);
      if (x0 >= x1) continue;
      uint32_t* row = RowOf(rows_, y);
      FillWords(row + x0, row + x1, words[run.pen]);
    }
    return true;
  }

  // A colour's pixel word, kept with the colour while it stays the surface's.
  struct KeptWord {
    Rgb colour;
    uint32_t word = 0;
    bool valid = false;
  };
  static uint32_t Word(Rgb colour, bool box, KeptWord* kept) {
    if (!kept->valid || !(kept->colour == colour)) {
      *kept = {colour, Words().Word(colour, box), true};
    }
    return kept->word;
  }
  uint32_t ShapeWord(Rgb colour, KeptWord* kept) { return Word(colour, false, kept); }

  bool Inside(const ShapeRuns& runs, DrawPoint anchor) const {
    return int64_t{anchor.x} + runs.left >= 0 && int64_t{anchor.y} + runs.top >= 0 &&
           int64_t{anchor.x} + runs.right <= width_ && int64_t{anchor.y} + runs.bottom <= height_;
  }

  // The points on pixel centres, as GDI places them.
  void Path(const DrawPoint* points, std::size_t count) {
    cairo_t* cr = Cr();
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < count; ++i) {
      cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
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

  // What the pixels within the bounds hold since a rectangle last filled them all with one word:
  // that word, but for the boxes drawn on since (a few kept; beyond them the fill is not known).
  struct PlainGround {
    static constexpr std::size_t kBoxes = 48;
    bool known = false;
    uint32_t word = 0;
    std::size_t count = 0;
    std::array<backend::PixelBox, kBoxes> inked;

    void Ground(uint32_t w) {
      known = true;
      word = w;
      count = 0;
    }
    void Inked(int64_t left, int64_t top, int64_t right, int64_t bottom) {
      if (!known) return;
      if (count == kBoxes) {
        known = false;
        return;
      }
      auto hold = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
      };
      inked[count++] = {hold(left), hold(top), hold(right), hold(bottom)};
    }
    // Whether the ground is known: then `drawn` becomes the part of the box (within the bounds)
    // that the boxes drawn on since the fill reach, empty when every pixel of it still holds the
    // fill's word.
    bool Known(const Box& box, Box* drawn) const {
      if (!known) return false;
      Box hull{box.right, box.bottom, box.left, box.top};
      for (std::size_t i = 0; i < count; ++i) {
        const backend::PixelBox& b = inked[i];
        if (!(box.left < b.right && b.left < box.right && box.top < b.bottom &&
              b.top < box.bottom)) {
          continue;
        }
        hull = {std::min<int64_t>(hull.left, b.left), std::min<int64_t>(hull.top, b.top),
                std::max<int64_t>(hull.right, b.right), std::max<int64_t>(hull.bottom, b.bottom)};
      }
      *drawn = {std::max(hull.left, box.left), std::max(hull.top, box.top),
                std::min(hull.right, box.right), std::min(hull.bottom, box.bottom)};
      return true;
    }
  };

  PixelRows rows_;
  int32_t width_ = 0, height_ = 0;
  bool reportTexts_ = true;
  PlainGround plain_;
  backend::PixelBox bounds_;  // the pixels drawing may change
  bool bounded_ = false;      // bounds_ narrower than the bitmap, by Bound
  KeptWord brushWord_, penWord_, rectWord_;
  const MadeFont* font_ = nullptr;  // the font set, whose texts are laid out once
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  // Cairo may have drawn since its drawing last reached the rows; pixels were written directly
  // since Cairo last drew; Cairo's clip or font is not yet the surface's.
  bool cairoDrew_ = false, directDirty_ = false, clipStale_ = false, fontApplied_ = false;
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
  Texts().Clear();
  Fonts().Clear();
  Shapes().Clear();
  Words().Clear();
  cairo_debug_reset_static_data();
  FcFini();
}

std::unique_ptr<DrawingSurface> OpenDrawingSurface(void* hostSurface, int32_t width,
                                                   int32_t height) {
  return backend::OpenBoundedSurface(hostSurface, width, height, true);
}

namespace backend {

std::unique_ptr<BoundedSurface> OpenBoundedSurface(void* hostSurface, int32_t width, int32_t height,
                                                   bool reportTexts) {
  if (hostSurface == nullptr || width <= 0 || height <= 0) return nullptr;
  const PixelRows& rows = *static_cast<const PixelRows*>(hostSurface);
  if (rows.pixels == nullptr || rows.stride < int64_t{width} * 4) return nullptr;
  return std::make_unique<CairoSurface>(rows, width, height, reportTexts);
}

void ReportText(void* hostSurface, const char* text) {
  if (hostSurface == nullptr || text == nullptr) return;
  const PixelRows& rows = *static_cast<const PixelRows*>(hostSurface);
  if (rows.textDrawn != nullptr) rows.textDrawn(rows.context, text);
}

namespace {

// Pixel rows of the picture's own, back to back.
class RowsBitmap : public OwnBitmap {
 public:
  RowsBitmap(int32_t width, int32_t height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {
    rows_.pixels = pixels_.data();
    rows_.stride = width * 4;
  }

  void* Surface() override { return &rows_; }

  // The library's copy: rows back to back on the host's too are one block.
  bool ShowOn(void* hostSurface) const override {
    if (hostSurface == nullptr) return false;
    const PixelRows& to = *static_cast<const PixelRows*>(hostSurface);
    if (to.pixels == nullptr || to.stride < int64_t{width_} * 4) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(uint32_t);
    if (to.stride == rows_.stride) {
      std::memcpy(to.pixels, pixels_.data(), rowBytes * static_cast<std::size_t>(height_));
      return true;
    }
    for (int64_t y = 0; y < height_; ++y) std::memcpy(RowOf(to, y), RowOf(rows_, y), rowBytes);
    return true;
  }

 private:
  int32_t width_, height_;
  std::vector<uint32_t> pixels_;
  PixelRows rows_;
};

}  // namespace

std::unique_ptr<OwnBitmap> MakeOwnBitmap(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  try {
    return std::make_unique<RowsBitmap>(width, height);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace backend

}  // namespace platform
