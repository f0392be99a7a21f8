// What the traffic module's test-bed tests share: the own aircraft, switching the system on, and
// AI aircraft placed relative to the own one.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testbed.h"

namespace tcastest {

using testbed::Indexed;

inline constexpr char kModule[] = "tcasgauge";
inline constexpr char kConfig[] = "gauges\\WJ_ZDR_TCAS_CFG\\tcas_gau.cfg";
inline constexpr double kOwnLat = 55.0;
inline constexpr double kOwnLon = 37.0;
inline constexpr double kFeetPerMetre = 3.28084;

class TcasFixture : public testbed::ModuleTest {
 protected:
  explicit TcasFixture(std::initializer_list<std::string> modules) : ModuleTest(modules) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void SetP(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }

  // The own aircraft: at 55N 37E, standing still, at the indicated altitude (ft) with the
  // standard setting (760 mm Hg, so the pressure altitude is the indicated one) and the true
  // altitude the same, with the power of token 753 on.
  void OwnAircraft(double altitudeFt = 11000.0, double radioFt = 11000.0) {
    ownAltitudeFt_ = altitudeFt;
    SetToken(753, 27);
    SetToken(71, kOwnLat / 360.0 * 4.0007e7);
    SetToken(72, kOwnLon / 360.0 * 281474976710656.0);
    SetToken(74, altitudeFt);
    SetToken(76, 760.0 / 25.4);
    SetToken(73, altitudeFt / kFeetPerMetre);
    SetToken(614, radioFt / kFeetPerMetre);
  }

  // Runs the first ten calls, switches the key on and turns the selector to the mode.
  void SwitchOn(int mode = 7) {
    while (P("TcasWorkRuns") < 1) Tick();
    SetP("tcas_pult_key", 1);
    Tick();
    ASSERT_EQ(P("TcasWorking"), 1);
    SetP("tcas_perekl_prav_pos", mode);
    Tick();
  }

  // An AI aircraft north of the own one by `northNm` (east by `eastNm`), `relAltFt` above it,
  // flying on `heading` at `gsKt` and climbing at `vsFpm`.
  void AddAircraft(uint32_t id, const std::string& atcId, double northNm, double relAltFt,
                   double heading = 0.0, double gsKt = 60.0, double vsFpm = 0.0,
                   double eastNm = 0.0) {
    std::string error;
    ASSERT_TRUE(host().AddTraffic(id, &error)) << error;
    const auto set = [&](const char* variable, const std::string& value) {
      ASSERT_TRUE(host().SetTrafficValue(id, variable, value, &error)) << error;
    };
    const double lonPerNm = 1.0 / 60.0 / std::cos(kOwnLat * 3.14159265358979 / 180.0);
    set("PLANE LATITUDE", std::to_string(kOwnLat + northNm / 60.0));
    set("PLANE LONGITUDE", std::to_string(kOwnLon + eastNm * lonPerNm));
    set("PLANE HEADING DEGREES TRUE", std::to_string(heading));
    set("INDICATED ALTITUDE", std::to_string((ownAltitudeFt_ + relAltFt) / kFeetPerMetre));
    set("GROUND VELOCITY", std::to_string(gsKt * 1.852));
    set("VELOCITY WORLD Y", std::to_string(vsFpm / 196.86));
    set("ATC ID", atcId);
  }

  double ownAltitudeFt_ = 11000.0;
};

}  // namespace tcastest
