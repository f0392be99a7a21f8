// The engineering module loaded afresh in the stand-in for each test.
#pragma once

#include <string>

#include "testbed.h"
#include "wave_file.h"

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
  // Battery 1's switch as the panel sets it: DC power from the next model tick on.
  void Battery1(bool on, testbed::Where where = {}) {
    SetP("ElecSwitchPos[4]", on ? 0 : 2, where);
    SetP("BatterySwitchOn[0]", on ? 1 : 0, where);
    SetP("AnyBatterySwitchOn", on ? 1 : 0, where);
  }
  double AircraftValue(simhost::Host::AircraftField field, int index) {
    double v = 0.0;
    EXPECT_TRUE(host().UserAircraftValue(field, index, &v));
    return v;
  }

  // A wave file of the module's sound folder, `seconds` long (16-bit mono at 22050 Hz).
  void WriteWave(const std::string& name, double seconds, testbed::Where where = {}) {
    testbed::WaveSpec spec;
    spec.frames = static_cast<uint32_t>(seconds * spec.rate);
    WriteFile("gauges/vk730m_cfg/SOUND/" + name, testbed::WaveFile(spec), where);
  }
  // What the stand-in's sound device tells of a sound: 1 or 0; -1 when no module holds it.
  int SoundPlaying(const std::string& name) {
    simhost::Host::SoundReading r;
    return host().Sound(name, &r) ? (r.playing ? 1 : 0) : -1;
  }
};

// The module loaded by the test itself, after it has written its files.
class EngsystemsTestLoadedLater : public EngsystemsTest {
 protected:
  EngsystemsTestLoadedLater() : EngsystemsTest({}) {}
};

}  // namespace engsystems
