// One frame of the traffic display: a surface over the element's pixels and the picture with ten
// intruders of every class, their altitude tags and trend arrows, drawn whole; as the gauge
// callback paints it, kept between frames; and the kept picture's whole copy onto the element's
// bitmap alone. The goal is 50 k instructions a frame besides that copy (scripts/bench).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/drawing.h"
#include "tcas_core.h"
#include "tcas_display.h"

namespace {

// Ten intruders around the own aircraft within the picture's edge, in the traffic mode.
void SetTenIntruders() {
  using namespace tcasgauge;
  TcasWorking = 1;
  TcasMode = 7;
  TcasOwnFl = 110;
  for (int i = 0; i < 10; ++i) {
    std::snprintf(TcasSlotTag[i], sizeof TcasSlotTag[i], "RA-8500%d", i);
    TcasSlotShown[i] = 1;
    TcasSlotAge[i] = 10;
    TcasSlotClass[i] = i % 4;
    TcasSlotType[i] = 1;
    TcasSlotX[i] = -100.0 + 22.0 * i;
    TcasSlotY[i] = (i % 2 == 0 ? -1.0 : 1.0) * (20.0 + 8.0 * i);
    TcasSlotRadius[i] = 110.0;
    TcasSlotRelAlt[i] = (i % 3 == 0 ? -1.0 : 1.0) * 300.0 * (i + 1);
    TcasSlotVs[i] = (i % 3 - 1) * 800.0;
  }
}

// The element's bitmap a host gives the display: the picture's size, 32 bits a pixel.
struct ElementBitmap {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(
      static_cast<std::size_t>(tcasgauge::kPictureUnits) * tcasgauge::kPictureUnits);
  platform::PixelRows rows{};
  ElementBitmap() {
    rows.pixels = pixels.data();
    rows.stride = tcasgauge::kPictureUnits * 4;
  }
  ElementBitmap(const ElementBitmap&) = delete;
  ElementBitmap& operator=(const ElementBitmap&) = delete;
};

void TrafficDisplayFrame(benchmark::State& state) {
  SetTenIntruders();
  constexpr int32_t kSize = tcasgauge::kPictureUnits;
  ElementBitmap bitmap;
  platform::PixelRows& rows = bitmap.rows;
  for (auto _ : state) {
    auto surface = platform::OpenDrawingSurface(&rows, kSize, kSize);
    if (surface == nullptr) {
      state.SkipWithError("no drawing surface");
      break;
    }
    tcasgauge::DrawTrafficPicture(*surface, kSize, kSize, 1);
  }
  benchmark::DoNotOptimize(bitmap.pixels.data());
}

// The same picture kept between frames, as the gauge callback paints it, the intruders moving
// a tenth of a unit a frame: only what changed is drawn again, on the picture's own bitmap, which
// is then copied whole onto the element's.
void TrafficDisplayKeptFrame(benchmark::State& state) {
  SetTenIntruders();
  constexpr int32_t kSize = tcasgauge::kPictureUnits;
  ElementBitmap bitmap;
  platform::PixelRows& rows = bitmap.rows;
  platform::KeptPicture picture;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      double& x = tcasgauge::TcasSlotX[i];
      double& y = tcasgauge::TcasSlotY[i];
      x += (i % 3 - 1) * 0.1;
      y += 0.1;
      if (std::fabs(x) > 100.0) x = -x * 0.99;
      if (y > 100.0) y = -100.0;
    }
    picture.Paint(&rows, kSize, kSize, [](platform::DrawingSurface& s) {
      tcasgauge::DrawTrafficPicture(s, kSize, kSize, 1);
    });
  }
  benchmark::DoNotOptimize(bitmap.pixels.data());
}

// The same picture shown again unchanged: its own bitmap copied whole onto the element's, as
// every frame copies each kept picture. Its rate gives scripts/bench the time of the copies of a
// tick, whose bytes the cockpit's stand-in counts.
void KeptPictureShownWhole(benchmark::State& state) {
  SetTenIntruders();
  constexpr int32_t kSize = tcasgauge::kPictureUnits;
  ElementBitmap bitmap;
  platform::PixelRows& rows = bitmap.rows;
  platform::KeptPicture picture;
  picture.Paint(&rows, kSize, kSize, [](platform::DrawingSurface& s) {
    tcasgauge::DrawTrafficPicture(s, kSize, kSize, 1);
  });
  for (auto _ : state) {
    if (!picture.ShowAgain(&rows, kSize, kSize)) {
      state.SkipWithError("the picture was not kept");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kSize} * kSize * 4);
}

}  // namespace

BENCHMARK(TrafficDisplayFrame)->Name("Draw/TrafficDisplayFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(TrafficDisplayKeptFrame)
    ->Name("Draw/TrafficDisplayKeptFrame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(KeptPictureShownWhole)->Name("Draw/KeptPictureShownWhole")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
