// The flight instruments through the stand-in: the attitude indicators with their switches, test
// switch and slot 41; the electronic and mechanical altimeters with their knobs, counters, alert
// and the simulator's setting; the airspeed, angle-of-attack and turn instruments; the radio
// altimeters with their knobs, test, slant, warm-up, calibration, alert and validity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

// Module name that the fixture loads and that every probe and setter below passes, so all names
// are read from this one module.
constexpr char kModule[] = "navcomplex";
// Key the altimeter knobs send their setting through; tests count its sends and read its last
// value, which here is the setting times 16, for example 1013 × 16 = 16208 and 949 × 16 = 15184.
constexpr uint32_t kKeyAltimeterSetting = 0x101F8;

class Instruments : public testbed::ModuleTest {
 protected:
  Instruments() : ModuleTest({kModule}) {}

  // Reads a module variable by name; Where picks an instance when the name needs one and defaults
  // to none.
  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  // Writes a module variable directly, without a click or a tick.
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // DC power (slot 109) reaches the instruments at the tick after the one that reads it.
  void DcPower() {
    // ASSERT in a void helper returns only from this helper, so a refused write here lets the
    // calling test run on with the slot unset.
    ASSERT_EQ(WriteSlot(109, 1.0), true);
    // Two ticks: the first reads the slot, the second delivers the power, so every caller starts
    // with the instruments already powered.
    Tick(2);
  }
  // A radio altimeter's height in the air with the warm-up run out, at sea level.
  void RadioAltimeterReady(const std::string& n) {
    // Switch for the numbered radio altimeter, n being "1" or "2" as in the variable names.
    Set("SORB_rv_5m_num" + n + "_azs_rv", 1);
    Set("SORB_rv_5m_num" + n + "_progr_alt", 0);
    // Token 342 takes the pressure times 16, the same scaling the steep-bank test uses when it
    // sets 600 × 16 for about 4200 m; 1013.25 × 16 = 16212 is the sea-level value.
    SetToken(342, 1013.25 * 16.0);
  }
};

// ---- lags and filters ----

// A simulator variable that is no number reads as its last number: each lag, filter and held value
// settled on that number stays where it was, with its needle (a gyro's own slow erection goes on),
// and the next number moves them again.
TEST_F(Instruments, AVariableThatIsNoNumberLeavesLagsAndNeedlesWhereTheyWere) {
  // The table uses NaN and both infinities, so a value must be held whether it is not a number or
  // is infinite in either direction.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kNan = std::nan("");
  Set("SORB_azs_auasp", 1);
  Set("SORB_azs_pkp_l", 1);  // gyro 1 powered, gyro 3 not
  for (int slot : {111, 112, 113}) ASSERT_EQ(WriteSlot(slot, 1.0), true);
  RadioAltimeterReady("1");
  SetToken(351, 620.0);  // 1 g
  DcPower();
  // One row per stored value: the token to drive, a good value to settle on, the bad value, a next
  // good value that must move things again, the stored variable and, when it has one, the gauge
  // element that shows it.
  const struct {
    const char* what;
    uint32_t token;
    double good, bad, next;
    const char* stored;
    const char* gauge;  // the needle that shows it, or null
    int element;
  } cases[] = {
      {"airspeed", 61, 300.0, kNan, 320.0, "UsIAirspeed", "US_I", 2},
      {"radio height", 614, 200.0, kNan, 300.0, "RV5_ALT_M", "RV_5M_1", 4},
      {"load factor", 351, 620.0, kInf, 930.0, "AuaspG", "AUASP", 6},
      {"load factor lag", 351, 620.0, -kInf, 930.0, "AuaspLoadFactor", nullptr, 0},
      {"angle of attack", 789, 0.05, kNan, 0.1, "AuaspAlpha", "AUASP", 3},
      {"angle of attack", 789, 0.05, kInf, 0.1, "AuaspAlpha", "AUASP", 3},
      {"pitch, gyro powered", 77, 5.0, kNan, 10.0, "Cgv1PitchErrorOut", nullptr, 0},
      {"pitch, gyro powered", 77, 5.0, kInf, 10.0, "Cgv1PitchErrorOut", nullptr, 0},
      {"pitch, gyro off", 77, 5.0, kNan, 10.0, "SORB_cgv3_error_tang", nullptr, 0},
      {"pitch, gyro off", 77, 5.0, -kInf, 10.0, "SORB_cgv3_error_tang", nullptr, 0},
  };
  // Rows run in order in one fixture, so each starts from the previous row's state; the 400
  // settling ticks make that harmless.
  for (const auto& c : cases) {
    // Two rows share each what text, so the trace adds the stored name and the bad value to tell
    // them apart.
    SCOPED_TRACE(std::string(c.what) + " " + c.stored + " " + std::to_string(c.bad));
    if (c.gauge != nullptr) {
      // The gauge is opened before settling so its needle settles together with the variable.
      ASSERT_TRUE(OpenGauge(c.gauge));
    }
    SetToken(c.token, c.good);
    // The snapshot must come after settling: a lag still moving would drift while the bad number
    // is held and fail the comparison for the wrong reason.
    Tick(400);  // every lag settled
    const double stored = P(c.stored);
    // Rows without a gauge store 0 here and never compare it.
    const double needle = c.gauge != nullptr ? Element(c.gauge, c.element).value : 0.0;
    // A non-finite snapshot would make the tolerance below meaningless, so the row stops here.
    ASSERT_TRUE(std::isfinite(stored));
    SetToken(c.token, c.bad);
    // Three ticks give a lag or filter room to move if it had taken the bad number.
    Tick(3);
    // Relative tolerance: for airspeed settled near 300 it allows about 0.301, for an angle near
    // 0.05 about 0.001.
    EXPECT_NEAR(P(c.stored), stored, 1e-3 * (1.0 + std::fabs(stored)));
    if (c.gauge != nullptr) {
      EXPECT_NEAR(Element(c.gauge, c.element).value, needle, 1e-3 * (1.0 + std::fabs(needle)));
    }
    // One tick of the next good value must move the stored variable off the held number and keep
    // it finite, showing the hold did not freeze the lag.
    SetToken(c.token, c.next);
    Tick();
    EXPECT_TRUE(std::isfinite(P(c.stored)));
    // Exact inequality is enough here: any step toward the new value differs from the held one.
    EXPECT_NE(P(c.stored), stored);
    if (c.gauge != nullptr) {
      EXPECT_NE(Element(c.gauge, c.element).value, needle);
    }
  }
}

// ---- attitude indicators ----

TEST_F(Instruments, SlotFortyOneIsOneOnlyWhileTheLeftIndicatorIsValid) {
  // Only the first row meets all four conditions; each other row breaks one: power off, a pulse
  // this update, the test switch at 0 or at 2.
  const struct {
    double power, pulse, test, failed, slot;
  } cases[] = {
      {1, 0, 1, 0, 1.0}, {0, 0, 1, 0, 0.0}, {1, 1, 1, 0, 0.0}, {1, 0, 0, 0, 0.0}, {1, 0, 2, 0, 0.0},
  };  // a failed gyro is the comparator's to set (see the formula's table)
  // Each row is checked after one tick of its own inputs.
  for (const auto& c : cases) {
    Set("SORB_azs_pkp_l", c.power);
    Set("AbsuAlignPulseTicks", c.pulse);  // the panel's pulse for this update
    Set("BkkTestSwitch", c.test);
    Set("Cgv1Failed", c.failed);
    Tick();
    EXPECT_EQ(Slot(41), c.slot) << c.power << c.pulse << c.test << c.failed;
    // The left flag variable is -1, not drawn, exactly while the slot is 1, and 0, shown,
    // otherwise.
    EXPECT_EQ(P("PkpLeftAttitudeFlag"), c.slot == 1.0 ? -1.0 : 0.0);
  }
}

TEST_F(Instruments, ClosingACoverSwitchesOnAndAClosedCoverLocksTheSwitch) {
  OpenGauge("AZS_PKP_L");
  // The cover variable is 1 when open.
  EXPECT_EQ(P("SORB_azs_pkp_l_kry"), 1.0);  // open at load, switch off
  // A right click closes the cover and, in closing it, turns the switch on; element 1 follows to
  // 1.
  Click("AZS_PKP_L", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_azs_pkp_l_kry"), 0.0);
  EXPECT_EQ(P("SORB_azs_pkp_l"), 1.0);
  EXPECT_EQ(Element("AZS_PKP_L", 1).value, 1.0);
  Click("AZS_PKP_L", Area(0));
  EXPECT_EQ(P("SORB_azs_pkp_l"), 1.0);  // a left click with the cover closed changes nothing
  // The second right click opens the cover and leaves the switch on; had it turned the switch off,
  // the left click after it would have turned it back to 1.
  Click("AZS_PKP_L", Area(0), simhost::MouseEvent::kRight);
  Click("AZS_PKP_L", Area(0));
  EXPECT_EQ(P("SORB_azs_pkp_l"), 0.0);
}

TEST_F(Instruments, TestSwitchDownShowsBothFlagsLightsTheLampAndSpringsBack) {
  // All four switches on so both indicators and the lamp have power before the test.
  for (const char* s : {"SORB_azs_pkp_l", "SORB_azs_pkp_p", "SORB_azs_mgv_k", "SORB_azs_bkk_pit"}) {
    Set(s, 1);
  }
  // Same slots as the lag test, without ASSERT, so a refused write shows only in the expectations.
  for (int slot : {111, 112, 113}) WriteSlot(slot, 1.0);
  // The three gyros level and agreeing, so the comparator fails none.
  for (const char* g : {"1", "2", "3"}) {
    Set(std::string("SORB_cgv") + g + "_error_kren", 0.0);
    Set(std::string("SORB_cgv") + g + "_error_tang", 0.0);
    Set(std::string("Cgv") + g + "BankErrorOut", 0.0);
    Set(std::string("Cgv") + g + "PitchErrorOut", 0.0);
  }
  DcPower();
  OpenGauge("PKP_Left");
  OpenGauge("PKP_Right");
  OpenGauge("BKK_TEST_LAMP");
  // Element 9 is each indicator's flag and element 1 the lamp's light; -1 means not drawn, so with
  // the switch up both flags are hidden and the lamp is off.
  EXPECT_EQ(Element("PKP_Left", 9).value, -1.0);
  EXPECT_EQ(Element("PKP_Right", 9).value, -1.0);
  EXPECT_EQ(Element("BKK_TEST_LAMP", 1).value, -1.0);
  // Both gyros are marked failed before the switch moves, to show the test tick clears them.
  Set("Cgv1Failed", 1);
  Set("Cgv2Failed", 1);
  // Area 1 pushes the test switch down, to 0.
  Click("AZS_BKK_Test", Area(1));
  EXPECT_EQ(P("BkkTestSwitch"), 0.0);
  // After one tick the failures read 0, yet both flags show and slot 41 drops, because the switch
  // at 0 alone breaks validity.
  Tick();
  EXPECT_EQ(P("Cgv1Failed"), 0.0);
  EXPECT_EQ(P("Cgv2Failed"), 0.0);
  EXPECT_EQ(Element("PKP_Left", 9).value, 0.0);
  EXPECT_EQ(Element("PKP_Right", 9).value, 0.0);
  EXPECT_EQ(Element("BKK_TEST_LAMP", 1).value, 0.0);
  EXPECT_EQ(Slot(41), 0.0);
  // Still down after 13 ticks in all; it springs back to 1 on the 14th and the lamp goes out.
  Tick(12);
  EXPECT_EQ(P("BkkTestSwitch"), 0.0);
  Tick();
  EXPECT_EQ(P("BkkTestSwitch"), 1.0);
  EXPECT_EQ(Element("BKK_TEST_LAMP", 1).value, -1.0);
}

TEST_F(Instruments, HorizonAdjustmentStopsAt135AndShiftsTheSphereWithinFortyDegrees) {
  OpenGauge("PKP_Left");
  // Each area 1 click adds 5; 27 clicks reach 135 from 0 and the other 3 stay at the stop.
  for (int i = 0; i < 30; ++i) Click("PKP_Left", Area(1));
  EXPECT_EQ(P("SORB_pkp_l_tang_dop"), 135.0);
  // Element 15 shows the adjustment itself.
  EXPECT_EQ(Element("PKP_Left", 15).value, 135.0);
  const struct {
    double pitch, offset;
  } cases[] = {{0.0, 13.5 * 1.5}, {10.0, 23.5 * 1.5}, {26.5, 60.0}, {30.0, 60.0}};
  for (const auto& c : cases) {
    Set("AdiLeftPitch", c.pitch);
    // Element 1 is the sphere; its y is its vertical offset.
    EXPECT_DOUBLE_EQ(Element("PKP_Left", 1).y, c.offset) << c.pitch;
  }
  // Area 0 steps back by 5.
  Click("PKP_Left", Area(0));
  EXPECT_EQ(P("SORB_pkp_l_tang_dop"), 130.0);
  EXPECT_EQ(P("SORB_pkp_p_tang_dop"), 0.0);  // each indicator has its own
}

TEST_F(Instruments, DirectorTestParksBothBarsAndShowsTheFlagsOnBothIndicators) {
  // With the director test active both bars park whatever the commands: pitch bar element 5 at y
  // -60, roll bar element 6 at 60, and elements 7 and 8 read 0, drawn.
  Set("AtTestActive", 1);
  for (const char* g : {"PKP_Left", "PKP_Right"}) {
    OpenGauge(g);
    EXPECT_EQ(Element(g, 5).y, -60.0) << g;
    EXPECT_EQ(Element(g, 6).value, 60.0) << g;
    EXPECT_EQ(Element(g, 7).value, 0.0) << g;
    EXPECT_EQ(Element(g, 8).value, 0.0) << g;
  }
  Set("AtTestActive", 0);
  Set("AdiGlideNoSignal", 0);
  Set("AdiLocNoSignal", 0);
  // Commands scale by 7 for pitch and by -2.8 for roll: 2 gives 14 and 5 gives -14.
  Set("AdiPitchCommand", 2.0);
  Set("AdiRollCommand", 5.0);
  EXPECT_EQ(Element("PKP_Left", 5).y, 14.0);
  EXPECT_EQ(Element("PKP_Left", 6).value, -14.0);
}

TEST_F(Instruments, SpeedIndexStaysCentredWhileTheAutothrottleIsOff) {
  OpenGauge("PKP_Left");
  // Autothrottle off: element 11 stays at 0 whatever the index.
  Set("AbsuSpeedIndex", 20.0);
  EXPECT_EQ(Element("PKP_Left", 11).y, 0.0);
  Set("AT_ON", 1);
  // On, the index moves with opposite sign, 20 to -20; -80 would give 80 but reads 55, the limit
  // reached here.
  EXPECT_EQ(Element("PKP_Left", 11).y, -20.0);
  Set("AbsuSpeedIndex", -80.0);
  EXPECT_EQ(Element("PKP_Left", 11).y, 55.0);
}

TEST_F(Instruments, OnlyTheRightSlipBallTurns) {
  // The left slip ball slides by -80 × 0.325 = -26 and never turns; the right one turns by 80 ×
  // 0.1375 = 11 degrees.
  SetToken(69, 100.0);
  OpenGauge("PKP_Left");
  OpenGauge("PKP_Right");
  EXPECT_DOUBLE_EQ(Element("PKP_Left", 13).value, -80.0 * 0.325);
  EXPECT_EQ(Element("PKP_Left", 13).rotation, 0.0);
  EXPECT_DOUBLE_EQ(Element("PKP_Right", 13).rotation, 80.0 * 0.1375);
}

// ---- barometric altimeters ----

TEST_F(Instruments, InitialisationSendsTheStandardSetting) {
  // Loading the module sends the setting once, 16208 = 1013 × 16; the simulator then holds 1013
  // and its inches of mercury, 1013 / 33.864 ≈ 29.914.
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting), 1u);
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 16208u);
  EXPECT_EQ(Token(75), 1013.0);
  EXPECT_NEAR(Token(76), 29.914, 0.001);  // inches of mercury
}

TEST_F(Instruments, PressureKnobStopsAt700AndSendsOnlyInsideTheKeysWindow) {
  // The altimeter's switch and DC power: with both, the knob turns and sends.
  Set("SORB_azs_vbe_1", 1);
  DcPower();
  OpenGauge("VBE_1");
  const uint64_t before = KeyCount(kKeyAltimeterSetting);
  for (int i = 0; i < 64; ++i) Click("VBE_1", Area(2));  // 1013 -> 949
  EXPECT_EQ(P("Vbe1Pressure"), 949.0);
  // Each of the 64 steps sent one key, the last 949 × 16 = 15184.
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting) - before, 64u);
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 15184u);
  // One more step reaches 948, outside the range the key is sent for, so nothing is sent.
  Click("VBE_1", Area(2));
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting) - before, 64u);  // 948 is not sent
  // 300 further steps stop at 700, the knob's lower stop, without a send.
  for (int i = 0; i < 300; ++i) Click("VBE_1", Area(2));
  EXPECT_EQ(P("Vbe1Pressure"), 700.0);
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting) - before, 64u);
  // 700 + 249 = 949; only the last key is checked afterward.
  for (int i = 0; i < 249; ++i) Click("VBE_1", Area(3));
  EXPECT_EQ(P("Vbe1Pressure"), 949.0);
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 15184u);
  // The tooltip pads three digits to four characters with a leading space.
  EXPECT_EQ(Tooltip("VBE_1", Area(2)), " 949");
}

TEST_F(Instruments, RightClickSendsTheStandardSettingEvenUnpowered) {
  // No switch and no DC power, yet the right click still sends.
  OpenGauge("VBE_1");
  const uint64_t before = KeyCount(kKeyAltimeterSetting);
  Click("VBE_1", Area(3), simhost::MouseEvent::kRight);
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting) - before, 1u);
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 16208u);
  EXPECT_EQ(Tooltip("VBE_1", Area(3)), "1013");
}

TEST_F(Instruments, PowerLossResetsTheElectronicAltimeterWithoutTellingTheSimulator) {
  Set("SORB_azs_vbe_1", 1);
  DcPower();
  OpenGauge("VBE_1");
  // Area 2 steps the pressure down one to 1012, area 0 dims the face, area 5 preselects 100 m.
  Click("VBE_1", Area(2));
  Click("VBE_1", Area(0));  // dim face
  Click("VBE_1", Area(5));  // preselect 100 m
  EXPECT_EQ(P("Vbe1Pressure"), 1012.0);
  const uint64_t sent = KeyCount(kKeyAltimeterSetting);
  // Only the altimeter's switch goes off; DC power stays on.
  Set("SORB_azs_vbe_1", 0);
  Tick();
  // Power loss puts the pressure back to 1013 and clears dim and preselect but sends no key, so
  // the simulator stays at 1012 while the altimeter shows 1013.
  EXPECT_EQ(P("Vbe1Pressure"), 1013.0);
  EXPECT_EQ(P("Vbe1Dim"), 0.0);
  EXPECT_EQ(P("Vbe1AltitudeSelect"), 0.0);
  EXPECT_EQ(KeyCount(kKeyAltimeterSetting), sent);
  EXPECT_EQ(Token(75), 1012.0);                // the simulator keeps the last setting it was sent
  EXPECT_EQ(Element("VBE_1", 1).value, -1.0);  // the face goes dark
}

TEST_F(Instruments, AHeldKnobStepsByFiveAfterNinetyTicksAndByOneAfterTenIdle) {
  Set("SORB_azs_vbe_1", 1);
  DcPower();
  OpenGauge("VBE_1");
  std::string error;
  // Hold keeps area 3 pressed for 95 ticks and reports a failure through error.
  ASSERT_TRUE(host().Hold("VBE_1", Area(3), simhost::MouseEvent::kLeft, 95, &error)) << error;
  // After 90 held ticks the step is 5; the pressure ends at 1080 after the 95.
  EXPECT_EQ(P("VbeKnobStep"), 5.0);
  EXPECT_EQ(P("Vbe1Pressure"), 1080.0);
  // Ten ticks with the knob released bring the step back to 1.
  Tick(10);
  EXPECT_EQ(P("VbeKnobStep"), 1.0);
}

TEST_F(Instruments, MinusSevenMetresShowsBarsBlanksMinusAndFiveWithTheNeedleHidden) {
  Set("SORB_azs_vbe_1", 1);
  // Token 335 at 2 is the unit setting for metres; the feet test keeps it away from 2.
  SetToken(335, 2);
  // -7 m rounds to a reading of 5, the sign shown apart.
  SetToken(74, -7.0);
  DcPower();
  OpenGauge("VBE_1");
  Tick();
  // Left to right reverses the units-first order: 11 bars, two blanks at -1, 10 the minus, then
  // the 5.
  const double want[5] = {11, -1, -1, 10, 5};  // left to right: elements 8..12
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Element("VBE_1", 8 + i).value, want[i]) << i;
  // Below zero the needle, element 17, is hidden.
  EXPECT_TRUE(Element("VBE_1", 17).hidden);
  SetToken(74, 7.0);
  Tick();
  EXPECT_FALSE(Element("VBE_1", 17).hidden);
  // The needle: 0.36 degrees a unit less a quarter turn, by one turn into 0..360.
  EXPECT_NEAR(Element("VBE_1", 17).value, 5 * 0.36 - 90.0 + 360.0, 1e-9);
  // vbe_str_pos is the same angle without the quarter turn, also kept within 0..360.
  EXPECT_NEAR(P("vbe_str_pos"), 5 * 0.36, 1e-9);
  SetToken(74, 1234.0);
  Tick();
  // 1234 reads 1235; 1235 × 0.36 = 444.6, less 90 is 354.6, already in range, while vbe_str_pos
  // takes one turn off to 84.6.
  EXPECT_NEAR(Element("VBE_1", 17).value, 1235 * 0.36 - 90.0, 1e-9);
  EXPECT_NEAR(P("vbe_str_pos"), 1235 * 0.36 - 360.0, 1e-9);
}

TEST_F(Instruments, FeetModeReadsToFifteenFeet) {
  Set("SORB_azs_vbe_1", 1);
  SetToken(74, 1234.0);  // feet: the unit setting is not 2
  DcPower();
  Set("Vbe1Toggle", 1);
  Tick();
  // Feet read to multiples of 15: 1230 = 82 × 15 lies 4 from 1234, 1245 lies 11.
  EXPECT_EQ(P("Vbe1Reading"), 1230.0);
}

TEST_F(Instruments, AnAltitudeThatIsNoNumberKeepsTheCountersAndDrums) {
  Set("SORB_azs_vbe_1", 1);
  Set("SORB_azs_uvid", 1);
  SetToken(335, 2);
  SetToken(74, 1234.0);
  DcPower();
  // In metres 1234 reads 1235, the multiple of 5 one away.
  EXPECT_EQ(P("Vbe1Reading"), 1235.0);
  const double drum = P("UvidAltitudeDrums[1]");
  // NaN and values far outside the 32-bit range all leave the reading and the drum as they were.
  for (double bad : {std::nan(""), 1e300, -1e300}) {
    SetToken(74, bad);
    Tick();
    EXPECT_EQ(P("Vbe1Reading"), 1235.0) << bad;
    EXPECT_EQ(P("UvidAltitudeDrums[1]"), drum) << bad;
  }
}

TEST_F(Instruments, PreselectAlertSoundsApproachingAndLeavingTheBand) {
  Set("SORB_azs_vbe_1", 1);
  SetToken(335, 2);
  DcPower();
  // Preselect 1000 m; VbeAlertTicks counts the remaining alert ticks down.
  Set("Vbe1AltitudeSelect", 1000);
  const struct {
    double altitude, ticks;
  } path[] = {{0, 0}, {849, 0}, {851, 17}, {900, 16}, {960, 15}, {1000, 14}};
  for (const auto& p : path) {
    SetToken(74, p.altitude);
    Tick();
    EXPECT_EQ(P("VbeAlertTicks"), p.ticks) << p.altitude;
  }
  // 14 more ticks run it out.
  Tick(14);
  EXPECT_EQ(P("VbeAlertTicks"), 0.0);
  // 1061 is 61 m past the preselect, out of the 60 m band the climb had entered, so a new count of
  // 17 starts.
  SetToken(74, 1061);
  Tick();
  EXPECT_EQ(P("VbeAlertTicks"), 17.0);  // left the 60 m band after being in it
  // With 295 selected, altitudes 0 and 500 lie 295 and 205 m away, never within 150, so the count
  // stays 0.
  Set("Vbe1AltitudeSelect", 295);
  SetToken(74, 0);
  Tick();
  EXPECT_EQ(P("VbeAlertTicks"), 0.0);
  SetToken(74, 500);
  Tick();
  EXPECT_EQ(P("VbeAlertTicks"), 0.0);
}

TEST_F(Instruments, UvoAtTheSimulatorsSettingReadsTheStandardAltitudeAndItsKnobSends) {
  SetToken(335, 2);
  SetToken(74, 1500.0);
  // 760 mm / 25.4 mm to the inch ≈ 29.92, the standard setting in inches.
  SetToken(76, 760.0 / 25.4);
  // The air-data system powered: its switch, DC power and bus 5.
  Set("SORB_svs_azs_vkl", 1);
  ASSERT_EQ(WriteSlot(113, 1.0), true);
  DcPower();
  Tick();
  ASSERT_EQ(P("SvsPowered"), 1.0);
  // With the simulator at the standard setting the indicated altitude equals the altitude, the
  // 1500 m of token 74.
  EXPECT_EQ(P("UvoIndicated"), P("UvoAltitude"));
  EXPECT_NEAR(P("UvoAltitude"), 1500.0, 1e-9);
  OpenGauge("UVO");
  // Area 1 steps the setting half a millimetre to 760.5 and sends it.
  Click("UVO", Area(1));
  EXPECT_EQ(P("SORB_uvo_koh_zad_pos"), 760.5);
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 16222u);
  EXPECT_EQ(Tooltip("UVO", Area(1)), "1013.7 MB    29.94 IN HG");
}

// ---- air-data instruments ----

TEST_F(Instruments, SixtyKnotsShowsTheDialsLowerStop) {
  SetToken(61, 60.0);
  // 60 knots is below the dial, so the reading is held at its 125 lower stop and the needle at
  // -90.
  OpenGauge("US_I");
  Tick();
  EXPECT_EQ(P("UsIAirspeed"), 125.0);
  EXPECT_EQ(Element("US_I", 2).value, -90.0);
  EXPECT_EQ(Named("US"), 0.0);
}

// Each instrument's elements after its background: the face first, then its moving parts in the
// order of its table, so the last one stands at the index the table gives it.
TEST_F(Instruments, EachInstrumentDrawsItsFaceThenItsMovingParts) {
  SetToken(61, 60.0);
  DcPower();
  const struct {
    const char* gauge;
    int index;
    double value;  // at rest: 60 knots, no warning, breakers off, autopilot off
  } cases[] = {
      {"US_I", 2, -90.0},                        // airspeed needle at the lower stop
      {"US_I_2P", 2, -90.0}, {"UM_1", 2, 36.0},  // Mach needle at Mach 0
      {"AUASP", 9, -1.0},                        // warning lamp, not drawn
      {"EUP", 3, -90.0},                         // turn needle, breaker off
      {"IN_3", 2, 0.0},                          // slider centred
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenGauge(c.gauge)) << c.gauge;
    // One tick after opening so the elements take their rest values.
    Tick();
    EXPECT_EQ(Element(c.gauge, 1).value, 0.0) << c.gauge;  // the face, a still image
    EXPECT_EQ(Element(c.gauge, c.index).value, c.value) << c.gauge;
  }
}

TEST_F(Instruments, CriticalSectorFollowsFlapsAndMachAtItsRate) {
  Set("SORB_azs_auasp", 1);
  DcPower();
  // Flaps at 28, outside 2..20, give a target of 12.
  SetToken(907, 28.0);
  Set("AbsuFlaps", 28.0);
  // After two ticks the target is set but the sector has only begun moving down from its higher
  // start.
  Tick(2);
  EXPECT_EQ(P("AuaspSectorTarget"), 12.0);
  const double sector = P("AuaspSector");
  EXPECT_LT(sector, 14.0);
  Tick();
  // The sector moves 0.03 a tick toward the target.
  EXPECT_NEAR(P("AuaspSector"), sector - 0.03, 1e-9);
  // 80 ticks cover up to 2.4, more than the gap under 2 left, and the sector lands on 12 once
  // within a last step.
  Tick(80);
  EXPECT_EQ(P("AuaspSector"), 12.0);
}

TEST_F(Instruments, AngleOfAttackTestShowsElevenDegreesAndTwoPointFourG) {
  Set("SORB_azs_auasp", 1);
  DcPower();
  // Test switch position 2 drives the test values.
  Set("AuaspTestSwitch", 2);
  Tick();
  EXPECT_EQ(P("AuaspAlpha"), 11.0);
  EXPECT_EQ(P("AuaspG"), 2.4);
  EXPECT_EQ(P("AuaspGWarn"), 1.0);
  EXPECT_EQ(P("AuaspAlphaWarn"), 0.0);  // the sector is still far above
}

TEST_F(Instruments, TurnIndicatorWithItsBreakerOffRestsAtMinusNinety) {
  // Token 70 at 200 with the breaker off leaves the needle at rest.
  SetToken(70, 200.0);
  Tick();
  // The custom variable maps -30..30 degrees to 0..512: rest at 0 gives (0 + 30) / 60 × 512 = 256;
  // slot 60 carries the needle less 90.
  EXPECT_EQ(Named("CUSTOM_EUP"), 256.0);
  EXPECT_EQ(Slot(60), -90.0);
  Set("SORB_azs_eup", 1);
  Tick();
  // Breaker on: 200 gives 14.7 degrees, so (14.7 + 30) / 60 × 512 ≈ 381.4 and slot 60 reads -75.3.
  EXPECT_NEAR(*Named("CUSTOM_EUP"), (14.7 + 30.0) / 60.0 * 512.0, 1e-9);
  EXPECT_NEAR(*Slot(60), 14.7 - 90.0, 1e-9);
}

TEST_F(Instruments, PitchActuatorSliderShowsTheCommandOnlyWhileTheAutopilotIsPowered) {
  OpenGauge("IN_3");
  Set("AbsuRa56PitchCmd", 10.0);
  // Autopilot unpowered: the slider stays centred.
  Set("AbsuPowered", 0);
  EXPECT_EQ(Element("IN_3", 2).value, 0.0);
  Set("AbsuPowered", 1);
  // Powered, 10 × 0.672 = 6.72; 100 would give 67.2 but the slider stops at 30.
  EXPECT_DOUBLE_EQ(Element("IN_3", 2).value, 6.72);
  Set("AbsuRa56PitchCmd", 100.0);
  EXPECT_EQ(Element("IN_3", 2).value, 30.0);
}

// ---- radio altimeters ----

TEST_F(Instruments, DecisionHeightKnobsStepAcrossBothScales) {
  OpenGauge("RV_5M_1");
  // From the 200 default, ten steps of 10 reach 100 and the eleventh drops to 97.5 on the finer
  // scale.
  for (int i = 0; i < 11; ++i) Click("RV_5M_1", Area(0));
  EXPECT_EQ(P("SORB_rv_5m_num1_warn_alt"), 97.5);
  // Up: one step to 100, then 10 a step; 100 clicks reach the 750 stop and stay there.
  for (int i = 0; i < 100; ++i) Click("RV_5M_1", Area(1));
  EXPECT_EQ(P("SORB_rv_5m_num1_warn_alt"), 750.0);
  // The knobs move only the first altimeter's value.
  EXPECT_EQ(P("SORB_rv_5m_num2_warn_alt"), 200.0);
}

TEST_F(Instruments, TestButtonReadsFifteenLightsTheLampAndSoundsTheAlert) {
  RadioAltimeterReady("1");
  SetToken(614, 500.0);
  DcPower();
  // 500 m reads 498.5, the raw height less a 1.5 m offset.
  EXPECT_EQ(P("RV5_ALT_M"), 498.5);
  OpenGauge("RV_5M_1");
  // Pressing the test button forces a reading of 15 after two ticks and lights element 7.
  Click("RV_5M_1", Area(2));
  Tick(2);
  EXPECT_EQ(P("RV5_ALT_M"), 15.0);
  EXPECT_EQ(Element("RV_5M_1", 7).value, 0.0);
  Tick(8);
  // Eight ticks later the alert sounds while the button is still held.
  EXPECT_EQ(P("Rv5m1Alert"), 1.0);
  EXPECT_EQ(P("Rv1TestActive"), 1.0);
  // Release; two ticks later the real height is back and the alert is off.
  Click("RV_5M_1", Area(2), simhost::MouseEvent::kRelease);
  Tick(2);
  EXPECT_EQ(P("RV5_ALT_M"), 498.5);
  EXPECT_EQ(P("Rv5m1Alert"), 0.0);
}

TEST_F(Instruments, SteepBankReads850AndShowsTheFlagOnlyLow) {
  RadioAltimeterReady("1");
  // Token 79 at 100 gives the steep bank of the test's name; the reading goes to the 850 stop.
  SetToken(79, 100.0);
  DcPower();
  EXPECT_EQ(P("RV5_ALT_M"), 850.0);
  Tick();
  // Low, the flag shows and the height is invalid, so AbsuRadioAltitude gets 3000.
  EXPECT_EQ(P("RV5_BLENK"), 1.0);
  EXPECT_EQ(P("Rv1Valid"), 0.0);
  EXPECT_EQ(P("AbsuRadioAltitude"), 3000.0);
  // Same scaling, 600 × 16; above 3000 m the flag hides and this powered altimeter's height counts
  // as valid.
  SetToken(342, 600.0 * 16.0);  // about 4200 m
  Tick();
  EXPECT_EQ(P("RV5_BLENK"), 0.0);
  EXPECT_EQ(P("Rv1Valid"), 1.0);
}

TEST_F(Instruments, AnUnpoweredAltimeterAtAltitudeGivesNoHeight) {
  SetToken(342, 600.0 * 16.0);
  Tick(2);
  EXPECT_EQ(P("RV5_BLENK"), 0.0);  // the flag hides above 3000 m whatever the power
  EXPECT_EQ(P("Rv1Valid"), 0.0);
  // Invalid, the height still goes out as 3000.
  EXPECT_EQ(P("AbsuRadioAltitude"), 3000.0);
  EXPECT_EQ(P("Rv1TestActive"), 0.0);
}

TEST_F(Instruments, AfterPowerUpTheNeedleWaitsAtTheStopThenFallsFourMetresATick) {
  // Switch on, zero height, sea-level pressure and no DcPower call; the warm-up still runs.
  Set("SORB_rv_5m_num1_azs_rv", 1);
  SetToken(614, 0.0);
  SetToken(342, 1013.25 * 16.0);
  // 780 ticks in, the needle still waits at the 850 stop.
  Tick(780);
  EXPECT_EQ(P("RV5_ALT_M"), 850.0);
  int firstBelow = 0;
  // Stops at the first tick below 850 or at 800; firstBelow stays 0 if none, failing the lower
  // bound.
  for (int t = 781; t <= 800 && firstBelow == 0; ++t) {
    Tick();
    if (P("RV5_ALT_M") < 850.0) firstBelow = t;
  }
  EXPECT_GE(firstBelow, 785);
  EXPECT_LE(firstBelow, 795);
  const double h = P("RV5_ALT_M");
  Tick();
  // Once falling it drops exactly 4 m a tick.
  EXPECT_EQ(P("RV5_ALT_M"), h - 4.0);
}

TEST_F(Instruments, GroundCalibrationMakesTwoMetresReadZero) {
  // Token 60 at 1 with a raw height of 2 m; after 1010 ticks the zero offset has taken the 2 m, so
  // 2 - 2 reads 0 and the height is valid.
  SetToken(60, 1.0);
  SetToken(614, 2.0);
  SetToken(342, 1013.25 * 16.0);
  Set("SORB_rv_5m_num1_azs_rv", 1);
  Tick(1010);
  EXPECT_EQ(P("SORB_rv_5m_num1_alt_0"), 2.0);
  EXPECT_EQ(P("RV5_ALT_M"), 0.0);
  EXPECT_EQ(P("Rv1Valid"), 1.0);
}

TEST_F(Instruments, AlertLastsNineteenCyclesAndRearmsOnlyAboveTheDecisionHeight) {
  RadioAltimeterReady("1");
  // Start above the 200 m decision height so the drop to 100 crosses it.
  SetToken(614, 300.0);
  DcPower();
  SetToken(614, 100.0);
  int on = 0;
  // Counts the ticks with the alert on over 200: nineteen cycles of about four ticks each, with
  // four of slack either way.
  for (int t = 0; t < 200; ++t) {
    Tick();
    if (P("Rv5m1Alert") == 1.0) ++on;
  }
  EXPECT_GE(on, 19 * 4 - 4);
  EXPECT_LE(on, 19 * 4 + 4);
  EXPECT_EQ(P("Rv5m1Alert"), 0.0);
  // Staying below does not sound it again.
  Tick(40);
  EXPECT_EQ(P("Rv5m1Alert"), 0.0);  // still below: no second alert
  // Two ticks above rearm it; dropping back sounds it within ten ticks.
  SetToken(614, 300.0);
  Tick(2);
  SetToken(614, 100.0);
  Tick(10);
  EXPECT_EQ(P("Rv5m1Alert"), 1.0);
}

TEST_F(Instruments, TheSecondAltimetersHeightMovesOnlyWhileItsNeedleIsDrawn) {
  RadioAltimeterReady("2");
  SetToken(614, 100.0);
  DcPower();
  // With its gauge closed the second altimeter's height stays 0, though powered and ready.
  EXPECT_EQ(P("Rv5m2Height"), 0.0);
  OpenGauge("RV_5M_2");
  Tick();
  // Opening the gauge and one tick give 98.5, the 100 m raw height less its offset.
  EXPECT_EQ(P("Rv5m2Height"), 98.5);
}

// Each row of faces and drums through a value set, changed and set back, ticked once each: the
// row shows the first value's digits again after the return, and the changed value's in between.
TEST_F(Instruments, FacesAndDrumsFollowAValueThatChangesAndReturns) {
  // Both the electronic and the mechanical altimeter powered, in metres, at 1234 m.
  Set("SORB_azs_vbe_1", 1);
  Set("SORB_azs_uvid", 1);
  SetToken(335, 2);
  SetToken(74, 1234.0);
  DcPower();
  // Joins elements name[0]..name[count-1] into one string so a whole row compares at once.
  const auto row = [this](const std::string& name, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += std::to_string(P(name + "[" + std::to_string(i) + "]")) + " ";
    }
    return text;
  };
  // Each case has a setter, a first and a second value, and the row of faces or drums that shows
  // them.
  const struct {
    const char* what;
    std::function<void(double)> set;
    double first, second;
    const char* faces;
    int count;
  } cases[] = {
      {"altitude", [this](double v) { SetToken(74, v); }, 1234.0, 56.0, "Vbe1AltitudeFaces", 5},
      {"altitude below zero", [this](double v) { SetToken(74, v); }, 1234.0, -56.0,
       "Vbe1AltitudeFaces", 5},
      {"preselect", [this](double v) { Set("Vbe1AltitudeSelect", v); }, 1200.0, 3400.0,
       "Vbe1PreselectFaces", 5},
      {"units toggle", [this](double v) { Set("Vbe1Toggle", v); }, 0.0, 1.0, "Vbe1PreselectFaces",
       5},
      {"pressure", [this](double v) { Set("Vbe1Pressure", v); }, 1013.0, 987.0, "Vbe1PressureFaces",
       4},
      {"uvid altitude", [this](double v) { SetToken(74, v); }, 1234.0, 987.0, "UvidAltitudeDrums",
       4},
      {"uvid setting", [this](double v) { Set("SORB_koh_zad_pos", v); }, 1013.0, 998.0,
       "UvidPressureDrums", 4},
  };
  for (const auto& c : cases) {
    // Preselect reset to 1200 before every case, so each case starts from the same preselect
    // whatever the previous case left.
    Set("Vbe1AltitudeSelect", 1200.0);
    c.set(c.first);
    Tick();
    const std::string first = row(c.faces, c.count);
    c.set(c.second);
    Tick();
    const std::string second = row(c.faces, c.count);
    // The second value must change the row.
    EXPECT_NE(second, first) << c.what;
    c.set(c.first);
    Tick();
    // Back at the first value the row must match at once and again a tick later, so a row that
    // lags or drifts after the return is caught.
    EXPECT_EQ(row(c.faces, c.count), first) << c.what;
    Tick();
    EXPECT_EQ(row(c.faces, c.count), first) << c.what;
  }
}

}  // namespace
}  // namespace navcomplex
