// The engineering module loaded afresh in the stand-in for each test.
#pragma once

#include "testbed.h"

namespace engsystems {

class EngsystemsTest : public testbed::ModuleTest {
 protected:
  explicit EngsystemsTest(std::initializer_list<std::string> modules = {"engsystems"})
      : ModuleTest(modules) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe("engsystems", name, where);
  }
  void SetP(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe("engsystems", name, value, where);
  }
  // The nine start-up runs, so that the next tick runs the models.
  void PassStartup() { Tick(9); }
  double AircraftValue(simhost::Host::AircraftField field, int index) {
    double v = 0.0;
    EXPECT_TRUE(host().UserAircraftValue(field, index, &v));
    return v;
  }
};

}  // namespace engsystems
