// The road from the load planner to the auxiliary module: the payload station that the planner's
// core writes into the aircraft's own file is read back when the module loads, its pounds as the
// payload and the water use that follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "aircraft_file.h"
#include "load_model.h"
#include "testbed.h"

namespace {

constexpr char kAircraft[] = "Aircraft\\QV_Vk-730M\\Aircraft.cfg";

class LoadPlannerToAux : public testbed::ModuleTest {
 protected:
  LoadPlannerToAux() : ModuleTest({}) {}
};

TEST_F(LoadPlannerToAux, TheWrittenPayloadIsReadBackAsPoundsTimesPoint45) {
  WriteFile(kAircraft,
            "[GENERAL]\r\natc_type=VK\r\n\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=130000\r\n"
            "station_load.0=1000,0,0,0,Weight\r\nstation_load.1=5,0,0,0\r\n");
  loadsheet::TLoadModel model;
  model.holds.push_back({.mass = 10000, .capacity = 12000, .arm = 2.0});
  const loadsheet::WriteResult written = loadsheet::WriteAircraftCfg(model, InFolder(kAircraft));
  ASSERT_TRUE(written.ok) << written.error;
  const std::string text = ReadFile(kAircraft);
  const std::size_t at = text.find("station_load.0=");
  ASSERT_NE(at, std::string::npos) << text;
  const long pounds = std::strtol(text.c_str() + at + 15, nullptr, 10);
  EXPECT_NEAR(pounds, 22075, 1);  // kg x 2.2075

  ASSERT_TRUE(Load("auxgauge"));
  EXPECT_EQ(Probe("auxgauge", "AuxPayloadKg"), static_cast<int>(pounds * 0.45));
  EXPECT_EQ(Probe("auxgauge", "AuxPayloadKg"), 9933);  // 9 t: the water lasts 12.8 h
  EXPECT_NEAR(Probe("auxgauge", "AuxWaterUsePerTick"), 1000.0 / (12.8 * 3600 * 18), 1e-12);
}

}  // namespace
