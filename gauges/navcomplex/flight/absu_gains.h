// The autopilot's coefficient file "ap_k.dat": 16 channel records of 5 little-endian doubles,
// channel c column k at byte 40c + 8k, no header. The laws use 32 named cells of it; the rest is
// carried. Plain functions without globals, so the file's reader can be tried on any bytes.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr std::size_t kGainChannels = 16;
inline constexpr std::size_t kGainColumns = 5;
inline constexpr std::size_t kGainTableSize = kGainChannels * kGainColumns;
inline constexpr std::size_t kGainFileBytes = kGainTableSize * 8;  // 640

struct GainCell {
  std::size_t channel;
  std::size_t column;
  constexpr std::size_t Index() const { return channel * kGainColumns + column; }
};

// The named cells, in the order of the working coefficients: roll 0, pitch 1, yaw damper 2
// (kp, kd, ki, limit), altitude 3, speed and Mach 4, glide slope 5 (kp, kd, ki), VOR 6,
// navigation computer 7 (kp, kd), heading 8 (kp, kd, ki), localizer 9 (kp, kd), manual pitch
// damper 11 (x_ny_1, met_ny_0).
inline constexpr std::array<GainCell, 32> kNamedGainCells = {{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0},  {2, 1},  {2, 2},
    {2, 3}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1},  {5, 2},  {6, 0},
    {6, 1}, {7, 0}, {7, 1}, {8, 0}, {8, 1}, {8, 2}, {9, 0}, {9, 1}, {11, 0}, {11, 1},
}};
// Their built-in values, in the same order.
inline constexpr std::array<double, 32> kBuiltInGains = {
    3000, 700, 1.0, 50, 150, 30, 50, 100, 150, 200, 100, 20, 50, 50, 200, 100,
    200,  50,  200, 40, 20,  28, 16, 25,  250, 200, 30,  10, 16, 28, 120, -20};
inline constexpr std::size_t kXNy1Cell = 11 * kGainColumns + 0;

// The largest magnitude a named coefficient may have: the built-in ones reach 3000, and a law
// fed a coefficient far beyond that overflows its integrators.
inline constexpr double kGainMagnitudeLimit = 1e6;

// The table as the file's bytes give it when they hold a complete table (at least 640 bytes; a
// longer file is read for its first 640) whose named cells are all finite and within
// +-kGainMagnitudeLimit; otherwise false and `table` as it was.
bool ParseGainTable(std::span<const unsigned char> bytes,
                    std::array<double, kGainTableSize>& table);
// The built-in table: the named cells with their built-in values, the rest 0.
std::array<double, kGainTableSize> BuiltInGainTable();

}  // namespace navcomplex
