/*
 * Five regulators, each an index into the shared per-index arrays, move their mixing flap and work
 * out the temperature of the air they deliver once per tick. Update runs Mode, then Flap, then
 * UpdateDuct for indices below kDuctLineCount or UpdateZone for the others, so each path reads the
 * flap as moved that same tick. Both paths use the flap value as the temperature T_Reg and pass
 * their result through Slewed into both T_RgrT and T_Prev, so the next tick starts from this
 * tick's output. Save and Load go through one list of ten fields, each keyed by a stem plus the
 * regulator index.
 */
#include "aircond/temp_regulator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "aircond/bleed_lines.h"
#include "aircond/cabin.h"
#include "aircond/skv.h"
#include "aircond/skv_save.h"
#include "electrical.h"
#include "frame/probe.h"
#include "sim_inputs.h"
#include "table_lookup.h"

namespace engsystems {

// The selector position for each regulator; Mode copies it into RegimReg when DC power is on and
// no switch overrides it.
uint32_t RegimRegSw_State[kTempRegulatorCount] = {};
VK_PROBE(RegimRegSw_State);
uint32_t RegimReg[kTempRegulatorCount] = {};
VK_PROBE(RegimReg);
double RgrSetPoint[kTempRegulatorCount] = {};
VK_PROBE(RgrSetPoint);
double T_Reg[kTempRegulatorCount] = {};
VK_PROBE(T_Reg);
double RgrSetBand[kTempRegulatorCount] = {};
VK_PROBE(RgrSetBand);
double PZaslonki[kTempRegulatorCount] = {};
VK_PROBE(PZaslonki);
double T_RgrT[kTempRegulatorCount] = {};
VK_PROBE(T_RgrT);
double T_M[kTempRegulatorCount] = {};
VK_PROBE(T_M);
double RgrTargetMin[kTempRegulatorCount] = {};
VK_PROBE(RgrTargetMin);
double T_Korobov[kTempRegulatorCount] = {};
VK_PROBE(T_Korobov);
uint32_t UskorRegim[kTempRegulatorCount] = {};
VK_PROBE(UskorRegim);
double T_Prev[kTempRegulatorCount] = {};
VK_PROBE(T_Prev);
double T_Korobov_Prev[kTempRegulatorCount] = {};
VK_PROBE(T_Korobov_Prev);

namespace {

// The flap moves by this much per tick, and in auto mode it is also the dead band around the set
// point.
constexpr double kFlapStep = 0.2222222222222222;
// A line flow or cabin supply below this counts as no air at all.
constexpr double kNoFlow = 0.3;
constexpr double kDuctSlew = 0.8333333333333334;
constexpr double kZoneSlew = 0.009259259259259259;
constexpr double kOpenCabinSlew = 0.6666666666666666;
constexpr double kBoxSlew = 0.2777777777777778;
// In forced warming (UskorRegim 2), the flap stops opening once T_M reaches the set point plus
// this margin.
constexpr double kWarmingMargin = 25.0;

// Outside temperature in deg C against the correction subtracted from a zone's air; UpdateZone
// reads it only below 5 deg C.
constexpr double kZoneCorrection[][2] = {
    {-60.0, 25.0}, {-50.0, 20.0}, {-40.0, 20.0}, {-30.0, 15.0},
    {-20.0, 15.0}, {-10.0, 10.0}, {0.0, 5.0},    {5.0, 0.0},
};

TempRegulator Regulator0{0}, Regulator1{1}, Regulator2{2}, Regulator3{3}, Regulator4{4};

// By band, the targets for outside temperatures up to -5, 15, 25 and above (on the ground with
// 1.5 < f <= 3); band 10 has its first step at 5 rather than -5.
double GroundMidFlowTarget(double previous, double b, double tout) {
  struct Row {
    double band, t1, t2, t3, t4;
  };
  static constexpr Row kRows[] = {
      {10.0, 15.0, 20.0, 25.0, 50.0},
      {15.0, 15.0, 20.0, 25.0, 50.0},
      {20.0, 20.0, 25.0, 30.0, 50.0},
      {25.0, 25.0, 30.0, 35.0, 50.0},
  };
  // Every band of 5 or less shares one fixed row. Example: tout 10 is above -5 and at most 15, so
  // the result is 15.
  if (b <= 5.0) {
    return tout <= -5.0 ? 10.0 : tout <= 15.0 ? 15.0 : tout <= 25.0 ? 20.0 : 45.0;
  }
  for (const Row& r : kRows) {
    // Only an exact band match selects a row. Example: b 20 with tout 10 gives 25, and b 10 with
    // tout 0 falls under its first step of 5 and gives 15.
    if (b != r.band) continue;
    const double first = r.band == 10.0 ? 5.0 : -5.0;
    return tout <= first ? r.t1 : tout <= 15.0 ? r.t2 : tout <= 25.0 ? r.t3 : r.t4;
  }
  return previous;
}

}  // namespace

TempRegulator* const kTempRegulators[kTempRegulatorCount] = {&Regulator0, &Regulator1, &Regulator2,
                                                             &Regulator3, &Regulator4};

double SetBandFor(double tReg) {
  // Truncation goes toward zero. Example: 12.6 gives 10 and then 15, because 2.6 > 2.5; 12.5 stays
  // at 10; 40 is capped at 25; -7.6 gives -5, because -2.6 is not above 2.5.
  double band = std::trunc(tReg / 5.0) * 5.0;
  if (tReg - band > 2.5) band += 5.0;
  return std::min(band, 25.0);
}

// The case is chosen first by flow (above 3, above 1.5, or lower), then by whether the aircraft is
// airborne. Example: f 2, airborne, tout 20 and b 10 takes midBand 15.
double DuctTargetMinimum(double previous, double b, double f, double tout, bool airborne) {
  if (f > 3.0) {
    if (airborne) return tout > 25.0 && b == 0.0 ? 5.0 : b;
    return tout <= 25.0 ? b : b + 5.0;
  }
  if (f > 1.5) {
    if (!airborne) return GroundMidFlowTarget(previous, b, tout);
    if (tout <= 15.0) return b;
    const double midBand = tout <= 25.0 ? 15.0 : 20.0;
    return b <= 5.0 ? 10.0 : b <= 15.0 ? midBand : b == 20.0 ? 25.0 : 30.0;
  }
  if (airborne) {
    if (tout <= 5.0) return b;
    if (tout <= 15.0) return b + 5.0;
    if (tout <= 25.0) return b < 15.0 ? b + 10.0 : b + 5.0;
    return b + 10.0;
  }
  // On the ground with a flow of 1.5 or less, the band is ignored and only the outside temperature
  // picks the value.
  return tout <= -5.0   ? 20.0
         : tout <= 5.0  ? 25.0
         : tout <= 15.0 ? 30.0
         : tout <= 25.0 ? 35.0
                        : 45.0;
}

double ZoneTemperatureCorrection(double tout) {
  return TableLookup(kZoneCorrection, static_cast<int>(std::size(kZoneCorrection)), tout, 1);
}

// `index` replaces the index given at construction. SkvPrepareOutsideTemp runs before
// SkvOutsideTemp is read, so every temperature starts from the value it leaves there.
void TempRegulator::Init(int index) {
  i_ = index;
  RegimReg[i_] = UskorRegim[i_] = RegimRegSw_State[i_] = 0;
  RgrSetPoint[i_] = PZaslonki[i_] = 0.0;
  SkvPrepareOutsideTemp();
  const double t = SkvOutsideTemp;
  T_M[i_] = T_Reg[i_] = T_RgrT[i_] = T_Prev[i_] = T_Korobov[i_] = T_Korobov_Prev[i_] = t;
}

// Each tick starts from off with no forced regime. Without DC power, it stays that way. For duct
// lines, UskorRegimSw_State 0 forces cold and 1 forces hot, and any other value leaves the
// selector's mode. Zones are forced cold only by PerekrObogrevaSw_State 1.
void TempRegulator::Mode() {
  RegimReg[i_] = kRegOff;
  UskorRegim[i_] = 0;
  if (MainDcPower == 0) return;
  RegimReg[i_] = RegimRegSw_State[i_];
  if (i_ < kDuctLineCount) {
    if (UskorRegimSw_State == 0) {
      UskorRegim[i_] = 1;
      RegimReg[i_] = kRegCold;
    } else if (UskorRegimSw_State == 1) {
      UskorRegim[i_] = 2;
      RegimReg[i_] = kRegHot;
    }
  } else if (PerekrObogrevaSw_State == 1) {
    RegimReg[i_] = kRegCold;
  }
}

// In auto mode, the flap closes one step when T_M is more than a step above the set point and
// opens when T_M is more than a step below, clamped to 0..100. Cold and hot drive the flap to an
// end one step per tick, and off leaves it where it is.
void TempRegulator::Flap() {
  double& flap = PZaslonki[i_];
  const double setPoint = RgrSetPoint[i_];
  switch (RegimReg[i_]) {
    case kRegAuto:
      if (setPoint + kFlapStep < T_M[i_]) flap -= kFlapStep;
      if (setPoint - kFlapStep > T_M[i_]) flap += kFlapStep;
      flap = std::clamp(flap, 0.0, 100.0);
      break;
    case kRegCold:
      flap = std::max(0.0, flap - kFlapStep);
      break;
    case kRegHot:
      if (UskorRegim[i_] != 2 || T_M[i_] < setPoint + kWarmingMargin) {
        flap = std::min(100.0, flap + kFlapStep);
      }
      break;
    default:
      break;
  }
}

void TempRegulator::UpdateDuct() {
  const double flow = LineFlow[i_];
  if (flow < kNoFlow) {
    // With no flow, the duct line copies regulator 4's delivered temperature as last computed, so
    // the result depends on the order the regulators update in.
    T_M[i_] = T_Reg[i_] = T_RgrT[4];
    T_RgrT[i_] = T_Prev[i_] = Slewed(T_M[i_], T_Prev[i_], kDuctSlew);
    return;
  }
  // The flap position doubles as the temperature, so the band and the target minimum both follow
  // the flap.
  T_Reg[i_] = PZaslonki[i_];
  RgrSetBand[i_] = SetBandFor(T_Reg[i_]);
  RgrTargetMin[i_] =
      DuctTargetMinimum(RgrTargetMin[i_], RgrSetBand[i_], flow, SkvOutsideTemp, OnGround == 0);
  T_M[i_] = PZaslonki[i_];
  // The delivered duct temperature is never aimed below RgrTargetMin.
  T_RgrT[i_] = T_Prev[i_] = Slewed(std::max(RgrTargetMin[i_], T_M[i_]), T_Prev[i_], kDuctSlew);
}

void TempRegulator::UpdateZone() {
  const double tout = SkvOutsideTemp;
  if (CabinSupply < kNoFlow) {
    double limit = kOpenCabinSlew;
    if (hermetic == 0) {
      T_M[i_] = tout;
    } else {
      // A sealed cabin on the ground holds its own last output and changes at the slower zone
      // rate. An unsealed cabin, or a sealed one in the air, drifts toward outside air.
      T_M[i_] = OnGround == 0 ? tout : T_RgrT[i_];
      limit = kZoneSlew;
    }
    T_Reg[i_] = T_M[i_];
    T_RgrT[i_] = T_Prev[i_] = Slewed(T_M[i_], T_Prev[i_], limit);
    T_Korobov[i_] = T_Korobov_Prev[i_] = Slewed(T_RgrT[i_], T_Korobov_Prev[i_], kBoxSlew);
    return;
  }
  T_Reg[i_] = PZaslonki[i_];
  T_M[i_] = T_LPlusR_Line + T_Reg[i_];
  // The distribution box follows the line temperature plus the flap before the outside and cooling
  // corrections are applied.
  T_Korobov[i_] = T_Korobov_Prev[i_] = Slewed(T_M[i_], T_Korobov_Prev[i_], kBoxSlew);
  if (tout < 5.0) T_M[i_] -= ZoneTemperatureCorrection(tout);
  T_M[i_] -= V_OhlPriPolete;
  T_RgrT[i_] = T_Prev[i_] = Slewed(T_M[i_], T_Prev[i_], kZoneSlew);
}

void TempRegulator::Update() {
  Mode();
  Flap();
  if (i_ < kDuctLineCount) {
    UpdateDuct();
  } else {
    UpdateZone();
  }
}

namespace {

// A regulator's saved fields, in the order they are written and read.
std::array<SkvField, 10> RegulatorFields(int i) {
  // The mode fields accept only positions 0..3, and UskorRegim accepts 0..2.
  return {{{"RegimReg_RgrT", frame::KeyRange::Positions(0, 3), &RegimReg[i]},
           {"UskorRegim_RgrT", frame::KeyRange::Positions(0, 2), &UskorRegim[i]},
           {"RegimRegSw_State_RgrT", frame::KeyRange::Positions(0, 3), &RegimRegSw_State[i]},
           {"PZaslonki_RgrT", kSkvFlapPercent, &PZaslonki[i]},
           {"T_M_RgrT", kSkvTemperature, &T_M[i]},
           {"T_Reg_RgrT", kSkvTemperature, &T_Reg[i]},
           {"T_RgrT", kSkvTemperature, &T_RgrT[i]},
           {"T_Prev_RgrT", kSkvTemperature, &T_Prev[i]},
           {"T_Korobov_RgrT", kSkvTemperature, &T_Korobov[i]},
           {"T_Korobov_Prev_RgrT", kSkvTemperature, &T_Korobov_Prev[i]}}};
}

}  // namespace

void TempRegulator::Save(frame::ISaveLoadS* service) const {
  SkvSaveFields(service, i_, RegulatorFields(i_));
}

void TempRegulator::Load(frame::ISaveLoadS* service) {
  SkvLoadFields(service, i_, RegulatorFields(i_));
}

}  // namespace engsystems
