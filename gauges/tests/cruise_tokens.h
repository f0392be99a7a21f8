// The simulator's tokens of a level flight at 270 knots and 3000 m with the three engines at
// cruise power, for the property tests that load every module in flight. Each pair is a token id
// and its value in the simulator's own unit.
#pragma once

#include <cstdint>
#include <utility>

namespace cruise {

inline constexpr std::pair<uint32_t, double> kTokens[] = {
    {60, 0},     {61, 270},    {64, 0.42 * 65536 / 3.2},
    {73, 3000},  {74, 9842.5}, {76, 29.921259842519685},
    {86, 90},    {79, 0},      {77, 0},
    {614, 3000}, {342, 11301}, {341, -4.5},
    {626, 85},   {645, 85},    {664, 85},
    {627, 92},   {646, 92},    {665, 92},
    {638, 5500}, {657, 5500},  {676, 5500},
    {567, 1600}, {577, 1600},  {587, 1600},
    {561, 620},  {571, 620},   {581, 620},
    {558, 0.8},  {568, 0.8},   {578, 0.8},
    {887, 1},    {888, 1},     {889, 1},
    {551, 455},  {336, 1},     {364, 1},
};

}  // namespace cruise
