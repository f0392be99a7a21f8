/*
 * Runs the autopilot roll channel one update at a time, through free functions that share state
 * only through the probed globals below. The law updates compute one bank command per mode:
 * heading, VOR, localizer, navigation computer and flare. AbsuRollChannelUpdate then ages the
 * heading-hold timer, picks the engaged mode's command as the bank target, and turns the bank
 * error into the aileron output, or passes the wheel through when the channel is off. The director
 * update reads the same commands for the roll bar. AbsuNvuLatchUpdate copies the navigation
 * computer's values, which VorLaw, LocalizerLaw and NvuLaw read on the following update.
 */
#include "absu_roll.h"

#include <algorithm>
#include <cmath>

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
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "sdk/panels.h"

namespace navcomplex {

// Written only by RollLaw, and only while at least one aileron booster is on; otherwise it keeps
// its last value.
double AbsuReplayCmd2 = 0.0;
VK_PROBE(AbsuReplayCmd2);
double SHTURVAL_POS = 0.0;
VK_PROBE(SHTURVAL_POS);
double AbsuHsiDeviation = 0.0;
VK_PROBE(AbsuHsiDeviation);
double AdiRollCommand = 0.0;
VK_PROBE(AdiRollCommand);
// Starts at 1, so the director shows no signal until AbsuRollDirectorUpdate first gives a command.
int32_t AdiLocNoSignal = 1;
VK_PROBE(AdiLocNoSignal);
int32_t AdiCourseFlag = 0;
VK_PROBE(AdiCourseFlag);
double AbsuCourseIndex = 0.0;
VK_PROBE(AbsuCourseIndex);

double SORB_absu_kurs_zap = 0.0;
VK_PROBE(SORB_absu_kurs_zap);
double SORB_absu_kurs_zad = 0.0;
VK_PROBE(SORB_absu_kurs_zad);
double AbsuAileronDemand = 0.0;
VK_PROBE(AbsuAileronDemand);
double AbsuRollTarget = 0.0;
VK_PROBE(AbsuRollTarget);
double AbsuRollError = 0.0;
VK_PROBE(AbsuRollError);
double AbsuRollIntegral = 0.0;
VK_PROBE(AbsuRollIntegral);
double AbsuAileronCmd = 0.0;
VK_PROBE(AbsuAileronCmd);
double AbsuHeadingBankCmd = 0.0;
VK_PROBE(AbsuHeadingBankCmd);
double AbsuNvuBankCmd = 0.0;
VK_PROBE(AbsuNvuBankCmd);
double AbsuVorBankCmd = 0.0;
VK_PROBE(AbsuVorBankCmd);
double AbsuVor2BankCmd = 0.0;
VK_PROBE(AbsuVor2BankCmd);
double AbsuLocBankCmd = 0.0;
VK_PROBE(AbsuLocBankCmd);
double AbsuFlareBankCmd = 0.0;
VK_PROBE(AbsuFlareBankCmd);
double AbsuHeadingError = 0.0;
VK_PROBE(AbsuHeadingError);
double AbsuVorIntercept = 0.0;
VK_PROBE(AbsuVorIntercept);
// Starts full, so mode 2 engaged at load waits the whole kHeadingHoldTicks before holding.
int32_t AbsuHeadingHoldTimer = kHeadingHoldTicks;
VK_PROBE(AbsuHeadingHoldTimer);
int32_t AbsuHeadingHoldReady = 0;
VK_PROBE(AbsuHeadingHoldReady);
// Starts at 1, so a handle already centred at load is not taken as a fresh centring edge.
int32_t AbsuTurnHandleCentredPrevious = 1;
VK_PROBE(AbsuTurnHandleCentredPrevious);
double AbsuWheel = 0.0;
VK_PROBE(AbsuWheel);
double AbsuWheelFiltered = 0.0;
VK_PROBE(AbsuWheelFiltered);
double AbsuNvuTrack = 0.0;
VK_PROBE(AbsuNvuTrack);
double AbsuNvuDrift = 0.0;
VK_PROBE(AbsuNvuDrift);
double AbsuNvuGroundSpeed = 0.0;
VK_PROBE(AbsuNvuGroundSpeed);
double AbsuNvuZ = 0.0;
VK_PROBE(AbsuNvuZ);
// Starts at +1 (TO) until VorLaw first reads a receiver's sense.
int8_t AbsuVorSense = 1;
VK_PROBE(AbsuVorSense);

namespace {

constexpr double kBeamDegreesPerRadian = 57.3;  // the radio laws' conversion
constexpr double kDegreesPerRadian = 57.29577951308232;
// The wheel's axis range; RollLaw clamps SHTURVAL_POS to it before replaying it.
constexpr double kAxisLimit = 16384.0;
constexpr double kVorInterceptAngle = 28.0;
constexpr double kLocInterceptAngle = 30.0;
// Localizer deviation magnitude that divides the intercept law (beyond it) from the beam law
// (within it).
constexpr double kLocBeamEdge = 126.0;

// Token looks these up on every call, so each VorLaw and LocalizerLaw call reads the current
// bearing token.
sdk::MODULE_VAR Nav1BearingVar = {25, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2BearingVar = {28, nullptr, 0, 0.0, 0.0};

double Token(sdk::MODULE_VAR& var) {
  frame::host::lookup_var(&var);
  return var.var_value;
}

// RollLaw only tests these sums for being above 0.
int BankChannels() { return AbsuBankChan1 + AbsuBankChan2 + AbsuBankChan3; }
int AileronBoosters() { return AbsuAilBooster1 + AbsuAilBooster2 + AbsuAilBooster3; }
// The director needs both its panel key and its breaker at 1.
bool DirectorOn() { return SORB_absu_pult_key_str == 1 && SORB_azs_pkp_l == 1; }
bool Nav1OnLocalizer() { return Nav1IsLocalizer == 1 && Nav1SignalValid == 1; }

// Counts down only in mode 2, from 144 by one per update, so the hold becomes ready after 144
// updates; leaving mode 2 refills the timer and clears ready.
void HeadingHoldTimer() {
  if (SORB_ap_kren_rezim == 2) {
    if (AbsuHeadingHoldTimer > 0) --AbsuHeadingHoldTimer;
    if (AbsuHeadingHoldTimer == 0) AbsuHeadingHoldReady = 1;
  } else {
    AbsuHeadingHoldTimer = kHeadingHoldTicks;
    AbsuHeadingHoldReady = 0;
  }
  // Centring the turn handle restarts the full countdown. Moving it off centre makes the hold
  // ready at once, so its turn command applies without waiting.
  if (AbsuTurnHandleCentred != 0 && AbsuTurnHandleCentredPrevious == 0) {
    AbsuHeadingHoldTimer = kHeadingHoldTicks;
    AbsuHeadingHoldReady = 0;
  } else if (AbsuTurnHandleCentred == 0 && AbsuTurnHandleCentredPrevious != 0) {
    AbsuHeadingHoldTimer = 0;
    AbsuHeadingHoldReady = 1;
  }
  AbsuTurnHandleCentredPrevious = AbsuTurnHandleCentred;
  // While no hold is running, the memorised heading follows the gyro heading each update. When the
  // timer reaches 0, the hold therefore keeps the heading flown at that moment; the correction
  // button and alignment also keep it following.
  if (SORB_ap_kren_rezim != 2 || AbsuHeadingHoldTimer != 0 || AbsuTurnHandleCentred == 0 ||
      TksCorrButtonPressed == 1 || TksCorrButtonPressed == -1 || TksAlignTicks > 0) {
    SORB_absu_kurs_zap = AbsuGyroHeading;
  }
}

// The flare overrides every mode. Director mode 3 also takes the heading command. When no listed
// mode is engaged, the target keeps its last value.
void BankTarget() {
  if (AbsuFlareActive != 0) {
    AbsuRollTarget = AbsuFlareBankCmd;
  } else if (SORB_ap_kren_rezim == 2 || SORB_stu_kren_rezim == 3) {
    AbsuRollTarget = AbsuHeadingBankCmd;
  } else if (SORB_ap_kren_rezim == 4) {
    AbsuRollTarget = AbsuNvuBankCmd;
  } else if (SORB_ap_kren_rezim == 5) {
    AbsuRollTarget = AbsuVorBankCmd;
  } else if (SORB_ap_kren_rezim == 6) {
    AbsuRollTarget = AbsuVor2BankCmd;
  } else if (SORB_ap_kren_rezim == 7) {
    AbsuRollTarget = AbsuLocBankCmd;
  }
}

// g is 1 only in the air, so the integral is cleared on the ground. Example: bank 5 with target 0
// gives error 5; with kren_kp 100, no integral and no rate, the command is -500 axis units, inside
// the limit for el_ogr above 3.05.
void RollLaw() {
  const int32_t g = OnGround == 0 ? 1 : 0;
  AbsuRollError = AbsuBank - AbsuRollTarget;
  AbsuRollIntegral =
      RollIntegralStep(AbsuRollIntegral, AbsuRollError, kren_ki, g, AbsuSimRunning, AP_KREN_ON);
  if (AP_KREN_ON != 0 || AbsuFlareActive != 0) {
    AbsuAileronCmd =
        AileronCommand(AbsuRollError, AbsuRollIntegral, AbsuRollRate, kren_kp, kren_kd, el_ogr);
    // The aileron outputs change only while a booster is on; with no bank channel engaged, the
    // replayed value is 0 even though AbsuAileronCmd is still computed.
    if (AileronBoosters() > 0) {
      AbsuReplayCmd2 = BankChannels() > 0 ? AbsuAileronCmd : 0.0;
      AbsuAileronDemand = std::fabs(AbsuAileronCmd) * kAxisDemandPerUnit;
    }
  }
  // Runs after the autopilot branch, so with AP_KREN_ON at 0 and the wheel axis active, the wheel
  // overwrites any flare command stored above.
  if (AP_KREN_ON == 0 && JoyAxisActive[1] != 0) {
    SHTURVAL_POS = std::clamp(SHTURVAL_POS, -kAxisLimit, kAxisLimit);
    if (AileronBoosters() > 0) {
      AbsuReplayCmd2 = SHTURVAL_POS;
      AbsuAileronDemand = std::fabs(SHTURVAL_POS) * kAxisDemandPerUnit;
    }
  }
}

// One law serves both receivers: second picks NAV2's deviation, sense token and bearing, and a
// sense token of 2 gives -1. Both calls also copy the result into AbsuVor2BankCmd, so the two VOR
// commands match after each call.
void VorLaw(bool second) {
  const double d = second ? Nav2Token : Nav1Token;
  AbsuVorSense = (second ? Nav2Token52 : Nav1Token43) == 2 ? -1 : 1;
  // The situation indicator's heading error, corrected by the drift latched on the previous
  // update.
  const double h = Wrap180(AbsuHsiDeviation + AbsuNvuDrift);
  AbsuVorIntercept = VorIntercept(d, h, AbsuVorIntercept);
  const double b = BeamBearing(Token(second ? Nav2BearingVar : Nav1BearingVar), d);
  const double e = Wrap180(AbsuGroundHeading - b);
  const double c = CrossBeamSpeed(e, AbsuVelocityZ, AbsuVelocityX, AbsuVorSense);
  AbsuVorBankCmd = VorBankCommand(d, AbsuVorIntercept, c, ap_vor_kp, ap_vor_kd);
  AbsuVor2BankCmd = AbsuVorBankCmd;
}

// NAV1 only, with the sense fixed at +1; the previous command is passed in, so it survives a
// deviation of exactly ±126.
void LocalizerLaw() {
  const double d = Nav1Token;
  const double b = BeamBearing(Token(Nav1BearingVar), d);
  const double c =
      CrossBeamSpeed(Wrap180(AbsuGroundHeading - b), AbsuVelocityZ, AbsuVelocityX, 1.0);
  AbsuLocBankCmd =
      LocalizerBankCommand(d, AbsuLocBankCmd, AbsuHsiDeviation + AbsuNvuDrift, c, AbsuRollRate,
                           {ap_kurs_kp, ap_kurs_kd, ap_zah_kp, ap_zah_kd});
}

// With K58GpsSource at 0, the law uses the latched track, drift, speed and Z, and Z is first
// clamped in place to ±15000. Otherwise it uses the K58 selection directly: with K58SelPuDelta 0,
// kp 1, K58SelLbu 10000 and no rate term, the command is 10 degrees.
void NvuLaw() {
  if (K58GpsSource == 0) {
    const double e = Wrap180(AbsuGyroHeading + AbsuNvuDrift - AbsuNvuTrack);
    AbsuNvuZ = std::clamp(AbsuNvuZ, -15000.0, 15000.0);
    AbsuNvuBankCmd = NvuBankCommand(e, AbsuNvuGroundSpeed, AbsuNvuZ, ap_nvu_kp, ap_nvu_kd);
  } else {
    AbsuNvuBankCmd =
        std::clamp((std::cos(K58SelPuDelta / kDegreesPerRadian) * ap_nvu_kp * K58SelLbu +
                    ap_nvu_kd * K58SelLbuDif) *
                       0.001,
                   -25.0, 25.0);
  }
}

}  // namespace

// One correction each way: 370 gives 10, and -30 becomes 330, which Wrap180 returns as -30.
double WrapHeadingError(double degrees) {
  if (degrees > 360.0) degrees -= 360.0;
  if (degrees < 0.0) degrees += 360.0;
  return Wrap180(degrees);
}

// Grounded, or with the channel off, the result is 0, so the integral is cleared; running at 0
// only freezes it. Example: integral 0, error 2, ki 500 gives 1.0; two more equal steps reach the
// clamp at 3.0.
double RollIntegralStep(double integral, double error, double ki, int32_t airborne, int32_t running,
                        int32_t channelOn) {
  const double on = channelOn != 0 ? 1.0 : 0.0;
  const double g = airborne != 0 ? 1.0 : 0.0;
  const double r = running != 0 ? 1.0 : 0.0;
  // A step that is no number keeps the integral as it was.
  const double next =
      frame::FiniteOr(std::clamp(integral + g * r * ki * on * error / 1000.0, -3.0, 3.0), integral);
  return next * g * on;
}

double AileronCommand(double error, double integral, double rate, double kp, double kd,
                      double elOgr) {
  // 163.84 per unit turns elOgr into a percentage of the 16384 axis: elOgr 50 limits the command
  // to ±8192.
  const double limit = std::fabs(elOgr * 163.84);
  return std::clamp(-(error + integral) * kp - kd * rate, -limit, limit);
}

double HeadingBankCommand(double error, double rollRate, double kp, double kd) {
  // Example: error 10, kp 100 and kd 0 give 10 degrees; an error of 30 would give 30, which is
  // clamped to 20.
  return std::clamp(error * kp * 0.01 - kd * 0.01 * rollRate, -20.0, 20.0);
}

double BeamBearing(double token, double deviation) {
  // Token 16384 maps to 90 + 180 = 270, and a deviation of 100 subtracts 2, giving 268. Only a
  // result above 360 is wrapped, by one subtraction.
  double b = token / 32768.0 * 180.0 + 180.0 - deviation * 0.02;
  if (b > 360.0) b -= 360.0;
  return b;
}

// The TO/FROM sense turns the whole speed: flying FROM the station the beam's side is mirrored,
// so both the along and the across components change sign with it (a sense on one term alone
// leaves the law off the radial by the crosswind's drift outbound).
double CrossBeamSpeed(double errorDegrees, double vz, double vx, double sense) {
  // e = 0 (ground heading along the beam) gives sense × vz; e = 90 gives sense × vx.
  const double e = errorDegrees / kBeamDegreesPerRadian;
  return sense * (std::cos(e) * vz + std::sin(e) * vx);
}

double VorIntercept(double deviation, double heading, double kept) {
  // Any nonzero deviation refreshes the term from the heading error ±28. A deviation of exactly 0
  // keeps the previous value, which is why AbsuVorIntercept is passed back in on each call.
  if (deviation < 0.0) return heading + kVorInterceptAngle;
  if (deviation > 0.0) return heading - kVorInterceptAngle;
  return kept;
}

double VorBankCommand(double deviation, double intercept, double crossSpeed, double kp, double kd) {
  // Example: deviation 10, kp 100, kd 0 and no cross speed give t = -50, clamped to -25. An
  // intercept of 3 agrees in sign, so the result is 15 - 25 = -10. A zero deviation never counts
  // as agreeing.
  const double t = std::clamp((kd * crossSpeed - kp * 5.0 * deviation) * 0.01, -25.0, 25.0);
  const bool agree = (intercept > 0.0 && deviation > 0.0) || (intercept < 0.0 && deviation < 0.0);
  return std::clamp(agree ? intercept * 5.0 + t : t, -25.0, 25.0);
}

double LocalizerInterceptCommand(double deviation, double heading, double rollRate, double kp,
                                 double kd) {
  // A deviation below -126 aims 30 degrees to one side of the heading error; one above +126 aims
  // 30 to the other.
  const double f =
      Wrap180(heading + (deviation < -kLocBeamEdge ? kLocInterceptAngle : -kLocInterceptAngle));
  return std::clamp(f * kp * 0.01 - kd * 0.01 * rollRate, -25.0, 25.0);
}

double LocalizerBeamCommand(double deviation, double crossSpeed, double kp, double kd) {
  return std::clamp((kd * crossSpeed - kp * deviation) * 0.01, -25.0, 25.0);
}

double LocalizerBankCommand(double deviation, double kept, double heading, double crossSpeed,
                            double rollRate, const LocalizerGains& gains) {
  // The two tests exclude each other; a deviation of exactly ±126, or a NaN one, fails both.
  if (deviation < -kLocBeamEdge || deviation > kLocBeamEdge) {
    return LocalizerInterceptCommand(deviation, heading, rollRate, gains.kursKp, gains.kursKd);
  }
  if (deviation > -kLocBeamEdge && deviation < kLocBeamEdge) {
    return LocalizerBeamCommand(deviation, crossSpeed, gains.zahKp, gains.zahKd);
  }
  return kept;  // exactly at the beam's edge
}

double NvuBankCommand(double trackError, double groundSpeed, double z, double kp, double kd) {
  // Example: a track error of 0 leaves kp × z × 0.001, so z 15000 with kp 1 gives 15; a track
  // error of 90 leaves only kd × ground speed × 0.001.
  const double e = trackError / kDegreesPerRadian;
  const double v = std::sin(e) * groundSpeed;
  return std::clamp((std::cos(e) * kp * z + kd * v) * 0.001, -25.0, 25.0);
}

void AbsuWheelInput() {
  // When channel 1 is not active, the wheel keeps its last value instead of returning to 0.
  if (JoyAxisActive[1] != 0) AbsuWheel = JoyAxisValue[1];
  SHTURVAL_POS = AbsuWheel;
  // The lag factor is 0.35 while AbsuSimRunning is 1, and 0 when it is 0.
  AbsuWheelFiltered = LagStep(AbsuWheelFiltered, AbsuWheel, 0.35 * AbsuSimRunning);
}

// The timer and memorised heading are updated before the target is chosen, and the target before
// the roll law reads it.
void AbsuRollChannelUpdate() {
  HeadingHoldTimer();
  BankTarget();
  RollLaw();
}

// Only modes 2 and 3 compute; in any other mode AbsuHeadingBankCmd keeps its last value.
void AbsuHeadingLawUpdate() {
  const int8_t mode = SORB_ap_kren_rezim;
  if (mode != 2 && mode != 3) return;
  // Mode 3 takes the course error of the indicator picked by SORB_key_pnp_zk_sel; any other
  // selector value keeps the previous error.
  if (mode == 3) {
    if (SORB_key_pnp_zk_sel == 0) AbsuHeadingError = PnpLeftCourseError;
    if (SORB_key_pnp_zk_sel == 1) AbsuHeadingError = PnpRightCourseError;
  } else if (AbsuHeadingHoldReady != 0 && AbsuTurnHandleCentred != 0 &&
             (TksCorrButtonPressed == 0 || TksAlignTicks == 0)) {
    // Mode 2 recomputes the error only while the hold is ready, the handle centred and no
    // correction or alignment is running; otherwise the last error stays.
    AbsuHeadingError = AbsuGyroHeading - SORB_absu_kurs_zap;
  }
  AbsuHeadingError = WrapHeadingError(AbsuHeadingError);
  AbsuHeadingBankCmd = HeadingBankCommand(AbsuHeadingError, AbsuRollRate, ap_kurs_kp, ap_kurs_kd);
  // These overrides come after the law, so they win: the handle's turn bank while it is off
  // centre, then wings level while the timer runs.
  if (mode == 2 && AbsuTurnHandleCentred == 0) AbsuHeadingBankCmd = PU_TURN;
  if (mode == 2 && AbsuHeadingHoldReady == 0) AbsuHeadingBankCmd = 0.0;  // wings level
}

void AbsuHsiSourceUpdate() {
  // Switch position 0 takes the left indicator and 2 the right; any other position gives 0.
  if (SORB_absu_pult_perekl == 0) {
    AbsuHsiDeviation = PnpLeftHeadingError;
  } else if (SORB_absu_pult_perekl == 2) {
    AbsuHsiDeviation = PnpRightHeadingError;
  } else {
    AbsuHsiDeviation = 0.0;
  }
}

void AbsuFlareBankUpdate() {
  // Above 10 the flare target tracks the localizer command, and below 10 with the flare active it
  // is 0. At exactly 10, or below 10 without the flare, it keeps its value.
  if (AbsuRadioAltitude > 10.0) {
    AbsuFlareBankCmd = AbsuLocBankCmd;
  } else if (AbsuRadioAltitude < 10.0 && AbsuFlareActive != 0) {
    AbsuFlareBankCmd = 0.0;
  }
}

void AbsuRadioBankLawsUpdate() {
  // Selection uses SORB_stu_kren_rezim, while BankTarget uses SORB_ap_kren_rezim. Modes 5 and 6
  // run the VOR law on NAV1 or NAV2, mode 7 and modes below 4 the localizer law, and mode 4 the
  // navigation-computer law.
  const int8_t selected = SORB_stu_kren_rezim;
  if (selected == 5 || selected == 6) VorLaw(selected == 6);
  if (selected == 7 || selected < 4) LocalizerLaw();
  if (selected == 4) NvuLaw();
}

// The first matching branch wins. The needle shows the command minus the current bank: an NVU
// command of 10 at bank 4 gives 6. In the no-signal branch, the course flag rises only when
// neither the approach nor the NAV switch is on.
void AbsuRollDirectorUpdate() {
  const int8_t selected = SORB_stu_kren_rezim;
  const bool navOn = SORB_absu_pult_key_p_nav == 1;
  const bool approachOn = SORB_absu_pult_key_p_pos == 1;
  const auto needle = [](double bankCmd) {
    AdiRollCommand = bankCmd - AbsuBank;
    AdiLocNoSignal = 0;
    AdiCourseFlag = 0;
  };
  if (selected == 4 && (NvuSpeedValid != 0 || K58SelGot != 0) && DirectorOn() && navOn) {
    needle(AbsuNvuBankCmd);
  } else if (selected == 5 && Nav1IsLocalizer == 0 && Nav1SignalValid == 1 && DirectorOn() &&
             navOn) {
    needle(AbsuVorBankCmd);
  } else if (selected == 6 && Nav2IsLocalizer == 0 && Nav2SignalValid == 1 && DirectorOn() &&
             navOn) {
    needle(AbsuVor2BankCmd);
  } else if ((selected >= 4 && selected <= 6) || !DirectorOn() || !approachOn) {
    AdiCourseFlag = approachOn || navOn ? 0 : 1;
    AdiLocNoSignal = 1;
  } else if (Nav1OnLocalizer()) {
    // Below mode 4 on the localizer, the needle gets the current bank, so the roll command is 0
    // while the flags are cleared.
    needle(selected == 7 ? AbsuLocBankCmd : AbsuBank);
  } else {
    AdiRollCommand = 0.0;
    AdiCourseFlag = 0;
    AdiLocNoSignal = 1;
  }
  // Nav1Token × 0.85 only in mode 7 or below 4, with the left indicator in mode 0, NAV1 on a valid
  // localizer and the breaker on; otherwise 0.
  AbsuCourseIndex = (selected == 7 || selected < 4) && SORB_pnp_l_rezim == 0 && Nav1OnLocalizer() &&
                            SORB_azs_pkp_l == 1
                        ? Nav1Token * 0.85
                        : 0.0;
}

// Latched late in the update, so the next update's radio and navigation laws read these copies.
void AbsuNvuLatchUpdate() {
  AbsuNvuTrack = NvuTrackAngle;
  AbsuNvuDrift = NvuDriftAngle;
  AbsuNvuGroundSpeed = NvuGroundSpeed;
  AbsuNvuZ = NvuCurrentZ;
}

}  // namespace navcomplex
