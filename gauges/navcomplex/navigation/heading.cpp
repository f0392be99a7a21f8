#include "navigation/heading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bound_var.h"
#include "cockpit_vars.h"
#include "flight/absu_warnings.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/gyros.h"
#include "flight/radio_alt.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "navigation/heading_panels.h"
#include "navigation/nvu.h"
#include "power_feed.h"
#include "tick_tokens.h"

namespace navcomplex {

int32_t BusPower = 1;
VK_PROBE(BusPower);

double SORB_tks_ga_1_pos = 0.0;
VK_PROBE(SORB_tks_ga_1_pos);
double SORB_tks_ga_2_pos = 0.0;
VK_PROBE(SORB_tks_ga_2_pos);
double SORB_tks_ga_1_error = 0.0;
VK_PROBE(SORB_tks_ga_1_error);
double SORB_tks_ga_2_error = 0.0;
VK_PROBE(SORB_tks_ga_2_error);
double SORB_tks_ga_1_kurs = 0.0;
VK_PROBE(SORB_tks_ga_1_kurs);
double SORB_tks_ga_2_kurs = 0.0;
VK_PROBE(SORB_tks_ga_2_kurs);
double SORB_tks_bgmk_1_pos = 0.0;
VK_PROBE(SORB_tks_bgmk_1_pos);
double SORB_tks_bgmk_2_pos = 0.0;
VK_PROBE(SORB_tks_bgmk_2_pos);
double SORB_tks_long_old_1 = 0.0;
VK_PROBE(SORB_tks_long_old_1);
double SORB_tks_long_old_2 = 0.0;
VK_PROBE(SORB_tks_long_old_2);

double TksGa1Drift = 0.0;
VK_PROBE(TksGa1Drift);
double TksGa2Drift = 0.0;
VK_PROBE(TksGa2Drift);
int32_t TksGa1Powered = 0;
VK_PROBE(TksGa1Powered);
int32_t TksGa2Powered = 0;
VK_PROBE(TksGa2Powered);
int32_t TksGa1Failed = 0;
VK_PROBE(TksGa1Failed);
int32_t TksGa2Failed = 0;
VK_PROBE(TksGa2Failed);
int32_t TksGa1BankLimit = 0;
VK_PROBE(TksGa1BankLimit);
int32_t TksGa2BankLimit = 0;
VK_PROBE(TksGa2BankLimit);
double TksGa1Corrected = 0.0;
VK_PROBE(TksGa1Corrected);
double TksGa2Corrected = 0.0;
VK_PROBE(TksGa2Corrected);
int8_t TksGa1SlewDirection = 1;
VK_PROBE(TksGa1SlewDirection);
int8_t TksGa2SlewDirection = 1;
VK_PROBE(TksGa2SlewDirection);
double TksBgmk1Direction = 1.0;
VK_PROBE(TksBgmk1Direction);
double TksBgmk2Direction = 1.0;
VK_PROBE(TksBgmk2Direction);

double SORB_pdk_sim_elaps_sec_old = 0.0;
VK_PROBE(SORB_pdk_sim_elaps_sec_old);
double SORB_pdk_sim_ground_vx_old = 0.0;
VK_PROBE(SORB_pdk_sim_ground_vx_old);
double SORB_pdk_prod_usk = 0.0;
VK_PROBE(SORB_pdk_prod_usk);
double SORB_pdk_id3_kren_otn = 0.0;
VK_PROBE(SORB_pdk_id3_kren_otn);
double SORB_pdk_45_kurs_str_pos = 0.0;
VK_PROBE(SORB_pdk_45_kurs_str_pos);
int64_t MagSensorLastTick = 0;
VK_PROBE(MagSensorLastTick);

double TksGa1Heading = 0.0;
VK_PROBE(TksGa1Heading);
double TksGa2Heading = 0.0;
VK_PROBE(TksGa2Heading);
double TksMk1Heading = 0.0;
VK_PROBE(TksMk1Heading);
double TksMk2Heading = 0.0;
VK_PROBE(TksMk2Heading);
double TksGpkHeading = 0.0;
VK_PROBE(TksGpkHeading);
int32_t TksModeValue = 0;
VK_PROBE(TksModeValue);
double MagSensorHeading = 0.0;
VK_PROBE(MagSensorHeading);
double TksMagTrueHeading1 = 0.0;
VK_PROBE(TksMagTrueHeading1);
double TksMagTrueHeading2 = 0.0;
VK_PROBE(TksMagTrueHeading2);
double HostMagneticHeading = 0.0;
VK_PROBE(HostMagneticHeading);
double HostMagVariation = 0.0;
VK_PROBE(HostMagVariation);
double TksTrueHeading = 0.0;
VK_PROBE(TksTrueHeading);
double TksTrueHeadingPrevious = 0.0;
VK_PROBE(TksTrueHeadingPrevious);
double TksCorrectionLatitude = 0.0;
VK_PROBE(TksCorrectionLatitude);
double TksLatitude = 0.0;
VK_PROBE(TksLatitude);
double TksLongitude = 0.0;
VK_PROBE(TksLongitude);
double TksAircraftBank = 0.0;
VK_PROBE(TksAircraftBank);
double TksSimRate = 0.0;
VK_PROBE(TksSimRate);
int32_t TksSlowPhase = 0;
VK_PROBE(TksSlowPhase);
int32_t TksSlowArmed = 0;
VK_PROBE(TksSlowArmed);

int32_t K58_N1_GOT = 0;
VK_PROBE(K58_N1_GOT);
int32_t K58_N2_GOT = 0;
VK_PROBE(K58_N2_GOT);
int32_t GPS_N1_GOT = 0;
VK_PROBE(GPS_N1_GOT);
double K58_N1_LBU = 0.0;
VK_PROBE(K58_N1_LBU);
double K58_N2_LBU = 0.0;
VK_PROBE(K58_N2_LBU);
double GPS_N1_LBU = 0.0;
VK_PROBE(GPS_N1_LBU);
double K58_N1_LBU_DIF = 0.0;
VK_PROBE(K58_N1_LBU_DIF);
double K58_N2_LBU_DIF = 0.0;
VK_PROBE(K58_N2_LBU_DIF);
double GPS_N1_LBU_DIF = 0.0;
VK_PROBE(GPS_N1_LBU_DIF);
double K58_N1_PU_DELTA = 0.0;
VK_PROBE(K58_N1_PU_DELTA);
double K58_N2_PU_DELTA = 0.0;
VK_PROBE(K58_N2_PU_DELTA);
double GPS_N1_PU_DELTA = 0.0;
VK_PROBE(GPS_N1_PU_DELTA);
int32_t K58SelGot = 0;
VK_PROBE(K58SelGot);
double K58SelLbu = 0.0;
VK_PROBE(K58SelLbu);
double K58SelLbuDif = 0.0;
VK_PROBE(K58SelLbuDif);
double K58SelPuDelta = 0.0;
VK_PROBE(K58SelPuDelta);

frame::PublishedDouble PP_TKS_GA_1_KURS = 0.0;
VK_PROBE(PP_TKS_GA_1_KURS);
frame::PublishedDouble PP_TKS_GA_2_KURS = 0.0;
VK_PROBE(PP_TKS_GA_2_KURS);
frame::PublishedDouble PP_TKS_GPK_KURS = 0.0;
VK_PROBE(PP_TKS_GPK_KURS);
frame::PublishedDouble PP_TKS_MK_1_KURS = 0.0;
VK_PROBE(PP_TKS_MK_1_KURS);
frame::PublishedDouble PP_TKS_MK_2_KURS = 0.0;
VK_PROBE(PP_TKS_MK_2_KURS);
int32_t PP_TKS_GA_1_OTKAZ = 0;
VK_PROBE(PP_TKS_GA_1_OTKAZ);
int32_t PP_TKS_GA_2_OTKAZ = 0;
VK_PROBE(PP_TKS_GA_2_OTKAZ);
int32_t PP_TKS_REZIM = 0;
VK_PROBE(PP_TKS_REZIM);
frame::PublishedDouble PP_NVU_SNOS = 0.0;
VK_PROBE(PP_NVU_SNOS);
frame::PublishedDouble PP_NVU_ZPU = 0.0;
VK_PROBE(PP_NVU_ZPU);
int32_t PP_SOUND_GEAR = 0;
VK_PROBE(PP_SOUND_GEAR);
int32_t PP_SOUND_NE_GOTOV = 0;
VK_PROBE(PP_SOUND_NE_GOTOV);
int32_t PP_SOUND_SM_ORT = 0;
VK_PROBE(PP_SOUND_SM_ORT);
frame::PublishedDouble PP_VPR_OUT = 0.0;
VK_PROBE(PP_VPR_OUT);

namespace {

// Host tokens.
sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR ClockSecondsVar = {5, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LatitudeVar = {71, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LongitudeVar = {72, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BankVar = {79, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR MagHeadingVar = {81, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR MagVariationVar = {82, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR TrueHeadingVar = {86, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimRateVar = {336, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SpeedVar = {551, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};

constexpr double kSlewRate = 0.005;           // degrees per tick (TksSlewRate)
constexpr double kEarthRate = 0.025;          // degrees per 6-second step (15 per hour)
constexpr double kBankLimit = 40.0;           // the stabilised bank's limit
constexpr double kConvergenceStep = 0.05;     // degrees of longitude
constexpr double kFoldLimit = 89.8;           // the folded gyro angle's limit
constexpr double kDegGimbal = 57.3;           // degrees per radian in the gimbal and earth terms
constexpr double kDegConvergence = 57.29578;  // ... and in the convergence term
constexpr double kDegSensor = 57.29577951308232;       // the magnetic sensor's heading
constexpr double kDegTilt = 57.295779513;              // the magnetic sensor's pendulum
constexpr double kRadSensor = 0.01745329251994;        // the magnetic sensor's radians per degree
constexpr double kLatitudeUnits = 40007000.0;          // token 71: units per turn of latitude
constexpr double kLongitudeUnits = 281474976710656.0;  // token 72: 2^48 units per turn

double Degrees(double units, double perTurn) { return units / perTurn * 360.0; }

using frame::SetFinite;

// One gyro unit with its magnetic correction unit, over the unit's own globals.
struct GyroUnit {
  double& position;
  double& error;
  double& heading;  // position plus gimbal error
  double& correctionPosition;
  double& alignmentLongitude;
  double& drift;
  int32_t& powered;
  int32_t& failed;
  int32_t& bankLimit;
  double& corrected;
  int8_t& slewDirection;
  double& correctionDirection;
};

GyroUnit Unit1{SORB_tks_ga_1_pos,   SORB_tks_ga_1_error, SORB_tks_ga_1_kurs,  SORB_tks_bgmk_1_pos,
               SORB_tks_long_old_1, TksGa1Drift,         TksGa1Powered,       TksGa1Failed,
               TksGa1BankLimit,     TksGa1Corrected,     TksGa1SlewDirection, TksBgmk1Direction};
GyroUnit Unit2{SORB_tks_ga_2_pos,   SORB_tks_ga_2_error, SORB_tks_ga_2_kurs,  SORB_tks_bgmk_2_pos,
               SORB_tks_long_old_2, TksGa2Drift,         TksGa2Powered,       TksGa2Failed,
               TksGa2BankLimit,     TksGa2Corrected,     TksGa2SlewDirection, TksBgmk2Direction};

// Step 9: a powered unit's position follows the true heading plus its error; an unpowered one
// holds its position, and the error carries the offset into the next power-up.
void FollowTrueHeading(GyroUnit& u) {
  if (u.powered == 1) {
    SetFinite(u.position, Wrap360(TksTrueHeading + u.error));
  } else {
    SetFinite(u.error, u.position - TksTrueHeading);
  }
}

// Step 10.
void FormHeading(GyroUnit& u, double stabilisedBank) {
  bool limited = false;
  SetFinite(u.heading, GimbalHeading(u.position, TksAircraftBank, stabilisedBank, &limited));
  u.bankLimit = limited ? 1 : 0;
}

// Step 11, once per 6 seconds: earth rotation, drift and meridian convergence.
void SlowCorrection(GyroUnit& u) {
  if (u.powered == 1) {
    double error =
        u.error +
        (std::sin(TksCorrectionLatitude / kDegGimbal) - std::sin(TksLatitude / kDegGimbal)) *
            kEarthRate +
        u.drift;
    const double dl = Wrap180(TksLongitude - u.alignmentLongitude);
    if (dl > kConvergenceStep || dl < -kConvergenceStep) {
      error -= std::sin(TksLatitude / kDegConvergence) * dl;
      SetFinite(u.alignmentLongitude, TksLongitude);
    }
    SetFinite(u.error, error);
  }
  if (u.error < 0.0) u.error += 360.0;
  if (u.error > 360.0) u.error -= 360.0;
}

// Step 12: the unit under correction slaved to its target.
void Slave(GyroUnit& u, double target) {
  const double d = Wrap180(target - u.heading);
  if (d > 0.0) u.slewDirection = 1;
  if (d < 0.0) u.slewDirection = -1;
  const double rate = GyroSlewRate(d, u.slewDirection, TksAlignButton);
  if (u.powered == 1)
    SetFinite(u.error, u.error + u.slewDirection * TksAlignButton * rate * TksSimRate);
}

// Step 13.
void FormCorrected(GyroUnit& u) {
  SetFinite(u.corrected, Wrap360(u.heading + u.correctionPosition));
}

// Step 14: the correction unit slews the corrected heading toward the magnetic one.
void Correct(GyroUnit& u, double magneticTrue) {
  const double d = Wrap180(magneticTrue - u.corrected);
  if (d > 0.0) u.correctionDirection = 1.0;
  if (d < 0.0) u.correctionDirection = -1.0;
  const double rate = CorrectionSlewRate(d, u.correctionDirection, TksAlignButton);
  SetFinite(u.correctionPosition,
            u.correctionPosition + TksAlignButton * rate * u.correctionDirection * TksSimRate);
}

// The outside add-on's variables, bound in this order each step.
BoundVariable K58N1Got("K58_N1_GOT");
BoundVariable K58N2Got("K58_N2_GOT");
BoundVariable K58N1Lbu("K58_N1_LBU");
BoundVariable K58N2Lbu("K58_N2_LBU");
BoundVariable K58N1LbuDif("K58_N1_LBU_DIF");
BoundVariable K58N2LbuDif("K58_N2_LBU_DIF");
BoundVariable K58N1PuDelta("K58_N1_PU_DELTA");
BoundVariable K58N2PuDelta("K58_N2_PU_DELTA");
BoundVariable GpsN1Got("GPS_N1_GOT");
BoundVariable GpsN1Lbu("GPS_N1_LBU");
BoundVariable GpsN1LbuDif("GPS_N1_LBU_DIF");
BoundVariable GpsN1PuDelta("GPS_N1_PU_DELTA");

void BindAddOn() {
  RefreshCopy(K58N1Got, K58_N1_GOT, 0);
  RefreshCopy(K58N2Got, K58_N2_GOT, 0);
  RefreshCopy(K58N1Lbu, K58_N1_LBU, 0.0);
  RefreshCopy(K58N2Lbu, K58_N2_LBU, 0.0);
  RefreshCopy(K58N1LbuDif, K58_N1_LBU_DIF, 0.0);
  RefreshCopy(K58N2LbuDif, K58_N2_LBU_DIF, 0.0);
  RefreshCopy(K58N1PuDelta, K58_N1_PU_DELTA, 0.0);
  RefreshCopy(K58N2PuDelta, K58_N2_PU_DELTA, 0.0);
  RefreshCopy(GpsN1Got, GPS_N1_GOT, 0);
  RefreshCopy(GpsN1Lbu, GPS_N1_LBU, 0.0);
  RefreshCopy(GpsN1LbuDif, GPS_N1_LBU_DIF, 0.0);
  RefreshCopy(GpsN1PuDelta, GPS_N1_PU_DELTA, 0.0);
}

void SelectAddOnSet() {
  auto select = [](int32_t got, double lbu, double lbuDif, double puDelta) {
    K58SelGot = got;
    K58SelLbu = lbu;
    K58SelLbuDif = lbuDif;
    K58SelPuDelta = puDelta;
  };
  if (K58GpsSource == 2) {
    select(GPS_N1_GOT, GPS_N1_LBU, GPS_N1_LBU_DIF, GPS_N1_PU_DELTA);
  } else if (K58N1Switch == 1) {
    select(K58_N1_GOT, K58_N1_LBU, K58_N1_LBU_DIF, K58_N1_PU_DELTA);
  } else if (K58N1Switch == 0) {
    select(K58_N2_GOT, K58_N2_LBU, K58_N2_LBU_DIF, K58_N2_PU_DELTA);
  }
}

// In the order they are published and withdrawn.
const std::array<frame::host::PublishedVariable, 14> kPublished = {{
    {"PP_TKS_GA_1_KURS", sdk::kVarTypeFloat64, &PP_TKS_GA_1_KURS},
    {"PP_TKS_GA_2_KURS", sdk::kVarTypeFloat64, &PP_TKS_GA_2_KURS},
    {"PP_TKS_GPK_KURS", sdk::kVarTypeFloat64, &PP_TKS_GPK_KURS},
    {"PP_TKS_MK_1_KURS", sdk::kVarTypeFloat64, &PP_TKS_MK_1_KURS},
    {"PP_TKS_MK_2_KURS", sdk::kVarTypeFloat64, &PP_TKS_MK_2_KURS},
    // Booleans registered as such are 32-bit integers, 0 or 1, as their type code says.
    {"PP_TKS_GA_1_OTKAZ", sdk::kVarTypeBool32, &PP_TKS_GA_1_OTKAZ},
    {"PP_TKS_GA_2_OTKAZ", sdk::kVarTypeBool32, &PP_TKS_GA_2_OTKAZ},
    {"PP_TKS_REZIM", sdk::kVarTypeInt32, &PP_TKS_REZIM},
    {"PP_NVU_SNOS", sdk::kVarTypeFloat64, &PP_NVU_SNOS},
    {"PP_NVU_ZPU", sdk::kVarTypeFloat64, &PP_NVU_ZPU},
    {"PP_SOUND_GEAR", sdk::kVarTypeInt32, &PP_SOUND_GEAR},
    {"PP_SOUND_NE_GOTOV", sdk::kVarTypeBool32, &PP_SOUND_NE_GOTOV},
    {"PP_SOUND_SM_ORT", sdk::kVarTypeBool32, &PP_SOUND_SM_ORT},
    {"PP_VPR_OUT", sdk::kVarTypeFloat64, &PP_VPR_OUT},
}};

void RefreshPublished() {
  PP_TKS_GA_1_KURS = TksGa1Heading;
  PP_TKS_GA_2_KURS = TksGa2Heading;
  PP_TKS_GPK_KURS = TksGpkHeading;
  PP_TKS_MK_1_KURS = TksMk1Heading;
  PP_TKS_MK_2_KURS = TksMk2Heading;
  PP_TKS_GA_1_OTKAZ = TksGa1Failed != 0 ? 1 : 0;
  PP_TKS_GA_2_OTKAZ = TksGa2Failed != 0 ? 1 : 0;
  PP_TKS_REZIM = SORB_tks_pult_rezim;
  PP_NVU_SNOS = NvuCurrentZ;
  PP_NVU_ZPU = NvuTrackAngle;
  PP_SOUND_GEAR = GearLeverPos - 1;
  PP_SOUND_NE_GOTOV = AbsuGroundConfigLamp != 0 ? 1 : 0;
  PP_SOUND_SM_ORT = SORB_nvu_smen_trig_2 * NvuSpeedValid != 0 ? 1 : 0;
  PP_VPR_OUT = Rv5m1AltitudeOut;
}

// A non-negative remainder of the tick count.
double TickMod(int64_t t, int64_t m) { return static_cast<double>(((t % m) + m) % m); }

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double GimbalHeading(double position, double aircraftBank, double stabilisedBank, bool* limited) {
  const double b = std::clamp(stabilisedBank, -kBankLimit, kBankLimit);
  *limited = b != stabilisedBank;
  const double r = aircraftBank - b;
  // The position folded into 0..89.8 degrees from the nearest of 0 and 180.
  double p = position > 180.0 ? position - 360.0 : position;
  p = std::fabs(p);
  if (p > 90.0) p = 180.0 - p;
  if (p > kFoldLimit) p = kFoldLimit;
  double e = p - std::atan(std::cos(r / kDegGimbal) * std::tan(p / kDegGimbal)) * kDegGimbal;
  if (position < 90.0 || (position > 180.0 && position < 270.0)) e = -e;
  return position + e;
}

double GyroSlewRate(double d, double direction, int32_t alignButton) {
  if (alignButton <= 1) return kSlewRate;
  const double toGo = direction * d;
  if (toGo < 1.0) return 0.1 * kSlewRate;
  if (toGo < 3.0) return 0.3 * kSlewRate;
  return kSlewRate;
}

double CorrectionSlewRate(double d, double direction, int32_t alignButton) {
  if (alignButton > 1 && direction * d < 3.0) return 0.3 * kSlewRate;
  return kSlewRate;
}

double SensedHeading(double magneticHeading, double latitude, double sensorBank, double tilt) {
  const double inclination = 90.0 * std::pow(std::sin(std::fabs(latitude) * kRadSensor), 1.2);
  const double i = inclination * kRadSensor;
  const double m = magneticHeading * kRadSensor;
  const double g = sensorBank * kRadSensor;
  const double x = std::cos(i) * std::cos(m);
  double y = std::cos(i) * std::sin(m);
  double z = std::sin(i);
  const double r = std::pow(z * z + y * y, 0.5);
  const double f = std::asin(y / r);
  if (latitude >= 0.0) {
    y = r * std::sin(f + g);
    z = r * std::cos(f + g);
  } else {
    y = r * std::sin(f - g);
    z = -r * std::cos(f - g);
  }
  const double t = tilt * kRadSensor;
  const double xTilted = std::cos(t) * x + std::sin(t) * z;
  double h = std::atan(y / xTilted) * kDegSensor;
  if (xTilted < 0.0) h += 180.0;
  if (h < 0.0) h += 360.0;
  return h;
}

bool SlowCorrectionDue(int32_t& phase, int32_t& armed, double clockSeconds) {
  int64_t seconds = 0;
  if (!frame::CheckedTrunc(clockSeconds, seconds)) return false;
  if ((seconds + phase) % 6 != 0) return false;
  if (armed != 0) {
    armed = 0;
    phase = 3;
    return true;
  }
  armed = 1;
  phase = 0;
  return false;
}

// ---- the system ---------------------------------------------------------------------------------

void TksInit() {
  frame::host::lookup_var(&LongitudeVar);
  const double longitude = Degrees(LongitudeVar.var_value, kLongitudeUnits);
  SORB_tks_long_old_1 = longitude;
  SORB_tks_long_old_2 = longitude;

  // Random start positions from the tick counter, so a start without a saved state needs an
  // alignment.
  frame::host::lookup_var(&TickVar);
  int64_t t = 0;
  frame::CheckedTrunc(TickVar.var_value, t);
  SORB_tks_ga_1_pos = TickMod(t, 359);
  SORB_tks_ga_2_pos = TickMod(t, 319);
  SORB_tks_bgmk_1_pos = TickMod(t, 131);
  SORB_tks_bgmk_2_pos = TickMod(t, 84);
  TksGa1Drift = (TickMod(t, 9) - 4.0) / 10000.0;
  TksGa2Drift = (TickMod(t, 17) - 8.0) / 10000.0;

  for (const frame::host::PublishedVariable& p : kPublished) frame::host::Publish(p);

  for (BoundVariable* b :
       {&K58N1Got, &K58N2Got, &K58N1Lbu, &K58N2Lbu, &K58N1LbuDif, &K58N2LbuDif, &K58N1PuDelta,
        &K58N2PuDelta, &GpsN1Got, &GpsN1Lbu, &GpsN1LbuDif, &GpsN1PuDelta}) {
    b->Reset();
  }
  K58_N1_GOT = K58_N2_GOT = GPS_N1_GOT = 0;
  K58_N1_LBU = K58_N2_LBU = GPS_N1_LBU = 0.0;
  K58_N1_LBU_DIF = K58_N2_LBU_DIF = GPS_N1_LBU_DIF = 0.0;
  K58_N1_PU_DELTA = K58_N2_PU_DELTA = GPS_N1_PU_DELTA = 0.0;
}

void TksVarsUnregister() {
  for (const frame::host::PublishedVariable& p : kPublished) {
    frame::host::unregister_var_by_name(p.name);
  }
}

void TksUpdate() {
  // 1. Bus power for every later function of the tick; the previous step's true heading.
  BusPower = InDcPower;
  TksTrueHeadingPrevious = TksTrueHeading;

  // 2, 3. The add-on, bound while it publishes, and the selected set.
  BindAddOn();
  SelectAddOnSet();

  // 4. The headings of the previous step, for everyone who reads them in this tick.
  TksGa1Heading = SORB_tks_ga_1_kurs;
  TksGa2Heading = SORB_tks_ga_2_kurs;
  if (SORB_tks_pult_potreb == 1) TksGpkHeading = TksGa1Heading;
  if (SORB_tks_pult_potreb == 0) TksGpkHeading = TksGa2Heading;
  TksMk1Heading = TksGa1Corrected;
  TksMk2Heading = TksGa2Corrected;
  TksModeValue = SORB_tks_pult_rezim;
  RefreshPublished();

  // 5. Host values.
  // The getter taken once for the group; an empty slot leaves every value as it was.
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&LatitudeVar);
    lookup(&LongitudeVar);
    lookup(&TrueHeadingVar);
    lookup(&MagHeadingVar);
    lookup(&SimRateVar);
    lookup(&BankVar);
  }
  TksLatitude = Degrees(LatitudeVar.var_value, kLatitudeUnits);
  TksLongitude = Degrees(LongitudeVar.var_value, kLongitudeUnits);
  TksTrueHeading = TrueHeadingVar.var_value;
  HostMagneticHeading = MagHeadingVar.var_value;
  TksSimRate = SimRateVar.var_value;
  TksAircraftBank = BankVar.var_value > 180.0 ? BankVar.var_value - 360.0 : BankVar.var_value;

  // 6. The earth-rate term uses the set latitude, whatever the latitude-source switch shows.
  TksCorrectionLatitude = SORB_tks_schirota_zad;

  // 7. The magnetic sensor and the magnetic true headings.
  MagneticSensorUpdate();
  TksMagTrueHeading1 = MagSensorHeading + SORB_km5_v1_sklon;
  TksMagTrueHeading2 = MagSensorHeading + SORB_km5_v2_sklon;

  // 8. A unit is powered only where the product of its switch and its buses is 1.
  TksGa1Powered = SORB_azs_ga1_vkl * InDcPower * InBus8Powered == 1 ? 1 : 0;
  TksGa2Powered = SORB_azs_ga2_vkl * InDcPower * InBus6Powered == 1 ? 1 : 0;

  // 9, 10. Positions and headings with the gimbal error of the stabilised bank.
  FollowTrueHeading(Unit1);
  FollowTrueHeading(Unit2);
  FormHeading(Unit1, TksArret1Power == 1 ? AdiBank : 0.0);
  FormHeading(Unit2, TksArret2Power == 1 ? AdiRightBankSrc : 0.0);

  // 11. Slow corrections once per 6 seconds of the simulator clock.
  frame::host::lookup_var(&ClockSecondsVar);
  if (SlowCorrectionDue(TksSlowPhase, TksSlowArmed, ClockSecondsVar.var_value)) {
    SlowCorrection(Unit1);
    SlowCorrection(Unit2);
  }

  // 12. Slaving of the unit under correction (it shows in the next step).
  const int8_t mode = SORB_tks_pult_rezim;
  GyroUnit* underCorrection = SORB_tks_pult_korr_agr == 1   ? &Unit1
                              : SORB_tks_pult_korr_agr == 0 ? &Unit2
                                                            : nullptr;
  if (underCorrection != nullptr && (mode == -1 || mode == 1)) {
    // In magnetic slaving either unit follows the magnetic heading with panel 1's variation.
    Slave(*underCorrection, mode == -1 ? TksMagTrueHeading1 : TksTrueHeadingPrevious);
  }

  // 13. Corrected headings.
  FormCorrected(Unit1);
  FormCorrected(Unit2);

  // 14. In free gyro the correction units slew instead, each while its breaker is on.
  if (mode == 0) {
    if (TksKorrBgmk1Power == 1) Correct(Unit1, TksMagTrueHeading1);
    if (TksKorrBgmk2Power == 1) Correct(Unit2, TksMagTrueHeading2);
  }

  // 15. Failure flags.
  TksGa1Failed = TksGa1Powered == 1 ? 0 : 1;
  TksGa2Failed = TksGa2Powered == 1 ? 0 : 1;
}

void MagneticSensorUpdate() {
  TakeTickCounter(TickVar);
  TakeSimSeconds(SimSecondsVar);
  // The getter taken once for the group; an empty slot leaves every value as it was.
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&BankVar);
    lookup(&SpeedVar);
    lookup(&LatitudeVar);
    lookup(&MagHeadingVar);
  }
  int64_t tick = MagSensorLastTick;
  const bool tickKnown = frame::CheckedTrunc(TickVar.var_value, tick);
  const double time = SimSecondsVar.var_value;
  const double bank = BankVar.var_value > 180.0 ? BankVar.var_value - 360.0 : BankVar.var_value;
  const double speed = SpeedVar.var_value * 0.911;  // km/h
  const double latitude = Degrees(LatitudeVar.var_value, kLatitudeUnits);
  const double magnetic = Wrap360(MagHeadingVar.var_value);

  // Longitudinal acceleration from the speed samples; a time that stands still divides by
  // nothing.
  if (time != SORB_pdk_sim_elaps_sec_old) {
    const double a =
        ((speed - SORB_pdk_sim_ground_vx_old) / 3.6) / (time - SORB_pdk_sim_elaps_sec_old);
    SetFinite(SORB_pdk_prod_usk, SORB_pdk_prod_usk + (a - SORB_pdk_prod_usk) * 0.05);
    SetFinite(SORB_pdk_sim_ground_vx_old, speed);
    SetFinite(SORB_pdk_sim_elaps_sec_old, time);
    SORB_pdk_prod_usk = std::clamp(SORB_pdk_prod_usk, -10.0, 10.0);
  }
  // The pendulum's tilt, and the sensor's bank relative to the aircraft settling to 0.
  const double tilt = std::clamp(std::atan(SORB_pdk_prod_usk / 9.81) * kDegTilt, -20.0, 20.0);
  SORB_pdk_id3_kren_otn =
      std::clamp(SORB_pdk_id3_kren_otn + (0.0 - SORB_pdk_id3_kren_otn) * 0.2, -20.0, 20.0);
  const double sensorBank = bank - SORB_pdk_id3_kren_otn;

  const double h = SensedHeading(magnetic, latitude, sensorBank, tilt);
  // The needle follows once per tick while the sensor is powered; a heading that comes out not
  // finite (no horizontal field at the equator heading north, at the poles) leaves it where it is.
  if (tickKnown && tick != MagSensorLastTick && BusPower * TksGa1PowerSwitch == 1) {
    const double d = Wrap180(h - SORB_pdk_45_kurs_str_pos);
    SetFinite(SORB_pdk_45_kurs_str_pos, SORB_pdk_45_kurs_str_pos + 0.1 * d);
  }
  MagSensorLastTick = tick;

  frame::host::lookup_var(&MagVariationVar);
  HostMagVariation = MagVariationVar.var_value;
  MagSensorHeading = SORB_pdk_45_kurs_str_pos;
}

}  // namespace navcomplex
