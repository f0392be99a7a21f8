// The engineering module loaded afresh in the stand-in for each test.
#pragma once

#include <algorithm>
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
  // Engine `engine`'s bleed valve open (held also without DC power) with the engine at `n2` % N2,
  // and its bleed pressure there at once rather than climbing 0.3 a tick.
  void BleedAir(int engine, double n2, testbed::Where where = {}) {
    static constexpr uint32_t kN2Tokens[] = {627, 646, 665};
    const std::string unit = "[" + std::to_string(engine - 1) + "]";
    const double pressure = n2 < 60.0   ? 0.0
                            : n2 < 78.0 ? (n2 - 60.0) * 2.6666666666666665 + 30.0
                                        : std::min(n2, 96.0);
    SetToken(kN2Tokens[engine - 1], n2);
    SetP("SwOn" + unit, 1, where);
    SetP("KranPos" + unit, 144, where);
    SetP("KranIsOpen" + unit, 1, where);
    SetP("BleedUnitPressurePrev" + unit, pressure, where);
    // The copy the models read, so that this tick's models see it too.
    SetP("BleedPressure" + std::to_string(engine), pressure, where);
    if (engine == 2) SetP("Bleed2KranIsOpen", 1, where);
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
