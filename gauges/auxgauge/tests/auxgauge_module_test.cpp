// The auxiliary module as the simulator loads it, through the test bed: the configuration and the
// water use, the call phases and tick gate, the state saved with a flight, the top panel (setter,
// breakers, counter, transponder, brake temperature and messages, water), the fire panel PPS and
// the sounds.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/state_file.h"
#include "testbed.h"
#include "wave_file.h"

namespace {

constexpr char kModule[] = "auxgauge";
constexpr char kConfig[] = "Gauges\\Vk730m_cfg\\vk730_gau.cfg";
constexpr char kAircraft[] = "Aircraft\\QV_Vk-730M\\Aircraft.cfg";
constexpr char kSoundFolder[] = "Gauges\\Vk730m_cfg\\Sound\\";
// The order is the order the module loads the waves in. The absent-wave tests depend on it,
// because loading stops at the first wave not found.
constexpr const char* kWaves[] = {"Tumb_fix.wav", "Kolp.wav",   "Tumb_no_fix.wav",
                                  "Galetn.wav",   "SIRENA.wav", "sirena_pr.wav"};

// Slots the module reads.
constexpr int kSlotRadioAltimeter1 = 29;
constexpr int kSlotSirenSwitch = 64;
constexpr int kSlotLighting = 103;
constexpr int kSlotSirenInhibit = 104;
constexpr int kSlotDcPower = 109;
constexpr int kSlotBus6 = 112;
constexpr int kSlotBus5 = 113;
constexpr int kSlotBus2 = 114;
constexpr int kSlotBus0 = 115;

using testbed::Indexed;

// Loads the named modules through the test bed. P and SetP read and write the module's probes by
// name, and Where picks an indexed entry.
class AuxModule : public testbed::ModuleTest {
 protected:
  explicit AuxModule(std::initializer_list<std::string> modules = {kModule})
      : ModuleTest(modules) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void SetP(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Runs calls 1 to 9 and the first step.
  void Start() {
    while (P("AuxStepCount") < 1) Tick();
  }
  void Power(bool on = true) {
    // value_or(false) fails the assertion both when the write is refused and when it returns no
    // result.
    ASSERT_TRUE(WriteSlot(kSlotDcPower, on ? 1.0 : 0.0).value_or(false));
  }
  void SetSlot(int slot, double value) { ASSERT_TRUE(WriteSlot(slot, value).value_or(false)); }
  double Shown(const std::string& gauge, int index, testbed::Where where = {}) {
    const simhost::ElementReading r = Element(gauge, index, where);
    // A hidden element reads as -1, so tests can tell a dark element from one showing 0.
    return r.hidden ? -1.0 : r.value;
  }
  std::string Text(const std::string& gauge, int index) { return Element(gauge, index).text; }
  // Writes empty wave files. Sounds are opened when the module loads, so callers write the waves
  // and then reload the module.
  void WriteWaves(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      WriteFile(std::string(kSoundFolder) + name, testbed::WaveFile({}));
    }
  }
  // Gives nullopt when the host holds no sound of that name, meaning the module never loaded it.
  std::optional<simhost::Host::SoundReading> SoundOf(const std::string& name) {
    simhost::Host::SoundReading r;
    if (!host().Sound(name, &r)) return std::nullopt;
    return r;
  }
  uint64_t Windows(uint32_t ident) { return host().WindowToggles(ident); }
};

// ---- configuration and water --------------------------------------------------------------------

class AuxConfig : public AuxModule {
 protected:
  // No module is loaded up front, so each test can write the aircraft and configuration files
  // before its own Load.
  AuxConfig() : AuxModule({}) {}
};

// Only the first comma-separated field of station_load.0 counts as pounds: 7945.2 lb times 0.45 is
// 3575.34, so 3575 kg and 20.9 - 0.9 * 3 hours. Negative, overflowing, infinite, non-numeric or
// over-1000000 values fall back to 1000 lb, that is 450 kg.
TEST_F(AuxConfig, WaterUseFollowsThePayloadOfTheAircraftFile) {
  struct Case {
    const char* station;  // nullptr: no key
    double payloadKg;
    double hours;
  } cases[] = {
      {nullptr, 450, 20.9},
      {"15000", 6750, 15.5},
      {"46667", 21000, 2.0},
      {"7945.2,0,0,12.5", 3575, 20.9 - 0.9 * 3},
      {"33223.6,-2.85,0,0,Weight", 14950, 20.9 - 0.9 * 14},  // as the load planner writes it
      // No number of pounds, or none a payload can be: the default 1000 lb.
      {"-15000,0,0,0", 450, 20.9},
      {"99999999999999999999,0,0,0", 450, 20.9},
      {"inf", 450, 20.9},
      {"abc,0,0,0", 450, 20.9},
      {"1000001", 450, 20.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station != nullptr ? c.station : "absent");
    // Without a station the file still exists but has no [WEIGHT_AND_BALANCE] section, which gives
    // the same default as no file.
    WriteFile(kAircraft,
              c.station != nullptr
                  ? std::string("[WEIGHT_AND_BALANCE]\r\nstation_load.0=") + c.station + "\r\n"
                  : std::string("[GENERAL]\r\natc_type=VK\r\n"));
    ASSERT_TRUE(Load(kModule));
    EXPECT_EQ(P("AuxPayloadKg"), c.payloadKg);
    EXPECT_NEAR(P("AuxWaterUsePerTick"), 1000.0 / (c.hours * 3600 * 18), 1e-12);
    // Unloading after each case makes the next Load read the newly written file.
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(AuxConfig, NoAircraftFileGivesAThousandPoundsAndTheSoundKeysTheirDefaults) {
  ASSERT_TRUE(Load(kModule));
  // 1000 / (20.9 * 3600 * 18), the use per tick for the 450 kg default.
  EXPECT_NEAR(P("AuxWaterUsePerTick"), 0.000738378, 1e-9);
  EXPECT_EQ(P("key_lev"), 30);
  EXPECT_EQ(P("sound"), 1);
  EXPECT_EQ(P("key_sound_on"), 1);
  EXPECT_EQ(P("sirena_lev"), 70);
}

TEST_F(AuxConfig, SoundKeysAreReadFromTheConfiguration) {
  WriteFile(kConfig, "[sound]\nkey_lev=50\nsound=0\nkey_sound_on=0\nsirena_lev=90\n");
  ASSERT_TRUE(Load(kModule));
  EXPECT_EQ(P("key_lev"), 50);
  EXPECT_EQ(P("sound"), 0);
  EXPECT_EQ(P("key_sound_on"), 0);
  EXPECT_EQ(P("sirena_lev"), 90);
}

// A level outside 0..100, a flag other than 0 or 1, or a text that is no number, gives the key's
// default.
TEST_F(AuxConfig, SoundKeysOutsideTheirRangeTakeTheirDefaults) {
  const struct {
    const char* key;
    const char* text;
    double value;
  } cases[] = {
      {"key_lev", "150", 30},    {"key_lev", "-5", 30},
      {"key_lev", "100", 100},   {"sirena_lev", "99999999999999999999", 70},
      {"sirena_lev", "inf", 70}, {"sirena_lev", "0", 0},
      {"sound", "abc", 1},       {"sound", "2", 1},
      {"key_sound_on", "-1", 1}, {"key_sound_on", "0.5", 1},
  };
  for (const auto& c : cases) {
    WriteFile(kConfig, std::string("[sound]\n") + c.key + "=" + c.text + "\n");
    ASSERT_TRUE(Load(kModule));
    EXPECT_EQ(P(c.key), c.value) << c.key << "=" << c.text;
    ASSERT_TRUE(Unload(kModule));
  }
}

// 46667 lb is 21000 kg, which gives 2 hours, so the use is 1000 / 129600 per step. From a full
// 1000, the full lamp, lit from 750, goes out once 250 is used: 250 * 129.6 = 32400 steps, between
// the two checks.
TEST_F(AuxConfig, AtTheLargestPayloadTheFullLampGoesOutBetween32300And32500Steps) {
  WriteFile(kAircraft, "[WEIGHT_AND_BALANCE]\nstation_load.0=46667,0,0,0\n");
  ASSERT_TRUE(Load(kModule));
  // Calls 1 to 9 run no step, so from here on the step count equals the ticks run.
  Tick(9);
  ASSERT_TRUE(WriteSlot(kSlotDcPower, 1.0).value_or(false));
  SetP("water_level", 1);
  ASSERT_TRUE(OpenGauge("water_lamp_1"));
  ASSERT_TRUE(OpenGauge("water_lamp_1_2"));
  Tick(32300);
  ASSERT_EQ(P("AuxStepCount"), 32300);
  // After 32300 steps the full lamp still shows (0) and the half lamp is hidden; after 200 more
  // the two have swapped.
  EXPECT_EQ(Shown("water_lamp_1", 1), 0);
  EXPECT_EQ(Shown("water_lamp_1_2", 1), -1);
  Tick(200);
  EXPECT_EQ(Shown("water_lamp_1", 1), -1);
  EXPECT_EQ(Shown("water_lamp_1_2", 1), 0);
}

// ---- frame --------------------------------------------------------------------------------------

TEST_F(AuxModule, NothingRunsOnCallsOneToNineThenOneStepPerAdvancedTick) {
  // The first nine calls are counted but run nothing, since work starts at kFirstWorkCall.
  host().Poll(9);
  EXPECT_EQ(P("AuxCallCount"), 9);
  EXPECT_EQ(P("AuxStepCount"), 0);
  // Slot 10 still reads 0, showing the setter has not yet written its setting.
  EXPECT_EQ(Slot(10), 0.0);  // the setter has not written
  ExpectOneRunPerAdvancedTick(kModule, "AuxStepCount");
}

TEST_F(AuxModule, GaugesAreThe34OfTheLinkage) {
  const char* names[] = {"PPS",
                         "ITV",
                         "AZS_ITV",
                         "zad_ARD",
                         "SSOS_lamp",
                         "SSOS_btn1",
                         "SSOS_btn2",
                         "SSOS_btn3",
                         "Eng_R_toggl",
                         "zad_SRD_toggl",
                         "Eng_over_toggl",
                         "AZS_wing_lights",
                         "AZS_ARD_heat",
                         "AZS_door_heat",
                         "AZS_gear_vent",
                         "SO72",
                         "AZS_water_level",
                         "AZS_water_pump1",
                         "AZS_water_pump2",
                         "water_lamp_0",
                         "water_lamp_1_4",
                         "water_lamp_1_2",
                         "water_lamp_1",
                         "water_level_check",
                         "AZS_sliv_heat",
                         "sliv_heat_check_btn",
                         "sliv_heat_lamp",
                         "AZS_Thvost_signal",
                         "Thvost_check_1",
                         "Thvost_check_2",
                         "Thvost_lamp",
                         "BI_lamp",
                         "Messages",
                         "test"};
  // Each name is checked one by one, so a failure names the gauge that is absent.
  for (const char* name : names) EXPECT_TRUE(host().HasGauge(name)) << name;
}

// ---- saved state --------------------------------------------------------------------------------

class AuxSaved : public AuxModule {
 protected:
  // The navigation complex is loaded first because it is the one that loads the flight's state
  // file.
  AuxSaved() : AuxModule({"navcomplex", kModule}) {}

  // Unloads in reverse order of loading and loads the navigation complex first. The seven ticks
  // let it load the state before the module's first step.
  void Restart() {
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Unload("navcomplex"));
    ASSERT_TRUE(Load("navcomplex"));
    ASSERT_TRUE(Load(kModule));
    // The navigation complex loads the flight's state at its seventh tick, before the module's
    // first step.
    Tick(7);
  }
  // The state file sits next to the flight file, with ".qv730msave" appended to the flight's full
  // name.
  std::string StateFile() { return FlightPath("leg.flt") + ".qv730msave"; }
};

struct SavedKey {
  const char* key;
  const char* probe;
  double value;
};

// Each entry ties a saved key to the probe it restores and gives a value inside that key's range.
const SavedKey kSavedKeys[] = {
    {"XRDtop_zad_ARD", "zad_ARD", 655.0},
    {"XRDtop_zad_flag", "zad_flag", 1},
    {"XRDtop_AZS.ITV", "ITV", 1},
    {"XRDtop_AZS.wing_lights", "wing_lights", 1},
    {"XRDtop_AZS.door_heat", "door_heat", 0},
    {"XRDtop_AZS.gear_vent", "gear_vent", 1},
    {"XRDtop_AZS.ARD_heat", "ARD_heat", 1},
    {"XRDtop_AZS.water_level", "water_level", 0},
    {"XRDtop_AZS.water_pump_0", "water_pump_0", 1},
    {"XRDtop_AZS.water_pump_1", "water_pump_1", 1},
    {"XRDtop_AZS.AzsBitPole", "AzsBitPole", 37},
    {"XRDtop_AZS.sliv_heat", "sliv_heat", 2},
    {"XRDtop_AZS.ThvostSignal", "ThvostSignal", 1},
    {"XRDpps_work_switch", "work_switch", 1},
    {"XRDpps_ochered_0", "ochered[0]", 1},
    {"XRDpps_ochered_1", "ochered[1]", 1},
    {"XRDpps_ochered_2", "ochered[2]", 0},
    {"XRDpps_dvig_0", "dvig[0]", 0},
    {"XRDpps_dvig_1", "dvig[1]", 1},
    {"XRDpps_dvig_2", "dvig[2]", 1},
    {"XRDpps_multiswitch.otsek", "otsek", 3},
    {"XRDpps_multiswitch.sensor_gr", "sensor_gr", 6},
    {"XRDpps_sirena_switch", "sirena_switch", 0},
};

TEST_F(AuxSaved, TheTwentyThreeKeysAreSavedAndRestoredWithTheFlight) {
  SetFlight("leg.flt");
  // Twelve ticks take the module past call 10, so the save/load listeners are registered before
  // the flight is saved.
  Tick(12);
  for (const SavedKey& k : kSavedKeys) SetP(k.probe, k.value);
  SaveFlight("leg.flt");
  frame::StateValues values;
  ASSERT_TRUE(frame::ReadStateFile(StateFile(), values));
  // Counts only the XRDtop_ and XRDpps_ keys, so the module adds exactly 23 keys while other
  // modules' keys are ignored.
  int ours = 0;
  for (const auto& [name, value] : values) {
    ours += name.rfind("XRDtop_", 0) == 0 || name.rfind("XRDpps_", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(ours, 23);
  for (const SavedKey& k : kSavedKeys) EXPECT_EQ(values[k.key], k.value) << k.key;
  Restart();
  for (const SavedKey& k : kSavedKeys) EXPECT_EQ(P(k.probe), k.value) << k.probe;
  // The loaded setting stands: the flag says it was taken from the ambient pressure before.
  SetToken(342, 16208);
  Tick(3);
  EXPECT_EQ(P("zad_ARD"), 655.0);
  EXPECT_EQ(Slot(10), 655.0);
}

TEST_F(AuxSaved, ALoadWithoutTheKeysChangesNothing) {
  SetFlight("leg.flt");
  // The file holds one unrelated key, so the load finds none of the module's keys.
  ASSERT_TRUE(frame::WriteStateFile(StateFile(), {{"TCAS_azs_proc", 0.0}}));
  ASSERT_TRUE(Unload(kModule));
  ASSERT_TRUE(Unload("navcomplex"));
  ASSERT_TRUE(Load("navcomplex"));
  ASSERT_TRUE(Load(kModule));
  // The probes are set before the seventh tick, when the file is read, so unchanged values show
  // the load wrote nothing.
  for (const SavedKey& k : kSavedKeys) SetP(k.probe, k.value);
  Tick(7);  // the navigation complex loads the file here
  for (const SavedKey& k : kSavedKeys) EXPECT_EQ(P(k.probe), k.value) << k.probe;
}

// A value that is no position of its control, or outside the setter's range, is not restored:
// the module holds what it holds after a load of a file without the key.
TEST_F(AuxSaved, ValuesOutsideTheirKeysRangeAreNotRestored) {
  // Out-of-range values: positions 9 and -3, heating setting 5, a bit field of 1e12, work switch
  // -2, queue 7, and a non-integer 0.5 for a breaker.
  const frame::StateValues bad = {{"XRDpps_multiswitch.otsek", 9.0},
                                  {"XRDpps_multiswitch.sensor_gr", -3.0},
                                  {"XRDtop_AZS.sliv_heat", 5.0},
                                  {"XRDtop_AZS.AzsBitPole", 1e12},
                                  {"XRDpps_work_switch", -2.0},
                                  {"XRDpps_ochered_1", 7.0},
                                  {"XRDtop_AZS.ITV", 0.5}};
  SetFlight("leg.flt");
  ASSERT_TRUE(frame::WriteStateFile(StateFile(), {{"TCAS_azs_proc", 0.0}}));
  Restart();
  // Takes the values the module holds after loading a file without its keys, for comparison after
  // loading the bad file.
  std::map<std::string, double> fresh;
  const char* const probes[] = {"otsek",       "sensor_gr",  "sliv_heat", "AzsBitPole",
                                "work_switch", "ochered[1]", "ITV"};
  for (const char* probe : probes) fresh[probe] = P(probe);
  ASSERT_TRUE(frame::WriteStateFile(StateFile(), bad));
  Restart();
  for (const char* probe : probes) EXPECT_EQ(P(probe), fresh[probe]) << probe;
}

// A cabin-pressure setting outside the setter's 520..800 mm Hg is not restored, and neither is
// the flag that it was taken: the setting comes from the ambient pressure as at a cold start.
TEST_F(AuxSaved, ASettingOutsideTheSettersRangeIsTakenFromTheAmbientPressure) {
  // Infinity, values below 520 and a huge finite value are all rejected, together with the flag
  // saved beside them.
  const double settings[] = {std::numeric_limits<double>::infinity(), 100.0, 519.9, 1e300};
  for (double setting : settings) {
    SCOPED_TRACE(setting);
    SetFlight("leg.flt");
    ASSERT_TRUE(
        frame::WriteStateFile(StateFile(), {{"XRDtop_zad_ARD", setting}, {"XRDtop_zad_flag", 1}}));
    // 16208 is the pressure that SettingFromStaticPressure turns into 760 mm.
    SetToken(342, 16208);  // 760 mm Hg
    Restart();
    Tick(3);
    EXPECT_EQ(P("zad_ARD"), 760.0);
    EXPECT_EQ(Slot(10), 760.0);
  }
}

// ---- top panel ----------------------------------------------------------------------------------

TEST_F(AuxModule, TheSettingStartsFromTheAmbientPressureAndGoesToSlot10) {
  SetToken(342, 16208);
  Start();
  EXPECT_EQ(P("zad_ARD"), 760);
  EXPECT_EQ(Slot(10), 760.0);
  ASSERT_TRUE(OpenGauge("zad_ARD"));
  EXPECT_EQ(Text("zad_ARD", 3), "760.0");
  // A later change of the ambient pressure leaves the setting.
  SetToken(342, 15000);
  Tick();
  EXPECT_EQ(Slot(10), 760.0);
}

TEST_F(AuxModule, TheSetterStepsWithinItsRange) {
  Start();
  ASSERT_TRUE(OpenGauge("zad_ARD"));
  struct Case {
    double setting;
    // A repeat event steps like a left click, by 1, so 600 becomes 601.
    int x;  // 100: the down arrow, 130: the up arrow
    simhost::MouseEvent event;
    double after;
  } cases[] = {
      {521, 100, simhost::MouseEvent::kLeft, 520},   {520, 100, simhost::MouseEvent::kLeft, 520},
      {529, 100, simhost::MouseEvent::kRight, 529},  {530, 100, simhost::MouseEvent::kRight, 520},
      {790, 130, simhost::MouseEvent::kRight, 800},  {791, 130, simhost::MouseEvent::kRight, 791},
      {799, 130, simhost::MouseEvent::kLeft, 800},   {800, 130, simhost::MouseEvent::kLeft, 800},
      {600, 130, simhost::MouseEvent::kRepeat, 601},
  };
  for (const Case& c : cases) {
    SetP("zad_ARD", c.setting);
    Click("zad_ARD", Point(c.x, 150), c.event);
    EXPECT_EQ(P("zad_ARD"), c.after) << c.setting << " at " << c.x;
  }
  Tick();
  // The click changes the probe at once, but slot 10 gets the new setting only on the next tick.
  EXPECT_EQ(Slot(10), 600.0 + 1);
}

TEST_F(AuxModule, Slot102CarriesGearVentilationAndDoorHeating) {
  Start();
  struct Case {
    int gearVent, doorHeat;
    double slot;
  } cases[] = {{1, 1, 3}, {1, 0, 2}, {0, 1, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SetP("gear_vent", c.gearVent);
    SetP("door_heat", c.doorHeat);
    Tick();
    EXPECT_EQ(Slot(102), c.slot) << c.gearVent << c.doorHeat;
  }
}

TEST_F(AuxModule, TheCounterAt2359ShowsZeroAfterTheNextMinute) {
  Start();
  Power();
  SetP("ITV", 1);
  // Digits run minutes units first, so {9,5,3,2} is 23:59.
  for (int i = 0; i < 4; ++i) SetP(Indexed("ItvDigit", i), std::vector<int>{9, 5, 3, 2}[i]);
  SetToken(4, 10);
  // The first tick with minute token 10 only arms the counter. The change from 10 to 11 then adds
  // one minute, which rolls 23:59 over to 00:00.
  Tick();  // arms at minute 10
  ASSERT_TRUE(OpenGauge("ITV"));
  // Element 3 shows hours tens and element 6 minutes units.
  EXPECT_EQ(Shown("ITV", 3), 2);
  EXPECT_EQ(Shown("ITV", 6), 9);
  SetToken(4, 11);
  Tick();
  for (int element = 3; element <= 6; ++element) EXPECT_EQ(Shown("ITV", element), 0) << element;
  // Without power the digits are dark and zero.
  Power(false);
  Tick();
  EXPECT_EQ(Shown("ITV", 3), -1);
}

TEST_F(AuxModule, CounterButtonsActOnlyUnderTheOpenCover) {
  // The waves are written before the reload so the clicks can be heard.
  WriteWaves({std::begin(kWaves), std::end(kWaves)});
  ASSERT_TRUE(Unload(kModule));
  ASSERT_TRUE(Load(kModule));
  Start();
  Power();
  SetP("ITV", 1);
  ASSERT_TRUE(OpenGauge("ITV"));
  // With the cover closed the button neither sounds nor changes the digit.
  Click("ITV", Point(190, 190), simhost::MouseEvent::kLeft);  // minutes units
  EXPECT_FALSE(SoundOf("Tumb_no_fix.wav")->playing);
  Click("ITV", Point(190, 190), simhost::MouseEvent::kRelease);
  EXPECT_EQ(P("ItvDigit[0]"), 0);
  Click("ITV", Point(100, 150), simhost::MouseEvent::kRight);  // the cover opens
  EXPECT_EQ(P("ItvCover"), 0);
  Click("ITV", Point(190, 190), simhost::MouseEvent::kLeft);
  EXPECT_TRUE(SoundOf("Tumb_no_fix.wav")->playing);
  Click("ITV", Point(190, 190), simhost::MouseEvent::kRepeat);
  Click("ITV", Point(190, 190), simhost::MouseEvent::kRelease);
  // The left click, the repeat and the release together add exactly one.
  EXPECT_EQ(P("ItvDigit[0]"), 1);  // once a press
}

TEST_F(AuxModule, TransponderDigitButtonsSendOnlyWhenPoweredInModesFiveAndSix) {
  Start();
  ASSERT_TRUE(OpenGauge("SO72"));
  // Sets power, bus 0 and the mode, ticks so the module takes them in, clicks the first digit
  // button, and returns how many key events were sent.
  const auto press = [&](int mode, bool powered) {
    SetSlot(kSlotDcPower, powered ? 1.0 : 0.0);
    SetSlot(kSlotBus0, 1.0);
    SetP("SO72Mode", mode);
    Tick();
    Click("SO72", Point(75 + 18, 175 + 18), simhost::MouseEvent::kLeft);
    return KeyCount(0x10073);
  };
  for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(press(mode, true), 0u) << mode;
  EXPECT_EQ(press(5, false), 0u);
  EXPECT_EQ(press(5, true), 1u);
  // The first digit button sends the value 0 with its event.
  EXPECT_EQ(LastKey(0x10073), 0u);
  Click("SO72", Point(195 + 18, 175 + 18), simhost::MouseEvent::kLeft);
  EXPECT_EQ(KeyCount(0x10076), 1u);
  // The code's digits show in modes 5 and 6.
  SetToken(38, 0x1234);
  Tick();
  // Elements 4 to 7 show the code's digits from thousands to units: 0x1234 shows 1 on element 4
  // and 4 on element 7.
  EXPECT_EQ(Shown("SO72", 4), 1);
  EXPECT_EQ(Shown("SO72", 7), 4);
  SetP("SO72Mode", 4);
  // The mode change hides the digits without a tick.
  EXPECT_EQ(Shown("SO72", 4), -1);
}

TEST_F(AuxModule, TheReplyLampLightsThreeTicksEveryThreeSeconds) {
  Start();
  Power();
  SetSlot(kSlotBus0, 1.0);
  SetP("SO72Mode", 3);
  std::vector<int> lit;
  for (int t = 0; t < 130; ++t) {
    Tick();
    if (P("SO72ReplyLamp") != 0) lit.push_back(t);
  }
  // In 130 ticks the lamp lights for two runs of three consecutive ticks, with over 50 ticks
  // between runs; at 18 ticks a second, three seconds is 54 ticks.
  ASSERT_EQ(lit.size(), 6u);
  EXPECT_EQ(lit[1] - lit[0], 1);
  EXPECT_EQ(lit[2] - lit[1], 1);
  EXPECT_GT(lit[3] - lit[2], 50);
  SetP("SO72Mode", 5);
  Tick();
  // In mode 5 the lamp is dark on the next tick.
  EXPECT_EQ(P("SO72ReplyLamp"), 0);
}

TEST_F(AuxModule, PanelWindowToggles) {
  Start();
  ASSERT_TRUE(OpenGauge("Eng_over_toggl"));
  // Three areas of the same gauge toggle three different windows, each once.
  Click("Eng_over_toggl", Point(10, 10), simhost::MouseEvent::kLeft);
  Click("Eng_over_toggl", Point(350, 10), simhost::MouseEvent::kLeft);
  Click("Eng_over_toggl", Point(700, 10), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Windows(1271), 1u);
  EXPECT_EQ(Windows(12200), 1u);
  EXPECT_EQ(Windows(12100), 1u);
  // The setter's window goes with the engineer's panel while it was opened from there.
  ASSERT_TRUE(OpenGauge("zad_SRD_toggl"));
  ASSERT_TRUE(OpenGauge("Eng_R_toggl"));
  Click("zad_SRD_toggl", Point(5, 5), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Windows(11240), 1u);
  Click("Eng_R_toggl", Point(5, 5), simhost::MouseEvent::kLeft);
  // Eng_R_toggl toggles the engineer's window and, while the setter was opened from there, the
  // setter's window too.
  EXPECT_EQ(Windows(12100), 2u);
  EXPECT_EQ(Windows(11240), 2u);
  ASSERT_TRUE(OpenGauge("zad_ARD"));
  Click("zad_ARD", Point(100, 290), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Windows(11240), 3u);
  Click("Eng_R_toggl", Point(5, 5), simhost::MouseEvent::kLeft);
  // Once the setter's own button has closed it, the engineer's toggle no longer takes the setter's
  // window along.
  EXPECT_EQ(Windows(11240), 3u);
}

class AuxWithNavcomplex : public AuxModule {
 protected:
  AuxWithNavcomplex() : AuxModule({"navcomplex", kModule}) {}
};

TEST_F(AuxWithNavcomplex, TheGearVentilationBreakerAndTheNavigationComplexSwitchFollowEachOther) {
  Tick(12);
  // Once the navigation complex is published, the switch reads 2, which is neither of the
  // breaker's values.
  ASSERT_EQ(Published("GearVentilationSw"), 2.0);
  ASSERT_TRUE(OpenGauge("AZS_gear_vent"));
  Click("AZS_gear_vent", Point(10, 10), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Published("GearVentilationSw"), 1.0);
  EXPECT_EQ(P("gear_vent"), 1);
  Tick();
  EXPECT_EQ(Slot(102), 2.0);
  // A value the navigation complex writes sets the breaker on the next tick.
  ASSERT_TRUE(SetPublished("GearVentilationSw", 0));
  Tick();
  EXPECT_EQ(P("gear_vent"), 0);
  EXPECT_EQ(Slot(102), 0.0);
  // Other values are ignored.
  ASSERT_TRUE(SetPublished("GearVentilationSw", 2));
  Tick();
  EXPECT_EQ(P("gear_vent"), 0);
}

// The switch published by another module (here the stand-in in its place) is followed only while
// the name stands: once withdrawn its storage is gone, nothing reads or writes it, and a name
// published again is followed from its first command.
TEST_F(AuxModule, TheGearVentilationSwitchIsFollowedOnlyWhilePublished) {
  std::string error;
  Start();
  ASSERT_TRUE(host().PublishStandIn("GearVentilationSw", 1, true, &error)) << error;
  Tick();
  EXPECT_EQ(P("gear_vent"), 1);
  ASSERT_TRUE(host().WithdrawStandIn("GearVentilationSw", &error)) << error;
  // After withdrawal the breaker keeps its last followed value.
  Tick(5);
  EXPECT_EQ(P("gear_vent"), 1);
  ASSERT_TRUE(OpenGauge("AZS_gear_vent"));
  Click("AZS_gear_vent", Point(10, 10), simhost::MouseEvent::kLeft);  // writes nowhere
  EXPECT_EQ(P("gear_vent"), 0);
  Tick();
  // The republished name is followed from its first value, and a later click writes to it again.
  ASSERT_TRUE(host().PublishStandIn("GearVentilationSw", 1, true, &error)) << error;
  Tick();
  EXPECT_EQ(P("gear_vent"), 1);
  Click("AZS_gear_vent", Point(10, 10), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Published("GearVentilationSw"), 0.0);
}

// ---- brake temperature and messages -------------------------------------------------------------

class AuxLanding : public AuxModule {
 protected:
  // 15 deg C; the default payload of 450 kg with 34450 kg of fuel makes 90 t; three engines run.
  void Airborne(int ticks) {
    SetToken(341, 15);
    // Chosen so that the value times 6.69 times 0.45 is the 34450 kg of fuel the comment above
    // gives.
    SetToken(386, 34450.0 / (6.69 * 0.45));
    for (uint32_t engine : {625u, 644u, 663u}) SetToken(engine, 100);
    SetToken(60, 0);
    SetToken(832, 250);
    host().SetAircraftVar(54, 0, 90);
    Tick(ticks);
  }
  // Touchdown, one braking at 200 km/h, then the roll-out.
  void LandAndBrake() {
    SetToken(60, 1);
    // 200 km/h written in metres per second. The brake token is held for exactly one tick before
    // the roll-out at 10.
    SetToken(832, 200 / 3.6);
    Tick();
    SetToken(322, 1);
    Tick();
    SetToken(322, 0);
    SetToken(832, 10);
    Tick();
  }
  void TurnOff() {
    // A 45 degree heading change from the 90 set in Airborne.
    host().SetAircraftVar(54, 0, 135);
    Tick();
  }
  void Engines(int running) {
    const uint32_t tokens[] = {625, 644, 663};
    // The first `running` engines run and the rest stop.
    for (int i = 0; i < 3; ++i) SetToken(tokens[i], i < running ? 100 : 0);
    Tick();
  }
};

TEST_F(AuxLanding, OneBrakingAfterLandingHeatsTheBrakesTo37) {
  Start();
  Airborne(5);
  LandAndBrake();
  ASSERT_TRUE(OpenGauge("test"));
  EXPECT_EQ(Text("test", 1), "Ttorm 37.0");
  // A second braking adds only the speed's share.
  SetToken(832, 100 / 3.6);
  SetToken(322, 1);
  Tick();
  EXPECT_EQ(Text("test", 1), "Ttorm 38.0");
}

TEST_F(AuxLanding, AfterAnUnventilatedTurnOffShutDownToOneEngineQueuesMessageZero) {
  Start();
  Airborne(5);
  LandAndBrake();
  TurnOff();
  EXPECT_EQ(P("LandingPhase"), 2);
  Engines(2);
  EXPECT_EQ(P("MessageCount"), 0);
  Engines(1);
  // Going from two engines to one queues message 0; the window opens only when all engines stop.
  EXPECT_EQ(P("MessageCount"), 1);
  EXPECT_EQ(P("MessageQueue[0]"), 0);
  EXPECT_EQ(Windows(11241), 0u);
  Engines(0);
  EXPECT_EQ(Windows(11241), 1u);
  Tick(5);
  // Further ticks do not toggle the window again.
  EXPECT_EQ(Windows(11241), 1u);
  ASSERT_TRUE(OpenGauge("Messages"));
  EXPECT_EQ(Shown("Messages", 1), 0);
}

TEST_F(AuxLanding, VentilationAtTheTurnOffAndShutDownLeavesNoMessage) {
  Start();
  SetP("gear_vent", 1);
  SetSlot(kSlotBus0, 1.0);
  SetSlot(kSlotBus2, 1.0);
  Airborne(5);
  LandAndBrake();
  TurnOff();
  // With ventilation and both buses powered, the brakes stand at 17 at the turn-off, drop to 0 at
  // shutdown, and no message is queued.
  EXPECT_DOUBLE_EQ(P("BrakeTemperature"), 17.0);
  Engines(0);
  EXPECT_EQ(P("BrakeTemperature"), 0.0);
  EXPECT_EQ(P("MessageCount"), 0);
  EXPECT_EQ(Windows(11241), 0u);
}

TEST_F(AuxLanding, AHeadingDriftFrom359To1IsNoTurnOff) {
  Start();
  Airborne(5);
  host().SetAircraftVar(54, 0, 359);
  LandAndBrake();
  // From a touchdown at 359, a heading of 1 is a change of +2, so there is no turn-off; 300 is -59
  // and counts as one.
  host().SetAircraftVar(54, 0, 1);
  Tick();
  EXPECT_EQ(P("LandingPhase"), 1);
  host().SetAircraftVar(54, 0, 300);
  Tick();
  EXPECT_EQ(P("LandingPhase"), 2);
}

TEST_F(AuxLanding, ReversersQueueMessageThreeOnlyAfterTheAirborneLatchAndOnce) {
  Start();
  // On the ground from the start: the latch is not set.
  SetToken(60, 1);
  SetToken(832, 20);
  SetToken(641, 1);
  // On the ground from the start the airborne latch is not set, so the reversers queue nothing.
  Tick(5);
  EXPECT_EQ(P("MessageCount"), 0);
  SetToken(641, 0);
  // After 91 airborne ticks the latch is set.
  Airborne(91);
  EXPECT_EQ(P("AirborneLatch"), 1);
  SetToken(60, 1);
  SetToken(832, 100 / 3.6);
  SetToken(679, 1);
  Tick();
  EXPECT_EQ(P("MessageCount"), 1);
  EXPECT_EQ(P("MessageQueue[0]"), 3);
  SetToken(679, 0);
  Tick();
  SetToken(641, 1);
  // The reverser message is queued only once, so the other reverser token adds nothing.
  Tick(3);
  EXPECT_EQ(P("MessageCount"), 1);
}

TEST_F(AuxModule, MessagesShowTheNewestAndAClickTheOlder) {
  Start();
  ASSERT_TRUE(OpenGauge("Messages"));
  // A click with no message left does nothing.
  Click("Messages", Point(300, 150), simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("MessageCount"), 0);
  EXPECT_EQ(Shown("Messages", 1), 0);
  EXPECT_EQ(Windows(11241), 0u);
  SetP("MessageCount", 2);
  SetP("MessageQueue[0]", 3);
  SetP("MessageQueue[1]", 1);
  // The newest message, queue[count-1], is shown; each click drops it and shows the older one.
  EXPECT_EQ(Shown("Messages", 1), 1);
  Click("Messages", Point(300, 150), simhost::MouseEvent::kLeft);
  EXPECT_EQ(Shown("Messages", 1), 3);
  EXPECT_EQ(Windows(11241), 0u);
  Click("Messages", Point(300, 150), simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("MessageCount"), 0);
  // The click that empties the queue toggles the window once.
  EXPECT_EQ(Windows(11241), 1u);
  Click("Messages", Point(300, 150), simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("MessageCount"), 0);
  EXPECT_EQ(Windows(11241), 1u);
}

TEST_F(AuxLanding, AFourthMessageIsDropped) {
  Start();
  SetP("MessageCount", 3);
  for (int i = 0; i < 3; ++i) SetP(Indexed("MessageQueue", i), 1);
  // Reversers after the latch would queue message 3.
  Airborne(91);
  SetToken(60, 1);
  SetToken(832, 20);
  SetToken(641, 1);
  Tick();
  // The queue already holds three messages, so the reverser message is marked as queued but
  // dropped, and the queue is unchanged.
  EXPECT_EQ(P("ReverserMessageQueued"), 1);
  EXPECT_EQ(P("MessageCount"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(P(Indexed("MessageQueue", i)), 1) << i;
}

// ---- refused exchanger reads --------------------------------------------------------------------

TEST_F(AuxModule, ARefusedPowerReadKeepsTheLastGoodValue) {
  Start();
  SetP("work_switch", 1);
  // Busy before any good read: unpowered.
  SetSlotBusy(kSlotDcPower, true);
  Tick();
  EXPECT_EQ(P("PpsPower"), 0);
  EXPECT_EQ(P("TopPower"), 0);
  SetSlotBusy(kSlotDcPower, false);
  Power();
  Tick();
  EXPECT_EQ(P("PpsPower"), 1);
  // Busy after a good read of 1: still powered.
  SetSlotBusy(kSlotDcPower, true);
  Tick();
  // A busy read after a good 1 keeps the panels powered.
  EXPECT_EQ(P("PpsPower"), 1);
  EXPECT_EQ(P("TopPower"), 1);
  SetSlotBusy(kSlotDcPower, false);
  Power(false);
  Tick();
  EXPECT_EQ(P("PpsPower"), 0);
}

TEST_F(AuxModule, SsosAndLightingFollowTheirSlots) {
  Start();
  ASSERT_TRUE(OpenGauge("SSOS_lamp"));
  ASSERT_TRUE(OpenGauge("zad_ARD"));
  Power();
  SetSlot(kSlotRadioAltimeter1, 1);
  Tick();
  // Power alone leaves the SSOS lamp dark; either 36 V bus lights it.
  EXPECT_EQ(Shown("SSOS_lamp", 1), -1);
  SetSlot(kSlotBus6, 1);  // either 36 V bus powers it
  Tick();
  EXPECT_EQ(Shown("SSOS_lamp", 1), 0);
  SetSlot(kSlotBus6, 0);
  SetSlot(kSlotBus5, 1);
  SetSlot(kSlotSirenSwitch, 1);
  // Lighting 3 shows both setter lights, while 2 hides the second one.
  SetSlot(kSlotLighting, 3);
  Tick();
  EXPECT_EQ(Shown("SSOS_lamp", 1), 0);
  EXPECT_EQ(P("SsosSirenAllowed"), 1);
  EXPECT_EQ(Shown("zad_ARD", 1), 0);
  EXPECT_EQ(Shown("zad_ARD", 2), 0);
  SetSlot(kSlotLighting, 2);
  Tick();
  EXPECT_EQ(Shown("zad_ARD", 1), 0);
  EXPECT_EQ(Shown("zad_ARD", 2), -1);
}

// ---- fire panel ---------------------------------------------------------------------------------

class AuxPps : public AuxModule {
 protected:
  static constexpr int kFirstLamp = 2;        // element of lamp 1
  static constexpr int kFirstLitButton = 30;  // pressed-state element of latching button 1
  // The value shown by the element of lamp n (1 to 29).
  double LampShown(int n) {
    // Lamps 1 to 21 are elements 2 to 22. Lamps 22 to 29 are the odd elements from 31, the lit
    // state of each latching button, so lamp 23 is element 33.
    if (n <= 21) return Shown("PPS", kFirstLamp + n - 1);
    return Shown("PPS", kFirstLitButton + 2 * (n - 22) + 1);
  }
  std::vector<int> Lit() {
    std::vector<int> lit;
    for (int n = 1; n <= 29; ++n) {
      if (P(Indexed("PpsLamp", n - 1)) != 0) lit.push_back(n);
    }
    return lit;
  }
  void Hold(int x, int y) { Click("PPS", Point(x, y), simhost::MouseEvent::kLeft); }
  void Release(int x, int y) { Click("PPS", Point(x, y), simhost::MouseEvent::kRelease); }
  // Before the first step, with the module loaded.
  virtual void BeforeStart() {}
  // BeforeStart runs before the slots are written and the module starts, so a subclass can reload
  // the module with its waves first.
  void SetUp() override {
    AuxModule::SetUp();
    BeforeStart();
    SetSlot(kSlotSirenInhibit, 0);
    SetSlot(105, 1);
    SetSlot(106, 1);
    SetSlot(107, 1);
    Start();
    ASSERT_TRUE(OpenGauge("PPS"));
  }
};

TEST_F(AuxPps, WithoutPowerEveryLampIsDark) {
  SetP("work_switch", 1);
  Hold(390, 195);  // lamp test
  Tick();
  // Without power even the lamp test lights nothing, and every lamp element is hidden.
  EXPECT_EQ(Lit(), std::vector<int>{});
  for (int n = 1; n <= 29; ++n) EXPECT_EQ(LampShown(n), -1) << n;
}

TEST_F(AuxPps, WorkSwitchOffWithTheLampTestLightsLampOneOnly) {
  Power();
  Hold(390, 195);
  Tick();
  EXPECT_EQ(Lit(), std::vector<int>{1});
  EXPECT_EQ(LampShown(1), 0);
  // Turning the work switch on under the held lamp test lights all 29 lamps; releasing the test
  // darkens them.
  Click("PPS", Point(410, 300), simhost::MouseEvent::kLeft);  // work switch on
  Tick();
  EXPECT_EQ(Lit().size(), 29u);
  Release(390, 195);
  Tick();
  EXPECT_EQ(Lit(), std::vector<int>{});
}

TEST_F(AuxPps, QueuesAreReleasedInTheirOrder) {
  Power();
  SetP("work_switch", 1);
  Tick();
  // Queue 2 and queue 3 pressed before queue 1 do not latch.
  Hold(240, 190);  // queue 2
  Hold(240, 140);  // queue 3
  EXPECT_EQ(P("ochered[1]"), 0);
  EXPECT_EQ(P("ochered[2]"), 0);
  Hold(240, 240);  // queue 1
  // After queue 1, queue 3 still waits for queue 2; the three latch only in order 1, 2, 3.
  Hold(240, 140);
  EXPECT_EQ(P("ochered[2]"), 0);
  Hold(240, 190);
  Hold(240, 140);
  EXPECT_EQ(P("ochered[0]") + P("ochered[1]") + P("ochered[2]"), 3);
  Release(240, 140);
  Tick();
  EXPECT_EQ(Lit(), (std::vector<int>{24, 25, 26}));
  // Lamps 24 to 26 light, while the button's own light shows 0 once released.
  EXPECT_EQ(LampShown(26), 0);  // the button's light shows its pressed state (released: 0)
}

TEST_F(AuxPps, LampSixIsSteadyWithTheSirenSwitchOffAndBlinksWithItOn) {
  Power();
  SetP("work_switch", 1);
  SetP("sirena_switch", 0);
  Hold(300, 195);  // the siren button
  int lit = 0;
  for (int t = 0; t < 18; ++t) {
    Tick();
    lit += P("PpsLamp[5]") != 0 ? 1 : 0;
  }
  // With the siren switch off, lamp 6 is lit on all 18 ticks.
  EXPECT_EQ(lit, 18);
  SetP("sirena_switch", 1);
  lit = 0;
  for (int t = 0; t < 36; ++t) {
    Tick();
    lit += P("PpsLamp[5]") != 0 ? 1 : 0;
  }
  // With the switch on, lamp 6 blinks, so between 10 and 26 of 36 ticks are lit.
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 26);
}

TEST_F(AuxPps, TheClosedGuardBlocksTheSirenSwitchAndClosingItTurnsTheSwitchOn) {
  const simhost::AreaRef sirenSwitch = Point(470, 350);
  // With the guard closed the switch stays on.
  Click("PPS", sirenSwitch, simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("sirena_switch"), 1);
  Click("PPS", sirenSwitch, simhost::MouseEvent::kRight);  // open
  EXPECT_EQ(P("PpsGuard"), 0);
  Click("PPS", sirenSwitch, simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("sirena_switch"), 0);
  // Closing the guard forces the switch back on.
  Click("PPS", sirenSwitch, simhost::MouseEvent::kRight);  // close
  EXPECT_EQ(P("PpsGuard"), 1);
  EXPECT_EQ(P("sirena_switch"), 1);
}

TEST_F(AuxPps, TheWorkSwitchClearsTheEngineLatchesAndLatchTwo) {
  Power();
  SetP("work_switch", 1);
  Tick();
  Hold(60, 320);   // engine 1
  Hold(300, 310);  // latching 2
  Hold(370, 360);  // latching 1
  EXPECT_EQ(P("dvig[0]"), 1);
  EXPECT_EQ(P("PpsLatch[1]"), 1);
  Click("PPS", Point(410, 300), simhost::MouseEvent::kLeft);
  // The work switch clears the engine latch and latch 2 but leaves latch 1.
  EXPECT_EQ(P("dvig[0]"), 0);
  EXPECT_EQ(P("PpsLatch[1]"), 0);
  EXPECT_EQ(P("PpsLatch[0]"), 1);
}

class AuxPpsSounds : public AuxPps {
 protected:
  // Writes the waves and reloads the module so the sounds exist when SetUp starts it.
  void BeforeStart() override {
    WriteWaves({std::begin(kWaves), std::end(kWaves)});
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Load(kModule));
  }
};

TEST_F(AuxPpsSounds, TheSirenLoopsWhileItsButtonIsHeldWithTheSirenActive) {
  Power();
  SetSlot(kSlotSirenSwitch, 1);
  SetP("work_switch", 1);
  Tick();
  // The siren is active only with power, the siren switch slot and the work switch all on.
  EXPECT_EQ(P("PpsSirenActive"), 1);
  Hold(300, 195);
  auto siren = SoundOf("SIRENA.wav");
  ASSERT_TRUE(siren.has_value());
  EXPECT_TRUE(siren->playing);
  EXPECT_TRUE(siren->looping);
  Release(300, 195);
  // The loop stops on release.
  EXPECT_FALSE(SoundOf("SIRENA.wav")->playing);
}

TEST_F(AuxPpsSounds, AnInhibitReadOfMinusOneKeepsTheSirenOff) {
  Power();
  SetSlot(kSlotSirenSwitch, 1);
  SetP("work_switch", 1);
  // An inhibit slot reading -1 keeps the siren inactive, and a busy read after that leaves it
  // inactive.
  SetSlot(kSlotSirenInhibit, -1.0);
  Tick();
  EXPECT_EQ(P("PpsSirenActive"), 0);
  Hold(300, 195);
  EXPECT_FALSE(SoundOf("SIRENA.wav")->playing);
  SetSlot(kSlotSirenInhibit, 0.0);
  SetSlotBusy(kSlotSirenInhibit, true);
  Tick();
  EXPECT_EQ(P("PpsSirenActive"), 0);
}

// ---- sounds -------------------------------------------------------------------------------------

class AuxSounds : public AuxModule {
 protected:
  AuxSounds() : AuxModule({}) {}
};

TEST_F(AuxSounds, VolumesFollowTheLevelsAndWavesLieBelowTheSimulatorFolder) {
  WriteWaves({std::begin(kWaves), std::end(kWaves)});
  ASSERT_TRUE(Load(kModule));
  // The clicks take key_lev 30, so -1400; the sirens take sirena_lev 70, so -600.
  EXPECT_EQ(SoundOf("Tumb_fix.wav")->volume, -1400);
  EXPECT_EQ(SoundOf("Galetn.wav")->volume, -1400);
  EXPECT_EQ(SoundOf("SIRENA.wav")->volume, -600);
  EXPECT_EQ(SoundOf("sirena_pr.wav")->volume, -600);
}

TEST_F(AuxSounds, AMissingWaveEndsTheLoadingAndLeavesTheOthersAtFullVolume) {
  WriteWaves({std::begin(kWaves), std::end(kWaves) - 1});
  ASSERT_TRUE(Load(kModule));
  // Loading stops at the absent last wave, so the five loaded waves keep volume 0 instead of their
  // levels' volumes.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SoundOf(kWaves[i])->volume, 0) << kWaves[i];
  EXPECT_FALSE(SoundOf("sirena_pr.wav").has_value());
}

// Only the first wave loads; with the second absent, loading stops before any later wave.
TEST_F(AuxSounds, AMissingSecondWaveLeavesEveryLaterOneAbsent) {
  WriteWaves({"Tumb_fix.wav", "Tumb_no_fix.wav", "Galetn.wav", "SIRENA.wav", "sirena_pr.wav"});
  ASSERT_TRUE(Load(kModule));
  EXPECT_EQ(SoundOf("Tumb_fix.wav")->volume, 0);
  for (const char* later : {"Tumb_no_fix.wav", "Galetn.wav", "SIRENA.wav", "sirena_pr.wav"}) {
    EXPECT_FALSE(SoundOf(later).has_value()) << later;
  }
}

TEST_F(AuxSounds, KeySoundOnSilencesTheClicksNotTheSirensAndSoundSilencesAll) {
  WriteWaves({std::begin(kWaves), std::end(kWaves)});
  struct Case {
    const char* config;
    bool click;
    bool siren;
  } cases[] = {
      {"[sound]\n", true, true},
      {"[sound]\nkey_sound_on=0\n", false, true},
      {"[sound]\nsound=0\n", false, false},
  };
  // key_sound_on=0 silences the switch click but not the siren, and sound=0 silences both. Each
  // configuration is loaded fresh and unloaded at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    WriteFile(kConfig, c.config);
    ASSERT_TRUE(Load(kModule));
    while (P("AuxStepCount") < 1) Tick();
    ASSERT_TRUE(WriteSlot(kSlotDcPower, 1.0).value_or(false));
    ASSERT_TRUE(WriteSlot(kSlotSirenSwitch, 1.0).value_or(false));
    ASSERT_TRUE(WriteSlot(kSlotSirenInhibit, 0.0).value_or(false));
    for (int slot : {105, 106, 107}) ASSERT_TRUE(WriteSlot(slot, 1.0).value_or(false));
    ASSERT_TRUE(OpenGauge("PPS"));
    Click("PPS", Point(410, 300), simhost::MouseEvent::kLeft);  // work switch
    EXPECT_EQ(SoundOf("Tumb_fix.wav")->playing, c.click);
    Tick();
    Click("PPS", Point(300, 195), simhost::MouseEvent::kLeft);
    EXPECT_EQ(SoundOf("SIRENA.wav")->playing, c.siren);
    Click("PPS", Point(300, 195), simhost::MouseEvent::kRelease);
    ASSERT_TRUE(Unload(kModule));
  }
}

}  // namespace
