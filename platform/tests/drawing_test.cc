// The drawing surface on a real bitmap of each backend (a DIB section's device context on Win32,
// pixel rows elsewhere): where shapes put their colours, what text covers, the face names, and the
// recording surface.
#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "../win32/windows_api.h"
#endif

namespace {

using platform::DrawPoint;
using platform::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{240, 150, 70};
constexpr Rgb kYellow{217, 219, 78};
constexpr Rgb kGrey{210, 210, 210};

// A 32-bit bitmap of the size as a host gives it to a drawing element.
class TestBitmap {
 public:
  TestBitmap(int32_t width, int32_t height) : width_(width), height_(height) {
#if defined(_WIN32)
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
#else
    store_.assign(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    pixels_ = store_.data();
    rows_.pixels = pixels_;
    rows_.stride = width * 4;
    rows_.context = this;
    rows_.textDrawn = [](void* self, const char* text) {
      static_cast<TestBitmap*>(self)->texts_.emplace_back(text);
    };
#endif
  }
  ~TestBitmap() {
#if defined(_WIN32)
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
#endif
  }
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;

  void* surface() {
#if defined(_WIN32)
    return dc_;
#else
    return &rows_;
#endif
  }
  std::unique_ptr<platform::DrawingSurface> Open() {
    return platform::OpenDrawingSurface(surface(), width_, height_);
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
#if defined(_WIN32)
    GdiFlush();
#endif
    return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  }
  // How many pixels of the box are not of the colour.
  int CountOther(int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour) const {
    int n = 0;
    for (int32_t j = y; j < y + h; ++j) {
      for (int32_t i = x; i < x + w; ++i) n += Pixel(i, j) != platform::RgbWord(colour) ? 1 : 0;
    }
    return n;
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  int32_t width_, height_;
  uint32_t* pixels_ = nullptr;
  std::vector<std::string> texts_;
#if defined(_WIN32)
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
#else
  std::vector<uint32_t> store_;
  platform::PixelRows rows_;
#endif
};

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

// Drawing lets go of its caches when the program ends, as a module does at its deinitialisation.
class DrawingCaches : public ::testing::Environment {
 public:
  void TearDown() override { platform::ReleaseDrawingCaches(); }
};
const auto* const gDrawingCaches = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

}  // namespace
