/*
 * Runs the autopilot pitch channel each tick and keeps its state in namespace globals, each paired
 * with a VK_PROBE. AbsuPitchChannelUpdate runs four steps in a fixed order. The references of
 * modes not engaged follow the aircraft. The law turns the engaged mode's reference into a clamped
 * command. The trim and column step yields KOLONKA_POS and the damper command. The actuator step
 * picks the actuator command and writes the elevator outputs. AbsuPitchReferencesUpdate steers the
 * engaged mode's reference, AbsuFlarePitchUpdate supplies the flare's pitch, and
 * AbsuPitchDirectorUpdate feeds the director's glide needle and index.
 */
#include "absu_pitch.h"

#include <algorithm>
#include <cmath>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/attitude.h"
#include "flight/boosters.h"
#include "flight/breakers.h"
#include "flight/gyros.h"
#include "flight/radio_alt.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/joystick.h"
#include "input/joystick_file.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "sdk/panels.h"

namespace navcomplex {

double AbsuReplayCmd1 = 0.0;
VK_PROBE(AbsuReplayCmd1);
double KOLONKA_POS = 0.0;
VK_PROBE(KOLONKA_POS);
int32_t AbsuLamp71b = 0;
VK_PROBE(AbsuLamp71b);
double AdiPitchCommand = 0.0;
VK_PROBE(AdiPitchCommand);
int32_t AdiGlideNoSignal = 1;  // no receiver has a signal at start
VK_PROBE(AdiGlideNoSignal);
int32_t AdiGlideFlag = 0;
VK_PROBE(AdiGlideFlag);
double AbsuGlideIndex = 0.0;
VK_PROBE(AbsuGlideIndex);

double SORB_absu_v_zad = 0.0;
VK_PROBE(SORB_absu_v_zad);
double SORB_absu_glis_tang_sr = 0.0;
VK_PROBE(SORB_absu_glis_tang_sr);
double SORB_absu_vysota_zad = 0.0;
VK_PROBE(SORB_absu_vysota_zad);
double SORB_absu_m_zad = 0.0;
VK_PROBE(SORB_absu_m_zad);
double SORB_absu_glis_dif_usr = 0.0;
VK_PROBE(SORB_absu_glis_dif_usr);
double SORB_absu_glis_otkl_usr = 0.0;
VK_PROBE(SORB_absu_glis_otkl_usr);
// Starts at -3.5, the same value ReferencesFollow restores whenever mode 6 is not engaged.
double SORB_absu_glis_vy_sr = -3.5;
VK_PROBE(SORB_absu_glis_vy_sr);
double SORB_absu_glis_tang_zad = 0.0;
VK_PROBE(SORB_absu_glis_tang_zad);
double SORB_absu_m_tang_zad = 0.0;
VK_PROBE(SORB_absu_m_tang_zad);
double SORB_absu_h_tang_zad = 0.0;
VK_PROBE(SORB_absu_h_tang_zad);
double SORB_absu_v_tang_zad = 0.0;
VK_PROBE(SORB_absu_v_tang_zad);
double SORB_absu_uhod_tang_zad = 0.0;
VK_PROBE(SORB_absu_uhod_tang_zad);
double SORB_lin_dps_met = 0.0;
VK_PROBE(SORB_lin_dps_met);
double SORB_ra56_pos_f = 0.0;
VK_PROBE(SORB_ra56_pos_f);

double AbsuHeight614 = 0.0;
VK_PROBE(AbsuHeight614);
double AbsuElevatorDemand = 0.0;
VK_PROBE(AbsuElevatorDemand);
double AbsuPitchTarget = 0.0;
VK_PROBE(AbsuPitchTarget);
double AbsuPitchError = 0.0;
VK_PROBE(AbsuPitchError);
double AbsuPitchIntegral = 0.0;
VK_PROBE(AbsuPitchIntegral);
double AbsuPitchCmd = 0.0;
VK_PROBE(AbsuPitchCmd);
double AbsuRa56PitchCmd = 0.0;
VK_PROBE(AbsuRa56PitchCmd);
double AbsuDamperCmd = 0.0;
VK_PROBE(AbsuDamperCmd);
double AbsuElevatorCmd = 0.0;
VK_PROBE(AbsuElevatorCmd);
double AbsuColumn = 0.0;
VK_PROBE(AbsuColumn);
double AbsuColumnFiltered = 0.0;
VK_PROBE(AbsuColumnFiltered);
double AbsuColumnTravel = 0.0;
VK_PROBE(AbsuColumnTravel);
int32_t AbsuFlapsUp = 0;
VK_PROBE(AbsuFlapsUp);
double AbsuFlareRefPitch = 0.0;
VK_PROBE(AbsuFlareRefPitch);
double AbsuFlareVsLagged = 0.0;
VK_PROBE(AbsuFlareVsLagged);
double AbsuFlarePitchCmd = 0.0;
VK_PROBE(AbsuFlarePitchCmd);
double AbsuFlareVsTarget = 0.0;
VK_PROBE(AbsuFlareVsTarget);
double AbsuFlareVsError = 0.0;
VK_PROBE(AbsuFlareVsError);
double AbsuGlideVsDeviation = 0.0;
VK_PROBE(AbsuGlideVsDeviation);
// These match GoAroundPair's result for flaps below 26, which stands until mode 7 first runs, and
// also while the flaps sit at exactly 26 or 43.
double AbsuGoAroundPitchLimit = -9.5;
VK_PROBE(AbsuGoAroundPitchLimit);
double AbsuGoAroundSpeed = 400.0;
VK_PROBE(AbsuGoAroundSpeed);

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kColumnPerUnit = 0.015808;  // column degrees per axis unit
constexpr double kElevatorPerDegree = 63.259;
constexpr double kColumnMin = -259.0, kColumnMax = 150.0;
// Bounds both the law's pitch command and the damper command.
constexpr double kCommandLimit = 89.29;
constexpr double kMeanGlideVs = -3.5;

// Refreshed by lookup_var on every GlideSlope call before its var_value is read.
sdk::MODULE_VAR Height614Var = {614, nullptr, 0, 0.0, 0.0};

int PitchChannels() { return AbsuPitchChan1 + AbsuPitchChan2 + AbsuPitchChan3; }
int ElevatorBoosters() { return AbsuElevBooster1 + AbsuElevBooster2 + AbsuElevBooster3; }
// False leaves AbsuPitchCmd at its last value, because PitchLaw only recomputes it while this
// holds.
bool ChannelFlying() { return AP_TANG_ON != 0 || AbsuFlareActive != 0; }
bool DirectorOn() { return SORB_absu_pult_key_str == 1 && SORB_azs_pkp_l == 1; }

// The references of the modes not engaged follow the aircraft, so engaging holds the moment's.
void ReferencesFollow() {
  // The mode is read once, so each reference group either holds (its mode engaged) or is
  // overwritten this tick. With mode 5 engaged, the altitude and its pitch hold while the speed,
  // Mach and go-around references keep tracking.
  const int8_t mode = SORB_ap_tang_rezim;
  if (mode != 2) SORB_absu_pult_tang_zad = AbsuPitch;
  if (mode != 3) {
    SORB_absu_m_tang_zad = AbsuPitch;
    SORB_absu_m_zad = AbsuMachFiltered;
  }
  if (mode != 4) {
    SORB_absu_v_zad = AbsuIasFiltered;
    SORB_absu_v_tang_zad = AbsuPitch;
  }
  if (mode != 5) {
    SORB_absu_vysota_zad = AbsuAltitude;
    SORB_absu_h_tang_zad = AbsuPitch;
  }
  if (mode != 6) {
    SORB_absu_glis_vy_sr = kMeanGlideVs;
    SORB_absu_glis_otkl_usr = Nav1GlideToken;
  }
  if (mode != 7) SORB_absu_uhod_tang_zad = AbsuPitch;
}

void PitchLaw() {
  // Modes outside 2..7 leave AbsuPitchTarget at its previous value; an active flare then overrides
  // any mode.
  switch (SORB_ap_tang_rezim) {
    case 2:
      AbsuPitchTarget = SORB_absu_pult_tang_zad;
      break;
    case 3:
      AbsuPitchTarget = SORB_absu_m_tang_zad;
      break;
    case 4:
      AbsuPitchTarget = SORB_absu_v_tang_zad;
      break;
    case 5:
      AbsuPitchTarget = SORB_absu_h_tang_zad;
      break;
    case 6:
      AbsuPitchTarget = SORB_absu_glis_tang_zad;
      break;
    case 7:
      AbsuPitchTarget = SORB_absu_uhod_tang_zad;
      break;
    default:
      break;
  }
  if (AbsuFlareActive != 0) AbsuPitchTarget = AbsuFlarePitchCmd;
  AbsuPitchTarget = std::clamp(AbsuPitchTarget, -17.0, 17.0);

  // The integral grows only when airborne and engaged, and the next line zeroes it otherwise, so
  // every engagement starts from an integral of 0.
  const double g = OnGround == 0 ? 1.0 : 0.0;
  const double on = AP_TANG_ON != 0 ? 1.0 : 0.0;
  // The compensation is never positive, so banking adds to the error: at 30 degrees of bank it is
  // -|sin 30| x 2.4 = -1.2, and the error becomes pitch - target + 1.2.
  AbsuPitchError = AbsuPitch - AbsuPitchTarget - TurnCompensation(AbsuAvgBank);
  AbsuPitchIntegral =
      std::clamp(AbsuPitchIntegral + g * AbsuSimRunning * tang_ki * on * AbsuPitchError / 3.0,
                 -8000.0, 8000.0);
  AbsuPitchIntegral *= g * on;
  if (ChannelFlying()) {
    AbsuPitchCmd = PitchCommand(AbsuPitchError, AbsuPitchIntegral, AbsuPitchRate, tang_kp, tang_kd);
  }
  // Example: a command of 80 at 500 km/h becomes 80 x 160000 / 250000 = 51.2.
  AbsuPitchCmd = HighSpeedScaled(AbsuPitchCmd, AbsuIasFiltered);
}

void TrimAndColumn() {
  // AbsuRa56PitchCmd still holds the previous tick's value here, since ActuatorAndElevator sets it
  // later in the same update.
  SORB_ra56_pos_f = LagStep(SORB_ra56_pos_f, AbsuRa56PitchCmd, 0.03 * AbsuSimRunning);

  // Brace order must follow TrimInputs' fields; tickAdvanced limits the trim to one step per host
  // tick.
  const TrimInputs in = {AP_TANG_ON,
                         InDcPower != 0 && InBus8Powered != 0 ? 1 : 0,
                         AbsuTickValue > AbsuTickPrevious ? 1 : 0,
                         AbsuSimRunning,
                         SORB_ra56_pos_f,
                         JoyHeld(3) ? 1 : 0,
                         JoyHeld(4) ? 1 : 0,
                         rv_trimm_time};
  SORB_lin_dps_met = TrimStep(SORB_lin_dps_met, in);
  // While engaged, TrimStep ignores commands 3 and 4, so this lamp marks held trim commands that
  // are not acting.
  AbsuLamp71b = AP_TANG_ON != 0 && (JoyHeld(3) || JoyHeld(4)) ? 1 : 0;

  AbsuFlapsUp = AbsuFlaps < 1.0 ? 1 : 0;
  const int32_t authority = AbsuFlapsUp != 0 && AP_TANG_ON == 0 && AbsuPowered != 0 ? 1 : 0;
  AbsuColumnTravel = ColumnTravel(AbsuColumn, SORB_lin_dps_met, authority, met_ny_0, x_ny_1);
  // ColumnTravel keeps trim + travel within -259..150 whenever the trim is within -134..90, so
  // KOLONKA_POS stays in that range.
  KOLONKA_POS = SORB_lin_dps_met + AbsuColumnTravel;
  const double share = DamperShare(SORB_lin_dps_met, AbsuFlapsUp, met_ny_0, x_ny_1);
  // The power and switch factors multiply the sum, so either one at 0 gives a damper command of 0.
  AbsuDamperCmd = std::clamp(
      -(AbsuPitchRateRaw * 8.929 + AbsuColumnTravel * share) * SORB_azs_prod_upr * AbsuPowered,
      -kCommandLimit, kCommandLimit);
}

void ActuatorAndElevator() {
  const int channels = PitchChannels();
  const bool columnAssigned = JoyAxisActive[2] != 0;
  // When disengaged with the column assigned, the next line overrides this. A flare with
  // AP_TANG_ON at 0 therefore gets the damper command. When neither line applies, the actuator
  // command keeps its last value.
  if (channels > 0 && ChannelFlying()) AbsuRa56PitchCmd = AbsuPitchCmd;
  if (AP_TANG_ON == 0 && columnAssigned) AbsuRa56PitchCmd = channels > 0 ? AbsuDamperCmd : 0.0;

  // The clamp matches the column range: 150 x 63.259 is about 9489 and -259 x 63.259 is about
  // -16384.
  AbsuElevatorCmd = ElevatorCommand(KOLONKA_POS, AbsuRa56PitchCmd);
  if (ChannelFlying()) {
    // AbsuReplayCmd1 is written only with at least one elevator booster. While flying with no
    // pitch channel it gets 0; in the disengaged column case it always gets the full command.
    if (ElevatorBoosters() > 0) AbsuReplayCmd1 = channels > 0 ? AbsuElevatorCmd : 0.0;
    // The absolute value makes pushing and pulling give the same demand.
    AbsuElevatorDemand = std::fabs(AbsuElevatorCmd) * kAxisDemandPerUnit;
  }
  if (AP_TANG_ON == 0 && columnAssigned) {
    if (ElevatorBoosters() > 0) AbsuReplayCmd1 = AbsuElevatorCmd;
    AbsuElevatorDemand = std::fabs(AbsuElevatorCmd) * kAxisDemandPerUnit;
  }
}

// The speed term of the airspeed, Mach and go-around laws.
double SpeedTerm(double actual, double reference, double rate) {
  // Example: ias 420 against 400 with no rate and ap_v_kp 10 gives 20 x 10 x 0.01 = 2.
  return (actual - reference) * ap_v_kp * 0.01 + ap_v_kd * 0.01 * rate;
}

void GlideSlope() {
  frame::host::lookup_var(&Height614Var);
  AbsuHeight614 = Height614Var.var_value;
  const double r = AbsuSimRunning;
  // The mean pitch tracks in every mode, so engaging the glide slope starts from a settled value.
  SORB_absu_glis_tang_sr = LagStep(SORB_absu_glis_tang_sr, AbsuPitch, ap_gl_ki * 0.0001 * r);
  // Outside mode 6, or while paused, the deviation lag, mean vertical speed and
  // AbsuGlideVsDeviation keep their last values.
  if (SORB_stu_tang_rezim == 6 && AbsuSimRunning == 1) {
    SORB_absu_glis_otkl_usr = LagStep(SORB_absu_glis_otkl_usr, Nav1GlideToken, 0.05);
    SORB_absu_glis_vy_sr =
        std::clamp(LagStep(SORB_absu_glis_vy_sr, AbsuVsGlide, AbsuGlideVsLag * 0.0001), -5.0, -2.5);
    AbsuGlideVsDeviation = AbsuVsGlide - SORB_absu_glis_vy_sr;
  }
  SORB_absu_glis_tang_zad = GlidePitch(SORB_absu_glis_tang_sr, AbsuHeight614, AbsuGlideVsDeviation,
                                       SORB_absu_glis_otkl_usr, ap_gl_kp, ap_gl_kd);
}

}  // namespace

double TrimTimeOf(double rvTrimmTime) {
  // Examples: 10 stays 10; 0, -5 or NaN give 20.
  return std::isfinite(rvTrimmTime) && rvTrimmTime > 0.0 ? rvTrimmTime : kDefaultTrimTime;
}

double TrimStep(double previous, const TrimInputs& in) {
  double trim = previous;
  const double time = TrimTimeOf(in.trimTime);
  // Unpowered, or with no tick advance, the previous trim is only clamped. While engaged, an
  // actuator beyond ±2 moves the trim 4 / time per step (0.2 at time 20). Otherwise each trim
  // command moves it 8 / time, and holding both cancels.
  if (in.powered != 0 && in.tickAdvanced != 0) {
    if (in.channelOn != 0) {
      const double r = in.running != 0 ? 1.0 : 0.0;
      if (in.actuator > 2.0) trim += 4.0 / time * r;
      if (in.actuator < -2.0) trim -= 4.0 / time * r;
    } else {
      if (in.trimUp != 0) trim -= 8.0 / time;
      if (in.trimDown != 0) trim += 8.0 / time;
    }
  }
  return std::clamp(frame::FiniteOr(trim, previous), kTrimMin, kTrimMax);
}

double TurnCompensation(double bankDegrees) {
  return -std::fabs(std::sin(bankDegrees / kDegreesPerRadian)) * 2.4;
}

double PitchCommand(double error, double integral, double rate, double kp, double kd) {
  // The final factor equals kColumnPerUnit. Example: error 1, kp 1 and no rate or integral give
  // 140 x -0.015808 = -2.213.
  return (kd * 1.4 * rate + integral * 1.4 + kp * 140.0 * error) * -0.015808;
}

double HighSpeedScaled(double cmd, double iasKmh) {
  // At exactly 400 km/h the factor 160000 / 400² is 1, so the scaling has no jump.
  if (iasKmh > 400.0) cmd = cmd / iasKmh / iasKmh * 160000.0;
  return std::clamp(cmd, -kCommandLimit, kCommandLimit);
}

double ColumnTravel(double column, double trim, int32_t authority, double metNy0, double xNy1) {
  // Example for the authority limit: metNy0 + trim = -50 and xNy1 = 100 give k = 1.5. With trim 0,
  // a travel of 150 gives k x travel = 225 > 150, so travel becomes 150 / 1.5 = 100.
  double travel = column * kColumnPerUnit;
  if (trim + travel < kColumnMin) {
    travel = kColumnMin - trim;
  } else if (trim + travel > kColumnMax) {
    travel = kColumnMax - trim;
  }
  if (authority != 0) {
    const double k = 1.0 - (metNy0 + trim) / xNy1;
    // Tuned coefficients can leave no authority at all: the travel then stands.
    if (std::isfinite(k) && k > 0.0) {
      if (k * travel + trim > kColumnMax) {
        travel = (kColumnMax - trim) / k;
      } else if (k * travel + trim < kColumnMin) {
        travel = (kColumnMin - trim) / k;
      }
    }
  }
  return travel;
}

double DamperShare(double trim, int32_t flapsUp, double metNy0, double xNy1) {
  // Only the upper end is capped: 60 / 100 gives 0.6, which becomes 0.4, while negative shares
  // pass unchanged.
  const double share = flapsUp != 0 ? (metNy0 + trim) / xNy1 : 0.0;
  return std::min(share, 0.4);
}

double ElevatorCommand(double kolonka, double ra56) {
  return std::clamp((kolonka + ra56) * kElevatorPerDegree, -16384.0, 9489.0);
}

void GoAroundPair(double flaps, double& pitchLimit, double& speed) {
  // Example: flaps of 30 give a limit of -7.5 and a speed of 340 km/h.
  if (flaps > 43.0) {
    pitchLimit = -5.0;
    speed = 290.0;
  } else if (flaps > 26.0 && flaps < 43.0) {
    pitchLimit = -7.5;
    speed = 340.0;
  } else if (flaps < 26.0) {
    pitchLimit = -9.5;
    speed = 400.0;
  }
}

double GlidePitch(double meanPitch, double height614, double vsDeviation, double lagDeviation,
                  double kp, double kd) {
  double pitch = meanPitch;
  // At 50 or below only the mean pitch is returned. q is height x 0.02 and reaches its cap of 10
  // at 500; a height of 200 gives q = 4.
  if (height614 > 50.0) {
    const double q = std::clamp(height614 * 2.0 / 100.0, 0.0, 10.0);
    pitch = kd * 0.003 * vsDeviation + q * 0.0001 * kp * lagDeviation + meanPitch;
  }
  return std::clamp(pitch, -5.0, 10.0);
}

double FlareVsTarget(double radioAltitude, double vsLagged) {
  // Examples: at 6 m the target is 4.5 x 0.5 - 5 = -2.75, raised to -1 if the lagged speed is -1.
  // At 0 m it is 0.25, clamped to -0.2.
  double t = (10.5 - radioAltitude) * 0.5 - 5.0;
  if (t < vsLagged) t = vsLagged;
  return std::clamp(t, -5.0, -0.2);
}

void AbsuColumnInput() {
  // With the axis unassigned, AbsuColumn keeps its last value and the filter keeps following it.
  if (JoyAxisActive[2] != 0) AbsuColumn = JoyAxisValue[2];
  AbsuColumnFiltered = LagStep(AbsuColumnFiltered, AbsuColumn, 0.35 * AbsuSimRunning);
}

void AbsuPitchChannelUpdate() {
  // Order matters: the law reads the references updated here, and the actuator step reads the
  // damper command set by TrimAndColumn.
  ReferencesFollow();
  PitchLaw();
  TrimAndColumn();
  ActuatorAndElevator();
}

void AbsuPitchReferencesUpdate() {
  const bool turbulence = SORB_absu_pult_key_bolt == 1;
  const double ias = turbulence ? AbsuIasTurb : AbsuIasFiltered;
  const double iasRate = turbulence ? AbsuIasTurbRate : AbsuIasRate;
  const int8_t mode = SORB_ap_tang_rezim;
  if (mode == 5 && AbsuSimRunning == 1) {
    const double e = AbsuAltitude - SORB_absu_vysota_zad;
    // Example: 100 m above the reference with ap_h_kp 10 gives w = -1. The vertical-speed error is
    // held to ±2 and acts only while AP_TANG_ON is nonzero.
    const double w = std::clamp(ap_h_kp * -0.001 * e, -15.0, 5.0);
    const double v = std::clamp(AbsuVsMs - w, -2.0, 2.0);
    const double u = AP_TANG_ON * v * 5.5e-5;
    SORB_absu_h_tang_zad = frame::FiniteOr(
        SORB_absu_h_tang_zad + AbsuVsRate * 5e-6 * ap_h_kd + ap_h_ki * u, SORB_absu_h_tang_zad);
  }
  if (mode == 4 && AbsuSimRunning == 1) {
    SORB_absu_v_tang_zad = frame::FiniteOr(
        SORB_absu_v_tang_zad - SpeedTerm(ias, SORB_absu_v_zad, iasRate) * ap_v_ki * 1e-5,
        SORB_absu_v_tang_zad);
  }
  if (mode == 3 && AbsuSimRunning == 1) {
    const double mach = turbulence ? AbsuMachTurb : AbsuMachFiltered;
    const double machRate = turbulence ? AbsuMachTurbRate : AbsuMachRate;
    SORB_absu_m_tang_zad = frame::FiniteOr(
        SORB_absu_m_tang_zad - SpeedTerm(mach, SORB_absu_m_zad, machRate) * ap_v_ki * 0.0075,
        SORB_absu_m_tang_zad);
  }
  if (mode == 7) {
    GoAroundPair(AbsuFlaps, AbsuGoAroundPitchLimit, AbsuGoAroundSpeed);
    const double next = SORB_absu_uhod_tang_zad - SpeedTerm(ias, AbsuGoAroundSpeed, iasRate) *
                                                      ap_v_ki * 1e-5 * AbsuSimRunning;
    SORB_absu_uhod_tang_zad =
        std::min(frame::FiniteOr(next, SORB_absu_uhod_tang_zad), AbsuGoAroundPitchLimit);
  }
  GlideSlope();
}

void AbsuFlarePitchUpdate() {
  const double r = AbsuSimRunning;
  const double height = AbsuRadioAltitude;
  // Between 10 and 30 m the reference pitch is frozen. At exactly 10 m neither branch below runs,
  // so every flare value holds.
  if (height > 30.0) AbsuFlareRefPitch = LagStep(AbsuFlareRefPitch, AbsuPitch, 0.002 * r);
  if (height > 10.0) {
    AbsuFlareVsLagged = LagStep(AbsuFlareVsLagged, AbsuFlareVs, 0.35 * r);
    AbsuFlarePitchCmd = AbsuFlareRefPitch;
  } else if (height < 10.0 && AbsuFlareActive != 0) {
    AbsuFlareVsTarget = FlareVsTarget(height, AbsuFlareVsLagged);
    AbsuFlareVsError = std::clamp(AbsuFlareVs - AbsuFlareVsTarget, -5.0, 5.0);
    AbsuFlareRefPitch = LagStep(AbsuFlareRefPitch, AbsuPitch, AbsuFlarePitchLag * 0.002 * r);
    AbsuFlarePitchCmd = std::clamp(AbsuFlareVsGain * 0.02 * AbsuFlareVsError + AbsuFlareRefPitch -
                                       AbsuFlareAccelGain * 0.001 * AbsuVsAccelLagged,
                                   -5.0, 0.0);
  }
}

void AbsuPitchDirectorUpdate() {
  const int8_t roll = SORB_stu_kren_rezim;
  const bool approachOn = SORB_absu_pult_key_p_pos == 1;
  const bool navOn = SORB_absu_pult_key_p_nav == 1;
  // The glide needle follows the glide slope only with roll modes outside 4..6, the director on
  // and approach armed. Otherwise a go-around gives the bar. With neither, no signal is shown and
  // AdiPitchCommand keeps its last value.
  if ((roll >= 4 && roll <= 6) || !DirectorOn() || !approachOn) {
    if (SORB_stu_tang_rezim == 7 && DirectorOn() && approachOn) {
      AdiPitchCommand = SORB_absu_uhod_tang_zad - AbsuPitch;
      AdiGlideNoSignal = 0;
      AdiGlideFlag = 0;
    } else {
      AdiGlideNoSignal = 1;
      AdiGlideFlag = approachOn || navOn ? 0 : 1;
    }
  } else {
    // The command is 0 unless a localizer is tuned with its flag and mode 6 is engaged.
    AdiPitchCommand = Nav1IsLocalizer == 1 && Nav1Token44Flag == 1 && SORB_stu_tang_rezim == 6
                          ? SORB_absu_glis_tang_zad - AbsuPitch
                          : 0.0;
    AdiGlideNoSignal = 0;
    AdiGlideFlag = 0;
  }
  AbsuGlideIndex =
      SORB_pnp_l_rezim == 0 && Nav1IsLocalizer == 1 && Nav1Token44Flag == 1 && SORB_azs_pkp_l == 1
          ? Nav1GlideToken * 0.93
          : 0.0;
}

}  // namespace navcomplex
