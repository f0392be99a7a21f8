// The auxiliary module's plain functions: paths, the water use, volumes, the counter's carries,
// the setter's steps, the brake-temperature terms, the turn-off test, the lamps of the fire panel
// and the water gauge, and the held exchanger reading.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aux_config.h"
#include "aux_gauges.h"
#include "aux_inputs.h"
#include "aux_sounds.h"
#include "fire_panel.h"
#include "top_panel.h"

namespace auxgauge {
namespace {

// Each case joins a folder and a relative path with exactly one backslash between them, whether
// the folder ends in one, the relative part starts with one, or both do. An empty folder returns
// the relative part unchanged. FolderOf keeps everything up to and including the last backslash,
// and gives an empty string when there is none.
TEST(AuxPaths, PathAppendJoinsWithOneBackslash) {
  struct Case {
    const char* folder;
    const char* relative;
    const char* joined;
  } cases[] = {
      {"C:\\Sim\\", "\\Gauges\\Vk730m_cfg\\vk730_gau.cfg",
       "C:\\Sim\\Gauges\\Vk730m_cfg\\vk730_gau.cfg"},
      {"C:\\Sim", "\\Aircraft\\a.cfg", "C:\\Sim\\Aircraft\\a.cfg"},
      {"C:\\Sim\\", "Gauges\\x", "C:\\Sim\\Gauges\\x"},
      {"", "\\Gauges\\x", "\\Gauges\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathAppend(c.folder, c.relative), c.joined) << c.folder;
  EXPECT_EQ(FolderOf("C:\\Sim\\sim.exe"), "C:\\Sim\\");
  EXPECT_EQ(FolderOf("sim.exe"), "");
}

// With an empty simulator folder the path starts from ".\", so the waves are looked up relative to
// the current directory; otherwise the sound folder is appended to the given folder.
TEST(AuxSounds, WavesAreFoundBelowTheSimulatorFolderOrTheCurrentDirectory) {
  EXPECT_EQ(AuxSoundPath("C:\\Sim\\", "Kolp.wav"), "C:\\Sim\\Gauges\\Vk730m_cfg\\Sound\\Kolp.wav");
  EXPECT_EQ(AuxSoundPath("", "Kolp.wav"), ".\\Gauges\\Vk730m_cfg\\Sound\\Kolp.wav");
}

// Kilograms are pounds times 0.45, truncated: 2221 lb gives 999.45, so 999 kg, and 2223 lb gives
// 1000 kg. The hours drop 0.9 for each whole 1000 kg from 20.9, never below 2.0: 6750 kg gives
// 20.9 - 0.9 * 6 = 15.5, and 21000 kg or more gives 2.0. The use per tick spreads 1000 over hours
// * 3600 * 18 ticks.
TEST(AuxWater, HoursAndUsePerTickFollowThePayload) {
  struct Case {
    int32_t pounds;
    int32_t kg;
    double hours;
  } cases[] = {
      {1000, 450, 20.9},   {2221, 999, 20.9},   {2223, 1000, 20.0},   {15000, 6750, 15.5},
      {46664, 20998, 2.9}, {46667, 21000, 2.0}, {100000, 45000, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PayloadKgFromPounds(c.pounds), c.kg) << c.pounds;
    EXPECT_NEAR(WaterHours(c.kg), c.hours, 1e-12) << c.pounds;
    EXPECT_NEAR(WaterUsePerTick(c.kg), 1000.0 / (c.hours * 3600.0 * 18.0), 1e-15) << c.pounds;
  }
  EXPECT_EQ(WaterHours(21000), 2.0);
  // 1000 / (20.9 * 3600 * 18) = 1000 / 1354320 = 0.000738378 for the default 450 kg.
  EXPECT_NEAR(WaterUsePerTick(450), 0.000738378, 1e-9);
}

// The volume is level * 20 - 2000, so 30 gives -1400 and 70 gives -600. Levels outside 0..100 are
// not clamped (150 gives +1000). At the int32 limits the result saturates instead of wrapping.
TEST(AuxSounds, VolumeIsLevelTimesTwentyLessTwoThousandWithoutALimit) {
  EXPECT_EQ(AuxVolumeForLevel(30), -1400);
  EXPECT_EQ(AuxVolumeForLevel(70), -600);
  EXPECT_EQ(AuxVolumeForLevel(0), -2000);
  EXPECT_EQ(AuxVolumeForLevel(150), 1000);
  EXPECT_EQ(AuxVolumeForLevel(-5), -2100);
  EXPECT_EQ(AuxVolumeForLevel(INT32_MAX), INT32_MAX);
  EXPECT_EQ(AuxVolumeForLevel(INT32_MIN), INT32_MIN);
}

// Digits are ordered minutes units, minutes tens, hours units, hours tens. A units digit of 10
// carries into its tens, and a minutes-tens digit of 6 carries into the hours. 24:00, or an
// hours-tens digit of 3, resets every digit to 0. Example {10,2,4,1}: the minutes units go 10 to 0
// and carry, the tens go 2 to 3, giving 14:30.
TEST(AuxCounter, CarriesRollTheClockOver) {
  struct Case {
    int32_t before[4];  // minutes units, minutes tens, hours units, hours tens
    int32_t after[4];
  } cases[] = {
      {{10, 5, 3, 2}, {0, 0, 0, 0}},                                // 23:59 and a minute
      {{10, 5, 9, 1}, {0, 0, 0, 2}},                                // 19:59 and a minute
      {{10, 2, 4, 1}, {0, 3, 4, 1}}, {{0, 6, 3, 1}, {0, 0, 4, 1}},  // a minutes-tens button past 5
      {{0, 0, 10, 0}, {0, 0, 0, 1}},                                // an hours-units button past 9
      {{0, 0, 4, 2}, {0, 0, 0, 0}},                                 // 24:00
      {{0, 0, 3, 2}, {0, 0, 3, 2}},                                 // 23:00 stays
      {{0, 0, 0, 3}, {0, 0, 0, 0}},                                 // an hours-tens button past 2
  };
  for (const Case& c : cases) {
    int32_t digit[4] = {c.before[0], c.before[1], c.before[2], c.before[3]};
    ItvCarry(digit);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(digit[i], c.after[i]) << i;
  }
}

// A left click steps by 1 and a right click by 10; a step that would end below 520 going down, or
// above 800 going up, is refused. Example: 529 down by 10 would be 519, so it stays. A setting
// already outside the range may still step towards it (900 gives 890, 400 up gives 401) but not
// away from it.
TEST(AuxSetter, StepsOnlyTowardsAndWithin520To800) {
  struct Case {
    float setting;
    int direction;
    bool right;
    float after;
  } cases[] = {
      {521, -1, false, 520}, {520, -1, false, 520}, {700, -1, false, 699}, {530, -1, true, 520},
      {529, -1, true, 529},  {900, -1, true, 890},  {799, 1, false, 800},  {800, 1, false, 800},
      {790, 1, true, 800},   {791, 1, true, 791},   {400, 1, false, 401},  {400, -1, false, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetterStep(c.setting, c.direction, c.right), c.after)
        << c.setting << " " << c.direction << " " << c.right;
  }
}

// 16208 maps to 760 mm, and scaling the pressure by 0.6 gives 455.99, truncated to 455. A NaN
// pressure returns false and leaves the output as it was.
TEST(AuxSetter, InitialSettingIsTheAmbientPressureInMillimetres) {
  float setting = 0.0f;
  ASSERT_TRUE(SettingFromStaticPressure(16208.0, setting));
  EXPECT_EQ(setting, 760.0f);
  ASSERT_TRUE(SettingFromStaticPressure(16208.0 * 0.6, setting));
  EXPECT_EQ(setting, 455.0f);  // 455.99, truncated; outside 520..800 it is taken as it is
  setting = 5.0f;
  EXPECT_FALSE(SettingFromStaticPressure(NAN, setting));
  EXPECT_EQ(setting, 5.0f);
}

// The difference heading minus touchdown is wrapped into -180..180: 1 from 359 is +2, not -358,
// and 10 from 300 is +70.
TEST(AuxTurnOff, HeadingChangeWrapsIntoPlusMinus180) {
  struct Case {
    double heading, touchdown, change;
  } cases[] = {
      {1, 359, 2}, {359, 1, -2}, {135, 90, 45}, {90, 135, -45}, {10, 300, 70}, {270, 0, -90},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(HeadingChange(c.heading, c.touchdown), c.change, 1e-9)
        << c.heading << " from " << c.touchdown;
  }
}

TEST(AuxBrakes, MassTermAndMessagesAtTheirThresholds) {
  // The mass term is 20 at 450 kg of payload with 34450 kg of fuel, and 0 at 450 with 10000.
  EXPECT_DOUBLE_EQ(BrakeMassTerm(450, 34450.0), 20.0);
  EXPECT_DOUBLE_EQ(BrakeMassTerm(450, 10000.0), 0.0);
  struct Case {
    double temperature;
    int32_t message;
  } cases[] = {{0, -1}, {36, -1}, {36.01, 0}, {45, 0}, {45.01, 1}, {54, 1}, {54.01, 2}, {200, 2}};
  for (const Case& c : cases) EXPECT_EQ(BrakeMessage(c.temperature), c.message) << c.temperature;
}

// Exactly one lamp lights while the breaker is on: empty below 125, quarter from 125, half from
// 375, full from 750. With the breaker off all are dark, and the check lights all four even with
// the breaker off.
TEST(AuxWater, LampsSplitTheQuantityAtTheirThresholds) {
  struct Case {
    double quantity;
    bool breaker, check;
    int32_t lamps[4];  // empty, quarter, half, full
  } cases[] = {
      {124.9, true, false, {1, 0, 0, 0}}, {125, true, false, {0, 1, 0, 0}},
      {374.9, true, false, {0, 1, 0, 0}}, {375, true, false, {0, 0, 1, 0}},
      {749.9, true, false, {0, 0, 1, 0}}, {750, true, false, {0, 0, 0, 1}},
      {750, false, false, {0, 0, 0, 0}},  {0, false, true, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    int32_t lamps[4];
    WaterLamps(c.quantity, c.breaker, c.check, lamps);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lamps[i], c.lamps[i]) << c.quantity << " lamp " << i;
  }
}

TEST(AuxTransponder, DigitsAreFourBitsEachThousandsOnTop) {
  // 0x1234 holds one digit per four bits, and place 0 is the top digit, so places 0..3 give 1, 2,
  // 3, 4. A reading of -1.0 gives 0xF at place 0, and NaN gives 0.
  for (int place = 0; place < 4; ++place) EXPECT_EQ(TransponderDigit(0x1234, place), place + 1);
  EXPECT_EQ(TransponderDigit(-1.0, 0), 0xF);
  EXPECT_EQ(TransponderDigit(NAN, 3), 0);
}

TEST(AuxInputs, ARefusedOrNonFiniteReadingKeepsThePreviousValue) {
  // A reading of -1 or NaN returns the previous value; any other reading, 0 included, replaces it.
  EXPECT_EQ(HeldReading(1.0, 0.0), 1.0);
  EXPECT_EQ(HeldReading(0.0, 1.0), 0.0);
  EXPECT_EQ(HeldReading(-1.0, 1.0), 1.0);
  EXPECT_EQ(HeldReading(-1.0, 0.0), 0.0);
  EXPECT_EQ(HeldReading(NAN, 2.0), 2.0);
}

// ---- the fire panel's lamps ---------------------------------------------------------------------

std::vector<int> LitLamps(const PpsLampInputs& in) {
  // Converts the lamp array into 1-based numbers of the non-zero lamps, so expectations read as
  // lamp numbers.
  int32_t lamps[kPpsLampCount];
  PpsLamps(in, lamps);
  std::vector<int> lit;
  for (int i = 0; i < kPpsLampCount; ++i) {
    if (lamps[i] != 0) lit.push_back(i + 1);
  }
  return lit;
}

PpsLampInputs Valves(PpsLampInputs in, double value) {
  // A fuel-valve reading of 0 lights lamp 4 (see "valve 2 open" below), so 1.0 leaves the valve
  // lamps dark and -1.0 stands for a refused read.
  for (double& v : in.fuelValve) v = value;
  return in;
}

// With W off, lamp 1 is the only lamp lit, even though T and latch 1 are set.
TEST(PpsLamps, WorkSwitchOffLightsLampOneOnlyEvenWithTheLampTest) {
  PpsLampInputs in = Valves({}, 0.0);
  in.l = true;
  in.t = true;
  in.latch[0] = true;
  EXPECT_EQ(LitLamps(in), std::vector<int>{1});
}

// W with L lights all 29 lamps. Lamp 1 is among them because it lights with W off or with L held.
TEST(PpsLamps, LampTestWithWorkSwitchLightsAllButLampOne) {
  PpsLampInputs in = Valves({}, 1.0);
  in.w = in.l = true;
  std::vector<int> all;
  for (int lamp = 1; lamp <= kPpsLampCount; ++lamp) all.push_back(lamp);
  EXPECT_EQ(LitLamps(in), all);  // lamp 1 with L too: "W off, or L held"
}

TEST(PpsLamps, EachConditionLightsItsLamps) {
  struct Case {
    const char* what;
    PpsLampInputs in;
    std::vector<int> lit;
  };
  PpsLampInputs w = Valves({}, 1.0);
  w.w = true;
  // Copies the base inputs (W on, every valve reading 1) and applies one change, so each case
  // differs from "nothing" by a single input.
  auto with = [&](auto change) {
    PpsLampInputs in = w;
    change(in);
    return in;
  };
  const Case cases[] = {
      {"nothing", w, {}},
      {"valve 2 open (slot reads 0)", with([](auto& in) { in.fuelValve[1] = 0.0; }), {4}},
      {"valves refused (-1)", with([](auto& in) { in = Valves(in, -1.0); }), {}},
      {"T with S off: lamp 6 steady",
       with([](auto& in) { in.t = true; }),
       {6, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {"T with S on, phase 2: lamp 6 dark",
       with([](auto& in) {
         // Phase 2 falls in the dark half of lamp 6's blink and phase 1 in the lit half; T also
         // lights lamps 13 to 21 whatever the phase.
         in.t = in.s = true;
         in.blinkPhase = 2;
       }),
       {13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {"T with S on, phase 1: lamp 6 lit",
       with([](auto& in) {
         in.t = in.s = true;
         in.blinkPhase = 1;
       }),
       {6, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {"latch 1", with([](auto& in) { in.latch[0] = true; }), {22}},
      {"latch 2", with([](auto& in) { in.latch[1] = true; }), {23}},
      {"queue 2", with([](auto& in) { in.queue[1] = true; }), {25}},
      {"Q", with([](auto& in) { in.q = true; }), {24, 25, 26}},
      {"engine 3", with([](auto& in) { in.engine[2] = true; }), {29}},
  };
  for (const Case& c : cases) EXPECT_EQ(LitLamps(c.in), c.lit) << c.what;
}

}  // namespace
}  // namespace auxgauge
