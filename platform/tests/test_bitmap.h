// A bitmap as a host gives one to a drawing element, for tests of what is drawn on it: a DIB
// section's device context on Win32, pixel rows elsewhere (whose host hears of the texts drawn).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing.h"

#if defined(_WIN32)
#include "../win32/windows_api.h"
#endif

namespace platform::test {

// A 32-bit bitmap of the size as a host gives it to a drawing element. On Win32 its rows lie top
// row first in memory, or bottom row first when asked (the pixel rows elsewhere are top row first).
class TestBitmap {
 public:
  TestBitmap(int32_t width, int32_t height, [[maybe_unused]] bool bottomRowFirst = false)
      : width_(width), height_(height) {
#if defined(_WIN32)
    bottomRowFirst_ = bottomRowFirst;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bottomRowFirst ? height : -height;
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
  std::unique_ptr<DrawingSurface> Open() { return OpenDrawingSurface(surface(), width_, height_); }
  uint32_t Pixel(int32_t x, int32_t y) const {
#if defined(_WIN32)
    GdiFlush();
#endif
    return Word(x, y) & 0xFFFFFF;
  }
  // The whole word the bitmap holds at the pixel.
  uint32_t Word(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
  // How many pixels of the box are not of the colour.
  int CountOther(int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour) const {
    int n = 0;
    for (int32_t j = y; j < y + h; ++j) {
      for (int32_t i = x; i < x + w; ++i) n += Pixel(i, j) != RgbWord(colour) ? 1 : 0;
    }
    return n;
  }
  const std::vector<std::string>& texts() const { return texts_; }
  // The texts the host heard of since the last call.
  std::vector<std::string> TakeTexts() { return std::exchange(texts_, {}); }
  // Writes a pixel as a host that changed the bitmap would.
  void SetPixel(int32_t x, int32_t y, uint32_t rgb) {
#if defined(_WIN32)
    GdiFlush();
#endif
    pixels_[Index(x, y)] = rgb;
  }
  // Every pixel set to the colour, as a host that clears its bitmap behind the drawer's back.
  void Fill(uint32_t rgb) {
#if defined(_WIN32)
    GdiFlush();
#endif
    std::fill_n(pixels_, static_cast<std::size_t>(width_) * height_, rgb);
  }
  // Every pixel's word as the bitmap holds them: a frame as a host keeps it to give it back later.
  std::vector<uint32_t> Words() const {
#if defined(_WIN32)
    GdiFlush();
#endif
    return {pixels_, pixels_ + static_cast<std::size_t>(width_) * height_};
  }
  // Puts back a frame kept with Words(), as a host that gives an older frame back behind the same
  // handle (a double-buffered surface, a copy restored after the window was covered).
  void GiveBack(const std::vector<uint32_t>& words) {
#if defined(_WIN32)
    GdiFlush();
#endif
    std::copy_n(words.begin(), std::min(words.size(), static_cast<std::size_t>(width_) * height_),
                pixels_);
  }
  // The first pixels (up to five) where the two bitmaps' words differ, as "x,y: word instead of
  // word", and how many differ.
  int Differences(const TestBitmap& expected, std::string* where) const {
#if defined(_WIN32)
    GdiFlush();
#endif
    int n = 0;
    for (int32_t y = 0; y < height_; ++y) {
      for (int32_t x = 0; x < width_; ++x) {
        const uint32_t got = Word(x, y) & 0xFFFFFF, want = expected.Word(x, y) & 0xFFFFFF;
        if (got == want) continue;
        if (++n <= 5) {
          char line[80];
          std::snprintf(line, sizeof line, " %d,%d: %06X instead of %06X;", x, y,
                        static_cast<unsigned>(got), static_cast<unsigned>(want));
          *where += line;
        }
      }
    }
    return n;
  }

 private:
  std::size_t Index(int32_t x, int32_t y) const {
#if defined(_WIN32)
    if (bottomRowFirst_) y = height_ - 1 - y;
#endif
    return static_cast<std::size_t>(y) * width_ + x;
  }

  int32_t width_, height_;
  uint32_t* pixels_ = nullptr;
  std::vector<std::string> texts_;
#if defined(_WIN32)
  bool bottomRowFirst_ = false;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
#else
  std::vector<uint32_t> store_;
  PixelRows rows_;
#endif
};

// What a host does with a drawing element's bitmap between frames. It keeps `inTurn` bitmaps behind
// the one handle and gives them in turn (a double- or triple-buffered surface): each frame finds
// the one painted `inTurn` frames before, blank before that (1: the host keeps its one bitmap).
// Before frame `giveBackAt` it sets the bitmap back to what it held before the last `giveBackBy`
// paintings, blank when there were no more (a copy restored after the window was covered).
struct HostHabit {
  const char* what;
  int inTurn = 1;
  int giveBackAt = -1;
  int giveBackBy = 0;
};

// The habits the kept pictures' tests meet: one to four bitmaps in turn, and a copy from one to
// any number of paintings back, given before frame 9.
inline const HostHabit kHostHabits[] = {
    {"one bitmap kept", 1},
    {"two bitmaps in turn", 2},
    {"three bitmaps in turn", 3},
    {"four bitmaps in turn", 4},
    {"a copy from one painting back", 1, 9, 1},
    {"a copy from two paintings back", 1, 9, 2},
    {"a copy from three paintings back", 1, 9, 3},
    {"a copy from four paintings back", 1, 9, 4},
    {"a copy from seven paintings back", 1, 9, 7},
    {"the blank bitmap from before the first painting", 1, 9, 99},
};

// A TestBitmap as a host with a habit has it: BeforeFrame(n) before each frame n = 0, 1, ... is
// painted, AfterFrame() after it.
class HabitualHost {
 public:
  HabitualHost(TestBitmap& bitmap, const HostHabit& habit)
      : bitmap_(bitmap),
        habit_(habit),
        turns_(static_cast<std::size_t>(std::max(habit.inTurn, 1)), bitmap.Words()),
        painted_{bitmap.Words()} {}

  void BeforeFrame(int frame) {
    const std::size_t k = turns_.size();
    if (k > 1 && frame > 0) {
      turns_[static_cast<std::size_t>(frame - 1) % k] = bitmap_.Words();
      bitmap_.GiveBack(turns_[static_cast<std::size_t>(frame) % k]);
    }
    if (frame == habit_.giveBackAt) {
      const int back = std::max(static_cast<int>(painted_.size()) - 1 - habit_.giveBackBy, 0);
      bitmap_.GiveBack(painted_[static_cast<std::size_t>(back)]);
    }
  }
  void AfterFrame() {
    if (habit_.giveBackAt >= 0) painted_.push_back(bitmap_.Words());
  }

 private:
  TestBitmap& bitmap_;
  HostHabit habit_;
  std::vector<std::vector<uint32_t>> turns_;    // the bitmaps behind the handle, by frame % inTurn
  std::vector<std::vector<uint32_t>> painted_;  // what each painting left, the blank bitmap first
};

// Drawing lets go of its caches when the test program ends, as a module does at its
// deinitialisation.
class DrawingCaches : public ::testing::Environment {
 public:
  void TearDown() override { ReleaseDrawingCaches(); }
};
inline const auto* const kDrawingCaches = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

}  // namespace platform::test
