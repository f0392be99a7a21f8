// The state file of a flight and the simulator's default flight, whose state is never restored.
#include "panel_state.h"

#include <gtest/gtest.h>

#include <string>

#include "setup.h"

namespace navcomplex {
namespace {

TEST(PanelState, TheStateFileLiesBesideTheFlight) {
  EXPECT_EQ(StateFileName("C:\\Flights\\Leg 1.FLT"), "C:\\Flights\\Leg 1.FLT.qv730msave");
  EXPECT_EQ(StateFileName(""), "");
  EXPECT_EQ(StateFileName(nullptr), "");
}

TEST(PanelState, AStateFileNameThatWouldNotFitIsNotMade) {
  // 259 characters is the longest name; cutting a longer one could name the flight itself.
  const std::size_t room = kPathSize - 1 - std::string(".qv730msave").size();
  const std::string fits(room, 'f');
  EXPECT_EQ(StateFileName(fits.c_str()), fits + ".qv730msave");
  const std::string tooLong(room + 1, 'f');
  EXPECT_EQ(StateFileName(tooLong.c_str()), "");
  const std::string flightSizedName(kPathSize - 1, 'f');
  EXPECT_EQ(StateFileName(flightSizedName.c_str()), "");
  const std::string unterminatedLength(2 * kPathSize, 'f');
  EXPECT_EQ(StateFileName(unterminatedLength.c_str()), "");
}

TEST(PanelState, TheDefaultFlightIsKnownInAnyCase) {
  struct Case {
    const char* file;
    bool isDefault;
  } cases[] = {
      {"C:\\Sim\\Flights\\UI GENERATED FLIGHT.FLT.qv730msave", true},
      {"C:\\Sim\\Flights\\ui generated flight.flt.qv730msave", true},
      {"C:\\Sim\\UI Generated Flight\\x.flt.qv730msave", true},
      {"C:\\Sim\\Flights\\UI GENERATED.FLT.qv730msave", false},
      {"C:\\Sim\\Flights\\UI_GENERATED_FLIGHT.FLT.qv730msave", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUiGeneratedFlight(c.file), c.isDefault) << c.file;
}

}  // namespace
}  // namespace navcomplex
