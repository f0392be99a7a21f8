// Values that are no number (NaN, +inf, -inf) at the moment a state begins: the APU's start, its
// stop and its master switch turned off, an engine start, the stopwatch and flight timer started,
// a touchdown and the first braking, the first ticks after a flight is loaded. At that moment
// every value from outside is driven (every token the modules have read, except the ones whose
// change is the transition itself and the tick counter, the aircraft variables, every field of the
// aircraft record, the weather and the engineering module's published pressure), or simulation time
// alone, for one tick and for 50; then the simulator is sound again. Afterwards every probe of
// every module loaded is finite, and the system works again: the APU runs and stops and starts
// again, the engine start ends at its speed, the clocks count, the landing's turn-off is seen with
// the brakes at a temperature near the outside air's, and after a load the restore hold ends and
// the generators follow the stopped engines.
//
// Each case loads its modules anew: a case's lasting damage stays with its own module load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "loader.h"
#include "module_checks.h"
#include "testbed.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Hostile {
  double value;
  int ticks;
};
const Hostile kHostile[] = {{kNan, 1}, {kNan, 50}, {kInf, 1}, {kInf, 50}, {-kInf, 1}, {-kInf, 50}};

// What goes hostile: every value from outside (but the transition's own tokens and the tick
// counter), or simulation time alone (the value every module's timers and integrators take their
// steps from).
enum class Scope { kEverything, kTimeAlone };
constexpr Scope kScopes[] = {Scope::kEverything, Scope::kTimeAlone};

constexpr uint32_t kTickToken = 1;
constexpr uint32_t kTimeToken = 604;
constexpr uint32_t kPressureToken = 342;
// The aircraft variables the modules read (index 0, in every unit).
constexpr uint32_t kAircraftVars[] = {54, 95, 98, 99, 158, 175, 447};

using Field = simhost::Host::AircraftField;
constexpr std::pair<Field, int> kRecordFields[] = {
    {Field::kTank, 0},         {Field::kTank, 1},         {Field::kTank, 2},
    {Field::kTank, 3},         {Field::kTank, 4},         {Field::kTank, 5},
    {Field::kTank, 6},         {Field::kTank, 7},         {Field::kEngineRecord, 0},
    {Field::kEngineRecord, 1}, {Field::kEngineRecord, 2}, {Field::kThrustU, 0},
    {Field::kThrustX, 0},      {Field::kHydraulic, 1},    {Field::kHydraulic, 2},
    {Field::kHydraulic, 3},    {Field::kFriction, 0},
};

std::string Describe(const Hostile& h, Scope scope) {
  std::ostringstream text;
  text << (scope == Scope::kEverything ? "every value from outside" : "simulation time") << " at "
       << h.value << " for " << h.ticks << (h.ticks == 1 ? " tick" : " ticks");
  return text.str();
}

class TransitionsProperty : public testbed::ModuleTest {
 protected:
  TransitionsProperty() : ModuleTest({}) {}

  void LoadAll(std::initializer_list<const char*> modules) {
    for (const char* m : modules) {
      ASSERT_TRUE(Load(m));
      loaded_.push_back(m);
    }
  }
  void UnloadAll() {
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) EXPECT_TRUE(Unload(*it));
    loaded_.clear();
  }

  // Runs `action` and the next `h.ticks` ticks with the values of `scope` hostile; `spared`
  // tokens (the transition's own) keep what the action set. Then every value is sane again:
  // simulation time where it would have got to, the others as before.
  void Storm(const Hostile& h, Scope scope, const std::function<void()>& action,
             std::initializer_list<uint32_t> spared = {}) {
    const double seconds = Token(kTimeToken);
    std::vector<uint32_t> tokens;
    if (scope == Scope::kTimeAlone) {
      tokens = {kTimeToken};
    } else {
      // The tick counter stays: while it is no number no module runs its tick at all (the
      // steady-state property test drives it alone), and the transition would wait for it.
      for (uint32_t id : host().TokensRead()) {
        if (id != kTickToken && std::find(spared.begin(), spared.end(), id) == spared.end()) {
          tokens.push_back(id);
        }
      }
    }
    std::map<uint32_t, double> saneTokens;
    for (uint32_t id : tokens) saneTokens[id] = Token(id);
    std::map<uint32_t, double> saneVars;
    std::vector<double> saneFields;
    if (scope == Scope::kEverything) {
      for (uint32_t id : kAircraftVars) saneVars[id] = host().AircraftVar(id, 0);
      for (const auto& [field, index] : kRecordFields) {
        double v = 0.0;
        host().UserAircraftValue(field, index, &v);
        saneFields.push_back(v);
      }
    }
    const bool everything = scope == Scope::kEverything;
    // The tokens once (a key the transition sends may set one of them meanwhile); the values the
    // modules themselves write (tanks, engine records, thrust, friction, the published pressure)
    // again before each tick, as another writer would.
    for (uint32_t id : tokens) SetToken(id, h.value);
    auto hostile = [&] {
      if (!everything) return;
      for (uint32_t id : kAircraftVars) host().SetAircraftVar(id, 0, h.value);
      for (const auto& [field, index] : kRecordFields) {
        host().SetUserAircraftValue(field, index, h.value);
      }
      host().SetWeather({h.value, h.value, h.value, 0, 0});
      // Another add-on writes into the engineering module's published pressure.
      SetPublished("HYDRO_SET_1_P", h.value);
    };
    hostile();
    action();
    for (int i = 0; i < h.ticks; ++i) {
      if (i > 0) hostile();
      Tick();
    }
    if (everything) host().ClearWeather();
    // A token that no longer holds the hostile value was set by the transition's keys: it stays.
    // The static pressure is what the hostile weather made it.
    for (const auto& [id, value] : saneTokens) {
      const double now = Token(id);
      if (now == h.value || (std::isnan(now) && std::isnan(h.value)) || id == kPressureToken) {
        SetToken(id, value);
      }
    }
    if (everything) {
      for (const auto& [id, value] : saneVars) host().SetAircraftVar(id, 0, value);
      std::size_t n = 0;
      for (const auto& [field, index] : kRecordFields) {
        host().SetUserAircraftValue(field, index, saneFields[n++]);
      }
    }
    if (saneTokens.count(kTimeToken) != 0) SetToken(kTimeToken, seconds + h.ticks / 18.0);
  }

  // Every probe of every module loaded reads a finite value.
  void ExpectWhole(const std::string& context) {
    for (const std::string& m : loaded_) {
      const modulecheck::LoadedLibrary library(m);
      ASSERT_NE(library.handle(), nullptr) << m << " not loaded";
      for (const std::string& line : modulecheck::ProbesNotFinite(host(), library.handle(), m)) {
        ADD_FAILURE() << context << ": " << m << ": " << line;
      }
    }
  }

  void Apu(int32_t control, int32_t value) {
    std::string error;
    ASSERT_TRUE(host().CallHandler("HAPUSwAndBtns", control, 1, value, &error)) << error;
  }
  void StartPanel(int32_t control, int32_t action, int32_t value) {
    std::string error;
    ASSERT_TRUE(host().CallHandler("HStrtESwAndBtns", control, action, value, &error)) << error;
  }

  // The engineering module's configuration of a ready cockpit.
  void ReadyCockpit(bool groundCart = false) {
    WriteFile("gauges\\vk730m_cfg\\eqm.cfg",
              std::string("[engines]\r\nshut_on_load=0\r\n") +
                  (groundCart ? "ground_air_cond_available=1\r\n" : "") +
                  "[core]\r\nvariant_of_start=1\r\n");
  }

  // The auxiliary module's landing at 15 deg C with 90 t: one braking at 200 km/h heats the
  // brakes to 37 deg C (2 + 15 + 20).
  void Approach() {
    for (const auto& [id, value] : std::initializer_list<std::pair<uint32_t, double>>{
             {341, 15}, {386, 11443.2}, {625, 100}, {644, 100}, {663, 100}, {60, 0}, {832, 70}}) {
      SetToken(id, value);
    }
    host().SetAircraftVar(54, 0, 90);
  }

  std::vector<std::string> loaded_;
};

constexpr int32_t kApuMaster = 0, kApuSelector = 1, kApuStartPress = 5, kApuStartRelease = 6,
                  kApuStopPress = 7, kApuStopRelease = 8;
constexpr int kApuStartTicks = 700;      // the start schedule to the running state, with margin
constexpr int kApuSpoolDownTicks = 900;  // 40 s of spool-down, with margin

TEST_F(TransitionsProperty, TheApuStartsStopsAndStartsAgainAcrossValuesThatAreNoNumber) {
  for (Scope scope : kScopes) {
    for (const Hostile& h : kHostile) {
      const std::string context = Describe(h, scope);
      SCOPED_TRACE(context);
      ReadyCockpit();
      LoadAll({"engsystems"});
      host().SetUserAircraftValue(Field::kTank, 0, 6622.516556);
      Tick(10);
      Apu(kApuMaster, 1);
      Apu(kApuSelector, 1);
      Tick(60);
      // The start pressed on the first hostile tick.
      Storm(h, scope, [&] { Apu(kApuStartPress, 0); });
      Apu(kApuStartRelease, 0);
      Tick(kApuStartTicks);
      EXPECT_EQ(Probe("engsystems", "ApuState"), 3.0) << "running after the start";
      EXPECT_EQ(Probe("engsystems", "ApuRunning"), 1.0);
      // The stop pressed on the first hostile tick.
      Storm(h, scope, [&] { Apu(kApuStopPress, 0); });
      Apu(kApuStopRelease, 0);
      Tick(kApuSpoolDownTicks);
      EXPECT_EQ(Probe("engsystems", "ApuState"), 0.0) << "stopped";
      EXPECT_EQ(Probe("engsystems", "ApuRunning"), 0.0);
      EXPECT_EQ(Probe("engsystems", "ApuRpm"), 0.0);
      // And a new start runs.
      Apu(kApuStartPress, 0);
      Tick();
      Apu(kApuStartRelease, 0);
      Tick(kApuStartTicks);
      EXPECT_EQ(Probe("engsystems", "ApuState"), 3.0) << "running after a new start";
      // The master switch turned off on the first hostile tick: the relay follows it.
      Storm(h, scope, [&] { Apu(kApuMaster, 0); });
      Tick(100);
      EXPECT_EQ(Probe("engsystems", "ApuMasterRelay"), 0.0) << "relay open";
      ExpectWhole(context);
      UnloadAll();
      if (HasFailure()) return;  // the first case that does lasting damage, alone
    }
  }
}

TEST_F(TransitionsProperty, AnEngineStartEndsAtItsSpeedAcrossValuesThatAreNoNumber) {
  for (Scope scope : kScopes) {
    for (const Hostile& h : kHostile) {
      const std::string context = Describe(h, scope);
      SCOPED_TRACE(context);
      // A ground cart with the parking brake set, engine 2 at 10 % N2.
      ReadyCockpit(true);
      SetToken(60, 1);
      SetToken(646, 10);
      SetToken(323, 32001);
      LoadAll({"engsystems"});
      Tick(10);
      for (int32_t control : {16, 0, 1, 4}) StartPanel(control, 1, 1);
      Tick();
      // The start button pressed and released on the first hostile tick.
      Storm(h, scope, [&] {
        StartPanel(6, 0, 0);
        StartPanel(7, 0, 0);
      });
      Tick(20);
      EXPECT_EQ(Probe("engsystems", "EngineStartRunning"), 1.0) << "starting";
      SetToken(646, 50);
      Tick(2);
      EXPECT_EQ(Probe("engsystems", "EngineStartRunning"), 0.0) << "ended at 50 % N2";
      ExpectWhole(context);
      UnloadAll();
      if (HasFailure()) return;
    }
  }
}

TEST_F(TransitionsProperty, TheClocksStartedOnATickOfNoNumberCountOn) {
  for (Scope scope : kScopes) {
    for (const Hostile& h : kHostile) {
      const std::string context = Describe(h, scope);
      SCOPED_TRACE(context);
      LoadAll({"engsystems"});
      ASSERT_TRUE(OpenGauge("Vk730M_StartEng"));
      Tick(10);
      SetToken(3, 0);
      SetToken(4, 35);
      // The flight timer and the stopwatch started on the first hostile tick.
      Storm(h, scope, [&] {
        Click("Vk730M_StartEng", Area(0));
        Click("Vk730M_StartEng", Area(1));
      });
      Tick(18);
      const double stopwatch = Probe("engsystems", "SEStopWatch_ElapsedSecons");
      const double flightTime = Probe("engsystems", "SEFlightTime_ElapsedSecons");
      Tick(36);
      EXPECT_NEAR(Probe("engsystems", "SEStopWatch_ElapsedSecons") - stopwatch, 2.0, 1e-6);
      EXPECT_NEAR(Probe("engsystems", "SEFlightTime_ElapsedSecons") - flightTime, 2.0, 1e-6);
      ExpectWhole(context);
      UnloadAll();
      if (HasFailure()) return;
    }
  }
}

TEST_F(TransitionsProperty, ALandingAcrossValuesThatAreNoNumberHeatsTheBrakesAndSeesTheTurnOff) {
  for (bool atBraking : {false, true}) {
    for (Scope scope : kScopes) {
      for (const Hostile& h : kHostile) {
        const std::string context =
            Describe(h, scope) + (atBraking ? " at the first braking" : " at the touchdown");
        SCOPED_TRACE(context);
        LoadAll({"auxgauge"});
        Tick(10);
        Approach();
        Tick(5);
        auto touchdown = [&] {
          SetToken(60, 1);
          SetToken(832, 55.5556);
        };
        if (atBraking) {
          touchdown();
          Tick();
          Storm(h, scope, [&] { SetToken(322, 1); }, {60, 322});
        } else {
          Storm(h, scope, touchdown, {60});
          SetToken(832, 55.5556);
          SetToken(322, 1);
          Tick();
        }
        SetToken(322, 0);
        SetToken(832, 10);
        Tick();
        const double brakes = Probe("auxgauge", "BrakeTemperature");
        EXPECT_GE(brakes, 15.0) << "near the outside air, heated";
        EXPECT_LE(brakes, 40.0);
        EXPECT_EQ(Probe("auxgauge", "LandingPhase"), 1.0);
        host().SetAircraftVar(54, 0, 135);
        Tick();
        EXPECT_EQ(Probe("auxgauge", "LandingPhase"), 2.0) << "the turn-off seen";
        ExpectWhole(context);
        UnloadAll();
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(TransitionsProperty, AFlightLoadedWhileValuesAreNoNumberEndsItsRestoreHold) {
  constexpr char kFlight[] = "held.flt";
  for (Scope scope : kScopes) {
    for (const Hostile& h : kHostile) {
      const std::string context = Describe(h, scope);
      SCOPED_TRACE(context);
      // A flight saved on the ground with the engines stopped.
      SetFlight(kFlight);
      ReadyCockpit();
      SetToken(kTimeToken, 5000);
      LoadAll({"navcomplex", "engsystems"});
      Tick(20);
      SaveFlight(kFlight);
      UnloadAll();
      // Loaded again with it: the state comes back at the navigation complex's seventh tick.
      Storm(h, scope, [&] {
        LoadAll({"navcomplex", "engsystems", "tcasgauge", "soundgauge", "auxgauge"});
      });
      Tick(20);
      EXPECT_EQ(Probe("engsystems", "StateRestored"), 1.0);
      Tick(18 * 31);
      EXPECT_EQ(Probe("engsystems", "RestoreHoldDone"), 1.0) << "the hold ended";
      EXPECT_EQ(Probe("engsystems", "RestoreHoldRunning"), 0.0);
      for (const char* online :
           {"ElecSourceOnline[0]", "ElecSourceOnline[1]", "ElecSourceOnline[2]"}) {
        EXPECT_EQ(Probe("engsystems", online), 0.0) << online << ": engines stopped";
      }
      ExpectWhole(context);
      UnloadAll();
      if (HasFailure()) return;
    }
  }
}

}  // namespace
