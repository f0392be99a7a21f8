// The traffic module's cockpit as the simulator loads it, through the test bed: the traffic
// displays' picture, marks and areas, the control panel with its display and transponder knobs,
// the breakers, and the aural alerts through the stand-in's sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tcas_fixture.h"
#include "testbed.h"
#include "wave_file.h"

namespace {

using namespace tcastest;

constexpr char kSoundFolder[] = "gauges\\WJ_ZDR_TCAS_CFG\\SOUND\\";

// The picture's colours as its pixels hold them.
constexpr uint32_t kRaPixel = 0xF09646;
constexpr uint32_t kTaPixel = 0xD9DB4E;
constexpr uint32_t kOtherPixel = 0xD2D2D2;

class TcasCockpit : public TcasFixture {
 protected:
  explicit TcasCockpit(std::initializer_list<std::string> modules = {kModule})
      : TcasFixture(modules) {}

  // Ticks until the slot has been tracked long enough to be drawn (age above 6).
  void UntilDrawn(int slot = 0) {
    for (int i = 0; i < 300 && P(Indexed("TcasSlotAge", slot)) <= 6; ++i) Tick();
    ASSERT_GT(P(Indexed("TcasSlotAge", slot)), 6);
  }

  uint32_t Pixel(const std::string& gauge, int x, int y, testbed::Where where = {}) {
    uint32_t rgb = 0;
    std::string error;
    if (!host().PicturePixel(gauge, x, y, &rgb, &error)) testbed::Fail(where, error);
    return rgb;
  }

  // The pixel at the centre of slot's symbol on the gauge's picture (330 units, a unit a pixel).
  uint32_t SymbolPixel(const std::string& gauge, int slot = 0) {
    const int x = static_cast<int>(std::lround(P(Indexed("TcasSlotX", slot)) + 165));
    const int y = static_cast<int>(std::lround(P(Indexed("TcasSlotY", slot)) + 165));
    return Pixel(gauge, x, y);
  }

  int Drawn(const std::string& gauge, const std::string& text, testbed::Where where = {}) {
    int count = -1;
    std::string error;
    if (!host().PictureTextCount(gauge, text, &count, &error)) testbed::Fail(where, error);
    return count;
  }

  // Expects the last picture to have drawn the text n times; where GDI draws (Win32) the stand-in
  // does not hear of texts, and the pictures' pixels are checked instead.
  void ExpectDrawn(const std::string& gauge, const std::string& text, int n,
                   testbed::Where where = {}) {
#if defined(_WIN32)
    (void)gauge, (void)text, (void)n, (void)where;
#else
    const int got = Drawn(gauge, text, where);
    if (got != n) {
      testbed::Fail(where, gauge + " drew \"" + text + "\" " + std::to_string(got) +
                               " times, not " + std::to_string(n));
    }
#endif
  }

  uint64_t Plays(const std::string& wave) { return host().SoundStarts(wave); }

  // Wave files of 0.1 s for the module's sounds, written before it loads.
  void WriteWaves(std::initializer_list<const char*> waves) {
    for (const char* wave : waves) {
      WriteFile(std::string(kSoundFolder) + wave, testbed::WaveFile(testbed::WaveSpec{}));
    }
  }
};

// ---- the traffic display --------------------------------------------------------------------

TEST_F(TcasCockpit, TagsOfTrafficAboveAndBelow) {
  OwnAircraft();
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  AddAircraft(1, "RA-1", 5.0, 1240);
  AddAircraft(2, "RA-2", -5.0, 1260);
  AddAircraft(3, "RA-3", 0.0, -320, 0, 60, 0, 5.0);
  UntilDrawn(0);
  UntilDrawn(2);
  ExpectDrawn("IVA_81A", "+12", 1);
  ExpectDrawn("IVA_81A", "+13", 1);
  ExpectDrawn("IVA_81A", "-03", 1);
  // Far and slow: other traffic, drawn hollow on a black background.
  EXPECT_EQ(P("TcasSlotClass[0]"), 0);
  EXPECT_EQ(SymbolPixel("IVA_81A", 0), 0u);
  EXPECT_EQ(Pixel("IVA_81A", 0, 329), 0u);
}

TEST_F(TcasCockpit, FlightLevelTagsAndLabel) {
  OwnAircraft(35000);
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  AddAircraft(1, "RA-1", 5.0, 1000);
  UntilDrawn();
  SetP("TcasFlMode", 1);
  SetP("TcasFlCounter", 100);
  Tick();
  ExpectDrawn("IVA_81A", "FL350", 1);
  ExpectDrawn("IVA_81A", "FL360", 1);
  OwnAircraft(17000);
  Tick();
  ExpectDrawn("IVA_81A", "FL---", 1);
}

TEST_F(TcasCockpit, SymbolColoursAtTheirCentres) {
  OwnAircraft();
  SwitchOn(7);
  for (const char* gauge : {"IVA_81A", "IVA_81A_2P", "IVA_81A_VC", "IVA_81A_Dop"}) {
    ASSERT_TRUE(OpenGauge(gauge));
  }
  AddAircraft(1, "RA-1", 0.5, 400);  // near and close in height: a threat at once
  AddAircraft(2, "RA-2", -5.0, 2000);
  UntilDrawn(0);
  UntilDrawn(1);
  for (int i = 0; i < 40 && P("TcasSlotClass[0]") < 2; ++i) Tick();
  const double cls = P("TcasSlotClass[0]");
  ASSERT_GE(cls, 2);
  for (const char* gauge : {"IVA_81A", "IVA_81A_2P", "IVA_81A_VC", "IVA_81A_Dop"}) {
    EXPECT_EQ(SymbolPixel(gauge, 0), cls == 3 ? kRaPixel : kTaPixel) << gauge;
    EXPECT_EQ(SymbolPixel(gauge, 1), 0u) << gauge;  // the hollow diamond of other traffic
    EXPECT_EQ(Pixel(gauge, 329, 0), 0u) << gauge;
  }
  // Other traffic's diamond shows its outline beside the hollow centre.
  const int x = static_cast<int>(std::lround(P("TcasSlotX[1]") + 165));
  const int y = static_cast<int>(std::lround(P("TcasSlotY[1]") + 165));
  EXPECT_EQ(Pixel("IVA_81A", x, y - 8), kOtherPixel);
}

TEST_F(TcasCockpit, AnRaBeyondTheEdgeSitsOnItOtherTrafficBeyondItIsNotDrawn) {
  OwnAircraft();
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  SetP("TcasRangeIndex", 0);                         // 3 nm: 55.8 units a nm
  AddAircraft(1, "RA-1", 0.0, 0, 270, 500, 0, 3.0);  // east, flying at the own aircraft
  AddAircraft(2, "RA-2", -2.5, 2000);
  UntilDrawn(0);
  for (int i = 0; i < 200 && P("TcasSlotClass[0]") < 3; ++i) Tick();
  ASSERT_EQ(P("TcasSlotClass[0]"), 3);
  EXPECT_NEAR(P("TcasSlotRadius[0]"), 123.0, 1e-9);
  EXPECT_NEAR(P("TcasSlotX[0]"), 123.0, 0.5);  // at its bearing, on the circle
  EXPECT_EQ(Pixel("IVA_81A", 288, 165), kRaPixel);
  EXPECT_GT(P("TcasSlotRadius[1]"), 123.0);
  EXPECT_EQ(Pixel("IVA_81A", 165, static_cast<int>(std::lround(P("TcasSlotY[1]"))) + 165 - 8), 0u);
}

// The captain's display and the virtual cockpit's show the same picture, each drawn only where
// it changed on the bitmap it keeps. Closed while the traffic moves and opened again, the
// captain's display gets a new bitmap and shows the whole picture at once.
TEST_F(TcasCockpit, AReopenedDisplayShowsItsWholePicture) {
  OwnAircraft();
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  ASSERT_TRUE(OpenGauge("IVA_81A_VC"));
  AddAircraft(1, "RA-1", 2.0, 1240, 180, 400);
  AddAircraft(2, "RA-2", -3.0, -700, 90, 300, 1500, 1.0);
  AddAircraft(3, "RA-3", 1.0, 300, 270, 350, -800, 2.0);
  UntilDrawn(0);
  UntilDrawn(1);
  UntilDrawn(2);
  const auto expectSamePictures = [&](const char* when) {
    int differing = 0;
    for (int y = 0; y < 330; ++y) {
      for (int x = 0; x < 330; ++x) {
        differing += Pixel("IVA_81A", x, y) != Pixel("IVA_81A_VC", x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0) << when;
  };
  Tick(18);
  expectSamePictures("both open");
  std::string error;
  ASSERT_TRUE(host().CloseGaugeByName("IVA_81A", &error)) << error;
  Tick(36);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  expectSamePictures("opened again");
  int lit = 0;
  for (int y = 0; y < 330; ++y) {
    for (int x = 0; x < 330; ++x) lit += Pixel("IVA_81A", x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 200);  // three symbols with their tags
  Tick(18);
  expectSamePictures("a second later");
}

// Each frame the host asks every open display for its picture, and each is painted once on its
// 330 x 330 bitmap (which the kept picture copies whole): what the host counts of it, as the
// benchmarks read it. A closed display is not painted, and ticks without frames paint nothing.
TEST_F(TcasCockpit, EveryOpenDisplayIsPaintedOnceAFrame) {
  constexpr uint64_t kBitmapBytes = 330 * 330 * 4;
  OwnAircraft();
  SwitchOn(7);
  AddAircraft(1, "RA-1", 2.0, 1240, 180, 400);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  ASSERT_TRUE(OpenGauge("IVA_81A_VC"));
  UntilDrawn(0);
  // The pictures painted over 18 ticks, with frames or without; their bytes are checked here.
  const auto paintedOver18Ticks = [&](bool frames) {
    const simhost::Host::PaintedPictures before = host().Painted();
    if (frames) {
      Tick(18);
    } else {
      host().Fly(18);
    }
    const simhost::Host::PaintedPictures after = host().Painted();
    EXPECT_EQ(after.bytes - before.bytes, (after.pictures - before.pictures) * kBitmapBytes);
    return after.pictures - before.pictures;
  };
  EXPECT_EQ(paintedOver18Ticks(true), 36u);
  std::string error;
  ASSERT_TRUE(host().CloseGaugeByName("IVA_81A_VC", &error)) << error;
  EXPECT_EQ(paintedOver18Ticks(true), 18u);
  EXPECT_EQ(paintedOver18Ticks(false), 0u);
}

TEST_F(TcasCockpit, TheTestShowsItsTargetsWhateverTheFlags) {
  OwnAircraft();
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("IVA_81A"));
  ASSERT_TRUE(OpenGauge("IVA_81A_2P"));
  SetP("TcasTrafficFlag1", 0);
  SetP("TcasTrafficFlag2", 0);
  SetP("tcas_perekl_prav_pos", 1);
  Tick();
  ASSERT_EQ(P("TcasMode"), 1);
  for (const char* gauge : {"IVA_81A", "IVA_81A_2P"}) {
    EXPECT_EQ(SymbolPixel(gauge, 3), kRaPixel) << gauge;
    EXPECT_EQ(SymbolPixel(gauge, 2), kTaPixel) << gauge;
    EXPECT_EQ(SymbolPixel(gauge, 1), kOtherPixel) << gauge;  // the filled diamond, proximate
    EXPECT_EQ(SymbolPixel(gauge, 0), 0u) << gauge;
    ExpectDrawn(gauge, "+10", 1);
    ExpectDrawn(gauge, "-10", 1);
  }
}

TEST_F(TcasCockpit, MarksOfTheIndicator) {
  OwnAircraft();
  while (P("TcasWorkRuns") < 1) Tick();
  // Not working: every mark hidden (-1), the indication -1 while unpowered too.
  SetToken(753, 0);
  Tick();
  for (int element : {1, 3, 5}) EXPECT_EQ(Element("IVA_81A", element).value, -1) << element;
  EXPECT_EQ(Element("IVA_81A", 2).value, -1);
  SetToken(753, 27);
  SwitchOn(7);
  struct Case {
    int selector;
    double status, window, range;
  } cases[] = {
      {7, -1, 0, 3}, {6, 2, 0, 3}, {5, 1, -1, -1}, {4, 1, -1, -1}, {3, 1, -1, -1}, {2, 1, -1, -1},
  };
  for (const Case& c : cases) {
    // Position 5 keeps the mode selected before; VFR shows only through a restored mode.
    if (c.selector == 5) {
      SetP("tcas_rezim_per", 5);
    } else {
      SetP("tcas_perekl_prav_pos", c.selector);
    }
    Tick();
    EXPECT_EQ(Element("IVA_81A", 5).value, c.status) << c.selector;
    EXPECT_EQ(Element("IVA_81A", 1).value, c.window) << c.selector;
    EXPECT_EQ(Element("IVA_81A", 3).value, c.range) << c.selector;
  }
  SetP("tcas_perekl_prav_pos", 1);
  Tick();
  EXPECT_EQ(Element("IVA_81A", 5).value, 3);
  EXPECT_EQ(Element("IVA_81A", 3).value, 3);
  EXPECT_EQ(Element("IVA_81A", 2).value, 8);
  SetToken(65, 40 * 256.0);
  Tick();
  EXPECT_EQ(Element("IVA_81A", 4).value, 30);
}

TEST_F(TcasCockpit, DisplayAreas) {
  OwnAircraft();
  SwitchOn(2);
  // The window area of each display sends the toggle of window 12321, in any mode.
  Click("IVA_81A", Point(180 + 45, 170 + 45));
  Click("IVA_81A_Dop", Point(120 + 45, 110 + 45));
  EXPECT_EQ(KeyCount(0x103CA), 2u);
  EXPECT_EQ(LastKey(0x103CA), 12321u);
  // Range and traffic flag act only in mode 6 or 7.
  Click("IVA_81A", Point(380, 380));
  Click("IVA_81A", Point(420, 90));
  EXPECT_EQ(P("TcasRangeIndex"), 3);
  EXPECT_EQ(P("TcasTrafficFlag1"), 1);
  SetP("tcas_perekl_prav_pos", 6);
  Tick();
  for (int i = 0; i < 4; ++i) Click("IVA_81A", Point(380, 380));
  EXPECT_EQ(P("TcasRangeIndex"), 0);
  for (int i = 0; i < 5; ++i) Click("IVA_81A_VC", Point(420, 380));
  EXPECT_EQ(P("TcasRangeIndex"), 3);
  Click("IVA_81A", Point(420, 90));
  EXPECT_EQ(P("TcasTrafficFlag1"), 0);
  Click("IVA_81A_2P", Point(420, 90));
  EXPECT_EQ(P("TcasTrafficFlag2"), 0);
  EXPECT_EQ(Element("IVA_81A", 3).value, -1);  // the range mark follows the flag
  // A TA or RA in mode 6 or 7 turns both flags on again.
  AddAircraft(1, "RA-1", 0.5, 400);
  for (int i = 0; i < 200 && P("TcasTaPresent") + P("TcasRaPresent") == 0; ++i) Tick();
  EXPECT_EQ(P("TcasTrafficFlag1"), 1);
  EXPECT_EQ(P("TcasTrafficFlag2"), 1);
}

// ---- the control panel ------------------------------------------------------------------------

TEST_F(TcasCockpit, TheCodeWindowAndItsKnobs) {
  OwnAircraft();
  SetToken(38, 0x1234);
  SwitchOn(2);
  ASSERT_TRUE(OpenGauge("TCAS_Pult"));
  Tick();
  ExpectDrawn("TCAS_Pult", "1234", 1);
  EXPECT_EQ(P("TcasTransponderCode"), 1234);
  // Ones at 7: the up knob sends nothing; thousands at 0: the down knob nothing.
  SetToken(38, 0x0057);
  Tick();
  Click("TCAS_Pult", Point(190, 10));
  Click("TCAS_Pult", Point(95, 100));
  EXPECT_EQ(KeyCount(0x10076), 0u);
  EXPECT_EQ(KeyCount(0x10397), 0u);
  // Thousands 0 up and tens 5 down; the simulator changes its code, read on the next tick.
  Click("TCAS_Pult", Point(95, 10));
  EXPECT_EQ(KeyCount(0x10073), 1u);
  EXPECT_EQ(LastKey(0x10073), 0u);
  Click("TCAS_Pult", Point(160, 100));
  EXPECT_EQ(KeyCount(0x10399), 1u);
  EXPECT_EQ(Token(38), 0x1047);
  EXPECT_EQ(P("TcasTransponderCode"), 57);
  Tick();
  EXPECT_EQ(P("TcasTransponderCode"), 1047);
  ExpectDrawn("TCAS_Pult", "1047", 1);
}

TEST_F(TcasCockpit, TheSimulatorsDigitKeysWrapEachDigit) {
  struct Case {
    uint32_t key;
    double before, after;
  } cases[] = {
      {0x10073, 0x7000, 0x0000}, {0x10074, 0x0600, 0x0700}, {0x10075, 0x0050, 0x0060},
      {0x10076, 0x0007, 0x0000}, {0x10397, 0x0000, 0x7000}, {0x10398, 0x0100, 0x0000},
      {0x10399, 0x0050, 0x0040}, {0x1039A, 0x1230, 0x1237},
  };
  for (const Case& c : cases) {
    SetToken(38, c.before);
    SendKey(c.key, 0);
    EXPECT_EQ(Token(38), c.after) << std::hex << c.key;
  }
}

TEST_F(TcasCockpit, TheFlightLevelButtonCountsItsCalls) {
  OwnAircraft(35000);
  SwitchOn(7);
  for (int i = 0; i < 49; ++i) Click("TCAS_Pult", Point(230, 250));
  EXPECT_EQ(P("TcasFlMode"), 0);
  EXPECT_EQ(P("TcasFlCounter"), 98);
  // Every call counts, the press and what follows alike.
  Click("TCAS_Pult", Point(230, 250), simhost::MouseEvent::kRelease);
  EXPECT_EQ(P("TcasFlMode"), 1);
  EXPECT_EQ(P("TcasFlCounter"), 100);
  Tick(299);
  EXPECT_EQ(P("TcasFlMode"), 1);
  Tick();
  EXPECT_EQ(P("TcasFlMode"), 0);
  EXPECT_EQ(P("TcasFlCounter"), 0);
  // Not in standby.
  SetP("tcas_perekl_prav_pos", 2);
  Tick();
  Click("TCAS_Pult", Point(230, 250));
  EXPECT_EQ(P("TcasFlCounter"), 0);
}

TEST_F(TcasCockpit, IdentShowsTwentySeconds) {
  OwnAircraft();
  SwitchOn(3);
  ASSERT_TRUE(OpenGauge("TCAS_Pult"));
  Click("TCAS_Pult", Point(250, 120));
  EXPECT_EQ(P("TcasIdentTicks"), 360);
  Tick(359);
  ExpectDrawn("TCAS_Pult", "IDT", 1);
  ExpectDrawn("TCAS_Pult", "ON", 1);
  Tick();
  ExpectDrawn("TCAS_Pult", "IDT", 0);
}

TEST_F(TcasCockpit, TheTestOnThePanel) {
  OwnAircraft();
  SwitchOn(7);
  ASSERT_TRUE(OpenGauge("TCAS_Pult"));
  Click("TCAS_Pult", Point(170, 230));  // the selector down, six times to the test
  for (int i = 0; i < 5; ++i) Click("TCAS_Pult", Point(170, 230));
  ASSERT_EQ(P("tcas_perekl_prav_pos"), 1);
  Tick();
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 2);
  for (const char* text :
       {"8888", "TA/RA", "3", "5", "10", "15", "SBY", "ON", "ALT", "VFR", "IDT", "R1", "FL2"}) {
    ExpectDrawn("TCAS_Pult", text, 1);
  }
  Tick(35);
  ExpectDrawn("TCAS_Pult", "8888", 1);
  Tick();
  ExpectDrawn("TCAS_Pult", "8888", 0);
  ExpectDrawn("TCAS_Pult", "0110", 1);
  // The test runs 108 ticks; then standby.
  Tick(71);
  EXPECT_EQ(P("TcasMode"), 1);
  Tick();
  EXPECT_EQ(P("TcasMode"), 2);
  ExpectDrawn("TCAS_Pult", "SBY", 1);
  ExpectDrawn("TCAS_Pult", "TA/RA", 0);
}

TEST_F(TcasCockpit, ThePowerKeyStartsTheSystemOnlyWithEverythingPresent) {
  OwnAircraft();
  while (P("TcasWorkRuns") < 1) Tick();
  ASSERT_TRUE(OpenGauge("TCAS_Pult"));
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("tcas_pult_key"), 1);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 1);
  ExpectDrawn("TCAS_Pult", "SBY", 1);
  // Off, a breaker out, on: nothing; the key must be worked again once it is back.
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  Click("TCAS_AZS_OTV", Area(0));
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  EXPECT_EQ(Pixel("TCAS_Pult", 203, 124), 0u);
  Click("TCAS_AZS_OTV_m", Area(0));
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  // Without token 753 above 20 neither.
  SetToken(753, 20);
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  // The left button is the altitude window's, in mode 6 or 7 only.
  SetToken(753, 27);
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  Click("TCAS_Pult", Point(60, 230), simhost::MouseEvent::kRight);
  Tick();
  ASSERT_EQ(P("TcasWorking"), 1);
  Click("TCAS_Pult", Point(60, 230));
  EXPECT_EQ(P("TcasWindowMode"), 0);
  SetP("tcas_perekl_prav_pos", 7);
  Tick();
  for (int expected : {1, 2, 0}) {
    Click("TCAS_Pult", Point(60, 230));
    EXPECT_EQ(P("TcasWindowMode"), expected);
  }
}

TEST_F(TcasCockpit, PanelRangeSelectorAndTransponderButtons) {
  OwnAircraft();
  SwitchOn(2);
  Click("TCAS_Pult", Point(10, 230));
  EXPECT_EQ(P("TcasRangeIndex"), 3);  // standby: the range stays
  Click("TCAS_Pult", Point(130, 280));
  EXPECT_EQ(P("TcasTransponderSelector"), 1);
  for (int i = 0; i < 9; ++i) Click("TCAS_Pult", Point(270, 230));
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 7);
  Tick();
  for (int i = 0; i < 4; ++i) Click("TCAS_Pult", Point(10, 230));
  EXPECT_EQ(P("TcasRangeIndex"), 0);
  Click("TCAS_Pult", Point(100, 230));
  EXPECT_EQ(P("TcasRangeIndex"), 1);
  Click("TCAS_Pult", Point(10, 10));
  EXPECT_EQ(P("TcasConfigReloadDue"), 1);
  Tick();
  EXPECT_EQ(P("TcasConfigReloadDue"), 0);
  // Off, the transponder selector stays.
  SetP("tcas_pult_key", 0);
  Tick();
  Click("TCAS_Pult", Point(130, 280));
  EXPECT_EQ(P("TcasTransponderSelector"), 1);
}

// ---- breakers ---------------------------------------------------------------------------------

TEST_F(TcasCockpit, BreakersShowTheirFramesAndTooltips) {
  struct Case {
    const char* gauge;
    const char* breaker;
    const char* tooltip;
    double on;
  } cases[] = {
      {"TCAS_AZS_VAR_1", "azs_var_1", "TCAS_var_1", 2},
      {"TCAS_AZS_VAR_2", "azs_var_2", "TCAS_var_2", 2},
      {"TCAS_AZS_Proc", "azs_proc", "TCAS_Proc", 2},
      {"TCAS_AZS_OTV", "azs_otv", "TCAS_otv", 2},
      {"TCAS_AZS_VAR_1_m", "azs_var_1", "TCAS_var_1_m", 1},
      {"TCAS_AZS_VAR_2_m", "azs_var_2", "TCAS_var_2_m", 1},
      {"TCAS_AZS_Proc_m", "azs_proc", "TCAS_Proc_m", 1},
      {"TCAS_AZS_OTV_m", "azs_otv", "TCAS_otv_m", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Element(c.gauge, 1).value, c.on) << c.gauge;
    EXPECT_EQ(Tooltip(c.gauge, Area(0)), c.tooltip);
    Click(c.gauge, Area(0));
    EXPECT_EQ(P(c.breaker), 0) << c.gauge;
    EXPECT_EQ(Element(c.gauge, 1).value, 0) << c.gauge;
    Click(c.gauge, Area(0));
  }
}

TEST_F(TcasCockpit, DigTestShowsRawValues) {
  OwnAircraft();
  SwitchOn(6);
  EXPECT_EQ(Element("DigTest", 2).text, "11000.0000");
  EXPECT_EQ(Element("DigTest", 3).text, "0.0000");
  EXPECT_EQ(Element("DigTest", 4).text, "6");
  // Its two areas take the click and change nothing: the readouts, the key and the selector stay.
  Click("DigTest", Area(0));
  Click("DigTest", Area(1));
  Tick();
  EXPECT_EQ(Element("DigTest", 2).text, "11000.0000");
  EXPECT_EQ(Element("DigTest", 3).text, "0.0000");
  EXPECT_EQ(Element("DigTest", 4).text, "6");
  EXPECT_EQ(P("tcas_pult_key"), 1);
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 6);
}

// ---- aural alerts -----------------------------------------------------------------------------

class TcasAural : public TcasCockpit {
 protected:
  TcasAural() : TcasCockpit({}) {}

  void LoadWith(const std::string& config,
                std::initializer_list<const char*> waves = {"WAV_TRAFFIC.wav", "Tumb_fix.wav",
                                                            "WAV_TCAS_OK.wav"}) {
    if (!config.empty()) WriteFile(kConfig, config);
    WriteWaves(waves);
    ASSERT_TRUE(Load(kModule));
  }
};

// A level outside 0..100 is held within it; a text that is no number takes its key's default (70
// for the voices, 30 for the click).
TEST_F(TcasAural, VolumesFollowTheLevelsWithinTheirLimits) {
  struct Case {
    const char* config;
    double voice, click;
  } cases[] = {
      {"", -600, -1400},
      {"[sound]\r\nsound_lev=150\r\nkey_lev=-5\r\n", 0, -2000},
      {"[sound]\r\nsound_lev=abc\r\nkey_lev=99999999999999999999\r\n", -600, -1400},
      {"[sound]\r\nsound_lev=100\r\nkey_lev=0\r\n", 0, -2000},
      {"[sound]\r\nsound_lev=99\r\nkey_lev=1\r\n", -20, -1980},
  };
  for (const Case& c : cases) {
    LoadWith(c.config);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(P(Indexed("TcasSoundVolume", i)), c.voice) << i;
    EXPECT_EQ(P("TcasSoundVolume[16]"), c.click) << c.config;
    simhost::Host::SoundReading r;
    ASSERT_TRUE(host().Sound("WAV_TRAFFIC.wav", &r));
    EXPECT_EQ(r.volume, c.voice);
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(TcasAural, ABreakerClicksOnceWithKeySoundOnly) {
  LoadWith("");
  Tick(10);
  Click("TCAS_AZS_VAR_1", Area(0));
  Tick(5);
  EXPECT_EQ(Plays("Tumb_fix.wav"), 1u);
  ASSERT_TRUE(Unload(kModule));
  LoadWith("[sound]\r\nkey_sound=0\r\n");
  Tick(10);
  Click("TCAS_AZS_VAR_1", Area(0));
  Tick(5);
  EXPECT_EQ(Plays("Tumb_fix.wav"), 1u);  // no more than before
}

TEST_F(TcasAural, ARisingTaSaysTrafficTwiceInARow) {
  LoadWith("");
  OwnAircraft();
  SwitchOn(7);
  SetP("TcasVoiceFlag[15]", 1);
  Tick();
  EXPECT_EQ(P("TcasSoundRepeat[2]"), 2);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 0u);  // nothing yet
  Tick();
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 1u);
  // The wave lasts 0.1 s, two ticks: the second start follows the end of the first.
  simhost::Host::SoundReading r;
  ASSERT_TRUE(host().Sound("WAV_TRAFFIC.wav", &r));
  EXPECT_TRUE(r.playing);
  for (int i = 0; i < 10 && Plays("WAV_TRAFFIC.wav") < 2; ++i) Tick();
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 2u);
  Tick(20);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 2u);
  EXPECT_EQ(P("TcasSoundRepeat[2]"), 0);
}

TEST_F(TcasAural, ATaFromTrafficSaysTrafficTwice) {
  LoadWith("");
  OwnAircraft();
  SwitchOn(6);
  AddAircraft(1, "RA-1", 0.5, 400);
  for (int i = 0; i < 200 && P("TcasVoiceCount[15]") == 0; ++i) Tick();
  ASSERT_EQ(P("TcasVoiceCount[15]"), 1);
  Tick(20);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 2u);
}

TEST_F(TcasAural, SilencedOrStoppedSpeaksNothingLaterEither) {
  LoadWith("[sound]\r\nsound=0\r\n");
  OwnAircraft();
  SwitchOn(7);
  SetP("TcasVoiceFlag[15]", 1);
  SetP("TcasVoiceFlag[14]", 1);
  Tick();
  EXPECT_EQ(P("TcasVoiceFlag[15]"), 0);
  EXPECT_EQ(P("TcasVoiceFlag[14]"), 0);
  // Sound on again: the old requests are gone.
  SetP("sound", 1);
  Tick(20);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 0u);
  EXPECT_EQ(Plays("WAV_TCAS_OK.wav"), 0u);
  // The click sounds whatever `sound` says.
  SetP("sound", 0);
  Click("TCAS_AZS_Proc", Area(0));
  Tick();
  EXPECT_EQ(Plays("Tumb_fix.wav"), 1u);
  // A request while the system does not work is dropped too, with the repeat counters.
  SetP("sound", 1);
  SetP("TcasSoundRepeat[2]", 1);
  SetP("TcasVoiceFlag[15]", 1);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  EXPECT_EQ(P("TcasSoundRepeat[2]"), 0);
  EXPECT_EQ(P("TcasVoiceFlag[15]"), 0);
  Click("TCAS_AZS_Proc", Area(0));
  SetP("tcas_pult_key", 0);
  Tick();
  SetP("tcas_pult_key", 1);
  Tick(20);
  ASSERT_EQ(P("TcasWorking"), 1);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 0u);
}

TEST_F(TcasAural, TheTestEndsWithOkOnce) {
  LoadWith("");
  OwnAircraft();
  SwitchOn(7);
  SetP("tcas_perekl_prav_pos", 1);
  Tick(108);
  EXPECT_EQ(Plays("WAV_TCAS_OK.wav"), 0u);
  Tick();
  EXPECT_EQ(Plays("WAV_TCAS_OK.wav"), 1u);
  EXPECT_EQ(P("TcasVoiceFlag[14]"), 0);
  Tick(20);
  EXPECT_EQ(Plays("WAV_TCAS_OK.wav"), 1u);
}

TEST_F(TcasAural, WithoutADeviceOrWavesNothingPlays) {
  host().SetSoundDeviceRefused(true);
  LoadWith("");
  OwnAircraft();
  SwitchOn(7);
  SetP("TcasVoiceFlag[15]", 1);
  Click("TCAS_AZS_VAR_2", Area(0));
  Tick(10);
  EXPECT_EQ(host().SoundsPlaying(), 0);
  EXPECT_EQ(Plays("WAV_TRAFFIC.wav"), 0u);
  ASSERT_TRUE(Unload(kModule));
  host().SetSoundDeviceRefused(false);
  LoadWith("", {});
  OwnAircraft();
  SwitchOn(7);
  SetP("TcasVoiceFlag[15]", 1);
  SetP("TcasVoiceFlag[0]", 1);
  Click("TCAS_AZS_VAR_2", Area(0));
  Tick(10);
  EXPECT_EQ(host().SoundsPlaying(), 0);
  EXPECT_EQ(P("TcasVoiceFlag[0]"), 0);
}

}  // namespace
