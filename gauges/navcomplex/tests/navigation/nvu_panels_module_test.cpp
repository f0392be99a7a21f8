// The navigation computer's control panels through the stand-in: the manual set change by the
// preset knob and the turn lamp, the coordinate correction, the wind, variation, desired-track
// and map-angle setters, the plotter pen and the annunciators.
#include <gtest/gtest.h>

#include <string>

#include "testbed.h"
#include "wave_file.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr int kTurnLampSlot = 55;

class NavcomplexPanels : public testbed::ModuleTest {
 protected:
  NavcomplexPanels() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Power and the computer on, the Doppler in its test mode (a speed source from the next tick).
  void PowerUp(int speed = 1) {
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Set("InDcPower", 1);
    Set("InBus5Powered", 1);
    Set("SORB_nvu_v51_key_set", 1);
    Set("SORB_diss_azs_vkl", speed);
    Set("SORB_diss_azs_rezim", 0);
  }
  void Press(const char* gauge, int x, int y, simhost::MouseEvent event, int times = 1) {
    for (int i = 0; i < times; ++i) Click(gauge, Point(x, y), event);
  }
};

constexpr auto kLeft = simhost::MouseEvent::kLeft;
constexpr auto kRight = simhost::MouseEvent::kRight;
// A lamp element's value: drawn, or not drawn at all.
constexpr double kDrawn = 0.0;
constexpr double kNotDrawn = -1.0;

TEST_F(NavcomplexPanels, PresetTurnedToManualMakesExactlyOneSetChange) {
  PowerUp();
  ASSERT_TRUE(OpenGauge("NVU_Tablo_1_g"));
  Tick(3);
  ASSERT_EQ(P("NvuSpeedValid"), 1.0);
  ASSERT_EQ(P("SORB_nvu_smena_trig"), 1.0);  // the preset at 0 arms the change
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
  Press("NVU_V51_Pult", 240, 80, kLeft);  // preset 0 -> -1
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), -1.0);
  Tick(6);
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  EXPECT_EQ(P("SORB_nvu_smena_trig"), 0.0);
  // The turn lamp stays lit at the manual position and tells the exchanger when drawn.
  EXPECT_EQ(P("NvuTablo1bLamp[5]"), 1.0);
  EXPECT_EQ(P("NvuTablo1Lamp[5]"), 1.0);
  EXPECT_EQ(Element("NVU_Tablo_1_g", 1).value, kDrawn);
  EXPECT_EQ(Slot(kTurnLampSlot), 1.0);

  // Without speed, -1 -> 0 -> -1 only arms the change; it is served when speed returns.
  Set("SORB_diss_azs_vkl", 0);
  Tick(3);
  ASSERT_EQ(P("NvuSpeedValid"), 0.0);
  Press("NVU_V51_Pult", 300, 80, kLeft);  // preset -> 0
  Tick(2);
  Press("NVU_V51_Pult", 240, 80, kLeft);  // preset -> -1
  Tick(4);
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  EXPECT_EQ(P("SORB_nvu_smena_trig"), 1.0);
  Set("SORB_diss_azs_vkl", 1);
  Tick(4);
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
  EXPECT_EQ(P("SORB_nvu_smena_trig"), 0.0);
  // Preset 1 back: the lamp goes dark and writes 0.
  Press("NVU_V51_Pult", 300, 80, kLeft, 2);
  Tick(2);
  EXPECT_EQ(Element("NVU_Tablo_1_g", 1).value, kNotDrawn);
  EXPECT_EQ(Slot(kTurnLampSlot), 0.0);
}

TEST_F(NavcomplexPanels, CorrectionButtonsStepTheSelectedQuantityOnlyWhilePowered) {
  PowerUp();
  Set("SORB_nvu_rab_kompl", 1);
  Set("SORB_nvu_v51_per_left", 3);
  Tick(2);
  Press("NVU_V51_Pult", 250, 270, kRight);  // plus, right button
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s"), 2000.0);
  Press("NVU_V51_Pult", 110, 270, kLeft);  // minus, left button
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s"), 1975.0);
  Set("SORB_nvu_v51_per_left", 2);  // the standby set's offset Z
  Press("NVU_V51_Pult", 250, 270, kLeft);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z_p"), 10.0);
  Set("SORB_nvu_v51_key_set", 0);
  Tick(2);
  Press("NVU_V51_Pult", 250, 270, kRight);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z_p"), 10.0);
}

TEST_F(NavcomplexPanels, SettersWrapAndStopAtTheirLimits) {
  PowerUp(0);  // no Doppler: memory mode
  Tick(3);
  ASSERT_EQ(P("DissFailed"), 1.0);
  Set("NvuV57WindDirection", 359.9);
  Press("NVU_V57_Pult", 200, 110, kRight);
  EXPECT_NEAR(P("NvuV57WindDirection"), 9.9, 1e-9);
  Set("NvuV57WindSpeed", 0.1);
  Press("NVU_V57_Pult", 370, 110, kLeft);
  EXPECT_EQ(P("NvuV57WindSpeed"), 0.0);
  Set("NvuV57Variation", 98.5);
  Press("NVU_V57_Pult", 310, 100, kLeft, 3);
  EXPECT_EQ(P("NvuV57Variation"), 99.0);
  Tick();
  EXPECT_EQ(P("NvuWindDirectionSet"), P("NvuV57WindDirection"));
  EXPECT_EQ(P("NvuV57Shutter[0]"), 1.0);

  Set("SORB_nvu_ugol_karty", 0.05);
  Press("UgolKarty", 100, 230, kLeft);
  EXPECT_NEAR(P("SORB_nvu_ugol_karty"), 359.95, 1e-9);

  Set("SORB_nvu_v140_zpu_1", 0.1);
  Press("NVU_V140_Pult", 110, 160, kLeft);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 360.0);
  EXPECT_EQ(P("NvuZpu1Counter"), 360000.0);
  Press("NVU_V140_Pult", 250, 160, kLeft);
  EXPECT_NEAR(P("SORB_nvu_v140_zpu_1"), 0.1, 1e-9);
}

TEST_F(NavcomplexPanels, WindKnobsActOnlyInMemoryMode) {
  PowerUp();
  Tick(3);
  ASSERT_EQ(P("DissFailed"), 0.0);
  Set("NvuV57WindSpeed", 50.0);
  Press("NVU_V57_Pult", 510, 110, kRight);
  EXPECT_EQ(P("NvuV57WindSpeed"), 50.0);
}

TEST_F(NavcomplexPanels, PlotterPenMovesAlongAtEachSetChange) {
  PowerUp();
  Press("IP3_Pult", 400, 30, kLeft);  // plotter power on
  Set("SORB_nvu_v52_1_in_dig_s", -40000.0);
  Set("SORB_nvu_v52_1_in_dig_z", 50000.0);
  Tick(2);
  EXPECT_EQ(P("NVU_V52_S"), -40.0);
  EXPECT_EQ(P("NVU_V52_Z"), 37.5);  // clamped at the lateral limit
  EXPECT_EQ(P("Ip3EdgeLamp"), 1.0);
  Set("SORB_nvu_v52_2_in_dig_s", -40000.0);
  Set("SORB_nvu_rab_kompl", 1);
  Tick();
  EXPECT_EQ(P("NVU_V52_S"), 51.0);
  EXPECT_EQ(P("Ip3AlongOffset"), 91.0);
  // The scale switch: a quarter of the clamped kilometres, the offset as it was.
  Press("IP3_Pult", 20, 30, kLeft);
  Set("SORB_nvu_v52_2_in_dig_s", -400000.0);
  Tick();
  EXPECT_EQ(P("NVU_V52_S"), -100.0 + 91.0);
  // Unpowered the edge lamp goes dark and the pen stays.
  Set("SORB_nvu_v51_key_set", 0);
  Tick(2);
  EXPECT_EQ(P("Ip3EdgeLamp"), 0.0);
  EXPECT_EQ(P("NVU_V52_S"), -100.0 + 91.0);
}

// Of the annunciators, "_b", "_d" and "_e" have no condition of their own and light only in the
// lamp test; every lamp needs the instrument power. "NVU_Tablo_1" shows the same six lamps.
TEST_F(NavcomplexPanels, AnnunciatorsLightOnTheirConditionOrInTheLampTest) {
  const char* const single[] = {"NVU_Tablo_1_b", "NVU_Tablo_1_c", "NVU_Tablo_1_d", "NVU_Tablo_1_e",
                                "NVU_Tablo_1_f", "NVU_Tablo_1_g", "NVU_Tablo_SNS"};
  // "1" for each lamp drawn: the single lamps, then the six of "NVU_Tablo_1".
  auto lamps = [&] {
    std::string shown;
    for (const char* gauge : single) shown += Element(gauge, 1).value == kDrawn ? '1' : '0';
    shown += ' ';
    for (int i = 1; i <= 6; ++i) shown += Element("NVU_Tablo_1", i).value == kDrawn ? '1' : '0';
    return shown;
  };
  PowerUp(0);  // no Doppler: "_f" lights for memory mode
  Tick(3);
  ASSERT_EQ(P("BusPower"), 1.0);
  EXPECT_EQ(lamps(), "0000100 000010");
  // The correction on (its switch, then a valid fix held before the tick) and the preset at
  // the manual set-change position.
  Set("SORB_nvu_v51_key_korr", 1);
  Set("SORB_nvu_v51_per_lbu", -1);
  Tick();
  Set("RsbnValid", 1);
  Tick();
  ASSERT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
  EXPECT_EQ(lamps(), "0100110 010011");
  Set("VK730_KONTR_LAMP", 1);
  Set("RsbnValid", 1);
  Tick();
  EXPECT_EQ(lamps(), "1111111 111111");
  // Without the instrument power not even the lamp test lights them.
  WriteSlot(109, 0.0);
  Set("InDcPower", 0);
  Tick(3);
  ASSERT_EQ(P("BusPower"), 0.0);
  EXPECT_EQ(lamps(), "0000000 000000");
}

// A step of the counter selector is one turn of a rotary switch: one "galetn.wav" click, heard at
// the next tick's comparison of the switch sums.
TEST_F(NavcomplexPanels, CounterSelectorStepPlaysOneRotaryClick) {
  const std::string rotaryClicks = "CockpitSoundPlays[10]";  // "galetn.wav"
  testbed::WaveSpec spec;
  spec.frames = spec.rate * 2;
  WriteFile("gauges/vk730m_cfg/sound/galetn.wav", testbed::WaveFile(spec));
  Unload(kModule);
  ASSERT_TRUE(Load(kModule));  // the sounds are loaded with the module
  PowerUp();
  Tick(90);  // the clicks' hold after loading has run out
  ASSERT_EQ(P(rotaryClicks), 0.0);
  Press("NVU_V51_Pult", 120, 100, kLeft);  // selector +1
  ASSERT_EQ(P("SORB_nvu_v51_per_left"), 1.0);
  Tick();
  EXPECT_EQ(P(rotaryClicks), 1.0);
  EXPECT_EQ(host().SoundStarts("galetn.wav"), 1u);
  Tick(3);
  EXPECT_EQ(P(rotaryClicks), 1.0);
}

// The table holds the word in Windows-1251, as the simulator shows 8-bit tooltips; the stand-in
// answers in UTF-8, so a table in any other encoding would not read back as the word.
TEST_F(NavcomplexPanels, TooltipKeepsItsCyrillicWord) {
  EXPECT_EQ(Tooltip("NVU_V51_Pult", Point(270, 180)), "НВУ auto countering");
}

}  // namespace
}  // namespace navcomplex
