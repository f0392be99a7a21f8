// Module setup as the stand-in sees it: the simulator folder the module takes from the host's
// executable, and the steering angle its secondary callback writes into the aircraft object.
#include <gtest/gtest.h>

#include <string>

#include "setup.h"
#include "testbed.h"

namespace navcomplex {
namespace {

class NavcomplexSetup : public testbed::ModuleTest {
 protected:
  NavcomplexSetup() : ModuleTest({"navcomplex"}) {}
};

TEST_F(NavcomplexSetup, TheSimulatorFolderIsTheFolderOfTheHostsExecutable) {
  EXPECT_EQ(ProbeText("navcomplex", "FsRootDir") + "\\sim.exe", host().ExecutablePath());
}

TEST_F(NavcomplexSetup, TheSecondaryCallbackWritesTheSteeringAngleInRadiansOnceOneIsStored) {
  SetProbe("navcomplex", "NoseWheelSteerAngle", 57.297469361769856);  // degrees, 180 / 3.1415
  Tick();
  EXPECT_DOUBLE_EQ(host().SteeringAngle(), 1.0);
  // The mark of an angle not stored yet is not written.
  SetProbe("navcomplex", "NoseWheelSteerAngle", kNotSet);
  Tick();
  EXPECT_DOUBLE_EQ(host().SteeringAngle(), 1.0);
  // Without an aircraft object nothing is written; with it again, the angle is.
  host().SetAircraftPresent(false);
  SetProbe("navcomplex", "NoseWheelSteerAngle", 0.0);
  Tick();
  EXPECT_DOUBLE_EQ(host().SteeringAngle(), 1.0);
  host().SetAircraftPresent(true);
  Tick();
  EXPECT_DOUBLE_EQ(host().SteeringAngle(), 0.0);
}

}  // namespace
}  // namespace navcomplex
