// A kept text equals printf's own for every value it is asked for, in any order, and is written
// into a buffer of any size as snprintf writes it.
#include "frame/kept_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

template <typename T>
std::string Printf(const char* format, T value) {
  const int n = std::snprintf(nullptr, 0, format, value);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Written into buffers of several sizes, with a marker past the size that must stay untouched.
template <typename T>
void ExpectWritesAsSnprintf(frame::KeptFormat<T>& kept, const char* format, T value) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4},
                           std::size_t{5}, std::size_t{8}, std::size_t{64}, std::size_t{400}}) {
    std::vector<char> want(size + 1, '#');
    std::vector<char> got(size + 1, '#');
    std::snprintf(want.data(), size, format, value);
    kept.Write(got.data(), size, value);
    EXPECT_EQ(got, want) << format << " size " << size;
  }
}

TEST(KeptFormat, EveryValueInTurnGivesPrintfsText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Repeats, returns to an earlier value, 0 and -0 alternating, texts longer than the kept space.
  const std::vector<double> doubles = {0.0,  0.0,   -0.0, 0.0,  12.34, 12.34, 12.35, -12.35, 1e300,
                                       1e300, 5.0, -1e300, nan, nan, inf, -inf, 99.95, 0.04, -0.04};
  for (const char* format : {"%4.1f", "%5.4f"}) {
    frame::KeptFormat<double> kept(format);
    for (double v : doubles) {
      EXPECT_EQ(kept.Text(v), Printf(format, v)) << format << " " << v;
      ExpectWritesAsSnprintf(kept, format, v);
    }
  }
  const std::vector<int32_t> ints = {0, 0, 7, 7, 12, 123, 1234, 7777, -1, -1, INT32_MIN, INT32_MAX,
                                     8888, 0};
  for (const char* format : {"%2d", "%3d", "%04d", "R%d", "   %d"}) {
    frame::KeptFormat<int32_t> kept(format);
    for (int32_t v : ints) {
      EXPECT_EQ(kept.Text(v), Printf(format, v)) << format << " " << v;
      ExpectWritesAsSnprintf(kept, format, v);
    }
  }
}

TEST(KeptFormat, ANullBufferIsLeftAlone) {
  frame::KeptFormat<int32_t> kept("%3d");
  kept.Write(nullptr, 8, 5);
  EXPECT_STREQ(kept.Text(5), "  5");
}

}  // namespace
