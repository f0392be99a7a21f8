// Every token the five modules read, driven to values that are no numbers or absurd (NaN, +inf,
// -inf, 1e300, -1e300) for 50 ticks while the cockpit works (engines running, the autopilot
// engaged in both channels), then held at its sane value again for 200 ticks: afterwards every
// value each module's probes reach is finite and every key it saves is within the range it
// declares. The simulator hands such values for a moment; a module must be whole again once the
// simulator is.
//
// For each such value the cockpit is brought up once; the tokens are then driven a few at a time,
// each group after the last, so that a group's lasting damage shows in the check after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cruise_tokens.h"
#include "frame/state_file.h"
#include "frame/state_key.h"
#include "loader.h"
#include "module_checks.h"
#include "platform/scripted_controllers.h"
#include "testbed.h"

namespace {

constexpr char kFlight[] = "hostile.flt";
const char* const kModules[] = {"navcomplex", "engsystems", "tcasgauge", "soundgauge", "auxgauge"};
constexpr int kHostileTicks = 50;
constexpr int kSaneTicks = 200;
// Tokens driven together. Token 1 (the tick counter) and 604 (simulation time) stop or stall
// every module's work while they are no numbers, so each goes alone.
constexpr std::size_t kGroupSize = 8;

// Each value that is no number or absurd is its own case, on a cockpit of its own.
class SimulatorValuesProperty : public testbed::ModuleTest,
                                public ::testing::WithParamInterface<double> {
 protected:
  SimulatorValuesProperty() : ModuleTest({}) {}

  // An aircraft in level flight at 270 knots and 3000 m with its three engines at cruise power,
  // a ready cockpit from the engineering module's configuration, every module loaded, and the
  // autopilot engaged in both channels from the stick's button.
  void WorkingCockpit() {
    SetFlight(kFlight);
    WriteFile("gauges\\vk730m_cfg\\eqm.cfg",
              "[engines]\r\nshut_on_load=0\r\n[core]\r\nvariant_of_start=1\r\n");
    platform::ControllerGuid guid;
    ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
    host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX, platform::ScriptedAxis::kY},
                             12, 0);
    WriteFile("gauges\\vk730m_cfg\\joy\\joy.cfg",
              "[joy_DI]\r\n[Pad {12345678_ABCD_0123_0123456789ABCDEF}]\r\n"
              "KeyButton_31=0\r\nSwitch_31=0\r\n");
    for (const auto& [id, value] : cruise::kTokens) SetToken(id, value);
    for (const char* m : kModules) ASSERT_TRUE(Load(m));
    // The engineering module starts its systems after a hold of about two seconds.
    Tick(60);
    for (int slot : {109, 110, 111, 112, 113}) WriteSlot(slot, 1.0);
    for (const char* name :
         {"ABSU_BUST_1_KEY", "ABSU_BUST_2_KEY", "ABSU_BUST_3_KEY", "SORB_azs_pkp_l",
          "SORB_azs_pkp_p", "SORB_absu_pult_key_kren", "SORB_absu_pult_key_tang"}) {
      SetProbe("navcomplex", name, 1);
    }
    // The autopilot's actuator channels on.
    for (const char* axis : {"Pitch", "Bank", "Yaw"}) {
      for (const char* channel : {"1", "2", "3"}) {
        SetProbe("engsystems", std::string("ebRA56_Switch_") + axis + channel, 1);
      }
    }
    Tick(2);
    for (const char* e : {"SORB_cgv1_error_tang", "SORB_cgv1_error_kren", "SORB_cgv2_error_tang",
                          "SORB_cgv2_error_kren", "SORB_cgv3_error_tang", "SORB_cgv3_error_kren"}) {
      SetProbe("navcomplex", e, 0.0);
    }
    SetProbe("navcomplex", "AZS_SAU_STU", 1);
    Tick(2);
    host().Controllers().Device(0)->state.buttons[0] = 0x80;
    Tick();
    host().Controllers().Device(0)->state.buttons[0] = 0;
    Tick();
    Tick(36);
    ASSERT_EQ(Probe("navcomplex", "AP_TANG_ON"), 1.0);
    ASSERT_EQ(Probe("navcomplex", "AP_KREN_ON"), 1.0);
    // The roll channel on the NAV 2 radial: its law reads the second receiver's bearing (token
    // 28), which no other mode reads.
    SetProbe("navcomplex", "SORB_stu_kren_rezim", 6);
    Tick(2);
    ASSERT_EQ(Probe("navcomplex", "SORB_stu_kren_rezim"), 6.0);
  }

  // Each module's declared keys, from its catalogue.
  void LearnCatalogues() {
    for (const char* m : kModules) {
      const modulecheck::LoadedLibrary library(m);
      EXPECT_NE(library.handle(), nullptr) << "not loaded";
      std::vector<std::string> broken;
      catalogues_[m] = modulecheck::DeclaredKeys(library.handle(), broken);
      for (const std::string& line : broken) ADD_FAILURE() << line;
    }
  }

  // Every module's probes finite and its saved keys in their ranges, or a failure naming what
  // broke after `context`.
  void CheckModules(const std::string& context) {
    SaveFlight(kFlight);
    frame::StateValues saved;
    EXPECT_TRUE(frame::ReadStateFile(FlightPath(kFlight) + frame::kStateFileSuffix, saved));
    for (const char* m : kModules) {
      const modulecheck::LoadedLibrary library(m);
      EXPECT_NE(library.handle(), nullptr) << "not loaded";
      for (const std::string& line : modulecheck::ProbesNotFinite(host(), library.handle(), m)) {
        ADD_FAILURE() << context << ": " << m << ": " << line;
      }
      for (const std::string& line : modulecheck::KeysOutOfRange(saved, catalogues_[m])) {
        ADD_FAILURE() << context << ": " << m << ": " << line;
      }
    }
  }

  std::map<std::string, std::map<std::string, frame::KeyRange>> catalogues_;
};

TEST_P(SimulatorValuesProperty, EveryTokenNoNumberForAMomentLeavesEveryModuleWhole) {
  WorkingCockpit();
  if (HasFatalFailure()) return;
  LearnCatalogues();
  CheckModules("the working cockpit");

  // The tokens the modules read, at their sane values of now, in groups.
  std::vector<uint32_t> tokens = host().TokensRead();
  ASSERT_GT(tokens.size(), 100u);
  ASSERT_NE(std::find(tokens.begin(), tokens.end(), 28u), tokens.end()) << "NAV 2 radial";
  std::vector<std::vector<uint32_t>> groups;
  for (uint32_t id : tokens) {
    if (id == 1 || id == 604) {
      groups.push_back({id});
      continue;
    }
    if (groups.empty() || groups.back().size() == kGroupSize || groups.back()[0] == 1 ||
        groups.back()[0] == 604) {
      groups.emplace_back();
    }
    groups.back().push_back(id);
  }
  std::map<uint32_t, double> sane;
  for (uint32_t id : tokens) sane[id] = Token(id);

  const double value = GetParam();
  for (const auto& group : groups) {
    std::ostringstream context;
    context << "tokens";
    for (uint32_t id : group) context << ' ' << id;
    context << " at " << value << " for " << kHostileTicks << " ticks, then sane for "
            << kSaneTicks;
    // The tick counter and simulation time come back where they would have been.
    const double tick = Token(1), seconds = Token(604);
    for (uint32_t id : group) SetToken(id, value);
    Tick(kHostileTicks);
    for (uint32_t id : group) SetToken(id, sane[id]);
    SetToken(1, tick + kHostileTicks);
    SetToken(604, seconds + kHostileTicks / 18.0);
    Tick(kSaneTicks);
    CheckModules(context.str());
    if (HasFailure()) return;  // the first group that does lasting damage, alone
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
std::string ValueName(const ::testing::TestParamInfo<double>& info) {
  if (std::isnan(info.param)) return "nan";
  return std::string(info.param < 0 ? "minus_" : "plus_") +
         (std::isinf(info.param) ? "inf" : "1e300");
}
INSTANTIATE_TEST_SUITE_P(Values, SimulatorValuesProperty,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(), kInf, -kInf,
                                           1e300, -1e300),
                         ValueName);

}  // namespace
