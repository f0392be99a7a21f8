// The engines through the stand-in: the start panel and its command handler, the start and crank
// cycles with the simulator's starters held by their key, the engineer's clock, the thrust
// model's key events and engine data, the engine instruments, the engine control panel and the
// vibration indicator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

// Gauge names passed to OpenGauge, Click, Element and Tooltip; each must match the module's gauge
// table exactly, or opening and clicking fail.
constexpr char kStartPanel[] = "Vk730M_StartEng";
constexpr char kControlPanel[] = "Vk730MENGCTL2";
constexpr char kVibroPanel[] = "Vk730M_Vibro";
constexpr char kInstruments[] = "Vk730MENGCTL";

// Child areas of the start panel, in table order.
constexpr int kAreaFlightTimer = 0;
// Indexes into the start panel's child-area table for Area(). The areas between kAreaSelector0 and
// kAreaStart are unnamed; the tests reach one of them as kAreaSelector0 + 2.
constexpr int kAreaStopwatch = 1;
constexpr int kAreaMaster = 2;
constexpr int kAreaMode = 3;
constexpr int kAreaSelector0 = 4;
constexpr int kAreaStart = 8;
constexpr int kAreaStop = 9;
constexpr int kAreaCover = 10;
constexpr int kAreaInFlight1 = 11;

// The engine 1 starter key is sent once at the press and once each tick while the start holds it.
// Its count therefore measures the start's length in ticks.
constexpr uint32_t kKeyStarter1 = 0x102FC;
constexpr uint32_t kKeyCutOff1 = 0x101C3;
// Slot(22) reads 1 while a start runs and 0 once it has ended, as the crank test checks.
constexpr int kSlotStartRunning = 22;

// A ready aircraft (batteries, fuel switches and engine-control switches on), on the ground with
// engine 2's bleed air for its starter.
class Engines : public EngsystemsTest {
 protected:
  // Passing no modules means the fixture loads nothing itself, so SetUp can write the
  // configuration and sounds before Start() loads the module.
  Engines() : EngsystemsTest({}) {}
  void SetUp() override {
    EngsystemsTest::SetUp();
    // This file must exist before Load, because the module reads it only when Start() loads it.
    WriteFile("gauges/vk730m_cfg/eqm.cfg",
              "[core]\nvariant_of_start=1\n[engines]\nshut_on_load=0\n"
              "ground_air_cond_available=1\n");
    // Short click sounds. Clicks() and SoundStarts count how often each one starts, which is how
    // the tests tell a control that moved from one that was ignored.
    WriteWave("Tumb_fix.wav", 0.01);
    WriteWave("Tumb_no_fix.wav", 0.01);
    WriteWave("Kolp.wav", 0.01);
  }
  void Start() {
    // The order matters. Load the module, open the panel, set token 60 to 1 (on the ground), run
    // the nine start-up ticks, then one tick so the models run once before the bleed air is set.
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_TRUE(OpenGauge(kStartPanel));
    SetToken(60, 1.0);
    PassStartup();
    Tick();
    // Between 60 and 78 % N2, the fixture's pressure is (n2 − 60) × 2.667 + 30, so 63.75 % gives
    // 3.75 × 2.667 + 30.
    BleedAir(2, 63.75);           // 40
    SetP("GeneratorTrip[1]", 1);  // engine 2's generator off line: DC power is the batteries'
  }
  void ClickStart(int area, MouseEvent event = MouseEvent::kLeft) {
    Click(kStartPanel, Area(area), event);
  }
  // Calls the panel's command handler directly; any error the call reports fails the test there
  // and then.
  void Command(int32_t control, int32_t action, int32_t value) {
    std::string error;
    ASSERT_TRUE(host().CallHandler("HStrtESwAndBtns", control, action, value, &error)) << error;
  }
  // Cover open, master on, the mode and the selector as asked.
  void ReadyPanel(int mode, int engine) {
    // The cover opens first, because with it closed controls 0 to 9 change nothing. Control 0 is
    // the master, 1 the mode, and 3 + engine − 1 picks the engine, so engine 1 is control 3 and
    // engine 3 is control 5.
    Command(16, 1, 1);
    Command(0, 1, 1);
    Command(1, 1, mode);
    Command(3 + engine - 1, 1, 1);
  }
  void PressStart() {
    // A press followed by its release, the way a click on the button arrives; tests read the
    // start's state right after it.
    ClickStart(kAreaStart);
    ClickStart(kAreaStart, MouseEvent::kRelease);
  }
  uint64_t Clicks() {
    // Both switch sounds summed, so 0 means no switch or button on the panel moved.
    return host().SoundStarts("Tumb_fix.wav") + host().SoundStarts("Tumb_no_fix.wav");
  }
};

TEST_F(Engines, TheClosedCoverBlocksThePanelButNotTheInFlightButtonsOrItself) {
  Start();
  ASSERT_EQ(P("bEngineStartPanelCover"), 0);
  // One click on each blocked area, kAreaSelector0 + 2 standing for a selector position; all must
  // be ignored while the cover is closed.
  for (int area : {kAreaMaster, kAreaMode, kAreaSelector0 + 2, kAreaStart, kAreaStop}) {
    ClickStart(area);
  }
  // Commands to every control from 0 to 9 go through the same cover check as the clicks.
  for (int control = 0; control <= 9; ++control) Command(control, 0, 0);
  EXPECT_EQ(P("bEngineStartMasterSwitch"), 0);
  EXPECT_EQ(P("bEngineStartModeSwitch"), 0);
  EXPECT_EQ(P("dwEngineStartSelectSwitch"), 0);
  EXPECT_EQ(P("EngineStartButtonPressed"), 0);
  EXPECT_EQ(Clicks(), 0u);

  ClickStart(kAreaInFlight1);
  EXPECT_EQ(P("InFlightStartPressed[0]"), 1);
  ClickStart(kAreaInFlight1, MouseEvent::kRelease);
  // The press and the release each start the button sound, hence 2, though the cover is closed.
  EXPECT_EQ(host().SoundStarts("Tumb_no_fix.wav"), 2u);

  // A right click on the cover area opens it and plays its own sound once.
  ClickStart(kAreaCover, MouseEvent::kRight);
  EXPECT_EQ(P("bEngineStartPanelCover"), 1);
  EXPECT_EQ(host().SoundStarts("Kolp.wav"), 1u);
  // With the cover open, the same master click that was ignored above now switches and clicks.
  ClickStart(kAreaMaster);
  EXPECT_EQ(P("bEngineStartMasterSwitch"), 1);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 1u);
}

TEST_F(Engines, TheCommandHandlerActsOnlyOnItsControlsAndActions) {
  Start();
  Command(16, 1, 7);  // any non-zero value opens the cover
  EXPECT_EQ(P("bEngineStartPanelCover"), 1);
  struct Case {
    int32_t control, action, value;
    const char* probe;
    double expected;
  } const cases[] = {
      {0, 1, 5, "bEngineStartMasterSwitch", 1},   {0, 0, 0, "bEngineStartMasterSwitch", 0},
      {1, 1, -3, "bEngineStartModeSwitch", 1},    {3, 1, 9, "dwEngineStartSelectSwitch", 1},
      {2, 1, 1, "dwEngineStartSelectSwitch", 1},  {2, 0, 0, "dwEngineStartSelectSwitch", 2},
      {4, 0, 0, "dwEngineStartSelectSwitch", 0},  {5, 1, 4, "dwEngineStartSelectSwitch", 3},
      {0, 2, 1, "bEngineStartMasterSwitch", 0},   {17, 0, 0, "dwEngineStartSelectSwitch", 3},
      {-1, 0, 0, "dwEngineStartSelectSwitch", 3},
  };
  // The cases run in order, and each expectation reads the state the earlier rows left. Values
  // other than 0 and 1 count as on ({0,1,5}, {1,1,-3}); control 3 with value 9 still selects 1.
  // Action 2 leaves the master at the 0 the row before set, and controls 17 and -1 leave the
  // selector at the 3 that control 5 set.
  for (const Case& c : cases) {
    Command(c.control, c.action, c.value);
    EXPECT_EQ(P(c.probe), c.expected) << c.control << " " << c.action << " " << c.value;
  }
}

TEST_F(Engines, ACrankHoldsTheStarterAndEndsAfterSixtySeconds) {
  Start();
  // Mode 0 with engine 1 is the crank cycle, timed by EngineCrankTimer rather than by N2.
  ReadyPanel(0, 1);
  // The cutoff count is taken before the press, because start-up may already have sent that key;
  // the press must add exactly one.
  const uint64_t cutOffs = KeyCount(kKeyCutOff1);
  PressStart();
  EXPECT_EQ(KeyCount(kKeyCutOff1), cutOffs + 1);
  EXPECT_EQ(KeyCount(kKeyStarter1), 1u);
  EXPECT_EQ(Token(563), 1.0);
  EXPECT_EQ(P("EngineStartRunning"), 1);
  // 1080 ticks at 18 ticks a second (the clock test's 1/18 s per tick) make the sixty seconds of
  // the test name.
  EXPECT_EQ(P("EngineCrankTimer"), 1080);
  Tick();
  // The press sent the first hold, so after n ticks the count is n + 1.
  EXPECT_EQ(KeyCount(kKeyStarter1), 2u);
  EXPECT_EQ(Slot(kSlotStartRunning), 1.0);
  // 1078 more ticks bring the count to 1080 with the start still running; the next tick is the one
  // that ends it.
  Tick(1078);
  EXPECT_EQ(P("EngineStartRunning"), 1);
  EXPECT_EQ(KeyCount(kKeyStarter1), 1080u);
  Tick();
  EXPECT_EQ(P("EngineStartRunning"), 0);
  EXPECT_EQ(Slot(kSlotStartRunning), 0.0);
  // The last tick's hold and the release: the starter stops once its key stops.
  EXPECT_EQ(KeyCount(kKeyStarter1), 1082u);
  // Two ticks after the end, the starter token has dropped to 0 and no further key has been sent.
  Tick(2);
  EXPECT_EQ(Token(563), 0.0);
  EXPECT_EQ(KeyCount(kKeyStarter1), 1082u);
}

TEST_F(Engines, AStartWithFuelEndsByItselfOnceN2Reaches50) {
  Start();
  ReadyPanel(1, 2);
  // Token 646 is engine 2's N2, the same token BleedAir sets. It is held at 10 % so the start does
  // not end at once.
  SetToken(646, 10.0);
  Tick();
  PressStart();
  EXPECT_EQ(P("EngineStartRunning"), 1);
  EXPECT_EQ(P("EngineStartEngine"), 2);
  // With fuel the crank timer stays 0: this start ends on N2, not on time.
  EXPECT_EQ(P("EngineCrankTimer"), 0);
  Tick(30);
  EXPECT_EQ(P("EngineStartRunning"), 1);
  // At 50 % N2 the next tick sends no further hold of this key, and the tick after shows the start
  // over.
  SetToken(646, 50.0);
  const uint64_t held = KeyCount(0x102FD);
  Tick();
  EXPECT_EQ(KeyCount(0x102FD), held);
  Tick();
  EXPECT_EQ(Token(573), 0.0);
  EXPECT_EQ(P("EngineStartRunning"), 0);
}

TEST_F(Engines, TheStartAsksAirAColdEngineAndEngine3AClosedCargoDoor) {
  Start();
  BleedAir(2, 59.9);  // no bleed pressure
  ReadyPanel(0, 3);
  // One below the value the later step calls the ground cart with the parking brake set, so the
  // first press has neither bleed nor cart air.
  SetToken(323, 32000.0);
  Tick();
  PressStart();
  EXPECT_EQ(P("EngineStartRunning"), 0) << "no air";
  SetToken(323, 32001.0);  // the ground cart with the parking brake set
  Tick();
  SetP("AftCargoDoorOpen", 1);
  PressStart();
  EXPECT_EQ(P("EngineStartRunning"), 0) << "aft cargo door open";
  SetP("AftCargoDoorOpen", 0);
  // Token 665 is engine 3's N2. At 15.1 % the engine counts as not cold; 15.0 passes, so the limit
  // lies between the two.
  SetToken(665, 15.1);
  Tick();
  PressStart();
  EXPECT_EQ(P("EngineStartRunning"), 0) << "engine not cold";
  SetToken(665, 15.0);
  Tick();
  PressStart();
  EXPECT_EQ(P("EngineStartRunning"), 1);
  Tick(5);
  EXPECT_EQ(P("StartAirPressure"), 0.0) << "the cart's air does not show";
}

TEST_F(Engines, InFlightStartNeedsTheAirAndAnEngineBelow50) {
  Start();
  // Engine 1 below 50 % but still on the ground (token 60 is 1): the in-flight button must not
  // start.
  SetToken(627, 30.0);
  ClickStart(kAreaInFlight1);
  ClickStart(kAreaInFlight1, MouseEvent::kRelease);
  EXPECT_EQ(P("EngineStartRunning"), 0);
  // Airborne, but at 50 % N2 the engine is not below the limit, so it still does not start.
  SetToken(60, 0.0);
  SetToken(627, 50.0);
  Tick();
  ClickStart(kAreaInFlight1);
  ClickStart(kAreaInFlight1, MouseEvent::kRelease);
  EXPECT_EQ(P("EngineStartRunning"), 0);
  SetToken(627, 49.9);
  Tick();
  ClickStart(kAreaInFlight1);
  ClickStart(kAreaInFlight1, MouseEvent::kRepeat);  // a held button starts once
  ClickStart(kAreaInFlight1, MouseEvent::kRelease);
  EXPECT_EQ(P("EngineStartRunning"), 1);
  // Only the press's own hold has been sent, since no tick has passed since the press.
  EXPECT_EQ(KeyCount(kKeyStarter1), 1u);
}

TEST_F(Engines, LosingDcPowerEndsTheStartAndTheEmergencyStopAbortsIt) {
  Start();
  ReadyPanel(0, 1);
  PressStart();
  Tick();
  // The stop acts on the press, not on the release: both the run flag and the crank timer are 0
  // before any tick.
  ClickStart(kAreaStop);
  EXPECT_EQ(P("EngineStartRunning"), 0);
  EXPECT_EQ(P("EngineCrankTimer"), 0);
  ClickStart(kAreaStop, MouseEvent::kRelease);
  Tick(3);
  PressStart();
  ASSERT_EQ(P("EngineStartRunning"), 1);
  SetP("MainDcPower", 0);  // as the electrical model would leave it
  // Battery1 clears battery 1's switch and the loop clears the other three, so no battery is left
  // to feed the DC bus.
  Battery1(false);
  for (int b = 1; b < 4; ++b) SetP("BatterySwitchOn[" + std::to_string(b) + "]", 0);
  SetToken(646, 0.0);  // engine 2, the air source, stops with its generator
  Tick(3);
  EXPECT_EQ(P("MainDcPower"), 0);
  EXPECT_EQ(P("EngineStartRunning"), 0);
}

TEST_F(Engines, TheClockCountersWrapAndTheirHandsStandAtTwelve) {
  Start();
  // Token 604 is the time the clock reads. Each Tick advances it by 1/18 s before the models read
  // it.
  SetToken(604, 1000.0);
  ClickStart(kAreaFlightTimer);
  ClickStart(kAreaStopwatch);
  EXPECT_EQ(P("FlightTimerMode"), 1);
  Tick();
  // The start time is taken on the tick after the click, one tick past the token's 1000.
  EXPECT_EQ(P("SEFirstSecondForFlightTime"), 1000.0 + 1.0 / 18.0);
  // A hand at 0 stands at 12, the stopwatch minutes at 30.
  EXPECT_EQ(Element(kStartPanel, 6).value, 12.0);
  EXPECT_EQ(Element(kStartPanel, 9).value, 30.0);
  // The stopwatch: seconds wrap at 60, minutes at 30.
  const double watchStart = P("SEFirstSecondForStopWatch");
  // One tick short of 60 s, so the tick lands on exactly 60. The counter shows its top value first
  // and wraps to 0 only on the following tick.
  SetToken(604, watchStart + 60.0 - 1.0 / 18.0);
  Tick();
  EXPECT_NEAR(P("SEStopWatchSeconds"), 60.0, 1e-6);
  EXPECT_NEAR(Element(kStartPanel, 8).value, 12.0, 1e-9);
  Tick();
  EXPECT_EQ(P("SEStopWatchSeconds"), 0.0);
  Tick();
  // Counting restarts from the wrap, so one tick later the seconds show 1/18.
  EXPECT_NEAR(P("SEStopWatchSeconds"), 1.0 / 18.0, 1e-6);
  // 1800 s is thirty minutes, the stopwatch minutes' top.
  SetToken(604, watchStart + 1800.0 - 1.0 / 18.0);
  Tick();
  EXPECT_NEAR(P("SEStopWatchMinutes"), 30.0, 1e-6);
  Tick();
  EXPECT_NEAR(P("SEStopWatchMinutes"), 0.0, 1e-6);
  // The flight time: minutes wrap at 60, hours at 12.
  struct Case {
    double elapsed;
    const char* probe;
    double shown;
  } const steps[] = {{3600.0, "SEFlightTimeMinutes", 60.0},
                     {3601.0, "SEFlightTimeMinutes", 0.0},
                     {43200.0, "SEFlightTimeHours", 12.0},
                     {43201.0, "SEFlightTimeHours", 0.0}};
  const double start = P("SEFirstSecondForFlightTime");
  // Each step sets the token one tick early so the tick lands on the elapsed time. 3600 s shows 60
  // minutes, 3601 wraps them; 43200 s shows 12 hours, 43201 wraps them.
  for (const Case& c : steps) {
    SetToken(604, start + c.elapsed - 1.0 / 18.0);
    Tick();
    EXPECT_NEAR(P(c.probe), c.shown, 1e-6) << c.elapsed;
  }
  // Stop, then reset.
  ClickStart(kAreaFlightTimer);
  const double hours = P("SEFlightTimeHours");
  SetToken(604, start + 50000.0);
  Tick();
  EXPECT_EQ(P("SEFlightTimeHours"), hours);
  // A third click resets it: mode 0, hours 0, and FlInit back to 1.
  ClickStart(kAreaFlightTimer);
  EXPECT_EQ(P("FlightTimerMode"), 0);
  EXPECT_EQ(P("SEFlightTimeHours"), 0.0);
  EXPECT_EQ(P("SEFlightTime_FlInit"), 1);
}

TEST_F(Engines, AClockStartedAfterNowRestartsInsteadOfRunningBackwards) {
  Start();
  ClickStart(kAreaFlightTimer);
  // FlInit 0 with a start time of 99999 s, later than the token's 500, would give a negative
  // elapsed time. The tick instead restarts the clock from the current time plus one tick.
  SetP("SEFlightTime_FlInit", 0);
  SetP("SEFirstSecondForFlightTime", 99999.0);
  SetToken(604, 500.0);
  Tick();
  EXPECT_EQ(P("SEFirstSecondForFlightTime"), 500.0 + 1.0 / 18.0);
  EXPECT_EQ(P("SEFlightTimeMinutes"), 0.0);
  EXPECT_EQ(P("SEFlightTime_ElapsedSecons"), 0.0);
}

// ---- saved state --------------------------------------------------------------------------------

std::string Record(const char* name, double value) {
  // Each record is 40 bytes: the name in the first 32, the double in the last 8. The array starts
  // zeroed and strncpy copies at most 30 bytes, so every name ends in zero bytes.
  char bytes[40] = {};
  std::strncpy(bytes, name, 30);
  std::memcpy(bytes + 32, &value, sizeof value);
  // The length is given explicitly so the embedded zero bytes stay in the string.
  return std::string(bytes, sizeof bytes);
}

TEST_F(Engines, ThePanelTheClockAndTheSwitchesAreSaved) {
  // The flight is named and navcomplex loaded before engsystems; SaveFlight below writes the
  // module's values for that flight.
  SetFlight("leg.flt");
  ASSERT_TRUE(Load("navcomplex"));
  Start();
  ReadyPanel(1, 3);
  SetP("SEFlightTimeHours", 3.5);
  SetP("SEStopWatchSeconds", 12.25);
  SetP("EngineControlSwitch[2]", 2);
  SaveFlight("leg.flt");
  struct Case {
    const char* key;
    double value;
  } const cases[] = {{"bEngineStartPanelCover", 1}, {"dwEngineStartSelectSwitch", 3},
                     {"bEngineStartModeSwitch", 1}, {"bEngineStartMasterSwitch", 1},
                     {"SEFlightTime_FlInit", 1},    {"SEFlightTimeHours", 3.5},
                     {"SEStopWatchSeconds", 12.25}, {"SEStopWatch_FirstElSecInHH", 0},
                     {"ECTL2SW_CTRLE1", 0},         {"ECTL2SW_CTRLE3", 2}};
  // EngineControlSwitch[2] is saved under ECTL2SW_CTRLE3 and [0] under ECTL2SW_CTRLE1, so the
  // saved names count engines from 1.
  for (const Case& c : cases) {
    double value = -1.0;
    bool found = false;
    std::string error;
    ASSERT_TRUE(host().SavedValue(c.key, &value, &found, &error)) << c.key << ": " << error;
    EXPECT_TRUE(found) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
}

// A selector that rounds outside 0..3, a value that is not a number and a missing switch keep
// what the module holds; the selector rounds, the switches truncate.
TEST_F(Engines, RestoredValuesOutsideTheirRangeKeepTheCurrentOnes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The file takes the flight's name plus its own extension and is written before either module
  // loads, so the restore reads it on loading.
  WriteFile("odd.flt.qv730msave",
            Record("dwEngineStartSelectSwitch", 3.6) + Record("SEFlightTimeHours", nan) +
                Record("bEngineStartModeSwitch", 1.0) + Record("SEStopWatchMinutes", 4.5) +
                Record("ECTL2SW_CTRLE1", 2.0) + Record("ECTL2SW_CTRLE3", -1.0));
  SetFlight("odd.flt");
  ASSERT_TRUE(Load("navcomplex"));
  ASSERT_TRUE(Load("engsystems"));
  // Seven ticks are enough for StateRestored to read 1. Then 3.6 rounds to 4, outside 0..3, and
  // NaN hours are refused, so both keep 0. The mode and 4.5 minutes are taken. ECTL2SW_CTRLE1 2
  // sets switch [0], while -1 for engine 3 and the missing engine 2 leave 0.
  Tick(7);
  ASSERT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("dwEngineStartSelectSwitch"), 0);
  EXPECT_EQ(P("SEFlightTimeHours"), 0.0);
  EXPECT_EQ(P("bEngineStartModeSwitch"), 1);
  EXPECT_EQ(P("SEStopWatchMinutes"), 4.5);
  EXPECT_EQ(P("EngineControlSwitch[0]"), 2);
  EXPECT_EQ(P("EngineControlSwitch[1]"), 0);
  EXPECT_EQ(P("EngineControlSwitch[2]"), 0);
  WriteFile("round.flt.qv730msave", Record("dwEngineStartSelectSwitch", 2.5));
  SetFlight("round.flt");
  // Both modules are unloaded and loaded again so that the new flight's save file is read.
  ASSERT_TRUE(Unload("engsystems"));
  ASSERT_TRUE(Unload("navcomplex"));
  ASSERT_TRUE(Load("navcomplex"));
  ASSERT_TRUE(Load("engsystems"));
  Tick(7);
  // 2.5 lies between two of the selector's positions: the selector stays where it was.
  EXPECT_EQ(P("dwEngineStartSelectSwitch"), 0);
}

// ---- thrust -------------------------------------------------------------------------------------

using Field = simhost::Host::AircraftField;

class EngineThrust : public EngsystemsTest {
 protected:
  EngineThrust() : EngsystemsTest({}) {}
  void Start() {
    ASSERT_TRUE(Load("engsystems"));
    // These tokens are set before PassStartup, so the first model tick already sees them.
    SetToken(60, 1.0);
    SetToken(341, 15.0);
    SetToken(342, 1013.0 * 16.0);
  }
  void Publish(const std::string& name, double value) {
    std::string error;
    // Publishes the named variable the module reads for the levers; failure ends the test with its
    // error.
    ASSERT_TRUE(host().PublishStandIn(name, value, false, &error)) << error;
  }
  void Weather(double mbar, double temperature) {
    simhost::Host::WeatherReport w;
    w.pressureMbar = mbar;
    w.temperature = temperature;
    // The dew point is set ten degrees below the temperature.
    w.dewPoint = temperature - 10.0;
    host().SetWeather(w);
  }
  double Last(uint32_t key) {
    const auto v = LastKey(key);
    // -1 stands for a key that has never been sent, a value no lever sends.
    return v ? static_cast<double>(*v) : -1.0;
  }
};

TEST_F(EngineThrust, TheLeverLimitFollowsTheWeatherAndTheHeight) {
  Start();
  // Both levers at 16384, the top of the accepted range, since 16384.5 is refused below.
  Publish("RUD_1_POS", 16384.0);
  Publish("RUD_2_POS", 16384.0);
  // Engine 1 at 90 % N2 is limited; engine 2 at 70 % is below the 78 % at which limiting starts.
  SetToken(627, 90.0);
  SetToken(646, 70.0);
  // Before the first weather sample the offset settles at 0.16.
  PassStartup();
  // The offset steps 0.01 a tick from 0 towards the floor of 6/37 ≈ 0.162 and stops at 0.16,
  // within one step. The N2 limit 98 − 0.16 = 97.84 has a lever limit of about 16302.
  Tick(30);
  EXPECT_NEAR(P("ThrustLimitOffset"), 0.16, 1e-9);
  EXPECT_NEAR(Last(0x1011C), 16302.0, 1.0);
  EXPECT_EQ(Last(0x1011D), 16384.0) << "below 78 % N2 the lever passes";
  // A warm day on the ground: no limit.
  Weather(1013.0, 30.0);
  // Enough ticks for a weather sample and the offset's steps down to the warm day's target of 0;
  // it halts at 0.01, within a step of it.
  Tick(361 + 20);
  EXPECT_NEAR(P("ThrustLimitOffset"), 0.01, 1e-9) << "within a step of 0";
  EXPECT_EQ(Last(0x1011C), 16384.0);
  // 1562.5 m above the ground the limit is 95.5 %.
  SetToken(73, 1562.5);
  Tick(54 + 250 + 5);
  EXPECT_NEAR(P("ThrustN2Limit"), 95.5, 1e-6);
  EXPECT_NEAR(Last(0x1011C), 14994.0, 3.0);
  // A cold day on the ground.
  SetToken(73, 0.0);
  // At −20 °C the target is about 8.30, giving an N2 limit of about 89.70 and a lever limit of
  // about 11753.
  Weather(1013.0, -20.0);
  Tick(361 + 900);
  EXPECT_NEAR(P("ThrustN2Limit"), 89.70, 0.01);
  EXPECT_NEAR(Last(0x1011C), 11753.0, 5.0);
}

TEST_F(EngineThrust, LeversBelowZeroReverseTheOuterEnginesAndBadLeversKeepTheLast) {
  Start();
  PassStartup();
  // Unbound levers: three zeros every tick.
  Tick(3);
  // Each unbound lever sends a 0 to its throttle key every tick, three ticks giving three each.
  for (uint32_t key : {0x1011Cu, 0x1011Du, 0x1011Eu}) EXPECT_EQ(host().KeySentCount(key, 0), 3u);
  Publish("RUD_1_POS", 0.0);
  // Negative positions: engine 2 still sends its 0, while engine 3 sends no throttle 0 but one
  // event of another key.
  Publish("RUD_2_POS", -1.0);
  Publish("RUD_3_POS", -18.0);
  Tick();
  EXPECT_EQ(host().KeySentCount(0x1011C, 0), 4u) << "a lever at 0 is forward";
  EXPECT_EQ(host().KeySentCount(0x1011D, 0), 4u) << "engine 2 has no reverser";
  EXPECT_EQ(host().KeySentCount(0x1011E, 0), 3u);
  EXPECT_EQ(KeyCount(0x101B8), 1u);
  // Engine 1 at -1 likewise sends one event of its own other key.
  SetPublished("RUD_1_POS", -1.0);
  Tick();
  EXPECT_EQ(KeyCount(0x101AE), 1u);
  // 8000 becomes the last good lever. NaN, above 16384 and below −16384 are each refused, and the
  // last good value is sent again.
  SetPublished("RUD_1_POS", 8000.0);
  Tick();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 16384.5, -16385.0}) {
    SetPublished("RUD_1_POS", bad);
    Tick();
    EXPECT_EQ(Last(0x1011C), 8000.0) << bad;
  }
}

TEST_F(EngineThrust, TheThrustStartsAtTheSimulatorsOwnAndStepsTowardsTheWanted) {
  // The simulator's own thrust values, set before Start so the module takes them as its base.
  host().SetUserAircraftValue(Field::kThrustU, 0, 5000.0);
  host().SetUserAircraftValue(Field::kThrustX, 0, 2.0);
  host().SetUserAircraftValue(Field::kEngineRecord, 0, 100.0);
  Start();
  PassStartup();
  Tick();
  // At a standstill the wanted thrust is the base itself: nothing moves.
  EXPECT_EQ(P("ThrustApplied"), 5000.0);
  EXPECT_EQ(AircraftValue(Field::kThrustU, 0), 5000.0);
  EXPECT_EQ(AircraftValue(Field::kEngineRecord, 0), 100.0);
  // With every N2 at 0 the second factor is 0.6, applied to the simulator's 2.0.
  EXPECT_EQ(AircraftValue(Field::kThrustX, 0), 2.0 * 0.6);
  // Rolling: 140 a tick on the ground, each engine record in proportion.
  SetToken(551, 5.0);
  Tick();
  EXPECT_EQ(AircraftValue(Field::kThrustU, 0), 5140.0);
  // U steps 140 towards the wanted thrust, and the engine record scales with it: 100 × 5140 / 5000
  // = 102.8.
  EXPECT_NEAR(AircraftValue(Field::kEngineRecord, 0), 100.0 * 5140.0 / 5000.0, 1e-9);
  Tick();
  EXPECT_EQ(AircraftValue(Field::kThrustU, 0), 5280.0);
  // Airborne 7 a tick.
  SetToken(60, 0.0);
  Tick();
  EXPECT_EQ(AircraftValue(Field::kThrustU, 0), 5287.0);
  // X follows the highest N2.
  SetToken(665, 66.0);
  Tick();
  EXPECT_NEAR(AircraftValue(Field::kThrustX, 0), 2.0 * 0.8, 1e-12);
}

// ---- instruments, engine control and vibration --------------------------------------------------

class EngineInstruments : public Engines {
 protected:
  // Without the start's bleed air: engine 2 stopped, so that its generator gives no power.
  void Start() {
    Engines::Start();
    // Engine 2 is stopped again after Engines::Start, so its generator adds no DC power to the
    // instruments.
    SetToken(646, 0.0);
    ASSERT_TRUE(OpenGauge(kInstruments));
    ASSERT_TRUE(OpenGauge(kControlPanel));
    ASSERT_TRUE(OpenGauge(kVibroPanel));
  }
  // Engine 1's lamps start at 0, engine 3's at 12 and engine 2's at 24, as the lamp tests index
  // them.
  double Lamp(int n) { return P(testbed::Indexed("EngineLamp", n)); }
};

// Element indexes of the instrument panel: each engine's block is 24 elements from 2 on.
constexpr int kEngineBlock = 24;
// Offsets inside an engine's block: an element is 2 + block × engine offset + needle.
constexpr int kEgtNeedle = 4;
constexpr int kOilTempNeedle = 8;

TEST_F(EngineInstruments, TheN2LampsHaveEachEnginesLimits) {
  Start();
  // All three engines at 74.5 %: the lamp at offset 3 lights for engines 1 and 3, whose limits lie
  // above 74.5, and not for engine 2.
  SetToken(627, 74.5);
  SetToken(646, 74.5);
  SetToken(665, 74.5);
  Tick();
  EXPECT_EQ(Lamp(3), 1) << "engine 1 below 75 %";
  EXPECT_EQ(Lamp(24 + 3), 0) << "engine 2 below 73 %";
  EXPECT_EQ(Lamp(24 + 4), 0) << "below 74 %";
  EXPECT_EQ(Lamp(24 + 10), 1) << "below 90.5 %";
  EXPECT_EQ(Lamp(12 + 3), 1) << "engine 3 below 77 %";
  for (int lamp : {1, 7, 9, 36, 37, 38}) EXPECT_EQ(Lamp(lamp), 0) << lamp;
}

TEST_F(EngineInstruments, TheShownValuesFollowInputJumpsAStepAtATime) {
  Start();
  SetToken(646, 30.0);
  Tick(30);
  ASSERT_EQ(P("EngineParam[4]"), 30.0);  // N2 (row 1) of engine 2
  SetToken(646, 80.0);
  // The limit applies to the jump between successive inputs. The first tick shows 30 + 2; the
  // next, with the input unchanged, shows 80 at once.
  Tick();
  EXPECT_EQ(P("EngineParam[4]"), 32.0);
  Tick();
  EXPECT_EQ(P("EngineParam[4]"), 80.0);
}

TEST_F(EngineInstruments, TheReverserLampsAndSlot70) {
  Start();
  SetToken(627, 81.0);
  SetToken(665, 81.0);
  // Engine 1's lever at -50 with 81 % N2: 20 ticks of transit, then deployed on the 21st.
  SetToken(558, -50.0);
  for (int tick = 1; tick <= 20; ++tick) {
    Tick();
    ASSERT_EQ(P("ReverserTransit1"), 1) << tick;
    ASSERT_EQ(P("ReverserDeployed1"), 0) << tick;
  }
  Tick();
  EXPECT_EQ(P("ReverserDeployed1"), 1);
  EXPECT_EQ(Lamp(11), 1);
  EXPECT_EQ(Slot(70), 0.0) << "engine 3 still forward";
  SetToken(578, -50.0);
  // After 5 more ticks with both lamps lit, engine 1's transit lamp goes dark. Slot 70 reads 1
  // only once engine 3 is reversed too.
  Tick(25);
  EXPECT_EQ(P("ReverserTransit1"), 0);
  EXPECT_EQ(Lamp(12 + 11), 1);
  EXPECT_EQ(Slot(70), 1.0);
  // A lever forward clears deployed at once and brings back 25 ticks of transit, dark on the 26th.
  SetToken(558, 50.0);
  Tick();
  EXPECT_EQ(P("ReverserDeployed1"), 0);
  EXPECT_EQ(P("ReverserTransit1"), 1);
  EXPECT_EQ(Slot(70), 0.0);
  Tick(24);
  EXPECT_EQ(Lamp(5), 1);
  Tick();
  EXPECT_EQ(Lamp(5), 0);
}

TEST_F(EngineInstruments, WithoutDcPowerEverythingIsDarkEvenInTheLampCheck) {
  Start();
  SetToken(627, 30.0);
  SetToken(561, 600.0);  // oil temperature, Rankine
  Tick(20);
  ASSERT_GT(P("EngineParam[15]"), 0.0);
  ASSERT_EQ(Lamp(4), 1);
  // The lamp check is held on as well, to show it cannot light anything without DC power.
  SetP("EngineLampsCheck", 1);
  SetP("EngineLampsCheckHold", 100);
  Battery1(false);
  for (int b = 1; b < 4; ++b) SetP(testbed::Indexed("BatterySwitchOn", b), 0);
  Tick(2);
  ASSERT_EQ(P("MainDcPower"), 0);
  for (int lamp = 0; lamp < 41; ++lamp) ASSERT_EQ(Lamp(lamp), 0) << lamp;
  for (int cell = 0; cell < 21; ++cell) {
    ASSERT_EQ(P(testbed::Indexed("EngineParam", cell)), 0.0) << cell;
  }
  // Without power the oil temperature needle rests at −50, not at 0.
  EXPECT_EQ(Element(kInstruments, 2 + kOilTempNeedle).value, -50.0);
}

TEST_F(EngineInstruments, TheEgtCheckShows150OnEnginesWithTheirSwitchOn) {
  Start();
  SetP("EngineControlSwitch[0]", 2);
  SetToken(567, 1100.0);  // exhaust gas temperature of engine 1, Rankine
  Tick(40);
  const double engine1 = Element(kInstruments, 2 + kEgtNeedle).value;
  // Clicking area 0 starts the EGT check. After the tick the second block's needle reads 150 while
  // the first block's keeps its earlier value.
  Click(kInstruments, Area(0));
  Tick();
  EXPECT_EQ(Element(kInstruments, 2 + kEngineBlock + kEgtNeedle).value, 150.0);
  EXPECT_EQ(Element(kInstruments, 2 + kEgtNeedle).value, engine1);
  // Leaving the area ends the check; the press and the leave each start the button sound.
  Click(kInstruments, Area(0), MouseEvent::kLeave);
  EXPECT_EQ(P("EgtCheck"), 0);
  EXPECT_EQ(host().SoundStarts("Tumb_no_fix.wav"), 2u);
}

TEST_F(EngineInstruments, TheEngineControlSwitchesAndTheCheckButton) {
  Start();
  SetP("EngineControlSwitch[0]", 2);
  // Each click toggles the switch between 2 and 0, with one switch sound each.
  Click(kControlPanel, Area(0));
  EXPECT_EQ(P("EngineControlSwitch[0]"), 0);
  Click(kControlPanel, Area(0));
  EXPECT_EQ(P("EngineControlSwitch[0]"), 2);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 2u);
  // Airborne the standby feed gives pressure; engine 3's switch off shows none.
  SetToken(60, 0.0);
  SetP("EngineControlSwitch[0]", 0);
  SetP("EngineControlSwitch[2]", 2);
  // Sixty ticks on the standby feed let the pressures settle before the gauges are compared.
  Tick(60);
  EXPECT_GT(P("FuelPressureGauge[0]"), 1.0);
  EXPECT_EQ(P("FuelPressureGauge[0]"), P("FuelPressure[0]"));
  EXPECT_EQ(P("FuelPressureGauge[1]"), P("FuelPressure[1]"));
  EXPECT_EQ(P("FuelPressureGauge[2]"), 0.0);
  // The check lights every lamp on the tick after the press, until released.
  Click(kControlPanel, Area(3));
  Tick();
  for (int lamp = 0; lamp < 41; ++lamp) ASSERT_EQ(Lamp(lamp), 1) << lamp;
  EXPECT_EQ(P("EngineLampsCheckHeld"), 1);
  Click(kControlPanel, Area(3), MouseEvent::kLeave);
  Tick();
  EXPECT_EQ(Lamp(1), 0);
  EXPECT_EQ(P("EngineLampsCheckHeld"), 0);
}

TEST_F(EngineInstruments, VibrationRisesAtOnceAndFallsSlowly) {
  Start();
  // Token 661 at 5 shows as 50 at once: vibration rises in one tick.
  SetToken(661, 5.0);
  Tick();
  EXPECT_EQ(P("EngineVibration[1]"), 50.0);
  // Falling is limited to 1.2 a tick: 50 → 48.8 → 47.6.
  SetToken(661, 3.0);
  Tick();
  EXPECT_DOUBLE_EQ(P("EngineVibration[1]"), 48.8);
  Tick();
  EXPECT_DOUBLE_EQ(P("EngineVibration[1]"), 47.6);
}

TEST_F(EngineInstruments, TheVibrationTestDrivesTheSelectedEngineAndItsLamps) {
  WriteWave("Galetn.wav", 0.01);
  Start();
  // Three steps up from 0 select position 3.
  for (int i = 0; i < 3; ++i) Click(kVibroPanel, Area(1));
  ASSERT_EQ(P("VibroSelector"), 3);
  Click(kVibroPanel, Area(2));
  ASSERT_EQ(P("VibroTest"), 1);
  // After 46 ticks of test the second engine's vibration reads 55.2 and the lamp at 24 + 6 has
  // lit. The lamp at 24 lights within 9 more ticks, and by tick 85 the value holds 90 while engine
  // 1 stays 0.
  Tick(46);
  EXPECT_NEAR(P("EngineVibration[1]"), 55.2, 1e-9);
  EXPECT_EQ(Lamp(24 + 6), 1);
  EXPECT_EQ(Lamp(24), 0);
  Tick(9);
  EXPECT_EQ(Lamp(24), 1);
  Tick(30);
  EXPECT_EQ(P("EngineVibration[1]"), 90.0);
  EXPECT_EQ(P("EngineVibration[0]"), 0.0);
  Click(kVibroPanel, Area(2), MouseEvent::kRelease);
  EXPECT_EQ(P("VibroTest"), 0);
  // At the top position a step up changes nothing and makes no click.
  Click(kVibroPanel, Area(1));
  Click(kVibroPanel, Area(1));
  ASSERT_EQ(P("VibroSelector"), 5);
  const uint64_t clicks = host().SoundStarts("Galetn.wav");
  Click(kVibroPanel, Area(1));
  EXPECT_EQ(P("VibroSelector"), 5);
  EXPECT_EQ(host().SoundStarts("Galetn.wav"), clicks);
}

TEST_F(EngineInstruments, TheTooltipsReadAsWritten) {
  Start();
  // Tooltips are compared character for character, including the en dash and the spacing around
  // the commas.
  EXPECT_EQ(Tooltip(kVibroPanel, Area(0)),
            "Engine Vibration Indicator Selector (Engines 1, 2 ,3 \u2013 front/rear mounting)");
  EXPECT_EQ(Tooltip(kVibroPanel, Area(3)), "Check of the reserve fuel pump");
  EXPECT_EQ(Tooltip(kStartPanel, Area(kAreaInFlight1)), "In flight Engine Start (Engine 1)");
  EXPECT_EQ(Tooltip(kControlPanel, Area(3)), "Warning Lights Check");
  EXPECT_EQ(Tooltip(kInstruments, Area(0)), "Egt control");
}

TEST_F(EngineInstruments, TheReservePumpCheckIsHeldWithOnePressSound) {
  Start();
  Click(kVibroPanel, Area(3));
  EXPECT_EQ(P("ReservePumpCheck"), 1);
  // A held button repeats without a new sound; only the press and the release play it.
  Click(kVibroPanel, Area(3), MouseEvent::kRepeat);
  EXPECT_EQ(host().SoundStarts("Tumb_no_fix.wav"), 1u) << "one press sound while held";
  Click(kVibroPanel, Area(3), MouseEvent::kRelease);
  EXPECT_EQ(P("ReservePumpCheck"), 0);
  EXPECT_EQ(host().SoundStarts("Tumb_no_fix.wav"), 2u);
}

TEST_F(EngineInstruments, WithoutDcPowerTheVibrationNeedleFallsToZero) {
  Start();
  // Token 642 at 2 sets the needle to 20 after thirty ticks.
  SetToken(642, 2.0);
  Tick(30);
  ASSERT_EQ(P("VibroNeedleValue"), 20.0);
  Battery1(false);
  for (int b = 1; b < 4; ++b) SetP(testbed::Indexed("BatterySwitchOn", b), 0);
  Tick();
  ASSERT_EQ(P("MainDcPower"), 0);
  double previous = P("VibroNeedleValue");
  // Without power the needle falls 1.2 a tick while above 2.2. Below 1.0 it snaps to 0, so one
  // more tick ends at 0.
  for (int tick = 0; tick < 20 && previous > 1.0 + 1.2; ++tick) {
    Tick();
    EXPECT_NEAR(P("VibroNeedleValue"), previous - 1.2, 1e-9);
    previous = P("VibroNeedleValue");
  }
  Tick();
  EXPECT_EQ(P("VibroNeedleValue"), 0.0);
}

}  // namespace
}  // namespace engsystems
