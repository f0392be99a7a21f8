// The drawing surface on a real bitmap of each backend (a DIB section's device context on Win32,
// pixel rows elsewhere): where shapes put their colours, what text covers, the face names, and the
// recording surface.
#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "test_bitmap.h"

#if !defined(_WIN32)
#include <cairo.h>

#include <numbers>
#endif

namespace {

using platform::DrawPoint;
using platform::Rgb;
using platform::test::TestBitmap;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{240, 150, 70};
constexpr Rgb kYellow{217, 219, 78};
constexpr Rgb kGrey{210, 210, 210};

TEST(DrawingSurface, NothingToDrawOnGivesNoSurface) {
  int32_t dummy = 0;
  EXPECT_EQ(platform::OpenDrawingSurface(nullptr, 10, 10), nullptr);
  EXPECT_EQ(platform::OpenDrawingSurface(&dummy, 0, 10), nullptr);
  EXPECT_EQ(platform::OpenDrawingSurface(&dummy, 10, -1), nullptr);
}

TEST(DrawingSurface, FillCoversExactlyItsRectangle) {
  TestBitmap bitmap(40, 30);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, 40, 30, kBlack);
    s->FillRect(10, 5, 20, 10, kYellow);
  }
  EXPECT_EQ(bitmap.Pixel(10, 5), 0xD9DB4Eu);
  EXPECT_EQ(bitmap.Pixel(29, 14), 0xD9DB4Eu);
  EXPECT_EQ(bitmap.Pixel(30, 14), 0u);
  EXPECT_EQ(bitmap.Pixel(29, 15), 0u);
  EXPECT_EQ(bitmap.Pixel(9, 5), 0u);
  EXPECT_EQ(bitmap.CountOther(10, 5, 20, 10, kYellow), 0);
}

TEST(DrawingSurface, ShapesAreFilledWithTheBrushAndOutlinedWithThePen) {
  TestBitmap bitmap(100, 60);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, 100, 60, kBlack);
    s->SetPen(kGrey, 1);
    s->SetBrush(kRed);
    const DrawPoint square[] = {{11, 11}, {29, 11}, {29, 29}, {11, 29}};
    s->Polygon(square, 4);
    s->SetBrush(kYellow);
    s->Ellipse(41, 11, 60, 30);
  }
  EXPECT_EQ(bitmap.Pixel(20, 20), platform::RgbWord(kRed));
  EXPECT_EQ(bitmap.Pixel(11, 20), platform::RgbWord(kGrey));  // outline on the edge
  EXPECT_EQ(bitmap.Pixel(29, 20), platform::RgbWord(kGrey));
  EXPECT_EQ(bitmap.Pixel(31, 20), 0u);
  EXPECT_EQ(bitmap.Pixel(50, 20), platform::RgbWord(kYellow));
  EXPECT_EQ(bitmap.Pixel(41, 11), 0u);  // the box's corner lies outside the ellipse
  EXPECT_EQ(bitmap.Pixel(61, 20), 0u);
}

#if !defined(_WIN32)
// Cairo drawing the same shapes directly, placed as GDI places them (points on pixel centres, the
// ellipse inside its box), unsmoothed, filled by the even-odd rule and outlined with round caps and
// joins: the surface must leave exactly these pixels, however it gets there.
class CairoOracle {
 public:
  CairoOracle(int32_t width, int32_t height) : store_(static_cast<std::size_t>(width) * height) {
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(store_.data()),
                                                   CAIRO_FORMAT_RGB24, width, height, width * 4);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  }
  ~CairoOracle() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) {
    Source(c);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  void Polygon(const std::vector<DrawPoint>& p, Rgb brush, Rgb pen, int32_t width) {
    Path(p);
    cairo_close_path(cr_);
    FillAndStroke(brush, pen, width);
  }
  void Polyline(const std::vector<DrawPoint>& p, Rgb pen, int32_t width) {
    Path(p);
    Stroke(pen, width);
  }
  void Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, Rgb brush, Rgb pen, int32_t width) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, (l + r - 1) / 2.0 + 0.5, (t + b - 1) / 2.0 + 0.5);
    cairo_scale(cr_, std::max((r - l - 1) / 2.0, 0.5), std::max((b - t - 1) / 2.0, 0.5));
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr_);
    FillAndStroke(brush, pen, width);
  }
  const std::vector<uint32_t>& pixels() {
    cairo_surface_flush(surface_);
    return store_;
  }

 private:
  void Source(Rgb c) { cairo_set_source_rgb(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0); }
  void Path(const std::vector<DrawPoint>& p) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, p[0].x + 0.5, p[0].y + 0.5);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, p[i].x + 0.5, p[i].y + 0.5);
  }
  void FillAndStroke(Rgb brush, Rgb pen, int32_t width) {
    Source(brush);
    cairo_fill_preserve(cr_);
    Stroke(pen, width);
  }
  void Stroke(Rgb pen, int32_t width) {
    Source(pen);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }

  std::vector<uint32_t> store_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// The traffic picture's symbols and arrows and a few other shapes, and rectangles, at places
// across the whole bitmap and over its edges, with pens one to three pixels wide, drawn twice over
// (the second time from what the surface keeps of each shape): every pixel word as Cairo's own.
TEST(DrawingSurface, ShapesLeaveExactlyCairosPixelsWhereverTheyAre) {
  constexpr int32_t kW = 120, kH = 90;
  const std::vector<std::vector<DrawPoint>> shapes = {
      {{-9, -9}, {9, -9}, {9, 9}, {-9, 9}},
      {{0, 9}, {9, 0}, {0, -9}, {-9, 0}},
      {{0, 6}, {6, 0}, {0, -6}, {-6, 0}},
      {{18, 9}, {22, 9}, {22, 0}, {27, 0}, {20, -9}, {13, 0}, {18, 0}},
      {{18, -9}, {18, 0}, {13, 0}, {20, 9}, {27, 0}, {22, 0}, {22, -9}},
      {{0, 0}, {17, 5}, {3, 11}, {12, -4}, {-6, 8}},
  };
  const std::vector<DrawPoint> places = {{20, 20}, {61, 47}, {3, 5},   {117, 88},
                                         {-4, 40}, {60, -3}, {118, 2}, {33, 71}};
  for (int32_t pen = 1; pen <= 3; ++pen) {
    TestBitmap bitmap(kW, kH);
    CairoOracle oracle(kW, kH);
    {
      auto s = bitmap.Open();
      ASSERT_NE(s, nullptr);
      s->FillRect(0, 0, kW, kH, kBlack);
      oracle.Fill(0, 0, kW, kH, kBlack);
      for (int round = 0; round < 2; ++round) {
        for (const DrawPoint& at : places) {
          s->FillRect(at.x - 30, at.y - 2, 41, 5, kYellow);
          oracle.Fill(at.x - 30, at.y - 2, 41, 5, kYellow);
          for (std::size_t n = 0; n < shapes.size(); ++n) {
            const Rgb brush = n % 2 == 0 ? kRed : kGrey;
            const Rgb pen_colour = n % 3 == 0 ? kYellow : kRed;
            std::vector<DrawPoint> p;
            for (const DrawPoint& c : shapes[n]) p.push_back({at.x + c.x, at.y + c.y});
            s->SetPen(pen_colour, pen);
            s->SetBrush(brush);
            s->Polygon(p.data(), p.size());
            oracle.Polygon(p, brush, pen_colour, pen);
            s->Polyline(p.data(), p.size());
            oracle.Polyline(p, pen_colour, pen);
          }
          for (int32_t size : {5, 18, 19}) {
            s->SetPen(kGrey, pen);
            s->SetBrush(kYellow);
            s->Ellipse(at.x - size / 2, at.y - size / 2, at.x + size / 2 + 1, at.y + size / 3 + 1);
            oracle.Ellipse(at.x - size / 2, at.y - size / 2, at.x + size / 2 + 1,
                           at.y + size / 3 + 1, kYellow, kGrey, pen);
          }
        }
      }
    }
    const std::vector<uint32_t>& want = oracle.pixels();
    int differing = 0;
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        const uint32_t got = bitmap.Word(x, y);
        const uint32_t expected = want[static_cast<std::size_t>(y) * kW + x];
        if (got != expected && ++differing <= 5) {
          ADD_FAILURE() << "pen " << pen << " pixel " << x << "," << y << ": " << std::hex << got
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "pen " << pen;
  }
}
#endif

// A text whose glyphs are new in its font is drawn by Cairo itself; later drawings come from the
// glyphs the surface kept: of the same text again, or of a new text made of glyphs kept from
// others. Each text here is drawn by Cairo on one bitmap, then on a twin holding the same ground
// after only its characters were drawn one by one, then once more: over a patterned ground, in
// several colours and fonts, at places across the bitmap and over its edges, opaque and
// transparent, every pixel word must be the same on the three.
TEST(DrawingSurface, TextsFromKeptGlyphsLeaveExactlyCairosPixels) {
  constexpr int32_t kW = 160, kH = 70;
  TestBitmap byCairo(kW, kH), composed(kW, kH), again(kW, kH), scratch(kW, kH);
  // Stripes on the left, a plain ground on the right.
  const Rgb ground[] = {kBlack, kGrey, {40, 80, 160}, kYellow};
  for (TestBitmap* b : {&byCairo, &composed, &again}) {
    auto s = b->Open();
    ASSERT_NE(s, nullptr);
    for (int32_t i = 0; i < 8; ++i) s->FillRect(i * 10, 0, 10, kH, ground[i % 4]);
    s->FillRect(80, 0, kW - 80, kH, {40, 80, 160});
  }
  const platform::FontSpec fonts[] = {{"Arial", 25, 14, 400},
                                      {"Arial", 13, 7, 400},
                                      {"Arial Bold", 18, 0, 700},
                                      {"quartz", 16, 9, 400}};
  const std::vector<DrawPoint> places = {{3, 4},   {40, 20},  {-6, 30}, {130, 50},
                                         {70, -5}, {100, 62}, {84, 8},  {95, 33}};
  const Rgb colours[] = {kRed, kYellow, kGrey, {0, 255, 0}};
  // Each font at three of the places, each place in one or two of the fonts.
  for (int n = 0; n < 12; ++n) {
    const platform::FontSpec& font = fonts[n % 4];
    const DrawPoint at = places[n % 8];
    const std::string text = "+" + std::to_string(10 + n) + "FL" + std::to_string(n * 37 % 1000);
    auto draw = [&](TestBitmap& b, const std::string& t) {
      auto s = b.Open();
      ASSERT_NE(s, nullptr);
      s->SetFont(font);
      s->SetTextColour(colours[n / 2 % 4]);
      s->SetTextBackground(kBlack, n % 3 != 0);
      s->Text(at.x, at.y, t);
    };
    platform::ReleaseDrawingCaches();
    draw(byCairo, text);
    platform::ReleaseDrawingCaches();
    for (char c : text) draw(scratch, std::string(1, c));
    draw(composed, text);
    draw(again, text);
  }
  for (const TestBitmap* b : {&composed, &again}) {
    const char* which = b == &composed ? "composed" : "again";
    int differing = 0;
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        if (b->Word(x, y) != byCairo.Word(x, y) && ++differing <= 5) {
          ADD_FAILURE() << which << " pixel " << x << "," << y << ": " << std::hex << b->Word(x, y)
                        << " instead of " << byCairo.Word(x, y);
        }
      }
    }
    EXPECT_EQ(differing, 0) << which;
    EXPECT_EQ(b->texts(), byCairo.texts()) << which;
  }
}

// The faces, sizes and weights the gauges draw with, as their gauges' sizes make them (the traffic
// display's tags, the panel's mode words, the transponder's digits), on gauges from small to large,
// square and wide: the texts the gauges show, and every printable character beside every other,
// drawn from kept glyphs leave Cairo's own pixels, opaque and transparent, over a ground and over a
// shape. The suite runs with the DejaVu fonts and again with the URW fonts (whose glyphs reach into
// their neighbours' pixels more often), so this holds for both sets.
TEST(DrawingSurface, TextsInTheGaugesFacesAndSizesFromKeptGlyphsLeaveCairosPixels) {
  struct Face {
    const char* face;
    double heightPart, widthPart;  // the gauge's height and width over the font's
    int32_t weight;
    std::vector<int32_t> sides;  // the gauge's height, in pixels
    std::string texts;
  };
  std::string printable;
  for (char c = '!'; c <= '~'; ++c) printable += c;
  const std::vector<Face> faces = {
      {"Arial", 13, 23, 20, {90, 150, 230, 330, 480, 660}, "+10 -07 +00 -99 FL350 FL085 000"},
      {"Arial Bold",
       7,
       20,
       700,
       {60, 90, 130, 180, 240, 300},
       "TA/RA TA ONLY SBY ON ALT VFR IDT R1   7 FL2 3 12 40"},
      {"quartz", 2.3, 6.5, 400, {40, 60, 90, 130, 180, 240}, "8888 1200 7700 0451"},
  };
  for (const Face& face : faces) {
    for (int32_t side : face.sides) {
      for (double wide : {1.0, 1.4}) {
        const platform::FontSpec font{face.face, static_cast<int32_t>(side / face.heightPart),
                                      static_cast<int32_t>(side * wide / face.widthPart),
                                      face.weight};
        for (const std::string& text : {face.texts, printable}) {
          const int32_t w = 40 + static_cast<int32_t>(text.size()) * (font.height + font.width);
          const int32_t h = 2 * font.height + 30;
          auto draw = [&](TestBitmap& b) {
            auto s = b.Open();
            ASSERT_NE(s, nullptr);
            s->FillRect(0, 0, w, h, {20, 30, 40});
            const DrawPoint diamond[] = {
                {30, h / 2 + 9}, {39, h / 2}, {30, h / 2 - 9}, {21, h / 2}};
            s->SetPen(kYellow, 1);
            s->SetBrush(kYellow);
            s->Polygon(diamond, 4);
            s->SetFont(font);
            s->SetTextColour(kRed);
            s->SetTextBackground(kBlack, true);
            s->Text(7, 5, text);
            s->SetTextBackground(kBlack, false);
            s->Text(12, 8 + font.height, text);
          };
          TestBitmap byCairo(w, h), scratch(w, h), kept(w, h);
          platform::ReleaseDrawingCaches();
          draw(byCairo);
          platform::ReleaseDrawingCaches();
          draw(scratch);  // the text laid out: from here on drawn from its glyphs
          draw(kept);
          std::string where;
          EXPECT_EQ(kept.Differences(byCairo, &where), 0)
              << font.face << " " << font.height << "/" << font.width << " '" << text
              << "':" << where;
        }
      }
    }
  }
}

// A text drawn again and again over plain grounds, each time in one of two colours over one of
// two grounds, coming back to pairs drawn before and leaving them for others: every drawing leaves
// Cairo's own pixels (each drawn by Cairo on a twin, with the drawing caches let go of before).
TEST(DrawingSurface, TextOverPlainGroundsInChangingColoursLeavesCairosPixels) {
  constexpr int32_t kW = 200, kH = 100;
  TestBitmap byCairo(kW, kH), kept(kW, kH), scratch(kW, kH);
  const platform::FontSpec font{"Arial", 25, 14, 20};
  const Rgb grounds[] = {kBlack, {40, 80, 160}};
  const Rgb colours[] = {kRed, kYellow};
  const int pairs[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}, {0, 0}};
  auto draw = [&](TestBitmap& b, int n) {
    auto s = b.Open();
    ASSERT_NE(s, nullptr);
    const int32_t x = 50 * (n % 4), y = 50 * (n / 4);
    s->FillRect(x, y, 50, 50, grounds[pairs[n][1]]);
    s->SetFont(font);
    s->SetTextColour(colours[pairs[n][0]]);
    s->SetTextBackground(kBlack, true);
    s->Text(x + 4, y + 10, "-07");
  };
  for (int n = 0; n < 8; ++n) {
    platform::ReleaseDrawingCaches();
    draw(byCairo, n);
  }
  platform::ReleaseDrawingCaches();
  draw(scratch, 0);  // the text laid out: from here on drawn from its glyphs
  for (int n = 0; n < 8; ++n) draw(kept, n);
  std::string where;
  EXPECT_EQ(kept.Differences(byCairo, &where), 0) << where;
}

// Texts drawn after the ground was filled, over shapes, rectangles and other texts that reach
// some of their pixels, or none, or all: the surface composites the glyphs only where something
// was drawn since the fill and copies its words over the ground elsewhere. Each case is drawn on
// one bitmap with the text new to the caches (Cairo draws it) and on a twin with the text's glyphs
// kept from before; every pixel word must be the same.
TEST(DrawingSurface, TextsOverAFilledGroundDrawnOnInPlacesLeaveCairosPixels) {
  constexpr int32_t kW = 120, kH = 64;
  struct Obstacle {
    enum { kSquare, kDiamond, kRect, kText } kind;
    int32_t x, y;
  };
  struct Case {
    const char* name;
    std::vector<Obstacle> obstacles;
    bool opaque = false;
    int32_t tx = 20, ty = 15;
  };
  const std::vector<Case> cases = {
      {"nothing drawn", {}},
      {"square over the first glyph", {{Obstacle::kSquare, 24, 30}}},
      {"diamond over the middle", {{Obstacle::kDiamond, 36, 26}}},
      {"rectangle through the lower rows", {{Obstacle::kRect, 0, 32}}},
      {"shape beside the text only", {{Obstacle::kSquare, 90, 30}}},
      {"two shapes at both ends", {{Obstacle::kSquare, 18, 20}, {Obstacle::kDiamond, 58, 34}}},
      {"rectangle over the whole text", {{Obstacle::kRect, 10, 10}}},
      {"text over an earlier text", {{Obstacle::kText, 30, 22}}},
      {"opaque text beside a shape", {{Obstacle::kDiamond, 40, 20}}, true},
      {"shape over the bitmap's edge (drawn by Cairo)", {{Obstacle::kSquare, 4, 30}}, false, 2, 15},
      {"text over the bitmap's edge", {{Obstacle::kDiamond, 110, 30}}, false, 96, 40},
  };
  const platform::FontSpec font{"Arial", 25, 14, 20};
  const std::string text = "+17";
  auto draw = [&](TestBitmap& b, const Case& c) {
    auto s = b.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, kW, kH, kBlack);
    s->SetFont(font);
    for (const Obstacle& o : c.obstacles) {
      s->SetPen(kGrey, 1);
      s->SetBrush(kRed);
      switch (o.kind) {
        case Obstacle::kSquare: {
          const DrawPoint p[] = {
              {o.x - 9, o.y - 9}, {o.x + 9, o.y - 9}, {o.x + 9, o.y + 9}, {o.x - 9, o.y + 9}};
          s->Polygon(p, 4);
          break;
        }
        case Obstacle::kDiamond: {
          const DrawPoint p[] = {{o.x, o.y + 9}, {o.x + 9, o.y}, {o.x, o.y - 9}, {o.x - 9, o.y}};
          s->Polygon(p, 4);
          break;
        }
        case Obstacle::kRect:
          s->FillRect(o.x, o.y, 50, 6 + (o.y == 10 ? 30 : 0), kGrey);
          break;
        case Obstacle::kText:
          s->SetTextColour(kGrey);
          s->SetTextBackground(kBlack, true);
          s->Text(o.x, o.y, "-08");
          break;
      }
    }
    s->SetTextColour(kYellow);
    s->SetTextBackground({8, 8, 8}, !c.opaque);
    s->Text(c.tx, c.ty, text);
  };
  for (const Case& c : cases) {
    TestBitmap byCairo(kW, kH), kept(kW, kH), scratch(kW, kH);
    platform::ReleaseDrawingCaches();
    draw(byCairo, c);
    platform::ReleaseDrawingCaches();
    draw(scratch, c);  // the texts laid out: from here on drawn from their glyphs
    draw(kept, c);
    std::string where;
    EXPECT_EQ(kept.Differences(byCairo, &where), 0) << c.name << ":" << where;
    EXPECT_EQ(kept.texts(), byCairo.texts()) << c.name;
  }
}

TEST(DrawingSurface, PolylineDrawsWithThePenWidth) {
  TestBitmap bitmap(60, 40);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, 60, 40, kBlack);
    s->SetPen(kRed, 5);
    const DrawPoint line[] = {{10, 20}, {50, 20}};
    s->Polyline(line, 2);
  }
  for (int y = 18; y <= 22; ++y) EXPECT_EQ(bitmap.Pixel(30, y), platform::RgbWord(kRed)) << y;
  EXPECT_EQ(bitmap.Pixel(30, 25), 0u);
  EXPECT_EQ(bitmap.Pixel(30, 15), 0u);
}

TEST(DrawingSurface, TextDrawsInItsColourWithinItsCell) {
  TestBitmap bitmap(200, 60);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, 200, 60, kBlack);
    s->SetFont({"Arial", 24, 10, 400});
    s->SetTextColour(kYellow);
    s->SetTextBackground(kGrey, true);
    s->Text(20, 10, "FL350");
  }
  int coloured = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (bitmap.Pixel(x, y) == 0u) continue;
      ++coloured;
      EXPECT_GE(x, 20);
      EXPECT_GE(y, 10);
      EXPECT_LT(y, 10 + 24 + 2);
      EXPECT_NE(bitmap.Pixel(x, y), platform::RgbWord(kGrey)) << "transparent background";
    }
  }
  EXPECT_GT(coloured, 20);
}

TEST(DrawingSurface, OpaqueTextFillsItsCellWithTheBackground) {
  TestBitmap bitmap(120, 60);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->FillRect(0, 0, 120, 60, kBlack);
    for (const char* face : {"Arial Bold", "quartz", "No Such Face At All"}) {
      s->SetFont({face, 20, 0, 700});
      s->SetTextBackground(kGrey, false);
      s->SetTextColour(kRed);
      s->Text(10, 10, "88");
    }
  }
  // Between the digits' strokes the cell shows the background.
  EXPECT_GT(80 - bitmap.CountOther(10, 10, 8, 10, kGrey), 0);
  EXPECT_EQ(bitmap.Pixel(5, 5), 0u);
}

#if !defined(_WIN32)
TEST(DrawingSurface, HostHearsOfEveryTextDrawn) {
  TestBitmap bitmap(100, 40);
  {
    auto s = bitmap.Open();
    ASSERT_NE(s, nullptr);
    s->SetFont({"Arial", 12, 0, 400});
    s->Text(0, 0, "TA/RA");
    s->Text(0, 20, "IDT");
  }
  EXPECT_EQ(bitmap.texts(), (std::vector<std::string>{"TA/RA", "IDT"}));
}
#endif

// ---- pictures kept between frames ---------------------------------------------------------------

// One frame of a picture that moves: on a ground of its own, shapes of every kind and pen width
// move, overlap, cross the bitmap's edges, change colour, come and go and swap their order;
// texts in two fonts, opaque and transparent, move and change.
void MovingScene(platform::DrawingSurface& s, int32_t width, int32_t height, int frame) {
  s.FillRect(0, 0, width, height, frame < 30 ? kBlack : Rgb{20, 30, 40});
  s.SetFont({"Arial", 14, 7, 400});
  s.SetTextBackground(kGrey, true);
  for (int k = 0; k < 6; ++k) {
    // Every object moves by its own whole pixels per frame; some stand still for a while.
    const int step = (k * 7 + frame * (k % 3 == 0 ? 0 : k)) % 23;
    const int32_t x = 8 + 19 * k + (frame / 3 == 4 ? 0 : step) - (k == 5 ? frame * 2 : 0);
    const int32_t y = 10 + (k * 13 + frame * (k % 2 + 1)) % 60;
    if (k == 3 && (frame / 4) % 2 == 1) continue;  // comes and goes
    const Rgb colour = (frame + k) % 9 == 0 ? kYellow : (k % 2 == 0 ? kRed : kGrey);
    s.SetPen(colour, 1 + (k + frame / 10) % 3);
    s.SetBrush(k == 1 ? kBlack : colour);
    switch ((k + frame / 12) % 4) {
      case 0: {
        const DrawPoint square[] = {{x - 9, y - 9}, {x + 9, y - 9}, {x + 9, y + 9}, {x - 9, y + 9}};
        s.Polygon(square, 4);
        break;
      }
      case 1:
        s.Ellipse(x - 9, y - 9, x + 9, y + 9);
        break;
      case 2: {
        const DrawPoint arrow[] = {{x + 18, y + 9}, {x + 22, y + 9}, {x + 22, y}, {x + 27, y},
                                   {x + 20, y - 9}, {x + 13, y},     {x + 18, y}};
        s.Polygon(arrow, 7);
        break;
      }
      default: {
        const DrawPoint chevron[] = {{x - 6, y + 4}, {x, y - 3}, {x + 6, y + 4}};
        s.Polyline(chevron, 3);
        break;
      }
    }
    if (k % 2 == 0) {
      char tag[16];
      std::snprintf(tag, sizeof tag, "%+03d", (frame / 5) * (k + 1) - 7);
      s.SetTextColour(colour);
      s.Text(x - 21, y + 12, tag);
    }
  }
  // Two overlapping shapes whose order swaps now and then.
  const DrawPoint a[] = {{60, 40}, {90, 40}, {90, 70}, {60, 70}};
  const DrawPoint b[] = {{75, 55}, {105, 55}, {105, 85}, {75, 85}};
  const bool swapped = (frame / 6) % 2 == 1;
  s.SetPen(kYellow, 1);
  s.SetBrush(kYellow);
  s.Polygon(swapped ? b : a, 4);
  s.SetPen(kGrey, 2);
  s.SetBrush(kGrey);
  s.Polygon(swapped ? a : b, 4);
  s.SetFont({"Arial Bold", 17, 8, 700});
  s.SetTextColour(kRed);
  s.SetTextBackground({8, 8, 8}, false);
  s.Text(5, height - 20, frame % 14 < 7 ? "TA/RA" : "TA ONLY");
  s.Text(width - 30 + frame % 5, 2, "15");
}

// Frame after frame, the kept picture leaves every pixel as the picture drawn whole does, and the
// host hears of the same texts.
TEST(KeptPicture, FramesDrawnInPartsEqualFramesDrawnWhole) {
  constexpr int32_t kW = 150, kH = 110;
  TestBitmap kept(kW, kH), whole(kW, kH);
  platform::KeptPicture picture;
  for (int frame = 0; frame < 48; ++frame) {
    picture.Paint(kept.surface(), kW, kH,
                  [&](platform::DrawingSurface& s) { MovingScene(s, kW, kH, frame); });
    {
      auto s = whole.Open();
      ASSERT_NE(s, nullptr);
      MovingScene(*s, kW, kH, frame);
    }
    std::string where;
    EXPECT_EQ(kept.Differences(whole, &where), 0) << "frame " << frame << ":" << where;
    EXPECT_EQ(kept.TakeTexts(), whole.TakeTexts()) << "frame " << frame;
  }
}

// A text drawn transparent changes only its glyphs' pixels, an opaque one its whole cell as well:
// a text that changes its words, place, transparency or background from frame to frame, over a
// shape and among other texts whose cells it reaches, leaves the pixels the picture drawn whole
// leaves, in every frame of each case.
TEST(KeptPicture, TextsChangingBetweenFramesEqualFramesDrawnWhole) {
  constexpr int32_t kW = 120, kH = 70;
  struct Frame {
    const char* text;
    int32_t x, y;
    bool transparent;
    Rgb background;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"blanks become a number and blanks again",
       {{"     ", 20, 20, true, kGrey},
        {"+12", 20, 20, true, kGrey},
        {"     ", 20, 20, true, kGrey}}},
      {"nothing and back",
       {{"", 30, 24, true, kGrey}, {"-05", 30, 24, true, kGrey}, {"", 30, 24, true, kGrey}}},
      {"blanks before then after the ink",
       {{"  +1", 26, 22, true, kGrey}, {"+1  ", 26, 22, true, kGrey}}},
      {"transparent, opaque and transparent in place",
       {{"FL350", 20, 20, true, kGrey},
        {"FL350", 20, 20, false, kGrey},
        {"FL350", 20, 20, true, kGrey}}},
      {"opaque behind blanks", {{"     ", 20, 20, false, kRed}, {"     ", 20, 20, true, kRed}}},
      {"the background of an opaque text",
       {{"FL350", 20, 20, false, kGrey}, {"FL350", 20, 20, false, kRed}}},
      {"a pixel at a time over the shape",
       {{"+17", 30, 28, true, kGrey},
        {"+17", 31, 28, true, kGrey},
        {"+17", 31, 29, true, kGrey},
        {"+17", 30, 30, true, kGrey}}},
      {"onto the other texts' cells",
       {{"-08", 60, 40, true, kGrey}, {"-08", 62, 36, true, kGrey}, {"-08", 70, 30, true, kGrey}}},
      {"over the bitmap's edge", {{"+99", 100, 60, true, kGrey}, {"+99", 101, 61, true, kGrey}}},
  };
  for (const Case& c : cases) {
    TestBitmap kept(kW, kH), whole(kW, kH);
    platform::KeptPicture picture;
    auto painter = [&](platform::DrawingSurface& s, const Frame& f) {
      s.FillRect(0, 0, kW, kH, kBlack);
      s.SetPen(kGrey, 1);
      s.SetBrush(kRed);
      const DrawPoint square[] = {{32, 30}, {50, 30}, {50, 48}, {32, 48}};
      s.Polygon(square, 4);
      s.SetFont({"Arial", 25, 14, 20});
      s.SetTextColour(kGrey);
      s.SetTextBackground({8, 8, 8}, false);
      s.Text(64, 28, "TA");
      s.SetTextBackground({8, 8, 8}, true);
      s.Text(78, 44, "+04");
      s.SetTextColour(kYellow);
      s.SetTextBackground(f.background, f.transparent);
      s.Text(f.x, f.y, f.text);
      s.SetTextColour(kRed);
      s.SetTextBackground({8, 8, 8}, true);
      s.Text(f.x + 12, f.y + 6, "-1");
    };
    // Every frame after each other one, so that each change is met both ways.
    for (std::size_t a = 0; a < c.frames.size(); ++a) {
      for (std::size_t b = 0; b < c.frames.size(); ++b) {
        for (const Frame* f : {&c.frames[a], &c.frames[b]}) {
          picture.Paint(kept.surface(), kW, kH,
                        [&](platform::DrawingSurface& s) { painter(s, *f); });
          {
            auto s = whole.Open();
            ASSERT_NE(s, nullptr);
            painter(*s, *f);
          }
          std::string where;
          EXPECT_EQ(kept.Differences(whole, &where), 0)
              << c.name << ", frame " << a << " then " << b << ":" << where;
          EXPECT_EQ(kept.TakeTexts(), whole.TakeTexts()) << c.name;
        }
      }
    }
  }
}

// Every frame leaves the whole picture on the host's bitmap, whatever the host left there since the
// last one (a mark on the picture's shape, or far from anything that changes), whether the
// picture changed or not; the host hears of its texts every frame. So does a frame on a smaller
// size of the same surface, on another bitmap, after Forget, and after a frame without a surface
// (which draws nothing).
TEST(KeptPicture, EveryFrameCoversWhatTheHostLeftOnItsBitmap) {
  constexpr int32_t kW = 120, kH = 80;
  constexpr uint32_t kMark = 0x123456;
  TestBitmap bitmap(kW, kH);
  platform::KeptPicture picture;
  int32_t at = 20;
  auto painter = [&](platform::DrawingSurface& s) {
    s.FillRect(0, 0, kW, kH, kBlack);
    s.SetPen(kRed, 1);
    s.SetBrush(kRed);
    s.Ellipse(at, 10, at + 18, 28);
    s.SetFont({"Arial", 14, 7, 400});
    s.SetTextColour(kYellow);
    s.SetTextBackground(kBlack, true);
    s.Text(10, 50, "FL350");
  };
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_EQ(bitmap.Pixel(at + 9, 19), platform::RgbWord(kRed));
  bitmap.TakeTexts();

  // The same picture: the marks a host left are covered, and the host still hears of the text.
  bitmap.SetPixel(kW - 1, kH - 1, kMark);
  bitmap.SetPixel(at + 9, 19, kMark);
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_EQ(bitmap.Pixel(kW - 1, kH - 1), 0u);
  EXPECT_EQ(bitmap.Pixel(at + 9, 19), platform::RgbWord(kRed));
#if !defined(_WIN32)
  EXPECT_EQ(bitmap.TakeTexts(), std::vector<std::string>{"FL350"});
#endif

  // The shape moves: its old place is ground again, and a mark far from it is covered too.
  bitmap.SetPixel(kW - 1, kH - 1, kMark);
  at = 40;
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_EQ(bitmap.Pixel(29, 19), 0u);
  EXPECT_EQ(bitmap.Pixel(at + 9, 19), platform::RgbWord(kRed));
  EXPECT_EQ(bitmap.Pixel(kW - 1, kH - 1), 0u);

  // Forgotten, on a smaller size of the same surface, and on another bitmap.
  bitmap.SetPixel(kW - 1, kH - 1, kMark);
  picture.Forget();
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_EQ(bitmap.Pixel(kW - 1, kH - 1), 0u);
  bitmap.SetPixel(kW - 20, kH - 20, kMark);
  picture.Paint(bitmap.surface(), kW - 10, kH - 10, painter);
  EXPECT_EQ(bitmap.Pixel(kW - 20, kH - 20), 0u);
  TestBitmap other(kW, kH);
  picture.Paint(other.surface(), kW, kH, painter);
  EXPECT_EQ(other.Pixel(kW - 1, kH - 1), 0u);
  EXPECT_EQ(other.Pixel(at + 9, 19), platform::RgbWord(kRed));

  // Without a surface nothing is drawn; the next picture is drawn whole.
  picture.Paint(nullptr, kW, kH, painter);
  other.SetPixel(kW - 1, kH - 1, kMark);
  other.SetPixel(at + 9, 19, kMark);
  picture.Paint(other.surface(), kW, kH, painter);
  EXPECT_EQ(other.Pixel(kW - 1, kH - 1), 0u);
  EXPECT_EQ(other.Pixel(at + 9, 19), platform::RgbWord(kRed));
}

// A painter that knows its picture is the last one has it shown again: the picture it keeps is
// copied onto the host's bitmap (a mark the host left is covered), on that bitmap or another one
// of the size, and the host hears of its texts. Not before the first picture, at another size,
// without a surface, after Forget or a frame without a surface, nor for a picture that does not
// paint its own ground.
TEST(KeptPicture, ShownAgainWhileItKeepsTheLastPicture) {
  constexpr int32_t kW = 90, kH = 60;
  constexpr uint32_t kMark = 0x123456;
  TestBitmap bitmap(kW, kH), other(kW, kH);
  platform::KeptPicture picture;
  bool grounded = true;
  auto painter = [&](platform::DrawingSurface& s) {
    s.FillRect(0, 0, grounded ? kW : kW - 1, kH, kBlack);
    s.SetPen(kRed, 1);
    s.SetBrush(kRed);
    s.Ellipse(20, 10, 38, 28);
    s.SetFont({"Arial", 14, 7, 400});
    s.SetTextColour(kYellow);
    s.SetTextBackground(kBlack, true);
    s.Text(10, 40, "FL350");
    s.Text(50, 40, "+07");
  };
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW, kH)) << "nothing painted yet";
  picture.Paint(bitmap.surface(), kW, kH, painter);
  bitmap.TakeTexts();
  bitmap.SetPixel(29, 19, kMark);
  EXPECT_TRUE(picture.ShowAgain(bitmap.surface(), kW, kH));
  EXPECT_EQ(bitmap.Pixel(29, 19), platform::RgbWord(kRed));
#if !defined(_WIN32)
  EXPECT_EQ(bitmap.TakeTexts(), (std::vector<std::string>{"FL350", "+07"}));
#endif
  EXPECT_TRUE(picture.ShowAgain(other.surface(), kW, kH));
  std::string where;
  EXPECT_EQ(other.Differences(bitmap, &where), 0) << where;
#if !defined(_WIN32)
  EXPECT_EQ(other.TakeTexts(), (std::vector<std::string>{"FL350", "+07"}));
#endif
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW - 1, kH));
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW, kH - 1));
  EXPECT_FALSE(picture.ShowAgain(nullptr, kW, kH));
  EXPECT_TRUE(bitmap.texts().empty());

  picture.Forget();
  bitmap.SetPixel(29, 19, kMark);
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW, kH));
  EXPECT_EQ(bitmap.Pixel(29, 19), kMark);
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_EQ(bitmap.Pixel(29, 19), platform::RgbWord(kRed));
  EXPECT_TRUE(picture.ShowAgain(bitmap.surface(), kW, kH));

  picture.Paint(nullptr, kW, kH, painter);
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW, kH));

  grounded = false;
  picture.Paint(bitmap.surface(), kW, kH, painter);
  EXPECT_FALSE(picture.ShowAgain(bitmap.surface(), kW, kH)) << "drawn whole every frame";
}

// A second picture shows what the first one keeps on its own bitmap, on a bitmap of its own host:
// whenever the first keeps a picture at that size, whatever the second's bitmap held (here a mark
// the host left), and then shows it again for as long as the first keeps it. The second paints on
// its own when the first has nothing at that size (not painted yet, forgotten, another size) or
// has moved on; a picture never shows itself. Every frame's pixels and texts are those of the
// frame drawn whole.
TEST(KeptPicture, ShownAsAnotherPictureWhileThatOneKeepsIt) {
  constexpr int32_t kW = 150, kH = 110;
  struct Step {
    const char* what;
    int leader;     // the frame the leader paints, -1 for none
    bool forget;    // the leader is forgotten first
    char follower;  // 'a' shown as the leader, 'g' shown again, 'p' painted
    bool shown;     // 'a', 'g': the answer (else the follower paints)
    int frame;      // the frame the follower shows
  };
  const Step steps[] = {
      {"the leader has painted nothing", -1, false, 'a', false, 0},
      {"the leader's first picture", 0, false, 'a', true, 0},
      {"the leader moves on", 1, false, 'a', true, 1},
      {"shown again while the leader keeps it", -1, false, 'g', true, 1},
      {"not once the leader moved on", 2, false, 'g', false, 1},
      {"painted on its own", 3, false, 'p', false, 3},
      {"shown as the leader again", 4, false, 'a', true, 4},
      {"painted on its own after that", 5, false, 'p', false, 6},
      {"shown again, its own", -1, false, 'g', true, 6},
      {"the leader forgotten", -1, true, 'a', false, 7},
      {"the leader painted after Forget", 8, false, 'a', true, 8},
      {"after the leader drew its next in parts", 9, false, 'a', true, 9},
  };
  TestBitmap first(kW, kH), second(kW, kH), whole(kW, kH), smaller(kW - 1, kH);
  platform::KeptPicture leader, follower, small;
  for (const Step& step : steps) {
    if (step.forget) leader.Forget();
    if (step.leader >= 0) {
      leader.Paint(first.surface(), kW, kH,
                   [&](platform::DrawingSurface& s) { MovingScene(s, kW, kH, step.leader); });
      first.TakeTexts();
    }
    second.SetPixel(kW - 1, kH / 2, 0x123456);
    second.SetPixel(kW / 2, kH - 1, 0x654321);
    bool shown = false;
    if (step.follower == 'a') shown = follower.ShowAs(leader, second.surface(), kW, kH);
    if (step.follower == 'g') shown = follower.ShowAgain(second.surface(), kW, kH);
    if (step.follower != 'p') {
      EXPECT_EQ(shown, step.shown) << step.what;
    }
    if (!shown) {
      follower.Paint(second.surface(), kW, kH,
                     [&](platform::DrawingSurface& s) { MovingScene(s, kW, kH, step.frame); });
    }
    {
      auto s = whole.Open();
      ASSERT_NE(s, nullptr);
      MovingScene(*s, kW, kH, step.frame);
    }
    std::string where;
    EXPECT_EQ(second.Differences(whole, &where), 0) << step.what << ":" << where;
    EXPECT_EQ(second.TakeTexts(), whole.TakeTexts()) << step.what;
    // A picture at another size never takes the leader's.
    EXPECT_FALSE(small.ShowAs(leader, smaller.surface(), kW - 1, kH)) << step.what;
  }
  EXPECT_FALSE(follower.ShowAs(follower, second.surface(), kW, kH));
  EXPECT_FALSE(leader.ShowAs(leader, first.surface(), kW, kH));
}

// A picture that does not fill the whole bitmap first leaves what lay beneath to show through; it
// is drawn whole, every frame, as its painter would draw it.
TEST(KeptPicture, PictureWithoutItsOwnGroundIsDrawnWholeEveryFrame) {
  constexpr int32_t kW = 60, kH = 40;
  TestBitmap kept(kW, kH), whole(kW, kH);
  platform::KeptPicture picture;
  for (int frame = 0; frame < 6; ++frame) {
    auto painter = [&](platform::DrawingSurface& s) {
      s.FillRect(0, 0, kW - 1, kH, kBlack);  // one column short of the ground
      s.SetFont({"Arial", 14, 7, 400});
      s.SetTextColour(kYellow);
      s.SetTextBackground(kBlack, true);
      s.Text(5 + frame % 2, 5, "+12");
    };
    picture.Paint(kept.surface(), kW, kH, painter);
    {
      auto s = whole.Open();
      ASSERT_NE(s, nullptr);
      painter(*s);
    }
    if (frame == 2) {
      kept.SetPixel(kW - 1, 0, 0x00FF00);
      whole.SetPixel(kW - 1, 0, 0x00FF00);
    }
    std::string where;
    EXPECT_EQ(kept.Differences(whole, &where), 0) << "frame " << frame << ":" << where;
  }
}

// The host may clear its bitmap, or fill it with any one colour, behind the same handle at the
// same size (a device reset, a re-created window or texture): the picture shown again, or painted
// whether it changed or not, leaves it whole; so does a second picture shown as the first,
// whichever host cleared its bitmap (the first one's bitmap is never read).
TEST(KeptPicture, ABitmapTheHostClearedGetsThePictureWholeAgain) {
  constexpr int32_t kW = 330, kH = 330;
  struct Case {
    const char* what;
    uint32_t fill;
    int move;  // how far the picture's shape moves in this frame
  } cases[] = {
      {"cleared black, the same picture", 0x000000, 0},
      {"cleared black, the shape moved", 0x000000, 3},
      {"filled white, the same picture", 0xFFFFFF, 0},
      {"filled in the shape's colour, the shape moved", platform::RgbWord(kRed), 2},
      {"filled in the ground's colour", 0x080808, 0},
  };
  TestBitmap bitmap(kW, kH), whole(kW, kH), follower(kW, kH);
  platform::KeptPicture picture, second;
  int x = 20;
  auto painter = [&](platform::DrawingSurface& s) {
    s.FillRect(0, 0, kW, kH, {8, 8, 8});
    s.SetPen(kRed, 1);
    s.SetBrush(kRed);
    s.Ellipse(x, 100, x + 18, 118);
    s.SetPen(kGrey, 1);
    const DrawPoint ring[] = {{40, 165}, {165, 40}, {290, 165}, {165, 290}, {40, 165}};
    s.Polyline(ring, 5);
    s.SetFont({"Arial", 14, 7, 400});
    s.SetTextColour(kYellow);
    s.SetTextBackground(kBlack, true);
    s.Text(10, 300, "FL350");
  };
  auto expectWhole = [&](TestBitmap& got, const char* what) {
    {
      auto s = whole.Open();
      ASSERT_NE(s, nullptr);
      painter(*s);
    }
    std::string where;
    EXPECT_EQ(got.Differences(whole, &where), 0) << what << ":" << where;
  };
  picture.Paint(bitmap.surface(), kW, kH, painter);
  second.Paint(follower.surface(), kW, kH, painter);
  for (const Case& c : cases) {
    bitmap.Fill(c.fill);
    x += c.move;
    if (c.move == 0) {
      EXPECT_TRUE(picture.ShowAgain(bitmap.surface(), kW, kH)) << c.what;
      expectWhole(bitmap, c.what);
      bitmap.Fill(c.fill);
    }
    picture.Paint(bitmap.surface(), kW, kH, painter);
    expectWhole(bitmap, c.what);
  }
  // The second picture follows the first, shown as the first one on its own host's bitmap.
  second.Paint(follower.surface(), kW, kH, painter);
  struct Follow {
    const char* what;
    bool clearFirst, clearSecond;
  } follows[] = {
      {"both kept", false, false},
      {"the first one's bitmap cleared", true, false},
      {"its own bitmap cleared", false, true},
      {"both cleared", true, true},
  };
  for (const Follow& f : follows) {
    x += 3;
    picture.Paint(bitmap.surface(), kW, kH, painter);
    if (f.clearFirst) bitmap.Fill(0x000000);
    if (f.clearSecond) follower.Fill(0x000000);
    EXPECT_TRUE(second.ShowAs(picture, follower.surface(), kW, kH)) << f.what;
    expectWhole(follower, f.what);
  }
}

// A dial of a test gauge: its ground, a scale with its figures, a broad needle at `a`, a thin
// one at `b` and a readout.
struct DialFrame {
  int32_t a = 40, b = 150;
  const char* readout = "120";
};

void DrawDial(platform::DrawingSurface& s, int32_t width, int32_t height, const DialFrame& f) {
  s.FillRect(0, 0, width, height, kBlack);
  s.SetPen(kGrey, 1);
  const DrawPoint scale[] = {{10, 120}, {60, 20}, {140, 20}, {190, 120}};
  s.Polyline(scale, 4);
  s.SetFont({"Arial", 14, 7, 400});
  s.SetTextColour(kGrey);
  s.SetTextBackground(kBlack, true);
  s.Text(4, 124, "0");
  s.Text(180, 124, "10");
  s.SetPen(kRed, 1);
  s.SetBrush(kRed);
  const DrawPoint needle[] = {{f.a - 3, 30}, {f.a + 3, 30}, {f.a + 3, 110}, {f.a - 3, 110}};
  s.Polygon(needle, 4);
  s.SetPen(kYellow, 2);
  const DrawPoint thin[] = {{f.b, 40}, {f.b, 100}};
  s.Polyline(thin, 2);
  s.SetFont({"Arial Bold", 17, 8, 700});
  s.SetTextColour(kYellow);
  s.Text(80, 118, f.readout);
}

// The host may give back an older frame of the same picture behind the same handle at the same
// size (a double-buffered surface, a copy restored after the window was covered), which shows
// the ground, the scale and its figures as the last frame does. Shown again or painted over it,
// every frame, and every one after it, leaves the pixels of the picture drawn whole. On Win32 the
// same holds for a bitmap whose rows lie bottom row first in memory.
TEST(KeptPicture, AnOlderFrameTheHostGaveBackIsNotTakenForTheLastOne) {
  constexpr int32_t kW = 200, kH = 140;
  struct Step {
    char op;  // 'p' paint, 'k' the host keeps its bitmap, 'g' gives it back, 's' show again
    DialFrame frame;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"the frame before the needle moved, then the next move",
       {{'p', {40}}, {'k', {}}, {'p', {120}}, {'g', {}}, {'s', {120}}, {'p', {130}}}},
      {"the frame before the needle moved, then only the other needle moves",
       {{'p', {40, 150}},
        {'k', {}},
        {'p', {120, 150}},
        {'g', {}},
        {'p', {120, 160}},
        {'p', {120, 170}}}},
      {"two frames back, the last change elsewhere",
       {{'p', {40, 150}},
        {'k', {}},
        {'p', {120, 150}},
        {'p', {120, 160}},
        {'g', {}},
        {'s', {120, 160}}}},
      {"two frames back, the last change undone",
       {{'p', {40, 150}},
        {'k', {}},
        {'p', {120, 160}},
        {'p', {120, 150}},
        {'g', {}},
        {'s', {120, 150}},
        {'p', {120, 140}}}},
      {"the readout's last figure",
       {{'p', {40, 150, "120"}},
        {'k', {}},
        {'p', {40, 150, "128"}},
        {'g', {}},
        {'s', {40, 150, "128"}}}},
      {"the last frame itself",
       {{'p', {40}}, {'p', {120}}, {'k', {}}, {'g', {}}, {'s', {120}}, {'p', {130}}}},
  };
  std::vector<std::pair<const char*, bool>> rowOrders = {{"", false}};
#if defined(_WIN32)
  rowOrders.emplace_back("bottom row first, ", true);
#endif
  for (const auto& [order, bottomRowFirst] : rowOrders) {
    for (const Case& c : cases) {
      TestBitmap bitmap(kW, kH, bottomRowFirst), whole(kW, kH);
      platform::KeptPicture picture;
      std::vector<uint32_t> keptByHost;
      for (std::size_t n = 0; n < c.steps.size(); ++n) {
        const Step& step = c.steps[n];
        auto painter = [&](platform::DrawingSurface& s) { DrawDial(s, kW, kH, step.frame); };
        if (step.op == 'k') {
          keptByHost = bitmap.Words();
          continue;
        }
        if (step.op == 'g') {
          bitmap.GiveBack(keptByHost);
          continue;
        }
        bool shown = false;
        if (step.op == 's') {
          shown = picture.ShowAgain(bitmap.surface(), kW, kH);
          EXPECT_TRUE(shown) << order << c.what << ", step " << n;
        }
        if (!shown) picture.Paint(bitmap.surface(), kW, kH, painter);
        {
          auto s = whole.Open();
          ASSERT_NE(s, nullptr);
          painter(*s);
        }
        std::string where;
        EXPECT_EQ(bitmap.Differences(whole, &where), 0)
            << order << c.what << ", step " << n << ":" << where;
      }
    }
  }
}

// A host whose surface has two bitmaps behind one handle, given in turn: each frame finds the one
// painted two frames before (at first a blank one). Whether the picture moved or not, every frame
// leaves the pixels of the picture drawn whole, shown again or painted.
TEST(KeptPicture, ABitmapOfTwoGivenInTurnHoldsEveryFrameWhole) {
  constexpr int32_t kW = 200, kH = 140;
  const DialFrame frames[] = {{40, 150},  {40, 150},  {120, 150}, {120, 150}, {120, 150},
                              {120, 160}, {130, 160}, {40, 160},  {40, 160},  {40, 150, "128"},
                              {40, 150},  {40, 150},  {40, 150},  {60, 150},  {60, 150}};
  TestBitmap bitmap(kW, kH), whole(kW, kH);
  std::vector<uint32_t> back = bitmap.Words();
  platform::KeptPicture picture;
  int shownAgain = 0;
  for (std::size_t n = 0; n < std::size(frames); ++n) {
    // The host turns to its other bitmap.
    std::vector<uint32_t> front = bitmap.Words();
    bitmap.GiveBack(back);
    back = std::move(front);
    const bool same = n > 0 && frames[n].a == frames[n - 1].a && frames[n].b == frames[n - 1].b &&
                      std::string(frames[n].readout) == frames[n - 1].readout;
    const bool shown = same && picture.ShowAgain(bitmap.surface(), kW, kH);
    shownAgain += shown ? 1 : 0;
    auto painter = [&](platform::DrawingSurface& s) { DrawDial(s, kW, kH, frames[n]); };
    if (!shown) picture.Paint(bitmap.surface(), kW, kH, painter);
    {
      auto s = whole.Open();
      ASSERT_NE(s, nullptr);
      painter(*s);
    }
    std::string where;
    EXPECT_EQ(bitmap.Differences(whole, &where), 0) << "frame " << n << ":" << where;
  }
  EXPECT_GT(shownAgain, 0);
}

// An attitude picture: sky, the ground below the horizon at row `horizon` across the whole
// width, a broad disk whose top lies at row `disk` and a fixed aircraft symbol. A move of the
// horizon or the disk by a pixel or two changes one or two rows of a box as broad as the picture.
struct HorizonFrame {
  int32_t horizon = 0, disk = 0;
};

void DrawHorizon(platform::DrawingSurface& s, int32_t width, int32_t height,
                 const HorizonFrame& f) {
  s.FillRect(0, 0, width, height, {40, 90, 200});
  s.SetPen({120, 80, 40}, 1);
  s.SetBrush({120, 80, 40});
  const DrawPoint ground[] = {
      {-4, f.horizon}, {width + 4, f.horizon}, {width + 4, height + 4}, {-4, height + 4}};
  s.Polygon(ground, 4);
  s.SetPen(kYellow, 1);
  s.SetBrush(kYellow);
  s.Ellipse(width / 8, f.disk, width - width / 8, f.disk + height / 2);
  s.SetPen(kBlack, 3);
  const DrawPoint wings[] = {{width / 2 - 40, height / 2},
                             {width / 2 - 10, height / 2},
                             {width / 2, height / 2 + 8},
                             {width / 2 + 10, height / 2},
                             {width / 2 + 40, height / 2}};
  s.Polyline(wings, 5);
}

// A broad shape whose edge moves by one or two pixels, at every position in the picture, the host
// giving back the frame before the move: the picture shown again leaves the pixels of the picture
// drawn whole. In the larger picture the horizon alone moves, up and down by one or two pixels in
// turn.
TEST(KeptPicture, AnOlderFrameWhereABroadShapeMovedAPixelIsShownWhole) {
  struct Case {
    int32_t width, height;
    bool horizonMoves;
    std::vector<int32_t> moves;  // at each position: the moves made from it, in turn
    bool inTurn;                 // one move a position, taken from `moves` in turn
  };
  const Case cases[] = {{200, 140, true, {1, 2, -1, -2}, false},
                        {200, 140, false, {1, 2, -1, -2}, false},
                        {400, 400, true, {1, -2, -1, 2}, true}};
  for (const Case& c : cases) {
    const int32_t kW = c.width, kH = c.height;
    const std::string what =
        std::to_string(kW) + "x" + std::to_string(kH) + (c.horizonMoves ? " horizon" : " disk");
    TestBitmap bitmap(kW, kH), whole(kW, kH);
    platform::KeptPicture picture;
    auto paint = [&](const HorizonFrame& f) {
      picture.Paint(bitmap.surface(), kW, kH,
                    [&](platform::DrawingSurface& s) { DrawHorizon(s, kW, kH, f); });
    };
    int noticed = 0;
    for (int32_t at = -kH / 4; at < kH + 2; ++at) {
      const std::size_t count = c.inTurn ? 1 : c.moves.size();
      for (std::size_t m = 0; m < count; ++m) {
        const int32_t by =
            c.moves[c.inTurn ? static_cast<std::size_t>(at + kH) % c.moves.size() : m];
        const HorizonFrame from =
            c.horizonMoves ? HorizonFrame{at, kH / 3} : HorizonFrame{kH / 2, at};
        HorizonFrame to = from;
        (c.horizonMoves ? to.horizon : to.disk) += by;
        paint(from);
        const std::vector<uint32_t> older = bitmap.Words();
        paint(to);
        const bool changed = bitmap.Words() != older;
        bitmap.GiveBack(older);
        ASSERT_TRUE(picture.ShowAgain(bitmap.surface(), kW, kH)) << what << " at " << at;
        {
          auto s = whole.Open();
          ASSERT_NE(s, nullptr);
          DrawHorizon(*s, kW, kH, to);
        }
        std::string where;
        ASSERT_EQ(bitmap.Differences(whole, &where), 0)
            << what << " at " << at << " by " << by << ":" << where;
        noticed += changed ? 1 : 0;
      }
    }
    EXPECT_GT(noticed, kH) << what;  // most moves changed pixels
  }
}

// Two bitmaps behind one handle given in turn, while the horizon and the disk move a pixel or two
// at a time or stand still: every frame leaves the pixels of the picture drawn whole (the old edge
// never shows again every other frame), and three frames alike find their picture kept.
TEST(KeptPicture, TwoBitmapsGivenInTurnFollowAPictureMovingAPixelAtATime) {
  for (const auto& size : {std::pair{200, 140}, std::pair{400, 400}}) {
    const int32_t kW = size.first, kH = size.second;
    TestBitmap bitmap(kW, kH), whole(kW, kH);
    std::vector<uint32_t> back = bitmap.Words();
    platform::KeptPicture picture;
    const int32_t steps[] = {1, 2, 0, 0, 0, -1, -2, 1, 0, 2, 2, -1, 0, 0, -2};
    HorizonFrame f{kH / 2, kH / 4};
    int shownAgain = 0;
    for (int n = 0; n < 90; ++n) {
      const int32_t step = steps[n % std::size(steps)];
      f.horizon += step;
      f.disk += (n / 30 == 1) ? step : -step;
      std::vector<uint32_t> front = bitmap.Words();
      bitmap.GiveBack(back);
      back = std::move(front);
      const bool shown = n > 0 && step == 0 && picture.ShowAgain(bitmap.surface(), kW, kH);
      shownAgain += shown ? 1 : 0;
      if (!shown) {
        picture.Paint(bitmap.surface(), kW, kH,
                      [&](platform::DrawingSurface& s) { DrawHorizon(s, kW, kH, f); });
      }
      {
        auto s = whole.Open();
        ASSERT_NE(s, nullptr);
        DrawHorizon(*s, kW, kH, f);
      }
      std::string where;
      ASSERT_EQ(bitmap.Differences(whole, &where), 0)
          << kW << "x" << kH << " frame " << n << ":" << where;
    }
    EXPECT_GT(shownAgain, 0) << kW << "x" << kH;
  }
}

// Three filled squares: one goes back and forth by a pixel across, one by a pixel up and down,
// one moves on by a pixel a frame.
void DrawSquares(platform::DrawingSurface& s, int32_t width, int32_t height, int scene) {
  s.FillRect(0, 0, width, height, kBlack);
  s.FillRect(10 + scene % 2, 10, 12, 12, kRed);
  s.FillRect(36, 10 + (scene + 1) % 2, 12, 12, kYellow);
  s.FillRect(56 + scene, 32, 12, 12, kGrey);
}

// The host gives back bitmaps with each of its habits (one to four in turn, a copy from any number
// of paintings back) while the squares move: every frame, painted or shown again (every fourth
// frame shows the scene of the frame before), leaves the pixels of the picture drawn whole, so
// none of the squares' old edges shows and no ghost stays. On Win32 the same on a bitmap whose
// rows lie bottom row first in memory.
TEST(KeptPicture, BitmapsTheHostGivesBackShowNoStalePixel) {
  using platform::test::HabitualHost;
  constexpr int32_t kW = 100, kH = 60;
  constexpr int kFrames = 18;
  std::vector<std::pair<const char*, bool>> rowOrders = {{"", false}};
#if defined(_WIN32)
  rowOrders.emplace_back("bottom row first, ", true);
#endif
  for (const auto& [order, bottomRowFirst] : rowOrders) {
    for (const platform::test::HostHabit& habit : platform::test::kHostHabits) {
      TestBitmap bitmap(kW, kH, bottomRowFirst), whole(kW, kH);
      HabitualHost host(bitmap, habit);
      platform::KeptPicture picture;
      for (int frame = 0; frame < kFrames; ++frame) {
        const int scene = frame - frame / 4;
        const bool still = frame % 4 == 0 && frame > 0;
        host.BeforeFrame(frame);
        auto painter = [&](platform::DrawingSurface& s) { DrawSquares(s, kW, kH, scene); };
        const bool shown = still && picture.ShowAgain(bitmap.surface(), kW, kH);
        if (!shown) picture.Paint(bitmap.surface(), kW, kH, painter);
        host.AfterFrame();
        {
          auto s = whole.Open();
          ASSERT_NE(s, nullptr);
          painter(*s);
        }
        std::string where;
        EXPECT_EQ(bitmap.Differences(whole, &where), 0)
            << order << habit.what << ", frame " << frame << ":" << where;
      }
    }
  }
}

TEST(DrawingFaces, BoldNamesAndFallbacks) {
  struct Case {
    const char* face;
    int32_t weight;
    const char* family;
    bool bold;
    const char* fallback;
  } cases[] = {
      {"Arial", 20, "Arial", false, "DejaVu Sans"},
      {"Arial Bold", 700, "Arial", true, "DejaVu Sans"},
      {"arial bold", 400, "arial", true, "DejaVu Sans"},
      {"Arial", 700, "Arial", true, "DejaVu Sans"},
      {"quartz", 400, "quartz", false, "DejaVu Sans Mono"},
      {"Bold", 400, "Bold", false, "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    const platform::FaceRequest r = platform::ParseFace(c.face, c.weight);
    EXPECT_EQ(r.family, c.family) << c.face;
    EXPECT_EQ(r.bold, c.bold) << c.face;
    EXPECT_EQ(platform::FallbackFamily(r.family), c.fallback) << c.face;
  }
}

TEST(RecordingSurface, KeepsEveryCallInOrder) {
  platform::RecordingSurface s;
  s.FillRect(0, 0, 330, 330, kBlack);
  s.SetPen(kRed, 1);
  s.SetBrush(kRed);
  const DrawPoint p[] = {{1, 2}, {3, 4}, {5, 6}};
  s.Polygon(p, 3);
  s.Ellipse(1, 2, 3, 4);
  s.Polyline(p, 2);
  s.SetFont({"Arial", 25, 14, 20});
  s.SetTextColour(kYellow);
  s.SetTextBackground({8, 8, 8}, false);
  s.Text(5, 32, "FL350");
  EXPECT_EQ(s.calls(), (std::vector<std::string>{
                           "fill 0 0 330 330 #000000",
                           "pen #F09646 1",
                           "brush #F09646",
                           "polygon 1,2 3,4 5,6",
                           "ellipse 1 2 3 4",
                           "polyline 1,2 3,4",
                           "font Arial 25 14 20",
                           "textcolour #D9DB4E",
                           "background #080808 opaque",
                           "text 5 32 FL350",
                       }));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"FL350"});
}

}  // namespace
