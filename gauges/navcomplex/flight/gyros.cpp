/*
 * Simulates three vertical gyros and the comparator that checks them, run once per autopilot
 * update. GyrosStart seeds each gyro's errors and drift from a tick count; GyrosUpdate then reads
 * the host's attitude, turn rate and velocity tokens and moves each gyro's indication and error
 * through numbered steps in a fixed order. The gGyros table binds each gyro to its switch, its bus
 * and the module variables it owns, so the steps loop over the table. Erection and drift run only
 * while simulation time runs, the alignment pulse works while paused too, and the comparator's
 * flags feed the next update's averages and channel cutoff. BkkPowered comes from BkkPowerUpdate,
 * which runs in an earlier block of the same update.
 */
#include "flight/gyros.h"

#include <algorithm>
#include <cmath>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/attitude.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "sdk/panels.h"

namespace navcomplex {

// Overwritten by GyrosStart at autopilot initialisation.
double SORB_cgv1_error_tang = 0.0;
VK_PROBE(SORB_cgv1_error_tang);
double SORB_cgv1_error_kren = 0.0;
VK_PROBE(SORB_cgv1_error_kren);
double SORB_cgv2_error_tang = 0.0;
VK_PROBE(SORB_cgv2_error_tang);
double SORB_cgv2_error_kren = 0.0;
VK_PROBE(SORB_cgv2_error_kren);
double SORB_cgv3_error_tang = 0.0;
VK_PROBE(SORB_cgv3_error_tang);
double SORB_cgv3_error_kren = 0.0;
VK_PROBE(SORB_cgv3_error_kren);
double Cgv1PitchErrorOut = 0.0;
VK_PROBE(Cgv1PitchErrorOut);
double Cgv1BankErrorOut = 0.0;
VK_PROBE(Cgv1BankErrorOut);
double Cgv2PitchErrorOut = 0.0;
VK_PROBE(Cgv2PitchErrorOut);
double Cgv2BankErrorOut = 0.0;
VK_PROBE(Cgv2BankErrorOut);
double Cgv3PitchErrorOut = 0.0;
VK_PROBE(Cgv3PitchErrorOut);
double Cgv3BankErrorOut = 0.0;
VK_PROBE(Cgv3BankErrorOut);
int32_t Cgv1Failed = 0;
VK_PROBE(Cgv1Failed);
int32_t Cgv2Failed = 0;
VK_PROBE(Cgv2Failed);
int32_t Cgv3Failed = 0;
VK_PROBE(Cgv3Failed);
double Cgv1Drift = 0.0;
VK_PROBE(Cgv1Drift);
double Cgv2Drift = 0.0;
VK_PROBE(Cgv2Drift);
double Cgv3Drift = 0.0;
VK_PROBE(Cgv3Drift);
int32_t Cgv1Powered = 0;
VK_PROBE(Cgv1Powered);
int32_t Cgv2Powered = 0;
VK_PROBE(Cgv2Powered);
int32_t Cgv3Powered = 0;
VK_PROBE(Cgv3Powered);
// Signs start at +1 and keep their last value whenever a difference is exactly 0.
int32_t Cgv1BankSign = 1;
VK_PROBE(Cgv1BankSign);
int32_t Cgv1PitchSign = 1;
VK_PROBE(Cgv1PitchSign);
int32_t Cgv2BankSign = 1;
VK_PROBE(Cgv2BankSign);
int32_t Cgv2PitchSign = 1;
VK_PROBE(Cgv2PitchSign);
int32_t Cgv3BankSign = 1;
VK_PROBE(Cgv3BankSign);
int32_t Cgv3PitchSign = 1;
VK_PROBE(Cgv3PitchSign);
int32_t BkkPowered = 0;
VK_PROBE(BkkPowered);
double CgvTurnRate = 0.0;
VK_PROBE(CgvTurnRate);
double AbsuVelocityX = 0.0;
VK_PROBE(AbsuVelocityX);
double AbsuVelocityZ = 0.0;
VK_PROBE(AbsuVelocityZ);
double CgvSpeed = 0.0;
VK_PROBE(CgvSpeed);
double CgvRefBank = 0.0;
VK_PROBE(CgvRefBank);
int32_t CgvTurnCounter = 0;
VK_PROBE(CgvTurnCounter);
int32_t CgvErectCutoff = 0;
VK_PROBE(CgvErectCutoff);
double CgvHostPitchPrevious = 0.0;
VK_PROBE(CgvHostPitchPrevious);
double AdiBank = 0.0;
VK_PROBE(AdiBank);
double AdiPitch = 0.0;
VK_PROBE(AdiPitch);
double AdiRightBankSrc = 0.0;
VK_PROBE(AdiRightBankSrc);
double AdiRightPitchSrc = 0.0;
VK_PROBE(AdiRightPitchSrc);
double AbsuAvgBank = 0.0;
VK_PROBE(AbsuAvgBank);
double AbsuAvgPitch = 0.0;
VK_PROBE(AbsuAvgPitch);

namespace {

// Example: a 10 degree error needs about 4348 running updates to erect at this rate.
constexpr double kErectionStep = 0.0023;  // degrees per running update
constexpr double kAlignStep = 0.75;       // degrees per update of the alignment pulse
// Example: error 2.0 with sign -1 steps to 1.25, then 0.5, which is inside 0.8 and becomes 0.
constexpr double kAlignSnap = 0.8;        // an error within this after a step is removed
constexpr double kBankThreshold = 7.0;    // comparator, degrees
constexpr double kPitchThreshold = 3.0;
// 225 is 15 squared, so the test is a turn-rate token beyond -15..15 without taking a root.
constexpr double kTurnRateSquaredLimit = 225.0;  // token 70 beyond +-15
constexpr int32_t kTurnCounterMax = 210;
// From 0, the cutoff starts after 171 updates in a turn; from 210 it ends after 40 updates out of
// one, when the counter is back at 170.
constexpr int32_t kTurnCounterCutoff = 170;
constexpr double kDegreesPerRadian = 57.3;

sdk::MODULE_VAR TurnRateVar = {70, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR PitchVar = {77, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BankVar = {79, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR VelocityXVar = {551, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR VelocityZVar = {552, nullptr, 0, 0.0, 0.0};

// A token through the getter the update took once from the panels table; none (an empty slot)
// leaves the token's value as it was, as the wrapper would.
double Token(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var) {
  lookup(&var);
  return var.var_value;
}

// Only values above 180 are wrapped: 190 gives -170, while -190 passes unchanged.
double Wrap180(double degrees) { return degrees > 180.0 ? degrees - 360.0 : degrees; }

// One wrap either way: 350 gives -10 and -350 gives 10.
double WrapDifference(double degrees) {
  if (degrees > 180.0) return degrees - 360.0;
  if (degrees < -180.0) return degrees + 360.0;
  return degrees;
}

// One gyro: its switch, its bus and its state.
struct Gyro {
  const int32_t& powerSwitch;
  const int32_t& bus;
  int32_t& powered;
  double& bankError;
  double& pitchError;
  double& bankOut;
  double& pitchOut;
  double& drift;
  int32_t& bankSign;
  int32_t& pitchSign;
  int32_t& failed;

  bool SwitchOn() const { return powerSwitch != 0; }
};

// Gyro 1 on bus 7, gyro 2 on bus 6, gyro 3 on bus 5.
Gyro gGyros[3] = {
    {SORB_azs_pkp_l, InBus7Powered, Cgv1Powered, SORB_cgv1_error_kren, SORB_cgv1_error_tang,
     Cgv1BankErrorOut, Cgv1PitchErrorOut, Cgv1Drift, Cgv1BankSign, Cgv1PitchSign, Cgv1Failed},
    {SORB_azs_pkp_p, InBus6Powered, Cgv2Powered, SORB_cgv2_error_kren, SORB_cgv2_error_tang,
     Cgv2BankErrorOut, Cgv2PitchErrorOut, Cgv2Drift, Cgv2BankSign, Cgv2PitchSign, Cgv2Failed},
    {SORB_azs_mgv_k, InBus5Powered, Cgv3Powered, SORB_cgv3_error_kren, SORB_cgv3_error_tang,
     Cgv3BankErrorOut, Cgv3PitchErrorOut, Cgv3Drift, Cgv3BankSign, Cgv3PitchSign, Cgv3Failed},
};

// Only sets flags; they are cleared at the end of GyrosUpdate.
void ApplyFailures(uint32_t failures) {
  for (int i = 0; i < 3; ++i) {
    if ((failures >> i) & 1u) gGyros[i].failed = 1;
  }
}

// The mean of the working gyros' values: all three while none has failed and every switch is
// on, else the two that remain.
double AverageOf(double v1, double v2, double v3) {
  // A gyro counts as out when failed or switched off. The checks run in order, so only the first
  // gyro out is dropped: with gyros 1 and 2 both out, v2 and v3 are still averaged.
  const auto out = [](const Gyro& g) { return g.failed != 0 || !g.SwitchOn(); };
  const bool noneFailed = gGyros[0].failed == 0 && gGyros[1].failed == 0 && gGyros[2].failed == 0;
  const bool allOn = gGyros[0].SwitchOn() && gGyros[1].SwitchOn() && gGyros[2].SwitchOn();
  if (noneFailed && allOn) return (v1 + v2 + v3) / 3.0;
  if (out(gGyros[0])) return (v2 + v3) / 2.0;
  if (out(gGyros[1])) return (v1 + v3) / 2.0;
  return (v1 + v2) / 2.0;
}

}  // namespace

GyroStartErrors GyroStartErrorsOf(int64_t tick) {
  GyroStartErrors e{};
  // For a non-negative tick each value lies in a band around zero, -46..46 here. Example tick
  // 1000: pitch1 24, bank1 -28, pitch2 -37, bank2 -16, pitch3 39, bank3 -12; bank2 not above zero
  // selects the first drift set.
  e.pitch1 = static_cast<double>(tick % 93 - 46);
  e.bank1 = static_cast<double>(tick % 187 - 93);
  e.pitch2 = static_cast<double>(tick % 83 - 41);
  e.bank2 = static_cast<double>(tick % 107 - 53);
  e.pitch3 = static_cast<double>(tick % 77 - 37);
  e.bank3 = static_cast<double>(tick % 81 - 40);
  if (e.bank2 <= 0.0) {
    e.drift1 = 1.5e-4;
    e.drift2 = -1.5e-4;
    e.drift3 = 1.5e-4;
  } else {
    e.drift1 = -1.5e-4;
    e.drift2 = 1.5e-4;
    e.drift3 = 1.0e-4;
  }
  return e;
}

int32_t ErectionSign(double difference, int32_t previous) {
  // An indication above the reference gives -1, so erection pulls the error down.
  if (difference > 0.0) return -1;
  if (difference < 0.0) return 1;
  return previous;
}

double ApparentBank(double bank, double turnRateToken, double speedKmh) {
  // The token divided by 128 gives degrees per second; with speed in metres per second, the lean
  // is atan of turn rate times speed over 9.81. Example: token 384 (3 degrees per second) at 360
  // km/h gives a lean of about 28.1 degrees.
  const double lean = std::atan(turnRateToken / 128.0 / kDegreesPerRadian * speedKmh / 3.6 / 9.81) *
                      kDegreesPerRadian;
  return std::clamp(Wrap180(bank + lean), -80.0, 80.0);
}

double AlignStep(double error, int32_t sign, double gain) {
  const double moved = error + sign * gain * kAlignStep;
  // With gain 0 the error is unchanged, except that one already within 0.8 still becomes 0.
  return moved > -kAlignSnap && moved < kAlignSnap ? 0.0 : moved;
}

uint32_t ComparatorFailures(double v1, double v2, double v3, double threshold) {
  // Comparisons are strict: a pair exactly at the threshold neither agrees nor disagrees. Example
  // with threshold 7: values 10, 0, 1 give d12 10 and d23 1, so gyro 1 (bit 0) is flagged; 0, 10,
  // 20 disagree on every pair and give 7.
  const double d12 = std::fabs(v1 - v2), d23 = std::fabs(v2 - v3), d31 = std::fabs(v3 - v1);
  if (d12 > threshold && d23 < threshold) return 1u;
  if (d23 > threshold && d31 < threshold) return 2u;
  if (d31 > threshold && d12 < threshold) return 4u;
  if (d12 > threshold && d23 > threshold && d31 > threshold) return 7u;
  return 0u;
}

void GyrosStart(int64_t tick) {
  const GyroStartErrors e = GyroStartErrorsOf(tick);
  // Each indication starts equal to its error; a powered gyro's indication is recomputed from the
  // attitude on the first GyrosUpdate.
  SORB_cgv1_error_tang = Cgv1PitchErrorOut = e.pitch1;
  SORB_cgv1_error_kren = Cgv1BankErrorOut = e.bank1;
  SORB_cgv2_error_tang = Cgv2PitchErrorOut = e.pitch2;
  SORB_cgv2_error_kren = Cgv2BankErrorOut = e.bank2;
  SORB_cgv3_error_tang = Cgv3PitchErrorOut = e.pitch3;
  SORB_cgv3_error_kren = Cgv3BankErrorOut = e.bank3;
  Cgv1Drift = e.drift1;
  Cgv2Drift = e.drift2;
  Cgv3Drift = e.drift3;
}

void BkkPowerUpdate() {
  // All three must hold: the comparator switch, DC power and bus 7.
  BkkPowered = SORB_azs_bkk_pit != 0 && InDcPower != 0 && InBus7Powered != 0 ? 1 : 0;
}

void GyrosUpdate() {
  // Multiplies the erection and drift terms, so a zero value stops them.
  const double r = AbsuSimRunning;
  // 1.
  for (Gyro& g : gGyros) g.powered = g.SwitchOn() && InDcPower != 0 && g.bus != 0 ? 1 : 0;
  // One lookup service serves every token read in this update; the bank token is read twice.
  const auto lookup = frame::host::LookupService();
  // 2, 3.
  CgvTurnRate = Token(lookup, TurnRateVar);
  AbsuVelocityX = Token(lookup, VelocityXVar) * 0.911;
  AbsuVelocityZ = Token(lookup, VelocityZVar) * 0.911;
  CgvSpeed = std::sqrt(AbsuVelocityX * AbsuVelocityX + AbsuVelocityZ * AbsuVelocityZ);
  CgvRefBank = ApparentBank(Token(lookup, BankVar), CgvTurnRate, CgvSpeed);
  // 4. Against the indications of the previous update.
  for (Gyro& g : gGyros) {
    // Compared with the previous update's indications and pitch token, before steps 5 and 6
    // replace them; bank erects towards the apparent vertical, pitch towards the plain pitch
    // token.
    g.bankSign = ErectionSign(WrapDifference(g.bankOut - CgvRefBank), g.bankSign);
    g.pitchSign = ErectionSign(g.pitchOut - CgvHostPitchPrevious, g.pitchSign);
  }
  // 5, 6. A gyro without power keeps its indication; its error follows the aircraft.
  const double pitch = Token(lookup, PitchVar);
  const double bank = Wrap180(Token(lookup, BankVar));
  // An attitude token that is no number leaves indications and errors where they were.
  for (Gyro& g : gGyros) {
    // Powered: indication is error plus attitude. Unpowered: the error is redefined from the
    // frozen indication, so when power returns the indication resumes from where it stopped.
    if (g.powered == 1) {
      g.pitchOut = frame::FiniteOr(g.pitchError + pitch, g.pitchOut);
      g.bankOut = frame::FiniteOr(Wrap180(g.bankError + bank), g.bankOut);
    } else {
      g.pitchError = frame::FiniteOr(g.pitchOut - pitch, g.pitchError);
      g.bankError = frame::FiniteOr(g.bankOut - bank, g.bankError);
    }
  }
  // Kept for the next update's pitch signs, which is why it is stored only after they were taken.
  CgvHostPitchPrevious = frame::FiniteOr(pitch, CgvHostPitchPrevious);
  // 7. Slow erection and drift, only while simulation time runs.
  const double bankGain = 1.0 - CgvErectCutoff;
  for (Gyro& g : gGyros) {
    // Example: powered, running, sign -1, no cutoff, drift 1.5e-4: the bank error changes by
    // -0.00215 per update; an unpowered gyro neither erects nor drifts.
    g.bankError =
        frame::FiniteOr(g.bankError + g.powered * r * bankGain * g.bankSign * kErectionStep +
                            g.powered * g.drift * r,
                        g.bankError);
    g.pitchError =
        frame::FiniteOr(g.pitchError + g.powered * r * g.pitchSign * kErectionStep, g.pitchError);
  }
  // 8. Fast alignment, also while paused.
  if (AbsuPulse18 == 1) {
    for (Gyro& g : gGyros) {
      g.bankError =
          frame::FiniteOr(AlignStep(g.bankError, g.bankSign, g.powered * bankGain), g.bankError);
      g.pitchError = frame::FiniteOr(AlignStep(g.pitchError, g.pitchSign, g.powered), g.pitchError);
    }
  }
  // 9.
  CgvTurnCounter += CgvTurnRate * CgvTurnRate <= kTurnRateSquaredLimit ? -1 : 1;
  CgvTurnCounter = std::clamp(CgvTurnCounter, 0, kTurnCounterMax);
  CgvErectCutoff = CgvTurnCounter > kTurnCounterCutoff ? 1 : 0;
  // 10.
  AdiBank = Cgv1BankErrorOut;
  AdiPitch = Cgv1PitchErrorOut;
  AdiRightBankSrc = Cgv2BankErrorOut;
  AdiRightPitchSrc = Cgv2PitchErrorOut;
  // 11.
  AbsuAvgBank = AverageOf(Cgv1BankErrorOut, Cgv2BankErrorOut, Cgv3BankErrorOut);
  AbsuAvgPitch = AverageOf(Cgv1PitchErrorOut, Cgv2PitchErrorOut, Cgv3PitchErrorOut);
  // 12. Fewer than two working gyros drop both channels.
  int failedCount = 0, switchesOn = 0;
  for (const Gyro& g : gGyros) {
    failedCount += g.failed != 0 ? 1 : 0;
    switchesOn += g.SwitchOn() ? 1 : 0;
  }
  // Switches are counted whether or not their gyro has power. The signal is raised only while a
  // channel is on, so it fires once per drop and is not cleared here.
  if ((failedCount > 1 || switchesOn < 2) && (AP_KREN_ON != 0 || AP_TANG_ON != 0)) {
    AP_KREN_ON = 0;
    AP_TANG_ON = 0;
    AbsuBoosterLossSignal = 1;
  }
  // 13. The comparator.
  if (BkkPowered == 0) {
    for (Gyro& g : gGyros) g.failed = 0;
    return;
  }
  // Uses the count taken before this comparison, so two earlier failures flag all three gyros.
  if (failedCount > 1) ApplyFailures(7u);
  ApplyFailures(
      ComparatorFailures(Cgv1BankErrorOut, Cgv2BankErrorOut, Cgv3BankErrorOut, kBankThreshold));
  ApplyFailures(
      ComparatorFailures(Cgv1PitchErrorOut, Cgv2PitchErrorOut, Cgv3PitchErrorOut, kPitchThreshold));
  // With the test switch at 0 or 2 every flag just set is cleared, so flags carry into the next
  // update only at other positions.
  if (BkkTestSwitch == 0 || BkkTestSwitch == 2) {
    for (Gyro& g : gGyros) g.failed = 0;
  }
}

}  // namespace navcomplex
